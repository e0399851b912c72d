// Scenes of instance life through the whole machine: a fixture game whose master script loads further
// scripts, spawns, kills and unloads, started by the game's own entry code and run by the scheduler. The
// scripts keep what they see in the master's variables (the global variables), which the tests read from
// RAM; two scenes also run through the command-line runner and are read from its memory dump.
//
// The scenes are not paced: the scheduler runs as many passes as a frame's cycles allow. Every script
// here reaches a final state that does not depend on how many passes a frame holds.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixture/game.h"
#include "tests/game/interp.h"
#include "tests/game/platform_bench.h"
#include "tests/game/runner.h"

namespace {

using fx::dindex;
using fx::garrw;
using fx::gvarw;
using fx::imm;
using fx::lvarb;
using fx::lvarb8;
using fx::lvarw;
using fx::Script;
using it::hdr::kPc;
using it::hdr::kResource;

// The running instance's own handle, a header field that a script reads as a variable.
constexpr int kOwnHandle = -0x0E;

// Global variables of the scenes.
constexpr int kIdx = 0x20, kH1 = 0x22, kH2 = 0x24, kH3 = 0x26, kStop = 0x28, kPass = 0x2A, kOut = 0x2C,
              kDone = 0x2E, kCount = 0x30, kRet = 0x32, kRetPass = 0x34, kFirst = 0x36, kA = 0x38, kB = 0x3A,
              kLog = 0x40;  // a word array of 64 entries, its descriptor just below

// A master with room for the log.
Script master() {
  Script s(0);
  s.var_bytes(0x100);
  return s;
}

// Ends a script in an endless yield.
void idle(Script& s) {
  fx::Label l = s.here();
  s.yield().jump(l);
}

// The master yields once a pass for ever, counting the passes in kPass.
void count_passes(Script& s) {
  fx::Label l = s.here();
  s.addto(1, gvarw(kPass)).yield().jump(l);
}

// A child that logs its own handle each pass (into the next entry of the log) and counts its passes in
// its own variable $10, until kStop is set.
Script logger(uint16_t id) {
  Script c(id);
  fx::Label stop = c.label();
  fx::Label loop = c.here();
  c.eval(gvarw(kStop)).ifnz(stop);
  c.let(lvarw(kOwnHandle), dindex({gvarw(kIdx)}, garrw(kLog)));
  c.addto(1, gvarw(kIdx)).addto(1, lvarw(0x10)).yield().jump(loop);
  c.bind(stop);
  idle(c);
  return c;
}

// Spawn order and handle reuse: the master spawns two children, kills the first and spawns a third. A
// new instance is linked right after its creator and runs in the same pass; the killed one's handle is
// the next one handed out.
Script spawn_order_master() {
  Script s = master();
  s.dim(kLog, 0, {});
  s.load(1, "CHILD.AO");
  s.spawn(1, gvarw(kH1)).spawn(1, gvarw(kH2)).yield();  // pass 1: 0 -> 12 -> 6
  s.yield();                                            // pass 2
  s.kill(gvarw(kH1)).spawn(1, gvarw(kH3)).yield();      // pass 3: 0 -> 6 -> 12
  s.yield();                                            // pass 4
  s.let(1, gvarw(kStop));
  idle(s);
  return s;
}

// What the log holds by the rules: in passes 1 and 2 the second child (12) runs before the first (6);
// after the kill, the new child takes handle 6 and runs before 12.
const std::vector<int> kSpawnLog = {12, 6, 12, 6, 6, 12, 6, 12};

// The end of the log, the handles, and each child's pass count.
void expect_spawn_order(const std::vector<int>& log, int h1, int h2, int h3) {
  EXPECT_EQ(log, kSpawnLog);
  EXPECT_EQ(h1, 6);
  EXPECT_EQ(h2, 12);
  EXPECT_EQ(h3, 6);
}

struct Scene {
  fx::Game g;
  explicit Scene(const Script& s, const fx::MasterHeader& h = {}) : g(s, h) {}
  Scene& with(const std::string& name, const Script& s) {
    g.resource(name, s);
    return *this;
  }
  int w(int off) const { return g.m.global_w(off); }
  // Runs until the global word at `off` holds at least `v`; false when it did not within the frames.
  bool until(int off, int v, int frames = 200) {
    g.m.run_until([&] { return g.m.master() != 0 && w(off) >= v; }, frames);
    return !g.m.stopped() && w(off) >= v;
  }
  std::vector<int> log(int n) const {
    std::vector<int> v;
    for (int k = 0; k < n; k++) v.push_back(w(kLog + 2 * k));
    return v;
  }
  int count() const { return int(g.m.rw(addr::g_instance_count)); }
};

TEST(InstanceScenes, SpawnOrderAndHandleReuse) {
  Scene sc(spawn_order_master());
  sc.with("CHILD.CO", logger(1));
  ASSERT_TRUE(sc.until(kStop, 1)) << sc.g.m.error();
  sc.g.run(2);
  ASSERT_FALSE(sc.g.m.stopped()) << sc.g.m.error();
  EXPECT_EQ(sc.w(kIdx), 8);
  expect_spawn_order(sc.log(8), sc.w(kH1), sc.w(kH2), sc.w(kH3));
  // The second child ran in all four passes, its block lowered by the kill of the first with its
  // variables; the third ran in two.
  EXPECT_EQ(int16_t(sc.g.m.rw(sc.g.m.instance(12) + 0x10)), 4);
  EXPECT_EQ(int16_t(sc.g.m.rw(sc.g.m.instance(6) + 0x10)), 2);
  EXPECT_GT(sc.g.m.instance(6), sc.g.m.instance(12));
  EXPECT_EQ(sc.count(), 3);
}

// Header fields a spawn writes, as offsets from the child's variable base.
constexpr int kGroup = -0x2A, kParent = -0x28, kLevelBias = -0x27, kTag = -0x22;

// A spawner: it sets its own position, room, direction and type, its View and its tag, then runs
// `body`, and idles.
Script spawner(uint16_t id, const std::function<void(Script&)>& body) {
  Script p(id);
  p.var_bytes(16);
  p.let(-300, lvarw(0)).let(45, lvarw(2)).let(-7, lvarw(4)).let(3, lvarw(6));        // x, y, z, room
  p.let(5, lvarb(8)).let(-1, lvarb(9)).let(2, lvarb(10)).let(-3, lvarb(11));         // direction
  p.let(0x77, lvarw(12)).let(0x40, lvarw(it::hdr::kView)).let(0x1234, lvarw(kTag));  // type, View, tag
  body(p);
  idle(p);
  return p;
}

// The child's fields: position plus the offset, room and direction steps copied, direction index and
// type left 0, the spawner's View and tag, the spawner's handle as parent (its low byte the level bias)
// and its own handle as redraw group.
void expect_child(const fx::Headless& m, int child, int parent, int dx, int dy, int dz) {
  SCOPED_TRACE(testing::Message() << "child " << child);
  ASSERT_GT(child, 0);
  const uint32_t c = m.instance(child);
  ASSERT_NE(c, 0u);
  auto w = [&](int off) { return int(int16_t(m.rw(c + uint32_t(off)))); };
  auto b = [&](int off) { return int(int8_t(m.rb(c + uint32_t(off)))); };
  EXPECT_EQ(w(0), -300 + dx);
  EXPECT_EQ(w(2), 45 + dy);
  EXPECT_EQ(w(4), -7 + dz);
  EXPECT_EQ(w(6), 3);
  EXPECT_EQ(b(8), 0);
  EXPECT_EQ(b(9), -1);
  EXPECT_EQ(b(10), 2);
  EXPECT_EQ(b(11), -3);
  EXPECT_EQ(w(12), 0);
  EXPECT_EQ(w(it::hdr::kView), 0x40);
  EXPECT_EQ(w(kTag), 0x1234);
  EXPECT_EQ(w(kParent), parent);
  EXPECT_EQ(b(kLevelBias), parent);
  EXPECT_EQ(w(kGroup), child);
  EXPECT_EQ(w(it::hdr::kHandle), child);
}

// A child that SPAWN makes stands exactly where its spawner stands and takes its fields; a SPAWN of an
// id that is not loaded stores -1, creates nothing, and the script goes on.
TEST(InstanceScenes, SpawnSetsTheChildFromItsSpawner) {
  Script s = master();
  s.load(1, "P.CO").load(2, "C.CO").spawn(1, gvarw(kH1));
  idle(s);
  Script p = spawner(1, [](Script& p) { p.spawn(2, gvarw(kH2)).spawn(99, gvarw(kH3)).let(1, gvarw(kDone)); });
  Script c(2);
  c.var_bytes(16);
  idle(c);
  Scene sc(s);
  sc.with("P.CO", p).with("C.CO", c);
  ASSERT_TRUE(sc.until(kDone, 1)) << sc.g.m.error();
  EXPECT_EQ(sc.w(kH1), 6);
  EXPECT_EQ(sc.w(kH2), 12);
  EXPECT_EQ(sc.w(kH3), -1);
  EXPECT_EQ(sc.count(), 3);
  expect_child(sc.g.m, 12, 6, 0, 0, 0);
}

// SPAWNAT places the child at the spawner's position plus the point of one of the spawner's zones: a
// point zone's point, a box's corner plus half its extent (halves rounded down), x negated when the
// spawner's resource format is 21 or more and the spawner is mirrored.
TEST(InstanceScenes, SpawnatPlacesTheChildAtAZonePoint) {
  if (!it::has_code(0x43F78)) GTEST_SKIP() << "the zone point is not written yet";
  struct Zones {
    int point, bytes, words;
  };
  auto zones = [](Script& p) {
    Zones z;
    z.point = p.bank().point(10, 0, -4);
    z.bytes = p.bank().byte_box(0xFFFF, 4, -6, 8, 7, -5, 10);         // 4 + 3, -6 - 3, 8 + 5
    z.words = p.bank().word_box(0xFFFF, 100, 200, -300, 21, 40, -9);  // 100 + 10, 200 + 20, -300 - 5
    return z;
  };
  constexpr int kHandles = 0x50;  // one word per child
  auto body = [&](int first) {
    return [=](Script& p) {
      Zones z = zones(p);
      p.spawnat(imm(z.point), 3, gvarw(kHandles + first));
      p.spawnat(imm(z.bytes), 3, gvarw(kHandles + first + 2));
      p.let(1, lvarb(it::hdr::kMirror));
      p.spawnat(imm(z.point), 3, gvarw(kHandles + first + 4));
      p.spawnat(imm(z.words), 3, gvarw(kHandles + first + 6));
      p.addto(1, gvarw(kDone));
    };
  };
  Script s = master();
  s.load(1, "P.CO").load(2, "Q.CO").load(3, "C.CO").spawn(1, gvarw(kH1)).spawn(2, gvarw(kH2));
  idle(s);
  Script p = spawner(1, body(0));
  p.format(21);
  Script q = spawner(2, body(8));
  q.format(20);
  Script c(3);
  c.var_bytes(16);
  idle(c);
  Scene sc(s);
  sc.with("P.CO", p).with("Q.CO", q).with("C.CO", c);
  ASSERT_TRUE(sc.until(kDone, 2)) << sc.g.m.error();
  struct Case {
    int slot, parent_var, dx, dy, dz;
  };
  const Case cases[] = {
      {0, kH1, 10, 0, -4},  {2, kH1, 7, -9, 13},        // format 21, not mirrored
      {4, kH1, -10, 0, -4}, {6, kH1, -110, 220, -305},  // format 21, mirrored: x negated
      {8, kH2, 10, 0, -4},  {10, kH2, 7, -9, 13},       // format 20
      {12, kH2, 10, 0, -4}, {14, kH2, 110, 220, -305},  // format 20, mirrored: x stays
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.slot);
    expect_child(sc.g.m, sc.w(kHandles + k.slot), sc.w(k.parent_var), k.dx, k.dy, k.dz);
  }
}

