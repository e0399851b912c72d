// Full screen under a private Xvfb server with a window manager: the picture alone fills the screen (no
// menu bar), the menus' key equivalents still work there, and the menu bar comes back on leaving.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/picture.h"
#include "tests/app/gui_world.h"

namespace {

using namespace gui;

// Runs GTK's loop until the window's full-screen state is as wanted; false after five seconds.
bool wait_full(bool want) {
  for (int i = 0; i < 50 && g_full != want; i++) pump(100);
  pump(300);  // the new size reaches the drawing area and is drawn
  return g_full == want;
}

// The whole screen as the X server has it.
std::vector<uint32_t> screen_shot() {
  GdkWindow* root = gdk_get_default_root_window();
  return grab(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
}

struct GuiFullScreen : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(world(true)->ok) << "no X server, window manager, GTK or machine";
    g_cfg.fit = g_cfg.aspect = g_cfg.crt = 0;
    test_picture();
    pump();
    ASSERT_FALSE(g_full);
  }
  void xdotool(const std::string& args) { run(world()->x.cmd("xdotool " + args)); }
};

TEST_F(GuiFullScreen, ThePictureAloneFillsTheScreenAndTheMenuBarReturnsAfter) {
  ASSERT_TRUE(gtk_widget_get_mapped(shell_menubar()));
  menu_activate(MENU_FULL_SCREEN);
  ASSERT_TRUE(wait_full(true));
  EXPECT_FALSE(gtk_widget_get_visible(shell_menubar()));
  EXPECT_FALSE(gtk_widget_get_mapped(shell_menubar()));
  GtkWidget* area = shell_area();
  EXPECT_EQ(gtk_widget_get_allocated_width(area), 1280);
  EXPECT_EQ(gtk_widget_get_allocated_height(area), 1024);
  // Every pixel of the screen is the presenter's: the picture 4 x enlarged and centred, black around it,
  // and no menu bar anywhere.
  present_now();
  pump();
  std::vector<uint32_t> screen = screen_shot();
  ASSERT_EQ(screen.size(), size_t(1280 * 1024));
  EXPECT_EQ(g_layout.out_w, 1280);
  EXPECT_EQ(g_layout.out_h, 800);
  EXPECT_EQ(mismatches(screen, expected(1280, 1024)), 0);

  menu_activate(MENU_FULL_SCREEN);
  ASSERT_TRUE(wait_full(false));
  EXPECT_TRUE(gtk_widget_get_mapped(shell_menubar()));
  int w = 0, h = 0;
  TextContrast t = text_contrast(menubar_shot(&w, &h));
  EXPECT_GT(h, 0);
  EXPECT_GE(t.ratio, 4.5);
  EXPECT_EQ(gtk_widget_get_allocated_width(area), 960);
  EXPECT_EQ(gtk_widget_get_allocated_height(area), 600);
}

TEST_F(GuiFullScreen, TheKeyEquivalentsWorkWithoutTheMenuBar) {
  xdotool("windowfocus --sync " + xid());
  pump();
  xdotool("key super+ctrl+f");  // "Enter Full Screen" through the visible menu bar
  ASSERT_TRUE(wait_full(true));
  ASSERT_FALSE(gtk_widget_get_visible(shell_menubar()));
  xdotool("windowfocus --sync " + xid());
  pump();
  // Other Super combinations leave the window in full screen.
  xdotool("key super+ctrl+g super+f");
  pump(300);
  EXPECT_TRUE(g_full);
  xdotool("key super+ctrl+f");  // and out again, with no menu bar on screen
  ASSERT_TRUE(wait_full(false));
  EXPECT_TRUE(gtk_widget_get_visible(shell_menubar()));
}

}  // namespace
