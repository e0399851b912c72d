// Scenes through the whole machine: a fixture game folder booted headless, started by the game's own
// entry code, its master script loaded and run by the scheduler pass after pass.
//
// Frames are paced for the scenes that count passes: a function run at every frame end keeps the frame
// period at 1 (the start-up clears it), so that once the master script runs, the renderer pass lets one
// pass through for each vertical blank, one pass a frame.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/fixture/game.h"
#include "tests/game/interp.h"
#include "tests/game/runner.h"

namespace {

using it::hdr::kCountdown;
using it::hdr::kFlags;
using it::hdr::kIntFrame;
using it::hdr::kPc;
using it::hdr::kPeriod;
using it::hdr::kResource;
using it::hdr::kSp;

// A first stretch of the master script long enough for a frame to end before its first YIELD: eight
// DJNZ loops of 256 turns each on counters that start at 0. Once a frame has ended the frame period
// holds, so every pass of the scene after it is paced.
void prelude(fx::Script& s) {
  for (int k = 0; k < 8; k++) {
    fx::Label l = s.here();
    s.djnz(l, fx::lvarb8(0x30 + k));
  }
}

struct Scene {
  fx::Game g;
  fx::ScriptLayout layout;
  std::unique_ptr<it::StandIns> stand_ins;
  explicit Scene(const fx::Script& s, bool paced = false) : g(s), layout(s.assemble()) {
    stand_ins = std::make_unique<it::StandIns>();
    if (paced) g.m.at_frame_end([this] { g.m.wb(addr::g_frame_period, 1); });
  }
  uint32_t base() const { return g.m.master(); }
  uint32_t res() const { return g.m.rl(base() + uint32_t(kResource)) & ADDR_MASK; }
  uint32_t at(fx::Label l) const { return res() + uint32_t(layout.labels[size_t(l.id)]); }
  uint32_t pc() const { return g.m.rl(base() + uint32_t(kPc)); }
  int16_t sp() const { return int16_t(g.m.rw(base() + uint32_t(kSp))); }
  int16_t w(int32_t field) const { return int16_t(g.m.rw(base() + uint32_t(field))); }
  // Runs until the master instance exists and its main thread has run.
  void until_running() {
    g.m.run_until([this] { return base() != 0 && (pc() & ADDR_MASK) != res() + 24; }, 200);
    ASSERT_FALSE(g.m.stopped()) << g.m.error();
    ASSERT_NE(base(), 0u);
  }
};

// The master script YIELDs for a number of passes and ENDs: the game shuts down and the machine stops
// quietly. Paced, each frame is one pass: the main thread's PC moves one YIELD a frame until the END.
TEST(Scenes, AMasterThatYieldsForAWhileAndEnds) {
  const int kYields = 40;
  fx::Script s(0);
  prelude(s);
  for (int k = 0; k < kYields; k++) s.yield();
  s.end();
  Scene sc(s, true);
  ASSERT_NO_FATAL_FAILURE(sc.until_running());
  const uint32_t first = sc.res() + 24 + 8 * 4;  // after the prelude: eight DJNZ rel8 LVARB8
  int done = int(sc.pc() - first);
  ASSERT_GE(done, 1);
  ASSERT_LT(done, 5);
  for (int k = done + 1; k <= kYields; k++) {
    ASSERT_EQ(sc.g.run(1), 1) << sc.g.m.error();
    ASSERT_EQ(int(sc.pc() - first), k);
  }
  // The pass after the last YIELD runs END: the game's shutdown ends the program.
  EXPECT_EQ(sc.g.run(3), 0);
  EXPECT_TRUE(sc.g.m.stopped());
  EXPECT_FALSE(sc.g.m.fatal()) << sc.g.m.error();
  EXPECT_EQ(sc.g.m.error(), "");
}

// The same game through the command-line runner: it reports the stop without a message and exits with 0;
// so does a game that ends while a song plays, whose shutdown stops the music and gives the channels and
// the level-4 vector back before the machine stops.
TEST(Scenes, TheRunnerReportsTheQuietStop) {
  for (bool music : {false, true}) {
    SCOPED_TRACE(music);
    fx::Script s(0);
    if (music) {
      fx::Sample a;
      a.pcm.assign(200, 50);
      a.loop_start = 50;
      int sample = s.bank().sample(a);
      int song = s.bank().song(fx::Song().program(0, 0).note_on(0, 60, 100).delay(10).end());
      s.instrument(0, sample, 0).music(song, 100, 16, 3, 100, 3);
    }
    for (int k = 0; k < 10; k++) s.yield();
    s.end();
    fx::FixtureDir d;
    d.main(s);
    std::string err = d.root() + "/stderr.txt";
    runner::Result r = runner::run(d, "--frames 500 2>'" + err + "'");
    const std::string& out = r.out;
    ASSERT_TRUE(r.exited());
    std::ifstream e(err);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(e), {}), "");
    // "frames N" with N below 500, then "stopped" and nothing more.
    ASSERT_EQ(out.rfind("frames ", 0), 0u) << out;
    int frames = std::stoi(out.substr(7));
    EXPECT_LT(frames, 500);
    EXPECT_EQ(r.code(), 0) << out;
    EXPECT_EQ(out.substr(out.find('\n') + 1), "stopped\n");
  }
}

