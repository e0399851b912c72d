// Collision: the query of the caller's probe zone against the other instances' current zones (box overlap
// on each axis against a plain model, masks, mirrors, groups, rooms, the walk and collect-all, the bounded
// list), the HIT statements' probes, and the cursor statements FIRSTHIT, NEXTHIT and PREVHIT.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/zone_model.h"
#include "tests/game/zone_world.h"

namespace {

using namespace zw;

// Pokes the probe and runs the collision query for the caller at base `me`; checks that every register is
// kept and the cursor stands just past the terminator. Answers the list.
std::vector<int> query(ZoneWorld& w, uint32_t me, int x, int y, int z, int zone, int mask) {
  w.m.ww(addr::g_probe_pos, uint32_t(x) & 0xFFFF);
  w.m.ww(addr::g_probe_pos + 2, uint32_t(y) & 0xFFFF);
  w.m.ww(addr::g_probe_pos + 4, uint32_t(z) & 0xFFFF);
  w.m.ww(addr::g_probe_zone, uint32_t(zone) & 0xFFFF);
  w.m.ww(addr::g_probe_mask, uint32_t(mask) & 0xFFFF);
  fx::Regs r = statement_regs(me, kCode);
  for (int i = 0; i < 8; i++) r.d[i] = 0x01010101u * uint32_t(i + 1);
  r.a[0] = 0x111110, r.a[1] = 0x222220;
  EXPECT_EQ(w.m.call(addr::R_0442bc, r).end, fx::CallEnd::Returned) << w.m.error();
  for (int i = 0; i < 8; i++) EXPECT_EQ(M.D[i], r.d[i]) << "D" << i;
  for (int i = 0; i < 7; i++) EXPECT_EQ(M.A[i], r.a[i]) << "A" << i;
  std::vector<int> out = w.results();
  EXPECT_EQ(w.m.rl(addr::g_result_cursor), addr::g_result_list + 2 * uint32_t(out.size() + 1));
  return out;
}

// One caller (handle 6) and one other (handle 12), each with a bank of its own, both in room 3; the caller's
// probe zone is zone `mine` of its bank, the other's current zone `theirs`.
struct Pair {
  std::vector<zm::Zone> my_zones, their_zones;
  int mine, theirs;
};

// The two instances in a machine of their own; run() places them and queries.
struct PairWorld {
  ZoneWorld w;
  uint32_t me, other;
  explicit PairWorld(const Pair& p) : pair(p) {
    uint32_t mine_res = w.resource(0, zm::bank_of(p.my_zones));
    uint32_t their_res = w.resource(1, zm::bank_of(p.their_zones));
    w.instance(0, {.room = 9}, 0);
    me = w.instance(handle(1), {.x = -999, .y = 999, .z = 77, .room = 3, .zone = 0}, mine_res);
    other = w.instance(handle(2), {.room = 3, .zone = p.theirs}, their_res);
    w.chain({0, handle(1), handle(2)});
  }
  bool run(const zm::Owner& probe, const zm::Owner& o, int mask) {
    w.m.wb(me + uint32_t(inst::MIRROR), probe.mirror ? 1 : 0);
    w.set_w(other, inst::X, o.x), w.set_w(other, inst::Y, o.y), w.set_w(other, inst::Z, o.z);
    w.m.wb(other + uint32_t(inst::MIRROR), o.mirror ? 1 : 0);
    std::vector<int> got = query(w, me, probe.x, probe.y, probe.z, pair.mine, mask);
    EXPECT_TRUE(got.empty() || got == std::vector<int>{handle(2)});
    return !got.empty();
  }
  const Pair& pair;
};

bool run_pair(const Pair& p, const zm::Owner& probe, const zm::Owner& other, int mask) {
  PairWorld pw(p);
  return pw.run(probe, other, mask);
}

// The Part's examples, worked by hand: a byte box x 0, dx 10 of a caller at probe x 100 covers 100..110,
// and 90..100 mirrored; x 10, dx -10 covers the same cells; the other's box is a single cell.
TEST(Collision, BoxesCoverBothCornersAndMirrorAboutTheirOwner) {
  struct Case {
    zm::Zone mine;
    bool mirror;
    int other_x;
    bool hit;
  };
  const Case cases[] = {
      {zm::byte_box(0, 0, 0, 0, 10, 0, 0), false, 100, true},
      {zm::byte_box(0, 0, 0, 0, 10, 0, 0), false, 110, true},
      {zm::byte_box(0, 0, 0, 0, 10, 0, 0), false, 111, false},
      {zm::byte_box(0, 0, 0, 0, 10, 0, 0), false, 99, false},
      {zm::byte_box(0, 0, 0, 0, 10, 0, 0), true, 90, true},
      {zm::byte_box(0, 0, 0, 0, 10, 0, 0), true, 100, true},
      {zm::byte_box(0, 0, 0, 0, 10, 0, 0), true, 89, false},
      {zm::byte_box(0, 0, 0, 0, 10, 0, 0), true, 101, false},
      {zm::byte_box(0, 10, 0, 0, -10, 0, 0), false, 100, true},
      {zm::byte_box(0, 10, 0, 0, -10, 0, 0), false, 110, true},
      {zm::byte_box(0, 10, 0, 0, -10, 0, 0), false, 111, false},
      {zm::word_box(0, 10, 0, 0, -10, 0, 0), true, 90, true},
      {zm::word_box(0, 10, 0, 0, -10, 0, 0), true, 89, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mirror " << c.mirror << " other at " << c.other_x);
    Pair p{{c.mine}, {zm::word_box(1, 0, 0, 0, 0, 0, 0)}, 0, 0};
    EXPECT_EQ(run_pair(p, {100, 0, 0, c.mirror}, {c.other_x, 0, 0, false}, 1), c.hit);
  }
  // 00 00 00 03 F8 F0 00 10 20 08 owned by an instance at (100, 50, 0) covers x 92..108, y 34..66, z 0..8.
  const zm::Zone example = zm::byte_box(3, -8, -16, 0, 16, 32, 8);
  struct Cell {
    int x, y, z;
    bool hit;
  };
  const Cell cells[] = {{92, 34, 0, true},   {108, 66, 8, true},  {91, 50, 4, false},   {109, 50, 4, false},
                        {100, 33, 4, false}, {100, 67, 4, false}, {100, 50, -1, false}, {100, 50, 9, false}};
  for (bool mirror : {false, true}) {
    for (const Cell& c : cells) {
      SCOPED_TRACE(testing::Message() << c.x << "," << c.y << "," << c.z << " mirror " << mirror);
      Pair p{{zm::word_box(0, 0, 0, 0, 0, 0, 0)}, {example}, 0, 0};
      EXPECT_EQ(run_pair(p, {c.x, c.y, c.z, false}, {100, 50, 0, mirror}, 2), c.hit);
    }
  }
}

// A sweep of the other instance along each axis past the caller's box, for boxes of bytes and of words,
// mirrored or not, with extents of either sign, against the model.
TEST(Collision, OverlapOnEachAxisAgainstTheModel) {
  const zm::Zone mine[] = {zm::byte_box(0, -3, -2, -1, 6, 4, 2), zm::word_box(0x8000, 5, 0, 2, -9, 3, -4)};
  const zm::Zone theirs[] = {zm::byte_box(5, 1, -1, 0, 2, 2, 3), zm::word_box(4, -2, 3, -3, -4, -5, 6)};
  for (int axis = 0; axis < 3; axis++) {
    for (const zm::Zone& a : mine) {
      for (const zm::Zone& b : theirs) {
        Pair p{{a}, {b}, 0, 0};
        PairWorld pw(p);
        for (int mirrors = 0; mirrors < 4; mirrors++) {
          int hits = 0, misses = 0;
          for (int d = -14; d <= 14; d++) {
            zm::Owner probe{200, -100, 50, (mirrors & 1) != 0};
            zm::Owner other{200, -100, 50, (mirrors & 2) != 0};
            (axis == 0 ? other.x : axis == 1 ? other.y : other.z) += d;
            bool want = zm::collide(p.my_zones, 0, probe, p.their_zones, 0, other, 0x0004);
            SCOPED_TRACE(testing::Message() << "axis " << axis << " d " << d << " mirrors " << mirrors);
            EXPECT_EQ(pw.run(probe, other, 0x0004), want);
            (want ? hits : misses)++;
          }
          EXPECT_GT(hits, 0);  // the sweep crosses the box
          EXPECT_GT(misses, 0);
        }
      }
    }
  }
}

// The other's box counts only when its mask shares a bit with the probe mask; the caller's mask words play
// no part; mask 0 hits nothing.
TEST(Collision, TheProbeMaskTestsTheOthersBoxesOnly) {
  struct Case {
    uint16_t mine, theirs, probe;
    bool hit;
  };
  const Case cases[] = {{0, 1, 1, true},           {0, 1, 2, false},           {0, 1, 3, true},
                        {0xFFFF, 1, 2, false},     {0xFFFF, 0xFFFF, 0, false}, {0, 0x8000, 0x8001, true},
                        {0, 0x0100, 0x00FF, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.mine << " " << c.theirs << " " << c.probe);
    Pair p{{zm::byte_box(c.mine, 0, 0, 0, 4, 4, 4)}, {zm::word_box(c.theirs, 0, 0, 0, 4, 4, 4)}, 0, 0};
    EXPECT_EQ(run_pair(p, {0, 0, 0, false}, {2, 2, 2, false}, c.probe), c.hit);
  }
}

// Kinds: only boxes collide; a point or a kind word $0001-$00FF stands for nothing on either side. Groups
// stand for their members' boxes: a count of 0 for none, negative members skipped, groups in groups
// expanded.
TEST(Collision, KindsAndGroupsOnBothSides) {
  const std::vector<zm::Zone> zones = {
      zm::byte_box(1, 0, 0, 0, 3, 3, 3),          // 0: a box at the place
      zm::point(0, 0, 0),                         // 1
      zm::odd_kind(0x0005, 1, 0, 0, 0, 3, 3, 3),  // 2: laid out like a box, no box
      zm::group({}),                              // 3: no members
      zm::group({-1, 1, 2}),                      // 4: nothing but skipped and boxless members
      zm::group({-5, 4, 0}),                      // 5: a nested group, then the box
      zm::group({3, 5}),                          // 6: groups only, the box two levels down
      zm::byte_box(1, 50, 50, 50, 1, 1, 1),       // 7: a box far off
      zm::group({7, -1, 7}),                      // 8: far boxes only
      zm::group({7, 0}),                          // 9: the box after a far one
  };
  for (int mine = 0; mine < int(zones.size()); mine++) {
    for (int theirs = 0; theirs < int(zones.size()); theirs++) {
      SCOPED_TRACE(testing::Message() << "mine " << mine << " theirs " << theirs);
      Pair p{zones, zones, mine, theirs};
      zm::Owner probe{1, 1, 1, false}, other{2, 2, 2, true};
      bool want = zm::collide(zones, mine, probe, zones, theirs, other, 1);
      EXPECT_EQ(run_pair(p, probe, other, 1), want);
    }
  }
  // Worked by hand for the model: the box and the groups that reach it, and nothing else.
  for (int z : {0, 5, 6, 9})
    EXPECT_TRUE(zm::collide(zones, z, {1, 1, 1, false}, zones, 0, {2, 2, 2, false}, 1));
  for (int z : {1, 2, 3, 4, 7, 8})
    EXPECT_FALSE(zm::collide(zones, z, {1, 1, 1, false}, zones, 0, {2, 2, 2, false}, 1));
}

// The walk: the master first, then the active list in its order; another room, no zone and the caller
// itself are skipped whatever their boxes; the first hit ends the walk unless collect-all is set, which
// the query leaves set. A negative probe zone lists nothing.
TEST(Collision, TheWalkTheRoomsAndCollectAll) {
  fx::Bank bank;
  const int box = bank.byte_box(1, -5, -5, -5, 10, 10, 10);
  const int far = bank.byte_box(1, 100, 100, 100, 1, 1, 1);
  struct Case {
    bool collect;
    int probe_zone;
    std::vector<int> want;
  };
  const Case cases[] = {
      {false, box, {handle(0)}}, {true, box, {handle(0), handle(5), handle(4)}},
      {true, far, {}},           {true, -1, {}},
      {false, -2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.collect << " zone " << c.probe_zone);
    ZoneWorld w;
    uint32_t res = w.resource(0, bank);
    w.instance(handle(0), {.x = 1, .room = 2, .zone = box}, res);        // the master: listed
    uint32_t me = w.instance(handle(1), {.room = 2, .zone = box}, res);  // the caller: never
    w.instance(handle(2), {.room = 3, .zone = box}, res);                // another room
    w.instance(handle(3), {.y = 2, .room = 2, .zone = -1}, res);         // no zone
    w.instance(handle(4), {.z = -3, .room = 2, .zone = box}, res);
    w.instance(handle(5), {.x = 9, .room = 2, .zone = box, .mirror = true}, res);
    w.instance(handle(6), {.x = 20, .room = 2, .zone = box}, res);  // too far
    w.chain({0, handle(5), handle(2), handle(1), handle(3), handle(6), handle(4)});
    w.m.wb(addr::g_collect_all, c.collect ? 1 : 0);
    w.m.write(addr::g_result_list, fx::Bytes(40, 0x77));
    std::vector<int> got = query(w, me, 0, 0, 0, c.probe_zone, 1);
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(w.m.rb(addr::g_collect_all), c.collect ? 1u : 0u);
    EXPECT_EQ(w.m.rw(addr::g_result_list + 2 * uint32_t(got.size()) + 2), 0x7777u);  // nothing past -1
  }
}

// ALLHITS acts on every statement of the turn up to the next search: a HIT statement lists all and leaves
// the flag set, FINDZONE then lists all and clears it, and a second HIT statement lists the first alone.
TEST(Collision, AllHitsLastsUntilTheNextSearch) {
  fx::Bank bank;
  const int box = bank.byte_box(1, -5, -5, -5, 10, 10, 10);
  ZoneWorld w;
  uint32_t res = w.resource(0, bank);
  w.instance(handle(0), {.room = 1}, res);  // the master: no zone
  uint32_t me = w.instance(handle(1), {.room = 1, .zone = box}, res);
  w.instance(handle(2), {.x = 3, .room = 1, .zone = box}, res);
  w.instance(handle(3), {.y = 3, .room = 1, .zone = box}, res);
  w.instance(handle(4), {.z = 3, .room = 1, .zone = box}, res);
  w.chain({0, handle(1), handle(4), handle(2), handle(3)});
  const std::vector<int> all = {handle(4), handle(2), handle(3)};  // active-list order
  const fx::D dest(fx::lvarw(0x10));
  w.m.wb(addr::g_collect_all, 0);
  w.statement(addr::R_044aec, {}, me);                                       // ALLHITS
  w.statement(addr::R_044086, code({fx::imm(1), fx::imm(box)}, &dest), me);  // HITZ
  EXPECT_EQ(w.results(), all);
  EXPECT_EQ(w.w(me, 0x10), handle(4));
  EXPECT_EQ(w.m.rb(addr::g_collect_all), 1u);
  w.statement(addr::R_04463a, code({fx::imm(1)}, &dest), me);  // FINDZONE
  EXPECT_EQ(w.results(), all);
  EXPECT_EQ(w.m.rb(addr::g_collect_all), 0u);
  w.statement(addr::R_044086, code({fx::imm(1), fx::imm(box)}, &dest), me);  // HITZ
  EXPECT_EQ(w.results(), std::vector<int>{handle(4)});
  EXPECT_EQ(w.w(me, 0x10), handle(4));
}

// The list holds at most 255 handles and its terminator: the rectangle list after it stays untouched when
// more instances collide.
TEST(Collision, TheListStopsAt255Handles) {
  for (int count : {254, 255, 256, 300}) {
    SCOPED_TRACE(count);
    ZoneWorld w;
    fx::Bank bank;
    const int box = bank.byte_box(1, 0, 0, 0, 1, 1, 1);
    uint32_t res = w.resource(0, bank);
    std::vector<int> order;
    uint32_t me = w.instance(handle(0), {.room = 1, .zone = box}, res);
    order.push_back(0);
    for (int k = 1; k <= count; k++) {
      w.instance(handle(k), {.room = 1, .zone = box}, res);
      order.push_back(handle(k));
    }
    w.chain(order);
    w.m.wl(addr::g_rect_list, 0x5A5A5A5A);
    w.m.wb(addr::g_collect_all, 1);
    std::vector<int> got = query(w, me, 0, 0, 0, box, 1);
    size_t n = size_t(count < 255 ? count : 255);
    ASSERT_EQ(got.size(), n);
    for (size_t k = 0; k < n; k++) EXPECT_EQ(got[k], handle(int(k) + 1));
    EXPECT_EQ(w.m.rl(addr::g_rect_list), 0x5A5A5A5Au);
  }
}

// Each HIT statement sets the probe from its operands and the caller, runs the query and stores the first
// handle hit (or -1) through FIRSTHIT, leaving the cursor behind it.
TEST(HitStatements, ProbesFromTheOperandsThenFirstHit) {
  fx::Bank bank;
  const int box = bank.byte_box(0xFFFF, 0, 0, 0, 0, 0, 0);      // 0: one cell
  const int wide = bank.byte_box(0xFFFF, -2, -2, -2, 4, 4, 4);  // 1
  const int pt = bank.point(7, -8, 9);                          // 2
  struct Case {
    uint32_t handler;
    std::vector<fx::E> es;
    int px, py, pz, mask,
        zone;  // the probe, worked by hand for a caller at (100, 50, -20), direction (-1, 1, 0)
  };
  const Case cases[] = {
      {addr::R_0440c6, {1, 2, 3, 0x11}, 101, 52, -17, 0x11, wide},        // HITREL
      {addr::R_0441aa, {1, 2, 3, 0x12}, 1, 2, 3, 0x12, wide},             // HITAT
      {addr::R_0441e2, {-1, -2, -3, 0x13, box}, 99, 48, -23, 0x13, box},  // HITRELZ
      {addr::R_044232, {5, 6, 7, 0x14, box}, 5, 6, 7, 0x14, box},         // HITATZ
      {addr::R_04410a, {0x15}, 99, 51, -20, 0x15, wide},                  // HITSTEP
      {addr::R_044154, {0x16, box}, 99, 51, -20, 0x16, box},              // HITSTEPZ
      {addr::R_044000, {pt, 0x17}, 107, 42, -11, 0x17, wide},             // HITPT
      {addr::R_04403e, {pt, 0x18, box}, 107, 42, -11, 0x18, box},         // HITPTZ
      {addr::R_044086, {0x19, box}, 100, 50, -20, 0x19, box},             // HITZ
  };
  for (const Case& c : cases) {
    for (bool hit : {false, true}) {
      SCOPED_TRACE(testing::Message() << std::hex << c.handler << " hit " << hit);
      ZoneWorld w;
      uint32_t res = w.resource(0, bank);
      uint32_t me =
          w.instance(handle(3), {.x = 100, .y = 50, .z = -20, .zone = wide, .dx = -1, .dy = 1}, res);
      w.instance(handle(0), {.x = 30000, .zone = box}, res);
      // The other stands on the probe, or one step beyond every box's reach.
      w.instance(handle(2), {.x = c.px + (hit ? 0 : 3), .y = c.py, .z = c.pz, .zone = box}, res);
      w.chain({0, handle(2), handle(3)});
      w.m.wb(addr::g_collect_all, 1);
      fx::Bytes bytes;
      for (const fx::E& e : c.es) fx::put(bytes, e.b);
      fx::put(bytes, fx::D(fx::lvarw(0x20)).b);
      w.set_w(me, 0x20, 1234);
      w.statement(c.handler, bytes, me);
      EXPECT_EQ(w.w(me, 0x20), hit ? handle(2) : -1);
      EXPECT_EQ(int16_t(w.m.rw(addr::g_probe_pos)), c.px);
      EXPECT_EQ(int16_t(w.m.rw(addr::g_probe_pos + 2)), c.py);
      EXPECT_EQ(int16_t(w.m.rw(addr::g_probe_pos + 4)), c.pz);
      EXPECT_EQ(w.m.rw(addr::g_probe_mask), uint32_t(c.mask));
      EXPECT_EQ(int16_t(w.m.rw(addr::g_probe_zone)), c.zone);
      EXPECT_EQ(w.m.rl(addr::g_result_cursor), addr::g_result_list + (hit ? 2u : 0u));
      EXPECT_EQ(w.m.rb(addr::g_collect_all), 1u);  // left set for the rest of the turn
    }
  }
}

// A caller without a current zone, or whose zone is a point, hits nothing.
TEST(HitStatements, NoZoneOrAPointZoneHitsNothing) {
  for (int zone : {-1, 1}) {
    ZoneWorld w;
    fx::Bank bank;
    bank.byte_box(1, 0, 0, 0, 5, 5, 5);
    bank.point(0, 0, 0);
    uint32_t res = w.resource(0, bank);
    uint32_t me = w.instance(handle(1), {.zone = zone}, res);
    w.instance(handle(0), {.zone = 0}, res);
    w.chain({0, handle(1)});
    fx::D d = fx::lvarw(0x22);
    w.set_w(me, 0x22, 5);
    w.statement(addr::R_0440c6, code({0, 0, 0, -1}, &d), me);  // HITREL
    EXPECT_EQ(w.w(me, 0x22), -1);
    EXPECT_EQ(w.results(), std::vector<int>{});
    w.statement(addr::R_044276, d.b, me);  // NEXTHIT
    EXPECT_EQ(w.w(me, 0x22), -1);
  }
}

// The cursor statements over a list, step by step: each gives its value and leaves the cursor at the
// position worked out by hand (an index into the list).
TEST(Cursor, FirstNextAndPrevHitWalkTheList) {
  enum Stmt { FIRST, NEXT, PREV };
  struct Step {
    Stmt s;
    int value, cursor;
  };
  struct Case {
    std::vector<int> list;  // the terminator included
    int start;              // the cursor's index before the first step
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {{6, 12, 18, -1},
       0,
       {{FIRST, 6, 1},
        {NEXT, 12, 2},
        {NEXT, 18, 3},
        {NEXT, -1, 3},
        {NEXT, -1, 3},
        {PREV, 18, 2},
        {PREV, 12, 1},
        {PREV, 6, 0},
        {PREV, -1, 0},
        {PREV, -1, 0},
        {NEXT, 6, 1},
        {FIRST, 6, 1},
        {PREV, 6, 0}}},
      {{-1, 44, -1}, 2, {{PREV, 44, 1}, {PREV, -1, 0}, {FIRST, -1, 0}, {NEXT, -1, 0}, {PREV, -1, 0}}},
      {{0, -1}, 2, {{PREV, -1, 1}, {PREV, 0, 0}, {NEXT, 0, 1}, {NEXT, -1, 1}}},
  };
  const uint32_t handlers[] = {addr::R_0442b0, addr::R_044276, addr::R_04428c};
  for (const Case& c : cases) {
    ZoneWorld w;
    uint32_t me = w.instance(handle(1), {}, 0);
    for (size_t k = 0; k < c.list.size(); k++)
      w.m.ww(addr::g_result_list + 2 * uint32_t(k), uint32_t(c.list[k]) & 0xFFFF);
    w.m.wl(addr::g_result_cursor, addr::g_result_list + 2 * uint32_t(c.start));
    int n = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE(n++);
      w.set_w(me, 0x10, 0x5555);
      w.statement(handlers[s.s], fx::D(fx::lvarw(0x10)).b, me);
      EXPECT_EQ(w.w(me, 0x10), s.value);
      EXPECT_EQ(w.m.rl(addr::g_result_cursor), addr::g_result_list + 2 * uint32_t(s.cursor));
    }
  }
}

// Before the first query of a run the cursor is not set (zero): NEXTHIT and PREVHIT give -1 and leave it,
// whatever the word at address 0 holds.
TEST(Cursor, NextAndPrevHitBeforeAnyQueryGiveMinusOne) {
  for (uint32_t h : {addr::R_044276, addr::R_04428c}) {
    SCOPED_TRACE(h);
    ZoneWorld w;
    uint32_t me = w.instance(handle(1), {}, 0);
    w.m.wl(addr::g_result_cursor, 0);
    w.m.ww(0, uint32_t(handle(1)));
    w.set_w(me, 0x10, 5);
    w.statement(h, fx::D(fx::lvarw(0x10)).b, me);
    EXPECT_EQ(w.w(me, 0x10), -1);
    EXPECT_EQ(w.m.rl(addr::g_result_cursor), 0u);
  }
}

}  // namespace
