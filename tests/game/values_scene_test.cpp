// Scenes through the whole machine: a fixture game whose master script computes expressions, stores into
// and adds to variables of every scope and type, dimensions arrays and indexes them, and whose results the
// test reads from the global variables; the stops a script can cause (division by zero, an overrun
// evaluation stack); HOOKGET's first value as the statement loop leaves it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/addresses.h"
#include "tests/fixture/game.h"
#include "tests/game/value_model.h"

namespace {

using fx::E;
using vt::Op;

// The master script's variables are the global variables; results go from kResults up.
constexpr int kResults = 0x400;

// A master script of the given statements that then yields for ever, with room for its variables.
fx::Script master(const std::function<void(fx::Script&)>& body) {
  fx::Script s(0);
  s.var_bytes(0x800);
  body(s);
  fx::Label idle = s.here();
  s.yield().jump(idle);
  return s;
}

struct Chain {
  int16_t start;
  std::vector<std::pair<Op, int16_t>> steps;
};

TEST(ValueScene, ExpressionsEvaluateLeftToRight) {
  const Chain chains[] = {
      {3, {{vt::PLUS, 4}, {vt::MUL, 5}}},
      {32767, {{vt::PLUS, 1}}},
      {-32768, {{vt::MINUS, 1}}},
      {300, {{vt::MUL, 300}}},
      {-300, {{vt::MUL, 300}}},
      {7, {{vt::DIV, 2}}},
      {7, {{vt::MOD, 2}}},
      {-7, {{vt::DIV, 2}}},
      {-7, {{vt::MOD, 2}}},
      {7, {{vt::DIV, -2}}},
      {7, {{vt::MOD, -2}}},
      {-7, {{vt::DIV, -2}}},
      {-7, {{vt::MOD, -2}}},
      {-32768, {{vt::DIV, -1}}},
      {-32768, {{vt::MOD, -1}}},
      {5, {{vt::EQ, 5}}},
      {5, {{vt::NE, 5}}},
      {-1, {{vt::LT, 1}}},
      {-32768, {{vt::GT, 32767}}},
      {1, {{vt::LE, 1}}},
      {2, {{vt::GE, 3}}},
      {-2, {{vt::GE, -3}}},
      {-1, {{vt::AND, 1}}},
      {0, {{vt::XNOR, 0}}},
      {int16_t(0xFF00), {{vt::XOR, 0x0FF0}}},
      {0x0F0F, {{vt::OR, 0x00F0}}},
      {4, {{vt::GT, 3}, {vt::AND, 1}}},
      {100, {{vt::MINUS, 58}, {vt::MUL, 3}, {vt::DIV, 7}, {vt::MOD, 5}, {vt::PLUS, -2}}},
      {-1000, {{vt::MUL, 1000}, {vt::XOR, 0x5555}, {vt::DIV, 17}}},
  };
  struct Grouped {
    E e;
    int16_t want;  // worked by hand
  };
  const Grouped grouped[] = {
      {fx::expr({2, fx::plus(3), fx::mul(4)}), 20},
      {fx::expr({10, fx::push(), 2, fx::mul(3), fx::minus(fx::recall())}), 4},
      {fx::expr({10, fx::minus(fx::expr({2, fx::mul(3)}))}), -4},
      {fx::expr({1, fx::plus(fx::expr({2}))}), 3},
      {fx::expr({5, fx::push(), fx::plus(fx::recall())}), 10},
      {fx::expr({1, fx::push(), 2, fx::push(), 3, fx::plus(fx::recall()), fx::mul(fx::recall())}), 5},
  };
  std::vector<int16_t> want;
  fx::Game g(master([&](fx::Script& s) {
    for (const Chain& c : chains) {
      fx::Bytes b{0x38};
      fx::Bytes first = E(c.start).b;
      b.insert(b.end(), first.begin(), first.end());
      for (const auto& [op, r] : c.steps) {
        fx::Bytes item = vt::op_item(op, E(r)).b;
        b.insert(b.end(), item.begin(), item.end());
      }
      b.push_back(0x3A);
      s.let(E(b), fx::gvarw(kResults + 2 * int(want.size())));
      want.push_back(vt::fold(c.start, c.steps));
    }
    for (const Grouped& c : grouped) {
      s.let(c.e, fx::gvarw(kResults + 2 * int(want.size())));
      want.push_back(c.want);
    }
  }));
  ASSERT_EQ(g.run(3), 3) << g.m.error();
  for (size_t k = 0; k < want.size(); k++) EXPECT_EQ(g.m.global_w(kResults + 2 * int(k)), want[k]) << k;
}

// Variables of every scope and type, written through one scope and read through another: the master's
// own variables are the global ones, and its handle, 0, held in a word variable, names it as another
// instance.
TEST(ValueScene, VariablesOfEveryScopeAndType) {
  fx::Game g(master([](fx::Script& s) {
    s.let(0, fx::lvarw(0x10));  // the handle variable
    s.let(-5, fx::lvarb(0x20)).let(1234, fx::lvarw(0x22)).let(fx::immstr("OWN"), fx::lvars(0x24));
    s.let(99, fx::lvarb8(0x30)).let(-1234, fx::lvarw8(0x32)).let(fx::immstr("B8"), fx::lvars8(0x34));
    s.let(77, fx::gvarb(0x40)).let(4321, fx::gvarw(0x42)).let(fx::immstr("GLOB"), fx::gvars(0x44));
    s.let(-9, fx::ovarb(0x10, 0x50))
        .let(777, fx::ovarw(0x10, 0x52))
        .let(fx::immstr("OTHER"), fx::ovars(0x10, 0x54));
    s.let(fx::ovarb(0x10, 0x20), fx::gvarw(kResults));
    s.let(fx::gvarw(0x22), fx::gvarw(kResults + 2));
    s.let(fx::lvarw8(0x42), fx::gvarw(kResults + 4));
    s.let(fx::lvarb(0x50), fx::gvarw(kResults + 6));
    s.let(fx::ovarw(0x10, 0x32), fx::gvarw(kResults + 8));
    s.let(fx::gvarb(0x30), fx::gvarw(kResults + 10));
    s.let(fx::lvarw(0x52), fx::gvarw(kResults + 12));
    s.let(fx::gvars(0x24), fx::lvars(0x100));
    s.let(fx::ovars(0x10, 0x34), fx::lvars(0x110));
    s.let(fx::lvars8(0x44), fx::ovars(0x10, 0x120));
    s.let(fx::lvars(0x54), fx::gvars(0x130));
    // Adds of every scalar scope.
    s.addto(10, fx::lvarb(0x20)).addto(-34, fx::gvarw(0x22)).addto(1, fx::ovarw(0x10, 0x32));
    s.addto(fx::immstr("+"), fx::ovars(0x10, 0x24)).subfrom(fx::immstr("-"), fx::lvars8(0x44));
  }));
  ASSERT_EQ(g.run(3), 3) << g.m.error();
  const int want[] = {-5, 1234, 4321, -9, -1234, 99, 777};
  for (int k = 0; k < 7; k++) EXPECT_EQ(g.m.global_w(kResults + 2 * k), want[k]) << k;
  EXPECT_EQ(g.m.global_s(0x100), "OWN");
  EXPECT_EQ(g.m.global_s(0x110), "B8");
  EXPECT_EQ(g.m.global_s(0x120), "GLOB");
  EXPECT_EQ(g.m.global_s(0x130), "OTHER");
  EXPECT_EQ(g.m.global_b(0x20), 5);
  EXPECT_EQ(g.m.global_w(0x22), 1200);
  EXPECT_EQ(g.m.global_w(0x32), -1233);
  EXPECT_EQ(g.m.global_s(0x24), "OWN+");
  EXPECT_EQ(g.m.global_s(0x44), "GLOB-");
}

TEST(ValueScene, ArraysWithDim) {
  fx::Game g(master([](fx::Script& s) {
    s.let(0, fx::lvarw(0x10));
    s.dim(0x100, 0, {10}).dim(0x200, 0, {}).dim(0x300, 12, {36});
    s.let(7, fx::dindex({2, fx::push(), 3}, fx::larrb(0x100)));
    s.addto(5, fx::dindex({2, fx::push(), 3}, fx::larrb(0x100)));
    s.let(1000, fx::dindex({-3}, fx::larrw(0x200)));               // a negative index
    s.let(55, fx::dindex({fx::imm16(0x8004)}, fx::larrw(0x200)));  // doubled, it wraps to 8
    s.let(fx::immstr("ROW1COL2"), fx::dindex({1, fx::push(), 2}, fx::larrs(0x300)));
    s.addto(fx::immstr("!"), fx::dindex({1, fx::push(), 2}, fx::garrs(0x300)));
    s.let(fx::expr({2, fx::push(), 3, fx::larrb(0x100)}), fx::gvarw(kResults));
    s.let(fx::expr({-3, fx::larrw(0x200)}), fx::gvarw(kResults + 2));
    s.let(fx::expr({4, fx::larrw(0x200)}), fx::gvarw(kResults + 4));
    s.let(fx::expr({4, fx::oarrw(0x200, 0x10)}), fx::gvarw(kResults + 6));
    s.let(fx::expr({2, fx::push(), 3, fx::garrb(0x100)}), fx::gvarw(kResults + 8));
    s.let(fx::expr({1, fx::push(), 2, fx::oarrs(0x300, 0x10)}), fx::gvars(0x500));
    // Whatever the statements left, the stack is empty again: one more PUSH and RECALL pair balances.
    s.let(fx::expr({9, fx::push(), fx::plus(fx::recall())}), fx::gvarw(kResults + 10));
  }));
  ASSERT_EQ(g.run(3), 3) << g.m.error();
  EXPECT_EQ(g.m.global_b(0x100 + 3 + 2 * 10), 12);
  EXPECT_EQ(g.m.global_w(0x200 - 6), 1000);
  EXPECT_EQ(g.m.global_w(0x200 + 8), 55);
  EXPECT_EQ(g.m.global_s(0x300 + 2 * 12 + 36), "ROW1COL2!");
  EXPECT_EQ(g.m.global_b(0x100 - 1), 1);   // the descriptors: dimensions minus one,
  EXPECT_EQ(g.m.global_b(0x300 - 2), 12);  // element length
  EXPECT_EQ(g.m.global_w(0x300 - 4), 36);  // and stride
  const int want[] = {12, 1000, 55, 55, 12, 18};
  for (int k = 0; k < 6; k++) EXPECT_EQ(g.m.global_w(kResults + 2 * k), want[k]) << k;
  EXPECT_EQ(g.m.global_s(0x500), "ROW1COL2!");
}

TEST(ValueScene, EveryDestinationKindStoresAndAdds) {
  struct Kind {
    fx::V v;
    int at;  // where element 1 or the scalar lies among the global variables
  };
  const Kind bytes[] = {{fx::lvarb(0x20), 0x20},   {fx::lvarb8(0x24), 0x24},
                        {fx::gvarb(0x28), 0x28},   {fx::ovarb(0x10, 0x2C), 0x2C},
                        {fx::larrb(0x180), 0x181}, {fx::larrb8(0xA0), 0xA1},
                        {fx::garrb(0x1A0), 0x1A1}, {fx::oarrb(0x1C0, 0x10), 0x1C1}};
  const Kind words[] = {{fx::lvarw(0x22), 0x22},   {fx::lvarw8(0x26), 0x26},
                        {fx::gvarw(0x2A), 0x2A},   {fx::ovarw(0x10, 0x2E), 0x2E},
                        {fx::larrw(0x190), 0x192}, {fx::larrw8(0xB0), 0xB2},
                        {fx::garrw(0x1B0), 0x1B2}, {fx::oarrw(0x1D0, 0x10), 0x1D2}};
  const Kind texts[] = {{fx::lvars(0x40), 0x40},   {fx::lvars8(0x50), 0x50},
                        {fx::gvars(0x60), 0x60},   {fx::ovars(0x10, 0x70), 0x70},
                        {fx::larrs(0x200), 0x204}, {fx::larrs8(0xE0), 0xE4},
                        {fx::garrs(0x220), 0x224}, {fx::oarrs(0x240, 0x10), 0x244}};
  // Scalars are written directly, array elements through DINDEX with the index 1.
  auto dest = [](const Kind& k, int code) -> fx::D {
    bool array = code == 0x0C || code == 0x0E || code == 0x10 || (code >= 0x18 && code <= 0x1C) ||
                 (code >= 0x24 && code <= 0x28) || code >= 0x30;
    return array ? fx::dindex({1}, k.v) : fx::D(k.v);
  };
  fx::Game g(master([&](fx::Script& s) {
    s.let(0, fx::lvarw(0x10));
    s.dim(0x200, 4, {}).dim(0xE0, 4, {}).dim(0x220, 4, {}).dim(0x240, 4, {});
    for (const auto* set : {bytes, words})
      for (int k = 0; k < 8; k++) {
        fx::D d = dest(set[k], set[k].v.b[0]);
        s.let(100, d).addto(23, d).subfrom(3, d);
      }
    for (const Kind& k : texts) {
      fx::D d = dest(k, k.v.b[0]);
      s.let(fx::immstr("AB"), d).addto(fx::immstr("CD"), d).subfrom(fx::immstr("E"), d);
    }
    // DPUSH: ADDTO pushes the value, SUBFROM the negated value; two RECALLs take them back.
    s.addto(9, fx::dpush()).subfrom(4, fx::dpush());
    s.let(fx::expr({0, fx::plus(fx::recall())}), fx::gvarw(kResults));
    s.let(fx::expr({0, fx::plus(fx::recall())}), fx::gvarw(kResults + 2));
  }));
  ASSERT_EQ(g.run(3), 3) << g.m.error();
  for (const Kind& k : bytes) EXPECT_EQ(g.m.global_b(k.at), 120) << std::hex << k.at;
  for (const Kind& k : words) EXPECT_EQ(g.m.global_w(k.at), 120) << std::hex << k.at;
  for (const Kind& k : texts) EXPECT_EQ(g.m.global_s(k.at), "ABCDE") << std::hex << k.at;
  EXPECT_EQ(g.m.global_w(kResults), -4);
  EXPECT_EQ(g.m.global_w(kResults + 2), 9);
}

TEST(ValueScene, HookgetStoresThisStatementsEntryOfTheStatementTableFirst) {
  fx::Game g(master([](fx::Script& s) {
    s.hook3(1, 2, 3).let(1, fx::gvarw(kResults + 6));  // HOOK3 returns into the statement loop
    s.hookget(fx::gvarw(kResults), fx::gvarw(kResults + 2), fx::gvarw(kResults + 4));
  }));
  ASSERT_EQ(g.run(3), 3) << g.m.error();
  EXPECT_EQ(uint32_t(uint16_t(g.m.global_w(kResults))), addr::R_042768 - addr::statement_table);
  EXPECT_EQ(g.m.global_w(kResults + 6), 1);
}

struct Stop {
  const char* what;
  std::function<void(fx::Script&)> body;
  std::string message;
};

TEST(ValueScene, TheStopsAScriptCanCause) {
  char div[64], mod[64];
  snprintf(div, sizeof div, "An unexpected CPU exception (stacked PC $%06X).", addr::E_046272);
  snprintf(mod, sizeof mod, "An unexpected CPU exception (stacked PC $%06X).", addr::E_046264);
  const Stop stops[] = {
      {"DIV by zero",
       [](fx::Script& s) {
         s.let(fx::expr({1, fx::div(0)}), fx::gvarw(kResults));
       },
       div},
      {"MOD by zero",
       [](fx::Script& s) {
         s.eval(fx::expr({-1, fx::mod(fx::lvarw(0x20))}));
       },
       mod},
      {"PUSH without end",
       [](fx::Script& s) {
         fx::Label again = s.here();
         s.eval(fx::push()).jump(again);
       },
       "The script's evaluation stack overflowed."},
      {"RECALL on the empty stack", [](fx::Script& s) { s.eval(fx::recall()); },
       "The script's evaluation stack underflowed."},
  };
  for (const Stop& c : stops) {
    SCOPED_TRACE(c.what);
    fx::Game g(master(c.body));
    EXPECT_LT(g.run(5), 5);
    EXPECT_TRUE(g.m.fatal());
    EXPECT_EQ(g.m.message(), c.message);
  }
}

}  // namespace
