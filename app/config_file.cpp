// Reading and writing the application's own small text files.
#include "app/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

// Clears text first, so a false return leaves it empty. Reads in chunks of up to 4096 bytes until
// end of file, an error, or CONFIG_READ_MAX bytes; an error after some bytes still answers true
// with what was read.
bool config_read(const char* path, std::string* text) {
  text->clear();
  if (!path || !path[0]) return false;
  // O_NONBLOCK lets a FIFO without a writer open at once instead of waiting; fstat then refuses
  // it.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  char buf[4096];
  while (text->size() < CONFIG_READ_MAX) {
    size_t want = CONFIG_READ_MAX - text->size();
    ssize_t r = read(fd, buf, want < sizeof buf ? want : sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    text->append(buf, size_t(r));
  }
  close(fd);
  return true;
}

bool config_write(const char* path, const std::string& text) {
  if (!path || !path[0]) return false;
  std::string tmp = std::string(path) + ".tmp";
  unlink(tmp.c_str());  // a leftover of an earlier run, or a planted link: removed, never followed
  int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  // write may take only part of the rest, so the loop goes on from done; EINTR is retried, zero or
  // another error stops it short.
  while (done < text.size()) {
    ssize_t r = write(fd, text.data() + done, text.size() - done);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += size_t(r);
  }
  bool ok = done == text.size();
  if (close(fd) != 0) ok = false;
  // rename replaces path in one step; on any failure the temporary file is removed.
  if (!ok || rename(tmp.c_str(), path) != 0) {
    unlink(tmp.c_str());
    return false;
  }
  return true;
}
