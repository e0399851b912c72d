// The main window: a GtkWindow with a menu bar and a GtkDrawingArea that shows the picture, enlarged
// by nearest-neighbour sampling. Key and mouse events go to the application's input handlers; game keys never
// reach GTK's own bindings (F10, Tab, arrows, mnemonics), only Super (Command) combinations go on to the
// menus. The menu bar keeps the desktop theme's colours (only the picture area is black) and is hidden in
// full screen; its key equivalents work there all the same.
#include <gtk/gtk.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/defaults.h"
#include "app/input.h"
#include "app/menus.h"
#include "app/platform/gtk_shell.h"
#include "app/platform/platform.h"
#include "app/present/present.h"
#include "app/window.h"

// Last: the X11 headers define macros (None, Bool) that clash with the names of other headers.
#include <gdk/gdkx.h>

namespace {

GtkWidget* g_win;
GtkWidget* g_area;
GtkWidget* g_menubar;
GtkAccelGroup* g_accel;
cairo_surface_t* g_surface;              // the picture, w x h, RGB24
int g_put_x, g_put_y, g_put_w, g_put_h;  // where it goes, device pixels
uint32_t g_flags;                        // the modifier keys' device flags, as the input handlers see them
bool g_down[256];                        // hardware keys held (to tell automatic repeats)
bool g_pointer_hidden;
GdkMonitor* g_monitor;
guint g_save_source;
bool g_was_iconified;

struct MenuEntry {
  GtkWidget* item;
  MenuAction action;
  char key;
  unsigned modifiers;
};
MenuEntry g_entries[32];
int g_entry_count;
bool g_refreshing;

double view_scale() {
  if (!g_area) return 1;
  int s = gtk_widget_get_scale_factor(g_area);
  return s > 0 ? s : 1;
}

// ---- Picture ----

gboolean on_draw(GtkWidget*, cairo_t* cr, gpointer) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_paint(cr);
  if (!g_surface || g_put_w <= 0 || g_put_h <= 0) return TRUE;
  double s = view_scale();
  int w = cairo_image_surface_get_width(g_surface), h = cairo_image_surface_get_height(g_surface);
  cairo_save(cr);
  cairo_scale(cr, 1 / s, 1 / s);
  cairo_translate(cr, g_put_x, g_put_y);
  cairo_scale(cr, double(g_put_w) / w, double(g_put_h) / h);
  cairo_set_source_surface(cr, g_surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
  cairo_rectangle(cr, 0, 0, w, h);
  cairo_fill(cr);
  cairo_restore(cr);
  return TRUE;
}

void on_size_allocate(GtkWidget*, GdkRectangle*, gpointer) { window_screen_changed(); }
void on_scale_changed(GObject*, GParamSpec*, gpointer) { window_screen_changed(); }

// ---- Keys ----

bool is_command(const GdkEventKey* e, int code) {
  return (e->state & (GDK_SUPER_MASK | GDK_MOD4_MASK)) != 0 || code == 55 || code == 54;
}

uint32_t modifier_flag(int code) {
  switch (code) {
    case 56: return FLAG_LEFT_SHIFT;
    case 60: return FLAG_RIGHT_SHIFT;
    case 59: return FLAG_LEFT_CONTROL;
    case 62: return FLAG_RIGHT_CONTROL;
    case 58: return FLAG_LEFT_OPTION;
    case 61: return FLAG_RIGHT_OPTION;
    case 57: return FLAG_CAPS_LOCK;
    default: return 0;
  }
}

// A hidden menu bar activates no accelerators in GTK: while it is hidden (full screen) the window
// matches the menus' key equivalents itself. The key counts by the letter it types, or by the letter of
// the same key in the first layout (so that they also work with a non-Latin layout). True when one matched.
bool activate_key_equivalent(const GdkEventKey* e) {
  const guint mods = e->state & (GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK);
  guint base = 0;
  gdk_keymap_translate_keyboard_state(gdk_keymap_get_for_display(gdk_display_get_default()),
                                      e->hardware_keycode, GdkModifierType(0), 0, &base, nullptr, nullptr,
                                      nullptr);
  const guint typed = gdk_keyval_to_lower(e->keyval);
  for (int i = 0; i < g_entry_count; i++) {
    const MenuEntry& m = g_entries[i];
    if (!m.key || !(m.modifiers & MENU_KEY_COMMAND)) continue;
    guint want = (m.modifiers & MENU_KEY_CONTROL) ? guint(GDK_CONTROL_MASK) : 0u;
    if (mods != want || (typed != guint(m.key) && gdk_keyval_to_lower(base) != guint(m.key))) continue;
    menu_activate(m.action);
    return true;
  }
  return false;
}

gboolean on_key(GtkWidget*, GdkEventKey* e, gpointer) {
  bool press = e->type == GDK_KEY_PRESS;
  unsigned hw = e->hardware_keycode;
  int code = mac_key_from_hw(hw);
  bool repeat = press && hw < 256 && g_down[hw];
  if (hw < 256) g_down[hw] = press;
  if (press && is_command(e, code)) {
    // Command combinations belong to the menus: GTK's accelerators while the menu bar shows, else ours.
    if (g_menubar && !gtk_widget_get_visible(g_menubar)) return activate_key_equivalent(e);
    return FALSE;
  }
  if (uint32_t flag = modifier_flag(code)) {
    // Caps Lock follows the keyboard's lock state (on_lock_state), which the key's own events do not
    // tell reliably: the lock may change at the press or at the release.
    if (flag == FLAG_CAPS_LOCK) return TRUE;
    // A modifier that repeats (Control is the joystick's fire) is held once, like any other key.
    if (repeat) return TRUE;
    g_flags = press ? g_flags | flag : g_flags & ~flag;
    flags_changed(g_flags);
    return TRUE;
  }
  if (!press) {
    key_up_event(code);
    return TRUE;
  }
  // The text the key types with Shift only (ignoring Control, Alt and the like).
  guint keyval = 0;
  GdkKeymap* map = gdk_keymap_get_for_display(gdk_display_get_default());
  uint32_t ch[1];
  int nch = 0;
  if (gdk_keymap_translate_keyboard_state(map, hw, GdkModifierType(e->state & GDK_SHIFT_MASK), e->group,
                                          &keyval, nullptr, nullptr, nullptr)) {
    ch[0] = gdk_keyval_to_unicode(keyval);
    nch = ch[0] ? 1 : 0;
  }
  key_down_event(code, ch, nch, repeat, g_flags | (is_command(e, code) ? uint32_t(FLAG_COMMAND) : 0u));
  return TRUE;
}

// ---- Mouse ----

void show_pointer() {
  if (!g_pointer_hidden || !g_area) return;
  g_pointer_hidden = false;
  if (GdkWindow* w = gtk_widget_get_window(g_area)) gdk_window_set_cursor(w, nullptr);
}

gboolean on_motion(GtkWidget*, GdkEventMotion* e, gpointer) {
  show_pointer();
  double s = view_scale();
  mouse_at(e->x * s, e->y * s);
  return TRUE;
}

gboolean on_button(GtkWidget*, GdkEventButton* e, gpointer) {
  if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return TRUE;
  if (e->button != 1 && e->button != 3) return TRUE;
  show_pointer();
  double s = view_scale();
  mouse_button(e->button == 1 ? 0 : 1, e->type == GDK_BUTTON_PRESS, e->x * s, e->y * s);
  return TRUE;
}

// ---- Window ----

gboolean save_frame(gpointer) {
  g_save_source = 0;
  if (!g_win) return G_SOURCE_REMOVE;
  GdkWindow* gw = gtk_widget_get_window(g_win);
  if (gw && (gdk_window_get_state(gw) &
             (GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_ICONIFIED)))
    return G_SOURCE_REMOVE;
  int x, y, w, h;
  gtk_window_get_position(GTK_WINDOW(g_win), &x, &y);
  gtk_window_get_size(GTK_WINDOW(g_win), &w, &h);
  char text[64];
  snprintf(text, sizeof text, "%d %d %d %d", x, y, w, h);
  defaults_set_string("NoxaWindow", text);
  return G_SOURCE_REMOVE;
}

gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer) {
  if (g_save_source) g_source_remove(g_save_source);
  g_save_source = g_timeout_add(500, save_frame, nullptr);
  if (GdkWindow* gw = gtk_widget_get_window(g_win)) {
    GdkMonitor* m = gdk_display_get_monitor_at_window(gdk_window_get_display(gw), gw);
    if (m != g_monitor) {
      bool first = g_monitor == nullptr;
      g_monitor = m;
      if (!first) window_screen_changed();
    }
  }
  return FALSE;
}

