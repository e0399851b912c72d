// The statement loop and the flow statements on poked bytecode: branch offsets of every width, CALL and
// RETURN, the conditional branches, INTERRUPT and RETI in a main thread and in a section, DJNZ, SWITCH and
// JUMPTAB, and the statements that end a run.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/interp.h"

namespace {

using fx::Bytes;
using it::hdr::kIntFrame;
using it::hdr::kPc;
using it::hdr::kSp;

constexpr uint32_t kBase = 0x52000;  // the instance's variables
constexpr int kSp0 = -0x3E;          // its empty call stack: -(queue 16 + header 46)
constexpr uint32_t kCode = 0x5A000;  // bytecode

// A script PC after a branch: the end of the offset field plus the offset, in 32 bits.
uint32_t target(uint32_t a3, int width, int32_t offset) { return a3 + uint32_t(width) + uint32_t(offset); }

struct Flow : ::testing::Test {
  it::Machine mc;
  fx::Headless& m = mc.m();
  void SetUp() override {
    mc.resource(0x58000, fx::Script(1).end());
    mc.instance(kBase, 0x58000, 0, 0);
  }
  fx::Regs regs(uint32_t a3, int d4 = kSp0) { return mc.script_regs(kBase, a3, d4); }
  int16_t d4() const { return int16_t(M.D[4]); }
  uint32_t slot(int index) const { return m.rl(kBase + uint32_t(index)); }
};

// Offset fields of the three widths, each read a byte at a time from even and odd addresses.
struct Offset {
  int width;
  Bytes field;
  int32_t value;
};
const Offset kOffsets[] = {
    {1, {0x05}, 5},
    {1, {0xFE}, -2},  // back to the statement's own code byte
    {1, {0x80}, -128},
    {2, {0x01, 0x00}, 256},
    {2, {0xFF, 0xFD}, -3},  // back to the code byte
    {2, {0x80, 0x00}, -32768},
    {3, {0x01, 0x23, 0x45}, 0x12345},
    {3, {0xFF, 0xFF, 0xFC}, -4},  // back to the code byte
    {3, {0x80, 0x00, 0x00}, -8388608},
    {3, {0x00, 0xFF, 0xFF}, 0xFFFF},  // the low two bytes are not sign-extended
};

TEST_F(Flow, JumpCallAndInterruptReadEveryOffsetWidth) {
  const uint32_t jump[] = {addr::R_042064, addr::R_04206c, addr::R_042076};
  const uint32_t call[] = {addr::R_04202c, addr::R_04203a, addr::R_04204e};
  const uint32_t interrupt[] = {addr::R_042086, addr::R_042090, addr::R_042100};
  for (const Offset& o : kOffsets)
    for (uint32_t a3 : {kCode + 1, kCode + 0x102}) {
      SCOPED_TRACE(::testing::Message()
                   << "width " << o.width << " offset " << o.value << " at " << std::hex << a3);
      m.write(a3, o.field);
      uint32_t after = a3 + uint32_t(o.width), to = target(a3, o.width, o.value);

      ASSERT_EQ(mc.call(jump[o.width - 1], regs(a3), true).end, fx::CallEnd::Returned);
      EXPECT_EQ(M.A[3], to);
      EXPECT_EQ(d4(), kSp0);

      // CALL pushes the address after its offset field, the next statement.
      ASSERT_EQ(mc.call(call[o.width - 1], regs(a3), false).end, fx::CallEnd::Returned);
      EXPECT_EQ(M.A[3], to);
      EXPECT_EQ(d4(), kSp0 - 4);
      EXPECT_EQ(slot(kSp0 - 4), after);

      // INTERRUPT in a main thread without an interrupt frame: a CALL that records its frame.
      mc.set_w(kBase, kIntFrame, 0);
      ASSERT_EQ(mc.call(interrupt[o.width - 1], regs(a3), true).end, fx::CallEnd::Returned);
      EXPECT_EQ(M.A[3], to);
      EXPECT_EQ(d4(), kSp0 - 4);
      EXPECT_EQ(slot(kSp0 - 4), after);
      EXPECT_EQ(mc.w(kBase, kIntFrame), kSp0 - 4);
    }
}

TEST_F(Flow, ConditionalBranchesCompareWords) {
  struct Case {
    const char* what;
    uint32_t handlers[3];
    uint32_t d7, d6;
    bool taken;
  };
  const Case cases[] = {
      {"IFZ zero", {addr::R_0421ea, addr::R_0421fc, addr::R_042210}, 0x12340000, 7, true},
      {"IFZ non-zero", {addr::R_0421ea, addr::R_0421fc, addr::R_042210}, 0x00000100, 0, false},
      {"IFNZ zero", {addr::R_04222a, addr::R_04223c, addr::R_042250}, 0xFFFF0000, 0, false},
      {"IFNZ non-zero", {addr::R_04222a, addr::R_04223c, addr::R_042250}, 0x00008000, 0, true},
      {"IFEQ equal words", {addr::R_04226a, addr::R_04227c, addr::R_042290}, 0x5555FFFF, 0xAAAAFFFF, true},
      {"IFEQ different", {addr::R_04226a, addr::R_04227c, addr::R_042290}, 5, 6, false},
      {"IFNE equal words", {addr::R_0422aa, addr::R_0422bc, addr::R_0422d0}, 0x00010005, 0x00020005, false},
      {"IFNE different", {addr::R_0422aa, addr::R_0422bc, addr::R_0422d0}, 0x0000FFFF, 0x00007FFF, true},
  };
  const Offset offsets[] = {{1, {0x10}, 16}, {2, {0xFF, 0x00}, -256}, {3, {0x00, 0x40, 0x00}, 0x4000}};
  for (const Case& c : cases)
    for (const Offset& o : offsets) {
      SCOPED_TRACE(::testing::Message() << c.what << ", width " << o.width);
      uint32_t a3 = kCode + 0x201;
      m.write(a3, o.field);
      fx::Regs r = regs(a3);
      r.d[7] = c.d7;
      r.d[6] = c.d6;
      ASSERT_EQ(mc.call(c.handlers[o.width - 1], r, true).end, fx::CallEnd::Returned);
      EXPECT_EQ(M.A[3], c.taken ? target(a3, o.width, o.value) : a3 + uint32_t(o.width));
      EXPECT_EQ(M.D[7], c.d7);
      EXPECT_EQ(M.D[6], c.d6);
    }
}

TEST_F(Flow, ReturnPopsAndASectionEndsAtItsOwnBottom) {
  struct Case {
    const char* what;
    bool main_thread;
    int d4, section_base, int_frame;
    bool ends;      // the run ends: nothing popped
    int int_after;  // int_frame afterwards
  };
  const Case cases[] = {
      {"main thread", true, -0x46, 0, 0, false, 0},
      {"main thread pops the interrupt frame", true, -0x46, 0, -0x46, false, 0},
      {"main thread keeps a frame below", true, -0x46, 0, -0x42, false, -0x42},
      {"main thread, no bottom test", true, -0x46, -0x46, 0, false, 0},
      {"section with a frame of its own", false, -0x46, -0x42, 0, false, 0},
      {"section at its bottom", false, -0x42, -0x42, 0, true, 0},
      {"section above its bottom", false, -0x3E, -0x42, -0x3E, true, -0x3E},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.wl(kBase + uint32_t(c.d4), 0x5A123);
    m.ww(addr::g_section_base, uint32_t(c.section_base) & 0xFFFF);
    mc.set_w(kBase, kIntFrame, c.int_frame);
    ASSERT_EQ(mc.call(addr::R_042152, regs(kCode + 7, c.d4), c.main_thread).end, fx::CallEnd::Returned);
    if (c.ends) {
      EXPECT_EQ(M.A[7], it::kEndedRunSp);  // the statement loop's return address was dropped
      EXPECT_EQ(M.A[3], kCode + 7);
      EXPECT_EQ(d4(), c.d4);
    } else {
      EXPECT_EQ(M.A[7], it::kStack);
      EXPECT_EQ(M.A[3], 0x5A123u);
      EXPECT_EQ(d4(), c.d4 + 4);
    }
    EXPECT_EQ(mc.w(kBase, kIntFrame), c.int_after);
  }
}

TEST_F(Flow, InterruptAndRetiInAMainThread) {
  // A second INTERRUPT reuses the frame: the stack is cut back to it and its address kept.
  mc.set_w(kBase, kIntFrame, -0x42);
  m.wl(kBase - 0x42, 0x5A777);
  m.write(kCode + 1, {0x20});
  ASSERT_EQ(mc.call(addr::R_042086, regs(kCode + 1, -0x4A), true).end, fx::CallEnd::Returned);
  EXPECT_EQ(M.A[3], kCode + 2 + 0x20);
  EXPECT_EQ(d4(), -0x42);
  EXPECT_EQ(slot(-0x42), 0x5A777u);
  EXPECT_EQ(mc.w(kBase, kIntFrame), -0x42);

  // RETI goes back to the frame's address, above the frame, and ends it.
  ASSERT_EQ(mc.call(addr::R_04210e, regs(kCode + 9, -0x4A), true).end, fx::CallEnd::Returned);
  EXPECT_EQ(M.A[3], 0x5A777u);
  EXPECT_EQ(d4(), -0x3E);
  EXPECT_EQ(mc.w(kBase, kIntFrame), 0);

  // Without a frame RETI is RETURN.
  m.wl(kBase - 0x46, 0x5A555);
  ASSERT_EQ(mc.call(addr::R_04210e, regs(kCode + 9, -0x46), true).end, fx::CallEnd::Returned);
  EXPECT_EQ(M.A[3], 0x5A555u);
  EXPECT_EQ(d4(), -0x42);
}

TEST_F(Flow, InterruptAndRetiInASection) {
  const uint32_t resume = 0x5A300;
  // Without a frame: the main thread's resume address goes into a new frame below its stack, and its PC
  // to the routine; the section itself goes on after the offset field with its own D4.
  mc.set_w(kBase, kSp, kSp0);
  mc.set_l(kBase, kPc, resume);
  mc.set_b(kBase, it::hdr::kState, 0);
  mc.set_b(kBase, it::hdr::kCountdown, 9);
  m.write(kCode + 1, {0x01, 0x00});
  ASSERT_EQ(mc.call(addr::R_042090, regs(kCode + 1, -0x52), false).end, fx::CallEnd::Returned);
  EXPECT_EQ(M.A[3], kCode + 3);
  EXPECT_EQ(d4(), -0x52);
  EXPECT_EQ(mc.w(kBase, kIntFrame), kSp0 - 4);
  EXPECT_EQ(mc.w(kBase, kSp), kSp0 - 4);
  EXPECT_EQ(slot(kSp0 - 4), resume);
  EXPECT_EQ(mc.l(kBase, kPc), kCode + 3 + 0x100);
  EXPECT_EQ(mc.b(kBase, it::hdr::kState), 1);
  EXPECT_EQ(mc.b(kBase, it::hdr::kCountdown), 1);

  // A second one keeps the frame and its address; the main thread's stack is cut back to the frame.
  mc.set_w(kBase, kSp, kSp0 - 12);
  mc.set_b(kBase, it::hdr::kCountdown, 4);
  m.write(kCode + 1, {0xFF, 0x00});
  ASSERT_EQ(mc.call(addr::R_042090, regs(kCode + 1, -0x52), false).end, fx::CallEnd::Returned);
  EXPECT_EQ(mc.w(kBase, kIntFrame), kSp0 - 4);
  EXPECT_EQ(mc.w(kBase, kSp), kSp0 - 4);
  EXPECT_EQ(slot(kSp0 - 4), resume);
  EXPECT_EQ(mc.l(kBase, kPc), kCode + 3 - 0x100);
  EXPECT_EQ(mc.b(kBase, it::hdr::kCountdown), 1);

  // RETI from a section gives the main thread back its address and stack, and the section goes on.
  ASSERT_EQ(mc.call(addr::R_04210e, regs(kCode + 9, -0x52), false).end, fx::CallEnd::Returned);
  EXPECT_EQ(M.A[7], it::kStack);
  EXPECT_EQ(M.A[3], kCode + 9);
  EXPECT_EQ(d4(), -0x52);
  EXPECT_EQ(mc.l(kBase, kPc), resume);
  EXPECT_EQ(mc.w(kBase, kSp), kSp0);
  EXPECT_EQ(mc.w(kBase, kIntFrame), 0);

  // Without a frame RETI is the section's RETURN: at its bottom the section ends.
  m.ww(addr::g_section_base, uint32_t(kSp0) & 0xFFFF);
  ASSERT_EQ(mc.call(addr::R_04210e, regs(kCode + 9, kSp0), false).end, fx::CallEnd::Returned);
  EXPECT_EQ(M.A[7], it::kEndedRunSp);
}

// Scenes through the statement loop: each runs until YIELD ends the run.
TEST_F(Flow, TheStatementLoopRunsUntilARunEnds) {
  // Every no-op code is one byte; CALL and RETURN nest; YIELD inside a subroutine keeps its frame.
  fx::Script s(1);
  fx::Label sub = s.label(), inner = s.label();
  for (int code : {0x00, 0x01, 0x02, 0x03, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x22, 0x23, 0x36, 0x37, 0x8B,
                   0xB2, 0xB3, 0xB4, 0xB5})
    s.nop(uint8_t(code));
  s.call(sub, fx::W::R24).yield();
  s.bind(sub).call(inner, fx::W::R8).yield().return_();
  s.bind(inner).return_();
  fx::ScriptLayout l = mc.resource(0x58000, s);
  const uint32_t res = 0x58000;
  auto at = [&](fx::Label x) { return res + uint32_t(l.labels[size_t(x.id)]); };
  ASSERT_TRUE(mc.run(regs(res + 24), true)) << m.error();
  // Stopped after the YIELD inside `sub`, one frame deep: the return address after the first CALL.
  EXPECT_EQ(M.A[3], at(sub) + 2 + 1);
  EXPECT_EQ(d4(), kSp0 - 4);
  EXPECT_EQ(slot(kSp0 - 4), res + 24 + 19 + 4);
  // The next run returns from `sub` and yields in the main line.
  ASSERT_TRUE(mc.run(regs(M.A[3], d4()), true)) << m.error();
  EXPECT_EQ(M.A[3], res + 24 + 19 + 4 + 1);
  EXPECT_EQ(d4(), kSp0);
}

TEST_F(Flow, TwoInterruptsThenRetiReturnAfterTheFirst) {
  fx::Script s(1);
  fx::Label first = s.label(), second = s.label(), handler = s.label();
  s.interrupt(first).yield();
  s.bind(first).call(second);
  s.bind(second).interrupt(handler, fx::W::R16);
  s.bind(handler).reti();
  fx::ScriptLayout l = mc.resource(0x58000, s);
  mc.set_w(kBase, kIntFrame, 0);
  ASSERT_TRUE(mc.run(regs(0x58000 + 24), true)) << m.error();
  EXPECT_EQ(M.A[3], 0x58000u + 24 + 2 + 1);  // after the YIELD that follows the first INTERRUPT
  EXPECT_EQ(d4(), kSp0);
  EXPECT_EQ(mc.w(kBase, kIntFrame), 0);
  (void)l;
}

TEST_F(Flow, RetyieldReturnsThenEndsAndInASectionOnlyEnds) {
  fx::Script s(1);
  fx::Label sub = s.label();
  s.call(sub).nop().yield();
  s.bind(sub).retyield().yield();
  mc.resource(0x58000, s);
  const uint32_t start = 0x58000 + 24;
  ASSERT_TRUE(mc.run(regs(start), true)) << m.error();
  EXPECT_EQ(M.A[3], start + 2);  // the return address: the NOP after the CALL
  EXPECT_EQ(d4(), kSp0);
  // In a section it ends the run where it stands, popping nothing.
  m.ww(addr::g_section_base, uint32_t(kSp0) & 0xFFFF);
  ASSERT_TRUE(mc.run(regs(start), false)) << m.error();
  EXPECT_EQ(M.A[3], start + 4 + 1);
  EXPECT_EQ(d4(), kSp0 - 4);
}

// DJNZ counts a byte variable down; every turn of the loop CALLs the next statement, leaving one frame.
TEST_F(Flow, DjnzLoopsUntilItsCounterReachesZero) {
  struct Case {
    int start;
    fx::W width;
    int turns;
  };
  const Case cases[] = {{5, fx::W::R8, 5}, {1, fx::W::R16, 1}, {0, fx::W::R24, 256}, {3, fx::W::R24, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << c.start);
    fx::Script s(1);
    fx::Label loop = s.label(), body = s.label();
    s.bind(loop).call(body, fx::W::R8);
    s.bind(body).djnz(loop, fx::lvarb8(0x10), c.width).yield();
    fx::ScriptLayout l = mc.resource(0x58000, s);
    m.wb(kBase + 0x10, uint32_t(c.start));
    m.wb(kBase + 0x11, 0x77);
    ASSERT_TRUE(mc.run(regs(0x58000 + 24, -0x3E), true)) << m.error();
    EXPECT_EQ(m.rb(kBase + 0x10), 0u);
    EXPECT_EQ(m.rb(kBase + 0x11), 0x77u);
    EXPECT_EQ(d4(), kSp0 - 4 * c.turns);
    EXPECT_EQ(M.A[3], 0x58000u + uint32_t(l.labels[size_t(body.id)]) + 1 +
                          (c.width == fx::W::R8    ? 1
                           : c.width == fx::W::R16 ? 2
                                                   : 3) +
                          2 + 1);
    EXPECT_EQ(M.D[7] & 0xFFFF, 0xFFFFu);
  }
}

TEST_F(Flow, DjnzBranchesFromTheEndOfItsOffsetField) {
  // A byte holding 0 becomes $FF and branches; the word variable form counts a word.
  for (bool word : {false, true}) {
    m.write(kCode, {0x2B, 0x05, uint8_t(word ? 0x08 : 0x06), 0x00, 0x20});
    m.ww(kBase + 0x20, 0);
    mc.call(addr::R_04217a, regs(kCode + 1), true);
    EXPECT_EQ(M.A[3], kCode + 2 + 5) << word;  // not from the end of the destination
    EXPECT_EQ(word ? m.rw(kBase + 0x20) : m.rb(kBase + 0x20), word ? 0xFFFFu : 0xFFu);
    EXPECT_EQ(m.rl(addr::g_loop_pc), kCode + 1);
  }
}

TEST_F(Flow, SwitchWithTheCaseTableOfItsDescription) {
  // At an even address X: SWITCH IMM8 7, n = 1, no pad, pairs (5, $10) and (7, $20).
  const Bytes table = {0x2E, 0x00, 0x07, 0x01, 0x00, 0x05, 0x00, 0x10, 0x00, 0x07, 0x00, 0x20};
  struct Case {
    int value;
    uint32_t to;  // from X
  };
  const Case cases[] = {{7, 0x2C}, {6, 12}, {5, 8 + 0x10}, {4, 12}, {8, 12}, {-1, 12}};
  for (const Case& c : cases) {
    Bytes b = table;
    b[2] = uint8_t(c.value);
    m.write(kCode, b);
    ASSERT_EQ(mc.call(addr::R_044b24, regs(kCode + 1), true).end, fx::CallEnd::Returned) << m.error();
    EXPECT_EQ(M.A[3], kCode + c.to) << c.value;
  }
  // At an odd address the count byte is followed by a pad byte; n = 0 is one pair.
  m.write(kCode + 1, {0x2E, 0x00, 0x12, 0x00, 0xEE, 0x00, 0x12, 0xFF, 0xF0});
  ASSERT_EQ(mc.call(addr::R_044b24, regs(kCode + 2), true).end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(M.A[3], kCode + 10 - 0x10);
  m.write(kCode + 2, {0x00, 0x13});
  ASSERT_EQ(mc.call(addr::R_044b24, regs(kCode + 2), true).end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(M.A[3], kCode + 10);
}

// The search stops at the first case above the value: a later equal case is never reached.
TEST_F(Flow, SwitchStopsAtTheFirstCaseAboveItsValue) {
  m.write(kCode, {0x2E, 0x00, 0x07, 0x01, 0x00, 0x09, 0x00, 0x10, 0x00, 0x07, 0x00, 0x20});
  ASSERT_EQ(mc.call(addr::R_044b24, regs(kCode + 1), true).end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(M.A[3], kCode + 12);
}

TEST_F(Flow, JumptabWithABias) {
  // At an odd address X: JUMPTAB IMM8 v, n = 2, a pad byte, bias -10, offsets at X + 7, X + 9, X + 11.
  const uint32_t x = kCode + 1;
  struct Case {
    int value;
    uint32_t to;  // from X
  };
  const Case cases[] = {{12, 13 + 0x30}, {13, 13}, {10, 9 + 0x10}, {11, 11 - 4}, {9, 13}};
  for (const Case& c : cases) {
    m.write(x, {0x2F, 0x00, uint8_t(c.value), 0x02, 0xAA, 0xFF, 0xF6, 0x00, 0x10, 0xFF, 0xFC, 0x00, 0x30});
    ASSERT_EQ(mc.call(addr::R_044b58, regs(x + 1), true).end, fx::CallEnd::Returned) << m.error();
    EXPECT_EQ(M.A[3], x + c.to) << c.value;
  }
  // D7 + bias wraps to a negative word: after the table.
  m.write(kCode, {0x2F, 0x02, 0x7F, 0xFF, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02});
  ASSERT_EQ(mc.call(addr::R_044b58, regs(kCode + 1), true).end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(M.A[3], kCode + 10);
}

TEST_F(Flow, YieldAndReturnEndTheRunThroughTheSameCode) {
  ASSERT_EQ(mc.call(addr::R_04282e, regs(kCode + 5), true).end, fx::CallEnd::Returned);
  EXPECT_EQ(M.A[7], it::kEndedRunSp);
  EXPECT_EQ(M.A[3], kCode + 5);
}

}  // namespace
