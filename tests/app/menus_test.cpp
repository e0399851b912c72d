// The menu bar, the View menu's settings and what they do to the picture, the About panel, and the
// window's size and reactions.
#include "app/menus.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/alerts.h"
#include "app/frame_loop.h"
#include "app/input.h"
#include "app/launch.h"
#include "app/present/present.h"
#include "app/settings.h"
#include "app/window.h"
#include "machine/noxa.h"
#include "machine/runtime.h"
#include "tests/app/booted_app.h"
#include "tests/app/fake_platform.h"
#include "tests/app/test_util.h"

namespace {

// Each test starts from a booted app, with the fake drawable fixed at 1920x1080 device pixels so
// the layout numbers below come out the same on every run.
struct Menus : BootedApp {
  void SetUp() override {
    BootedApp::SetUp();
    fake::view_w = 1920;
    fake::view_h = 1080;
  }
  // Returns the frame the fake window was handed most recently; callers must make sure something
  // was shown first, as back() on an empty vector is undefined.
  const fake::Shown& last() { return fake::shown.back(); }
};

TEST_F(Menus, TheMenuBar) {
  int n;
  // menu_items reports the count through n, and the table below must match it entry for entry and
  // in order, since index i of one is compared with index i of the other.
  const MenuItemSpec* items = menu_items(&n);
  struct Row {
    const char* menu;
    const char* label;
    MenuAction action;
    char key;
    unsigned mods;
    bool check;
  } expected[] = {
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
  ASSERT_EQ(n, int(sizeof expected / sizeof expected[0]));
  for (int i = 0; i < n; i++) {
    EXPECT_STREQ(items[i].menu, expected[i].menu) << i;
    // Separators carry no label in the expected table, so their label is not compared.
    if (expected[i].label) { EXPECT_STREQ(items[i].label, expected[i].label) << i; }
    EXPECT_EQ(items[i].action, expected[i].action) << i;
    EXPECT_EQ(items[i].key, expected[i].key) << i;
    EXPECT_EQ(items[i].modifiers, expected[i].mods) << i;
    EXPECT_EQ(items[i].checkable, expected[i].check) << i;
  }
  // Building asks the fake platform for one menu entry per item, separators included, so 14
  // entries here.
  menus_build();
  EXPECT_EQ(int(fake::menus.size()), n);
}

TEST_F(Menus, ScalingIsARadioPair) {
  // Integer scaling is checked at start because g_cfg.fit begins at 0; both items mirror that one
  // field, so one of them is checked and the other is not.
  EXPECT_TRUE(menu_checked(MENU_INTEGER_SCALING));
  EXPECT_FALSE(menu_checked(MENU_FIT));
  menu_activate(MENU_FIT);
  EXPECT_EQ(g_cfg.fit, 1);
  EXPECT_FALSE(menu_checked(MENU_INTEGER_SCALING));
  EXPECT_TRUE(menu_checked(MENU_FIT));
  menu_activate(MENU_FIT);  // again: nothing changes
  EXPECT_EQ(g_cfg.fit, 1);
  EXPECT_TRUE(menu_checked(MENU_FIT));
  menu_activate(MENU_INTEGER_SCALING);
  EXPECT_EQ(g_cfg.fit, 0);
  EXPECT_TRUE(menu_checked(MENU_INTEGER_SCALING));
  // At least one menu refresh per activation, so the check marks follow the setting.
  EXPECT_GE(fake::menu_refreshes, 3);
}

TEST_F(Menus, AspectAndCrtToggleAndForgetTheFileValue) {
  // g_aspect_file and g_crt_file hold the file's value that a command-line option overrode, or -1
  // when nothing was overridden; choosing the item from the menu sets them to -1, so a later
  // settings write stores the value picked in the menu rather than the old file value.
  g_aspect_file = 0;
  g_crt_file = 1;
  g_cfg.aspect = 1;
  g_cfg.crt = 0;
  menu_activate(MENU_ASPECT);
  EXPECT_EQ(g_cfg.aspect, 0);
  EXPECT_EQ(g_aspect_file, -1);
  EXPECT_FALSE(menu_checked(MENU_ASPECT));
  menu_activate(MENU_CRT);
  EXPECT_EQ(g_cfg.crt, 1);
  EXPECT_EQ(g_crt_file, -1);
  EXPECT_TRUE(menu_checked(MENU_CRT));
  menu_activate(MENU_CRT);
  EXPECT_EQ(g_cfg.crt, 0);
  EXPECT_FALSE(menu_checked(MENU_CRT));
}

TEST_F(Menus, EveryViewActionPresentsTheNewLayout) {
  struct Step {
    MenuAction action;
    int x, y, out_w, out_h;  // where the picture goes, device pixels
    int image_w;             // the image handed to the window: the picture, or the scaled one with the CRT
  } steps[] = {
      {MENU_INTEGER_SCALING, 160, 40, 1600, 1000, 320},
      {MENU_ASPECT, 320, 60, 1280, 960, 320},  // 4:3: 4x, 960 lines
      {MENU_FIT, 240, 0, 1440, 1080, 320},     // fit with the 4:3 shape
      {MENU_ASPECT, 96, 0, 1728, 1080, 320},   // fit, square pixels
      {MENU_CRT, 96, 0, 1728, 1080, 1728},     // scanlines: the presenter scales it itself
      {MENU_INTEGER_SCALING, 160, 40, 1600, 1000, 1600},
      {MENU_CRT, 160, 40, 1600, 1000, 320},
  };
  // Steps run in order, each from the state the previous one left. Worked: the 320x200 picture at
  // 5x is 1600x1000, centred at ((1920-1600)/2, (1080-1000)/2) = (160, 40); at 4:3 it is 240
  // lines, so 4x gives 1280x960 at (320, 60); fit at 4:3 fills the 1080 height and is 1440 wide at
  // x 240; fit with square pixels is 1080/200 = 5.4 times, so 1728 wide at x 96.
  for (const Step& s : steps) {
    size_t before = fake::shown.size();
    menu_activate(s.action);
    // Every activation presents exactly one frame, even the first step, which chooses integer
    // scaling while it is already chosen.
    ASSERT_EQ(fake::shown.size(), before + 1) << s.action;
    EXPECT_EQ(last().x, s.x) << s.action;
    EXPECT_EQ(last().y, s.y) << s.action;
    EXPECT_EQ(last().out_w, s.out_w) << s.action;
    EXPECT_EQ(last().out_h, s.out_h) << s.action;
    EXPECT_EQ(last().w, s.image_w) << s.action;
    // The layout kept by the app must agree with the one handed to the window.
    EXPECT_EQ(g_layout.out_w, s.out_w);
  }
}

TEST_F(Menus, OtherItems) {
  // These items go straight to the platform; Minimize and Hide both end in an iconify, so the
  // count is 2 after the pair.
  menu_activate(MENU_FULL_SCREEN);
  EXPECT_EQ(fake::full_screen_toggles, 1);
  menu_activate(MENU_MINIMIZE);
  menu_activate(MENU_HIDE);
  EXPECT_EQ(fake::iconifies, 2);
  menu_activate(MENU_ZOOM);
  EXPECT_EQ(fake::maximize_toggles, 1);
  // None of the items before Quit asks the program to exit.
  EXPECT_EQ(fake::exits, 0);
  menu_activate(MENU_QUIT);
  EXPECT_EQ(fake::exits, 1);
}

TEST_F(Menus, TheAboutPanelFreezesTheGameAndDropsInput) {
  key_down_event(123, nullptr, 0, false, 0);  // Left held
  ASSERT_EQ(g_kjoy, JOY_LEFT);
  menu_activate(MENU_ABOUT);
  // The panel runs once with the pause flag set for its duration, and g_pause is 0 again
  // afterwards; the held Left on the joystick and every byte of the keyboard matrix are cleared,
  // so no key stays pressed once the panel closes.
  EXPECT_EQ(fake::about_runs, 1);
  EXPECT_EQ(fake::about_pause, 1);
  EXPECT_EQ(g_pause, 0);
  EXPECT_EQ(g_kjoy, 0);
  for (uint8_t b : g_keymatrix) EXPECT_EQ(b, 0);
  // The title and heading carry the version, and the licence text must contain the MIT notice.
  const AboutText& t = about_text();
  EXPECT_STREQ(t.title, "About Vorkane Noxa 64bit v1.0.0");
  EXPECT_STREQ(t.heading, "Vorkane Noxa 64bit v1.0.0");
  EXPECT_NE(std::string(t.licence).find("MIT License"), std::string::npos);
  // The build's setting (empty by default: the panel has no link), never a placeholder.
  EXPECT_STREQ(t.link, NOXA_WEB_ADDRESS);
}

TEST_F(Menus, TheAboutPanelShowsTheLicenceFileWhole) {
  // The licence file from the source tree must start with "MIT License"; it appears whole, after
  // the program's name and a blank line and before the closing line about the game's data.
  std::string licence = testutil::read_file(std::string(NOXA_SOURCE_DIR) + "/LICENSE");
  ASSERT_EQ(licence.rfind("MIT License\n", 0), 0u);
  EXPECT_EQ(std::string(about_text().licence),
            "Vorkane Noxa 64bit\n\n" + licence +
                "\nThe game's data files are not part of this program; you supply your own copy.\n");
}

TEST_F(Menus, TheWindowsFactorFromTheScreen) {
  struct Case {
    int w, h;
    bool aspect;
    int n;
  } cases[] = {
      {1440, 875, false, 3},  {1440, 875, true, 3},   {2560, 1415, false, 6}, {2560, 1415, true, 5},
      {2560, 1411, false, 5}, {1920, 1080, false, 4}, {800, 600, false, 2},   {753, 471, false, 2},
      {753, 470, false, 1},   {0, 0, false, 1},       {0, 0, true, 1},
  };
  // The pairs 1415/1411 and 471/470 show the heights at which the factor steps; the 4:3 flag can
  // lower it by one (2560x1415 gives 6 square, 5 at 4:3), and a zero area still gives 1.
  for (const Case& c : cases) EXPECT_EQ(window_factor(c.w, c.h, c.aspect), c.n) << c.w << "x" << c.h;
}

TEST_F(Menus, TheWindowIsSizedFromTheScreen) {
  struct Case {
    bool has_screen;
    PlatRect area;
    int aspect;
    int w, h;
  } cases[] = {
      {true, {0, 0, 1440, 875}, 0, 960, 600},    {true, {0, 0, 1440, 875}, 1, 960, 720},
      {true, {0, 0, 2560, 1415}, 0, 1920, 1200}, {true, {0, 0, 2560, 1415}, 1, 1600, 1200},
      {false, {0, 0, 0, 0}, 0, 320, 200},        {false, {0, 0, 0, 0}, 1, 320, 240},
  };
  // The window is the factor times 320 by 200, or by 240 at 4:3: 1440x875 gives 3, so 960x600 or
  // 960x720; 2560x1415 gives 6 square (1920x1200) but 5 at 4:3 (1600x1200); with no screen the
  // factor is 1. The minimum stays 320x200 whichever the aspect.
  for (const Case& c : cases) {
    fake::has_screen = c.has_screen;
    fake::screen = c.area;
    g_cfg.aspect = c.aspect;
    window_make();
    EXPECT_EQ(fake::window_w, c.w);
    EXPECT_EQ(fake::window_h, c.h);
    EXPECT_EQ(fake::window_min_w, 320);
    EXPECT_EQ(fake::window_min_h, 200);
  }
}

TEST_F(Menus, MinimisingFreezesTheGame) {
  window_minimized(true);
  EXPECT_TRUE(g_minimized);
  // Setting g_next to the fake clock makes a frame due now, so the empty shown list proves that
  // minimising alone held the frame back.
  g_next = fake::clock_ns;
  tick();
  EXPECT_TRUE(fake::shown.empty());
  // Restoring the window presents one frame at once, without waiting for the next tick.
  window_minimized(false);
  EXPECT_FALSE(g_minimized);
  EXPECT_EQ(fake::shown.size(), 1u);  // presented at once
}

TEST_F(Menus, LosingTheFocusReleasesTheKeysButTheGameGoesOn) {
  key_down_event(126, nullptr, 0, false, 0);  // Up
  // Up must have set a bit in the keyboard matrix first, or the clearing below would prove
  // nothing.
  ASSERT_NE(g_keymatrix[0x4C / 8], 0);
  // Losing the focus clears every key and the joystick bits, but the game neither pauses nor
  // counts as minimised.
  window_focus_lost();
  for (uint8_t b : g_keymatrix) EXPECT_EQ(b, 0);
  EXPECT_EQ(g_kjoy, 0);
  EXPECT_EQ(g_pause, 0);
  EXPECT_FALSE(g_minimized);
}

TEST_F(Menus, FullScreenIsRecordedWhenTheWindowReportsIt) {
  // 42,000,000,000 ns is 42 s; entering full screen records that time as the last mouse activity.
  fake::clock_ns = 42000000000;
  window_full_screen(true);
  EXPECT_TRUE(g_full);
  EXPECT_DOUBLE_EQ(g_last_mouse, 42.0);
  // Each full-screen change, and a change of screen, presents one new frame with the new layout.
  EXPECT_EQ(fake::shown.size(), 1u);
  window_full_screen(false);
  EXPECT_FALSE(g_full);
  EXPECT_EQ(fake::shown.size(), 2u);
  window_screen_changed();
  EXPECT_EQ(fake::shown.size(), 3u);
}

TEST_F(Menus, ClosingTheWindowQuits) {
  // Closing the window exits just as Quit does.
  window_closed();
  EXPECT_EQ(fake::exits, 1);
}

}  // namespace
