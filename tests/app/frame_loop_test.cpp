// The frame timer's pacing, the audio ring and the stop path, against a fake clock, a fake sound device
// and a fake machine.
#include "app/frame_loop.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/alerts.h"
#include "app/audio_out.h"
#include "app/input.h"
#include "app/launch.h"
#include "app/window.h"
#include "tests/app/fake_machine.h"
#include "tests/app/fake_platform.h"
#include "tests/app/test_util.h"

namespace {

// Each frame run is expected to move g_next on by exactly this many nanoseconds.
constexpr uint64_t kPeriod = 20031887;  // one PAL frame in ns, truncated
constexpr uint64_t kMs = 1000000;

struct FrameLoop : ::testing::Test {
  // Each test starts from a booted machine with a 640×400 view, an empty ring and sound stopped.
  // Without with_audio there is no sound device, and tick is paced by the clock.
  void SetUp() override {
    fake::reset();
    fakem::reset();
    launch_reset();
    ring_reset();
    audio_stop();
    g_kjoy = 0;
    g_last_mouse = 0;
    fake::view_w = 640;
    fake::view_h = 400;
    g_booted = true;
  }
  // The ring and the sound state are globals, so they are cleared again after every test.
  void TearDown() override {
    audio_stop();
    ring_reset();
  }
  // The fake device must be available before audio_setup; otherwise g_audio stays unset and the
  // assertion fails.
  void with_audio() {
    fake::audio_available = true;
    audio_setup();
    ASSERT_TRUE(g_audio);
  }
  // All appended frames have the value 7; the pacing tests depend only on how many there are.
  void fill_ring(int n) {
    std::vector<StereoFrame> f(size_t(n), 7);
    ring_append(f.data(), n);
  }
  // Lets the sound device take one buffer of 512 frames.
  void device_takes() {
    // 2048 bytes at four bytes per StereoFrame.
    uint8_t buf[2048];
    aq_callback(buf, sizeof buf);
  }
};

// 3071 is the highest fill at which a tick still runs a frame; 3072, in the next test, runs none.
// One frame adds 961, giving 4032, which is above the mark, so only one frame runs and it is
// presented.
TEST_F(FrameLoop, RingAtTheMarkRunsOneMoreFrame) {
  with_audio();
  fill_ring(3071);
  fakem::audio_per_frame = 961;
  tick();
  EXPECT_EQ(fakem::frames_run, 1);
  EXPECT_EQ(ring_count(), 3071u + 961u);
  EXPECT_EQ(fake::shown.size(), 1u);
}

// A tick that runs no frame presents nothing either.
TEST_F(FrameLoop, RingAboveTheMarkRunsNothingAndPresentsNothing) {
  with_audio();
  fill_ring(3072);
  fakem::audio_per_frame = 961;
  tick();
  EXPECT_EQ(fakem::frames_run, 0);
  EXPECT_EQ(fake::shown.size(), 0u);
}

// From empty, four frames give 3844, which is past 3071, and four is also the most one tick runs.
// The picture is presented once per tick, not once per frame.
TEST_F(FrameLoop, EmptyRingRunsFourFramesAndPresentsOnce) {
  with_audio();
  fakem::audio_per_frame = 961;
  tick();
  EXPECT_EQ(fakem::frames_run, 4);
  EXPECT_EQ(ring_count(), 4u * 961u);
  EXPECT_EQ(fake::shown.size(), 1u);
}

// Audio is pulled until noxa_audio answers 0, so a frame's output larger than one piece still
// reaches the ring whole.
TEST_F(FrameLoop, LargeChunksAreTakenInPiecesOf4096) {
  with_audio();
  fakem::audio_per_frame = 10000;
  fill_ring(0);
  tick();
  // 10,000 frames leave the machine as 4,096 + 4,096 + 1,808, then one empty call.
  EXPECT_EQ(fakem::frames_run, 1);
  EXPECT_EQ(fakem::audio_taken_calls, 4);
  EXPECT_EQ(ring_count(), 10000u);
  EXPECT_EQ(fakem::audio_pending, 0);
}

// Setting g_next to now makes exactly one frame due. The machine's audio is still taken (pending
// falls to 0), but none of it reaches the ring.
TEST_F(FrameLoop, WithoutAudioTheChunksAreDropped) {
  fakem::audio_per_frame = 961;
  g_next = fake::clock_ns;
  tick();
  EXPECT_EQ(fakem::frames_run, 1);
  EXPECT_EQ(fakem::audio_pending, 0);
  EXPECT_EQ(ring_count(), 0u);
}

TEST_F(FrameLoop, ClockPacingRunsWhatIsDueUpToFour) {
  struct Case {
    uint64_t late;
    int frames;
  } cases[] = {
      {0, 1},                // due now: one frame
      {kPeriod - 1, 1},      // the second frame is not yet due
      {kPeriod, 2},          // exactly two due
      {kPeriod * 7 / 2, 4},  // 3.5 periods late: four
      {8 * kPeriod, 4},      // 160 ms late: still four
  };
  for (const Case& c : cases) {
    SetUp();
    const uint64_t start = 5000 * kMs;
    g_next = start;
    fake::clock_ns = start + c.late;
    tick();
    EXPECT_EQ(fakem::frames_run, c.frames) << c.late;
    EXPECT_EQ(g_next, start + uint64_t(c.frames) * kPeriod) << c.late;
  }
}

// The clock moves 4 ms per tick. A 160 ms backlog is under the restart limit, so it is worked off
// over the next ticks instead of being dropped.
TEST_F(FrameLoop, ClockPacingCatchesUpOverTheFollowingTicks) {
  const uint64_t start = 5000 * kMs;
  g_next = start;
  fake::clock_ns = start + 8 * kPeriod;  // 160.26 ms late
  std::vector<int> per_tick;
  for (int t = 0; t < 4; t++) {
    int before = fakem::frames_run;
    tick();
    per_tick.push_back(fakem::frames_run - before);
    fake::clock_ns += 4 * kMs;
  }
  // Due at the ticks: frames 0-3, then 4-7 (7 p = 140.2 ms <= 164.3), then 8 (160.3 <= 168.3), then none.
  EXPECT_EQ(per_tick, (std::vector<int>{4, 4, 1, 0}));
}

// A backlog beyond 200 ms is dropped: one frame runs, and g_next restarts one period after now.
TEST_F(FrameLoop, AfterASecondOfSleepOneFrameRunsAndTheClockRestarts) {
  const uint64_t start = 5000 * kMs;
  g_next = start;
  fake::clock_ns = start + 1000 * kMs;
  tick();
  EXPECT_EQ(fakem::frames_run, 1);
  EXPECT_EQ(g_next, start + 1000 * kMs + kPeriod);
}

// The limit is strict: exactly 200 ms still gets the usual four capped frames, and g_next moves
// only four periods.
TEST_F(FrameLoop, ABacklogOfExactly200msIsKept) {
  const uint64_t start = 5000 * kMs;
  g_next = start;
  fake::clock_ns = start + 200 * kMs;
  tick();
  EXPECT_EQ(fakem::frames_run, 4);
  EXPECT_EQ(g_next, start + 4 * kPeriod);
}

// Each case sets all four of pause, minimized, ended and booted, so nothing carries over from the
// case before.
TEST_F(FrameLoop, NothingRunsWhilePausedMinimisedEndedOrBeforeBoot) {
  with_audio();
  struct Case {
    int pause;
    bool minimized, ended, booted;
  } cases[] = {
      {1, false, false, true}, {0, true, false, true}, {0, false, true, true}, {0, false, false, false}};
  for (const Case& c : cases) {
    fakem::frames_run = 0;
    g_pause = c.pause;
    g_minimized = c.minimized;
    g_ended = c.ended;
    g_booted = c.booted;
    tick();
    EXPECT_EQ(fakem::frames_run, 0);
    EXPECT_TRUE(fake::shown.empty());
  }
}

// The numbers: after two clock-paced frames the ring holds 4000 + 2×961 = 5922. After the device
// takes 512 it holds 5410, still above the mark.
TEST_F(FrameLoop, AStalledSoundDeviceHandsPacingToTheClock) {
  with_audio();
  fakem::audio_per_frame = 961;
  fill_ring(4000);
  const uint64_t t0 = 5000 * kMs;
  fake::clock_ns = t0;
  tick();
  EXPECT_EQ(fakem::frames_run, 0);  // the ring is full enough
  // The device takes nothing for 250 ms: still paced by the ring.
  fake::clock_ns = t0 + 250 * kMs;
  tick();
  EXPECT_EQ(fakem::frames_run, 0);
  // Beyond 250 ms the clock paces: one frame now, one a period later.
  fake::clock_ns = t0 + 251 * kMs;
  tick();
  EXPECT_EQ(fakem::frames_run, 1);
  fake::clock_ns += 4 * kMs;
  tick();
  EXPECT_EQ(fakem::frames_run, 1);
  fake::clock_ns += kPeriod;
  tick();
  EXPECT_EQ(fakem::frames_run, 2);
  // The device drains again: the ring paces once more (it holds more than 3,071, so nothing runs).
  device_takes();
  fake::clock_ns += kPeriod;
  tick();
  EXPECT_EQ(fakem::frames_run, 2);
}

// The ten seconds of pause count towards the stall. With the device still idle on resume, the
// clock paces and one frame runs.
TEST_F(FrameLoop, AStalledDeviceDuringAPauseIsNoticedOnResume) {
  with_audio();
  fill_ring(4000);
  fake::clock_ns = 5000 * kMs;
  tick();
  g_pause = 1;
  fake::clock_ns += 10000 * kMs;
  tick();
  g_pause = 0;
  tick();
  EXPECT_EQ(fakem::frames_run, 1);
}

// Twenty buffers of 512 (10240 frames) drain all 4000 frames during the one-second pause. Because
// the device kept taking, the empty ring paces and four frames run.
TEST_F(FrameLoop, ADeviceThatKeepsTakingIsNotStalledAcrossAPause) {
  with_audio();
  fill_ring(4000);
  fake::clock_ns = 5000 * kMs;
  tick();
  g_pause = 1;
  for (int i = 0; i < 20; i++) {
    fake::clock_ns += 50 * kMs;
    device_takes();  // the ring runs dry while the game stands still
  }
  g_pause = 0;
  fakem::audio_per_frame = 961;
  tick();
  EXPECT_EQ(fakem::frames_run, 4);  // paced by the (empty) ring, not by the clock
}

// The pad's up and the keyboard's fire and left are ORed into one joystick value, sent once for
// the single frame due.
TEST_F(FrameLoop, TheJoystickIsTheControllerOrTheKeyboard) {
  fake::pad_present = true;
  fake::pad.up = true;
  g_kjoy = JOY_FIRE | JOY_LEFT;
  g_next = fake::clock_ns;
  tick();
  ASSERT_EQ(fakem::joysticks.size(), 1u);
  EXPECT_EQ(fakem::joysticks[0], unsigned(JOY_UP | JOY_FIRE | JOY_LEFT));
}

// The PadState fields, as the cases show, are up, down, left, right, stick x, stick y and two fire
// buttons. Positive stick y means up, and 0.37 in magnitude is not yet a direction. Pad and stick
// are ORed, so opposite directions can both be set. Without a pad the result is 0.
TEST_F(FrameLoop, ControllerStateToJoyBits) {
  struct Case {
    PadState pad;
    int32_t bits;
  } cases[] = {
      {{}, 0},
      {{true, false, false, false, 0, 0, false, false}, JOY_UP},
      {{false, true, false, false, 0, 0, false, false}, JOY_DOWN},
      {{false, false, true, false, 0, 0, false, false}, JOY_LEFT},
      {{false, false, false, true, 0, 0, false, false}, JOY_RIGHT},
      {{false, false, false, false, 0, 0, true, false}, JOY_FIRE},
      {{false, false, false, false, 0, 0, false, true}, JOY_FIRE},
      {{false, false, false, false, 0, 0.37f, false, false}, 0},  // the threshold itself is not beyond it
      {{false, false, false, false, 0, 0.38f, false, false}, JOY_UP},
      {{false, false, false, false, 0, -0.38f, false, false}, JOY_DOWN},
      {{false, false, false, false, -0.9f, 0, false, false}, JOY_LEFT},
      {{false, false, false, false, 0.9f, 0.9f, false, false}, JOY_RIGHT | JOY_UP},
      {{false, false, true, false, 0.9f, 0, false, false}, JOY_LEFT | JOY_RIGHT},  // pad left, stick right
  };
  fake::pad_present = true;
  for (const Case& c : cases) {
    fake::pad = c.pad;
    EXPECT_EQ(read_controller(), c.bits);
  }
  fake::pad_present = false;
  EXPECT_EQ(read_controller(), 0);
}

// The machine's text follows "The game stopped:" in one critical alert. g_pause is 1 while the
// alert is up and 0 afterwards. g_ended then blocks later ticks, so no second alert appears.
TEST_F(FrameLoop, TheStopShowsTheMachinesMessageAndQuits) {
  fakem::frames_before_stop = 0;
  fakem::error = "The game jumped to $040008, which is not recompiled code.";
  g_next = fake::clock_ns;
  tick();
  ASSERT_EQ(fake::alerts.size(), 1u);
  EXPECT_EQ(fake::alerts[0].style, ALERT_CRITICAL);
  EXPECT_EQ(fake::alerts[0].headline, "Vorkane Noxa 64bit");
  EXPECT_EQ(fake::alerts[0].text,
            "The game stopped:\n\nThe game jumped to $040008, which is not recompiled code.");
  EXPECT_EQ(fake::alerts[0].button1, "OK");
  EXPECT_EQ(fake::alerts[0].pause_during, 1);
  EXPECT_EQ(g_pause, 0);
  EXPECT_TRUE(g_ended);
  EXPECT_EQ(fake::exits, 1);
  EXPECT_TRUE(fake::shown.empty());
  // Nothing more runs.
  fake::clock_ns += kPeriod;
  tick();
  EXPECT_EQ(fake::alerts.size(), 1u);
}

// The error text is shown as it stands: %s, %n and markup pass through unchanged.
TEST_F(FrameLoop, AMessageIsPlainTextEvenWithFormatCharacters) {
  fakem::frames_before_stop = 0;
  fakem::error = "bad %s %n <b>x</b>";
  EXPECT_EQ(run_one(), 0);
  ASSERT_EQ(fake::alerts.size(), 1u);
  EXPECT_EQ(fake::alerts[0].text, "The game stopped:\n\nbad %s %n <b>x</b>");
}

// run_one answers 1 for each finished frame and 0 at the stop. With an empty noxa_error the stop
// counts as the game's own end: it quits and closes the sound, but shows no alert.
TEST_F(FrameLoop, TheGameEndingByItselfQuitsWithoutAnAlert) {
  fakem::frames_before_stop = 2;
  with_audio();
  EXPECT_EQ(run_one(), 1);
  EXPECT_EQ(run_one(), 1);
  EXPECT_EQ(run_one(), 0);
  EXPECT_TRUE(fake::alerts.empty());
  EXPECT_TRUE(g_ended);
  EXPECT_EQ(fake::exits, 1);
  EXPECT_FALSE(fake::audio_open);  // the quit path stopped the sound
}

// With an empty ring, four frames would be due, but the stop after the second ends the tick at
// once, with no further frame and no presentation.
TEST_F(FrameLoop, AStopInTheMiddleOfATickEndsTheTick) {
  with_audio();
  fakem::frames_before_stop = 2;
  tick();
  EXPECT_EQ(fakem::frames_run, 2);
  EXPECT_EQ(fake::exits, 1);
  EXPECT_TRUE(fake::shown.empty());
}

// The pointer hides only in full screen, unpaused, with the app active, and after more than two
// seconds since g_last_mouse. g_last_mouse is in seconds while the clock is in ns.
TEST_F(FrameLoop, PointerHidesInFullScreenAfterTwoSecondsStill) {
  struct Case {
    bool full;
    int pause;
    bool active;
    double still_s;
    int hides;
  } cases[] = {
      {true, 0, true, 2.1, 1}, {true, 0, true, 1.9, 0}, {false, 0, true, 5, 0},
      {true, 1, true, 5, 0},   {true, 0, false, 5, 0},
  };
  for (const Case& c : cases) {
    fake::pointer_hides = 0;
    g_full = c.full;
    g_pause = c.pause;
    fake::app_active = c.active;
    g_last_mouse = 100.0;
    fake::clock_ns = uint64_t((100.0 + c.still_s) * 1e9);
    cursor_tick();
    EXPECT_EQ(fake::pointer_hides, c.hides) << c.still_s;
  }
}

// The machine's message alone is the alert text. Neither a window nor a timer is started, and no
// config file appears under XDG_DATA_HOME.
TEST_F(FrameLoop, AFailedBootIsShownAndQuitsWithoutWriting) {
  testutil::TempDir xdg;
  testutil::Env e("XDG_DATA_HOME", xdg.str().c_str());
  launch_reset();
  fakem::data_dir_answer = 1;
  fakem::boot_answer = 1;
  fakem::boot_message = "Out of memory.";
  const char* argv[] = {"noxa", "--data", "/games/noxa"};
  app_launch(3, argv);
  EXPECT_EQ(fakem::boots, 1);
  EXPECT_FALSE(g_booted);
  ASSERT_EQ(fake::alerts.size(), 1u);
  EXPECT_EQ(fake::alerts[0].style, ALERT_CRITICAL);
  EXPECT_EQ(fake::alerts[0].text, "Out of memory.");
  EXPECT_EQ(fake::exits, 1);
  EXPECT_EQ(fake::windows_opened, 0);
  EXPECT_TRUE(fake::timers.empty());
  EXPECT_FALSE(testutil::exists(xdg.str() + "/Vorkane Noxa 64bit/noxa64.cfg"));
}

// ---- The ring ----

struct Ring : FrameLoop {};

// The ring holds 16384 frames. Appending 20000 keeps the newest 16384 and drops 20000 − 16384 =
// 3616.
TEST_F(Ring, AFullRingKeepsTheNewestFrames) {
  std::vector<StereoFrame> first(15000), second(5000);
  for (int i = 0; i < 15000; i++) first[size_t(i)] = StereoFrame(i);
  for (int i = 0; i < 5000; i++) second[size_t(i)] = StereoFrame(15000 + i);
  ring_append(first.data(), 15000);
  ring_append(second.data(), 5000);
  EXPECT_EQ(ring_count(), 16384u);
  // The oldest 3,616 frames (0..3615) were dropped: the device plays 3616 first.
  StereoFrame out[512];
  aq_callback(reinterpret_cast<uint8_t*>(out), sizeof out);
  EXPECT_EQ(out[0], 3616u);
  EXPECT_EQ(out[511], 3616u + 511u);
  EXPECT_EQ(ring_count(), 16384u - 512u);
}

// The 412 places the ring cannot fill are zeroed, overwriting the 0x55 pattern, and the ring is
// left empty.
TEST_F(Ring, AShortRingPlaysItsFramesThenSilence) {
  std::vector<StereoFrame> f(100, 0xABCD1234u);
  ring_append(f.data(), 100);
  StereoFrame out[512];
  memset(out, 0x55, sizeof out);
  aq_callback(reinterpret_cast<uint8_t*>(out), sizeof out);
  EXPECT_EQ(out[0], 0xABCD1234u);
  EXPECT_EQ(out[99], 0xABCD1234u);
  for (int i = 100; i < 512; i++) ASSERT_EQ(out[i], 0u) << i;
  EXPECT_EQ(ring_count(), 0u);
}

// 31 × 512 = 15872 are taken, leaving 128 old frames at 15872..15999. The next read gives those
// 128, then the new frames 1000..1383. The read after that gives the 216 wrapped frames
// 1384..1599, then silence.
TEST_F(Ring, ReadingWrapsAroundTheEnd) {
  std::vector<StereoFrame> a(16000, 1), b(600);
  ring_append(a.data(), 16000);
  for (int i = 0; i < 31; i++) {  // take 15,872: the head is now at 15,872
    uint8_t buf[2048];
    aq_callback(buf, sizeof buf);
  }
  for (int i = 0; i < 600; i++) b[size_t(i)] = StereoFrame(1000 + i);
  ring_append(b.data(), 600);  // stored at 16,000..16,383 and 0..215
  EXPECT_EQ(ring_count(), 128u + 600u);
  StereoFrame out[512];
  aq_callback(reinterpret_cast<uint8_t*>(out), sizeof out);
  EXPECT_EQ(out[127], 1u);
  EXPECT_EQ(out[128], 1000u);
  EXPECT_EQ(out[128 + 383], 1383u);
  aq_callback(reinterpret_cast<uint8_t*>(out), sizeof out);
  EXPECT_EQ(out[0], 1384u);
  EXPECT_EQ(out[215], 1599u);
  EXPECT_EQ(out[216], 0u);
}

}  // namespace
