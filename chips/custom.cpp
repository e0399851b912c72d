// The custom registers at $DFF000-$DFF1FF as the CPU and the copper reach them.
//
// Every word written is kept in the shadow H.regs before it acts; reads never return the shadow but the
// chips' state. DMACON, INTENA, INTREQ and ADKCON are set/clear registers: bit 15 of the value says whether
// the other bits set or clear. Chip pointers are written in halves: the high half keeps 5 bits, the low
// half is even, so every chip address is even and below $200000.
#include "chips/blitter.h"
#include "chips/cia.h"
#include "chips/hw.h"
#include "chips/paula.h"
#include "machine/cpu.h"

namespace {

uint16_t set_clear(uint16_t field, uint16_t value, uint16_t mask) {
  if (value & 0x8000) return uint16_t(field | (value & mask));
  return uint16_t(field & ~(value & mask));
}

void set_high(uint32_t& ptr, uint16_t value) { ptr = (ptr & 0xFFFF) | uint32_t(value & 0x1F) << 16; }
void set_low(uint32_t& ptr, uint16_t value) { ptr = (ptr & 0x1F0000) | (value & 0xFFFE); }
void set_half(uint32_t& ptr, uint32_t reg, uint16_t value) {
  if (reg & 2)
    set_low(ptr, value);
  else
    set_high(ptr, value);
}

// Blitter pointers, modulos and data registers are kept in the order A, B, C, D.
constexpr int BLT_A = 0, BLT_B = 1, BLT_C = 2, BLT_D = 3;

}  // namespace

uint16_t custom_read(uint32_t reg) {
  hw_sync(M.cycles);
  switch (reg & 0x1FE) {
    case 0x002: return uint16_t((H.blit_zero ? 0x2000 : 0) | (H.dmacon & 0x07FF));
    case 0x004: return uint16_t(0x8000 | ((H.vpos >> 8) & 1));
    case 0x006: {
      int64_t h = H.beam - H.line_start;
      if (h > LINE_CLOCKS - 1) h = LINE_CLOCKS - 1;
      return uint16_t(((H.vpos << 8) & 0xFFFF) | uint32_t(h));
    }
    case 0x00A: return H.joy0dat;
    case 0x00C: return H.joy1dat;
    case 0x010: return H.adkcon;
    case 0x012:
    case 0x014: return 0;
    case 0x016: return (H.mouse_buttons & 2) ? 0xBB00 : 0xFF00;
    case 0x018:
    case 0x01A: return 0;
    case 0x01C: return H.intena;
    case 0x01E: return H.intreq;
    default: return 0xFFFF;
  }
}

// The copper's MOVEs come here too, from inside a line start: hw_sync then returns at once, so the
// chips stand at that line's first colour clock while the write acts.
void custom_write(uint32_t reg, uint16_t value) {
  hw_sync(M.cycles);
  reg &= 0x1FE;
  H.regs[reg >> 1] = value;
  switch (reg) {
    case 0x02E: H.copcon_danger = (value >> 1) & 1; return;
    case 0x036: H.joy0dat = H.joy1dat = value; return;
    case 0x040: H.bltcon0 = value; return;
    case 0x042: H.bltcon1 = value; return;
    case 0x044: H.bltafwm = value; return;
    case 0x046: H.bltalwm = value; return;
    case 0x048:
    case 0x04A: set_half(H.bltpt[BLT_C], reg, value); return;
    case 0x04C:
    case 0x04E: set_half(H.bltpt[BLT_B], reg, value); return;
    case 0x050:
    case 0x052: set_half(H.bltpt[BLT_A], reg, value); return;
    case 0x054:
    case 0x056: set_half(H.bltpt[BLT_D], reg, value); return;
    case 0x058: blitter_start(); return;
    case 0x060: H.bltmod[BLT_C] = value & 0xFFFE; return;
    case 0x062: H.bltmod[BLT_B] = value & 0xFFFE; return;
    case 0x064: H.bltmod[BLT_A] = value & 0xFFFE; return;
    case 0x066: H.bltmod[BLT_D] = value & 0xFFFE; return;
    case 0x070: H.bltdat[BLT_C] = value; return;
    case 0x072: H.bltdat[BLT_B] = value; return;
    case 0x074: H.bltdat[BLT_A] = value; return;
    case 0x080:
    case 0x082: set_half(H.cop1lc, reg, value); return;
    case 0x084:
    case 0x086: set_half(H.cop2lc, reg, value); return;
    case 0x088:
    case 0x08A:
      // The strobes only move the copper's program counter; it runs at line starts.
      H.cop_pc = reg == 0x088 ? H.cop1lc : H.cop2lc;
      H.cop_waiting = 0;
      H.cop_halted = 0;
      return;
    case 0x08E: H.diwstrt = value; return;
    case 0x090: H.diwstop = value; return;
    case 0x092: H.ddfstrt = value & 0xFC; return;
    case 0x094: H.ddfstop = value & 0xFC; return;
    case 0x096: {
      uint16_t old = H.dmacon;
      H.dmacon = set_clear(H.dmacon, value, 0x07FF);
      paula_dmacon(old, H.dmacon);
      return;
    }
    case 0x09A:
      H.intena = set_clear(H.intena, value, 0x7FFF);
      request_service();
      return;
    case 0x09C:
      // A CIA that still asserts its line keeps its request: the handler must read ICR first.
      H.intreq = set_clear(H.intreq, value, 0x7FFF);
      if (g_cia[0].irq) H.intreq |= 0x0008;
      if (g_cia[1].irq) H.intreq |= 0x2000;
      request_service();
      return;
    case 0x09E: H.adkcon = set_clear(H.adkcon, value, 0x7FFF); return;
    case 0x100: H.bplcon0 = value; return;
    case 0x102: H.bplcon1 = value; return;
    case 0x104: H.bplcon2 = value; return;
    case 0x108: H.bplmod[0] = value & 0xFFFE; return;
    case 0x10A: H.bplmod[1] = value & 0xFFFE; return;
    default: break;
  }
  if (reg >= 0x0A0 && reg <= 0x0DE) {
    paula_write(reg, value);
  } else if (reg >= 0x0E0 && reg <= 0x0F6) {
    set_half(H.bplpt[(reg - 0x0E0) >> 2], reg, value);
  } else if (reg >= 0x180 && reg <= 0x1BE) {
    H.color[(reg - 0x180) >> 1] = value & 0x0FFF;
  }
}
