// The program's entry: GTK's event loop, launching from an idle callback once the loop runs, and
// SIGINT/SIGTERM through the one terminate path. Without a display the program says so and fails.
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>

#include "app/launch.h"

namespace {

int g_argc;
const char* const* g_argv;

gboolean launch_once(gpointer) {
  app_launch(g_argc, g_argv);
  return G_SOURCE_REMOVE;
}

gboolean on_signal(gpointer) {
  app_terminate();
  return G_SOURCE_REMOVE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) {
    fprintf(stderr, "Vorkane Noxa 64bit: no display could be opened (is DISPLAY or WAYLAND_DISPLAY set?).\n");
    return 1;
  }
  g_argc = argc;
  g_argv = argv;
  g_unix_signal_add(SIGTERM, on_signal, nullptr);
  g_unix_signal_add(SIGINT, on_signal, nullptr);
  g_idle_add(launch_once, nullptr);
  gtk_main();
  return 0;
}
