// The decoding of the chip pages: every access that RB..WL find on a flagged page ($BF, $DC, $DF) comes
// here and reaches the CIAs or the custom registers the way the Amiga's address decoding routes it.
#include "chips/cia.h"
#include "chips/hw.h"
#include "machine/cpu.h"
#include "machine/runtime.h"

#ifdef NOXA_CHECKED_IO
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
