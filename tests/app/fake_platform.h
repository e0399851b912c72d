// A fake platform layer for the application's unit tests: no display, no sound device. It records what
// the application asked of it and answers what the test set.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "app/platform/platform.h"

namespace fake {

struct Alert {
  int style;
  std::string headline;
  std::string text;
  std::string button1, button2;
  int pause_during;  // g_pause while the alert was up
};

extern uint64_t clock_ns;
extern std::vector<Alert> alerts;
extern std::deque<int> alert_answers;    // answers of two-button alerts, in order (default 0)
extern std::deque<std::string> chooser;  // folders chosen, in order; "" cancels; none left cancels
extern int chooser_runs;
extern std::string program_dir;
extern int exits;
extern int activations;
extern std::vector<unsigned> timers;  // periods of the timers started
extern bool audio_available;
extern bool audio_open;
extern PlatRect screen;
extern bool has_screen;
extern int window_w, window_h, window_min_w, window_min_h;
extern int windows_opened;
extern int view_w, view_h;                  // the drawing area in points; 0 = no view
extern double view_scale;                   // device pixels per point (also the screen's)
extern int screen_frame_w, screen_frame_h;  // the whole screen in points
struct Shown {
  int w, h, x, y, out_w, out_h;
  uint32_t first_pixel;
};
extern std::vector<Shown> shown;
extern int full_screen_toggles, iconifies, maximize_toggles, pointer_hides;
extern bool app_active;
extern bool pad_present;
extern PadState pad;
extern std::vector<MenuItemSpec> menus;
extern int menu_refreshes;
extern int about_runs;
extern int about_pause;  // g_pause while the About panel was up

void reset();

}  // namespace fake
