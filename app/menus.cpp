// The menu bar. The View menu's four items change the display settings and present the picture again.
#include "app/menus.h"

#include <string>

#include "app/alerts.h"
#include "app/input.h"
#include "app/launch.h"
#include "app/licence_text.h"
#include "app/picture.h"
#include "app/settings.h"
#include "app/web_address.h"

namespace {

// Consecutive rows with the same menu title make one menu, in table order; the last field marks
// check items, and separators carry no label.
constexpr MenuItemSpec kItems[] = {
    {"Vorkane Noxa 64bit", "About Vorkane Noxa 64bit", MENU_ABOUT, 0, 0, false},
    {"Vorkane Noxa 64bit", nullptr, MENU_SEPARATOR, 0, 0, false},
    {"Vorkane Noxa 64bit", "Hide Vorkane Noxa 64bit", MENU_HIDE, 'h', MENU_KEY_COMMAND, false},
    {"Vorkane Noxa 64bit", nullptr, MENU_SEPARATOR, 0, 0, false},
    {"Vorkane Noxa 64bit", "Quit Vorkane Noxa 64bit", MENU_QUIT, 'q', MENU_KEY_COMMAND, false},
    {"View", "Enter Full Screen", MENU_FULL_SCREEN, 'f', MENU_KEY_COMMAND | MENU_KEY_CONTROL, false},
    {"View", nullptr, MENU_SEPARATOR, 0, 0, false},
    {"View", "Integer Scaling", MENU_INTEGER_SCALING, 0, 0, true},
    {"View", "Fit to Window", MENU_FIT, 0, 0, true},
    {"View", nullptr, MENU_SEPARATOR, 0, 0, false},
    {"View", "4:3 Monitor Aspect", MENU_ASPECT, 0, 0, true},
    {"View", "CRT Scanlines", MENU_CRT, 0, 0, true},
    {"Window", "Minimize", MENU_MINIMIZE, 'm', MENU_KEY_COMMAND, false},
    {"Window", "Zoom", MENU_ZOOM, 0, 0, false},
};

// The licence text the panel shows: the LICENSE file between the name and a word on the game's files.
const std::string& about_licence() {
  // Built once on the first call; being static, the c_str() handed to kAbout stays valid for the
  // whole run.
  static const std::string text = std::string("Vorkane Noxa 64bit\n\n") + kLicenceText +
                                  "\nThe game's data files are not part of this program; you supply your "
                                  "own copy.\n";
  return text;
}

const AboutText kAbout = {
    "About Vorkane Noxa 64bit v1.0.0",
    "Vorkane Noxa 64bit v1.0.0",
    "The Amiga game Vorkane Noxa, on Linux.",
    "Its 68000 program translated ahead of time.",
    kWebAddress,
    about_licence().c_str(),
};

}  // namespace

const MenuItemSpec* menu_items(int* n) {
  *n = int(sizeof kItems / sizeof kItems[0]);
  return kItems;
}

void menus_build() {
  int n;
  const MenuItemSpec* items = menu_items(&n);
  plat_menus_build(items, n);
}

const AboutText& about_text() { return kAbout; }

void about_show() {
  // A count, not a flag: a pause already in force still holds after the panel closes; input is
  // dropped so that nothing held before stays down in the game.
  g_pause++;
  input_drop_all();
  plat_about_run(kAbout);
  g_pause--;
}

void menu_activate(MenuAction action) {
  switch (action) {
    case MENU_ABOUT: about_show(); break;
    case MENU_HIDE: plat_window_iconify(); break;
    case MENU_QUIT: app_terminate(); break;
    case MENU_FULL_SCREEN: plat_window_toggle_full_screen(); break;
    case MENU_MINIMIZE: plat_window_iconify(); break;
    case MENU_ZOOM: plat_window_maximize_toggle(); break;
    // Integer Scaling and Fit to Window are the two values of g_cfg.fit: each sets rather than
    // toggles, so choosing the checked one again changes nothing.
    case MENU_INTEGER_SCALING:
      g_cfg.fit = 0;
      present_now();
      break;
    case MENU_FIT:
      g_cfg.fit = 1;
      present_now();
      break;
    case MENU_ASPECT:
      g_cfg.aspect = !g_cfg.aspect;
      g_aspect_file = -1;  // the new value is what the settings file will hold
      present_now();
      break;
    case MENU_CRT:
      g_cfg.crt = !g_cfg.crt;
      // The CRT toggle clears g_crt_file just as the aspect toggle clears g_aspect_file.
      g_crt_file = -1;
      present_now();
      break;
    case MENU_SEPARATOR: break;
  }
  // Runs after every action, separators included, so each check mark shows the settings as they
  // now stand.
  plat_menus_refresh();
}

bool menu_checked(MenuAction action) {
  switch (action) {
    // Integer Scaling and Fit read the same field, so exactly one of the two is checked at any
    // time.
    case MENU_INTEGER_SCALING: return g_cfg.fit == 0;
    case MENU_FIT: return g_cfg.fit != 0;
    case MENU_ASPECT: return g_cfg.aspect != 0;
    case MENU_CRT: return g_cfg.crt != 0;
    default: return false;
  }
}