// CALL, JUMP and RETURN of every width: the main thread ends in its last loop with its stack empty, and
// the frames it left on the call stack name the return addresses.
TEST(Scenes, CallJumpAndReturnOfEveryWidth) {
  fx::Script s(0);
  fx::Label a = s.label(), b = s.label(), c = s.label(), sub8 = s.label(), sub16 = s.label(),
            sub24 = s.label(), done = s.label();
  s.jump(a, fx::W::R24);
  s.bind(a).call(sub8, fx::W::R8).jump(b, fx::W::R16);
  s.bind(b).call(sub16, fx::W::R16).jump(c, fx::W::R8);
  s.bind(c).call(sub24, fx::W::R24).jump(done, fx::W::R24);
  s.bind(sub8).return_();
  s.bind(sub16).return_();
  s.bind(sub24).yield().return_();
  s.bind(done).yield().jump(done, fx::W::R8);
  Scene sc(s);
  ASSERT_NO_FATAL_FAILURE(sc.until_running());
  sc.g.run(3);
  ASSERT_FALSE(sc.g.m.stopped()) << sc.g.m.error();
  EXPECT_EQ(sc.pc(), sc.at(done) + 1);
  EXPECT_EQ(sc.sp(), -0x3E);
  // The last frame pushed: CALL rel24 at c, returning to the JUMP after it.
  EXPECT_EQ(sc.g.m.rl(sc.base() - 0x42), sc.at(c) + 4);
}

// DJNZ on a byte counter from 5 and from 0: every turn of the loop CALLs the DJNZ, leaving one frame, so
// the depth of the call stack counts the turns. The script waits a few passes so that the test can set
// the counter first.
TEST(Scenes, DjnzFromFiveAndFromZero) {
  for (int start : {5, 0}) {
    SCOPED_TRACE(start);
    fx::Script s(0);
    s.stack_bytes(1040);
    fx::Label loop = s.label(), body = s.label(), done = s.label();
    prelude(s);
    for (int k = 0; k < 20; k++) s.yield();
    s.bind(loop).call(body, fx::W::R8);
    s.bind(body).djnz(loop, fx::lvarb8(0x20));
    s.bind(done).yield().jump(done);
    Scene sc(s, true);
    ASSERT_NO_FATAL_FAILURE(sc.until_running());
    ASSERT_LT(sc.pc(), sc.at(loop));
    sc.g.m.wb(sc.base() + 0x20, uint32_t(start));
    sc.g.m.run_until([&] { return sc.pc() == sc.at(done) + 1; }, 40);
    ASSERT_EQ(sc.pc(), sc.at(done) + 1) << sc.g.m.error();
    EXPECT_EQ(sc.g.m.rb(sc.base() + 0x20), 0u);
    EXPECT_EQ(sc.sp(), -0x3E - 4 * (start == 0 ? 256 : start));
  }
}