// A child that kills an instance created before it goes on in the same run with its variables where its
// block now lies: it adds to its own variable after the kill and copies it out, and goes on counting in
// later passes. The killed instance never ran.
TEST(InstanceScenes, AChildKillsAnOlderInstanceAndGoesOn) {
  Script s = master();
  s.load(1, "X.CO").load(2, "K.CO");
  s.spawn(1, gvarw(kH1)).spawn(2, gvarw(kH2));  // 0 -> K -> X: K runs first
  count_passes(s);
  Script x(1);
  x.var_bytes(40);
  fx::Label xl = x.here();
  x.addto(1, gvarw(kA)).yield().jump(xl);
  Script k(2);
  k.stack_bytes(8).queue_bytes(4).var_bytes(32);
  k.let(10, lvarw(0x10)).kill(gvarw(kH1)).addto(5, lvarw(0x10)).let(lvarw(0x10), gvarw(kOut));
  fx::Label kl = k.here();
  k.addto(1, lvarw(0x12)).yield().jump(kl);
  Scene sc(s);
  sc.with("X.CO", x).with("K.CO", k);
  ASSERT_TRUE(sc.until(kPass, 20)) << sc.g.m.error();
  const int hk = sc.w(kH2);
  EXPECT_EQ(sc.w(kOut), 15);
  EXPECT_EQ(sc.w(kA), 0);
  EXPECT_EQ(sc.g.m.instance(sc.w(kH1)), 0u);
  EXPECT_EQ(sc.count(), 2);
  // K's block follows the master's: the master's 64 + 16 + 46 + 256 bytes from the heap's start, then
  // K's 8 + 4 + 46 bytes below its variables.
  const uint32_t heap = sc.g.m.rl(addr::g_instance_heap);
  const uint32_t kbase = heap + (64 + 16 + 46 + 0x100) + (8 + 4 + 46);
  EXPECT_EQ(sc.g.m.instance(hk), kbase);
  EXPECT_EQ(sc.g.m.rl(addr::g_instance_heap_top), kbase + 32);
  EXPECT_EQ(int16_t(sc.g.m.rw(kbase + 0x10)), 15);
  // It runs once a pass from pass 1 on, as the master counts them (the master runs first).
  const int runs = int16_t(sc.g.m.rw(kbase + 0x12));
  EXPECT_GE(runs, sc.w(kPass) - 1);
  EXPECT_LE(runs, sc.w(kPass));
}

