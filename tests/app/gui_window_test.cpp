// The real window under a private Xvfb server, driven in this process: its size at launch, key presses
// from xdotool reaching the machine's key matrix without triggering GTK's own bindings, and screenshots
// of the drawing area compared pixel by pixel with what the presenter computes for the same picture.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "app/alerts.h"
#include "app/picture.h"
#include "chips/hw.h"
#include "tests/app/gui_world.h"

// After gui_world.h, which brings the X11 headers in last.
#include <X11/XKBlib.h>

namespace {

using namespace gui;

bool held(int raw) { return (g_keymatrix[raw / 8] >> (raw & 7)) & 1; }

struct GuiWindow : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(world()->ok) << "no X server, GTK or machine";
    g_cfg.fit = g_cfg.aspect = g_cfg.crt = 0;
    test_picture();
    pump();
  }
  std::string xdotool(const std::string& args) { return run(world()->x.cmd("xdotool " + args)); }
  // Sends keys through the X server and lets the window take them.
  void keys(const std::string& args) {
    xdotool(args);
    pump();
  }
};

TEST_F(GuiWindow, OpensAtTheSpecifiedSize) {
  // A 1280 x 1024 screen without panels: 85 % holds 3 x 320 by 3 x 200 but not 4 x.
  GtkWidget* area = shell_area();
  EXPECT_EQ(gtk_widget_get_allocated_width(area), 960);
  EXPECT_EQ(gtk_widget_get_allocated_height(area), 600);
  EXPECT_STREQ(gtk_window_get_title(shell_window()), "Vorkane Noxa 64bit");
  int min_w, min_h;
  gtk_widget_get_size_request(area, &min_w, &min_h);
  EXPECT_EQ(min_w, 320);
  EXPECT_EQ(min_h, 200);
}

TEST_F(GuiWindow, AKeyPressReachesTheKeyMatrix) {
  xdotool("windowfocus --sync " + xid());
  pump();
  input_drop_all();
  keys("keydown a");
  EXPECT_TRUE(held(0x20));
  keys("keyup a");
  EXPECT_FALSE(held(0x20));
  keys("keydown Left");
  EXPECT_TRUE(held(0x4F));
  EXPECT_EQ(g_kjoy, JOY_LEFT);
  keys("keyup Left");
  EXPECT_EQ(g_kjoy, 0);
  keys("keydown shift");
  EXPECT_TRUE(held(0x60));
  keys("keyup shift");
  EXPECT_FALSE(held(0x60));
}

// Counts the key presses of one hardware key that reach the main window, repeats included.
struct PressCount {
  unsigned hw = 0;
  int presses = 0;
  gulong hook = 0;
  explicit PressCount(unsigned key) : hw(key) {
    hook = g_signal_add_emission_hook(g_signal_lookup("key-press-event", GTK_TYPE_WIDGET), 0, seen, this,
                                      nullptr);
  }
  ~PressCount() { g_signal_remove_emission_hook(g_signal_lookup("key-press-event", GTK_TYPE_WIDGET), hook); }
  static gboolean seen(GSignalInvocationHint*, guint n, const GValue* values, gpointer data) {
    auto* c = static_cast<PressCount*>(data);
    if (n >= 2 && g_value_get_object(&values[0]) == G_OBJECT(shell_window())) {
      auto* e = static_cast<GdkEventKey*>(g_value_get_boxed(&values[1]));
      if (e && e->hardware_keycode == c->hw) c->presses++;
    }
    return TRUE;
  }
};

