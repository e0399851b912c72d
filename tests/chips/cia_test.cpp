// The CIAs: timers, interrupt control, time-of-day counters and ports.
#include "chips/paula.h"
#include "tests/chips/chip_test.h"

namespace {

using CiaTest = ChipTest;

enum { PRA, PRB, DDRA, DDRB, TALO, TAHI, TBLO, TBHI, TODLO, TODMID, TODHI, R11, SDR, ICR, CRA, CRB };

TEST_F(CiaTest, ResetState) {
  for (int w = 0; w < 2; w++) {
    EXPECT_EQ(g_cia[w].ta, 0xFFFF);
    EXPECT_EQ(g_cia[w].ta_latch, 0xFFFF);
    EXPECT_EQ(g_cia[w].tb, 0xFFFF);
    EXPECT_EQ(g_cia[w].tb_latch, 0xFFFF);
    EXPECT_EQ(cia_read(w, CRA), 0);
    EXPECT_EQ(cia_read(w, CRB), 0);
    EXPECT_EQ(cia_read(w, ICR), 0);
    EXPECT_EQ(g_cia[w].tod, 0u);
  }
  EXPECT_EQ(cia_read(0, DDRA), 0x03);
  EXPECT_EQ(cia_read(1, PRB), 0xFF);
  EXPECT_EQ(cia_read(1, DDRB), 0xFF);
  EXPECT_EQ(cia_next_event(), INT64_MAX);
}

TEST_F(CiaTest, ContinuousTimerUnderflowsEveryLatchPlusOneTicks) {
  // CIA-B timer A, latch $0100, started with LOAD at colour clock 0: underflows every 257 ticks.
  cia_write(1, TALO, 0x00);
  cia_write(1, TAHI, 0x01);
  cia_write(1, ICR, 0x81);
  cia_write(1, CRA, 0x11);
  EXPECT_EQ(cia_read(1, CRA), 0x01);
  EXPECT_EQ(cia_next_event(), 1285);
  run_to(1284);
  EXPECT_EQ(H.intreq, 0);
  EXPECT_EQ(g_cia[1].ta, 0);
  run_to(1285);
  EXPECT_EQ(H.intreq, 0x2000);
  EXPECT_EQ(g_cia[1].ta, 0x0100);
  // Unacknowledged: the next underflow requests nothing new, the line stays up.
  custom_write(0x09C, 0x2000);
  EXPECT_EQ(H.intreq, 0x2000);
  run_to(2570);
  EXPECT_EQ(cia_read(1, ICR), 0x81);
  EXPECT_EQ(cia_read(1, ICR), 0x00);
  custom_write(0x09C, 0x2000);
  EXPECT_EQ(H.intreq, 0);
  run_to(3854);
  EXPECT_EQ(H.intreq, 0);
  run_to(3855);
  EXPECT_EQ(H.intreq, 0x2000);
  EXPECT_EQ(cia_read(1, ICR), 0x81);
}

TEST_F(CiaTest, UnderflowTimingInColourClocks) {
  struct Case {
    int64_t start;  // colour clock of the CRA write
    uint16_t latch;
    int64_t first, second;  // colour clocks of the first two underflows
  };
  const Case cases[] = {
      {0, 0, 5, 10},    // latch 0: every tick
      {0, 1, 10, 20},   // every 2 ticks
      {7, 9, 55, 105},  // started in tick 1: underflow in tick 1 + 10
      {4, 9, 50, 100},  // started in tick 0
      {1000, 99, 1500, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    SetUp();
    run_to(c.start);
    cia_write(0, TALO, uint8_t(c.latch));
    cia_write(0, TAHI, uint8_t(c.latch >> 8));
    cia_write(0, CRA, 0x11);
    run_to(c.first - 1);
    EXPECT_EQ(g_cia[0].icr, 0);
    run_to(c.first);
    EXPECT_EQ(cia_read(0, ICR), 0x01);
    run_to(c.second - 1);
    EXPECT_EQ(g_cia[0].icr, 0);
    run_to(c.second);
    EXPECT_EQ(cia_read(0, ICR), 0x01);
  }
}

TEST_F(CiaTest, OneShotStopsAfterOneUnderflow) {
  cia_write(0, TALO, 4);
  cia_write(0, TAHI, 0);
  cia_write(0, CRA, 0x19);  // START, one-shot, LOAD
  EXPECT_EQ(cia_read(0, CRA), 0x09);
  run_to(24);
  EXPECT_EQ(g_cia[0].ta, 0);
  run_to(25);
  EXPECT_EQ(g_cia[0].icr, 0x01);
  EXPECT_EQ(cia_read(0, CRA), 0x08);
  EXPECT_EQ(g_cia[0].ta_running, 0);
  EXPECT_EQ(g_cia[0].ta, 4);
  EXPECT_EQ(cia_next_event(), INT64_MAX);
  cia_read(0, ICR);
  run_to(1000);
  EXPECT_EQ(cia_read(0, ICR), 0);
  EXPECT_EQ(g_cia[0].ta, 4);
}

TEST_F(CiaTest, HighByteWriteLoadsAndStartsOneShot) {
  // One-shot mode, stopped: writing TAHI loads the counter and starts the timer.
  run_to(10);  // tick 2
  cia_write(0, CRA, 0x08);
  cia_write(0, TALO, 3);
  EXPECT_EQ(g_cia[0].ta, 0xFFFF);
  cia_write(0, TAHI, 0);
  EXPECT_EQ(g_cia[0].ta, 3);
  EXPECT_EQ(cia_read(0, CRA), 0x09);
  EXPECT_EQ(cia_next_event(), (2 + 3) * 5 + 5);
  run_to(30);
  EXPECT_EQ(cia_read(0, ICR), 0x01);
  EXPECT_EQ(cia_read(0, CRA), 0x08);
  // Continuous and stopped: the counter is loaded, the timer stays stopped.
  cia_write(1, CRB, 0x00);
  cia_write(1, TBLO, 0x34);
  cia_write(1, TBHI, 0x12);
  EXPECT_EQ(g_cia[1].tb, 0x1234);
  EXPECT_EQ(g_cia[1].tb_running, 0);
  // Continuous and running: the latch changes, the counter goes on.
  cia_write(1, CRB, 0x01);
  run_to(80);  // 10 ticks
  cia_write(1, TBHI, 0x00);
  EXPECT_EQ(g_cia[1].tb_latch, 0x0034);
  EXPECT_EQ(g_cia[1].tb, 0x1234 - 10);
}

TEST_F(CiaTest, ControlWrites) {
  M.next_event = 777;
  M.cycles = 0;
  g_cia[0].ta_latch = 0x0500;
  cia_write(0, CRA, 0x10);  // LOAD without START
  EXPECT_EQ(g_cia[0].ta, 0x0500);
  EXPECT_EQ(g_cia[0].ta_running, 0);
  EXPECT_EQ(cia_read(0, CRA), 0x00);
  EXPECT_EQ(M.next_event, 0);
  run_to(500);
  EXPECT_EQ(g_cia[0].ta, 0x0500);
  // START clear stops a running timer where it stands.
  cia_write(0, CRA, 0x01);
  run_to(600);
  EXPECT_EQ(g_cia[0].ta, 0x0500 - 20);
  cia_write(0, CRA, 0x00);
  run_to(700);
  EXPECT_EQ(g_cia[0].ta, 0x0500 - 20);
  EXPECT_EQ(cia_next_event(), INT64_MAX);
}

TEST_F(CiaTest, TimerAndControlWritesMakeTheDispatcherLook) {
  // The high timer bytes and the control registers may change which interrupt is due next; the other
  // writes do not (an ICR mask write only through an assertion, which the interrupt request does).
  struct Case {
    int which, reg;
    uint8_t value;
    bool looks;
  };
  const Case cases[] = {
      {0, TAHI, 0x12, true},   {1, TAHI, 0x00, true},  {0, TBHI, 0x34, true},  {1, TBHI, 0xFF, true},
      {0, CRA, 0x00, true},    {1, CRA, 0x11, true},   {0, CRB, 0x80, true},   {1, CRB, 0x01, true},
      {0, TALO, 0x12, false},  {1, TBLO, 0x34, false}, {0, ICR, 0x81, false},  {1, ICR, 0x7F, false},
      {0, PRA, 0x02, false},   {1, PRB, 0x00, false},  {0, DDRB, 0xFF, false}, {1, TODLO, 0x05, false},
      {0, TODHI, 0x01, false}, {1, SDR, 0x5A, false},  {0, R11, 0x00, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.which) + " " + std::to_string(c.reg));
    SetUp();
    M.cycles = 400;
    M.next_event = 9000;
    cia_write(c.which, c.reg, c.value);
    EXPECT_EQ(M.next_event, c.looks ? 400 : 9000);
  }
}

TEST_F(CiaTest, TimerBCountsOnlyTheEClock) {
  cia_write(1, TBLO, 2);
  cia_write(1, TBHI, 0);
  cia_write(1, CRB, 0x51);  // counting timer A's underflows: not counted at all
  cia_write(1, CRA, 0x11);  // timer A runs meanwhile
  EXPECT_EQ(cia_next_event(), 0xFFFF * 5 + 5);
  run_to(1000);
  EXPECT_EQ(g_cia[1].tb, 2);
  EXPECT_EQ(g_cia[1].icr, 0);
  // In the E-clock mode (CNT bit 5 is ignored) it underflows every 3 ticks.
  cia_write(1, CRA, 0x00);
  cia_write(1, CRB, 0x31);
  cia_write(1, ICR, 0x82);
  EXPECT_EQ(cia_next_event(), 1015);
  run_to(1014);
  EXPECT_EQ(H.intreq, 0);
  run_to(1015);
  EXPECT_EQ(H.intreq, 0x2000);
  EXPECT_EQ(cia_read(1, ICR), 0x82);
  run_to(1030);
  EXPECT_EQ(cia_read(1, ICR), 0x82);
}

TEST_F(CiaTest, InterruptControl) {
  // An underflow without the mask bit only records itself.
  cia_write(0, TBLO, 0);
  cia_write(0, TBHI, 0);
  cia_write(0, CRB, 0x19);
  run_to(5);
  EXPECT_EQ(g_cia[0].icr, 0x02);
  EXPECT_EQ(g_cia[0].irq, 0);
  EXPECT_EQ(H.intreq, 0);
  // Enabling the mask bit with the source already set asserts at once.
  M.next_event = 99999;
  cia_write(0, ICR, 0x82);
  EXPECT_EQ(g_cia[0].irq, 1);
  EXPECT_EQ(H.intreq, 0x0008);
  EXPECT_EQ(M.next_event, M.cycles);
  EXPECT_EQ(cia_read(0, ICR), 0x82);
  EXPECT_EQ(cia_read(0, ICR), 0x00);
  // A clear write removes mask bits; bits above 4 are not kept.
  cia_write(0, ICR, 0xFF);
  EXPECT_EQ(g_cia[0].icr_mask, 0x1F);
  cia_write(0, ICR, 0x03);
  EXPECT_EQ(g_cia[0].icr_mask, 0x1C);
}

TEST_F(CiaTest, TimeOfDayLatch) {
  // CIA-B counts lines. Set the counter to $0102FE: TODHI halts, TODLO releases.
  cia_write(1, TODHI, 0x01);
  cia_write(1, TODMID, 0x02);
  cia_write(1, TODLO, 0xFE);
  EXPECT_EQ(g_cia[1].tod, 0x0102FEu);
  run_to(227 * 3);
  EXPECT_EQ(g_cia[1].tod, 0x010301u);
  EXPECT_EQ(cia_read(1, TODHI), 0x01);
  run_to(227 * 300);  // the counter moves on; the latch holds
  EXPECT_EQ(g_cia[1].tod, 0x01042Au);
  EXPECT_EQ(cia_read(1, TODMID), 0x03);
  EXPECT_EQ(cia_read(1, TODMID), 0x03);
  EXPECT_EQ(cia_read(1, TODLO), 0x01);
  // The TODLO read released the latch.
  EXPECT_EQ(cia_read(1, TODLO), 0x2A);
  EXPECT_EQ(cia_read(1, TODMID), 0x04);
  // Without a TODHI read, every byte is live.
  run_to(227 * 301);
  EXPECT_EQ(cia_read(1, TODLO), 0x2B);
}

TEST_F(CiaTest, TimeOfDayWrapsAt24Bits) {
  g_cia[0].tod = 0xFFFFFF;
  cia_tod_tick(0);
  EXPECT_EQ(g_cia[0].tod, 0u);
}

TEST_F(CiaTest, TimeOfDayHalt) {
  run_to(227 * 10);
  EXPECT_EQ(g_cia[1].tod, 10u);
  cia_write(1, TODHI, 0x00);
  run_to(227 * 20);
  EXPECT_EQ(g_cia[1].tod, 10u);
  cia_write(1, TODMID, 0x00);
  run_to(227 * 30);
  EXPECT_EQ(g_cia[1].tod, 10u);
  cia_write(1, TODLO, 0x05);
  EXPECT_EQ(g_cia[1].tod, 5u);
  run_to(227 * 32);
  EXPECT_EQ(g_cia[1].tod, 7u);
}

TEST_F(CiaTest, TimeOfDayAlarm) {
  // With CRB bit 7 the writes set the alarm and the counter keeps counting.
  cia_write(1, CRB, 0x80);
  cia_write(1, TODHI, 0x00);
  cia_write(1, TODMID, 0x00);
  cia_write(1, TODLO, 0x14);
  EXPECT_EQ(g_cia[1].alarm, 0x14u);
  EXPECT_EQ(g_cia[1].tod_halted, 0);
  EXPECT_EQ(cia_read(1, CRB), 0x80);
  cia_write(1, ICR, 0x84);
  run_to(227 * 19);
  EXPECT_EQ(g_cia[1].tod, 19u);
  EXPECT_EQ(H.intreq, 0);
  run_to(227 * 20);
  EXPECT_EQ(H.intreq, 0x2000);
  EXPECT_EQ(cia_read(1, ICR), 0x84);
  // Writing the counter to the alarm value raises nothing: only a tick compares.
  cia_write(1, CRB, 0x00);
  custom_write(0x09C, 0x2000);
  cia_write(1, TODHI, 0x00);
  cia_write(1, TODMID, 0x00);
  cia_write(1, TODLO, 0x14);
  EXPECT_EQ(g_cia[1].icr, 0);
  EXPECT_EQ(H.intreq, 0);
  // CIA-A's counter counts frames: its alarm at frame 2.
  cia_write(0, CRB, 0x80);
  cia_write(0, TODLO, 0x02);
  cia_write(0, CRB, 0x00);
  run_to(313 * 227 * 2 - 1);
  EXPECT_EQ(g_cia[0].icr, 0);
  run_to(313 * 227 * 2);
  EXPECT_EQ(g_cia[0].icr, 0x04);
  EXPECT_EQ(g_cia[0].irq, 0);  // masked
}

TEST_F(CiaTest, PortBitsForButtons) {
  struct Case {
    uint8_t pra;
    int mouse_buttons, fire;
    uint8_t value;
  };
  const Case cases[] = {
      {0x00, 0, 0, 0xFC}, {0x03, 0, 0, 0xFF}, {0x02, 0, 0, 0xFE}, {0xFF, 0, 0, 0xFF},
      {0x00, 1, 0, 0xBC}, {0x00, 0, 1, 0x7C}, {0x01, 1, 1, 0x3D}, {0x00, 2, 0, 0xFC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.value));
    cia_write(0, PRA, c.pra);
    H.mouse_buttons = c.mouse_buttons;
    H.joy_fire = c.fire;
    EXPECT_EQ(cia_read(0, PRA), c.value);
    EXPECT_EQ(RB(0xBFE001), c.value);  // through the address decoding
  }
  // Outputs read back as written: with DDRA $C0 the button bits are the port register's.
  H.mouse_buttons = 1;
  H.joy_fire = 1;
  cia_write(0, DDRA, 0xC0);
  cia_write(0, PRA, 0xC0);
  EXPECT_EQ(cia_read(0, PRA), 0xFC);
}