// END in a child removes it, and so does KILL of its own handle; nothing after either runs, and the
// scheduler goes on with the next instance in the same pass.
TEST(InstanceScenes, EndAndKillOfItselfInAChild) {
  Script s = master();
  s.load(1, "E.CO").load(2, "S.CO").load(3, "L.CO");
  s.spawn(3, gvarw(kH3)).spawn(2, gvarw(kH2)).spawn(1, gvarw(kH1));  // 0 -> E -> S -> L
  count_passes(s);
  Script e(1);
  e.addto(1, gvarw(kA)).end().addto(1, gvarw(kB));
  Script self(2);
  self.addto(1, gvarw(kOut)).kill(lvarw(kOwnHandle)).addto(1, gvarw(kDone));
  Script l(3);
  l.let(gvarw(kPass), gvarw(kFirst));
  idle(l);
  Scene sc(s);
  sc.with("E.CO", e).with("S.CO", self).with("L.CO", l);
  ASSERT_TRUE(sc.until(kPass, 5)) << sc.g.m.error();
  EXPECT_EQ(sc.w(kA), 1);
  EXPECT_EQ(sc.w(kB), 0);
  EXPECT_EQ(sc.w(kOut), 1);
  EXPECT_EQ(sc.w(kDone), 0);
  EXPECT_EQ(sc.w(kFirst), 1);  // L ran in pass 1, after both had gone
  EXPECT_EQ(sc.count(), 2);
  EXPECT_EQ(sc.g.m.instance(sc.w(kH1)), 0u);
  EXPECT_EQ(sc.g.m.instance(sc.w(kH2)), 0u);
  EXPECT_NE(sc.g.m.instance(sc.w(kH3)), 0u);
  // The handles freed last head the free list: S's (killed after E's), then E's.
  EXPECT_EQ(int(sc.g.m.rw(addr::g_instance_free)), sc.w(kH2));
}

