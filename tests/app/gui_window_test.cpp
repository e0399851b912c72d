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
  xdotool("keydown a");
  pump();
  EXPECT_TRUE(held(0x20));
  xdotool("keyup a");
  pump();
  EXPECT_FALSE(held(0x20));
  xdotool("keydown Left");
  pump();
  EXPECT_TRUE(held(0x4F));
  EXPECT_EQ(g_kjoy, JOY_LEFT);
  xdotool("keyup Left");
  pump();
  EXPECT_EQ(g_kjoy, 0);
  xdotool("keydown shift");
  pump();
  EXPECT_TRUE(held(0x60));
  xdotool("keyup shift");
  pump();
  EXPECT_FALSE(held(0x60));
}

TEST_F(GuiWindow, CapsLockIsHeldWhileTheLockIsOn) {
  xdotool("windowfocus --sync " + xid());
  pump();
  input_drop_all();
  xdotool("key Caps_Lock");
  pump();
  EXPECT_TRUE(held(0x62));
  xdotool("key a");
  pump();
  EXPECT_TRUE(held(0x62));
  xdotool("key Caps_Lock");
  pump();
  EXPECT_FALSE(held(0x62));
}

TEST_F(GuiWindow, SuperCombinationsNeverReachTheGame) {
  xdotool("windowfocus --sync " + xid());
  pump();
  input_drop_all();
  xdotool("keydown super+h");  // the menu's "Hide" (no window manager here to act on it)
  pump();
  for (uint8_t b : g_keymatrix) EXPECT_EQ(b, 0);
  xdotool("keyup super+h");
  pump();
  // A key held before Super went down is released in the game as usual.
  xdotool("keydown a");
  pump();
  EXPECT_TRUE(held(0x20));
  xdotool("keydown super");
  xdotool("keyup a");
  xdotool("keyup super");
  pump();
  EXPECT_FALSE(held(0x20));
}

TEST_F(GuiWindow, GameKeysNeverTriggerGtkBindings) {
  xdotool("windowfocus --sync " + xid());
  pump();
  GtkWidget* focus_before = gtk_window_get_focus(shell_window());
  for (const char* key : {"F10", "Tab", "alt+v", "Up"}) {
    input_drop_all();
    xdotool(std::string("key ") + key);
    pump();
    EXPECT_EQ(gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(shell_menubar())), nullptr) << key;
    EXPECT_EQ(gtk_window_get_focus(shell_window()), focus_before) << key;
  }
  xdotool("keydown F10");
  pump();
  EXPECT_TRUE(held(0x59));
  xdotool("keyup F10");
  xdotool("keydown Tab");
  pump();
  EXPECT_TRUE(held(0x42));
  xdotool("keyup Tab");
  pump();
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

struct AlertCheck {
  bool shown = false;
  std::string title, headline, text;
};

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
  c->shown = true;
  c->title = gtk_window_get_title(GTK_WINDOW(dialog));
  gchar *primary = nullptr, *secondary = nullptr;
  g_object_get(dialog, "text", &primary, "secondary-text", &secondary, nullptr);
  c->headline = primary ? primary : "";
  c->text = secondary ? secondary : "";
  g_free(primary);
  g_free(secondary);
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
