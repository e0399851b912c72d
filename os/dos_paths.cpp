// Mapping of Amiga file names to host paths, with case correction of the last component, and the opening
// of host files that must be regular files.
#include "os/dos_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "machine/runtime.h"
#include "os/dos_save.h"

namespace {
constexpr size_t PREFIX_MAX = 31;

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

bool same_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; a++, b++)
    if (ascii_upper(*a) != ascii_upper(*b)) return false;
  return *a == *b;
}

// A component "." or ".." would lead out of the folder the name is taken in.
bool has_dot_component(const char* rel) {
  const char* p = rel;
  while (true) {
    const char* end = strchr(p, '/');
    size_t len = end ? size_t(end - p) : strlen(p);
    if ((len == 1 && p[0] == '.') || (len == 2 && p[0] == '.' && p[1] == '.')) return true;
    if (!end) return false;
    p = end + 1;
  }
}

// "folder/rel" into path; false when the folder is empty or the result does not fit (a cut path would
// name a different file).
bool join(char* path, const char* folder, const char* rel) {
  if (!folder[0]) return false;
  int n = snprintf(path, HOST_PATH_SIZE, "%s/%s", folder, rel);
  return n >= 0 && size_t(n) < HOST_PATH_SIZE;
}
}  // namespace

const char* dos_relative_name(const char* name) {
  const char* colon = strchr(name, ':');
  const char* rel = name;
  if (colon) {
    size_t len = size_t(colon - name);
    if (len > PREFIX_MAX) return nullptr;
    if (len > 0) {
      char prefix[PREFIX_MAX + 1];
      for (size_t i = 0; i < len; i++) prefix[i] = ascii_upper(name[i]);
      prefix[len] = 0;
      if (strcmp(prefix, "SYS") != 0 && strcmp(prefix, "DF0") != 0) return nullptr;
    }
    rel = colon + 1;
  }
  if (has_dot_component(rel)) return nullptr;
  return rel;
}

void fix_case_in(DIR* folder, char* name) {
  while (const dirent* e = readdir(folder)) {
    if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) continue;
    if (same_ignoring_case(e->d_name, name)) {
      // Equal without regard to case means equal in length: the entry's own letters fit in place.
      memcpy(name, e->d_name, strlen(e->d_name));
      return;
    }
  }
}

void fix_case(char* path) {
  if (rt_exists(path, nullptr)) return;
  char* slash = strrchr(path, '/');
  if (!slash) return;
  size_t dir_len = size_t(slash - path);
  if (dir_len >= FIX_CASE_DIR_MAX) return;
  char dir[FIX_CASE_DIR_MAX];
  memcpy(dir, path, dir_len);
  dir[dir_len] = 0;
  DIR* d = opendir(dir);  // an empty folder part names no folder
  if (!d) return;
  fix_case_in(d, slash + 1);
  closedir(d);
}

int game_path(const char* name, char* path) {
  const char* rel = dos_relative_name(name);
  if (!rel || !join(path, g_datadir, rel)) return 0;
  fix_case(path);
  return 1;
}

int read_path(const char* name, char* path) {
  const char* rel = dos_relative_name(name);
  if (!rel) return 0;
  SaveEntry e;
  if (rel[0] && save_entry(name, SAVE_LOOKUP, &e)) {
    bool there = e.kind != SAVE_MISSING && e.kind != SAVE_LINK;
    save_entry_close(&e);
    if (there && join(path, g_savedir, rel)) {
      // The entry's own letters in place of the last component (the same length).
      size_t leaf_len = strlen(e.leaf);
      memcpy(path + strlen(path) - leaf_len, e.leaf, leaf_len);
      return 1;
    }
  }
  return game_path(name, path);
}

int open_regular(int dir, const char* name, int flags) {
  int fd = openat(dir, name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ((flags & O_CREAT) && ftruncate(fd, 0) != 0)) {
    close(fd);
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}
