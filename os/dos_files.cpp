// dos.library: the file table and the file calls over the game folder and the save folder.
#include "os/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "machine/cpu.h"
#include "machine/runtime.h"
#include "os/os_area.h"

namespace {
DosFile g_files[DOS_FILES];

constexpr uint32_t LOCK_DISK = 512;  // the lock of a whole disk
constexpr uint32_t LOCK_FILE = 513;  // the lock of a file that exists
constexpr uint32_t DOS_TRUE = uint32_t(-1);

// How many bytes from a guest address fit before the end of the 16 MB space.
uint32_t span(uint32_t addr, uint32_t length) {
  uint32_t room = RAM_SIZE - (addr & ADDR_MASK);
  return length < room ? length : room;
}

// Reads the name argument of a call out of guest memory.
void read_name(uint32_t addr, char* name) { ram_read_name(addr, name, DOS_NAME_MAX); }

// The save-folder file, if the relative name is not empty and it is there.
bool save_copy_path(const char* name, char* path) {
  const char* rel = dos_relative_name(name);
  if (!rel || !rel[0]) return false;
  size_t base = strlen(g_savedir);
  if (!base) return false;
  int n = snprintf(path, HOST_PATH_SIZE, "%s/%s", g_savedir, rel);
  if (n < 0 || size_t(n) >= HOST_PATH_SIZE) return false;
  fix_case(path);
  return rt_exists(path, nullptr);
}
}  // namespace