TEST_F(GuiWindow, AKeyHeldAcrossAFocusChangeReachesTheGameOnlyWhenPressedAnew) {
  // The X server repeats a held key (after 0.2 s, every 40 ms), as a desktop's keyboard does.
  Display* xd = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  XKeyboardControl control;
  control.auto_repeat_mode = AutoRepeatModeOn;
  XChangeKeyboardControl(xd, KBAutoRepeatMode, &control);
  XkbSetAutoRepeatRate(xd, XkbUseCoreKbd, 200, 40);
  XSync(xd, False);
  // Another window of this program takes the focus in between.
  GtkWidget* other = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(other), 200, 100);
  gtk_widget_show(other);
  pump();
  const std::string other_id = std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(other)));
  struct Case {
    const char* key;
    int raw;
    int joy;
  } cases[] = {{"Left", 0x4F, JOY_LEFT}, {"x", 0x32, 0}, {"KP_8", 0x3E, JOY_UP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    xdotool("windowfocus --sync " + xid());
    pump();
    input_drop_all();
    xdotool(std::string("keydown ") + c.key);
    pump(400);  // held past the repeat delay: one press in the game
    EXPECT_TRUE(held(c.raw));
    EXPECT_EQ(g_kjoy, c.joy);
    xdotool("windowfocus --sync " + other_id);
    pump();
    EXPECT_FALSE(held(c.raw));  // dropped with the focus
    EXPECT_EQ(g_kjoy, 0);
    // The focus comes back while the key is held, and it stays held for a second: the server's repeats
    // arrive, and none of them reaches the game.
    KeyCode code = XKeysymToKeycode(xd, XStringToKeysym(c.key));
    PressCount count(code);
    xdotool("windowfocus --sync " + xid());
    int seen_down = 0;
    for (int i = 0; i < 50; i++) {
      pump(20);
      seen_down += held(c.raw) || g_kjoy != 0;
    }
    EXPECT_GT(count.presses, 5);  // the repeats did come
    EXPECT_EQ(seen_down, 0);
    // A new press of another key meanwhile reaches the game as usual.
    keys("keydown a");
    EXPECT_TRUE(held(0x20));
    keys("keyup a");
    EXPECT_FALSE(held(0x20));
    keys(std::string("keyup ") + c.key);
    EXPECT_FALSE(held(c.raw));
    EXPECT_EQ(g_kjoy, 0);
    // Released and pressed anew, the key reaches the game again.
    keys(std::string("keydown ") + c.key);
    EXPECT_TRUE(held(c.raw));
    EXPECT_EQ(g_kjoy, c.joy);
    keys(std::string("keyup ") + c.key);
    EXPECT_FALSE(held(c.raw));
  }
  gtk_widget_destroy(other);
  pump();
}

TEST_F(GuiWindow, CapsLockIsHeldWhileTheLockIsOn) {
  xdotool("windowfocus --sync " + xid());
  pump();
  input_drop_all();
  keys("key Caps_Lock");
  EXPECT_TRUE(held(0x62));
  keys("key a");
  EXPECT_TRUE(held(0x62));
  keys("key Caps_Lock");
  EXPECT_FALSE(held(0x62));
}

TEST_F(GuiWindow, SuperCombinationsNeverReachTheGame) {
  xdotool("windowfocus --sync " + xid());
  pump();
  input_drop_all();
  xdotool("keydown super+h");  // the menu's "Hide" (no window manager here to act on it)
  pump();
  for (uint8_t b : g_keymatrix) EXPECT_EQ(b, 0);
  keys("keyup super+h");
  // A key held before Super went down is released in the game as usual.
  keys("keydown a");
  EXPECT_TRUE(held(0x20));
  xdotool("keydown super");
  xdotool("keyup a");
  keys("keyup super");
  EXPECT_FALSE(held(0x20));
}

TEST_F(GuiWindow, GameKeysNeverTriggerGtkBindings) {
  xdotool("windowfocus --sync " + xid());
  pump();
  GtkWidget* focus_before = gtk_window_get_focus(shell_window());
  for (const char* key : {"F10", "Tab", "alt+v", "Up"}) {
    input_drop_all();
    keys(std::string("key ") + key);
    EXPECT_EQ(gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(shell_menubar())), nullptr) << key;
    EXPECT_EQ(gtk_window_get_focus(shell_window()), focus_before) << key;
  }
  keys("keydown F10");
  EXPECT_TRUE(held(0x59));
  xdotool("keyup F10");
  keys("keydown Tab");
  EXPECT_TRUE(held(0x42));
  keys("keyup Tab");
}

TEST_F(GuiWindow, TheScreenShowsWhatThePresenterComputes) {
  struct Case {
    int fit, aspect, crt;
  } cases[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}, {1, 1, 1}};
  for (const Case& c : cases) {
    g_cfg.fit = c.fit;
    g_cfg.aspect = c.aspect;
    g_cfg.crt = c.crt;
    present_now();
    pump();
    int w, h;
    std::vector<uint32_t> shot = screenshot(&w, &h);
    ASSERT_EQ(w, 960);
    EXPECT_EQ(mismatches(shot, expected(w, h)), 0) << c.fit << c.aspect << c.crt;
  }
}

