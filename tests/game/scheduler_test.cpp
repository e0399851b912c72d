// The scheduler's passes over hand-built instances. With a frame period of 1 and no vertical-blank
// handler counting, the renderer pass waits for ever after each pass; a test lets exactly one more pass
// run by counting one vertical blank and running on until the renderer waits again.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/interp.h"

namespace {

using it::hdr::kCountdown;
using it::hdr::kFlags;
using it::hdr::kIntFrame;
using it::hdr::kPc;
using it::hdr::kPeriod;
using it::hdr::kSp;
using it::hdr::kState;

constexpr int64_t kPassBudget = 30000;  // cycles: a pass, then the renderer's wait

struct Sched : ::testing::Test {
  it::Machine mc;
  fx::Headless& m = mc.m();

  // Resource `n` of the test lies at 0x58000 + n * 0x1000, instance `n` at 0x52000 + n * 0x800.
  static uint32_t res(int n) { return 0x58000 + uint32_t(n) * 0x1000; }
  static uint32_t base(int n) { return 0x52000 + uint32_t(n) * 0x800; }
  uint32_t at(int n, const fx::ScriptLayout& l, fx::Label x) {
    return res(n) + uint32_t(l.labels[size_t(x.id)]);
  }

  bool waiting() const { return (M.PC & ADDR_MASK) - addr::R_043500 < 0x20; }
  // The first pass, from the entry code's last step.
  void start() {
    m.wb(addr::g_frame_period, 1);
    m.wb(addr::g_vblank_count, 0);
    fx::Regs r;
    r.a[2] = addr::statement_table;
    r.a[5] = addr::operand_table;
    r.sp = it::kStack;
    r.sr = 0;  // user state, as the game runs
    fx::CallResult c = m.call(addr::E_041f2c, r, kPassBudget);
    ASSERT_EQ(c.end, fx::CallEnd::OutOfCycles) << m.error();
    ASSERT_NO_FATAL_FAILURE(settle());
  }
  // The budget may end inside an interrupt handler: run on a little until the renderer's wait holds the
  // PC again. While it waits, no pass runs.
  void settle() {
    for (int k = 0; k < 100 && !waiting(); k++) ASSERT_EQ(m.resume(1000).end, fx::CallEnd::OutOfCycles);
    ASSERT_TRUE(waiting()) << std::hex << M.PC;
  }
  // One more pass.
  void pass() {
    m.wb(addr::g_vblank_count, 1);
    fx::CallResult c = m.resume(kPassBudget);
    ASSERT_EQ(c.end, fx::CallEnd::OutOfCycles) << m.error();
    ASSERT_NO_FATAL_FAILURE(settle());
    ASSERT_EQ(m.rb(addr::g_vblank_count), 0u);
  }
  // A main thread of YIELDs, one run a statement: its PC tells how many runs it had.
  fx::ScriptLayout yields(int n, int count = 300) {
    fx::Script s{uint16_t(n)};
    fx::Label top = s.here();
    for (int k = 0; k < count; k++) s.yield();
    s.jump(top);
    return mc.resource(res(n), s);
  }
  int runs(int n) const { return int(mc.l(base(n), kPc) - (res(n) + 24)); }
};

TEST_F(Sched, OneMainRunAPassForTheMasterAlone) {
  yields(0);
  mc.instance(base(0), res(0), 0, 0);
  m.wb(addr::g_collect_all, 1);
  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_EQ(runs(0), 1);
  EXPECT_EQ(mc.b(base(0), kState), 1);  // the pending start became running
  EXPECT_EQ(m.rb(addr::g_collect_all), 0u);
  EXPECT_EQ(M.A[4], addr::g_eval_stack);
  EXPECT_EQ(m.rb(addr::g_in_main_thread), 1u);  // no after-main section
  for (int k = 2; k <= 6; k++) {
    ASSERT_NO_FATAL_FAILURE(pass());
    EXPECT_EQ(runs(0), k);
  }
  EXPECT_EQ(mc.w(base(0), kSp), -0x3E);
}

// The countdown, reloaded from the period after each main run, counted down in 8 bits at each turn.
TEST_F(Sched, PeriodAndCountdown) {
  for (int period : {1, 3, 0}) {
    SCOPED_TRACE(period);
    yields(0);
    mc.instance(base(0), res(0), 0, 0);
    mc.set_b(base(0), kPeriod, period);
    int countdown = 1, expected = 0;  // a plain model of the gate
    ASSERT_NO_FATAL_FAILURE(start());
    for (int p = 1; p <= 260; p++) {
      if (p > 1) { ASSERT_NO_FATAL_FAILURE(pass()); }
      countdown = (countdown - 1) & 0xFF;
      if (countdown == 0) {
        expected++;
        countdown = period;
      }
      ASSERT_EQ(runs(0), expected) << "pass " << p;
    }
    EXPECT_EQ(expected, period == 1 ? 260 : period == 3 ? 87 : 2);
  }
}

TEST_F(Sched, AWokenInstanceRunsAtTheSecondTurn) {
  yields(0);
  mc.instance(base(0), res(0), 0, 0);
  mc.set_b(base(0), kState, 1);
  mc.set_b(base(0), kCountdown, 2);
  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_EQ(runs(0), 0);
  EXPECT_EQ(mc.b(base(0), kCountdown), 1);
  ASSERT_NO_FATAL_FAILURE(pass());
  EXPECT_EQ(runs(0), 1);
}

// The message section runs while messages are pending and the section is not held, whatever the
// main thread's state; a section starts at its first byte with the main thread's call-stack index.
TEST_F(Sched, TheMessageSectionRunsOnEveryPassWhileMessagesArePending) {
  fx::Script s(0);
  fx::Label main = s.label(), msgs = s.label(), sub = s.label();
  s.bind(main).yield().yield();
  s.bind(msgs).call(sub).yield();
  s.bind(sub).yield();
  s.main(main).messages(msgs);
  fx::ScriptLayout l = mc.resource(res(0), s);
  mc.instance(base(0), res(0), 0, 0);
  mc.set_b(base(0), kState, 0);  // asleep
  mc.set_b(base(0), kCountdown, 2);
  struct Case {
    int flags;
    bool runs;
  };
  const Case cases[] = {{0x80, true}, {0x82, false}, {0x00, false}, {0x81, true}, {0x80, true}};
  const uint32_t slot = base(0) - 0x42;  // the first frame below the main thread's stack
  ASSERT_NO_FATAL_FAILURE(start());
  for (const Case& c : cases) {
    mc.set_b(base(0), kFlags, c.flags);
    m.wl(slot, 0);
    ASSERT_NO_FATAL_FAILURE(pass());
    EXPECT_EQ(m.rl(slot), c.runs ? at(0, l, msgs) + 2 : 0u) << c.flags;
    EXPECT_EQ(mc.l(base(0), kPc), at(0, l, main));  // the main thread sleeps
    EXPECT_EQ(mc.b(base(0), kCountdown), 2);        // with its countdown frozen
    EXPECT_EQ(mc.w(base(0), kSp), -0x3E);
  }
}

// An INTERRUPT from the message section lets the main thread run the routine in the same pass; from the
// after-main section, the routine starts when the countdown, reloaded at the end of the pass, runs out.
TEST_F(Sched, SectionsRunInTheirOrder) {
  fx::Script s(0);
  fx::Label main = s.label(), msgs = s.label(), after = s.label(), routine = s.label();
  s.bind(main).yield().yield().yield();
  s.bind(msgs).interrupt(routine).yield();
  s.bind(after).interrupt(routine).yield();
  s.bind(routine).yield().reti();
  s.main(main).messages(msgs).after_main(after);
  fx::ScriptLayout l = mc.resource(res(0), s);
  const uint32_t after_field = m.rl(res(0) + 6);

  // The message section first.
  mc.instance(base(0), res(0), 0, 0);
  m.wl(res(0) + 6, 0);  // no after-main section yet
  mc.set_b(base(0), kFlags, 0x80);
  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_EQ(mc.l(base(0), kPc), at(0, l, routine) + 1);
  EXPECT_EQ(mc.w(base(0), kIntFrame), -0x42);
  EXPECT_EQ(m.rl(base(0) - 0x42), at(0, l, main));  // where the main thread was
  mc.set_b(base(0), kFlags, 0);
  ASSERT_NO_FATAL_FAILURE(pass());  // the routine's RETI, then the main thread's first YIELD
  EXPECT_EQ(mc.l(base(0), kPc), at(0, l, main) + 1);
  EXPECT_EQ(mc.w(base(0), kIntFrame), 0);
  EXPECT_EQ(mc.w(base(0), kSp), -0x3E);

  // The after-main section last: it sees the resume point the main run left, and sets it anew.
  m.wl(res(0) + 6, after_field);
  ASSERT_NO_FATAL_FAILURE(pass());  // main: second YIELD; after-main: INTERRUPT
  EXPECT_EQ(mc.l(base(0), kPc), at(0, l, routine));
  EXPECT_EQ(m.rl(base(0) - 0x42), at(0, l, main) + 2);
  EXPECT_EQ(mc.b(base(0), kCountdown), 1);
  m.wl(res(0) + 6, 0);
  ASSERT_NO_FATAL_FAILURE(pass());
  EXPECT_EQ(mc.l(base(0), kPc), at(0, l, routine) + 1);
}

// A run that ends inside a CALL: the main thread goes on after its YIELD with its frames; a section
// starts again at its first byte with the main thread's stack index, its own frames gone.
TEST_F(Sched, YieldInsideACall) {
  fx::Script s(0);
  fx::Label main = s.label(), msgs = s.label(), sub = s.label(), msub = s.label();
  s.bind(main).call(sub).jump(main);
  s.bind(sub).yield().yield().return_();
  s.bind(msgs).call(msub).yield();
  s.bind(msub).yield();
  s.main(main).messages(msgs);
  fx::ScriptLayout l = mc.resource(res(0), s);
  mc.instance(base(0), res(0), 0, 0);
  mc.set_b(base(0), kFlags, 0x80);
  ASSERT_NO_FATAL_FAILURE(start());
  EXPECT_EQ(mc.l(base(0), kPc), at(0, l, sub) + 1);
  EXPECT_EQ(mc.w(base(0), kSp), -0x42);
  for (int p = 0; p < 3; p++) {
    // The message section's frame lands below the main thread's frame, each pass again.
    m.wl(base(0) - 0x46, 0);
    ASSERT_NO_FATAL_FAILURE(pass());
    EXPECT_EQ(m.rl(base(0) - 0x46), at(0, l, msgs) + 2);
  }
  // Main: sub's second YIELD, then RETURN, JUMP, CALL, first YIELD; and again the second.
  EXPECT_EQ(mc.l(base(0), kPc), at(0, l, sub) + 2);
  EXPECT_EQ(mc.w(base(0), kSp), -0x42);
  EXPECT_EQ(m.rl(base(0) - 0x42), at(0, l, sub) - 2);  // the address after the CALL: the JUMP
}

// The master first, then the active list in its order; free slots and unlinked instances do not run.
TEST_F(Sched, EveryInstanceOfTheActiveListRunsEachPass) {
  for (int n = 0; n < 4; n++) yields(n);
  mc.instance(base(0), res(0), 0, 12);
  mc.instance(base(2), res(2), 12, 6);
  mc.instance(base(1), res(1), 6, 0);
  mc.instance(base(3), res(3), 18, 0);  // not in the list
  mc.set_b(base(1), kPeriod, 2);
  ASSERT_NO_FATAL_FAILURE(start());
  for (int p = 1; p <= 4; p++) {
    if (p > 1) { ASSERT_NO_FATAL_FAILURE(pass()); }
    EXPECT_EQ(runs(0), p);
    EXPECT_EQ(runs(2), p);
    EXPECT_EQ(runs(1), (p + 1) / 2);
    EXPECT_EQ(runs(3), 0);
  }
}

// With a frame period of 0 the renderer pass does not wait: the passes follow one another in one call.
TEST_F(Sched, NoPeriodNoWait) {
  yields(0);
  mc.instance(base(0), res(0), 0, 0);
  fx::Regs r;
  r.a[2] = addr::statement_table;
  r.a[5] = addr::operand_table;
  r.sp = it::kStack;
  m.wb(addr::g_frame_period, 0);
  fx::CallResult c = m.call(addr::E_041f2c, r, 20000);
  EXPECT_EQ(c.end, fx::CallEnd::OutOfCycles) << m.error();
  EXPECT_GT(runs(0), 10);
}

}  // namespace