FILE* open_regular(const char* path, const char* mode) {
  bool write_only = mode[0] == 'w';
  bool update = strchr(mode, '+') != nullptr;
  int flags = (write_only ? O_WRONLY | O_CREAT : update ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_NOCTTY;
  int fd = open(path, flags, 0644);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (write_only && ftruncate(fd, 0) != 0)) {
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* f = fdopen(fd, write_only ? "wb" : mode);
  if (!f) close(fd);
  return f;
}

DosFile* dos_file(uint32_t handle) {
  if (handle < DOS_HANDLE_BASE || handle >= DOS_HANDLE_BASE + DOS_FILES) return nullptr;
  DosFile& f = g_files[handle - DOS_HANDLE_BASE];
  return f.used ? &f : nullptr;
}

void dos_close_all() {
  for (DosFile& f : g_files) {
    if (f.used && f.stream) fclose(f.stream);
    f = DosFile{};
  }
}

uint32_t dos_open(const char* name, uint32_t mode) {
  int slot = 0;
  while (slot < DOS_FILES && g_files[slot].used) slot++;
  if (slot == DOS_FILES) return 0;
  char path[HOST_PATH_SIZE] = "";
  FILE* stream = nullptr;
  int cow = 0;
  if (mode == MODE_NEWFILE) {
    if (write_path(name, path)) {
      make_save_parents(path);
      stream = open_regular(path, "wb");
    }
  } else if (dos_relative_name(name)) {
    // Other modes never create a file: the save folder's copy first, else the game folder read-only.
    if (save_copy_path(name, path)) {
      stream = open_regular(path, "r+b");
    } else if (read_path(name, path)) {
      stream = open_regular(path, "rb");
      cow = stream != nullptr;
    }
  }
  rt_log("dos Open \"%s\" %u -> %s", name, mode, stream ? path : "(fail)");
  if (!stream) return 0;
  DosFile& f = g_files[slot];
  f.stream = stream;
  f.used = 1;
  f.cow_pending = cow;
  snprintf(f.name, sizeof f.name, "%s", name);
  return DOS_HANDLE_BASE + uint32_t(slot);
}

uint32_t dos_close(uint32_t handle) {
  if (DosFile* f = dos_file(handle)) {
    fclose(f->stream);
    *f = DosFile{};
  }
  return DOS_TRUE;
}

uint32_t dos_read(uint32_t handle, uint32_t buffer, uint32_t length) {
  DosFile* f = dos_file(handle);
  if (!f) return DOS_TRUE;
  uint32_t n = span(buffer, length);
  fseek(f->stream, 0, SEEK_CUR);  // a read may follow a write on the same stream
  size_t got = n ? fread(g_ram + (buffer & ADDR_MASK), 1, n, f->stream) : 0;
  rt_log("dos Read %x %u bytes -> %d", handle, length, int(got));
  return uint32_t(got);
}

uint32_t dos_write(uint32_t handle, uint32_t buffer, uint32_t length) {
  DosFile* f = dos_file(handle);
  if (!f) return DOS_TRUE;
  if (f->cow_pending && !dos_copy_on_write(*f)) {
    rt_log("dos Write %x %u bytes -> %d", handle, length, -1);
    return DOS_TRUE;
  }
  uint32_t n = span(buffer, length);
  fseek(f->stream, 0, SEEK_CUR);  // a write may follow a read on the same stream
  size_t put = n ? fwrite(g_ram + (buffer & ADDR_MASK), 1, n, f->stream) : 0;
  fflush(f->stream);
  rt_log("dos Write %x %u bytes -> %d", handle, length, int(put));
  return uint32_t(put);
}

uint32_t dos_seek(uint32_t handle, int32_t offset, int32_t mode) {
  DosFile* f = dos_file(handle);
  if (!f) return DOS_TRUE;
  long before = ftell(f->stream);
  int whence = mode < 0 ? SEEK_SET : mode == 0 ? SEEK_CUR : SEEK_END;
  uint32_t result = before < 0 || fseek(f->stream, offset, whence) != 0 ? DOS_TRUE : uint32_t(before);
  rt_log("dos Seek %x %d %d -> %d", handle, offset, mode, int32_t(result));
  return result;
}

uint32_t dos_delete(const char* name) {
  char path[HOST_PATH_SIZE];
  if (!write_path(name, path)) return 0;
  return rt_remove(path) == 0 ? DOS_TRUE : 0;
}

uint32_t dos_lock(const char* name) {
  const char* rel = dos_relative_name(name);
  uint32_t lock = 0;
  char path[HOST_PATH_SIZE];
  if (rel && !rel[0])
    lock = LOCK_DISK;
  else if (rel && read_path(name, path) && rt_exists(path, nullptr))
    lock = LOCK_FILE;
  rt_log("dos Lock \"%s\" -> %x", name, lock);
  return lock;
}

// InfoData of a validated floppy in use (the game's save-disk check asks for it).
void dos_info(uint32_t address) {
  static const uint8_t info[36] = {
      0,   0,   0,    0,     // id_NumSoftErrors
      0,   0,   0,    0,     // id_UnitNumber
      0,   0,   0,    82,    // id_DiskState: validated
      0,   0,   0x06, 0xDE,  // id_NumBlocks: 1758
      0,   0,   0,    5,     // id_NumBlocksUsed
      0,   0,   0x01, 0xE8,  // id_BytesPerBlock: 488
      'D', 'O', 'S',  0,     // id_DiskType
      0,   0,   0,    0,     // id_VolumeNode
      0,   0,   0,    1,     // id_InUse
  };
  for (uint32_t i = 0; i < sizeof info; i++) g_ram[(address + i) & ADDR_MASK] = info[i];
}

bool dos_call(int offset) {
  char name[DOS_NAME_MAX + 1];
  switch (offset) {
    case -30:
      read_name(M.D[1], name);
      M.D[0] = dos_open(name, M.D[2]);
      return true;
    case -36: M.D[0] = dos_close(M.D[1]); return true;
    case -42: M.D[0] = dos_read(M.D[1], M.D[2], M.D[3]); return true;
    case -48: M.D[0] = dos_write(M.D[1], M.D[2], M.D[3]); return true;
    case -66: M.D[0] = dos_seek(M.D[1], int32_t(M.D[2]), int32_t(M.D[3])); return true;
    case -72:
      read_name(M.D[1], name);
      M.D[0] = dos_delete(name);
      return true;
    case -84:
      read_name(M.D[1], name);
      M.D[0] = dos_lock(name);
      return true;
    case -90: return true;  // UnLock: no lock structure exists
    case -114:
      dos_info(M.D[2]);
      M.D[0] = DOS_TRUE;
      return true;
    case -132: M.D[0] = 0; return true;  // IoErr
    default: return false;
  }
}