// KILL of -1 and of a free slot do nothing: the master goes on, the child lives, the table and the heap
// are as they were.
TEST(InstanceScenes, KillOfMinusOneAndOfAFreeSlot) {
  Script s = master();
  s.load(1, "C.CO").spawn(1, gvarw(kH1));
  s.kill(-1).kill(imm(30)).let(1, gvarw(kDone));
  idle(s);
  Script c(1);
  idle(c);
  Scene sc(s);
  sc.with("C.CO", c);
  ASSERT_TRUE(sc.until(kDone, 1)) << sc.g.m.error();
  EXPECT_EQ(sc.w(kH1), 6);
  EXPECT_NE(sc.g.m.instance(6), 0u);
  EXPECT_EQ(sc.g.m.instance(30), 0u);
  EXPECT_EQ(sc.count(), 2);
  EXPECT_EQ(sc.g.m.rw(addr::g_instance_free), 12u);
  const uint32_t heap = sc.g.m.rl(addr::g_instance_heap);
  EXPECT_EQ(sc.g.m.rl(addr::g_instance_heap_top), heap + (64 + 16 + 46 + 0x100) + (64 + 16 + 46 + 64));
}

// STOP and WAKE test no handle: of a free slot, whose instance pointer is 0, they set the state byte
// below that pointer, at the top of the address space, and the script goes on.
TEST(InstanceScenes, StopAndWakeOfAFreeSlot) {
  if (!it::has_code(0x44B8A) || !it::has_code(0x44BB4)) GTEST_SKIP() << "STOP and WAKE are not written yet";
  const uint32_t state = (0u - 4u) & ADDR_MASK;
  for (bool stop : {true, false}) {
    SCOPED_TRACE(stop ? "STOP" : "WAKE");
    Script s = master();
    if (stop)
      s.stop(imm(30));
    else
      s.wake(imm(30));
    s.let(1, gvarw(kDone));
    idle(s);
    Scene sc(s);
    sc.g.m.wb(state, 0x55);
    ASSERT_TRUE(sc.until(kDone, 1)) << sc.g.m.error();
    EXPECT_EQ(sc.g.m.rb(state), stop ? 0u : 1u);
    EXPECT_EQ(sc.g.m.instance(30), 0u);
  }
}

