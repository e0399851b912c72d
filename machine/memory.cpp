// The address space and the out-of-line half of the long accesses. The chip pages' decoding
// (io_read/io_write) belongs to the system layer, which knows the chips.
#include "machine/cpu.h"

CpuState M;
uint8_t g_ram[RAM_SIZE + 16];
uint8_t g_iopage[256];

#ifdef NOXA_CHECKED_IO
int g_tx_in_routine;
int g_tx_io_ok;
uint32_t g_tx_at;
#endif

uint32_t read_long_split(uint32_t a) {
  uint32_t hi = RW(a);
  return hi << 16 | RW(a + 2);
}

void write_long_split(uint32_t a, uint32_t v) {
  WW(a, v >> 16);
  WW(a + 2, v);
}
