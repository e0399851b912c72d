// The dos file table: 16 slots, a handle is 256 + the slot's index. A file opened from the game folder is
// read-only until its first write, which copies it into the save folder (copy-on-write).
#pragma once

#include <cstdint>

#include "os/dos_paths.h"

constexpr int DOS_FILES = 16;
constexpr uint32_t DOS_HANDLE_BASE = 256;

constexpr uint32_t MODE_READWRITE = 1004;
constexpr uint32_t MODE_OLDFILE = 1005;
constexpr uint32_t MODE_NEWFILE = 1006;

// The highest file position the game can name: its positions are signed 32-bit. Seek never goes past
// it, and Read and Write stop there.
constexpr int64_t DOS_POSITION_MAX = 0x7FFFFFFF;

struct DosFile {
  int fd;  // the open host file (unbuffered, so a write's result is what the host stored)
  int used;
  int cow_pending;  // a read-only stream on a game-folder file whose first write copies it first
  char name[DOS_NAME_MAX + 1];
};

// The slot of a valid handle, or null.
DosFile* dos_file(uint32_t handle);

uint32_t dos_open(const char* name, uint32_t mode);
uint32_t dos_close(uint32_t handle);
uint32_t dos_read(uint32_t handle, uint32_t buffer, uint32_t length);
uint32_t dos_write(uint32_t handle, uint32_t buffer, uint32_t length);
uint32_t dos_seek(uint32_t handle, int32_t offset, int32_t mode);
uint32_t dos_delete(const char* name);
uint32_t dos_lock(const char* name);
void dos_info(uint32_t address);

// Copy-on-write of a slot's game-folder file into the save folder; false when it failed and the slot
// still holds its read-only file.
bool dos_copy_on_write(DosFile& f);