TEST_F(GuiWindow, TheViewTogglesChangeThePicture) {
  present_now();
  pump();
  int w, h;
  std::vector<uint32_t> plain = screenshot(&w, &h);
  menu_activate(MENU_ASPECT);
  pump();
  std::vector<uint32_t> tall = screenshot(&w, &h);
  EXPECT_GT(mismatches(plain, tall), 0);
  EXPECT_EQ(mismatches(tall, expected(w, h)), 0);
  // 4:3 at 960 x 600: 2 x 320 wide and 480 lines, centred.
  EXPECT_EQ(g_layout.out_w, 640);
  EXPECT_EQ(g_layout.out_h, 480);
  menu_activate(MENU_CRT);
  pump();
  std::vector<uint32_t> crt = screenshot(&w, &h);
  EXPECT_GT(mismatches(tall, crt), 0);
  EXPECT_EQ(mismatches(crt, expected(w, h)), 0);
  menu_activate(MENU_FIT);
  pump();
  std::vector<uint32_t> fit = screenshot(&w, &h);
  EXPECT_GT(mismatches(crt, fit), 0);
  EXPECT_EQ(mismatches(fit, expected(w, h)), 0);
}

TEST_F(GuiWindow, TheMenuBarShowsTheThemesTextReadably) {
  int w = 0, h = 0;
  std::vector<uint32_t> bar = menubar_shot(&w, &h);
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  ASSERT_EQ(bar.size(), size_t(w) * size_t(h));
  TextContrast t = text_contrast(bar);
  EXPECT_GE(t.ratio, 4.5) << std::hex << t.background;
  // The titles' letters, not a stray pixel: "Vorkane Noxa 64bit", "View" and "Window" in strokes.
  EXPECT_GE(t.strong, 100);
  // The picture area below keeps its black: only it is black.
  EXPECT_NE(t.background, 0u);
}

// The menu item with this label in the menu bar's menus, or null.
GtkWidget* find_item(const char* label) {
  GList* tops = gtk_container_get_children(GTK_CONTAINER(shell_menubar()));
  GtkWidget* found = nullptr;
  for (GList* t = tops; t && !found; t = t->next) {
    GtkWidget* menu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(t->data));
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* i = items; i && !found; i = i->next)
      if (GTK_IS_MENU_ITEM(i->data) && !GTK_IS_SEPARATOR_MENU_ITEM(i->data)) {
        const char* l = gtk_menu_item_get_label(GTK_MENU_ITEM(i->data));
        if (l && strcmp(l, label) == 0) found = GTK_WIDGET(i->data);
      }
    g_list_free(items);
  }
  g_list_free(tops);
  return found;
}

bool checked(const char* label) {
  return gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(find_item(label)));
}

TEST_F(GuiWindow, TheViewMenuItemsChangeTheSettingsAndKeepTheirMarks) {
  for (const char* l :
       {"About Vorkane Noxa 64bit", "Hide Vorkane Noxa 64bit", "Quit Vorkane Noxa 64bit", "Enter Full Screen",
        "Integer Scaling", "Fit to Window", "4:3 Monitor Aspect", "CRT Scanlines", "Minimize", "Zoom"})
    EXPECT_NE(find_item(l), nullptr) << l;
  EXPECT_EQ(find_item("Hide Others"), nullptr);
  EXPECT_EQ(find_item("Show All"), nullptr);
  plat_menus_refresh();
  EXPECT_TRUE(checked("Integer Scaling"));
  EXPECT_FALSE(checked("Fit to Window"));
  gtk_menu_item_activate(GTK_MENU_ITEM(find_item("Fit to Window")));
  pump(50);
  EXPECT_EQ(g_cfg.fit, 1);
  EXPECT_TRUE(checked("Fit to Window"));
  EXPECT_FALSE(checked("Integer Scaling"));
  gtk_menu_item_activate(GTK_MENU_ITEM(find_item("Fit to Window")));  // again: stays chosen
  pump(50);
  EXPECT_EQ(g_cfg.fit, 1);
  EXPECT_TRUE(checked("Fit to Window"));
  gtk_menu_item_activate(GTK_MENU_ITEM(find_item("CRT Scanlines")));
  pump(50);
  EXPECT_EQ(g_cfg.crt, 1);
  EXPECT_TRUE(checked("CRT Scanlines"));
  gtk_menu_item_activate(GTK_MENU_ITEM(find_item("CRT Scanlines")));
  pump(50);
  EXPECT_EQ(g_cfg.crt, 0);
  EXPECT_FALSE(checked("CRT Scanlines"));
  gtk_menu_item_activate(GTK_MENU_ITEM(find_item("4:3 Monitor Aspect")));
  pump(50);
  EXPECT_EQ(g_cfg.aspect, 1);
  EXPECT_TRUE(checked("4:3 Monitor Aspect"));
  gtk_menu_item_activate(GTK_MENU_ITEM(find_item("Integer Scaling")));
  pump(50);
  EXPECT_EQ(g_cfg.fit, 0);
  EXPECT_TRUE(checked("Integer Scaling"));
  EXPECT_FALSE(checked("Fit to Window"));
}

