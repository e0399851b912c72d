// The main window's size and its reactions.
#include "app/window.h"

#include "app/input.h"
#include "app/launch.h"
#include "app/picture.h"
#include "app/platform/platform.h"
#include "app/settings.h"

bool g_full;
bool g_minimized;

// Example: a 1920 x 1080 area with square pixels leaves 1632 x 918, and factor 5 needs 1000 rows,
// so 4 (1280 x 800) is chosen.
int window_factor(int area_w, int area_h, bool aspect) {
  double w = 0.85 * area_w, h = 0.85 * area_h;
  int base = aspect ? 240 : 200;
  for (int n = 6; n >= 2; n--)
    if (w >= n * 320 && h >= n * base) return n;
  return 1;
}

void window_make() {
  PlatRect area{0, 0, 0, 0};
  // A failed query leaves a zero area, which makes the factor 1 and the window 320 pixels wide.
  if (!plat_screen_area(&area)) area = PlatRect{0, 0, 0, 0};
  int n = window_factor(area.w, area.h, g_cfg.aspect != 0);
  int base = g_cfg.aspect ? 240 : 200;
  plat_window_open(n * 320, n * base, 320, 200);
}

void window_minimized(bool minimized) {
  g_minimized = minimized;
  if (!minimized) present_now();
}

void window_focus_lost() { input_drop_all(); }

void window_full_screen(bool full) {
  g_full = full;
  // Entering full screen stamps g_last_mouse with the current clock in seconds, converted from
  // nanoseconds.
  if (full) g_last_mouse = double(plat_clock_ns()) / 1e9;
  present_now();
}

void window_screen_changed() { present_now(); }

void window_closed() { app_terminate(); }