// Resources for the unload scenes: A (id 5) is larger than B, and C (id 9), loaded after the unload,
// covers the place B had before it moved, so that nothing can go on running from a stale copy of B.
Script filler(uint16_t id, int bytes) {
  Script r(id);
  r.end().raw(fx::Bytes(size_t(bytes), 0xFF));
  return r;
}

// Unload of a resource below a running child's resource while the child is inside a CALL: the child's
// resource, pc and return address come down with its script; it goes on counting once a pass and
// returns from its subroutine into the moved script.
Script unload_master() {
  Script s = master();
  s.load(5, "A.CO").load(7, "B.CO").spawn(7, gvarw(kH1));
  s.addto(1, gvarw(kPass)).yield();  // pass 1: B calls its subroutine
  s.addto(1, gvarw(kPass)).yield();  // pass 2
  s.unload(5).load(9, "C.CO").addto(1, gvarw(kPass)).yield();
  count_passes(s);
  return s;
}

Script counting_child() {
  Script b(7);
  fx::Label sub = b.label(), loop = b.label();
  b.call(sub).let(1, gvarw(kRet)).let(gvarw(kPass), gvarw(kRetPass));
  idle(b);
  b.bind(sub).let(6, lvarb8(0x20));
  b.bind(loop).addto(1, gvarw(kCount)).yield().djnz(loop, lvarb8(0x20)).return_();
  return b;
}

void unload_files(fx::FixtureDir& d) {
  d.resource("A.CO", filler(5, 400));
  d.resource("B.CO", counting_child());
  d.resource("C.CO", filler(9, 1200));
}

TEST(InstanceScenes, UnloadBelowAChildInsideACall) {
  Scene sc(unload_master());
  unload_files(sc.g.dir);
  ASSERT_TRUE(sc.until(kRet, 1)) << sc.g.m.error();
  EXPECT_EQ(sc.w(kCount), 6);    // one a pass, passes 1 to 6
  EXPECT_EQ(sc.w(kRetPass), 7);  // the return in pass 7
  const uint32_t b = sc.g.m.resource(7), child = sc.g.m.instance(sc.w(kH1));
  EXPECT_EQ(sc.g.m.resource(5), 0u);
  // B now lies where A lay, right after the master's script.
  const uint32_t main = uint32_t(unload_master().build().size());
  EXPECT_EQ(b, sc.g.m.rl(addr::g_resource_heap) + main + (main & 1));
  EXPECT_EQ(sc.g.m.rl(child + uint32_t(kResource)), b);
  const uint32_t pc = sc.g.m.rl(child + uint32_t(kPc));
  EXPECT_GE(pc, b);
  EXPECT_LT(pc, b + uint32_t(counting_child().build().size()));
}

// The same with the unload made by the child itself from inside a subroutine it entered in the same
// turn: the return address it pushed in this turn is lowered too, and the statement after UNLOAD runs
// in the moved script.
TEST(InstanceScenes, UnloadFromASubroutineOfTheSameTurn) {
  Script s = master();
  s.load(5, "A.CO").load(7, "B.CO").spawn(7, gvarw(kH1));
  count_passes(s);
  Script b(7);
  fx::Label sub = b.label();
  b.call(sub).let(1, gvarw(kRet));
  idle(b);
  b.bind(sub).unload(5).load(9, "C.CO").let(1, gvarw(kDone)).return_();
  Scene sc(s);
  sc.with("A.CO", filler(5, 400)).with("B.CO", b).with("C.CO", filler(9, 1200));
  ASSERT_TRUE(sc.until(kRet, 1)) << sc.g.m.error();
  EXPECT_EQ(sc.w(kDone), 1);
  EXPECT_EQ(sc.g.m.resource(5), 0u);
  EXPECT_NE(sc.g.m.resource(9), 0u);
}

// Resources whose instances have stacks, queues and variables of different sizes, for the unloads that
// kill instances lying below and above others: A (id 5) and B (id 7), each small or large.
struct Sizes {
  int stack, queue, vars;
  uint32_t below() const { return uint32_t(stack + queue + 46); }
  uint32_t block() const { return below() + uint32_t(vars); }
};
constexpr Sizes kSmall{16, 8, 32}, kLarge{200, 40, 120};
// The master() block: the assembler's default stack of 64 and queue of 16 bytes, $100 variable bytes.
constexpr uint32_t kMasterBlock = 64 + 16 + 46 + 0x100;
// The master's variables that no scene here uses, which an unload must leave as they are.
constexpr int kSpare = 0x80;