gboolean on_state(GtkWidget*, GdkEventWindowState* e, gpointer) {
  if (e->changed_mask & GDK_WINDOW_STATE_ICONIFIED) {
    bool iconified = e->new_window_state & GDK_WINDOW_STATE_ICONIFIED;
    if (iconified != g_was_iconified) {
      g_was_iconified = iconified;
      window_minimized(iconified);
    }
  }
  if (e->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) {
    bool full = (e->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    // Full screen shows the picture alone; the menu bar comes back with the window.
    if (g_menubar) gtk_widget_set_visible(g_menubar, !full);
    window_full_screen(full);
  }
  return FALSE;
}

// The keyboard's modifier state changed: Caps Lock is held in the game while the lock is on.
void on_lock_state(GdkKeymap* map, gpointer) {
  bool on = gdk_keymap_get_caps_lock_state(map);
  if (on == ((g_flags & FLAG_CAPS_LOCK) != 0)) return;
  g_flags = on ? g_flags | FLAG_CAPS_LOCK : g_flags & ~uint32_t(FLAG_CAPS_LOCK);
  flags_changed(g_flags);
}

gboolean on_focus_out(GtkWidget*, GdkEventFocus*, gpointer) {
  g_flags &= FLAG_CAPS_LOCK;
  memset(g_down, 0, sizeof g_down);
  window_focus_lost();
  return FALSE;
}

// The focus came back. Every key the keyboard holds at this moment was pressed before (the focus loss
// dropped it in the game): the X server's automatic repeats of it are not new presses, so it counts as
// held, and reaches the game again only when it is released and pressed anew. Without an X server
// (Wayland) a key held across the focus change sends no repeats and nothing is held here.
gboolean on_focus_in(GtkWidget* w, GdkEventFocus*, gpointer) {
  memset(g_down, 0, sizeof g_down);
  GdkDisplay* d = gtk_widget_get_display(w);
  if (d && GDK_IS_X11_DISPLAY(d)) {
    char keys[32];
    XQueryKeymap(GDK_DISPLAY_XDISPLAY(d), keys);
    for (unsigned hw = 0; hw < 256; hw++) g_down[hw] = (keys[hw / 8] >> (hw % 8)) & 1;
  }
  return FALSE;
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer) {
  window_closed();
  return TRUE;
}

// ---- Menus ----

void on_menu_item(GtkMenuItem* item, gpointer data) {
  if (g_refreshing) return;
  MenuAction a = MenuAction(GPOINTER_TO_INT(data));
  // A check item toggles itself on activation; the settings decide, so put the mark back first.
  if (GTK_IS_CHECK_MENU_ITEM(item)) plat_menus_refresh();
  menu_activate(a);
}

void on_menu_shown(GtkWidget*, gpointer) { plat_menus_refresh(); }

}  // namespace

