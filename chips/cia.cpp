// The two 8520 CIAs: interval timers, time-of-day counters with alarm, ports and interrupt control.
//
// The timers count E-clock ticks (colour clock / 5). hw_sync advances them with cia_run after every step
// and halts at the underflow cia_next_event names, so an underflow asserts the interrupt line at its own
// tick. The line stays asserted until ICR is read; while it is, the INTREQ bit it drives (PORTS for CIA-A,
// EXTER for CIA-B) cannot be cleared. Timer B counts only the E-clock: with CRB bit 6 set (counting timer
// A's underflows on the real chip) it does not count at all; the CNT input, the serial port's shifting and
// the timer outputs on port B are not part of these CIAs.
#include "chips/cia.h"

#include <algorithm>
#include <cstring>

#include "chips/hw.h"
#include "chips/paula.h"
#include "machine/cpu.h"

CiaState g_cia[2];

namespace {

constexpr int E_CLOCK_DIV = 5;  // colour clocks per E-clock tick
constexpr uint8_t CR_START = 0x01, CR_ONESHOT = 0x08, CR_LOAD = 0x10, CRB_INMODE_TA = 0x40, CRB_ALARM = 0x80;
constexpr uint8_t ICR_TA = 0x01, ICR_TB = 0x02, ICR_ALARM = 0x04;

void assert_irq(int which) {
  CiaState& c = g_cia[which];
  c.irq = 1;
  intreq_set(which ? 0x2000 : 0x0008);
}

// Records an interrupt source in ICR and asserts the line when the mask lets it through.
void raise(int which, uint8_t bit) {
  CiaState& c = g_cia[which];
  c.icr |= bit;
  if ((c.icr_mask & bit) && !c.irq) assert_irq(which);
}

struct Timer {
  uint16_t& counter;
  uint16_t latch;
  int32_t& running;
  int32_t oneshot;
  uint8_t& cr;
  uint8_t icr_bit;
};

// Counts d ticks; a continuous timer with latch L underflows every L + 1 ticks.
void count(int which, Timer t, int64_t d) {
  for (;;) {
    if (d <= t.counter) {
      t.counter = uint16_t(t.counter - d);
      return;
    }
    d -= int64_t(t.counter) + 1;
    t.counter = t.latch;
    raise(which, t.icr_bit);
    if (t.oneshot) {
      t.running = 0;
      t.cr &= uint8_t(~CR_START);
      return;
    }
    // A latch of 0 underflows once per call; the catch-up halts at each underflow, so once per tick.
    if (t.latch == 0 || d <= 0) return;
  }
}

bool tb_counts(const CiaState& c) { return c.tb_running && !(c.crb & CRB_INMODE_TA); }

// CIA-A port A bit 1 drives the LED, which switches the audio filter on while it is an output at 0.
void update_led() {
  const CiaState& a = g_cia[0];
  paula_led((a.ddra & 0x02) && !(a.pra & 0x02));
}

// TAHI/TBHI: load the counter when stopped; in one-shot mode also start the timer.
void write_timer_high(uint16_t& latch, uint16_t& counter, int32_t& running, int32_t oneshot, uint8_t& cr,
                      uint8_t value) {
  latch = uint16_t((latch & 0x00FF) | value << 8);
  if (!running) counter = latch;
  if (oneshot) {
    counter = latch;
    running = 1;
    cr |= CR_START;
  }
  request_service();
}

void write_control(uint16_t latch, uint16_t& counter, int32_t& running, int32_t& oneshot, uint8_t& cr,
                   uint8_t value) {
  oneshot = (value & CR_ONESHOT) ? 1 : 0;
  if (value & CR_LOAD) counter = latch;
  running = value & CR_START;
  cr = value & uint8_t(~CR_LOAD);
  request_service();
}

void set_byte(uint32_t& field, int shift, uint8_t value) {
  field = (field & ~(0xFFu << shift)) | uint32_t(value) << shift;
}

}  // namespace

void cia_reset() {
  memset(g_cia, 0, sizeof g_cia);
  for (CiaState& c : g_cia) c.ta_latch = c.ta = c.tb_latch = c.tb = 0xFFFF;
  g_cia[0].ddra = 0x03;
  g_cia[1].prb = 0xFF;
  g_cia[1].ddrb = 0xFF;
  paula_led(1);
}

void cia_run(int64_t colour_clock) {
  int64_t e = colour_clock / E_CLOCK_DIV;
  for (int which = 0; which < 2; which++) {
    CiaState& c = g_cia[which];
    int64_t d = e - c.eclock;
    if (d <= 0) continue;
    c.eclock = e;
    if (c.ta_running) count(which, {c.ta, c.ta_latch, c.ta_running, c.ta_oneshot, c.cra, ICR_TA}, d);
    if (tb_counts(c)) count(which, {c.tb, c.tb_latch, c.tb_running, c.tb_oneshot, c.crb, ICR_TB}, d);
  }
}