Script sized(Script s, const Sizes& z) {
  s.stack_bytes(z.stack).queue_bytes(z.queue).var_bytes(z.vars);
  return s;
}

// Waits, a pass at a time, until the global word `off` is not 0.
void wait_for(Script& s, int off) {
  fx::Label l = s.here();
  s.yield().eval(gvarw(off)).ifz(l);
}

// The spare globals get a pattern a test can find again.
fx::Bytes mark_spare(fx::Headless& m) {
  fx::Bytes b;
  for (int i = kSpare; i < 0x100; i++) b.push_back(uint8_t(0x5A ^ (i * 7)));
  m.write(m.master() + kSpare, b);
  return b;
}

// The UNLOAD of A is run by the instance of the later resource B, whose block lies between two blocks of
// A's instances; A larger than B, and B larger than A. The two instances of A are killed, each measured
// by A's own sizes: the heap then holds the master's block and B's and ends there, B's variables are
// as they were and it goes on running once a pass, and the master's variables are untouched.
TEST(InstanceScenes, AnUnloadKillsEachInstanceByItsOwnSizes) {
  const std::pair<Sizes, Sizes> orders[] = {{kLarge, kSmall}, {kSmall, kLarge}};
  for (const auto& [za, zb] : orders) {
    SCOPED_TRACE(testing::Message() << "A block " << za.block() << ", B block " << zb.block());
    Script s = master();
    s.load(5, "A.CO").load(7, "B.CO").spawn(5, gvarw(kH1)).spawn(7, gvarw(kH2)).spawn(5, gvarw(kH3));
    count_passes(s);
    Script b = sized(Script(7), zb);
    wait_for(b, kA);
    b.unload(5).let(1, gvarw(kDone));
    fx::Label l = b.here();
    b.addto(1, lvarw(0x10)).let(gvarw(kPass), gvarw(kOut)).yield().jump(l);  // its count, the pass it saw
    Script a = sized(Script(5), za);
    idle(a);
    Scene sc(s);
    sc.with("A.CO", a).with("B.CO", b);
    ASSERT_TRUE(sc.until(kH3, 1)) << sc.g.m.error();
    fx::Headless& m = sc.g.m;
    const fx::Bytes spare = mark_spare(m);
    fx::Bytes vars;
    for (int i = 0x12; i < zb.vars; i++) vars.push_back(uint8_t(0xC3 ^ i));
    m.write(m.instance(sc.w(kH2)) + 0x12, vars);
    m.ww(m.master() + kA, 1);
    ASSERT_TRUE(sc.until(kDone, 1)) << m.error();
    const int seen = sc.w(kOut), counted = int16_t(m.rw(m.instance(sc.w(kH2)) + 0x10));
    sc.g.run(5);
    ASSERT_FALSE(m.stopped()) << m.error();
    EXPECT_EQ(m.resource(5), 0u);
    EXPECT_EQ(m.instance(sc.w(kH1)), 0u);
    EXPECT_EQ(m.instance(sc.w(kH3)), 0u);
    EXPECT_EQ(sc.count(), 2);
    const uint32_t heap = m.rl(addr::g_instance_heap);
    const uint32_t bb = m.instance(sc.w(kH2));
    EXPECT_EQ(bb, heap + kMasterBlock + zb.below());
    EXPECT_EQ(m.rl(addr::g_instance_heap_top), heap + kMasterBlock + zb.block());
    EXPECT_EQ(m.read(bb + 0x12, vars.size()), vars);
    EXPECT_EQ(int16_t(m.rw(bb + 0x10)) - counted, sc.w(kOut) - seen);  // a pass, a count
    EXPECT_GT(sc.w(kOut), seen);
    EXPECT_EQ(m.read(m.master() + kSpare, spare.size()), spare);
  }
}