GtkWindow* shell_window() { return g_win ? GTK_WINDOW(g_win) : nullptr; }
GtkWidget* shell_area() { return g_area; }
GtkWidget* shell_menubar() { return g_menubar; }
void shell_present_window() {
  if (g_win) gtk_window_present(GTK_WINDOW(g_win));
}

void plat_menus_build(const MenuItemSpec* items, int n) {
  g_accel = gtk_accel_group_new();
  g_menubar = gtk_menu_bar_new();
  g_object_ref_sink(g_menubar);
  GtkWidget* menu = nullptr;
  const char* title = nullptr;
  for (int i = 0; i < n; i++) {
    const MenuItemSpec& s = items[i];
    if (!title || strcmp(title, s.menu) != 0) {
      title = s.menu;
      GtkWidget* top = gtk_menu_item_new_with_label(title);
      menu = gtk_menu_new();
      gtk_menu_set_accel_group(GTK_MENU(menu), g_accel);
      gtk_menu_item_set_submenu(GTK_MENU_ITEM(top), menu);
      gtk_menu_shell_append(GTK_MENU_SHELL(g_menubar), top);
      g_signal_connect(menu, "show", G_CALLBACK(on_menu_shown), nullptr);
    }
    GtkWidget* item;
    if (s.action == MENU_SEPARATOR) {
      item = gtk_separator_menu_item_new();
    } else {
      item =
          s.checkable ? gtk_check_menu_item_new_with_label(s.label) : gtk_menu_item_new_with_label(s.label);
      g_signal_connect(item, "activate", G_CALLBACK(on_menu_item), GINT_TO_POINTER(int(s.action)));
      if (s.key) {
        guint mods = 0;
        if (s.modifiers & MENU_KEY_COMMAND) mods |= GDK_SUPER_MASK;
        if (s.modifiers & MENU_KEY_CONTROL) mods |= GDK_CONTROL_MASK;
        gtk_widget_add_accelerator(item, "activate", g_accel, guint(s.key), GdkModifierType(mods),
                                   GTK_ACCEL_VISIBLE);
      }
      if (g_entry_count < 32) g_entries[g_entry_count++] = MenuEntry{item, s.action, s.key, s.modifiers};
    }
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  gtk_widget_show_all(g_menubar);
  plat_menus_refresh();
}

void plat_menus_refresh() {
  g_refreshing = true;
  for (int i = 0; i < g_entry_count; i++)
    if (GTK_IS_CHECK_MENU_ITEM(g_entries[i].item)) {
      gtk_check_menu_item_set_draw_as_radio(
          GTK_CHECK_MENU_ITEM(g_entries[i].item),
          g_entries[i].action == MENU_INTEGER_SCALING || g_entries[i].action == MENU_FIT);
      gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(g_entries[i].item),
                                     menu_checked(g_entries[i].action));
    }
  g_refreshing = false;
}

