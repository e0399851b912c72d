// dos.library: the file table and the file calls over the game folder and the save folder.
#include "os/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "machine/cpu.h"
#include "machine/runtime.h"
#include "os/dos_save.h"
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

// The part of a transfer of n bytes at the file's position that stays at or below the highest position.
uint32_t within_positions(int fd, uint32_t n) {
  off_t pos = lseek(fd, 0, SEEK_CUR);
  if (pos < 0 || pos >= DOS_POSITION_MAX) return 0;
  int64_t room = DOS_POSITION_MAX - pos;
  return int64_t(n) < room ? n : uint32_t(room);
}
}  // namespace

DosFile* dos_file(uint32_t handle) {
  if (handle < DOS_HANDLE_BASE || handle >= DOS_HANDLE_BASE + DOS_FILES) return nullptr;
  DosFile& f = g_files[handle - DOS_HANDLE_BASE];
  return f.used ? &f : nullptr;
}

void dos_close_all() {
  for (DosFile& f : g_files) {
    if (f.used) close(f.fd);
    f = DosFile{};
  }
}

uint32_t dos_open(const char* name, uint32_t mode) {
  int slot = 0;
  while (slot < DOS_FILES && g_files[slot].used) slot++;
  if (slot == DOS_FILES) return 0;
  int fd = -1;
  int cow = 0;
  SaveEntry e;
  if (mode == MODE_NEWFILE) {
    if (save_entry(name, SAVE_FOLDERS, &e)) {
      fd = save_open(e, true);
      save_entry_close(&e);
    }
  } else if (dos_relative_name(name)) {
    // Other modes never create a file: the save folder's copy first, else the game folder read-only. A
    // link in the save folder counts as missing there.
    bool saved = false;
    if (save_entry(name, SAVE_LOOKUP, &e)) {
      saved = e.kind != SAVE_MISSING && e.kind != SAVE_LINK;
      if (saved) fd = save_open(e, false);
      save_entry_close(&e);
    }
    char path[HOST_PATH_SIZE];
    if (!saved && game_path(name, path)) {
      fd = open_regular(AT_FDCWD, path, O_RDONLY);
      cow = fd >= 0;
    }
  }
  rt_log("dos Open \"%s\" %u -> %d", name, mode, fd);
  if (fd < 0) return 0;
  DosFile& f = g_files[slot];
  f.fd = fd;
  f.used = 1;
  f.cow_pending = cow;
  snprintf(f.name, sizeof f.name, "%s", name);
  return DOS_HANDLE_BASE + uint32_t(slot);
}

uint32_t dos_close(uint32_t handle) {
  if (DosFile* f = dos_file(handle)) {
    close(f->fd);
    *f = DosFile{};
  }
  return DOS_TRUE;
}

uint32_t dos_read(uint32_t handle, uint32_t buffer, uint32_t length) {
  DosFile* f = dos_file(handle);
  if (!f) return DOS_TRUE;
  uint32_t n = within_positions(f->fd, span(buffer, length));
  uint8_t* to = g_ram + (buffer & ADDR_MASK);
  uint32_t got = 0;
  while (got < n) {
    ssize_t r = read(f->fd, to + got, n - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;  // the end of the file, or a host error: a short count
    got += uint32_t(r);
  }
  rt_log("dos Read %x %u bytes -> %u", handle, length, got);
  return got;
}

// Answers the bytes stored: a write the host refuses in part (a full disk) answers the short count and
// one it refuses whole answers -1; the file holds what it held with just the stored bytes changed.
uint32_t dos_write(uint32_t handle, uint32_t buffer, uint32_t length) {
  DosFile* f = dos_file(handle);
  if (!f) return DOS_TRUE;
  if (f->cow_pending && !dos_copy_on_write(*f)) {
    rt_log("dos Write %x %u bytes -> %d", handle, length, -1);
    return DOS_TRUE;
  }
  uint32_t n = span(buffer, length);
  uint32_t put = uint32_t(rt_write(f->fd, g_ram + (buffer & ADDR_MASK), within_positions(f->fd, n)));
  uint32_t result = put == 0 && n > 0 ? DOS_TRUE : put;
  rt_log("dos Write %x %u bytes -> %d", handle, length, int32_t(result));
  return result;
}

// Positions outside 0..DOS_POSITION_MAX are refused, and the position stays where it was.
uint32_t dos_seek(uint32_t handle, int32_t offset, int32_t mode) {
  DosFile* f = dos_file(handle);
  if (!f) return DOS_TRUE;
  off_t before = lseek(f->fd, 0, SEEK_CUR);
  struct stat st;
  int64_t base = 0;
  if (mode == 0)
    base = before;
  else if (mode > 0)
    base = fstat(f->fd, &st) == 0 ? int64_t(st.st_size) : -1;
  int64_t target = base + offset;
  bool ok = before >= 0 && before <= DOS_POSITION_MAX && base >= 0 && target >= 0 &&
            target <= DOS_POSITION_MAX && lseek(f->fd, off_t(target), SEEK_SET) == target;
  uint32_t result = ok ? uint32_t(before) : DOS_TRUE;
  rt_log("dos Seek %x %d %d -> %d", handle, offset, mode, int32_t(result));
  return result;
}

// Removes a file (or an empty folder) of the save folder; never a link, never anything outside.
uint32_t dos_delete(const char* name) {
  SaveEntry e;
  if (!save_entry(name, SAVE_ROOT, &e)) return 0;
  bool removed = false;
  if (e.kind == SAVE_FOLDER)
    removed = unlinkat(e.dir, e.leaf, AT_REMOVEDIR) == 0;
  else if (e.kind == SAVE_FILE || e.kind == SAVE_OTHER)
    removed = unlinkat(e.dir, e.leaf, 0) == 0;
  save_entry_close(&e);
  return removed ? DOS_TRUE : 0;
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
