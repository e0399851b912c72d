// The assignment statements and the small statements on hand-built instances, run through the statement
// loop: LET, EVAL, ADDTO and SUBFROM with what they leave in D6 and D7; POKEDATA, POKE6 and SETHDR2; the
// statements that evaluate operands and keep nothing; VIEWFLAGS; the empty routine the vertical-blank
// work calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/game/trace_run.h"
#include "tests/game/values.h"

namespace {

using fx::E;
using vt::kMaster;
using vt::kSelf;

struct Stmt : vt::Values {};

TEST_F(Stmt, LetLeavesThePreviousValueInD6) {
  fx::Script s;
  s.let(5, fx::lvarw(0x10));
  ASSERT_TRUE(run(s, 0x1111, 0x2222));
  EXPECT_EQ(w(kSelf + 0x10), 5);
  EXPECT_EQ(d6(), 0x1111);
  EXPECT_EQ(d7(), 5);
}

TEST_F(Stmt, TheBytesOfALetOfFiveIntoAWordVariable) {
  // $1E $00 $05 $08 $00 $0C: LET IMM8 5, LVARW 12.
  m.write(vt::kCode, {0x1E, 0x00, 0x05, 0x08, 0x00, 0x0C});
  ASSERT_EQ(mc.call(addr::R_0422ea, regs(vt::kCode + 1), true).end, fx::CallEnd::Returned);
  EXPECT_EQ(w(kSelf + 12), 5);
  EXPECT_EQ(a3(), vt::kCode + 6);
}

TEST_F(Stmt, TwoEvalsLeaveTheFirstValueInD6AndTheSecondInD7) {
  fx::Script s;
  s.eval(11).eval(-22);
  ASSERT_TRUE(run(s));
  EXPECT_EQ(d6(), 11);
  EXPECT_EQ(int16_t(d7()), -22);
}

TEST_F(Stmt, AddtoAndSubfromWrap) {
  struct Case {
    const char* what;
    fx::Script s;
    uint32_t at;
    char type;
    int before, after;
  };
  fx::Script s1, s2, s3, s4;
  s1.addto(1, fx::lvarb(0x10));
  s2.addto(1, fx::lvarw(0x20));
  s3.subfrom(5, fx::lvarw(0x20));
  s4.subfrom(-32768, fx::lvarw(0x20));
  const Case cases[] = {
      {"ADDTO 1 to a byte holding 127", s1, kSelf + 0x10, 'b', 127, -128},
      {"ADDTO 1 to a word holding 32767", s2, kSelf + 0x20, 'w', 32767, -32768},
      {"SUBFROM 5 from a word holding 3", s3, kSelf + 0x20, 'w', 3, -2},
      {"SUBFROM -32768 from 0", s4, kSelf + 0x20, 'w', 0, -32768},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    if (k.type == 'b')
      put_b(k.at, k.before);
    else
      put_w(k.at, k.before);
    ASSERT_TRUE(run(k.s));
    EXPECT_EQ(k.type == 'b' ? int(b(k.at)) : int(w(k.at)), k.after);
  }
  // SUBFROM negates only D7's low word.
  fx::Script e;
  e.subfrom(E(fx::Bytes{0x14, 0x30}), fx::lvarw(0x22));  // SUBFROM LVARW8 $30 from LVARW $22
  put_w(kSelf + 0x30, 4);
  put_w(kSelf + 0x22, 10);
  ASSERT_TRUE(run(e, 0xABCD0000));
  EXPECT_EQ(w(kSelf + 0x22), 6);
  EXPECT_EQ(M.D[7], 0xABCDFFFCu);
}

TEST_F(Stmt, SubfromAStringAppends) {
  put_s(kSelf + 0x40, "AB");
  fx::Script s;
  s.subfrom(fx::immstr("CD"), fx::lvars(0x40));
  ASSERT_TRUE(run(s));
  EXPECT_EQ(m.cstr(kSelf + 0x40), "ABCD");
}

TEST_F(Stmt, ALetOfATextMovesItToTheStoreSourceAndFreesTheOldSourceForTheNextText) {
  fx::Script s;
  s.let(fx::immstr("FIRST"), fx::lvars(0x40));
  ASSERT_TRUE(run(s));
  EXPECT_EQ(m.cstr(kSelf + 0x40), "FIRST");
  EXPECT_EQ(m.rl(addr::g_string_buffers + 8), vt::kBuf0);  // the buffer that held the text
  EXPECT_EQ(m.rl(addr::g_string_buffers), vt::kBuf2);      // the store source before
  fx::Script t;
  t.eval(fx::immstr("NEXT"));
  ASSERT_TRUE(run(t));
  EXPECT_EQ(m.cstr(vt::kBuf2), "NEXT");
  EXPECT_EQ(m.cstr(vt::kBuf0), "FIRST");
}

TEST_F(Stmt, PokedataCopiesItsBytesIntoTheRecord) {
  // O = -4, n = 1: the main-thread state byte.
  fx::Script s;
  s.pokedata(-4, {0x42});
  ASSERT_TRUE(run(s));
  EXPECT_EQ(m.rb(kSelf - 4), 0x42u);
  // n = 3 at O = 10: bytes 10 to 12; the statement is 8 bytes long.
  put_b(kSelf + 13, 0x77);
  m.write(vt::kCode, {0x6F, 0x00, 0x0A, 0x00, 0x03, 0xA1, 0xA2, 0xA3});
  ASSERT_EQ(mc.call(addr::R_044cd8, regs(vt::kCode + 1), true).end, fx::CallEnd::Returned);
  EXPECT_EQ(m.read(kSelf + 10, 4), (fx::Bytes{0xA1, 0xA2, 0xA3, 0x77}));
  EXPECT_EQ(a3(), vt::kCode + 8);
  // A count of 0 copies nothing and the statement is 5 bytes long.
  fx::Bytes before = m.read(kSelf - 0x40, 0x100);
  m.write(vt::kCode, {0x6F, 0x00, 0x00, 0x00, 0x00, 0x99});
  ASSERT_EQ(mc.call(addr::R_044cd8, regs(vt::kCode + 1), true).end, fx::CallEnd::Returned);
  EXPECT_EQ(a3(), vt::kCode + 5);
  EXPECT_EQ(m.read(kSelf - 0x40, 0x100), before);
}

TEST_F(Stmt, Poke6AndSethdr2) {
  m.write(vt::kCode, {0x91, 0x00, 0x71, 1, 2, 3, 4, 5, 6});  // POKE6 at A6+$71
  ASSERT_EQ(mc.call(addr::R_045d42, regs(vt::kCode + 1), true).end, fx::CallEnd::Returned);
  EXPECT_EQ(m.read(kSelf + 0x70, 8), (fx::Bytes{0, 1, 2, 3, 4, 5, 6, 0}));
  EXPECT_EQ(a3(), vt::kCode + 9);
  fx::Script s;
  s.sethdr2(0xAB, 0xCD);
  ASSERT_TRUE(run(s));
  EXPECT_EQ(m.rw(kSelf - 0x22), 0xABCDu);
}

TEST_F(Stmt, TheIgnoreStatementsEvaluateEveryOperandInOrder) {
  // Each PUSH puts D7 on the stack: the words show which values were evaluated, and in which order.
  fx::Script s;
  s.ignore2(1, fx::push())
      .ignore4(2, fx::push(), 3, fx::push())
      .ignore1(fx::expr({4, fx::push()}))
      .ignore8(5, fx::push(), 6, fx::push(), 7, fx::push(), 8, fx::push());
  ASSERT_TRUE(run(s));
  ASSERT_EQ(a4(), addr::g_eval_stack - 2 * 8);
  for (int k = 1; k <= 8; k++) EXPECT_EQ(w(addr::g_eval_stack - 2 * uint32_t(k)), k);
  EXPECT_EQ(d7(), 8);  // the last value
}

// VIEWFLAGS on the instance's View, a record in the master's variables with its anchor node.
struct Viewflags : vt::Values {
  static constexpr int kView = 0x200;
  void SetUp() override {
    vt::Values::SetUp();
    put_w(kSelf + it::hdr::kView, kView);
    put_b(kMaster + kView + 1, 0xA5);  // mode: bits 3 and 4 clear
  }
  fx::Script flags(E first) {
    fx::Script s;
    s.viewflags(first, 2, 3, 4, 5, 6);
    return s;
  }
};

TEST_F(Viewflags, ZeroClearsBitsThreeAndFour) {
  put_b(kMaster + kView + 1, 0xFF);
  ASSERT_TRUE(run(flags(0)));
  EXPECT_EQ(m.rb(kMaster + kView + 1), 0xE7u);
  EXPECT_EQ(d6(), 5);
  EXPECT_EQ(d7(), 6);
}

TEST_F(Viewflags, WithoutAViewNothingChanges) {
  for (int view : {-2, 0}) {
    put_w(kSelf + it::hdr::kView, view);
    put_b(kMaster + 1, 0x5A);
    ASSERT_TRUE(run(flags(1)));
    EXPECT_EQ(m.rb(kMaster + kView + 1), 0xA5u);
    EXPECT_EQ(m.rb(kMaster + 1), 0x5Au);
    EXPECT_EQ(d6(), 5);
    EXPECT_EQ(d7(), 6);
  }
}

// Set, the bits go into the mode and the mode is handed to R_042912, which copies it to the anchor node.
TEST_F(Viewflags, NonZeroSetsBitsThreeAndFourAndHandsTheViewOn) {
  fx::Script s = flags(-1);
  s.yield();
  m.write(vt::kCode, vt::code_of(s));
  fx::CallResult r = mc.call(addr::R_04200a, regs(), true);
  EXPECT_EQ(m.rb(kMaster + kView + 1), 0xBDu);
  bool world = false;  // the View routine R_042912 belongs to the world's code, which may not exist yet
  for (int k = 0; k < tx_region_count; k++) world = world || tx_regions[k].start == 0x42912;
  if (world) {
    EXPECT_EQ(r.end, fx::CallEnd::Returned);
  } else {
    ASSERT_EQ(r.end, fx::CallEnd::Stopped);
    EXPECT_EQ(m.message(), "The game jumped to $042912, which is not recompiled code.");
    EXPECT_EQ(M.A[0], kMaster + kView);
  }
}

// HOOK3 with 1, 2, 3 reaches the hook with D0 = 2, D1 = 1, D2 = 3; the hook changes nothing.
TEST_F(Stmt, Hook3HandsItsValuesToTheHook) {
  m.write(vt::kCode, {0x00, 1, 0x00, 2, 0x00, 3});
  trace::Run r = trace::call(addr::R_042748, regs(vt::kCode), {addr::R_040c86});
  ASSERT_EQ(r.end, fx::CallEnd::Returned);
  ASSERT_EQ(r.standins.size(), 1u);
  EXPECT_EQ(r.standins[0].d0 & 0xFFFF, 2u);
  EXPECT_EQ(r.standins[0].d1 & 0xFFFF, 1u);
  EXPECT_EQ(M.D[0] & 0xFFFF, 2u);
  EXPECT_EQ(M.D[1] & 0xFFFF, 1u);
  EXPECT_EQ(M.D[2] & 0xFFFF, 3u);
  EXPECT_EQ(a3(), vt::kCode + 6);
  EXPECT_EQ(M.A[7], it::kStack);
}

// HOOKGET right after a statement that left D0 = 5, D1 = 6, D2 = 7 stores 5, 6 and 7, in that order.
TEST_F(Stmt, HookgetStoresWhatTheHookLeavesInD0D1AndD2) {
  m.write(vt::kCode, {0x08, 0x00, 0x10, 0x08, 0x00, 0x12, 0x36, 0x08, 0x00, 0x14});  // the third: DPUSH
  fx::Regs r = regs(vt::kCode);
  r.d[0] = 0xAAAA0005;
  r.d[1] = 0xBBBB0006;
  r.d[2] = 0xCCCC0007;
  trace::Run run = trace::call(addr::R_042768, r, {addr::R_040c88});
  ASSERT_EQ(run.end, fx::CallEnd::Returned);
  ASSERT_EQ(run.standins.size(), 1u);
  EXPECT_EQ(w(kSelf + 0x10), 5);
  EXPECT_EQ(w(kSelf + 0x12), 6);
  EXPECT_EQ(w(addr::g_eval_stack - 2), 7);  // the third went to DPUSH
  EXPECT_EQ(a4(), addr::g_eval_stack - 2);
  EXPECT_EQ(a3(), vt::kCode + 7);
  EXPECT_EQ(M.A[7], it::kStack);
  // Three stores, three swaps: the current and store-source pointers end swapped.
  EXPECT_EQ(m.rl(addr::g_string_buffers), vt::kBuf2);
  EXPECT_EQ(m.rl(addr::g_string_buffers + 8), vt::kBuf0);
}

TEST_F(Stmt, TheVoiceHookReturnsAtOnce) {
  fx::Regs r = regs(vt::kCode, 0x12345678, 0x9ABCDEF0);
  fx::CallResult c = mc.call(addr::R_044b88, r, true);
  ASSERT_EQ(c.end, fx::CallEnd::Returned);
  EXPECT_EQ(M.D[7], 0x12345678u);
  EXPECT_EQ(M.D[6], 0x9ABCDEF0u);
  EXPECT_EQ(M.A[3], vt::kCode);
  EXPECT_EQ(M.A[7], it::kStack);
}

}  // namespace