// Forty rounds of LOAD A, LOAD B, SPAWN of each, UNLOAD A, UNLOAD B, with A larger than B and B larger
// than A: each round gives back all it took, so the instance heap ends at the master's block, the
// resource heap at the master's script, and the master's variables are untouched.
TEST(InstanceScenes, RoundsOfLoadSpawnAndUnloadGiveTheHeapsBack) {
  const std::pair<Sizes, Sizes> orders[] = {{kLarge, kSmall}, {kSmall, kLarge}};
  for (const auto& [za, zb] : orders) {
    SCOPED_TRACE(testing::Message() << "A block " << za.block() << ", B block " << zb.block());
    Script s = master();
    wait_for(s, kA);
    s.let(40, gvarw(kIdx));
    fx::Label round = s.here();
    s.load(5, "A.CO").load(7, "B.CO").spawn(5, gvarw(kH1)).spawn(7, gvarw(kH2));
    s.unload(5).unload(7).addto(1, gvarw(kCount)).yield().djnz(round, gvarw(kIdx));
    s.let(1, gvarw(kDone));
    idle(s);
    Script a = sized(Script(5), za), b = sized(Script(7), zb);
    idle(a);
    idle(b);
    Scene sc(s);
    sc.with("A.CO", a).with("B.CO", b);
    fx::Headless& m = sc.g.m;
    m.run_until([&] { return m.master() != 0; }, 10);
    ASSERT_NE(m.master(), 0u) << m.error();
    const fx::Bytes spare = mark_spare(m);
    m.ww(m.master() + kA, 1);
    ASSERT_TRUE(sc.until(kDone, 1, 400)) << m.error();
    EXPECT_EQ(sc.w(kCount), 40);
    EXPECT_EQ(sc.count(), 1);
    EXPECT_EQ(m.rw(addr::g_resource_count), 1u);
    EXPECT_EQ(m.rl(addr::g_instance_heap_top), m.rl(addr::g_instance_heap) + kMasterBlock);
    const uint32_t main = uint32_t(s.build().size());
    EXPECT_EQ(m.rl(addr::g_resource_heap_top), m.rl(addr::g_resource_heap) + main + (main & 1));
    EXPECT_EQ(m.read(m.master() + kSpare, spare.size()), spare);
  }
}

// UNLOAD -1, of the running instance's own id and of an id that is not loaded change nothing: the
// registry, the resource heap and the instance go on as they were.
TEST(InstanceScenes, RefusedUnloads) {
  Script s = master();
  s.load(5, "A.CO").load(7, "B.CO").spawn(7, gvarw(kH1));
  idle(s);
  Script b(7);
  b.unload(-1).unload(7).unload(99).let(1, gvarw(kDone));
  idle(b);
  Scene sc(s);
  sc.with("A.CO", filler(5, 400)).with("B.CO", b);
  ASSERT_TRUE(sc.until(kDone, 1)) << sc.g.m.error();
  EXPECT_EQ(sc.g.m.rw(addr::g_resource_count), 3u);
  // The three back to back in their load order, each rounded up to an even length.
  const std::pair<uint16_t, const Script*> loaded[] = {{0, &s}, {5, nullptr}, {7, &b}};
  uint32_t at = sc.g.m.rl(addr::g_resource_heap);
  for (const auto& [id, script] : loaded) {
    EXPECT_EQ(sc.g.m.resource(id), at) << id;
    const uint32_t size = uint32_t(script ? script->build().size() : filler(5, 400).build().size());
    at += size + (size & 1);
  }
  EXPECT_EQ(sc.g.m.rl(addr::g_resource_heap_top), at);
  EXPECT_NE(sc.g.m.instance(sc.w(kH1)), 0u);
}

// LOAD of a loaded id opens nothing (a name that no file has passes), goes on after the name, and leaves
// the name, rewritten, in the current string buffer; the LET after it makes that buffer the store source.
TEST(InstanceScenes, LoadOfALoadedIdOpensNothing) {
  Script s = master();
  s.load(5, "A.CO").load(5, "MISSING.AO").let(1, gvarw(kDone));
  idle(s);
  Scene sc(s);
  sc.with("A.CO", filler(5, 10));
  ASSERT_TRUE(sc.until(kDone, 1)) << sc.g.m.error();
  EXPECT_EQ(sc.g.m.rw(addr::g_resource_count), 2u);
  EXPECT_EQ(sc.g.m.cstr(sc.g.m.rl(addr::g_string_buffers + 8)), "MISSING.CO");
}

