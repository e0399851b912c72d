// The process side of the platform layer: the monotonic clock, GLib timers, ending the process and the
// folder that holds the program.
#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/platform/gtk_shell.h"
#include "app/platform/platform.h"

namespace {

gboolean timer_fire(gpointer fn) {
  reinterpret_cast<void (*)()>(fn)();
  return G_SOURCE_CONTINUE;
}

}  // namespace

uint64_t plat_clock_ns() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec);
}

void plat_program_dir(char* out, size_t outsize) {
  out[0] = 0;
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return;
  exe[n] = 0;
  char* slash = strrchr(exe, '/');
  if (!slash) return;
  if (slash == exe)
    slash[1] = 0;
  else
    *slash = 0;
  if (strlen(exe) + 1 > outsize) return;
  memcpy(out, exe, strlen(exe) + 1);
}

void plat_activate() { shell_present_window(); }

void plat_exit(int status) {
  fflush(stdout);
  fflush(stderr);
  _exit(status);
}

void plat_timer_start(unsigned period_ms, void (*fn)()) {
  g_timeout_add_full(G_PRIORITY_DEFAULT, period_ms, timer_fire, reinterpret_cast<gpointer>(fn), nullptr);
}
