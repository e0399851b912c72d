// The real window under a private Xvfb server, in the test's own process: one X server (with a window
// manager when a test needs one), GTK, a booted machine and the window with its menus; helpers to run
// GTK's loop, to take screenshots and to compute what the presenter shows.
#pragma once

#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/frame_loop.h"
#include "app/input.h"
#include "app/menus.h"
#include "app/platform/gtk_shell.h"
#include "app/present/present.h"
#include "app/settings.h"
#include "app/window.h"
#include "chips/hw.h"
#include "machine/noxa.h"
#include "machine/runtime.h"
#include "tests/app/gui_util.h"
#include "tests/app/test_util.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names of other headers.
#include <gdk/gdkx.h>

// GTK, GLib and fontconfig keep caches for the life of the process; in a sanitizer build they are not
// the program's leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libgtk-3\nleak:libgdk-3\nleak:libglib-2.0\nleak:libgobject-2.0\nleak:libgio-2.0\n"
         "leak:libfontconfig\nleak:libpango\nleak:libcairo\nleak:libharfbuzz\nleak:libfreetype\n"
         "leak:libX11\nleak:libxkbcommon\nleak:libatk\nleak:libdbus\nleak:libepoxy\nleak:libgdk_pixbuf\n";
}

namespace gui {

// One X server, one GTK and one window for the whole program (ctest runs each case in a process of
// its own anyway). With a window manager (Openbox) the window can go full screen.
struct World {
  Xvfb x{"1280x1024x24"};
  testutil::TempDir game, save, xdg, home;
  pid_t wm = -1;
  bool ok = false;
  explicit World(bool window_manager) {
    if (!x.ok()) return;
    setenv("DISPLAY", x.display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("XDG_DATA_HOME", xdg.str().c_str(), 1);
    setenv("HOME", home.str().c_str(), 1);
    // The file chooser keeps its settings in memory, not in the user's configuration.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    if (window_manager && !start_window_manager()) return;
    if (!gtk_init_check(nullptr, nullptr)) return;
    game.file("MAIN.CO");
    char msg[600];
    if (noxa_boot(game.str().c_str(), save.str().c_str(), msg, sizeof msg) != 0) return;
    g_booted = true;
    keymap_init();
    menus_build();
    window_make();
    ok = true;
  }
  ~World() { stop(wm); }
  // Openbox on this display; true once it has started (it runs its start-up command then).
  bool start_window_manager() {
    std::string ready = home.str() + "/wm-ready";
    wm = spawn({"openbox", "--sm-disable", "--startup", "touch " + ready}, {}, home.str() + "/wm.log");
    return wm > 0 && wait_for_file(ready, 20);
  }
};

// The world of this test program, made at the first call.
inline World* world(bool window_manager = false) {
  static World w(window_manager);
  return &w;
}

// Runs GTK's loop for a while so that configure, draw and key events are handled.
inline void pump(int ms = 150) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  gdk_display_sync(gdk_display_get_default());
  while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

// A picture in which every pixel differs from its neighbours.
inline void test_picture() {
  g_shown->width = 320;
  g_shown->height = 200;
  for (int y = 0; y < 200; y++)
    for (int x = 0; x < 320; x++)
      g_shown->pixels[y * 320 + x] =
          uint32_t((x * 7 + y) & 255) << 16 | uint32_t((y * 5 + x) & 255) << 8 | uint32_t((x ^ y) & 255);
}

// A rectangle of a window as the X server has it, 0x00RRGGBB; empty when it cannot be read.
inline std::vector<uint32_t> grab(GdkWindow* window, int x, int y, int w, int h) {
  std::vector<uint32_t> out;
  GdkPixbuf* pb = window && w > 0 && h > 0 ? gdk_pixbuf_get_from_window(window, x, y, w, h) : nullptr;
  if (!pb) return out;
  int stride = gdk_pixbuf_get_rowstride(pb), n = gdk_pixbuf_get_n_channels(pb);
  const guchar* p = gdk_pixbuf_get_pixels(pb);
  for (int row = 0; row < h; row++)
    for (int col = 0; col < w; col++) {
      const guchar* q = p + row * stride + col * n;
      out.push_back(uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2]);
    }
  g_object_unref(pb);
  return out;
}

// The drawing area as the X server has it.
inline std::vector<uint32_t> screenshot(int* w, int* h) {
  GtkWidget* area = shell_area();
  *w = gtk_widget_get_allocated_width(area);
  *h = gtk_widget_get_allocated_height(area);
  return grab(gtk_widget_get_window(area), 0, 0, *w, *h);
}

// What the presenter says the drawing area shows: its layout and its scaled picture (with the scanlines
// when they are on), black margins.
inline std::vector<uint32_t> expected(int w, int h) {
  PresentView v{double(w), double(h), 1, 1, 1280, 1024, 1};
  PresentOptions opt{g_cfg.fit, g_cfg.aspect, g_cfg.crt};
  PresentImage img;
  std::vector<uint32_t> out(size_t(w) * size_t(h), 0);
  if (!present_frame(g_shown->pixels, 320, 200, v, opt, &img)) return out;
  PresentLayout L = g_layout;
  if (!g_cfg.crt) {
    present_scale(L, g_shown->pixels, out.data());
  } else {
    for (int y = 0; y < L.out_h; y++)
      memcpy(&out[size_t(L.y_off + y) * size_t(w) + size_t(L.x_off)],
             img.pixels + size_t(y) * size_t(img.width), size_t(L.out_w) * 4);
  }
  return out;
}

// The menu bar as the X server has it (width and height in w, h).
inline std::vector<uint32_t> menubar_shot(int* w, int* h) {
  GtkWidget* bar = shell_menubar();
  GtkWidget* top = GTK_WIDGET(shell_window());
  int x = 0, y = 0;
  *w = gtk_widget_get_allocated_width(bar);
  *h = gtk_widget_get_allocated_height(bar);
  if (!gtk_widget_translate_coordinates(bar, top, 0, 0, &x, &y)) return {};
  return grab(gtk_widget_get_window(top), x, y, *w, *h);
}

// WCAG relative luminance of a 0x00RRGGBB colour, and the contrast ratio of two colours (1 to 21).
inline double luminance(uint32_t c) {
  auto lin = [](uint32_t v) {
    double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c >> 16 & 255) + 0.7152 * lin(c >> 8 & 255) + 0.0722 * lin(c & 255);
}
inline double contrast(uint32_t a, uint32_t b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text-to-background contrast of a screenshot of text: the background is the commonest colour, the
// text the colour farthest from it; strong counts the pixels at least 4.5:1 from the background.
struct TextContrast {
  uint32_t background = 0;
  double ratio = 0;
  int strong = 0;
};
inline TextContrast text_contrast(const std::vector<uint32_t>& px) {
  TextContrast t;
  std::map<uint32_t, int> count;
  for (uint32_t p : px) count[p]++;
  int most = 0;
  for (const auto& [colour, n] : count)
    if (n > most) {
      most = n;
      t.background = colour;
    }
  for (uint32_t p : px) {
    double r = contrast(p, t.background);
    t.ratio = std::max(t.ratio, r);
    t.strong += r >= 4.5;
  }
  return t;
}

inline int mismatches(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); i++) n += a[i] != b[i];
  return n;
}

inline std::string xid() {
  return std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(shell_window()))));
}

}  // namespace gui
