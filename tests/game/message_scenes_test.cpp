// Scenes of messages and activation between a master instance and a child it spawns, through the whole
// machine: words sent while the child's message section is held wait in its queue and arrive in order
// once it is released; a message into a full queue keeps the words that fit; a refusing child drops
// messages until it accepts again, and a flush empties its queue; STOP, WAKE and SLEEP start and stop
// the child's main thread, which resumes where it stopped.
//
// The child reads its queue in its message section: every word it takes goes into the global word array
// at kGot, counted in the global word kCount, until MSGNEXT answers -1.
//
// These scenes need LOAD and SPAWN; while the program lacks them they are skipped.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/game/interp.h"
#include "tests/game/script_scenes.h"

namespace {

using sc::Scene;

constexpr int kChild = 0x10;  // the child's handle, kept by the master
constexpr int kCount = 0x40, kGot = 0x100;
constexpr int kTurns = 0x42;  // the child's main-thread runs
constexpr int kStep = 0x44;   // the master's progress, for the test to follow
constexpr uint32_t kSpawn = 0x42794, kLoad = 0x42852;

bool can_spawn() { return it::has_code(kSpawn) && it::has_code(kLoad); }

// The child: main thread `main_body` (then YIELD for ever, counting its runs); message section as above.
fx::Script child(int queue_bytes, void (*main_body)(fx::Script&)) {
  fx::Script c(1);
  c.queue_bytes(queue_bytes).var_bytes(0x40);
  fx::Label top = c.label(), done = c.label(), msgs = c.label();
  main_body(c);
  fx::Label loop = c.here();
  c.addto(1, fx::gvarw(kTurns)).yield().jump(loop);
  c.bind(msgs).messages(msgs);
  c.bind(top);
  c.let(fx::msgnext(), fx::lvarw(0x10));
  c.eval(fx::expr({fx::lvarw(0x10), fx::eq(-1)})).ifnz(done);
  c.let(fx::lvarw(0x10), fx::dindex({fx::gvarw(kCount)}, fx::garrw(kGot)));
  c.addto(1, fx::gvarw(kCount)).jump(top);
  c.bind(done).return_();
  return c;
}

// The master's start: load and spawn the child, one pass a frame.
fx::Script master_start() {
  fx::Script s(0);
  s.framerate(1).load(1, "CHILD.CO").spawn(1, fx::gvarw(kChild));
  return s;
}
void step(fx::Script& s, int k) { s.let(k, fx::gvarw(kStep)); }
void yields(fx::Script& s, int n) {
  for (int i = 0; i < n; i++) s.yield();
}

// A scene: the master and the child's file in the game folder, booted.
struct Game : Scene {
  Game(fx::Script master, const fx::Script& c) : Scene(std::move(master), {{"CHILD.CO", c.file().bytes()}}) {}
  std::vector<int> got() const {
    std::vector<int> v;
    for (int k = 0; k < m.global_w(kCount); k++) v.push_back(m.global_w(kGot + 2 * k));
    return v;
  }
  void until_step(int k) {
    m.run_until([&] { return m.master() && m.global_w(kStep) >= k; }, 500);
    ASSERT_FALSE(m.stopped()) << m.error();
    ASSERT_EQ(m.global_w(kStep), k);
  }
};

TEST(MessageScenes, HeldWordsArriveInOrderOnceReleased) {
  if (!can_spawn()) GTEST_SKIP() << "LOAD and SPAWN are not in the program yet";
  // The child holds its messages for 20 runs, then releases them.
  fx::Script c = child(16, [](fx::Script& s) {
    for (int i = 0; i < 20; i++) s.yield();
    s.msgrelease();
  });
  fx::Script s = master_start();
  s.send(fx::gvarw(kChild), {1, -2, 3}).send(fx::gvarw(kChild), {0x1234});
  step(s, 1);
  yields(s, 40);
  step(s, 2);
  sc::finish(s);
  Game g(s, c);
  g.until_step(1);
  g.m.run(5);
  EXPECT_TRUE(g.got().empty());  // held
  g.until_step(2);
  EXPECT_EQ(g.got(), (std::vector<int>{1, -2, 3, 0x1234}));
}

// A queue of 8 bytes holds three words: of a message of five, the first three arrive.
TEST(MessageScenes, AFullQueueKeepsTheWordsThatFit) {
  if (!can_spawn()) GTEST_SKIP() << "LOAD and SPAWN are not in the program yet";
  fx::Script c = child(8, [](fx::Script& s) {
    for (int i = 0; i < 10; i++) s.yield();
    s.msgrelease();
  });
  fx::Script s = master_start();
  s.send(fx::gvarw(kChild), {10, 20, 30, 40, 50});
  yields(s, 30);
  s.send(fx::gvarw(kChild), {60});
  yields(s, 5);
  step(s, 1);
  sc::finish(s);
  Game g(s, c);
  g.until_step(1);
  EXPECT_EQ(g.got(), (std::vector<int>{10, 20, 30, 60}));
}

// The child refuses messages at once; it accepts again after 15 runs and flushes its queue after 30,
// then releases its section after 45.
TEST(MessageScenes, RefuseAcceptAndFlush) {
  if (!can_spawn()) GTEST_SKIP() << "LOAD and SPAWN are not in the program yet";
  fx::Script c = child(16, [](fx::Script& s) {
    s.msgrefuse();
    for (int i = 0; i < 15; i++) s.yield();
    s.msgaccept();
    for (int i = 0; i < 15; i++) s.yield();
    s.msgflush();
    for (int i = 0; i < 15; i++) s.yield();
    s.msgrelease();
  });
  fx::Script s = master_start();
  yields(s, 5);
  s.send(fx::gvarw(kChild), {1});  // refused
  yields(s, 15);
  s.send(fx::gvarw(kChild), {2});  // queued, then flushed
  yields(s, 15);
  s.send(fx::gvarw(kChild), {3});  // queued and read
  yields(s, 30);
  step(s, 1);
  sc::finish(s);
  Game g(s, c);
  g.until_step(1);
  EXPECT_EQ(g.got(), (std::vector<int>{3}));
}

// STOP freezes the child's main thread, WAKE lets it go on where it stood; the child's SLEEP stops it
// until the master wakes it again.
TEST(MessageScenes, StopWakeAndSleep) {
  if (!can_spawn()) GTEST_SKIP() << "LOAD and SPAWN are not in the program yet";
  fx::Script c = child(16, [](fx::Script& s) {
    for (int i = 0; i < 10; i++) s.addto(1, fx::gvarw(kTurns)).yield();
    s.sleep();
    s.let(1, fx::gvarw(0x46));  // reached only after a WAKE
  });
  fx::Script s = master_start();
  yields(s, 3);
  s.stop(fx::gvarw(kChild));
  step(s, 1);
  yields(s, 10);
  step(s, 2);
  s.yield().wake(fx::gvarw(kChild));  // the test looks between passes
  yields(s, 30);
  step(s, 3);
  s.yield().wake(fx::gvarw(kChild));
  yields(s, 5);
  step(s, 4);
  sc::finish(s);
  Game g(s, c);
  g.until_step(1);
  int turns = g.m.global_w(kTurns);
  EXPECT_GT(turns, 0);
  EXPECT_LT(turns, 10);
  g.until_step(2);
  EXPECT_EQ(g.m.global_w(kTurns), turns);  // stopped
  g.until_step(3);
  EXPECT_EQ(g.m.global_w(kTurns), 10);  // went on, then slept
  EXPECT_EQ(g.m.global_w(0x46), 0);
  g.until_step(4);
  EXPECT_EQ(g.m.global_w(0x46), 1);  // woken after its SLEEP
}

}  // namespace
