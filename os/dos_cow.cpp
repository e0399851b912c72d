// Copy-on-write: the first write to a file read from the game folder copies the whole file into the
// save folder and goes on there; the game folder is never written. The copy is made in a temporary file
// beside its final place, checked byte count by byte count, and only then renamed into place, so a
// failed copy leaves nothing half-written under the file's name. When the save folder already holds the
// file (another handle on the same file copied it first), that copy is used as it is. A link standing
// where the copy would go is refused, as is one on the way there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/runtime.h"
#include "os/dos_files.h"
#include "os/dos_save.h"

namespace {
// The whole content of a file, read from its start; null when it cannot be read in full.
uint8_t* read_whole(int fd, size_t* size) {
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size < 0) return nullptr;
  size_t n = size_t(st.st_size);
  uint8_t* buf = static_cast<uint8_t*>(malloc(n ? n : 1));
  if (!buf) return nullptr;
  size_t got = 0;
  while (got < n) {
    ssize_t r = pread(fd, buf + got, n - got, off_t(got));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += size_t(r);
  }
  if (got != n) {
    free(buf);
    return nullptr;
  }
  *size = n;
  return buf;
}

// A new temporary file in the entry's folder, never through a link: O_EXCL with O_NOFOLLOW.
int create_temp(const SaveEntry& e, char* tmp, size_t tmp_size) {
  static unsigned counter;
  for (int attempt = 0; attempt < 100; attempt++) {
    snprintf(tmp, tmp_size, ".noxa-copy-%d-%u", int(getpid()), counter++);
    int fd = openat(e.dir, tmp, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A file holding a copy of the data under the entry's name, or -1. The temporary file is removed on
// failure.
int write_copy(const SaveEntry& e, const uint8_t* data, size_t size) {
  char tmp[64];
  int fd = create_temp(e, tmp, sizeof tmp);
  if (fd < 0) return -1;
  if (rt_write(fd, data, size) != size || fsync(fd) != 0 || renameat(e.dir, tmp, e.dir, e.leaf) != 0) {
    close(fd);
    unlinkat(e.dir, tmp, 0);
    return -1;
  }
  return fd;
}
}  // namespace

bool dos_copy_on_write(DosFile& file) {
  off_t pos = lseek(file.fd, 0, SEEK_CUR);
  SaveEntry e;
  if (pos < 0 || !save_entry(file.name, SAVE_FOLDERS, &e)) return false;
  int copy = -1;
  if (e.kind == SAVE_FILE) {
    copy = save_open(e, false);
  } else if (e.kind == SAVE_MISSING) {
    size_t size = 0;
    uint8_t* data = read_whole(file.fd, &size);
    if (data) {
      copy = write_copy(e, data, size);
      free(data);
    }
  }
  save_entry_close(&e);
  if (copy < 0 || lseek(copy, pos, SEEK_SET) != pos) {
    if (copy >= 0) close(copy);
    rt_log("dos copy-on-write \"%s\" -> %s", file.name, "(fail)");
    return false;
  }
  close(file.fd);
  file.fd = copy;
  file.cow_pending = 0;
  rt_log("dos copy-on-write \"%s\" -> saved", file.name);
  return true;
}