TEST_F(GuiWindow, TheMouseInPicturePixels) {
  g_cfg.fit = 0;
  present_now();  // 960 x 600: the picture at 3x from the top left
  pump();
  ASSERT_EQ(g_layout.x_off, 0);
  ASSERT_EQ(g_layout.out_w, 960);
  int ax, ay;
  ASSERT_TRUE(gtk_widget_translate_coordinates(shell_area(), GTK_WIDGET(shell_window()), 0, 0, &ax, &ay));
  struct Case {
    int px, py;  // in the drawing area
    int x, y;    // in the picture
  } cases[] = {{0, 0, 0, 0}, {3, 3, 1, 1}, {959, 599, 319, 199}, {480, 300, 160, 100}, {2, 598, 0, 199}};
  for (const Case& c : cases) {
    xdotool("mousemove --window " + xid() + " " + std::to_string(ax + c.px) + " " +
            std::to_string(ay + c.py));
    pump(100);
    EXPECT_EQ(H.mouse_x, c.x) << c.px;
    EXPECT_EQ(H.mouse_y, c.y) << c.py;
  }
  xdotool("mousedown 1");
  pump(100);
  EXPECT_EQ(H.mouse_buttons, 1);
  xdotool("mousedown 3");
  pump(100);
  EXPECT_EQ(H.mouse_buttons, 3);
  xdotool("mouseup 1");
  xdotool("mouseup 3");
  pump(100);
  EXPECT_EQ(H.mouse_buttons, 0);
}

struct AboutCheck {
  int width = 0, height = 0;
  std::string title;
  int pause = -1;
  bool shown = false;
  int how = 0;           // 0 the close button, 1 Return ("OK")
  int licence_size = 0;  // font size of the licence text, Pango units
};

// The first widget of the given type inside w (w itself included).
GtkWidget* find_widget(GtkWidget* w, GType type) {
  if (G_TYPE_CHECK_INSTANCE_TYPE(w, type)) return w;
  if (!GTK_IS_CONTAINER(w)) return nullptr;
  GList* kids = gtk_container_get_children(GTK_CONTAINER(w));
  GtkWidget* found = nullptr;
  for (GList* k = kids; k && !found; k = k->next) found = find_widget(GTK_WIDGET(k->data), type);
  g_list_free(kids);
  return found;
}

gboolean close_about(gpointer data) {
  auto* c = static_cast<AboutCheck*>(data);
  GtkWidget* about = shell_about();
  if (!about || !gtk_widget_get_visible(about)) return G_SOURCE_CONTINUE;
  c->shown = true;
  gtk_window_get_size(GTK_WINDOW(about), &c->width, &c->height);
  c->title = gtk_window_get_title(GTK_WINDOW(about));
  c->pause = g_pause;
  if (GtkWidget* tv = find_widget(about, GTK_TYPE_TEXT_VIEW)) {
    GtkTextIter at;
    gtk_text_buffer_get_start_iter(gtk_text_view_get_buffer(GTK_TEXT_VIEW(tv)), &at);
    GtkTextAttributes* values = gtk_text_view_get_default_attributes(GTK_TEXT_VIEW(tv));
    gtk_text_iter_get_attributes(&at, values);
    c->licence_size = pango_font_description_get_size(values->font);
    gtk_text_attributes_unref(values);
  }
  if (const char* shot = getenv("NOXA_ABOUT_PNG")) {
    GdkWindow* w = gtk_widget_get_window(about);
    if (GdkPixbuf* pb =
            gdk_pixbuf_get_from_window(w, 0, 0, gdk_window_get_width(w), gdk_window_get_height(w))) {
      gdk_pixbuf_save(pb, shot, "png", nullptr, nullptr);
      g_object_unref(pb);
    }
  }
  if (c->how == 0) {
    gtk_window_close(GTK_WINDOW(about));
  } else {
    gtk_window_present(GTK_WINDOW(about));
    gdk_display_sync(gdk_display_get_default());
    run(world()->x.cmd("xdotool windowfocus --sync " +
                       std::to_string(gdk_x11_window_get_xid(gtk_widget_get_window(about))) + " key Return"));
  }
  return G_SOURCE_REMOVE;
}

