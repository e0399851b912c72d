// Temporary: the OS emulation is being written. This file goes away when it lands.
#include "machine/cpu.h"
#include "machine/runtime.h"
#include "os/hle.h"

void hle_boot() {
  M.PC = 0x40008;
  M.A[7] = 0x7FFFC;
  M.alt_sp = 0x7FFF0;
}
void hle_exec(uint32_t addr) { rt_fatal("The OS call at $%06X is not available yet.", addr); }
void hle_frame() {}
