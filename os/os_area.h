// The OS area: where the emulated operating system keeps its library bases, traps and structures, and the
// helpers the library calls share. Private to the OS emulation (and its tests).
//
// $F00000-$F00017  twelve trap entry points, one word each
// $F01000          the level-6 interrupt server (an exec Interrupt)
// $F02000          the one task (an exec Process, 92 bytes)
// $F02060-$F0FFFF  the structure space: screens, windows and the argument string, upwards
// $F1F000-$F1FFFF  exec's vector area, its base at $F20000; likewise dos ($F30000), graphics ($F40000)
//                  and intuition ($F50000), each with its vectors in the 4 KB below the base
#pragma once

#include <cstdint>

constexpr uint32_t OS_TRAP_BASE = 0xF00000;
constexpr uint32_t OS_TRAP_END = 0xF00018;  // first address past the trap entries
constexpr uint32_t OS_TRAP_EXIT = 0xF00002;
constexpr uint32_t OS_TRAP_RTS = 0xF00004;
constexpr uint32_t OS_TRAP_EXCEPTION = 0xF00006;
constexpr uint32_t OS_TRAP_LEVEL1 = 0xF00008;
constexpr uint32_t OS_TRAP_LEVEL6_END = 0xF00016;

constexpr uint32_t LEVEL6_SERVER = 0xF01000;
constexpr uint32_t OS_TASK = 0xF02000;
constexpr uint32_t OS_TASK_SIZE = 92;
constexpr uint32_t STRUCT_SPACE_START = 0xF02060;
constexpr uint32_t STRUCT_SPACE_LIMIT = 0xF10000;

constexpr uint32_t EXEC_BASE = 0xF20000;
constexpr uint32_t DOS_BASE = 0xF30000;
constexpr uint32_t GFX_BASE = 0xF40000;
constexpr uint32_t INTUITION_BASE = 0xF50000;
constexpr uint32_t VECTOR_AREA_SIZE = 0x1000;  // the vectors of a library lie in the 4 KB below its base

constexpr uint32_t KBD_DEVICE = 0xF60000;  // only a value: the io_Device of an opened keyboard request
constexpr uint16_t KBD_READMATRIX = 10;

constexpr uint32_t SUPERVISOR_STACK = 0x1F0000;
constexpr uint32_t USER_STACK = 0x1FFFEC;
constexpr uint32_t FREE_START = 0x4B000;
constexpr uint32_t FREE_END = 0x1E0000;

// The structure space. A structure of n bytes takes the next free address, zeroed; the top then moves up
// to a multiple of 8. When the space is exhausted the machine stops and the task's address is answered.
uint32_t hle_struct_alloc(uint32_t n);
uint32_t hle_struct_top();
void hle_struct_reset(uint32_t top);

// Direct access to guest memory for the emulation's bulk work. Every byte's address is masked to 24 bits,
// so these never leave the 16 MB space whatever address the game passes, and never reach the chips.
void ram_fill(uint32_t addr, uint8_t value, uint32_t n);
// Copies a NUL-terminated name out of guest memory, at most max_len characters (a longer one is cut).
void ram_read_name(uint32_t addr, char* out, int max_len);

// The library calls. Each answers false when the library does not serve that vector offset.
bool exec_call(int offset);
bool dos_call(int offset);
bool gfx_call(int offset);
bool intuition_call(int offset);

// The screen the last OpenScreen built (0 for none) and its reset at boot.
uint32_t hle_open_screen();
void screens_reset();
// The task exists once boot has built it (FindTask answers it).
void exec_set_task(bool exists);
// Builds a Screen with its RastPort and BitMap in the structure space. With planes_given, plane i lies at
// planes + i * BytesPerRow * height; otherwise each plane comes from the free list, and when they do not
// all fit nothing is built or kept and the answer is 0.
uint32_t make_screen(int width, int height, int depth, uint32_t planes, bool planes_given);
// Sets one pixel of a RastPort's BitMap to a pen; pixels outside the BitMap are skipped.
void rp_pixel(uint32_t rp, int x, int y, uint8_t pen);

// The open files: boot closes every one still open.
void dos_close_all();