TEST_F(CiaTest, PortABit1DrivesTheLedFilter) {
  paula_led(0);
  cia_reset();
  EXPECT_EQ(paula_led_on(), 1);  // bit 1 an output at 0
  struct Case {
    int which, reg;
    uint8_t value;
    int led;
  };
  // Each step follows the previous one.
  const Case cases[] = {
      {0, PRA, 0x02, 0},  {0, PRA, 0x00, 1}, {0, PRA, 0xFD, 1},  {0, DDRA, 0x01, 0}, {0, PRA, 0x00, 0},
      {0, DDRA, 0x02, 1}, {1, PRA, 0x02, 1}, {1, DDRA, 0x00, 1}, {0, PRA, 0x02, 0},  {0, DDRA, 0x03, 0},
  };
  for (const auto& c : cases) {
    cia_write(c.which, c.reg, c.value);
    EXPECT_EQ(paula_led_on(), c.led) << c.which << " " << c.reg << " " << int(c.value);
  }
}

TEST_F(CiaTest, OtherPortsAndRegisters) {
  cia_write(1, DDRA, 0xC0);
  cia_write(1, PRA, 0x40);
  EXPECT_EQ(cia_read(1, PRA), 0x7F);  // pra | ~ddra
  cia_write(0, DDRB, 0x0F);
  cia_write(0, PRB, 0x05);
  EXPECT_EQ(cia_read(0, PRB), 0xF5);
  EXPECT_EQ(cia_read(1, PRB), 0xFF);
  cia_write(1, SDR, 0x5A);
  EXPECT_EQ(cia_read(1, SDR), 0x5A);
  cia_write(0, R11, 0x12);
  EXPECT_EQ(cia_read(0, R11), 0xFF);
  g_cia[0].ta = 0xBEEF;
  g_cia[0].tb = 0xCAFE;
  EXPECT_EQ(cia_read(0, TALO), 0xEF);
  EXPECT_EQ(cia_read(0, TAHI), 0xBE);
  EXPECT_EQ(cia_read(0, TBLO), 0xFE);
  EXPECT_EQ(cia_read(0, TBHI), 0xCA);
}

TEST_F(CiaTest, RegisterAccessCatchesUp) {
  M.cycles = 2 * 227 * 7;
  EXPECT_EQ(cia_read(1, TODLO), 7);
  M.cycles = 2 * 227 * 9;
  cia_write(1, SDR, 0);
  EXPECT_EQ(H.vpos, 9u);
}

}  // namespace
