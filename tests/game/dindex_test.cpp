// DINDEX through the statements that reach it: LET, ADDTO, SUBFROM and DJNZ into byte, word and string
// arrays of one, two and three dimensions in every scope, checked against a model of the record; the
// evaluation stack filled to its last word by the statement's own value word and indices; ENDEXPR in the
// array kind's place, which ends LET's run and skips the rest of DJNZ; HOOKGET's three stores.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tests/game/values.h"

namespace {

using fx::D;
using fx::E;
using vt::kMaster;
using vt::kOther;
using vt::kSelf;

constexpr int kHandleVar = 0x60;  // the running instance's word holding the other instance's handle
constexpr int kPasses = 0x20;     // own word: the passes of a DJNZ loop
constexpr int kMarker = 0x7E57;   // a word an earlier statement of the run left on the evaluation stack
constexpr uint32_t kD3 = 0xD3D3A5A5;
constexpr uint32_t kBlock = 0x400;  // the bytes of each record the model follows

// The indices of an element, outermost first: (3), (1, 3) or (2, 1, 3) for one, two or three dimensions.
const int kIndices[] = {2, 1, 3};

// An array type: its element size and the strides of the indices before the last one (S1, S2).
struct Type {
  char t;  // 'b', 'w' or 's'
  int size;
  int strides[2];
};
const Type kByte = {'b', 1, {5, 17}}, kWord = {'w', 2, {6, 26}}, kString = {'s', 9, {27, 81}};

// A scope: the record that holds the array, the array's offset and the kind codes of the three types.
struct Scope {
  const char* what;
  uint32_t block;
  int o;
  fx::V byte, word, string;
  const fx::V& kind(char t) const { return t == 'b' ? byte : t == 'w' ? word : string; }
};
const Scope kScopes[] = {
    {"own", kSelf, 0x1C0, fx::larrb(0x1C0), fx::larrw(0x1C0), fx::larrs(0x1C0)},
    {"own b8", kSelf, 0xC0, fx::larrb8(0xC0), fx::larrw8(0xC0), fx::larrs8(0xC0)},
    {"global", kMaster, 0x1C0, fx::garrb(0x1C0), fx::garrw(0x1C0), fx::garrs(0x1C0)},
    {"other", kOther, 0x1C0, fx::oarrb(0x1C0, kHandleVar), fx::oarrw(0x1C0, kHandleVar),
     fx::oarrs(0x1C0, kHandleVar)},
};

enum class Stmt { Let, AddTo, SubFrom, Djnz };
const char* name(Stmt s) {
  return s == Stmt::Let ? "LET" : s == Stmt::AddTo ? "ADDTO" : s == Stmt::SubFrom ? "SUBFROM" : "DJNZ";
}

struct Dindex : vt::Values {
  std::vector<fx::Bytes> model;  // kSelf, kMaster, kOther: what each record must hold afterwards

  void SetUp() override {
    vt::Values::SetUp();
    put_w(kSelf + kHandleVar, vt::kOtherHandle);
  }