// The error stops: a spawn into a full instance table stops the game with 5 before taking a slot, one
// whose block does not fit the instance heap with 12.
TEST(InstanceScenes, FullTableAndFullHeapStopTheGame) {
  {
    Script s = master();
    s.load(1, "C.CO").spawn(1, gvarw(kH1)).spawn(1, gvarw(kH2)).let(1, gvarw(kDone)).spawn(1, gvarw(kH3));
    idle(s);
    fx::MasterHeader h;
    h.max_instances = 3;
    Scene sc(s, h);
    sc.with("C.CO", filler(1, 4));
    sc.g.run(200);
    ASSERT_TRUE(sc.g.m.fatal());
    EXPECT_EQ(pt::error_number(sc.g.m), 5) << sc.g.m.error();
    EXPECT_EQ(sc.w(kDone), 1);
    EXPECT_EQ(sc.count(), 3);
    EXPECT_EQ(sc.g.m.rw(addr::g_instance_free), 18u);
  }
  {
    Script s = master();
    s.load(1, "C.CO").let(1, gvarw(kDone)).spawn(1, gvarw(kH1));
    idle(s);
    Script c = filler(1, 4);
    c.var_bytes(2000);
    fx::MasterHeader h;
    h.instance_heap_bytes = 1000;
    Scene sc(s, h);
    sc.with("C.CO", c);
    sc.g.run(200);
    ASSERT_TRUE(sc.g.m.fatal());
    EXPECT_EQ(pt::error_number(sc.g.m), 12) << sc.g.m.error();
    EXPECT_EQ(sc.w(kDone), 1);
    EXPECT_EQ(sc.count(), 2);  // the slot was taken before the block was refused
  }
}

// --- Through the command-line runner.

// Runs noxa-headless on the folder for `frames` frames with the given peeks.
runner::Result run_peeks(const fx::FixtureDir& d, int frames,
                         const std::vector<std::pair<uint32_t, int>>& peeks) {
  std::string options = "--frames " + std::to_string(frames);
  for (const auto& p : peeks)
    options += " --peek " + std::to_string(p.first) + ":" + std::to_string(p.second);
  return runner::run(d, options);
}

// The bytes of the runner's dump of one peek, found by its address.
std::vector<uint8_t> dumped(const std::string& out, uint32_t at, int len) {
  std::vector<uint8_t> v;
  for (uint32_t row = 0; row < uint32_t(len); row += 16) {
    char key[16];
    snprintf(key, sizeof key, "$%06X:", at + row);
    size_t p = out.find(key);
    if (p == std::string::npos) return {};
    std::istringstream line(out.substr(p + 8, out.find('\n', p) - p - 8));
    std::string hex;
    while (line >> hex && v.size() < size_t(len)) v.push_back(uint8_t(std::stoul(hex, nullptr, 16)));
  }
  return v;
}

int word(const std::vector<uint8_t>& v, int off) {
  return int16_t(uint16_t(v[size_t(off)] << 8 | v[size_t(off) + 1]));
}

// The runner's first run finds the master's variables (g_master_instance); the second dumps them.
std::vector<uint8_t> runner_globals(const fx::FixtureDir& d, int frames, int len) {
  runner::Result r = run_peeks(d, frames, {{addr::g_master_instance, 4}});
  EXPECT_TRUE(r.exited() && r.code() == 0) << r.out;
  std::vector<uint8_t> p = dumped(r.out, addr::g_master_instance, 4);
  if (p.size() != 4) return {};
  const uint32_t base = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  r = run_peeks(d, frames, {{base, len}});
  EXPECT_TRUE(r.exited() && r.code() == 0) << r.out;
  EXPECT_NE(r.out.find("frames " + std::to_string(frames) + "\nrunning\n"), std::string::npos) << r.out;
  return dumped(r.out, base, len);
}

TEST(InstanceScenes, TheRunnerShowsTheSpawnOrder) {
  fx::FixtureDir d;
  d.main(spawn_order_master());
  d.resource("CHILD.CO", logger(1));
  std::vector<uint8_t> g = runner_globals(d, 60, kLog + 2 * 8);
  ASSERT_EQ(g.size(), size_t(kLog + 2 * 8));
  EXPECT_EQ(word(g, kStop), 1);
  EXPECT_EQ(word(g, kIdx), 8);
  std::vector<int> log;
  for (int k = 0; k < 8; k++) log.push_back(word(g, kLog + 2 * k));
  expect_spawn_order(log, word(g, kH1), word(g, kH2), word(g, kH3));
}

TEST(InstanceScenes, TheRunnerShowsTheUnloadBelowAChildInsideACall) {
  fx::FixtureDir d;
  d.main(unload_master());
  unload_files(d);
  std::vector<uint8_t> g = runner_globals(d, 60, kLog);
  ASSERT_EQ(g.size(), size_t(kLog));
  EXPECT_EQ(word(g, kRet), 1);
  EXPECT_EQ(word(g, kCount), 6);
  EXPECT_EQ(word(g, kRetPass), 7);
  EXPECT_GT(word(g, kPass), 7);
}

}  // namespace
