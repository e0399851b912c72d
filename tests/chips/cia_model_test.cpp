// The CIA timers and interrupt lines under the beam's catch-up, against a plain model that counts one E-clock
// tick at a time: random sequences of latch, control and ICR writes, ICR reads and INTREQ acknowledges at
// rising colour clocks on both CIAs, compared after every step (counters, control registers, ICR, the
// interrupt lines, INTREQ bits 3 and 13, and the time of the next underflow).
#include <algorithm>
#include <random>

#include "tests/chips/chip_test.h"

namespace {

struct TimerModel {
  uint16_t latch = 0xFFFF, n = 0xFFFF;
  bool run = false, oneshot = false;
};

struct CiaModel {
  TimerModel a, b;
  uint8_t cra = 0, crb = 0, icr = 0, mask = 0;
  bool irq = false;
  bool b_counts() const { return b.run && !(crb & 0x40); }
};

struct Model {
  CiaModel cia[2];
  int64_t tick = 0;  // E-clock ticks counted so far
  uint16_t intreq = 0;

  void raise(int which, uint8_t bit) {
    CiaModel& c = cia[which];
    c.icr |= bit;
    if ((c.mask & bit) && !c.irq) c.irq = true, intreq |= which ? 0x2000 : 0x0008;
  }
  // One tick of one timer: a counter at 0 underflows, else it counts down.
  void tick_timer(int which, TimerModel& t, uint8_t& cr, uint8_t bit) {
    if (t.n != 0) {
      t.n--;
      return;
    }
    t.n = t.latch;
    raise(which, bit);
    if (t.oneshot) t.run = false, cr &= uint8_t(~1);
  }
  void advance(int64_t cc) {
    for (; tick < cc / 5; tick++)
      for (int w = 0; w < 2; w++) {
        CiaModel& c = cia[w];
        if (c.a.run) tick_timer(w, c.a, c.cra, 0x01);
        if (c.b_counts()) tick_timer(w, c.b, c.crb, 0x02);
      }
  }
  int64_t next_underflow() const {
    int64_t next = INT64_MAX;
    for (const CiaModel& c : cia) {
      if (c.a.run) next = std::min(next, 5 * (tick + c.a.n + 1));
      if (c.b_counts()) next = std::min(next, 5 * (tick + c.b.n + 1));
    }
    return next;
  }
  void write(int which, int reg, uint8_t v) {
    CiaModel& c = cia[which];
    TimerModel& t = (reg == 4 || reg == 5 || reg == 14) ? c.a : c.b;
    uint8_t& cr = (reg == 5 || reg == 14) ? c.cra : c.crb;
    switch (reg) {
      case 4:
      case 6: t.latch = uint16_t((t.latch & 0xFF00) | v); break;
      case 5:
      case 7:
        t.latch = uint16_t((t.latch & 0x00FF) | v << 8);
        if (!t.run) t.n = t.latch;
        if (t.oneshot) t.n = t.latch, t.run = true, cr |= 1;
        break;
      case 13:
        if (v & 0x80)
          c.mask |= v & 0x1F;
        else
          c.mask &= uint8_t(~(v & 0x1F));
        if ((c.icr & c.mask) && !c.irq) c.irq = true, intreq |= which ? 0x2000 : 0x0008;
        break;
      case 14:
      case 15:
        t.oneshot = v & 0x08;
        if (v & 0x10) t.n = t.latch;
        t.run = v & 0x01;
        cr = uint8_t(v & ~0x10);
        break;
    }
  }
  uint8_t read_icr(int which) {
    CiaModel& c = cia[which];
    uint8_t v = uint8_t(c.icr | (c.irq ? 0x80 : 0));
    c.icr = 0;
    c.irq = false;
    return v;
  }
  void acknowledge(uint16_t bits) {
    intreq &= uint16_t(~bits);
    if (cia[0].irq) intreq |= 0x0008;
    if (cia[1].irq) intreq |= 0x2000;
  }
};

using CiaModelTest = ChipTest;

TEST_F(CiaModelTest, TimersAndInterruptLinesMatchATickByTickModel) {
  std::mt19937 rng(20261217);
  Model model;
  int64_t cc = 0;
  for (int step = 0; step < 30000; step++) {
    cc += (rng() % 16 == 0) ? rng() % 3000 : rng() % 40;
    M.cycles = 2 * cc;
    model.advance(cc);
    const int which = int(rng() % 2);
    switch (rng() % 8) {
      case 0: {  // a latch byte, mostly small latches so that underflows come often
        const int reg = 4 + int(rng() % 4);
        const uint8_t v = uint8_t((reg & 1) ? (rng() % 4 ? 0 : rng()) : rng() % 60);
        cia_write(which, reg, v);
        model.write(which, reg, v);
        break;
      }
      case 1:
      case 2: {  // a control register: START, one-shot and LOAD at random, the other bits too
        const int reg = 14 + int(rng() % 2);
        const uint8_t v = uint8_t(rng());
        cia_write(which, reg, v);
        model.write(which, reg, v);
        break;
      }
      case 3: {  // an ICR mask write
        const uint8_t v = uint8_t(rng() & 0x83);
        cia_write(which, 13, v);
        model.write(which, 13, v);
        break;
      }
      case 4: ASSERT_EQ(cia_read(which, 13), model.read_icr(which)) << "step " << step; break;
      case 5:
        custom_write(0x09C, 0x2008);
        model.acknowledge(0x2008);
        break;
      default: hw_sync(M.cycles); break;
    }
    SCOPED_TRACE("step " + std::to_string(step) + " at colour clock " + std::to_string(cc));
    for (int w = 0; w < 2; w++) {
      const CiaState& c = g_cia[w];
      const CiaModel& m = model.cia[w];
      ASSERT_EQ(c.ta, m.a.n) << w;
      ASSERT_EQ(c.tb, m.b.n) << w;
      ASSERT_EQ(c.ta_latch, m.a.latch) << w;
      ASSERT_EQ(c.tb_latch, m.b.latch) << w;
      ASSERT_EQ(c.cra, m.cra) << w;
      ASSERT_EQ(c.crb, m.crb) << w;
      ASSERT_EQ(c.icr, m.icr) << w;
      ASSERT_EQ(c.irq != 0, m.irq) << w;
    }
    ASSERT_EQ(H.intreq & 0x2008, model.intreq);
    ASSERT_EQ(cia_next_event(), model.next_underflow());
  }
}

}  // namespace