// A loop of its own at `x` + `at` in raw bytes: YIELD, then JUMP rel8 back to the YIELD.
void park(fx::Bytes& b, size_t at) {
  if (b.size() < at + 3) b.resize(at + 3, 0x00);  // NOPs up to it
  b[at] = 0x42;
  b[at + 1] = 0x08;
  b[at + 2] = 0xFD;
}

// SWITCH at an even address X with the bytes $2E $00 $07 $01 $00 $05 $00 $10 $00 $07 $00 $20 goes on at
// X + $2C; with the operand 6 at X + 12, the end of the table.
TEST(Scenes, SwitchWithItsByteSequence) {
  for (int value : {7, 6, 5}) {
    SCOPED_TRACE(value);
    fx::Bytes b = {0x2E, 0x00, uint8_t(value), 0x01, 0x00, 0x05, 0x00, 0x10, 0x00, 0x07, 0x00, 0x20};
    park(b, 12);
    park(b, 8 + 0x10);
    park(b, 12 + 0x20);
    fx::Script s(0);
    s.raw(b);
    Scene sc(s);
    ASSERT_NO_FATAL_FAILURE(sc.until_running());
    sc.g.run(2);
    uint32_t x = sc.res() + 24;
    ASSERT_EQ(x % 2, 0u);
    uint32_t want = x + (value == 7 ? 0x2C : value == 5 ? 0x18 : 12);
    EXPECT_EQ(sc.pc(), want + 1) << std::hex << sc.pc() - x;  // after the YIELD of its loop
  }
}

