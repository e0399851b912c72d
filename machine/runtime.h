// The machine's own state of the runtime (stop state, fatal message, folders, key matrix) and the host
// services that the OS emulation and the CPU-support code call. Private to the machine side: the host
// application reaches the machine only through noxa.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "machine/noxa.h"

// 0 running, 1 the game's program returned to the OS (quiet end), 2 stopped by a fatal error.
extern int g_stop;
extern char g_err[1024];
extern char g_datadir[NOXA_PATH_MAX];
extern char g_savedir[NOXA_PATH_MAX];
// One bit per Amiga raw key code held: bit (code & 7) of byte code / 8.
extern uint8_t g_keymatrix[16];

// Records the first fatal error with a register dump and stops the machine. Returns to its caller,
// which must return towards the dispatcher.
void rt_fatal(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Trace lines of the OS emulation; discarded.
void rt_log(const char* format, ...) __attribute__((format(printf, 1, 2)));
FILE* rt_fopen(const char* path, const char* mode);
// 1 when the path exists; *is_dir (when given) receives 1 for a folder, else 0.
int rt_exists(const char* path, int* is_dir);
int rt_mkdir(const char* path);
int rt_remove(const char* path);
// Writes n bytes at the file's position, going on after short writes and interruptions. Answers the
// number of bytes actually stored: fewer than n when the host refuses the rest (a full disk, say).
size_t rt_write(int fd, const void* data, size_t n);
// Test seam of the file layer: from now on rt_write stores at most `bytes` more bytes in all and then
// fails as a full disk does; a negative value lifts the limit (the default).
void rt_limit_disk_room(int64_t bytes);
