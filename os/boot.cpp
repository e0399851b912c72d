// hle_boot: the operating system's side of a boot. Builds the vectors, the library bases, the task, the
// interrupt server, the default screen and the boot copper list in RAM, hands the chips their start
// values, and sets the registers the program starts with: user mode, its return address on the stack,
// an argument string of one newline.
#include <cstring>
#include <initializer_list>

#include "chips/hw.h"
#include "machine/cpu.h"
#include "machine/image.h"
#include "machine/runtime.h"
#include "os/hle.h"
#include "os/memlist.h"
#include "os/os_area.h"
#include "os/screens.h"

namespace {
constexpr uint32_t DEFAULT_PLANES_SIZE = 40960;  // 640 x 256 x 2 planes
constexpr uint32_t ARGSTR_SIZE = 8;
constexpr uint32_t COPPER_LIST_SIZE = 8;

// Library base fields.
constexpr uint32_t LN_TYPE = 8, LIB_VERSION = 20, LIB_REVISION = 22;
constexpr uint32_t EXEC_SOFTVER = 34, EXEC_INTVECT13_DATA = 240, EXEC_THISTASK = 276, EXEC_ATTNFLAGS = 296,
                   EXEC_VBLANK_FREQ = 530, EXEC_POWER_FREQ = 531;
constexpr uint32_t GFX_DISPLAYFLAGS = 206;
constexpr uint32_t IB_ACTIVESCREEN = 56, IB_FIRSTSCREEN = 60;
constexpr uint32_t IS_DATA = 14, IS_CODE = 18;
constexpr uint8_t NT_INTERRUPT = 2, NT_LIBRARY = 9, NT_PROCESS = 13;

uint32_t g_argstr;  // the address of the argument string

void write_vectors() {
  for (uint32_t v = 2; v < 64; v++) WL(v * 4, OS_TRAP_EXCEPTION);
  // The autovectors of levels 1-7 lead to the traps that acknowledge their interrupts.
  for (uint32_t level = 1; level <= 7; level++) WL((24 + level) * 4, OS_TRAP_LEVEL1 + 2 * (level - 1));
  WL(4, EXEC_BASE);
}

void write_bases() {
  for (uint32_t base : {EXEC_BASE, DOS_BASE, GFX_BASE, INTUITION_BASE}) {
    WB(base + LN_TYPE, NT_LIBRARY);
    WW(base + LIB_VERSION, 34);
    WW(base + LIB_REVISION, 0);
  }
  WW(EXEC_BASE + EXEC_SOFTVER, 34);
  WW(EXEC_BASE + EXEC_ATTNFLAGS, 0);
  WB(EXEC_BASE + EXEC_VBLANK_FREQ, 50);
  WB(EXEC_BASE + EXEC_POWER_FREQ, 50);
  WW(GFX_BASE + GFX_DISPLAYFLAGS, 4);  // PAL
}

void build_task() {
  hle_struct_reset(STRUCT_SPACE_START);
  ram_fill(OS_TASK, 0, OS_TASK_SIZE);
  exec_set_task(true);
  WB(OS_TASK + LN_TYPE, NT_PROCESS);
  WL(EXEC_BASE + EXEC_THISTASK, OS_TASK);
}

// The start-up screen: 640 x 256 x 2 on the first 40,960 bytes of free memory.
void build_default_screen() {
  uint32_t planes = 0;
  FreeBlock first = mem_block(0);
  if (mem_block_count() > 0 && first.end - first.start >= DEFAULT_PLANES_SIZE) {
    planes = mem_take(DEFAULT_PLANES_SIZE);
    ram_fill(planes, 0, DEFAULT_PLANES_SIZE);
  }
  uint32_t s = make_screen(640, 256, 2, planes, true);
  WL(INTUITION_BASE + IB_ACTIVESCREEN, s);
  WL(INTUITION_BASE + IB_FIRSTSCREEN, s);
}

void build_level6_server() {
  WB(LEVEL6_SERVER + LN_TYPE, NT_INTERRUPT);
  WL(LEVEL6_SERVER + IS_DATA, 0);
  WL(LEVEL6_SERVER + IS_CODE, OS_TRAP_RTS);
  WL(EXEC_BASE + EXEC_INTVECT13_DATA, LEVEL6_SERVER);
}

// A copper list of one WAIT that never ends, so the copper does nothing until the game sets its own.
void build_copper_list() {
  uint32_t list = mem_take(COPPER_LIST_SIZE);
  ram_fill(list, 0, COPPER_LIST_SIZE);
  WL(list, 0xFFFFFFFE);
  H.cop1lc = list;
  H.cop_pc = list;
  H.cop_halted = 0;
  H.cop_waiting = 0;
}

void start_registers() {
  M.S = 0;
  M.alt_sp = SUPERVISOR_STACK;
  M.A[7] = USER_STACK;
  WL(USER_STACK, OS_TRAP_EXIT);
  M.D[0] = 1;  // the argument's length
  M.A[0] = g_argstr;
  M.A[1] = TX_IMAGE_BASE + 4;  // the link field of the first segment
  M.PC = TX_CODE_START;
  M.imask = 0;
}
}  // namespace

void hle_boot() {
  memset(g_keymatrix, 0, sizeof g_keymatrix);
  dos_close_all();
  hle_struct_reset(OS_TASK);
  screens_reset();
  mem_reset(FREE_START, FREE_END);
  write_vectors();
  write_bases();
  build_task();
  build_default_screen();
  build_level6_server();
  build_copper_list();
  H.dmacon = 0x03F0;
  H.intena = 0x6028;  // master enable, external, vertical blank, ports
  g_argstr = hle_struct_alloc(ARGSTR_SIZE);
  WB(g_argstr, 0x0A);
  start_registers();
}