// JUMPTAB at an odd address X with the bytes $2F $00 $0C $02: a pad byte, the bias -10 at X + 5, the offset
// words at X + 7, X + 9 and X + 11; the operand 12 takes the third, 13 goes on at X + 13.
TEST(Scenes, JumptabAtAnOddAddress) {
  // Loops at X + 13 (after the table), X + 19 (offset word 2: X + 13 + 6) and X + 23 (offset word 0:
  // X + 9 + 14); offset word 1 leads after the table as well (X + 11 + 2).
  struct Case {
    int value;
    uint32_t loop;  // from X
  };
  const Case cases[] = {{12, 19}, {13, 13}, {10, 23}, {11, 13}, {9, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    fx::Bytes b = {0x00, 0x2F, 0x00, uint8_t(c.value), 0x02, 0xAA, 0xFF, 0xF6, 0x00, 0x0E, 0x00,
                   0x02, 0x00, 0x06};
    for (uint32_t at : {13u, 19u, 23u}) park(b, 1 + at);
    fx::Script s(0);
    s.raw(b);
    Scene sc(s);
    ASSERT_NO_FATAL_FAILURE(sc.until_running());
    sc.g.run(2);
    uint32_t x = sc.res() + 25;
    ASSERT_EQ(x % 2, 1u);
    EXPECT_EQ(sc.pc(), x + c.loop + 1) << std::hex << sc.pc() - x;
  }
}

// INTERRUPT and RETI in the main thread: two INTERRUPTs, the second from a subroutine of the first's
// routine, and one RETI back to the statement after the first.
TEST(Scenes, InterruptAndRetiInTheMainThread) {
  fx::Script s(0);
  fx::Label first = s.label(), sub = s.label(), routine = s.label(), done = s.label(), top = s.label();
  prelude(s);
  s.bind(top).interrupt(first, fx::W::R24).jump(done);
  s.bind(first).yield().call(sub);
  s.bind(sub).interrupt(routine, fx::W::R16);
  s.bind(routine).yield().reti();
  s.bind(done).yield().jump(done);
  Scene sc(s, true);
  ASSERT_NO_FATAL_FAILURE(sc.until_running());
  // Paced, one pass a frame: first's YIELD, then the routine's YIELD, then done.
  sc.g.m.run_until([&] { return sc.pc() == sc.at(done) + 1; }, 10);
  ASSERT_EQ(sc.pc(), sc.at(done) + 1) << sc.g.m.error();
  EXPECT_EQ(sc.sp(), -0x3E);
  EXPECT_EQ(sc.w(kIntFrame), 0);
  EXPECT_EQ(sc.g.m.rl(sc.base() - 0x42), sc.at(top) + 4);  // the frame kept the first INTERRUPT's return
}

// INTERRUPT from the after-main section, on every pass: the main thread runs the routine at its next
// turn, whose RETI takes it back where it was, and the section sends it again.
TEST(Scenes, InterruptAndRetiFromASection) {
  fx::Script s(0);
  fx::Label main = s.label(), after = s.label(), routine = s.label();
  prelude(s);
  s.bind(main).yield().jump(main);
  s.bind(after).interrupt(routine).yield();
  s.bind(routine).reti();
  s.after_main(after);
  Scene sc(s, true);
  ASSERT_NO_FATAL_FAILURE(sc.until_running());
  for (int k = 0; k < 3; k++) {
    ASSERT_EQ(sc.g.run(1), 1) << sc.g.m.error();
    EXPECT_EQ(sc.pc(), sc.at(routine));
    EXPECT_EQ(sc.w(kIntFrame), -0x42);
    EXPECT_EQ(sc.sp(), -0x42);
    EXPECT_EQ(sc.g.m.rl(sc.base() - 0x42), sc.at(main) + 1);  // after the YIELD of the main loop
  }
}

// Period and countdown: with period 3 the main thread runs on every third pass.
TEST(Scenes, PeriodAndCountdown) {
  fx::Script s(0);
  prelude(s);
  for (int k = 0; k < 200; k++) s.yield();
  Scene sc(s, true);
  ASSERT_NO_FATAL_FAILURE(sc.until_running());
  sc.g.m.wb(sc.base() + uint32_t(kPeriod), 3);
  std::string runs;
  for (int f = 0; f < 10; f++) {
    uint32_t before = sc.pc();
    ASSERT_EQ(sc.g.run(1), 1) << sc.g.m.error();
    runs += sc.pc() == before ? '.' : 'R';
  }
  EXPECT_EQ(runs, "R..R..R..R");
  EXPECT_EQ(sc.g.m.rb(sc.base() + uint32_t(kCountdown)), 3u);
}

// The message section is held at creation; released, it runs before the main thread in a pass: its
// INTERRUPT sends the main thread into the routine in the same pass.
TEST(Scenes, TheMessageSectionRunsFirst) {
  fx::Script s(0);
  fx::Label main = s.label(), msgs = s.label(), routine = s.label();
  prelude(s);
  s.bind(main).yield().jump(main);
  s.bind(msgs).interrupt(routine).yield();
  s.bind(routine).yield().reti();
  s.messages(msgs);
  Scene sc(s, true);
  ASSERT_NO_FATAL_FAILURE(sc.until_running());
  // Created with its message section held: even with messages pending it does not run.
  EXPECT_EQ(sc.g.m.rb(sc.base() + uint32_t(kFlags)), 2u);
  sc.g.m.wb(sc.base() + uint32_t(kFlags), 0x82);
  ASSERT_EQ(sc.g.run(2), 2) << sc.g.m.error();
  EXPECT_EQ(sc.pc(), sc.at(main) + 1);
  EXPECT_EQ(sc.w(kIntFrame), 0);
  sc.g.m.wb(sc.base() + uint32_t(kFlags), 0x80);  // messages pending, the section not held
  ASSERT_EQ(sc.g.run(1), 1) << sc.g.m.error();
  EXPECT_EQ(sc.pc(), sc.at(routine) + 1);
  sc.g.m.wb(sc.base() + uint32_t(kFlags), 0x00);
  ASSERT_EQ(sc.g.run(1), 1) << sc.g.m.error();
  EXPECT_EQ(sc.pc(), sc.at(main) + 1);
  EXPECT_EQ(sc.w(kIntFrame), 0);
}

}  // namespace
