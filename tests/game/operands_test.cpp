// Operand items on hand-built instances: the entries, literals, the variable items of every scope and
// type, array elements, the numeric operators against a plain model of 16-bit arithmetic, expression
// groups with PUSH and RECALL, and the guards of the evaluation stack.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/value_model.h"
#include "tests/game/values.h"

namespace {

using fx::E;
using vt::kMaster;
using vt::kOther;
using vt::kSelf;
using vt::Model;
using vt::Op;

struct Items : vt::Values {};

constexpr uint32_t kFill = 0x13572468;  // a D7 that string items leave alone

TEST_F(Items, LiteralsAndTheirLengths) {
  struct Case {
    const char* what;
    E e;
    uint16_t value;
    size_t size;
  };
  const Case cases[] = {
      {"IMM8 $80 is sign-extended", fx::imm8(0x80), 0xFF80, 2},
      {"IMM8 $7F", fx::imm8(0x7F), 0x007F, 2},
      {"IMM16 $8000", fx::imm16(0x8000), 0x8000, 3},
      {"IMM16 $1234", fx::imm16(0x1234), 0x1234, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(item(c.e, kFill));
    EXPECT_EQ(d7(), c.value);
    EXPECT_EQ(a3(), vt::kCode + c.size);
  }
  // A word read from an odd address is the same word.
  m.write(vt::kCode + 1, fx::imm16(0xBEEF).b);
  ASSERT_EQ(mc.call(addr::R_045eba, regs(vt::kCode + 1), true).end, fx::CallEnd::Returned);
  EXPECT_EQ(d7(), 0xBEEF);
  EXPECT_EQ(a3(), vt::kCode + 4);
  // IMMSTR: the text and its NUL into the current buffer; D7 unchanged. An empty text is 2 bytes long.
  ASSERT_TRUE(item(fx::immstr("HELLO"), kFill));
  EXPECT_EQ(current(), "HELLO");
  EXPECT_EQ(M.D[7], kFill);
  EXPECT_EQ(a3(), vt::kCode + 7);
  ASSERT_TRUE(item(fx::immstr(""), kFill));
  EXPECT_EQ(current(), "");
  EXPECT_EQ(a3(), vt::kCode + 2);
}

TEST_F(Items, TheFourEntries) {
  m.write(vt::kCode, fx::imm(42).b);
  // R_045eb8: D6 := the old D7, D7 := the operand.
  ASSERT_EQ(mc.call(addr::R_045eb8, regs(vt::kCode, 0xAAAA0007, 0x5555), true).end, fx::CallEnd::Returned);
  EXPECT_EQ(d6(), 7);
  EXPECT_EQ(d7(), 42);
  // R_045eac: D6 := the operand, D7's low word as before.
  ASSERT_EQ(mc.call(addr::R_045eac, regs(vt::kCode, 0xAAAA0007, 0x5555), true).end, fx::CallEnd::Returned);
  EXPECT_EQ(d6(), 42);
  EXPECT_EQ(d7(), 7);
  EXPECT_EQ(M.A[7], it::kStack);
  // R_045ec6: the text that was current is the second string, intact; the new one is current.
  set_current("LEFT");
  m.write(vt::kCode, fx::immstr("RIGHT").b);
  ASSERT_EQ(mc.call(addr::R_045ec6, regs(), true).end, fx::CallEnd::Returned);
  EXPECT_EQ(m.rl(addr::g_string_buffers + 4), vt::kBuf0);
  EXPECT_EQ(m.rl(addr::g_string_buffers), vt::kBuf1);
  EXPECT_EQ(second(), "LEFT");
  EXPECT_EQ(current(), "RIGHT");
  EXPECT_EQ(a3(), vt::kCode + 7);
}

// Scalars of every scope and type. The running instance's word at +$60 holds the handle of the other
// instance.
TEST_F(Items, ScalarsOfEveryScopeAndType) {
  put_w(kSelf + 0x60, vt::kOtherHandle);
  struct Case {
    const char* what;
    E e;
    size_t size;
    std::function<void()> poke;
    int value;         // numbers
    const char* text;  // strings, else nullptr
  };
  const Case cases[] = {
      {"LVARB", fx::lvarb(0x10), 3, [&] { put_b(kSelf + 0x10, 0x80); }, -128, nullptr},
      {"LVARB $FFFF reads A6-1", fx::lvarb(0xFFFF), 3, [&] { put_b(kSelf - 1, 0x85); }, -123, nullptr},
      {"LVARW at an odd offset", fx::lvarw(0x11), 3, [&] { put_w(kSelf + 0x11, 0x1234); }, 0x1234, nullptr},
      {"LVARW of the header's handle", fx::lvarw(-0x0E), 3, [] {}, vt::kSelfHandle, nullptr},
      {"LVARS", fx::lvars(0x20), 3, [&] { put_s(kSelf + 0x20, "ABC"); }, 0, "ABC"},
      {"LVARB8 $FF reads A6+255", fx::lvarb8(0xFF), 2, [&] { put_b(kSelf + 0xFF, 0x7F); }, 127, nullptr},
      {"LVARW8", fx::lvarw8(0x40), 2, [&] { put_w(kSelf + 0x40, 0xBEEF); }, int16_t(0xBEEF), nullptr},
      {"LVARS8", fx::lvars8(0x80), 2, [&] { put_s(kSelf + 0x80, "B8 TEXT"); }, 0, "B8 TEXT"},
      {"GVARB", fx::gvarb(0x10), 3, [&] { put_b(kMaster + 0x10, 0xFE); }, -2, nullptr},
      {"GVARW", fx::gvarw(0x30), 3, [&] { put_w(kMaster + 0x30, 0x4321); }, 0x4321, nullptr},
      {"GVARS", fx::gvars(0x100), 3, [&] { put_s(kMaster + 0x100, "GLOBAL"); }, 0, "GLOBAL"},
      {"OVARB", fx::ovarb(0x60, 0x05), 5, [&] { put_b(kOther + 0x05, 0x81); }, -127, nullptr},
      {"OVARW", fx::ovarw(0x60, 0x22), 5, [&] { put_w(kOther + 0x22, 0x7FFF); }, 0x7FFF, nullptr},
      {"OVARS", fx::ovars(0x60, 0x200), 5, [&] { put_s(kOther + 0x200, "OTHER"); }, 0, "OTHER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.poke();
    ASSERT_TRUE(item(c.e, kFill));
    EXPECT_EQ(a3(), vt::kCode + c.size);
    if (c.text) {
      EXPECT_EQ(current(), c.text);
      EXPECT_EQ(M.D[7], kFill);
    } else {
      EXPECT_EQ(int16_t(d7()), c.value);
    }
  }
}

// An element's place by the rules, as a plain model: O + the last index times the element size, plus
// each further index (popped first: the one pushed last) times its stride, all in 16 bits, then taken
// as a signed displacement from the block's base.
uint32_t element(uint32_t base, int o, int size, int last, std::vector<int> pushed,
                 std::vector<int> strides) {
  uint16_t off = uint16_t(o + last * size);
  for (size_t k = 0; k < strides.size(); k++)
    off = uint16_t(off + pushed[pushed.size() - 1 - k] * strides[k]);
  return base + uint32_t(int32_t(int16_t(off)));
}

struct ArrayCase {
  const char* what;
  E e;
  size_t size;
  uint32_t block;  // where the array and its descriptor live
  int o, len;
  std::vector<int> strides, pushed;
  int last;
  char type;  // 'b', 'w', 's'
};

TEST_F(Items, ArrayElementsOfEveryScopeAndType) {
  put_w(kSelf + 0x10, vt::kOtherHandle);
  const ArrayCase cases[] = {
      {"LARRB, one dimension", fx::larrb(0x40), 3, kSelf, 0x40, 0, {}, {}, 5, 'b'},
      {"LARRW, one dimension: A6+$4A", fx::larrw(0x40), 3, kSelf, 0x40, 0, {}, {}, 5, 'w'},
      {"LARRS, L 20, S1 200", fx::larrs(0x100), 3, kSelf, 0x100, 20, {200}, {3}, 7, 's'},
      {"LARRB8, three dimensions", fx::larrb8(0x80), 2, kSelf, 0x80, 0, {10, 100}, {2, 3}, 4, 'b'},
      {"LARRW8, a negative stride", fx::larrw8(0xF0), 2, kSelf, 0xF0, 0, {-2}, {2}, 8, 'w'},
      {"LARRS8", fx::larrs8(0xC8), 2, kSelf, 0xC8, 3, {}, {}, 2, 's'},
      {"GARRB, a negative last index", fx::garrb(0x40), 3, kMaster, 0x40, 0, {16}, {2}, -3, 'b'},
      {"GARRW, an index that wraps", fx::garrw(0x300), 3, kMaster, 0x300, 0, {}, {}, 0x8001, 'w'},
      {"GARRS", fx::garrs(0x400), 3, kMaster, 0x400, 10, {40}, {1}, 2, 's'},
      {"OARRB, array $20 and H $10", fx::oarrb(0x20, 0x10), 5, kOther, 0x20, 0, {8}, {3}, 1, 'b'},
      {"OARRW, index -5", fx::oarrw(0x50, 0x10), 5, kOther, 0x50, 0, {}, {}, -5, 'w'},
      {"OARRS", fx::oarrs(0x600, 0x10), 5, kOther, 0x600, 4, {12, 120}, {1, 2}, 3, 's'},
      {"a product beyond 16 bits", fx::larrb(0x200), 3, kSelf, 0x200, 0, {0x5556}, {3}, 0, 'b'},
  };
  int n = 0;
  for (const ArrayCase& c : cases) {
    SCOPED_TRACE(c.what);
    descriptor(c.block, c.o, c.len, {});
    put_b(c.block + uint32_t(c.o) - 1, int(c.strides.size()));
    for (size_t k = 0; k < c.strides.size(); k++)
      put_w(c.block + uint32_t(c.o) - 4 - 2 * uint32_t(k), c.strides[k]);
    // A descriptor of the running instance at the same offset, which the global and other-instance
    // kinds must not read.
    if (c.block != kSelf) descriptor(kSelf, c.o, 99, {1000});
    int size = c.type == 'b' ? 1 : c.type == 'w' ? 2 : c.len;
    uint32_t at = element(c.block, c.o, size, c.last, c.pushed, c.strides);
    std::string text = "ELEMENT" + std::to_string(n++);
    if (c.type == 'b') put_b(at, 0x9C);
    if (c.type == 'w') put_w(at, 0x7E57);
    if (c.type == 's') put_s(at, text);
    a4_ = addr::g_eval_stack;
    for (int v : c.pushed) {
      a4_ -= 2;
      put_w(a4_, v);
    }
    ASSERT_TRUE(item(c.e, uint32_t(c.last) & 0xFFFF));
    EXPECT_EQ(a3(), vt::kCode + c.size);
    EXPECT_EQ(a4(), addr::g_eval_stack);  // every further index popped
    if (c.type == 'b') {
      EXPECT_EQ(d7(), 0xFF9C);
    } else if (c.type == 'w') {
      EXPECT_EQ(d7(), 0x7E57);
    } else {
      EXPECT_EQ(current(), text);
      EXPECT_EQ(M.D[7], uint32_t(uint16_t(c.last)) * uint32_t(c.len));  // the index times L
    }
  }
}

TEST_F(Items, AStringArrayNeverDimensionedReadsTheTextAtItsOffset) {
  put_s(kSelf + 0x140, "FIRST");
  for (int index : {0, 1, 9, -4}) {
    ASSERT_TRUE(item(fx::larrs(0x140), uint32_t(index) & 0xFFFF));
    EXPECT_EQ(current(), "FIRST");
    EXPECT_EQ(M.D[7], 0u);
  }
}

TEST_F(Items, IndicesPushedInAnExpressionPairWithTheStridesInOrder) {
  // A string array with L 20 and S1 200: 3 pushed and 7 as the value reads O + 140 + 600, leaves 140
  // in D7 and the stack one word higher.
  descriptor(kSelf, 0x100, 20, {200});
  put_s(kSelf + 0x100 + 740, "SEVEN");
  ASSERT_TRUE(item(fx::expr({3, fx::push(), 7, fx::larrs(0x100)})));
  EXPECT_EQ(current(), "SEVEN");
  EXPECT_EQ(d7(), 140);
  EXPECT_EQ(a4(), addr::g_eval_stack);
  // (i1, i2, i3) of a byte array: i1 and i2 pushed in that order, i2 pairs with S1.
  descriptor(kSelf, 0x40, 0, {6, 60});
  put_b(kSelf + 0x40 + 3 + 2 * 6 + 1 * 60, 0x55);
  ASSERT_TRUE(item(fx::expr({1, fx::push(), 2, fx::push(), 3, fx::larrb(0x40)})));
  EXPECT_EQ(d7(), 0x55);
  EXPECT_EQ(a4(), addr::g_eval_stack);
}

TEST_F(Items, DimWritesTheDescriptorOnly) {
  for (uint32_t a = kSelf + 0x30; a < kSelf + 0x48; a++) put_b(a, 0xEE);
  fx::Script s;
  s.dim(0x40, 9, {30, 300});
  ASSERT_TRUE(run(s));
  EXPECT_EQ(b(kSelf + 0x3F), 2);
  EXPECT_EQ(m.rb(kSelf + 0x3E), 9u);
  EXPECT_EQ(w(kSelf + 0x3C), 30);
  EXPECT_EQ(w(kSelf + 0x3A), 300);
  EXPECT_EQ(m.rb(kSelf + 0x3D - 4), 0xEEu);  // below S2
  EXPECT_EQ(m.rb(kSelf + 0x40), 0xEEu);      // the elements
  // Without strides only n and L.
  fx::Script one;
  one.dim(0x44, 16, {});
  ASSERT_TRUE(run(one));
  EXPECT_EQ(m.rb(kSelf + 0x43), 0u);
  EXPECT_EQ(m.rb(kSelf + 0x42), 16u);
  EXPECT_EQ(m.rb(kSelf + 0x41), 0xEEu);
}

// --- Operators, against the rules as a plain model.

TEST_F(Items, EveryOperatorAgainstTheModel) {
  const int16_t values[] = {0, 1, -1, 2, -2, 7, -7, 300, 0xFF, 0x0FF0, 32767, -32768, -32767};
  for (int op = vt::AND; op <= vt::MUL; op++)
    for (int16_t l : values)
      for (int16_t r : values) {
        if ((op == vt::MOD || op == vt::DIV) && r == 0) continue;
        SCOPED_TRACE(::testing::Message() << l << " " << vt::kOpNames[op] << " " << r);
        ASSERT_TRUE(item(fx::expr({E(l), vt::op_item(Op(op), E(r))})));
        Model want = vt::model(Op(op), l, r);
        EXPECT_EQ(d7(), want.d7);
        EXPECT_EQ(d6(), want.d6);
        if (want.full7) { EXPECT_EQ(M.D[7], want.d7_32); }
        if (want.full6) { EXPECT_EQ(M.D[6], want.d6_32); }
      }
}

// The examples the rules give, worked by hand.
TEST_F(Items, WorkedExamplesOfTheOperators) {
  struct Case {
    E e;
    uint16_t d7;
  };
  const Case cases[] = {
      {fx::expr({3, fx::plus(4), fx::mul(5)}), 35},  // no precedence
      {fx::expr({32767, fx::plus(1)}), 0x8000},
      {fx::expr({-32768, fx::minus(1)}), 32767},
      {fx::expr({300, fx::mul(300)}), 24464},
      {fx::expr({-7, fx::div(2)}), uint16_t(-3)},
      {fx::expr({-7, fx::mod(2)}), uint16_t(-1)},
      {fx::expr({7, fx::div(-2)}), uint16_t(-3)},
      {fx::expr({7, fx::mod(-2)}), 1},
      {fx::expr({-32768, fx::div(-1)}), 0x8000},
      {fx::expr({-32768, fx::mod(-1)}), 0xFFFF},
      {fx::expr({5, fx::eq(5)}), 0xFFFF},  // true is $FFFF, not 1
      {fx::expr({-1, fx::lt(1)}), 0xFFFF},
      {fx::expr({fx::imm16(0x8000), fx::gt(0x7FFF)}), 0},
      {fx::expr({-1, fx::and_(1)}), 1},
      {fx::expr({0, fx::xnor(0)}), 0xFFFF},
      {fx::expr({fx::imm16(0xFF00), fx::xor_(0x0FF0)}), 0xF0F0},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(item(c.e));
    EXPECT_EQ(d7(), c.d7);
  }
  // 300 MUL 300: 90,000 = $15F90, the high word 1.
  ASSERT_TRUE(item(fx::expr({300, fx::mul(300)})));
  EXPECT_EQ(M.D[7] >> 16, 1u);
}

TEST(Division, ByZeroStopsAtTheDivision) {
  struct Case {
    E e;
    uint32_t pc;
    int16_t d6;  // the dividend, sign-extended before the division
  };
  const Case cases[] = {
      {fx::expr({7, fx::div(0)}), addr::E_046272, 7},
      {fx::expr({-5, fx::mod(0)}), addr::E_046264, -5},
      // A group as the divisor runs its own MINUS, whose result replaces the left value in D6.
      {fx::expr({-5, fx::div(fx::expr({3, fx::minus(3)}))}), addr::E_046272, 0},
  };
  for (const Case& c : cases) {
    it::Machine fresh;
    fx::Headless& h = fresh.m();
    h.write(vt::kCode, c.e.b);
    fx::Regs r = fresh.script_regs(kSelf, vt::kCode, vt::kSp0);
    ASSERT_EQ(fresh.call(addr::R_045eba, r, true).end, fx::CallEnd::Stopped);
    char want[80];
    snprintf(want, sizeof want, "An unexpected CPU exception (stacked PC $%06X).", c.pc);
    EXPECT_EQ(h.message(), want);
    // D6 was sign-extended before the division, and nothing else changed.
    EXPECT_EQ(M.D[6], uint32_t(int32_t(c.d6)));
    EXPECT_EQ(uint16_t(M.D[7]), 0);
  }
}

// --- Groups, PUSH and RECALL.

TEST_F(Items, GroupsEvaluateLeftToRightAndParenthesesGoThroughTheStack) {
  struct Case {
    const char* what;
    E e;
    uint16_t d7;
  };
  const Case cases[] = {
      {"2 PLUS 3 MUL 4", fx::expr({2, fx::plus(3), fx::mul(4)}), 20},
      {"10 - (2 * 3) with PUSH and RECALL",
       fx::expr({10, fx::push(), 2, fx::mul(3), fx::minus(fx::recall())}), 4},
      {"a group as the right item: D6 not saved", fx::expr({10, fx::minus(fx::expr({2, fx::mul(3)}))}),
       uint16_t(-4)},
      {"a group without an operator keeps D6", fx::expr({1, fx::plus(fx::expr({2}))}), 3},
      {"one item", fx::expr({fx::imm16(0x1234)}), 0x1234},
      {"PUSH then PLUS RECALL: the value with itself", fx::expr({5, fx::push(), fx::plus(fx::recall())}), 10},
      {"100 - 7 * 6", fx::expr({100, fx::push(), 7, fx::mul(6), fx::minus(fx::recall())}), 58},
      {"1 * (2 + 3)",
       fx::expr({1, fx::push(), 2, fx::push(), 3, fx::plus(fx::recall()), fx::mul(fx::recall())}), 5},
      {"groups nested three deep", fx::expr({fx::expr({fx::expr({9})}), fx::plus(1)}), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(item(c.e, 0x5555, 0x6666));
    EXPECT_EQ(d7(), c.d7);
    EXPECT_EQ(a3(), vt::kCode + c.e.b.size());
    EXPECT_EQ(a4(), addr::g_eval_stack);
  }
  // An empty group leaves D7 as it was.
  ASSERT_TRUE(item(fx::expr({}), 0xABCD5555));
  EXPECT_EQ(M.D[7], 0xABCD5555u);
  // ENDEXPR changes no flag: called by itself it drops the call's return address and comes back
  // through the next one, with N, Z, V and C as they were.
  for (int sr : {0x000F, 0x0000, 0x0004, 0x0008}) {
    fx::Regs r = regs();
    r.sr = sr;
    ASSERT_EQ(mc.call(addr::R_046798, r, true).end, fx::CallEnd::Returned);
    EXPECT_EQ(M.A[7], it::kStack + 4);
    EXPECT_EQ(M.N << 3 | M.Z << 2 | M.V << 1 | M.C, sr);
  }
}

TEST_F(Items, PushAndRecall) {
  // RECALL with D6 = 7 and 9 on top: D7 = 7, D6 = 9, one word fewer; N and Z from the word popped.
  stack({1, 9});
  ASSERT_TRUE(item(fx::recall(), 0xAAAA0000, 0xBBBB0007));
  EXPECT_EQ(M.D[7], 0xAAAA0007u);
  EXPECT_EQ(M.D[6], 0xBBBB0009u);
  EXPECT_EQ(a4(), addr::g_eval_stack - 2);
  EXPECT_FALSE(M.N);
  EXPECT_FALSE(M.Z);
  stack({0});
  ASSERT_TRUE(item(fx::recall()));
  EXPECT_TRUE(M.Z);
  stack({-32768});
  ASSERT_TRUE(item(fx::recall()));
  EXPECT_TRUE(M.N);
  // PUSH: D7's low word on the stack, D7 and D6 unchanged, N from it, V and C clear.
  stack({});
  ASSERT_TRUE(item(fx::push(), 0x12348000, 0x77));
  EXPECT_EQ(a4(), addr::g_eval_stack - 2);
  EXPECT_EQ(m.rw(addr::g_eval_stack - 2), 0x8000u);
  EXPECT_EQ(M.D[7], 0x12348000u);
  EXPECT_EQ(M.D[6], 0x77u);
  EXPECT_TRUE(M.N);
  EXPECT_FALSE(M.V || M.C);
}

// --- The evaluation stack's guards.

struct Guards : vt::Values {
  fx::Bytes below() const { return m.read(addr::g_eval_stack_area - 8, 8); }
  void expect_stop(const char* what, uint32_t pc) {
    EXPECT_EQ(m.message(), std::string("The script's evaluation stack ") + what + ".");
    char at[16];
    snprintf(at, sizeof at, "PC=$%06X", pc);
    EXPECT_NE(m.error().find(at), std::string::npos) << m.error();
  }
};

TEST_F(Guards, OneHundredAndTwentySixWordsFit) {
  std::vector<E> pushes(126, fx::push());
  E group(fx::Bytes{0x38});
  for (const E& p : pushes) group.b.insert(group.b.end(), p.b.begin(), p.b.end());
  group.b.push_back(0x3A);
  ASSERT_TRUE(item(group, 0x1111));
  EXPECT_EQ(a4(), addr::g_eval_stack_area);
  EXPECT_EQ(addr::g_eval_stack - addr::g_eval_stack_area, 252u);
}

TEST_F(Guards, APushOnTheFullStackStopsBeforeItWrites) {
  fx::Bytes before = below();
  a4_ = addr::g_eval_stack_area;
  EXPECT_FALSE(item(fx::push(), 0x4E75));
  expect_stop("overflowed", addr::R_046788);
  EXPECT_EQ(below(), before);  // the image data below the stack as it was
  EXPECT_EQ(a4(), addr::g_eval_stack_area);
}

TEST_F(Guards, APopFromTheEmptyStackStops) {
  EXPECT_FALSE(item(fx::recall()));
  expect_stop("underflowed", addr::R_04678c + 2);
}

TEST_F(Guards, AnArrayItemThatPopsAMissingIndexStops) {
  descriptor(kSelf, 0x40, 0, {4});
  EXPECT_FALSE(item(fx::larrb(0x40), 1));
  EXPECT_EQ(m.message(), "The script's evaluation stack underflowed.");
}

TEST_F(Guards, AStackPointerOutsideTheStackStops) {
  a4_ = addr::g_eval_stack + 2;
  EXPECT_FALSE(item(fx::push()));
  EXPECT_EQ(m.message(), "The script's evaluation stack underflowed.");
}

TEST_F(Guards, LoadsOfAnOverlongTextAreCutAt255Characters) {
  std::string longer(300, 'x');
  put_s(kSelf + 0x400, longer);
  put_b(vt::kBuf1, 'Q');  // the buffer after the current one
  ASSERT_TRUE(item(fx::lvars(0x400)));
  EXPECT_EQ(current(), std::string(255, 'x'));
  EXPECT_EQ(m.rb(vt::kBuf1), uint32_t('Q'));
  // 255 characters fit whole.
  put_s(kSelf + 0x400, std::string(255, 'y'));
  ASSERT_TRUE(item(fx::lvars(0x400)));
  EXPECT_EQ(current(), std::string(255, 'y'));
}

}  // namespace