TEST_F(GuiWindow, TheAboutPanelClosesLikeOk) {
  for (int how : {0, 1, 0}) {
    AboutCheck c;
    c.how = how;
    guint source = g_timeout_add(200, close_about, &c);
    key_down_event(126, nullptr, 0, false, 0);  // Up held: dropped while the panel is up
    menu_activate(MENU_ABOUT);                  // returns when the panel has closed
    if (!c.shown) g_source_remove(source);      // else it has removed itself
    EXPECT_TRUE(c.shown);
    EXPECT_EQ(c.width, 500);
    EXPECT_EQ(c.height, 420);
    EXPECT_EQ(c.title, "About Vorkane Noxa 64bit v1.0.0");
    EXPECT_EQ(c.licence_size, 11 * PANGO_SCALE);
    EXPECT_EQ(c.pause, 1);
    EXPECT_EQ(g_pause, 0);
    EXPECT_EQ(g_kjoy, 0);
    EXPECT_FALSE(gtk_widget_get_visible(shell_about()));
  }
}

// One text of an alert as shown: its lines as laid out, selectable, in a fixed-width family.
struct AlertLabel {
  std::string text;
  std::vector<std::string> lines;
  bool selectable = false;
  bool fixed_width = false;
};

// One widget the About panel places: its kind, its text (a link's address after its label) and where
// it lies in the panel.
struct PanelItem {
  std::string kind, text;
  int x, y, w, h;
  bool operator==(const PanelItem&) const = default;
};

// The About panel built with these texts and shown: its size and what it places.
struct PanelShown {
  int width = 0, height = 0;
  std::vector<PanelItem> items;
};

PanelShown show_panel(const AboutText& text) {
  PanelShown shown;
  GtkWidget* panel = shell_about_new(text);
  gtk_widget_show(panel);
  pump();
  gtk_window_get_size(GTK_WINDOW(panel), &shown.width, &shown.height);
  GtkWidget* fixed = find_widget(panel, GTK_TYPE_FIXED);
  GList* kids = fixed ? gtk_container_get_children(GTK_CONTAINER(fixed)) : nullptr;
  for (GList* k = kids; k; k = k->next) {
    GtkWidget* w = GTK_WIDGET(k->data);
    PanelItem item{G_OBJECT_TYPE_NAME(w), "", 0, 0, 0, 0};
    if (GTK_IS_LABEL(w)) item.text = gtk_label_get_text(GTK_LABEL(w));
    if (GTK_IS_BUTTON(w) && gtk_button_get_label(GTK_BUTTON(w)))
      item.text = gtk_button_get_label(GTK_BUTTON(w));
    if (GTK_IS_LINK_BUTTON(w)) item.text += std::string(" ") + gtk_link_button_get_uri(GTK_LINK_BUTTON(w));
    GtkAllocation a;
    gtk_widget_get_allocation(w, &a);
    item.x = a.x;
    item.y = a.y;
    item.w = a.width;
    item.h = a.height;
    shown.items.push_back(item);
  }
  g_list_free(kids);
  gtk_widget_destroy(panel);
  pump(50);
  return shown;
}

TEST_F(GuiWindow, TheAboutPanelsLinkIsTheBuildsWebAddressAndNoneWithoutOne) {
  AboutText with = about_text();
  with.link = "https://noxa.test/vorkane";
  AboutText without = about_text();
  without.link = "";
  PanelShown a = show_panel(with), b = show_panel(without);
  EXPECT_EQ(a.width, 500);
  EXPECT_EQ(a.height, 420);
  EXPECT_EQ(b.width, 500);
  EXPECT_EQ(b.height, 420);
  // With an address: a link button that shows it and opens it, at the credit lines' left edge, below them.
  std::vector<PanelItem> links;
  for (const PanelItem& i : a.items)
    if (i.kind == "GtkLinkButton") links.push_back(i);
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].text, "https://noxa.test/vorkane https://noxa.test/vorkane");
  EXPECT_EQ(links[0].y, 420 - 322 - 22);
  // Without one: no link, and everything else as it was, in the same places.
  std::vector<PanelItem> rest;
  for (const PanelItem& i : a.items)
    if (i.kind != "GtkLinkButton") rest.push_back(i);
  EXPECT_EQ(b.items, rest);
  EXPECT_EQ(rest.size(), 7u);  // icon, name, two credit lines, "Licenses:", the licence text, "OK"
}

