// Names in the save folder, resolved from an open handle of the folder one component at a time with
// openat and O_NOFOLLOW, so that a symbolic link anywhere on the way stops the walk instead of leading
// elsewhere. The save folder's own path is the user's choice and is taken as it is.
#include "os/dos_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/runtime.h"

namespace {
// The save folder itself, made when missing if the caller may create.
int open_root(SaveCreate create) {
  if (!g_savedir[0]) return -1;
  int fd = open(g_savedir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && create != SAVE_LOOKUP) {
    rt_mkdir(g_savedir);
    fd = open(g_savedir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  return fd;
}

// The sub-folder `name` of an open folder, never through a link; made when missing if allowed.
int open_folder(int parent, const char* name, bool create) {
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = openat(parent, name, flags);
  if (fd < 0 && errno == ENOENT && create) {
    mkdirat(parent, name, 0755);
    fd = openat(parent, name, flags);
  }
  return fd;
}

SaveKind kind_of(int dir, const char* leaf) {
  struct stat st;
  if (fstatat(dir, leaf, &st, AT_SYMLINK_NOFOLLOW) != 0) return SAVE_MISSING;
  if (S_ISLNK(st.st_mode)) return SAVE_LINK;
  if (S_ISREG(st.st_mode)) return SAVE_FILE;
  if (S_ISDIR(st.st_mode)) return SAVE_FOLDER;
  return SAVE_OTHER;
}
}  // namespace

bool save_entry(const char* name, SaveCreate create, SaveEntry* e) {
  e->dir = -1;
  const char* rel = dos_relative_name(name);
  if (!rel || !rel[0]) return false;
  const char* last_slash = strrchr(rel, '/');
  const char* leaf = last_slash ? last_slash + 1 : rel;
  // Components longer than an Amiga name (possible only for names not read from the game) name nothing.
  if (!leaf[0] || strlen(leaf) > size_t(DOS_NAME_MAX)) return false;
  int dir = open_root(create);
  if (dir < 0) return false;
  // Every component before the last one is a folder; empty components ("a//b") name nothing.
  const char* p = rel;
  while (p < leaf) {
    const char* end = strchr(p, '/');
    size_t len = size_t(end - p);
    if (len > size_t(DOS_NAME_MAX)) {
      close(dir);
      return false;
    }
    if (len > 0) {
      char part[DOS_NAME_MAX + 1];
      memcpy(part, p, len);
      part[len] = 0;
      int next = open_folder(dir, part, create == SAVE_FOLDERS);
      close(dir);
      if (next < 0) return false;
      dir = next;
    }
    p = end + 1;
  }
  e->dir = dir;
  snprintf(e->leaf, sizeof e->leaf, "%s", leaf);
  e->kind = kind_of(dir, e->leaf);
  // A missing last component takes the letters of an entry that differs only in case, as fix_case does
  // for a host path (whose folder part, save folder "/" the folders of the name, must be short enough).
  size_t folder_len = strlen(g_savedir) + (last_slash ? 1 + size_t(last_slash - rel) : 0);
  if (e->kind == SAVE_MISSING && folder_len < FIX_CASE_DIR_MAX) {
    int listing = dup(dir);
    DIR* d = listing >= 0 ? fdopendir(listing) : nullptr;
    if (d) {
      fix_case_in(d, e->leaf);
      closedir(d);
      e->kind = kind_of(dir, e->leaf);
    } else if (listing >= 0) {
      close(listing);
    }
  }
  return true;
}

void save_entry_close(SaveEntry* e) {
  if (e->dir >= 0) close(e->dir);
  e->dir = -1;
}

int save_open(const SaveEntry& e, bool newfile) {
  if (e.kind == SAVE_LINK) return -1;
  int flags = newfile ? O_WRONLY | O_CREAT : O_RDWR;
  return open_regular(e.dir, e.leaf, flags | O_NOFOLLOW);
}
