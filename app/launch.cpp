// The launch sequence and the terminate path.
#include "app/launch.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/alerts.h"
#include "app/audio_out.h"
#include "app/defaults.h"
#include "app/frame_loop.h"
#include "app/input.h"
#include "app/menus.h"
#include "app/picture.h"
#include "app/platform/platform.h"
#include "app/present/present_crt.h"
#include "app/search.h"
#include "app/settings.h"
#include "app/window.h"
#include "machine/noxa.h"

namespace host {
char g_cfgpath[1200];
char g_savedir[1200];
}  // namespace host

static bool g_terminated;

void launch_reset() {
  g_terminated = false;
  g_booted = false;
  g_ended = false;
  g_full = false;
  g_minimized = false;
  g_pause = 0;
  g_pjoy = 0;
  g_aspect_file = -1;
  g_crt_file = -1;
  memset(&g_cfg, 0, sizeof g_cfg);
  host::g_cfgpath[0] = 0;
  host::g_savedir[0] = 0;
  g_layout = PresentLayout{};
}

bool support_dir(char* out, unsigned long outsize) {
  std::string base;
  const char* xdg = getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    // The home folder from the environment, else from the user database.
    const char* home = getenv("HOME");
    if (!home || !home[0]) {
      struct passwd* pw = getpwuid(getuid());
      home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || home[0] != '/') return false;
    base = std::string(home) + "/.local/share";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string dir = base + "/Vorkane Noxa 64bit";
  if (dir.size() + 1 > outsize) return false;
  memcpy(out, dir.c_str(), dir.size() + 1);
  return true;
}

// Creates the folder and any missing parents with mode 0700. False when one of them cannot be made or
// is not a folder: that one in failed, and errno set.
static bool make_dirs(const std::string& path, std::string* failed) {
  for (size_t i = 1; i <= path.size(); i++) {
    if (i < path.size() && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    if (mkdir(part.c_str(), 0700) == 0) continue;
    int err = errno;
    struct stat st;
    if (stat(part.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      err = ENOTDIR;
    }
    *failed = part;
    errno = err;
    return false;
  }
  return true;
}

// The game saves into saves/ of the support folder, which the machine makes at its first write: at the
// start the support folder must exist and take new entries, and a saves/ already there must be a folder
// that does (asked with the rights the writes will have). False with the folder at fault in failed and
// errno set otherwise.
static bool save_folder_usable(const std::string& support, const std::string& saves, std::string* failed) {
  if (!make_dirs(support, failed)) return false;
  if (faccessat(AT_FDCWD, support.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    *failed = support;
    return false;
  }
  struct stat st;
  if (stat(saves.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    *failed = saves;
    return false;
  }
  *failed = saves;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return faccessat(AT_FDCWD, saves.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

void app_launch(int argc, const char* const* argv) {
  CommandLine cl = parse_command_line(argc, argv);
  defaults_register_bool("NSFullScreenMenuItemEverywhere", false);

  char support[4096];
  if (support_dir(support, sizeof support)) {
    // The game does not run without a save folder: a save path too long for the machine ends the start.
    std::string saves = std::string(support) + "/saves";
    if (saves.size() >= NOXA_PATH_MAX) {
      message(("The save folder's path is too long: " + saves).c_str(), ALERT_CRITICAL);
      app_terminate();
      return;
    }
    // Nor without a save folder it can write: the game's first save would stop it, its progress lost.
    std::string failed;
    if (!save_folder_usable(support, saves, &failed)) {
      std::string reason = strerror(errno);
      message(("The save folder cannot be created or written: " + saves + "\n\n" + failed + ": " + reason)
                  .c_str(),
              ALERT_CRITICAL);
      app_terminate();
      return;
    }
    snprintf(host::g_cfgpath, sizeof host::g_cfgpath, "%s/%s", support, "noxa64.cfg");
    snprintf(host::g_savedir, sizeof host::g_savedir, "%s/%s", support, "saves");
    defaults_load(support);
  } else {
    host::g_cfgpath[0] = 0;
    host::g_savedir[0] = 0;
  }

  memset(&g_cfg, 0, sizeof g_cfg);
  settings_read(host::g_cfgpath, &g_cfg);
  apply_overrides(cl);
  menus_build();
  plat_activate();

  char found[1024];
  if (!resolve_data(cl.data, found, sizeof found)) {
    app_terminate();
    return;
  }
  snprintf(g_cfg.data, sizeof g_cfg.data, "%s", found);

  char msg[600];
  msg[0] = 0;
  if (noxa_boot(g_cfg.data, host::g_savedir, msg, sizeof msg) != 0) {
    message(msg, ALERT_CRITICAL);
    app_terminate();
    return;
  }
  g_booted = true;

  keymap_init();
  audio_setup();
  g_next = plat_clock_ns();
  window_make();
  present_now();
  if (g_cfg.fullscreen) plat_window_toggle_full_screen();
  // No process activity is needed here: GLib timers are not throttled while the program runs.
  plat_timer_start(FRAME_TIMER_MS, tick);
  plat_timer_start(POINTER_TIMER_MS, cursor_tick);
}

void app_will_terminate() {
  if (g_booted) settings_write(host::g_cfgpath, g_cfg, g_full, g_aspect_file, g_crt_file);
  audio_stop();
  present_crt_free(&g_crt);
}

void app_terminate() {
  if (!g_terminated) {
    g_terminated = true;
    app_will_terminate();
  }
  plat_exit(0);
}