bool plat_screen_area(PlatRect* out) {
  GdkDisplay* d = gdk_display_get_default();
  if (!d) return false;
  GdkMonitor* m = gdk_display_get_primary_monitor(d);
  if (!m && gdk_display_get_n_monitors(d) > 0) m = gdk_display_get_monitor(d, 0);
  if (!m) return false;
  GdkRectangle r;
  gdk_monitor_get_workarea(m, &r);
  *out = PlatRect{r.x, r.y, r.width, r.height};
  return true;
}

void plat_window_open(int content_w, int content_h, int min_w, int min_h) {
  if (GdkPixbuf* icon = shell_icon(64)) {
    gtk_window_set_default_icon(icon);
    g_object_unref(icon);
  }
  g_win = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(g_win), "Vorkane Noxa 64bit");
  // The window keeps the theme's background, so that the menu bar (which has none of its own in most
  // themes) shows the theme's text on the theme's colour; the drawing area paints the picture's black.

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  int menu_h = 0;
  if (g_menubar) {
    gtk_box_pack_start(GTK_BOX(box), g_menubar, FALSE, FALSE, 0);
    gtk_widget_get_preferred_height(g_menubar, nullptr, &menu_h);
    gtk_window_add_accel_group(GTK_WINDOW(g_win), g_accel);
  }
  g_area = gtk_drawing_area_new();
  gtk_widget_set_size_request(g_area, min_w, min_h);
  gtk_widget_set_hexpand(g_area, TRUE);
  gtk_widget_set_vexpand(g_area, TRUE);
  gtk_widget_add_events(g_area, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK);
  gtk_box_pack_start(GTK_BOX(box), g_area, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(g_win), box);

  g_signal_connect(g_area, "draw", G_CALLBACK(on_draw), nullptr);
  g_signal_connect(g_area, "size-allocate", G_CALLBACK(on_size_allocate), nullptr);
  g_signal_connect(g_area, "notify::scale-factor", G_CALLBACK(on_scale_changed), nullptr);
  g_signal_connect(g_area, "motion-notify-event", G_CALLBACK(on_motion), nullptr);
  g_signal_connect(g_area, "button-press-event", G_CALLBACK(on_button), nullptr);
  g_signal_connect(g_area, "button-release-event", G_CALLBACK(on_button), nullptr);
  g_signal_connect(g_win, "key-press-event", G_CALLBACK(on_key), nullptr);
  g_signal_connect(g_win, "key-release-event", G_CALLBACK(on_key), nullptr);
  g_signal_connect(g_win, "configure-event", G_CALLBACK(on_configure), nullptr);
  g_signal_connect(g_win, "window-state-event", G_CALLBACK(on_state), nullptr);
  g_signal_connect(g_win, "focus-out-event", G_CALLBACK(on_focus_out), nullptr);
  g_signal_connect(g_win, "focus-in-event", G_CALLBACK(on_focus_in), nullptr);
  g_signal_connect(g_win, "delete-event", G_CALLBACK(on_delete), nullptr);
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  if (gdk_keymap_get_caps_lock_state(keymap)) g_flags |= FLAG_CAPS_LOCK;
  g_signal_connect(keymap, "state-changed", G_CALLBACK(on_lock_state), nullptr);

  // The remembered frame, else the computed size centred.
  // The saved frame is read by a bounded parser: a damaged or huge number never reaches sscanf's %d,
  // whose result on overflow is undefined.
  int f[4] = {0, 0, 0, 0};
  const bool saved = defaults_parse_frame(defaults_string("NoxaWindow"), f);
  const int x = f[0], y = f[1], w = f[2], h = f[3];
  if (saved && w >= min_w && h >= min_h + menu_h) {
    gtk_window_set_default_size(GTK_WINDOW(g_win), w, h);
    gtk_window_move(GTK_WINDOW(g_win), x, y);
  } else {
    gtk_window_set_default_size(GTK_WINDOW(g_win), content_w, content_h + menu_h);
    gtk_window_set_position(GTK_WINDOW(g_win), GTK_WIN_POS_CENTER);
  }
  gtk_widget_show_all(g_win);
  gtk_window_present(GTK_WINDOW(g_win));
}

