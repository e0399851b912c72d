// Copy-on-write: the first write to a file read from the game folder copies the whole file into the
// save folder and goes on there; the game folder is never written. The copy is made in a temporary file
// beside its final place, checked byte count by byte count, and only then renamed into place, so a
// failed copy leaves nothing half-written under the file's name. When the save folder already holds the
// file (another handle on the same file copied it first), that copy is used as it is.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "machine/runtime.h"
#include "os/dos_files.h"

namespace {
// The whole content of a stream, from its start; null when it cannot be read in full.
uint8_t* read_whole(FILE* f, size_t* size) {
  if (fseek(f, 0, SEEK_END) != 0) return nullptr;
  long end = ftell(f);
  if (end < 0 || fseek(f, 0, SEEK_SET) != 0) return nullptr;
  size_t n = size_t(end);
  uint8_t* buf = static_cast<uint8_t*>(malloc(n ? n : 1));
  if (!buf) return nullptr;
  if (fread(buf, 1, n, f) != n) {
    free(buf);
    return nullptr;
  }
  *size = n;
  return buf;
}

// A new stream on a copy of the data at target, or null. The temporary file is removed on failure.
FILE* write_copy(const char* target, const uint8_t* data, size_t size) {
  char tmp[HOST_PATH_SIZE + 32];
  const char* slash = strrchr(target, '/');
  size_t dir_len = slash ? size_t(slash - target) : 0;
  snprintf(tmp, sizeof tmp, "%.*s/.noxa-copy-XXXXXX", int(dir_len), target);
  int fd = mkstemp(tmp);
  if (fd < 0) return nullptr;
  fchmod(fd, 0644);
  FILE* f = fdopen(fd, "w+b");
  if (!f) {
    close(fd);
    unlink(tmp);
    return nullptr;
  }
  if (fwrite(data, 1, size, f) != size || fflush(f) != 0 || fsync(fd) != 0 || rename(tmp, target) != 0) {
    fclose(f);
    unlink(tmp);
    return nullptr;
  }
  return f;
}
}  // namespace

bool dos_copy_on_write(DosFile& file) {
  long pos = ftell(file.stream);
  char target[HOST_PATH_SIZE];
  if (pos < 0 || !write_path(file.name, target)) return false;
  FILE* copy = nullptr;
  if (rt_exists(target, nullptr)) {
    copy = open_regular(target, "r+b");
  } else {
    size_t size = 0;
    uint8_t* data = read_whole(file.stream, &size);
    if (data) {
      make_save_parents(target);
      copy = write_copy(target, data, size);
      free(data);
    }
  }
  // The old stream was moved by the reading; put it back where the game left it.
  if (!copy || fseek(copy, pos, SEEK_SET) != 0) {
    if (copy) fclose(copy);
    fseek(file.stream, pos, SEEK_SET);
    rt_log("dos copy-on-write \"%s\" -> %s", file.name, "(fail)");
    return false;
  }
  fclose(file.stream);
  file.stream = copy;
  file.cow_pending = 0;
  rt_log("dos copy-on-write \"%s\" -> %s", file.name, target);
  return true;
}
