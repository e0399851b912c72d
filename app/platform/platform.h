// The thin platform layer: what the host application needs from the desktop, and nothing more. The
// application logic (start-up, settings, search, pacing, input mapping, menus' actions) calls only these
// functions; the program links the GTK 3 and SDL2 versions in app/platform/, the tests link a fake
// (tests/app/fake_platform.cpp) that records what it was asked and answers what the test sets.
// Everything here runs on the main thread, except the audio fill callback.
#pragma once

#include <cstddef>
#include <cstdint>

// Alert styles: warning, informational, critical.
enum { ALERT_WARNING = 0, ALERT_INFO = 1, ALERT_CRITICAL = 2 };

// The monotonic clock in nanoseconds.
uint64_t plat_clock_ns();

// A modal alert titled with the product name: a headline, a plain text (never markup or a format), and
// one or two buttons. Answers 0 for the first button, 1 for the second, -1 when closed without one.
int plat_alert(int style, const char* headline, const char* text, const char* button1, const char* button2);

// The modal folder chooser with a message and a confirm button. True with the chosen folder in out.
bool plat_choose_folder(const char* message, const char* confirm, char* out, size_t outsize);

// The folder that holds the program (empty when unknown).
void plat_program_dir(char* out, size_t outsize);

// Brings the application to the front.
void plat_activate();

// Ends the process; called once the terminate path has run. The fake returns.
void plat_exit(int status);

// Repeating timers: the frame timer and the pointer timer. fn runs on the main thread.
void plat_timer_start(unsigned period_ms, void (*fn)());

// Audio output, 48,000 stereo frames a second, signed 16-bit little-endian interleaved. fill runs on the
// audio thread and must fill all len bytes. False when there is no device (the game then runs silent).
bool plat_audio_open(void (*fill)(uint8_t* buf, int len));
void plat_audio_close();

// The visible area of the main screen in points (without panels), false when there is no screen.
struct PlatRect {
  int x, y, w, h;
};
bool plat_screen_area(PlatRect* out);

// The window: menu bar and drawing area, content size in points. It shows itself and takes the focus.
void plat_window_open(int content_w, int content_h, int min_w, int min_h);
// The drawing area's size in points and its scale (device pixels per point); false without a view.
bool plat_view_size(double* w, double* h, double* scale);
// The whole frame of the window's screen (or the main screen) in points and its scale; false without one.
bool plat_screen_frame(double* w, double* h, double* scale);
// Shows a w x h picture (0x00RRGGBB, rows packed) scaled with nearest filtering to out_w x out_h device
// pixels at (x, y) from the top left of the drawing area; the rest of the area is black.
void plat_view_show(const uint32_t* pixels, int w, int h, int x, int y, int out_w, int out_h);
// Full screen on or off (the change completes later; the layer reports it through window_full_screen).
void plat_window_toggle_full_screen();
void plat_window_iconify();
void plat_window_maximize_toggle();
// Hides the pointer over the window until the mouse moves.
void plat_pointer_hide();
// True while one of the application's windows has the focus.
bool plat_app_active();

// The game controller: the most recently used pad, else the first. False without one.
struct PadState {
  bool up, down, left, right;  // the direction pad
  float stick_x, stick_y;      // the left stick, -1..1, positive y up
  bool a, b;
};
bool plat_pad_read(PadState* out);

// The menu bar, built once from a table. Each item calls menu_activate(action) when chosen; the check
// marks are asked from menu_checked(action) whenever a menu opens and after every action.
enum MenuAction {
  MENU_SEPARATOR,
  MENU_ABOUT,
  MENU_HIDE,
  MENU_QUIT,
  MENU_FULL_SCREEN,
  MENU_INTEGER_SCALING,
  MENU_FIT,
  MENU_ASPECT,
  MENU_CRT,
  MENU_MINIMIZE,
  MENU_ZOOM,
};
enum : unsigned { MENU_KEY_COMMAND = 1, MENU_KEY_CONTROL = 2 };
struct MenuItemSpec {
  const char* menu;   // the menu's title
  const char* label;  // plain text, no mnemonics
  MenuAction action;
  char key;            // key equivalent (lower-case letter), 0 for none
  unsigned modifiers;  // MENU_KEY_* bits; Command is the Super key
  bool checkable;
};
void plat_menus_build(const MenuItemSpec* items, int n);
// Refreshes the check marks from menu_checked.
void plat_menus_refresh();

// The About panel, run modally until "OK" or its close button.
struct AboutText {
  const char* title;    // "About Vorkane Noxa 64bit v1.0.0"
  const char* heading;  // "Vorkane Noxa 64bit v1.0.0"
  const char* credit1;
  const char* credit2;
  const char* link;  // the web address; empty: the panel has no link
  const char* licence;
};
void plat_about_run(const AboutText& text);
