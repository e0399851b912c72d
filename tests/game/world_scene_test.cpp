// World scenes through the whole machine: fixture games whose scripts move, turn, collide and search,
// read back from the variables the scripts stored into.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "game/addresses.h"
#include "machine/image.h"
#include "tests/fixture/game.h"

namespace {

using fx::gvarw;

// Whether the program has the routine at `address` yet.
bool have_routine(uint32_t address) {
  tx_init();
  for (int k = 0; k < tx_region_count; k++)
    if (tx_regions[k].start == address) return true;
  return false;
}

// A master script of the given statements that then yields for ever, with room for its variables.
fx::Script master(const std::function<void(fx::Script&)>& body) {
  fx::Script s(0);
  s.var_bytes(0x200);
  body(s);
  fx::Label idle = s.here();
  s.yield().jump(idle);
  return s;
}

// The master alone: its position and direction are the global words +0 to +5 and bytes +8 to +11.
TEST(WorldScene, TheMasterMovesTurnsAndSearchesAlone) {
  fx::Script s = master([](fx::Script& s) {
    const int pt = s.bank().point(100, 200, 300);
    s.setpos(10, 20, 30).movepos(1, 1, 1);  // (11, 21, 31)
    s.setdir(1).step();                     // (1, 1, 0): (12, 22, 31)
    fx::Label table = s.here();
    s.dirtable(
        {5, 0, 0, 0, 0xFD, 0, 0, 0, 7});  // a table of its own, N = 2: (5, 0, 0), (0, -3, 0), (0, 0, 7)
    s.usedirs(int(s.offset(table)) + 1).setdir(2).step();  // (0, 0, 7): (12, 22, 38)
    s.dirtable(fx::Bytes(768, 0x90));  // N = 255, entries of STEP codes: run into, they would move it
    s.let(99, gvarw(0x40)).faceto(0);  // itself: entry 0, (5, 0, 0)
    s.step();                          // (17, 22, 38)
    s.movebyzone(pt);                  // (117, 222, 338)
    s.findall(gvarw(0x40)).nearone(5, 0, gvarw(0x42)).findclass(0, gvarw(0x44));
    s.setzone(pt).hitz(0xFFFF, pt, gvarw(0x46)).nexthit(gvarw(0x48));
  });
  fx::Game g(s);
  g.run(5);
  ASSERT_FALSE(g.m.fatal()) << g.m.error();
  EXPECT_EQ(g.m.global_w(0), 117);
  EXPECT_EQ(g.m.global_w(2), 222);
  EXPECT_EQ(g.m.global_w(4), 338);
  EXPECT_EQ(g.m.global_b(8), 0);
  EXPECT_EQ(g.m.global_b(9), 5);
  EXPECT_EQ(g.m.global_b(10), 0);
  EXPECT_EQ(g.m.global_b(11), 0);
  EXPECT_EQ(g.m.global_w(0x40), -1);  // FINDALL never lists the master
  EXPECT_EQ(g.m.global_w(0x42), 0);   // NEARONE names the master itself
  EXPECT_EQ(g.m.global_w(0x44), -1);  // FINDCLASS skips the searcher
  EXPECT_EQ(g.m.global_w(0x46), -1);  // nobody to hit
  EXPECT_EQ(g.m.global_w(0x48), -1);
}

// A group zone has no point: MOVEBYZONE on one stops the game with error 20.
TEST(WorldScene, MoveByAGroupZoneStopsTheGame) {
  fx::Script s = master([](fx::Script& s) {
    const int pt = s.bank().point(1, 2, 3);
    s.movebyzone(s.bank().group({pt}));
  });
  fx::Game g(s);
  g.run(5);
  ASSERT_TRUE(g.m.fatal());
  EXPECT_NE(g.m.message().find("An unexpected CPU exception"), std::string::npos);
  // The error number is the low word of D0 in the register dump.
  const std::string dump = g.m.error();
  const size_t at = dump.find("D0-D7 ");
  ASSERT_NE(at, std::string::npos) << dump;
  EXPECT_EQ(std::stoul(dump.substr(at + 6, 8), nullptr, 16) & 0xFFFF, 20u) << dump;
}

// Spawned instances that collide and are found: the master spawns three children at offsets of its own,
// each of which takes its zone; the master then collides with all of them after ALLHITS, and searches.
// Needs the program's SPAWN.
TEST(WorldScene, ChildrenCollideAndAreFound) {
  if (!have_routine(0x42794)) GTEST_SKIP() << "the program has no SPAWN yet";
  fx::Script child(7);
  child.var_bytes(0x40);
  {
    const int box = child.bank().byte_box(1, -2, -2, -2, 4, 4, 4);
    child.setzone(box);
    fx::Label idle = child.here();
    child.yield().jump(idle);
  }
  fx::Script s = master([](fx::Script& s) {
    const int box = s.bank().byte_box(1, -2, -2, -2, 4, 4, 4);
    s.load(7, "CHILD").setpos(100, 100, 0).setzone(box);
    s.spawn(7, gvarw(0x40)).spawn(7, gvarw(0x42)).spawn(7, gvarw(0x44));
    s.yield();  // the children take their zones
    s.allhits()
        .hitrel(0, 0, 0, 1, gvarw(0x50))
        .nexthit(gvarw(0x52))
        .nexthit(gvarw(0x54))
        .nexthit(gvarw(0x56));
    s.findclass(7, gvarw(0x58)).near(10, 1, gvarw(0x5A));
  });
  fx::Game g(s);
  g.resource("CHILD", child);
  g.run(10);
  ASSERT_FALSE(g.m.fatal()) << g.m.error();
  // The hits come in the active list's order, which creation decides; all three, then -1.
  std::set<int> children = {g.m.global_w(0x40), g.m.global_w(0x42), g.m.global_w(0x44)};
  ASSERT_EQ(children.size(), 3u);
  std::set<int> hits = {g.m.global_w(0x50), g.m.global_w(0x52), g.m.global_w(0x54)};
  EXPECT_EQ(hits, children);
  EXPECT_EQ(g.m.global_w(0x56), -1);
  EXPECT_EQ(g.m.global_w(0x58), g.m.global_w(0x50));  // the first of them in the list
  EXPECT_EQ(g.m.global_w(0x5A), g.m.global_w(0x50));  // all at distance 0: the first stays
}

// Children placed apart by the master through their own variables: the radius searches nearest first and
// their cursor, the forward test along a direction chosen by FACETO and SETDIR, and a collision one step
// ahead that the current position misses. Needs the program's SPAWN.
TEST(WorldScene, ChildrenAreFoundNearestFirstFacedAndHitAStepAhead) {
  if (!have_routine(0x42794)) GTEST_SKIP() << "the program has no SPAWN yet";
  fx::Script child(7);
  child.var_bytes(0x40);
  {
    child.setzone(child.bank().byte_box(1, -2, -2, -2, 4, 4, 4));
    fx::Label idle = child.here();
    child.yield().jump(idle);
  }
  using fx::ovarw;
  fx::Script s = master([](fx::Script& s) {
    const int box = s.bank().byte_box(1, -2, -2, -2, 4, 4, 4);
    s.load(7, "CHILD").setzone(box);
    s.spawn(7, gvarw(0x40)).spawn(7, gvarw(0x42)).spawn(7, gvarw(0x44));
    s.let(30, ovarw(0x40, 0))
        .let(10, ovarw(0x42, 2))
        .let(-20, ovarw(0x44, 0));  // A (30,0,0) B (0,10,0) C (-20,0,0)
    s.yield();                      // the children take their zones
    s.allhits().near(50, 1, gvarw(0x50)).nexthit(gvarw(0x52)).nexthit(gvarw(0x54));
    s.nexthit(gvarw(0x56)).prevhit(gvarw(0x58));
    s.near(15, 1, gvarw(0x5A));
    s.faceto(gvarw(0x42)).let(fx::gvarb(8), gvarw(0x60)).let(fx::gvarb(9), gvarw(0x62));
    s.let(fx::gvarb(10), gvarw(0x64)).let(fx::gvarb(11), gvarw(0x66));
    s.setdir(0).ahead(50, 40, 1, gvarw(0x68)).ahead(50, 20, 1, gvarw(0x6A));
    s.setpos(0, 5, 0).hitrel(0, 0, 0, 1, gvarw(0x6C));
    s.setdir(2).hitstep(1, gvarw(0x6E)).step().hitrel(0, 0, 0, 1, gvarw(0x70));
  });
  fx::Game g(s);
  g.resource("CHILD", child);
  g.run(10);
  ASSERT_FALSE(g.m.fatal()) << g.m.error();
  const int a = g.m.global_w(0x40), b = g.m.global_w(0x42), c = g.m.global_w(0x44);
  ASSERT_EQ(std::set<int>({a, b, c}).size(), 3u);
  // Squared distances B 100, C 400, A 900: nearest first, then -1; PREVHIT at the end gives the last.
  EXPECT_EQ(g.m.global_w(0x50), b);
  EXPECT_EQ(g.m.global_w(0x52), c);
  EXPECT_EQ(g.m.global_w(0x54), a);
  EXPECT_EQ(g.m.global_w(0x56), -1);
  EXPECT_EQ(g.m.global_w(0x58), a);
  EXPECT_EQ(g.m.global_w(0x5A), b);  // radius 15: B alone
  // Towards B, straight along +y: every entry with dy 1 gives 10; the first, entry 1 (1, 1, 0), stays.
  EXPECT_EQ(g.m.global_w(0x60), 1);
  EXPECT_EQ(g.m.global_w(0x62), 1);
  EXPECT_EQ(g.m.global_w(0x64), 1);
  EXPECT_EQ(g.m.global_w(0x66), 0);
  // Along (1, 0, 0): A has d2 900 and dot 30; factor 40 gives 1200 (inside), factor 20 gives 600.
  EXPECT_EQ(g.m.global_w(0x68), a);
  EXPECT_EQ(g.m.global_w(0x6A), -1);
  // At (0, 5, 0) the master's box covers y 3..7 and B's 8..12; one step along (0, 1, 0) they touch.
  EXPECT_EQ(g.m.global_w(0x6C), -1);
  EXPECT_EQ(g.m.global_w(0x6E), b);
  EXPECT_EQ(g.m.global_w(0x70), b);
  EXPECT_EQ(g.m.global_w(2), 6);
}

}  // namespace
