// Stop state, the fatal-error report and the host file services.
#include "machine/runtime.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "machine/cpu.h"

int g_stop;
char g_err[1024];
char g_datadir[NOXA_PATH_MAX];
char g_savedir[NOXA_PATH_MAX];
uint8_t g_keymatrix[16];

void rt_fatal(const char* format, ...) {
  if (g_stop == 2) return;  // only the first fatal error is reported
  va_list ap;
  va_start(ap, format);
  int n = vsnprintf(g_err, sizeof g_err, format, ap);
  va_end(ap);
  if (n < 0) {
    n = 0;
    g_err[0] = 0;
  }
  // The dump goes after the message's real length, within the buffer; a message that fills the buffer
  // carries none.
  size_t len = strlen(g_err);
  if (len < sizeof g_err - 1) {
    snprintf(g_err + len, sizeof g_err - len,
             "\n\nPC=$%06X SR=$%04X\nD0-D7 %08X %08X %08X %08X %08X %08X %08X %08X"
             "\nA0-A7 %08X %08X %08X %08X %08X %08X %08X %08X",
             M.PC, GET_SR(), M.D[0], M.D[1], M.D[2], M.D[3], M.D[4], M.D[5], M.D[6], M.D[7], M.A[0], M.A[1],
             M.A[2], M.A[3], M.A[4], M.A[5], M.A[6], M.A[7]);
  }
  g_stop = 2;
  M.next_event = 0;
}

void rt_log(const char*, ...) {}

FILE* rt_fopen(const char* path, const char* mode) { return fopen(path, mode); }

int rt_exists(const char* path, int* is_dir) {
  struct stat st;
  if (stat(path, &st) != 0) return 0;
  if (is_dir) *is_dir = S_ISDIR(st.st_mode) ? 1 : 0;
  return 1;
}

int rt_mkdir(const char* path) { return mkdir(path, 0755); }

int rt_remove(const char* path) { return remove(path); }

namespace {
int64_t g_disk_room = -1;  // bytes rt_write may still store; negative: no limit
}

void rt_limit_disk_room(int64_t bytes) { g_disk_room = bytes; }

size_t rt_write(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  size_t done = 0;
  while (done < n) {
    size_t want = n - done;
    if (g_disk_room >= 0 && int64_t(want) > g_disk_room) want = size_t(g_disk_room);
    if (want == 0) {
      errno = ENOSPC;
      break;
    }
    ssize_t r = write(fd, p + done, want);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += size_t(r);
    if (g_disk_room >= 0) g_disk_room -= r;
  }
  return done;
}