bool plat_view_size(double* w, double* h, double* scale) {
  if (!g_area || !gtk_widget_get_realized(g_area)) return false;
  *w = gtk_widget_get_allocated_width(g_area);
  *h = gtk_widget_get_allocated_height(g_area);
  *scale = view_scale();
  return true;
}

bool plat_screen_frame(double* w, double* h, double* scale) {
  GdkDisplay* d = gdk_display_get_default();
  if (!d) return false;
  GdkMonitor* m = nullptr;
  if (g_win && gtk_widget_get_window(g_win))
    m = gdk_display_get_monitor_at_window(d, gtk_widget_get_window(g_win));
  if (!m) m = gdk_display_get_primary_monitor(d);
  if (!m && gdk_display_get_n_monitors(d) > 0) m = gdk_display_get_monitor(d, 0);
  if (!m) return false;
  GdkRectangle r;
  gdk_monitor_get_geometry(m, &r);
  *w = r.width;
  *h = r.height;
  *scale = gdk_monitor_get_scale_factor(m);
  return true;
}

void plat_view_show(const uint32_t* pixels, int w, int h, int x, int y, int out_w, int out_h) {
  if (!g_area || !pixels || w <= 0 || h <= 0 || out_w <= 0 || out_h <= 0) return;
  // The surface holds the picture at its placed size: a picture that arrives smaller is enlarged here
  // with the presenter's own nearest-neighbour rule (each output pixel takes the source pixel under its
  // centre), so that the screen shows exactly what the presenter computes. A failure keeps the old one.
  if (!g_surface || cairo_image_surface_get_width(g_surface) != out_w ||
      cairo_image_surface_get_height(g_surface) != out_h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, out_w, out_h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_image_surface_get_stride(s) != out_w * 4) {
      cairo_surface_destroy(s);
      return;
    }
    if (g_surface) cairo_surface_destroy(g_surface);
    g_surface = s;
  }
  cairo_surface_flush(g_surface);
  uint32_t* dst = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(g_surface));
  if (w == out_w && h == out_h) {
    memcpy(dst, pixels, size_t(w) * size_t(h) * 4);
  } else {
    PresentLayout L{out_w, out_h, w, h, 0, 0, out_w, out_h};
    if (!present_scale(L, pixels, dst)) return;
  }
  cairo_surface_mark_dirty(g_surface);
  g_put_x = x;
  g_put_y = y;
  g_put_w = out_w;
  g_put_h = out_h;
  gtk_widget_queue_draw(g_area);
}

void plat_window_toggle_full_screen() {
  if (!g_win) return;
  if (g_full)
    gtk_window_unfullscreen(GTK_WINDOW(g_win));
  else
    gtk_window_fullscreen(GTK_WINDOW(g_win));
}

void plat_window_iconify() {
  if (g_win) gtk_window_iconify(GTK_WINDOW(g_win));
}

void plat_window_maximize_toggle() {
  if (!g_win) return;
  if (gtk_window_is_maximized(GTK_WINDOW(g_win)))
    gtk_window_unmaximize(GTK_WINDOW(g_win));
  else
    gtk_window_maximize(GTK_WINDOW(g_win));
}

void plat_pointer_hide() {
  if (!g_area || g_pointer_hidden) return;
  GdkWindow* w = gtk_widget_get_window(g_area);
  if (!w) return;
  GdkCursor* c = gdk_cursor_new_for_display(gdk_window_get_display(w), GDK_BLANK_CURSOR);
  gdk_window_set_cursor(w, c);
  g_object_unref(c);
  g_pointer_hidden = true;
}

bool plat_app_active() { return g_win && gtk_window_is_active(GTK_WINDOW(g_win)); }
