// Scenes of the input functions through the whole machine, driven frame by frame with scripted input:
// INKEY, KEYMODS and JOY recorded once a pass (FRAMERATE 1 makes a pass of each vertical blank), MOUSE
// into three variables, and WAITKEY holding the whole interpreter until a key is pressed and released;
// last, WAITKEY through the command-line runner with an input file, checked from the file the script
// writes.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/runner.h"
#include "tests/game/script_scenes.h"

namespace {

using fx::E;
using sc::Scene;

constexpr int kPass = 0x80;      // the pass counter
constexpr int kRecords = 0x100;  // the first record array; each holds 128 words

// Raw key codes of the keyboard and the game's codes for them.
constexpr int kRawA = 0x20, kRawS = 0x21, kRawReturn = 0x44, kRawF1 = 0x50;
constexpr int kRawLeftShift = 0x60, kRawRightShift = 0x61, kRawCaps = 0x62, kRawCtrl = 0x63,
              kRawLeftAlt = 0x64;

// A master script that, once every pass, stores each item into its own record array at the pass's
// index and counts the pass.
fx::Script recorder(const std::vector<E>& items) {
  fx::Script s(0);
  s.framerate(1);
  fx::Label loop = s.here();
  for (size_t i = 0; i < items.size(); i++)
    s.let(items[i], fx::dindex({fx::gvarw(kPass)}, fx::garrw(kRecords + 0x100 * int(i))));
  s.addto(1, fx::gvarw(kPass)).yield().jump(loop);
  return s;
}

// The records of item i, one word a pass.
std::vector<int> records(const Scene& sc, int i) {
  std::vector<int> v;
  int n = std::min(sc.m.global_w(kPass), 128);
  for (int k = 0; k < n; k++) v.push_back(sc.m.global_w(kRecords + 0x100 * i + 2 * k));
  return v;
}

// A record as runs of equal values: (value, passes).
std::vector<std::pair<int, int>> runs(const std::vector<int>& v) {
  std::vector<std::pair<int, int>> r;
  for (int x : v) {
    if (r.empty() || r.back().first != x)
      r.push_back({x, 1});
    else
      r.back().second++;
  }
  return r;
}

// The values of the runs, and each run's length within one pass of what the input gave it.
void expect_runs(const std::vector<int>& rec, const std::vector<std::pair<int, int>>& want) {
  auto got = runs(rec);
  ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
  for (size_t k = 0; k < got.size(); k++) {
    EXPECT_EQ(got[k].first, want[k].first) << k;
    if (want[k].second > 0) { EXPECT_NEAR(got[k].second, want[k].second, 1) << k; }
  }
}

TEST(InputScenes, InkeyIsTheKeyHeldAndTheLowestNewKeyWins) {
  Scene sc(recorder({fx::inkey(), fx::keymods()}));
  sc.m.key(20, kRawS, true).key(20, kRawA, true);  // together: the lower code names the key
  sc.m.key(30, kRawA, false);                      // 's' still held is found anew
  sc.m.key(40, kRawS, false);
  sc.m.key(50, kRawLeftShift, true).key(55, kRawA, true).key(60, kRawA, false).key(65, kRawLeftShift, false);
  sc.m.run(80);
  ASSERT_FALSE(sc.m.stopped()) << sc.m.error();
  std::vector<int> keys = records(sc, 0);
  ASSERT_GE(keys.size(), 70u);
  keys.resize(70);
  // 0 until frame 20, 'a' for ten passes, 's' for ten, 0 (a qualifier alone gives no key), 'a' with
  // Shift for five, 0.
  expect_runs(keys, {{0, -1}, {'a', 10}, {'s', 10}, {0, 15}, {'a', 5}, {0, -1}});
  std::vector<int> mods = records(sc, 1);
  mods.resize(70);
  expect_runs(mods, {{0, -1}, {2, 15}, {0, -1}});  // left Shift is bit 1
}

TEST(InputScenes, KeymodsGivesTheQualifierBits) {
  Scene sc(recorder({fx::keymods()}));
  sc.m.key(10, kRawRightShift, true).key(15, kRawCtrl, true).key(20, kRawLeftAlt, true);
  sc.m.key(25, kRawRightShift, false).key(25, kRawCtrl, false).key(25, kRawLeftAlt, false);
  sc.m.key(30, kRawCaps, true).key(35, kRawCaps, false);
  sc.m.run(45);
  std::vector<int> mods = records(sc, 0);
  mods.resize(40);
  expect_runs(mods, {{0, -1}, {1, 5}, {1 | 4, 5}, {1 | 4 | 8, 5}, {0, 5}, {16, 5}, {0, -1}});
}

TEST(InputScenes, JoyReadsTheSecondPortWhateverItsArgument) {
  Scene sc(recorder({fx::expr({0, fx::joy()}), fx::expr({1, fx::joy()})}));
  sc.m.joy(10, 1).joy(15, 16).joy(20, 8 | 2).joy(25, 4 | 16).joy(30, 0);
  sc.m.run(40);
  ASSERT_FALSE(sc.m.stopped()) << sc.m.error();
  std::vector<int> port0 = records(sc, 0), port1 = records(sc, 1);
  port0.resize(35);
  EXPECT_EQ(port0, std::vector<int>(port1.begin(), port1.begin() + 35));
  // Up is bit 0, down 1, left 2, right 3, fire 7.
  expect_runs(port0, {{0, -1}, {1, 5}, {0x80, 5}, {0x0A, 5}, {0x84, 5}, {0, -1}});
}

TEST(InputScenes, MouseStoresPositionAndButtons) {
  fx::Script s(0);
  s.framerate(1);
  fx::Label loop = s.here();
  // The destinations in their order: x, y, and the buttons through an array element.
  s.mouse(fx::gvarw(0x10), fx::gvarw(0x12), fx::dindex({1}, fx::garrw(0x20)));
  s.yield().jump(loop);
  Scene sc(s);
  sc.m.mouse(5, 100, 50, 1);
  sc.m.run(10);
  ASSERT_FALSE(sc.m.stopped()) << sc.m.error();
  EXPECT_EQ(sc.m.global_w(0x10), 100);
  EXPECT_EQ(sc.m.global_w(0x12), 50);
  EXPECT_EQ(sc.m.global_w(0x22), 1);  // the left button
  // The right button never reads.
  sc.m.mouse(12, 319, 199, 2);
  sc.m.run(5);
  EXPECT_EQ(sc.m.global_w(0x10), 319);
  EXPECT_EQ(sc.m.global_w(0x12), 199);
  EXPECT_EQ(sc.m.global_w(0x22), 0);
  sc.m.mouse(18, 0, 0, 3);
  sc.m.run(5);
  EXPECT_EQ(sc.m.global_w(0x22), 1);
}

// WAITKEY waits for a press and the release; meanwhile no pass ends (the pass counter stands) while
// the vertical blanks go on (the tick count rises).
TEST(InputScenes, WaitkeyHoldsTheInterpreterUntilTheKeyIsReleased) {
  fx::Script s(0);
  s.framerate(1);
  s.addto(1, fx::gvarw(kPass)).let(fx::waitkey(), fx::gvarw(0x10));
  s.addto(1, fx::gvarw(kPass)).let(fx::waitkey(), fx::gvarw(0x12));
  sc::finish(s);
  Scene sc(s);
  sc.m.key(30, kRawReturn, true).key(33, kRawReturn, false);
  sc.m.key(40, kRawF1, true).key(41, kRawF1, false);
  sc.m.run(20);
  ASSERT_FALSE(sc.m.stopped()) << sc.m.error();
  EXPECT_EQ(sc.m.global_w(kPass), 1);
  uint32_t ticks = sc.m.rw(addr::g_tick_count);
  sc.m.run(12);  // to frame 32: pressed, not yet released
  EXPECT_EQ(sc.m.global_w(kPass), 1);
  EXPECT_EQ(sc.m.global_w(0x10), 0);
  EXPECT_EQ(sc.m.rw(addr::g_tick_count), (ticks + 12) & 0xFFFF);
  sc.m.run(3);
  EXPECT_EQ(sc.m.global_w(0x10), 13);  // Return
  EXPECT_EQ(sc.m.global_w(kPass), 2);
  sc.m.run(10);
  EXPECT_EQ(sc.m.global_w(0x12), 0xBB);  // F1
  EXPECT_TRUE(sc.done());
}

// The runner with an input file: the script writes the keys that WAITKEY answers into the save folder.
TEST(InputScenes, WaitkeyThroughTheRunnerWithAnInputFile) {
  fx::Script s(0);
  s.fopen("KEYS.DAT", 0x0100);
  for (int k = 0; k < 4; k++) s.fwritew(fx::waitkey());
  s.fclose();
  sc::finish(s);
  Scene sc(s);
  const std::string input = sc.dir.root() + "/input.txt";
  {
    std::ofstream f(input);
    f << "# frame  event\n"
      << "10 key 0x20 down\n12 key 0x20 up\n"    // a
      << "20 key $44 down\n21 key $44 up\n"      // Return
      << "30 key 80 down\n35 key 80 up\n"        // F1
      << "40 key 0x60 down\n41 key 0x45 down\n"  // Shift, then Esc
      << "42 key 0x45 up\n43 key 0x60 up\n";
  }
  runner::Result r = runner::run(sc.dir, "--frames 600 --input '" + input + "'");
  ASSERT_TRUE(r.exited());
  EXPECT_EQ(r.code(), 0) << r.out;
  EXPECT_EQ(r.out, "frames 600\nrunning\n");
  EXPECT_EQ(sc.dir.read_save("KEYS.DAT"), sc::words({'a', 13, 0xBB, 27}));
  sc.expect_game_folder_unchanged();
}

}  // namespace
