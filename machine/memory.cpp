// The address space and the condition-code functions. The chip pages' decoding (io_read/io_write) belongs
// to the system layer, which knows the chips.
#include "machine/cpu.h"

CpuState M;
uint8_t g_ram[RAM_SIZE + 16];
uint8_t g_iopage[256];

#ifdef NOXA_CHECKED_IO
int g_tx_in_routine;
int g_tx_io_ok;
uint32_t g_tx_at;
#endif

uint32_t ASL(uint32_t value, int count, int size) {
  uint32_t m = size_mask(size);
  uint32_t v = value & m;
  if (count <= 0) {
    M.C = M.V = 0;
    M.N = msb_of(v, size);
    M.Z = v == 0;
    return v;
  }
  uint8_t v_flag = 0, out = 0;
  for (int i = 0; i < count; i++) {
    out = msb_of(v, size);
    v = (v << 1) & m;
    if (msb_of(v, size) != out) v_flag = 1;
  }
  M.X = M.C = out;
  M.V = v_flag;
  M.N = msb_of(v, size);
  M.Z = v == 0;
  return v;
}

uint32_t LSR(uint32_t value, int count, int size) {
  uint32_t m = size_mask(size);
  uint32_t v = value & m;
  int bits = size_bits(size);
  M.V = 0;
  if (count <= 0) {
    M.C = 0;
    M.N = msb_of(v, size);
    M.Z = v == 0;
    return v;
  }
  uint32_t r = count >= bits ? 0 : v >> count;
  M.X = M.C = count > bits ? 0 : (v >> (count - 1)) & 1;
  M.N = msb_of(r, size);
  M.Z = r == 0;
  return r;
}
