// The copper: a list of MOVE, WAIT and SKIP instructions in chip memory, run at every line start.
//
// The copper has no horizontal timing here: it runs at the line's first colour clock up to the first WAIT
// whose position lies beyond that moment, so every register it changes for a line is in force for the
// whole line. A WAIT compares the masked line number and horizontal position with its own; bit 7 of the
// vertical position is always compared, and only the low eight bits of the line take part, so on lines
// 256-312 a WAIT for a line of 128 or more never ends. A MOVE to a register below $040 (below $080 without
// COPCON's danger bit) halts the copper until the next frame end or COPJMP. At most 512 instructions run
// per line, so a list that never waits cannot hang the machine.
#include <cstdint>

#include "chips/display.h"
#include "chips/hw.h"
#include "machine/cpu.h"

namespace {

constexpr int COPPER_LINE_LIMIT = 512;
constexpr uint32_t CHIP_MASK = 0x1FFFFE;

uint16_t chip_word(uint32_t a) {
  a &= CHIP_MASK;
  return uint16_t(g_ram[a] << 8 | g_ram[a + 1]);
}

// The masked line and the masked vertical position of a WAIT or SKIP on line n.
uint32_t masked_line(uint32_t n, uint16_t ir2) { return n & ((ir2 >> 8) | 0x80); }
uint32_t masked_vp(uint16_t ir1, uint16_t ir2) { return ((ir2 | 0x8000) & ir1) >> 8; }

bool wait_satisfied(uint32_t n, uint16_t ir1, uint16_t ir2) {
  uint32_t line = masked_line(n, ir2), vp = masked_vp(ir1, ir2);
  if (line != vp) return line > vp;
  return (ir1 & ir2 & 0xFE) < uint32_t(LINE_CLOCKS);
}

}  // namespace

void copper_line() {
  const uint32_t n = H.vpos;
  for (int i = 0;; i++) {
    if (H.cop_waiting) {
      if (!wait_satisfied(n, H.cop_wait_pos, H.cop_wait_mask)) return;
      H.cop_waiting = 0;
    }
    uint16_t ir1 = chip_word(H.cop_pc);
    uint16_t ir2 = chip_word(H.cop_pc + 2);
    H.cop_pc += 4;
    if (!(ir1 & 1)) {
      uint32_t reg = ir1 & 0x1FE;
      if (reg < 0x040 || (reg < 0x080 && !H.copcon_danger)) {
        H.cop_halted = 1;
        return;
      }
      custom_write(reg, ir2);
    } else if (!(ir2 & 1)) {
      H.cop_wait_pos = ir1;
      H.cop_wait_mask = ir2;
      H.cop_waiting = 1;
    } else if (masked_line(n, ir2) >= masked_vp(ir1, ir2)) {
      H.cop_pc += 4;  // SKIP: the next instruction is passed over
    }
    if (i >= COPPER_LINE_LIMIT - 1) return;
  }
}
