// The fake platform layer.
#include "tests/app/fake_platform.h"

#include <cstring>

#include "app/alerts.h"

namespace fake {

uint64_t clock_ns;
std::vector<Alert> alerts;
std::deque<int> alert_answers;
std::deque<std::string> chooser;
int chooser_runs;
std::string program_dir;
int exits;
int activations;
std::vector<unsigned> timers;
bool audio_available;
bool audio_open;
PlatRect screen;
bool has_screen;
int window_w, window_h, window_min_w, window_min_h;
int windows_opened;
int view_w, view_h;
double view_scale;
int screen_frame_w, screen_frame_h;
std::vector<Shown> shown;
int full_screen_toggles, iconifies, maximize_toggles, pointer_hides;
bool app_active;
bool pad_present;
PadState pad;
std::vector<MenuItemSpec> menus;
int menu_refreshes;
int about_runs;
int about_pause;

// The clock starts at one second, not at zero. The usable screen area is 1440×875 inside a
// 1440×900 screen frame. There is no view until a test sets view_w or view_h, the app is active,
// and there is no sound device and no pad.
void reset() {
  clock_ns = 1000000000;
  alerts.clear();
  alert_answers.clear();
  chooser.clear();
  chooser_runs = 0;
  program_dir.clear();
  exits = activations = 0;
  timers.clear();
  audio_available = false;
  audio_open = false;
  screen = PlatRect{0, 0, 1440, 875};
  has_screen = true;
  window_w = window_h = window_min_w = window_min_h = 0;
  windows_opened = 0;
  view_w = view_h = 0;
  view_scale = 1;
  screen_frame_w = 1440;
  screen_frame_h = 900;
  shown.clear();
  full_screen_toggles = iconifies = maximize_toggles = pointer_hides = 0;
  app_active = true;
  pad_present = false;
  pad = PadState{};
  menus.clear();
  menu_refreshes = 0;
  about_runs = 0;
  about_pause = 0;
}

}  // namespace fake

uint64_t plat_clock_ns() { return fake::clock_ns; }

// Each alert is recorded together with g_pause at the moment it was shown. A one-button alert
// (button2 null) always answers 0 and leaves alert_answers untouched. A two-button alert takes the
// next queued answer, or 0 when the queue is empty.
int plat_alert(int style, const char* headline, const char* text, const char* button1, const char* button2) {
  fake::alerts.push_back(
      fake::Alert{style, headline, text, button1 ? button1 : "", button2 ? button2 : "", g_pause});
  if (!button2) return 0;
  if (fake::alert_answers.empty()) return 0;
  int a = fake::alert_answers.front();
  fake::alert_answers.pop_front();
  return a;
}

// out is emptied first, so a cancel leaves an empty string. An empty queued entry cancels, and so
// does a path that cannot fit outsize together with its terminating zero. Either way the entry is
// used up.
bool plat_choose_folder(const char*, const char*, char* out, size_t outsize) {
  fake::chooser_runs++;
  out[0] = 0;
  if (fake::chooser.empty()) return false;
  std::string c = fake::chooser.front();
  fake::chooser.pop_front();
  if (c.empty() || c.size() + 1 > outsize) return false;
  memcpy(out, c.c_str(), c.size() + 1);
  return true;
}

// A program folder too long for out leaves out empty rather than cut.
void plat_program_dir(char* out, size_t outsize) {
  out[0] = 0;
  if (fake::program_dir.size() + 1 <= outsize)
    memcpy(out, fake::program_dir.c_str(), fake::program_dir.size() + 1);
}

void plat_activate() { fake::activations++; }
void plat_exit(int) { fake::exits++; }
void plat_timer_start(unsigned period_ms, void (*)()) { fake::timers.push_back(period_ms); }

// Opening succeeds only when the test set audio_available. The callback is not kept, so tests feed
// the sound side by calling aq_callback themselves.
bool plat_audio_open(void (*)(uint8_t*, int)) {
  fake::audio_open = fake::audio_available;
  return fake::audio_available;
}
void plat_audio_close() { fake::audio_open = false; }

bool plat_screen_area(PlatRect* out) {
  if (!fake::has_screen) return false;
  *out = fake::screen;
  return true;
}

void plat_window_open(int w, int h, int min_w, int min_h) {
  fake::windows_opened++;
  fake::window_w = w;
  fake::window_h = h;
  fake::window_min_w = min_w;
  fake::window_min_h = min_h;
}

// Fails only when both view_w and view_h are 0 or less; one positive size is enough.
bool plat_view_size(double* w, double* h, double* scale) {
  if (fake::view_w <= 0 && fake::view_h <= 0) return false;
  *w = fake::view_w;
  *h = fake::view_h;
  *scale = fake::view_scale;
  return true;
}

bool plat_screen_frame(double* w, double* h, double* scale) {
  if (!fake::has_screen) return false;
  *w = fake::screen_frame_w;
  *h = fake::screen_frame_h;
  *scale = fake::view_scale;
  return true;
}

// Keeps only the picture's first pixel, or 0 for a null picture, so a test can tell which buffer
// was presented.
void plat_view_show(const uint32_t* pixels, int w, int h, int x, int y, int out_w, int out_h) {
  fake::shown.push_back(fake::Shown{w, h, x, y, out_w, out_h, pixels ? pixels[0] : 0});
}

void plat_window_toggle_full_screen() { fake::full_screen_toggles++; }
void plat_window_iconify() { fake::iconifies++; }
void plat_window_maximize_toggle() { fake::maximize_toggles++; }
void plat_pointer_hide() { fake::pointer_hides++; }
bool plat_app_active() { return fake::app_active; }

bool plat_pad_read(PadState* out) {
  if (!fake::pad_present) return false;
  *out = fake::pad;
  return true;
}

void plat_menus_build(const MenuItemSpec* items, int n) { fake::menus.assign(items, items + n); }
void plat_menus_refresh() { fake::menu_refreshes++; }

// Records g_pause as it stood while the About panel was running.
void plat_about_run(const AboutText&) {
  fake::about_runs++;
  fake::about_pause = g_pause;
}