  // Every record filled with bytes that differ from their neighbours, so that a write or a read at the
  // wrong place shows.
  void fill() {
    for (uint32_t base : {kSelf, kMaster, kOther})
      for (uint32_t a = 0x80; a < kBlock; a++) m.wb(base + a, (a * 7 + base / 0x1000) & 0xFF);
    put_w(kSelf + kPasses, 0);
  }
  // The array's descriptor, and in the running instance (when the array lies elsewhere) another one at the
  // same offset that must not be read.
  void descriptors(const Scope& sc, const Type& ty, int dims) {
    const uint32_t at = sc.block + uint32_t(sc.o);
    put_b(at - 1, dims - 1);
    put_b(at - 2, ty.t == 's' ? ty.size : 0x55);
    for (int j = 1; j < dims; j++) put_w(at - 2 - 2 * uint32_t(j), ty.strides[j - 1]);
    if (sc.block != kSelf) {
      const uint32_t decoy = kSelf + uint32_t(sc.o);
      put_b(decoy - 1, 2);
      put_b(decoy - 2, 3);
      put_w(decoy - 4, 101);
      put_w(decoy - 6, 203);
    }
  }
  // The element's address: O + the last index times the size + each index before it times its stride.
  static uint32_t element(const Scope& sc, const Type& ty, int dims) {
    const int* idx = kIndices + (3 - dims);
    int at = sc.o + idx[dims - 1] * ty.size;
    for (int j = 1; j < dims; j++) at += idx[dims - 1 - j] * ty.strides[j - 1];
    return sc.block + uint32_t(at);
  }
  // The index group: every index but the last pushed.
  static D dest(const Scope& sc, const Type& ty, int dims) {
    const int* idx = kIndices + (3 - dims);
    std::vector<E> items;
    for (int k = 0; k < dims; k++) {
      items.push_back(idx[k]);
      if (k + 1 < dims) items.push_back(fx::push());
    }
    D d(fx::Bytes{0x38});
    for (const E& e : items) d.b.insert(d.b.end(), e.b.begin(), e.b.end());
    d.b.push_back(0x3A);
    const fx::V& k = sc.kind(ty.t);
    d.b.insert(d.b.end(), k.b.begin(), k.b.end());
    return d;
  }
  void snapshot() {
    model.clear();
    for (uint32_t base : {kSelf, kMaster, kOther}) model.push_back(m.read(base, kBlock));
  }
  void expect(uint32_t a, const fx::Bytes& bytes) {
    const uint32_t bases[] = {kSelf, kMaster, kOther};
    for (size_t k = 0; k < 3; k++)
      if (a >= bases[k] && a < bases[k] + kBlock)
        for (size_t i = 0; i < bytes.size(); i++) model[k][a - bases[k] + i] = bytes[i];
  }
  void expect_w(uint32_t a, int v) { expect(a, {uint8_t(v >> 8), uint8_t(v)}); }
  void expect_s(uint32_t a, const std::string& text) {
    fx::Bytes b(text.begin(), text.end());
    b.push_back(0);
    expect(a, b);
  }
  void check_model() {
    const uint32_t bases[] = {kSelf, kMaster, kOther};
    for (size_t k = 0; k < 3; k++)
      for (uint32_t i = 0; i < kBlock; i++)
        if (m.rb(bases[k] + i) != model[k][i]) {
          ADD_FAILURE() << "byte at record " << k << " + $" << std::hex << i << " is $" << m.rb(bases[k] + i)
                        << ", the model has $" << int(model[k][i]);
          return;
        }
  }
  // The statements, then YIELD, run through the statement loop with D3 set; true when the run ended at
  // the YIELD with D3 as it was.
  bool run_to_yield(fx::Script s) {
    fx::Label end = s.here();
    s.yield();
    m.write(vt::kCode, vt::code_of(s));
    fx::Regs r = regs(vt::kCode);
    r.d[3] = kD3;
    if (!mc.run(r, true)) return false;
    EXPECT_EQ(M.D[3], kD3);
    return M.A[3] == vt::kCode + uint32_t(s.offset(end)) - 24 + 1;
  }
  // The statement under test at the loop's head (DJNZ counts its passes in kPasses).
  static void statement(fx::Script& s, Stmt st, const Type& ty, const D& d) {
    const E value = ty.t == 's' ? fx::immstr("XYZ") : fx::imm16(0x12C7);
    fx::Label top = s.here();
    switch (st) {
      case Stmt::Let: s.let(value, d); break;
      case Stmt::AddTo: s.addto(value, d); break;
      case Stmt::SubFrom: s.subfrom(value, d); break;
      case Stmt::Djnz: s.addto(1, fx::lvarw(kPasses)).djnz(top, d); break;
    }
  }
};

// Every statement that reaches DINDEX, into every array kind: only the element changes, the word an
// earlier statement pushed is still on top of the stack, and DJNZ counts 1, 2 or 3 passes on a number and
// makes one pass on a string.
TEST_F(Dindex, EveryStatementIntoEveryArrayKind) {
  for (const Scope& sc : kScopes)
    for (const Type& ty : {kByte, kWord, kString})
      for (int dims : {1, 2, 3})
        for (Stmt st : {Stmt::Let, Stmt::AddTo, Stmt::SubFrom, Stmt::Djnz})
          for (int count : {1, 2, 3}) {
            if (st != Stmt::Djnz && count > 1) continue;
            SCOPED_TRACE(::testing::Message() << name(st) << " " << sc.what << " " << ty.t << " array of "
                                              << dims << " dimensions, count " << count);
            fill();
            descriptors(sc, ty, dims);
            const uint32_t at = element(sc, ty, dims);
            if (ty.t == 'b') put_b(at, st == Stmt::Djnz ? count : 0x40);
            if (ty.t == 'w') put_w(at, st == Stmt::Djnz ? count : 0x4000);
            if (ty.t == 's') put_s(at, "AB");
            for (uint32_t b : {vt::kBuf0, vt::kBuf1, vt::kBuf2}) put_s(b, "Q");
            snapshot();
            fx::Script s;
            s.let(fx::imm16(kMarker), fx::dpush());
            statement(s, st, ty, dest(sc, ty, dims));
            ASSERT_TRUE(run_to_yield(s)) << m.error();

            // The model: the element, and DJNZ's passes.
            if (st == Stmt::Djnz) expect_w(kSelf + kPasses, ty.t == 's' ? 1 : count);
            if (ty.t == 'b') {
              const int after[] = {0xC7, 0x07, 0x79, 0};  // $40 + $C7, $40 - $C7 in a byte
              expect(at, {uint8_t(after[int(st)])});
            } else if (ty.t == 'w') {
              const int after[] = {0x12C7, 0x52C7, 0x2D39, 0};
              expect_w(at, after[int(st)]);
            } else {
              expect_s(at, st == Stmt::Let ? "XYZ" : st == Stmt::Djnz ? "ABQ" : "ABXYZ");
            }
            check_model();
            EXPECT_EQ(a4(), addr::g_eval_stack - 2);
            EXPECT_EQ(w(addr::g_eval_stack - 2), kMarker);
          }
}

// The stack holds 126 words: the statement's value word and its pushed indices may take the last of
// them, in a store, an add and every pass of a DJNZ; one word more stops the machine with nothing
// written below the stack. Each case on a machine of its own, since a stop ends the machine.
struct FullStack {
  Stmt st;
  Type ty;
  int dims;
  bool extra;  // one word more on the stack than the statement leaves room for
};
void PrintTo(const FullStack& c, std::ostream* os) {
  *os << name(c.st) << " " << c.ty.t << " array of " << c.dims << (c.extra ? ", one word too many" : "");
}

class DindexOnAFullStack : public Dindex, public ::testing::WithParamInterface<FullStack> {};

TEST_P(DindexOnAFullStack, TakesTheLastWordAndNoMore) {
  const FullStack& c = GetParam();
  const Scope& sc = kScopes[0];
  fill();
  descriptors(sc, c.ty, c.dims);
  const uint32_t at = element(sc, c.ty, c.dims);
  if (c.ty.t == 'b') put_b(at, c.st == Stmt::Djnz ? 2 : 0x40);
  if (c.ty.t == 'w') put_w(at, c.st == Stmt::Djnz ? 2 : 0x4000);
  if (c.ty.t == 's') put_s(at, "AB");
  for (uint32_t b : {vt::kBuf0, vt::kBuf1, vt::kBuf2}) put_s(b, "Q");
  // Words already on the stack: all of it but the statement's own value word and indices.
  const int before = 126 - c.dims + (c.extra ? 1 : 0);
  a4_ = addr::g_eval_stack - 2 * uint32_t(before);
  for (int k = 0; k < before; k++) put_w(a4_ + 2 * uint32_t(k), 0x3100 + k);
  const fx::Bytes stack = m.read(a4_, 2 * uint32_t(before));
  const fx::Bytes below = m.read(addr::g_eval_stack_area - 16, 16);
  fx::Script s;
  statement(s, c.st, c.ty, dest(sc, c.ty, c.dims));
  const bool ran = run_to_yield(s);
  EXPECT_EQ(m.read(addr::g_eval_stack_area - 16, 16), below);
  if (c.extra) {
    EXPECT_FALSE(ran);
    EXPECT_EQ(m.message(), "The script's evaluation stack overflowed.");
    return;
  }
  ASSERT_TRUE(ran) << m.error();
  EXPECT_EQ(a4(), a4_);
  EXPECT_EQ(m.read(a4_, 2 * uint32_t(before)), stack);
  if (c.ty.t == 'b') {
    EXPECT_EQ(m.rb(at), c.st == Stmt::Let ? 0xC7u : c.st == Stmt::AddTo ? 0x07u : 0u);
  } else if (c.ty.t == 'w') {
    EXPECT_EQ(m.rw(at), c.st == Stmt::Let ? 0x12C7u : c.st == Stmt::AddTo ? 0x52C7u : 0u);
  } else {
    EXPECT_EQ(m.cstr(at), c.st == Stmt::Let ? "XYZ" : c.st == Stmt::AddTo ? "ABXYZ" : "ABQ");
  }
  if (c.st == Stmt::Djnz) { EXPECT_EQ(w(kSelf + kPasses), c.ty.t == 's' ? 1 : 2); }
}

std::vector<FullStack> full_stack_cases() {
  std::vector<FullStack> v;
  for (Stmt st : {Stmt::Let, Stmt::AddTo, Stmt::Djnz})
    for (const Type& ty : {kByte, kWord, kString})
      for (int dims : {1, 2, 3})
        for (bool extra : {false, true}) v.push_back({st, ty, dims, extra});
  return v;
}

INSTANTIATE_TEST_SUITE_P(Dest, DindexOnAFullStack, ::testing::ValuesIn(full_stack_cases()),
                         [](const auto& info) {
                           const FullStack& c = info.param;
                           return std::string(name(c.st)) + "_" + c.ty.t + std::to_string(c.dims) +
                                  (c.extra ? "_Overflows" : "_Fits");
                         });

// ENDEXPR in the array kind's place acts as ENDEXPR as the statement's destination: after LET the run
// ends with A3 after it, however many such statements follow one another (one a run); after DJNZ the
// rest of DJNZ is skipped, without a branch, fifty times in one run. The words the statement pushed (its
// value and its pushed index) stay on the stack until the scheduler empties it for the next turn.
TEST_F(Dindex, EndexprInTheKindsPlaceEndsLetsRunAndSkipsDjnz) {
  constexpr int kTimes = 50;
  const D ended = fx::dindex({4, fx::push(), 5}, fx::dendexpr());
  {
    SCOPED_TRACE("LET");
    fx::Script s;
    std::vector<fx::Label> after;
    for (int k = 0; k < kTimes; k++) {
      s.let(7, ended);
      after.push_back(s.here());
    }
    s.let(9, fx::lvarw(0x10));
    fx::Label end = s.here();
    s.yield();
    m.write(vt::kCode, vt::code_of(s));
    uint32_t a3 = vt::kCode;
    for (int k = 0; k < kTimes; k++) {
      ASSERT_TRUE(mc.run(regs(a3, 0x4444), true)) << k << ": " << m.error();  // a new turn: A4 empty
      ASSERT_EQ(M.A[3], vt::kCode + uint32_t(s.offset(after[size_t(k)])) - 24) << k;
      EXPECT_EQ(a4(), addr::g_eval_stack - 4) << k;
      EXPECT_EQ(w(addr::g_eval_stack - 2), 7);  // the value word
      EXPECT_EQ(w(addr::g_eval_stack - 4), 4);  // the pushed index
      EXPECT_EQ(d7(), 5);
      EXPECT_EQ(w(kSelf + 0x10), 0) << k;
      a3 = M.A[3];
    }
    ASSERT_TRUE(mc.run(regs(a3), true));
    EXPECT_EQ(M.A[3], vt::kCode + uint32_t(s.offset(end)) - 24 + 1);
    EXPECT_EQ(w(kSelf + 0x10), 9);
  }
  {
    SCOPED_TRACE("DJNZ");
    fx::Script s;
    fx::Label taken = s.label();
    for (int k = 0; k < kTimes; k++) s.djnz(taken, ended);
    s.let(9, fx::lvarw(0x10));
    fx::Label end = s.here();
    s.yield();
    s.bind(taken).let(1, fx::lvarw(0x12)).yield();
    m.write(vt::kCode, vt::code_of(s));
    put_w(kSelf + 0x10, 0);
    put_w(kSelf + 0x12, 0);
    ASSERT_TRUE(mc.run(regs(), true)) << m.error();
    EXPECT_EQ(M.A[3], vt::kCode + uint32_t(s.offset(end)) - 24 + 1);  // one run, to the first YIELD
    EXPECT_EQ(w(kSelf + 0x10), 9);
    EXPECT_EQ(w(kSelf + 0x12), 0);  // no DJNZ branched
    EXPECT_EQ(a4(), addr::g_eval_stack - 4 * kTimes);
    for (int k = 0; k < kTimes; k++) {
      EXPECT_EQ(w(addr::g_eval_stack - 4 * uint32_t(k) - 2), -1);  // DJNZ's value
      EXPECT_EQ(w(addr::g_eval_stack - 4 * uint32_t(k) - 4), 4);
    }
  }
}

// HOOKGET calls the store three times with its other two values on the machine stack: through DINDEX
// into a byte, a word and a string array, each store takes its own words off the evaluation stack and
// the next value comes back from the machine stack.
TEST_F(Dindex, HookgetStoresThroughThreeIndexGroups) {
  fill();
  const Scope& own = kScopes[1];  // at another offset than the decoys of the other two
  const Scope& global = kScopes[2];
  const Scope& other = kScopes[3];
  descriptors(own, kByte, 2);
  descriptors(other, kWord, 3);
  descriptors(global, kString, 1);
  for (uint32_t b : {vt::kBuf0, vt::kBuf1, vt::kBuf2}) put_s(b, "HK");
  snapshot();
  fx::Bytes code = {0xAF};
  for (const D& d : {dest(own, kByte, 2), dest(other, kWord, 3), dest(global, kString, 1)})
    code.insert(code.end(), d.b.begin(), d.b.end());
  m.write(vt::kCode, code);
  stack({0x1111});
  fx::Regs r = regs(vt::kCode + 1);
  r.d[0] = 0xAAAA0105;
  r.d[1] = 0xBBBB2345;
  r.d[2] = 0xCCCC0007;
  ASSERT_EQ(mc.call(addr::R_042768, r, true).end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(a3(), vt::kCode + code.size());
  EXPECT_EQ(M.A[7], it::kStack);
  EXPECT_EQ(a4(), addr::g_eval_stack - 2);
  EXPECT_EQ(w(addr::g_eval_stack - 2), 0x1111);
  expect(element(own, kByte, 2), {0x05});
  expect_w(element(other, kWord, 3), 0x2345);
  expect_s(element(global, kString, 1), "HK");
  check_model();
  a4_ = addr::g_eval_stack;
}

}  // namespace