struct AlertCheck {
  bool shown = false, drawn = false;
  std::string title, headline, text;
  std::vector<AlertLabel> labels;  // those of the message area, in order, the visible ones
};

AlertLabel label_of(GtkLabel* label) {
  AlertLabel a;
  a.text = gtk_label_get_text(label);
  a.selectable = gtk_label_get_selectable(label);
  PangoLayout* layout = gtk_label_get_layout(label);
  const char* all = pango_layout_get_text(layout);
  for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
    auto* line = static_cast<PangoLayoutLine*>(l->data);
    a.lines.emplace_back(all + line->start_index, size_t(line->length));
  }
  // Fixed width: a line of narrow letters is as wide as one of wide letters, in the label's font.
  auto width = [&](const char* text) {
    PangoLayout* l = gtk_widget_create_pango_layout(GTK_WIDGET(label), text);
    if (PangoAttrList* attrs = gtk_label_get_attributes(label)) pango_layout_set_attributes(l, attrs);
    int w = 0;
    pango_layout_get_pixel_size(l, &w, nullptr);
    g_object_unref(l);
    return w;
  };
  a.fixed_width = width("iiiiiiiiii") == width("MMMMMMMMMM");
  return a;
}

// Reads the open alert's texts and answers it with its first button.
gboolean read_alert(gpointer data) {
  auto* c = static_cast<AlertCheck*>(data);
  GList* tops = gtk_window_list_toplevels();
  GtkWidget* dialog = nullptr;
  for (GList* t = tops; t; t = t->next)
    if (GTK_IS_MESSAGE_DIALOG(t->data) && gtk_widget_get_visible(GTK_WIDGET(t->data)))
      dialog = GTK_WIDGET(t->data);
  g_list_free(tops);
  if (!dialog) return G_SOURCE_CONTINUE;
  // Drawn once before it is read (the first one saved for a look when NOXA_ALERT_PNG names a new file).
  if (!c->drawn) {
    c->drawn = true;
    return G_SOURCE_CONTINUE;
  }
  if (const char* shot = getenv("NOXA_ALERT_PNG"); shot && access(shot, F_OK) != 0) {
    GdkWindow* w = gtk_widget_get_window(dialog);
    if (GdkPixbuf* pb =
            gdk_pixbuf_get_from_window(w, 0, 0, gdk_window_get_width(w), gdk_window_get_height(w))) {
      gdk_pixbuf_save(pb, shot, "png", nullptr, nullptr);
      g_object_unref(pb);
    }
  }
  c->shown = true;
  c->title = gtk_window_get_title(GTK_WINDOW(dialog));
  gchar *primary = nullptr, *secondary = nullptr;
  g_object_get(dialog, "text", &primary, "secondary-text", &secondary, nullptr);
  c->headline = primary ? primary : "";
  c->text = secondary ? secondary : "";
  g_free(primary);
  g_free(secondary);
  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
  GList* kids = gtk_container_get_children(GTK_CONTAINER(area));
  for (GList* k = kids; k; k = k->next)
    if (GTK_IS_LABEL(k->data) && gtk_widget_get_visible(GTK_WIDGET(k->data)))
      c->labels.push_back(label_of(GTK_LABEL(k->data)));
  g_list_free(kids);
  gtk_dialog_response(GTK_DIALOG(dialog), 1000);
  return G_SOURCE_REMOVE;
}

TEST_F(GuiWindow, AlertTextsArePlainValidText) {
  struct Case {
    const char* text;
    const char* shown;
  } cases[] = {
      // Markup and format characters stay as typed.
      {"The game stopped:\n\n<b>%s %n &amp;</b>", "The game stopped:\n\n<b>%s %n &amp;</b>"},
      // A byte that is not UTF-8 (a path typed in another encoding) shows as a replacement character.
      {"The folder given with --data does not hold the game:\n\n/g\xff"
       "ames",
       "The folder given with --data does not hold the game:\n\n/g\xef\xbf\xbd"
       "ames"},
  };
  for (const Case& k : cases) {
    AlertCheck c;
    g_timeout_add(100, read_alert, &c);
    message(k.text, ALERT_CRITICAL);
    ASSERT_TRUE(c.shown);
    EXPECT_EQ(c.title, "Vorkane Noxa 64bit");
    EXPECT_EQ(c.headline, "Vorkane Noxa 64bit");
    EXPECT_EQ(c.text, k.shown);
    EXPECT_EQ(g_pause, 0);
  }
}

