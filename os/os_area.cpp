// The structure space of the OS area and the emulation's direct access to guest memory.
#include "os/os_area.h"

#include "machine/cpu.h"
#include "machine/runtime.h"

namespace {
uint32_t g_hle_top = STRUCT_SPACE_START;  // next free address, a multiple of 8
}

uint32_t hle_struct_alloc(uint32_t n) {
  uint32_t t = g_hle_top;
  uint64_t top = (uint64_t(t) + n + 7) & ~uint64_t(7);
  if (top > STRUCT_SPACE_LIMIT) {
    rt_fatal("The OS emulation ran out of structure space.");
    t = OS_TASK;
  } else {
    g_hle_top = uint32_t(top);
  }
  ram_fill(t, 0, n);
  return t;
}

uint32_t hle_struct_top() { return g_hle_top; }

void hle_struct_reset(uint32_t top) { g_hle_top = top; }

void ram_fill(uint32_t addr, uint8_t value, uint32_t n) {
  // At most the whole space once: a longer fill would only repeat itself.
  if (n > RAM_SIZE) n = RAM_SIZE;
  addr &= ADDR_MASK;
  uint32_t first = RAM_SIZE - addr < n ? RAM_SIZE - addr : n;
  for (uint32_t i = 0; i < first; i++) g_ram[addr + i] = value;
  for (uint32_t i = 0; i < n - first; i++) g_ram[i] = value;
}

void ram_read_name(uint32_t addr, char* out, int max_len) {
  int i = 0;
  for (; i < max_len; i++) {
    uint8_t c = g_ram[(addr + uint32_t(i)) & ADDR_MASK];
    if (!c) break;
    out[i] = char(c);
  }
  out[i] = 0;
}
