// Finding the game folder. Every candidate is tested with noxa_is_data_dir; the first that passes is the
// folder the machine boots from and the settings file remembers.
#include "app/search.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/alerts.h"
#include "app/platform/platform.h"
#include "app/settings.h"
#include "machine/noxa.h"

static std::string home_of(const char* user) {
  if (!user[0]) {
    const char* h = getenv("HOME");
    if (h && h[0]) return h;
    struct passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "";
  }
  struct passwd* pw = getpwnam(user);
  return pw && pw->pw_dir ? pw->pw_dir : "";
}

// Copies a path without its trailing slashes (the root stays "/").
static bool put_path(const std::string& p, char* out, size_t outsize) {
  std::string s = p;
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  if (s.size() + 1 > outsize) return false;
  memcpy(out, s.c_str(), s.size() + 1);
  return true;
}

bool expand_tilde(const char* path, char* out, size_t outsize) {
  if (path[0] != '~') return put_path(path, out, outsize);
  const char* slash = strchr(path, '/');
  std::string user(path + 1, slash ? size_t(slash - path - 1) : strlen(path + 1));
  std::string home = home_of(user.c_str());
  if (home.empty()) return put_path(path, out, outsize);  // an unknown user: the path as written
  return put_path(home + (slash ? slash : ""), out, outsize);
}

bool absolute_path(const char* path, char* out, size_t outsize) {
  if (!path[0]) return false;
  if (path[0] == '/' || path[0] == '~') return put_path(path, out, outsize);
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd) || cwd[0] != '/') return false;
  std::string abs = cwd;
  for (const char* p = path; *p;) {
    const char* slash = strchr(p, '/');
    std::string part(p, slash ? size_t(slash - p) : strlen(p));
    if (!part.empty() && part != ".") {
      if (abs.back() != '/') abs += '/';
      abs += part;
    }
    p += part.size() + (slash ? 1 : 0);
  }
  return put_path(abs, out, outsize);
}

bool data_find(const char* path, char* out, size_t outsize) {
  if (!path || !path[0]) return false;
  char base[1024];
  if (!expand_tilde(path, base, sizeof base)) return false;
  std::string b = base;
  std::string join = b == "/" ? "/" : b + "/";
  const std::string candidates[3] = {b, join + "data", join + "Noxa/data"};
  for (const std::string& c : candidates) {
    // A folder whose path does not fit the settings record could not be handed on whole: not taken.
    if (c.empty() || c.size() >= sizeof g_cfg.data) continue;
    if (noxa_is_data_dir(c.c_str()) == 1) return put_path(c, out, outsize);
  }
  return false;
}

bool resolve_data(const char* data_option, char* out, size_t outsize) {
  if (data_option) {
    // A relative folder is taken from where the program was started, and remembered as the absolute
    // path it names: the next start may be from elsewhere.
    char given[1024];
    const bool absolute = absolute_path(data_option, given, sizeof given);
    if (absolute && data_find(given, out, outsize)) return true;
    // The warning names the folder looked in, absolute (with the home folder for a tilde): what was typed
    // may have counted from another folder than the user thought.
    char looked[1024];
    const char* shown = absolute && expand_tilde(given, looked, sizeof looked) ? looked : data_option;
    std::string text = std::string("The folder given with --data does not hold the game:\n\n") + shown;
    message(text.c_str(), ALERT_WARNING);
  }
  if (g_cfg.data[0] && data_find(g_cfg.data, out, outsize)) return true;
  char dir[1024];
  plat_program_dir(dir, sizeof dir);
  if (dir[0] && data_find(dir, out, outsize)) return true;

  message(
      "Vorkane Noxa 64bit needs the files of the original Amiga game (the folder with MAIN.CO and the other "
      "data files).\n\nChoose the game's folder in the next window. It is remembered for the next start.",
      ALERT_INFO);
  for (;;) {
    char chosen[4096];
    g_pause++;
    bool ok = plat_choose_folder("Choose the folder of the Amiga game (it holds MAIN.CO)", "Choose", chosen,
                                 sizeof chosen);
    g_pause--;
    if (!ok || !chosen[0]) return false;
    if (data_find(chosen, out, outsize)) return true;
    int answer = message_ask(ALERT_WARNING,
                             "That folder does not hold the game's files (MAIN.CO was not found). Choose "
                             "another?",
                             "Choose Another", "Quit");
    if (answer != 0) return false;
  }
}
