// Zones: the lookup of a zone in an instance's own bank, the statements that set the current zone, and the
// zone point of every zone kind with the mirror rule of the resource format.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/game/zone_world.h"

namespace {

using namespace zw;

TEST(ZoneLookup, FindsTheZoneThroughTheInstancesResourceAndBank) {
  ZoneWorld w;
  fx::Bank bank;
  bank.point(1, 2, 3);
  bank.byte_box(1, 0, 0, 0, 1, 1, 1);
  bank.group({0, 1});
  bank.word_box(1, 0, 0, 0, 1, 1, 1);
  uint32_t res = w.resource(3, bank);
  uint32_t b = w.instance(handle(1), {}, res);
  for (int n = 0; n < bank.zone_count(); n++) {
    SCOPED_TRACE(n);
    fx::Regs r;
    r.a[6] = b;
    r.d[7] = 0xABCD0000u | uint32_t(n);
    r.d[0] = 0x10101010;
    ASSERT_EQ(w.m.call(addr::R_043f34, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(M.A[0], ZoneWorld::zone_at(res, bank, n));
    EXPECT_EQ(M.D[7], 0xABCD0000u | uint32_t(2 * n));
    EXPECT_EQ(M.D[0], 0x10101010u);
    EXPECT_EQ(M.A[6], b);
  }
}

TEST(ZoneStatements, SetZoneStoresAnyValueAndNoZoneStoresMinusOne) {
  struct Case {
    uint32_t handler;
    int operand;  // ignored for NOZONE
    int want;
  };
  const Case cases[] = {
      {addr::R_043f52, 5, 5},  {addr::R_043f52, -7, -7},         {addr::R_043f52, 300, 300},
      {addr::R_043f6e, 0, 0},  {addr::R_043f6e, -32768, -32768}, {addr::R_043f6e, 12, 12},
      {addr::R_043f66, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.handler << " " << std::dec << c.operand);
    ZoneWorld w;
    uint32_t b = w.instance(handle(2), {.zone = 3}, 0);
    fx::Bytes bytes = c.handler == addr::R_043f66 ? fx::Bytes{} : code({fx::imm(c.operand)});
    w.statement(c.handler, bytes, b);
    EXPECT_EQ(w.w(b, inst::ZONE), c.want);
  }
}

// The zone point: a point's coordinates, a box's corner plus half its extent (rounded down), the kind read
// by its high byte alone; x negated for a mirrored instance of resource format 21 or more (read signed).
TEST(ZonePoint, EveryKindWithTheMirrorOfTheFormat) {
  fx::Bank bank;
  const int byte_box = bank.byte_box(3, 2, -16, 5, 7, -7, 0);                          // (5, -20, 5)
  const int word_box = bank.word_box(1, 10, 300, -1000, -7, 1001, -1);                 // (6, 800, -1001)
  const int word_box_ff = bank.word_box(1, 10, 300, -1000, -7, 1001, -1, 0xFF);        // the same
  const int word_wrap = bank.word_box(1, 32767, -32768, 0, 2, -1, 0);                  // (-32768, 32767, 0)
  const int kind5 = bank.raw_zone({0x00, 0x05, 0x12, 0x34, 4, 0xFD, 1, 10, 0xFF, 3});  // (9, -4, 2)
  const int point = bank.point(123, -456, 789);
  const int point_top = bank.point(1, 2, 3, 0x7FFF);
  const int point_neg = bank.point(-32768, 0, -1, 0x0201);
  struct Case {
    int zone;
    int format;
    bool mirror;
    int x, y, z;
  };
  const Case cases[] = {
      {byte_box, 0, false, 5, -20, 5},
      {byte_box, 21, false, 5, -20, 5},
      {byte_box, 20, true, 5, -20, 5},
      {byte_box, 21, true, -5, -20, 5},
      {byte_box, 0x7F, true, -5, -20, 5},
      {byte_box, 0x85, true, 5, -20, 5},
      {word_box, 0, false, 6, 800, -1001},
      {word_box, 22, true, -6, 800, -1001},
      {word_box_ff, 0, false, 6, 800, -1001},
      {word_wrap, 0, false, -32768, 32767, 0},
      {kind5, 0, false, 9, -4, 2},
      {kind5, 21, true, -9, -4, 2},
      {point, 0, false, 123, -456, 789},
      {point, 21, true, -123, -456, 789},
      {point, 20, true, 123, -456, 789},
      {point_top, 0, false, 1, 2, 3},
      {point_neg, 21, true, -32768, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "zone " << c.zone << " format " << c.format << " mirror " << c.mirror);
    ZoneWorld w;
    uint32_t res = w.resource(0, bank);
    uint32_t b = w.instance(handle(1), {.zone = -1, .mirror = c.mirror, .format = c.format}, res);
    fx::Bytes bytes = code({fx::imm(c.zone)});
    w.m.write(kCode, bytes);
    fx::Regs r = statement_regs(b, kCode);
    ASSERT_EQ(w.m.call(addr::R_043f78, r).end, fx::CallEnd::Returned) << w.m.error();
    EXPECT_EQ(int16_t(M.D[0]), c.x);
    EXPECT_EQ(int16_t(M.D[1]), c.y);
    EXPECT_EQ(int16_t(M.D[2]), c.z);
    EXPECT_EQ(M.D[3], r.d[3]);
    EXPECT_EQ(M.D[7] & 0xFFFF, uint32_t(2 * c.zone));
    EXPECT_EQ(M.A[0], ZoneWorld::zone_at(res, bank, c.zone));
    EXPECT_EQ(M.A[3], kCode + bytes.size());
    for (int i : {2, 4, 5, 6}) EXPECT_EQ(M.A[i], r.a[i]) << "A" << i;
  }
}

// A group has no point: the zone point stops the game with error 20, whatever its count. The number is
// loaded with a word move: D0, as the dump shows it, keeps in its high word what the zone operand left
// there. RND leaves its generator's 32-bit state in D0: from the seed 0 that is $32A9F881, whose low word
// makes RND 2 give 1, the group's number.
TEST(ZonePoint, AGroupStopsTheGameWithErrorTwenty) {
  for (uint16_t kind : {0x8000, 0xFF00}) {
    SCOPED_TRACE(kind);
    ZoneWorld w;
    fx::Bank bank;
    bank.point(1, 1, 1);
    const int group = bank.group({0}, kind);
    uint32_t b = w.instance(handle(1), {}, w.resource(0, bank));
    w.m.write(kCode, code({fx::imm(group)}));
    fx::CallResult res = w.m.call(addr::R_043f78, statement_regs(b, kCode));
    ASSERT_EQ(res.end, fx::CallEnd::Stopped);
    char want[64];
    snprintf(want, sizeof want, "An unexpected CPU exception (stacked PC $%06X).", addr::E_04784e);
    EXPECT_EQ(w.m.message(), want);
    EXPECT_EQ(M.D[0] & 0xFFFF, 20u);
  }
  ZoneWorld w;
  fx::Bank bank;
  bank.point(1, 1, 1);
  ASSERT_EQ(bank.group({0}, 0x8000), 1);
  uint32_t b = w.instance(handle(1), {}, w.resource(0, bank));
  w.m.write(kCode, code({fx::rnd()}));
  w.m.ww(addr::g_random_seed, 0);
  fx::Regs r = statement_regs(b, kCode);
  r.d[7] = 2;
  ASSERT_EQ(w.m.call(addr::R_043f78, r).end, fx::CallEnd::Stopped);
  const uint32_t state = 0u * 0x7AB7u + 0x32A9F881u;
  ASSERT_GE(state & 0xFFFF, 0x8000u);  // RND 2 = 2 x the low word / 65536 = 1
  EXPECT_EQ(M.D[0], (state & 0xFFFF0000u) | 20);
}

// The routine that would report a failed collision request stops the game with error 18; nothing leads to
// it, and the bare return before the other's group walk returns at once.
TEST(ZoneRoutines, TheDeadStopAndTheBareReturn) {
  {
    ZoneWorld w;
    fx::Regs r = statement_regs(0, 0);
    r.d[0] = 0xBEEF0000;  // a word move keeps the caller's high word of D0 in the dump
    ASSERT_EQ(w.m.call(addr::R_0440ba, r).end, fx::CallEnd::Stopped);
    EXPECT_EQ(M.D[0], 0xBEEF0012u);
  }
  {
    ZoneWorld w;
    fx::Regs r = statement_regs(0x123456, 0x654320);
    r.d[0] = 0xDEADBEEF;
    fx::CallResult res = w.m.call(addr::R_044478, r);
    ASSERT_EQ(res.end, fx::CallEnd::Returned);
    EXPECT_EQ(M.D[0], 0xDEADBEEFu);
    EXPECT_EQ(M.A[3], 0x654320u);
  }
}

}  // namespace
