// Destinations on hand-built instances: every variable kind stored into and added to, the flags and D7
// each leaves, DPUSH, DINDEX with its index group, ENDEXPR as a destination, string stores and appends
// with their cut at 255 characters, and DJNZ on the destinations whose flags it reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/game/values.h"

namespace {

using fx::D;
using fx::E;
using vt::kMaster;
using vt::kOther;
using vt::kSelf;

struct Dest : vt::Values {
  void SetUp() override {
    vt::Values::SetUp();
    put_w(kSelf + 0x60, vt::kOtherHandle);  // the handle variable of the other-instance kinds
  }
};

// A number destination: where the byte or word lies and what a store and an add of the value leave.
struct NumberCase {
  const char* what;
  D d;
  size_t size;
  uint32_t at;
  char type;  // 'b' or 'w'
};

TEST_F(Dest, EveryNumberKindStoresAndAdds) {
  const NumberCase cases[] = {
      {"LVARB", fx::lvarb(0x10), 3, kSelf + 0x10, 'b'},
      {"LVARB $FFFF writes A6-1", fx::lvarb(0xFFFF), 3, kSelf - 1, 'b'},
      {"LVARW at an odd offset", fx::lvarw(0x13), 3, kSelf + 0x13, 'w'},
      {"LVARW into the header", fx::lvarw(-0x22), 3, kSelf - 0x22, 'w'},
      {"LVARB8 $FF writes A6+255", fx::lvarb8(0xFF), 2, kSelf + 0xFF, 'b'},
      {"LVARW8", fx::lvarw8(0x40), 2, kSelf + 0x40, 'w'},
      {"GVARB", fx::gvarb(0x10), 3, kMaster + 0x10, 'b'},
      {"GVARW", fx::gvarw(-0x30 + 0x100), 3, kMaster + 0xD0, 'w'},
      {"OVARB", fx::ovarb(0x60, 0x07), 5, kOther + 0x07, 'b'},
      {"OVARW into the other instance", fx::ovarw(0x60, 0x22), 5, kOther + 0x22, 'w'},
  };
  struct Value {
    int before, value;
  };
  const Value values[] = {{0, 5}, {0x7F, 1}, {0xFF, 1}, {0x7FFF, 1}, {0xFFFF, 1}, {0x1234, 300}, {3, -5}};
  for (const NumberCase& c : cases)
    for (const Value& v : values)
      for (bool add : {false, true}) {
        SCOPED_TRACE(::testing::Message()
                     << c.what << (add ? " add " : " store ") << v.value << " to " << v.before);
        if (c.type == 'b')
          put_b(c.at, v.before);
        else
          put_w(c.at, v.before);
        uint32_t d7 = 0xCAFE0000u | (uint32_t(v.value) & 0xFFFF);
        ASSERT_TRUE(store(c.d, d7, add));
        EXPECT_EQ(a3(), vt::kCode + c.size);
        EXPECT_EQ(M.D[7], d7);  // unchanged
        // The 68000's rules for a MOVE and an ADD of the byte or word.
        uint32_t mask = c.type == 'b' ? 0xFF : 0xFFFF, sign = c.type == 'b' ? 0x80 : 0x8000;
        uint32_t old = uint32_t(v.before) & mask, val = uint32_t(v.value) & mask;
        uint32_t sum = old + val, got = add ? sum & mask : val;
        EXPECT_EQ(c.type == 'b' ? m.rb(c.at) : m.rw(c.at), got);
        EXPECT_EQ(M.Z, got == 0);
        EXPECT_EQ(M.N, (got & sign) != 0);
        if (add) {
          EXPECT_EQ(M.C, sum > mask);
          EXPECT_EQ(M.X, sum > mask);
          EXPECT_EQ(M.V, ((old ^ got) & (val ^ got) & sign) != 0);
        } else {
          EXPECT_FALSE(M.V || M.C);
        }
      }
}

TEST_F(Dest, TheWorkedExamplesOfTheAddsFlags) {
  struct Case {
    D d;
    uint32_t at;
    int before;
    int n, z, v, c;
  };
  const Case cases[] = {
      {fx::lvarb(0x10), kSelf + 0x10, 0x7F, 1, 0, 1, 0},  // $7F + 1 = $80
      {fx::lvarb(0x10), kSelf + 0x10, 0xFF, 0, 1, 0, 1},  // $FF + 1 = 0, X as C
      {fx::lvarw(0x20), kSelf + 0x20, 0x7FFF, 1, 0, 1, 0},
      {fx::lvarw(0x20), kSelf + 0x20, 0xFFFF, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    if (c.at == kSelf + 0x10)
      put_b(c.at, c.before);
    else
      put_w(c.at, c.before);
    ASSERT_TRUE(store(c.d, 1, true));
    EXPECT_EQ(M.N, c.n);
    EXPECT_EQ(M.Z, c.z);
    EXPECT_EQ(M.V, c.v);
    EXPECT_EQ(M.C, c.c);
    EXPECT_EQ(M.X, c.c);
  }
  // A byte store keeps the low byte: 300 leaves 44.
  ASSERT_TRUE(store(fx::lvarb(0x10), 300));
  EXPECT_EQ(m.rb(kSelf + 0x10), 44u);
}

// Array destinations written without DINDEX: the last index in D7, further indices and, for the
// numeric kinds, the value word below them on the stack.
struct ArrayDest {
  const char* what;
  D d;
  size_t size;
  uint32_t block;
  int o, len;
  std::vector<int> strides;
  char type;
};

TEST_F(Dest, EveryArrayKindTakesItsIndicesAndValueFromTheStack) {
  const ArrayDest cases[] = {
      {"LARRB", fx::larrb(0x100), 3, kSelf, 0x100, 0, {10}, 'b'},
      {"LARRW", fx::larrw(0x100), 3, kSelf, 0x100, 0, {10}, 'w'},
      {"LARRS", fx::larrs(0x200), 3, kSelf, 0x200, 16, {100}, 's'},
      {"LARRB8", fx::larrb8(0x80), 2, kSelf, 0x80, 0, {7}, 'b'},
      {"LARRW8", fx::larrw8(0x80), 2, kSelf, 0x80, 0, {7}, 'w'},
      {"LARRS8", fx::larrs8(0xA0), 2, kSelf, 0xA0, 8, {40}, 's'},
      {"GARRB", fx::garrb(0x100), 3, kMaster, 0x100, 0, {12}, 'b'},
      {"GARRW", fx::garrw(0x100), 3, kMaster, 0x100, 0, {12}, 'w'},
      {"GARRS", fx::garrs(0x300), 3, kMaster, 0x300, 20, {200}, 's'},
      {"OARRB", fx::oarrb(0x100, 0x60), 5, kOther, 0x100, 0, {9}, 'b'},
      {"OARRW", fx::oarrw(0x100, 0x60), 5, kOther, 0x100, 0, {9}, 'w'},
      {"OARRS", fx::oarrs(0x400, 0x60), 5, kOther, 0x400, 12, {60}, 's'},
  };
  for (const ArrayDest& c : cases)
    for (bool add : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.what << (add ? " add" : " store"));
      descriptor(c.block, c.o, c.len, {});
      put_b(c.block + uint32_t(c.o) - 1, 1);
      put_w(c.block + uint32_t(c.o) - 4, c.strides[0]);
      // A different descriptor of the running instance at the same offset.
      if (c.block != kSelf) {
        put_b(kSelf + uint32_t(c.o) - 1, 0);
        put_b(kSelf + uint32_t(c.o) - 2, 1);
      }
      const int last = 3, before = 2;  // element (2, 3)
      int size = c.type == 'b' ? 1 : c.type == 'w' ? 2 : c.len;
      uint32_t at = c.block + uint32_t(c.o + last * size + before * c.strides[0]);
      if (c.type == 's') {
        put_s(at, "AB");
        put_s(m.rl(addr::g_string_buffers), "CD");  // the text the statement evaluated
        stack({before});
      } else {
        if (c.type == 'b') put_b(at, 0x40);
        if (c.type == 'w') put_w(at, 0x4000);
        stack({0x0123, before});  // the value word below the index
      }
      ASSERT_TRUE(store(c.d, last, add));
      EXPECT_EQ(a3(), vt::kCode + c.size);
      EXPECT_EQ(a4(), addr::g_eval_stack);
      if (c.type == 'b') {
        EXPECT_EQ(m.rb(at), add ? 0x63u : 0x23u);
        EXPECT_EQ(d7(), 0x0123);  // the value popped
      } else if (c.type == 'w') {
        EXPECT_EQ(m.rw(at), add ? 0x4123u : 0x0123u);
        EXPECT_EQ(d7(), 0x0123);
      } else {
        EXPECT_EQ(m.cstr(at), add ? "ABCD" : "CD");
        EXPECT_EQ(M.D[7], uint32_t(last * c.len));  // the index times L
        EXPECT_TRUE(M.Z);
        EXPECT_FALSE(M.N || M.V || M.C);
      }
    }
}

TEST_F(Dest, StringStoresAndAppendsOfEveryScalarScope) {
  struct Case {
    D d;
    uint32_t at;
  };
  const Case cases[] = {
      {fx::lvars(0x20), kSelf + 0x20},
      {fx::lvars8(0x90), kSelf + 0x90},
      {fx::gvars(0x20), kMaster + 0x20},
      {fx::ovars(0x60, 0x30), kOther + 0x30},
  };
  for (const Case& c : cases) {
    put_s(c.at, "AB");
    put_b(c.at + 5, '!');  // after the room of the longest result
    set_current("CD");
    ASSERT_TRUE(store(c.d, 0x77, true));
    EXPECT_EQ(m.cstr(c.at), "ABCD");
    EXPECT_EQ(M.D[7], 0x77u);
    EXPECT_TRUE(M.Z);
    // Appending the empty text leaves the text as it was.
    set_current("");
    ASSERT_TRUE(store(c.d, 0, true));
    EXPECT_EQ(m.cstr(c.at), "ABCD");
    EXPECT_TRUE(M.Z);
    set_current("XY");
    ASSERT_TRUE(store(c.d, 0, false));
    EXPECT_EQ(m.cstr(c.at), "XY");
    EXPECT_TRUE(M.Z);
    EXPECT_FALSE(M.N || M.V || M.C);
    EXPECT_EQ(m.rb(c.at + 5), uint32_t('!'));
  }
}

TEST_F(Dest, EachEntryRotatesTheStoreSourceWithTheCurrentBuffer) {
  set_current("TEXT");
  ASSERT_TRUE(store(fx::lvars(0x20), 0));
  EXPECT_EQ(m.rl(addr::g_string_buffers + 8), vt::kBuf0);  // the text's buffer is the store source
  EXPECT_EQ(m.rl(addr::g_string_buffers), vt::kBuf2);      // the old store source is current
  EXPECT_EQ(m.rl(addr::g_string_buffers + 4), vt::kBuf1);
  ASSERT_TRUE(store(fx::lvarw(0x30), 1, true));  // a number destination swaps them as well
  EXPECT_EQ(m.rl(addr::g_string_buffers + 8), vt::kBuf2);
  EXPECT_EQ(m.rl(addr::g_string_buffers), vt::kBuf0);
}

TEST_F(Dest, StoresAndAppendsAreCutAt255Characters) {
  const uint32_t at = kSelf + 0x400;
  auto sentinel = [&](uint32_t a) { put_b(a, '#'); };
  // A source of 300 characters (running on into the next buffer) is stored as its first 255.
  fx::Bytes x(300, 'x');
  x.push_back(0);
  m.write(vt::kBuf0, x);
  sentinel(at + 256);
  ASSERT_TRUE(store(fx::lvars(0x400), 0));
  EXPECT_EQ(m.cstr(at, 400), std::string(255, 'x'));
  EXPECT_EQ(m.rb(at + 256), uint32_t('#'));
  EXPECT_TRUE(M.Z);
  // 255 characters are kept whole.
  m.wl(addr::g_string_buffers, vt::kBuf0);
  put_s(vt::kBuf0, std::string(255, 'y'));
  ASSERT_TRUE(store(fx::lvars(0x400), 0));
  EXPECT_EQ(m.cstr(at, 400), std::string(255, 'y'));
  // An append stops when the text reaches 255 characters.
  struct Append {
    size_t old_len, add_len, want;
  };
  const Append appends[] = {{250, 10, 255}, {250, 5, 255}, {250, 4, 254},
                            {255, 1, 255},  {0, 255, 255}, {300, 1, 255}};
  for (const Append& a : appends) {
    SCOPED_TRACE(::testing::Message() << a.old_len << " + " << a.add_len);
    fx::Bytes old(a.old_len, 'o');
    old.push_back(0);
    m.write(at, old);
    sentinel(at + 256);
    m.wl(addr::g_string_buffers, vt::kBuf0);
    put_s(vt::kBuf0, std::string(a.add_len, 'n'));
    ASSERT_TRUE(store(fx::lvars(0x400), 0, true));
    std::string want = std::string(std::min(a.old_len, a.want), 'o');
    want += std::string(a.want - want.size(), 'n');
    EXPECT_EQ(m.cstr(at, 400), want);
    EXPECT_EQ(m.rb(at + 256), uint32_t('#'));
    EXPECT_TRUE(M.Z);
    EXPECT_FALSE(M.N || M.V || M.C);
  }
}

TEST_F(Dest, DpushPushesTheValueAndSetsItsFlags) {
  ASSERT_TRUE(store(fx::dpush(), 0xABCD8001));
  EXPECT_EQ(a4(), addr::g_eval_stack - 2);
  EXPECT_EQ(m.rw(a4()), 0x8001u);
  EXPECT_TRUE(M.N);
  EXPECT_FALSE(M.Z || M.V || M.C);
  ASSERT_TRUE(store(fx::dpush(), 0, true));
  EXPECT_TRUE(M.Z);
  // ADDTO and SUBFROM into DPUSH push the value and the negated value; nothing is stored.
  fx::Script s;
  s.addto(9, fx::dpush()).subfrom(9, fx::dpush());
  fx::Bytes self_before = m.read(kSelf - 0x40, 0x240);
  ASSERT_TRUE(run(s));
  EXPECT_EQ(a4(), addr::g_eval_stack - 4);
  EXPECT_EQ(w(addr::g_eval_stack - 2), 9);
  EXPECT_EQ(w(addr::g_eval_stack - 4), -9);
  EXPECT_EQ(m.read(kSelf - 0x40, 0x240), self_before);
}

// LET of 7 into A(2, 3) with n = 1 and S1 = 10, and the same index group for a word and a string array.
TEST_F(Dest, DindexRunsTheIndexGroupAndLeavesTheStackAsItFoundIt) {
  descriptor(kSelf, 0x100, 0, {10});
  descriptor(kSelf, 0x200, 0, {10});
  descriptor(kSelf, 0x300, 16, {10});
  const std::initializer_list<E> index = {2, fx::push(), 3};
  fx::Script s;
  s.let(7, fx::dindex(index, fx::larrb(0x100)));
  ASSERT_TRUE(run(s));
  EXPECT_EQ(m.rb(kSelf + 0x100 + 23), 7u);
  EXPECT_EQ(a4(), addr::g_eval_stack);
  EXPECT_EQ(d7(), 7);
  fx::Script w;
  w.let(fx::imm16(0x1234), fx::dindex(index, fx::larrw(0x200)));
  ASSERT_TRUE(run(w));
  EXPECT_EQ(m.rw(kSelf + 0x200 + 6 + 2 * 10), 0x1234u);
  EXPECT_EQ(a4(), addr::g_eval_stack);
  fx::Script t;
  t.let(fx::immstr("SIXTEEN"), fx::dindex(index, fx::larrs(0x300)));
  ASSERT_TRUE(run(t));
  EXPECT_EQ(m.cstr(kSelf + 0x300 + 48 + 2 * 10), "SIXTEEN");
  EXPECT_EQ(d7(), 48);
  // The value word DINDEX pushed is dropped after a string array too.
  EXPECT_EQ(a4(), addr::g_eval_stack);
  // ADDTO through DINDEX adds.
  fx::Script a;
  a.addto(5, fx::dindex(index, fx::larrb(0x100)));
  ASSERT_TRUE(run(a));
  EXPECT_EQ(m.rb(kSelf + 0x100 + 23), 12u);
  EXPECT_EQ(a4(), addr::g_eval_stack);
}

// DINDEX keeps D3-D6, A2 and A5 as the array kind after it does, for the numeric and the string kinds,
// stored into and added to, with a PUSH in its group and words of an enclosing expression already on the
// stack; A4 comes back to where it was.
TEST_F(Dest, DindexKeepsTheRegistersItsKindKeeps) {
  descriptor(kSelf, 0x100, 0, {10});
  descriptor(kSelf, 0x200, 0, {10});
  descriptor(kSelf, 0x300, 16, {10});
  const std::initializer_list<E> index = {2, fx::push(), 3};
  struct Kind {
    const char* what;
    D d;
  };
  const Kind kinds[] = {{"LARRB", fx::dindex(index, fx::larrb(0x100))},
                        {"LARRW", fx::dindex(index, fx::larrw(0x200))},
                        {"LARRS", fx::dindex(index, fx::larrs(0x300))}};
  for (const Kind& k : kinds)
    for (bool add : {false, true}) {
      SCOPED_TRACE(::testing::Message() << k.what << (add ? " add" : " store"));
      stack({0x1111, 0x2222});
      set_current("T");
      m.write(vt::kCode, k.d.b);
      fx::Regs r = regs(vt::kCode, 7);
      for (int i : {3, 4, 5, 6}) r.d[i] = 0xD0D0D000u + uint32_t(i);
      ASSERT_EQ(mc.call(add ? addr::R_04231e : addr::R_0422ee, r, true).end, fx::CallEnd::Returned)
          << m.error();
      EXPECT_EQ(M.A[7], it::kStack);
      for (int i : {3, 4, 5, 6}) EXPECT_EQ(M.D[i], r.d[i]) << "D" << i;
      EXPECT_EQ(M.A[2], r.a[2]);
      EXPECT_EQ(M.A[5], r.a[5]);
      EXPECT_EQ(a4(), r.a[4]);
      EXPECT_EQ(w(r.a[4]), 0x2222);
      EXPECT_EQ(w(r.a[4] + 2), 0x1111);
    }
  a4_ = addr::g_eval_stack;
}

TEST_F(Dest, ManyStringArrayStoresThroughDindexInOneRunLeakNoStackWords) {
  descriptor(kSelf, 0x300, 8, {});
  fx::Script s;
  for (int k = 0; k < 200; k++) s.let(fx::immstr("K"), fx::dindex({k % 20}, fx::larrs(0x300)));
  ASSERT_TRUE(run(s));
  EXPECT_EQ(a4(), addr::g_eval_stack);
  EXPECT_EQ(m.cstr(kSelf + 0x300 + 8 * 19), "K");
}

TEST_F(Dest, AGlobalArrayUsesTheMastersDescriptorAndStorage) {
  descriptor(kSelf, 0x100, 0, {50});  // a local array at the same offset
  descriptor(kMaster, 0x100, 0, {10});
  fx::Script s;
  s.let(7, fx::dindex({2, fx::push(), 3}, fx::garrb(0x100)));
  ASSERT_TRUE(run(s));
  EXPECT_EQ(m.rb(kMaster + 0x100 + 23), 7u);
  EXPECT_EQ(m.rb(kSelf + 0x100 + 103), 0u);
  EXPECT_EQ(m.rb(kSelf + 0x100 + 23), 0u);
}

TEST_F(Dest, EndexprAsADestinationEndsTheRun) {
  // LET 5 into ENDEXPR drops the statement loop's return address: the run ends with A3 after the $3A,
  // and the LET after it does not run.
  fx::Script s;
  s.let(5, fx::dendexpr()).let(9, fx::lvarw(0x10)).yield();
  m.write(vt::kCode, vt::code_of(s));
  ASSERT_TRUE(mc.run(regs(), true));
  EXPECT_EQ(a3(), vt::kCode + 4);
  EXPECT_EQ(w(kSelf + 0x10), 0);
  // Entered by a call, it returns past the caller's return address, leaving D7 as it was.
  m.write(vt::kCode, fx::dendexpr().b);
  ASSERT_EQ(mc.call(addr::R_0422ee, regs(vt::kCode, 0x5555), true).end, fx::CallEnd::Returned);
  EXPECT_EQ(M.A[7], it::kStack + 4);
  EXPECT_EQ(M.D[7], 0x5555u);
  EXPECT_EQ(a3(), vt::kCode + 1);
}

// DJNZ reads the Z flag the add handlers leave: on a string destination (an append, Z always set) it
// never branches; on DPUSH (Z of -1, clear) it always does, so a DJNZ onto itself pushes until the stack
// is full and the machine stops.
TEST_F(Dest, DjnzOnAStringNeverBranchesAndOnDpushAlwaysDoes) {
  fx::Script s;
  fx::Label top = s.here();
  s.djnz(top, fx::lvars(0x20));
  put_s(kSelf + 0x20, "ST");
  set_current("R");
  ASSERT_TRUE(run(s));
  EXPECT_EQ(m.cstr(kSelf + 0x20), "STR");
  fx::Script p;
  fx::Label again = p.here();
  p.djnz(again, fx::dpush());
  p.yield();
  m.write(vt::kCode, vt::code_of(p));
  EXPECT_FALSE(mc.run(regs(), true));
  EXPECT_EQ(m.message(), "The script's evaluation stack overflowed.");
  EXPECT_EQ(a4(), addr::g_eval_stack_area);
  EXPECT_EQ(w(addr::g_eval_stack_area), -1);
}

TEST_F(Dest, DjnzOnANumberBranchesUntilItReachesZero) {
  // A byte counter holding 1 becomes 0 (no branch); holding 0 it becomes $FF and branches.
  fx::Script s;
  fx::Label top = s.here();
  s.addto(1, fx::lvarw(0x40)).djnz(top, fx::lvarb(0x10));
  put_b(kSelf + 0x10, 3);
  ASSERT_TRUE(run(s));
  EXPECT_EQ(w(kSelf + 0x40), 3);
  EXPECT_EQ(m.rb(kSelf + 0x10), 0u);
}

TEST_F(Dest, PushesOnTheFullStackStop) {
  const fx::Bytes below = m.read(addr::g_eval_stack_area - 8, 8);
  a4_ = addr::g_eval_stack_area;
  EXPECT_FALSE(store(fx::dpush(), 1));
  EXPECT_EQ(m.message(), "The script's evaluation stack overflowed.");
  EXPECT_EQ(m.read(addr::g_eval_stack_area - 8, 8), below);
}

TEST_F(Dest, DindexOnTheFullStackStops) {
  a4_ = addr::g_eval_stack_area;
  EXPECT_FALSE(store(fx::dindex({1}, fx::larrb(0x100)), 1));
  EXPECT_EQ(m.message(), "The script's evaluation stack overflowed.");
}

TEST_F(Dest, ANumberArrayWithoutItsValueWordStops) {
  // Written without DINDEX and with nothing on the stack, the byte array's value pop finds it empty.
  EXPECT_FALSE(store(fx::larrb(0x100), 1));
  EXPECT_EQ(m.message(), "The script's evaluation stack underflowed.");
}

}  // namespace
