// The address space, the decoding of the chip pages, and the condition-code functions.
#include "chips/cia.h"
#include "chips/hw.h"
#include "machine/cpu.h"
#include "machine/runtime.h"

CpuState M;
uint8_t g_ram[RAM_SIZE + 16];
uint8_t g_iopage[256];

#ifdef NOXA_CHECKED_IO
int g_tx_in_routine;
int g_tx_io_ok;
uint32_t g_tx_at;

static void check_io_access(uint32_t a) {
  if (g_tx_in_routine && !g_tx_io_ok)
    rt_fatal("Chip register $%06X was reached by the instruction at $%06X, which has no I/O test.", a,
             g_tx_at);
}
#else
static inline void check_io_access(uint32_t) {}
#endif

// Custom registers decode only in $DFF000-$DFFFFF; the 512-byte block repeats through it.
static bool is_custom(uint32_t a) { return (a & 0xFFF000) == 0xDFF000; }

uint32_t io_read(uint32_t a, int size) {
  check_io_access(a);
  uint32_t page = a >> 16;
  if (page == 0xBF) {
    // CIA-A answers when address bit 12 is 0, CIA-B when bit 13 is 0; a chip not selected reads $FF.
    // A selected chip is read even when its byte is not the result (ICR clears on reading).
    int reg = (a >> 8) & 15;
    uint32_t ca = (a & 0x1000) ? 0xFF : cia_read(0, reg);
    uint32_t cb = (a & 0x2000) ? 0xFF : cia_read(1, reg);
    if (size == 1) return (a & 1) ? ca : cb;
    return cb << 8 | ca;
  }
  if (page == 0xDF && is_custom(a)) {
    uint32_t w = custom_read(a & 0x1FE);
    if (size == 1) return (a & 1) ? (w & 0xFF) : (w >> 8);
    return w;
  }
  return 0;
}

void io_write(uint32_t a, uint32_t value, int size) {
  check_io_access(a);
  uint32_t page = a >> 16;
  if (page == 0xBF) {
    int reg = (a >> 8) & 15;
    if (size == 1) {
      // A byte reaches one chip only: CIA-A at odd addresses, CIA-B at even ones.
      if (a & 1) {
        if (!(a & 0x1000)) cia_write(0, reg, uint8_t(value));
      } else {
        if (!(a & 0x2000)) cia_write(1, reg, uint8_t(value));
      }
    } else {
      if (!(a & 0x1000)) cia_write(0, reg, uint8_t(value));
      if (!(a & 0x2000)) cia_write(1, reg, uint8_t(value >> 8));
    }
    return;
  }
  if (page == 0xDF && is_custom(a)) {
    // There are no byte writes to custom registers: the byte lands doubled in the whole word.
    uint16_t w = size == 1 ? uint16_t((value & 0xFF) * 0x0101) : uint16_t(value);
    custom_write(a & 0x1FE, w);
  }
}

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