int64_t cia_next_event() {
  int64_t next = INT64_MAX;
  for (const CiaState& c : g_cia) {
    if (c.ta_running) next = std::min(next, (c.eclock + c.ta) * E_CLOCK_DIV + E_CLOCK_DIV);
    if (tb_counts(c)) next = std::min(next, (c.eclock + c.tb) * E_CLOCK_DIV + E_CLOCK_DIV);
  }
  return next;
}

void cia_tod_tick(int which) {
  CiaState& c = g_cia[which & 1];
  if (c.tod_halted) return;
  c.tod = (c.tod + 1) & 0xFFFFFF;
  if (c.tod == c.alarm) raise(which & 1, ICR_ALARM);
}

uint8_t cia_read(int which, int reg) {
  hw_sync(M.cycles);
  which &= 1;
  CiaState& c = g_cia[which];
  switch (reg & 15) {
    case 0:
      if (which == 0) {
        // Inputs: bit 6 the left mouse button, bit 7 the joystick fire button, both active low.
        uint8_t inputs = 0xFC;
        if (H.mouse_buttons & 1) inputs &= uint8_t(~0x40);
        if (H.joy_fire) inputs &= uint8_t(~0x80);
        return uint8_t((c.pra & c.ddra) | (inputs & ~c.ddra));
      }
      return uint8_t(c.pra | ~c.ddra);
    case 1: return uint8_t(c.prb | ~c.ddrb);
    case 2: return c.ddra;
    case 3: return c.ddrb;
    case 4: return uint8_t(c.ta);
    case 5: return uint8_t(c.ta >> 8);
    case 6: return uint8_t(c.tb);
    case 7: return uint8_t(c.tb >> 8);
    case 8: {
      uint8_t v = uint8_t(c.tod_latched ? c.tod_latch : c.tod);
      c.tod_latched = 0;
      return v;
    }
    case 9: return uint8_t((c.tod_latched ? c.tod_latch : c.tod) >> 8);
    case 10:
      c.tod_latch = c.tod;
      c.tod_latched = 1;
      return uint8_t(c.tod >> 16);
    case 11: return 0xFF;
    case 12: return c.sdr;
    case 13: {
      uint8_t v = uint8_t(c.icr | (c.irq ? 0x80 : 0));
      c.icr = 0;
      c.irq = 0;
      return v;
    }
    case 14: return c.cra;
    default: return c.crb;
  }
}

void cia_write(int which, int reg, uint8_t value) {
  hw_sync(M.cycles);
  which &= 1;
  CiaState& c = g_cia[which];
  bool alarm = c.crb & CRB_ALARM;
  switch (reg & 15) {
    case 0:
      c.pra = value;
      if (which == 0) update_led();
      return;
    case 1: c.prb = value; return;
    case 2:
      c.ddra = value;
      if (which == 0) update_led();
      return;
    case 3: c.ddrb = value; return;
    case 4: c.ta_latch = uint16_t((c.ta_latch & 0xFF00) | value); return;
    case 5: write_timer_high(c.ta_latch, c.ta, c.ta_running, c.ta_oneshot, c.cra, value); return;
    case 6: c.tb_latch = uint16_t((c.tb_latch & 0xFF00) | value); return;
    case 7: write_timer_high(c.tb_latch, c.tb, c.tb_running, c.tb_oneshot, c.crb, value); return;
    case 8:
      if (alarm) {
        set_byte(c.alarm, 0, value);
      } else {
        set_byte(c.tod, 0, value);
        c.tod_halted = 0;
      }
      return;
    case 9: set_byte(alarm ? c.alarm : c.tod, 8, value); return;
    case 10:
      if (alarm) {
        set_byte(c.alarm, 16, value);
      } else {
        set_byte(c.tod, 16, value);
        c.tod_halted = 1;
      }
      return;
    case 11: return;
    case 12: c.sdr = value; return;
    case 13: {
      uint8_t bits = value & 0x1F;
      if (value & 0x80)
        c.icr_mask |= bits;
      else
        c.icr_mask &= uint8_t(~bits);
      if ((c.icr & c.icr_mask) && !c.irq) assert_irq(which);
      return;
    }
    case 14: write_control(c.ta_latch, c.ta, c.ta_running, c.ta_oneshot, c.cra, value); return;
    default: write_control(c.tb_latch, c.tb, c.tb_running, c.tb_oneshot, c.crb, value); return;
  }
}