TEST_F(GuiWindow, AlertTextsCanBeSelectedAndTheRegisterLinesStayWhole) {
  const std::string pc = "PC=$047850 SR=$2700";
  const std::string d = "D0-D7 00000000 00000001 0000FFFF 00010000 7FFFFFFF 80000000 FFFFFFFE 12345678";
  const std::string a = "A0-A7 00F20000 00041000 00042000 00043000 00044000 00045000 00046000 0007FFF0";
  const std::string message = "The game stopped:\n\nAn unexpected CPU exception (stacked PC $047850).";
  AlertCheck c;
  g_timeout_add(100, read_alert, &c);
  ::message((message + "\n\n" + pc + "\n" + d + "\n" + a).c_str(), ALERT_CRITICAL);
  ASSERT_TRUE(c.shown);
  // The headline, the message, and the dump apart: every one selectable; the dump in a fixed-width font,
  // one layout line for each register line.
  ASSERT_EQ(c.labels.size(), 3u);
  EXPECT_EQ(c.labels[0].text, "Vorkane Noxa 64bit");
  EXPECT_EQ(c.labels[1].text, message);
  EXPECT_EQ(c.labels[2].text, pc + "\n" + d + "\n" + a);
  for (const AlertLabel& l : c.labels) EXPECT_TRUE(l.selectable) << l.text;
  EXPECT_TRUE(c.labels[2].fixed_width);
  EXPECT_EQ(c.labels[2].lines, (std::vector<std::string>{pc, d, a}));

  // A text without a dump: one label for it, selectable.
  AlertCheck plain;
  g_timeout_add(100, read_alert, &plain);
  ::message("The folder given with --data does not hold the game:\n\n/home/u/games/noxa", ALERT_WARNING);
  ASSERT_TRUE(plain.shown);
  ASSERT_EQ(plain.labels.size(), 2u);
  EXPECT_EQ(plain.labels[1].text,
            "The folder given with --data does not hold the game:\n\n/home/u/games/noxa");
  for (const AlertLabel& l : plain.labels) EXPECT_TRUE(l.selectable) << l.text;
}

struct ChooserCheck {
  bool shown = false;
  int polls = 0;
  std::string folder, title, accept;
};

// Reads the open folder chooser's folder and its confirm button, then cancels it.
gboolean read_chooser(gpointer data) {
  auto* c = static_cast<ChooserCheck*>(data);
  GList* tops = gtk_window_list_toplevels();
  GtkWidget* dialog = nullptr;
  for (GList* t = tops; t; t = t->next)
    if (GTK_IS_FILE_CHOOSER_DIALOG(t->data) && gtk_widget_get_visible(GTK_WIDGET(t->data)))
      dialog = GTK_WIDGET(t->data);
  g_list_free(tops);
  if (!dialog) return G_SOURCE_CONTINUE;
  c->shown = true;
  // The chooser takes its folder once it has read it: give it up to two seconds.
  gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
  c->folder = folder ? folder : "";
  g_free(folder);
  if (c->folder.empty() && ++c->polls < 20) return G_SOURCE_CONTINUE;
  c->title = gtk_window_get_title(GTK_WINDOW(dialog));
  if (GtkWidget* b = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT))
    c->accept = gtk_button_get_label(GTK_BUTTON(b));
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
  return G_SOURCE_REMOVE;
}

TEST_F(GuiWindow, TheFolderChooserOpensInTheHomeFolder) {
  ChooserCheck c;
  g_timeout_add(100, read_chooser, &c);
  char out[4096];
  EXPECT_FALSE(plat_choose_folder("Choose the folder of the Amiga game (it holds MAIN.CO)", "Choose", out,
                                  sizeof out));
  ASSERT_TRUE(c.shown);
  EXPECT_EQ(c.folder, world()->home.str());
  EXPECT_EQ(c.title, "Choose the folder of the Amiga game (it holds MAIN.CO)");
  EXPECT_EQ(c.accept, "Choose");
}

}  // namespace
