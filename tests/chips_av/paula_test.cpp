// Paula: channel timing and interrupts, registers, DMACON starts and stops, the mixer's stereo routing, the
// output filters against an independent model of their equations, the ring and the frame rate.
#include "chips/paula.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "chips/hw.h"
#include "machine/cpu.h"

namespace {

constexpr int64_t FRAME_UNITS = 3546895;  // 1/48000 colour clock units per output frame
constexpr int64_t CC_UNITS = 48000;
constexpr int CHIP_FRAME_CC = 227 * 313;

// The literal filter coefficients of the output stage.
constexpr double LP_A = 0.43937752312130074;
constexpr double B0 = 0.031097916395804222, B1 = 0.062195832791608445, B2 = 0.031097916395804222;
constexpr double A1 = -1.416169599252894, A2 = 0.5405612648361109;
constexpr double HP_A = 0.9993195532007165;

uint32_t reg(int x, int offset) { return uint32_t(0x0A0 + 16 * x + offset); }
enum { LCH = 0, LCL = 2, LEN = 4, PER = 6, VOL = 8, DAT = 10 };

void put(uint32_t a, uint16_t v) {
  g_ram[a] = uint8_t(v >> 8);
  g_ram[a + 1] = uint8_t(v);
}

int16_t left(StereoFrame f) { return int16_t(f & 0xFFFF); }
int16_t right(StereoFrame f) { return int16_t(f >> 16); }

// One side of the Amiga's output stage, written out from its equations.
struct SideModel {
  double lp = 0, l1 = 0, l2 = 0, m1 = 0, m2 = 0, hpi = 0, hpo = 0;
  int16_t step(double x, bool led) {
    lp = lp + LP_A * (x - lp);
    double y = lp;
    if (led) {
      y = B0 * lp + B1 * l1 + B2 * l2 - A1 * m1 - A2 * m2;
      l2 = l1, l1 = lp, m2 = m1, m1 = y;
    }
    hpo = HP_A * (hpo + y - hpi);
    hpi = y;
    double v = hpo * 1.9;
    if (v > 32767) v = 32767;
    if (v < -32768) v = -32768;
    return int16_t(std::trunc(v));
  }
};

// Frame areas (volume × sample × units) of one DMA channel that starts at unit 0 and plays `bytes` in a loop,
// one byte per period: sample k covers units [k·S, (k+1)·S).
std::vector<int64_t> channel_areas(const std::vector<int8_t>& bytes, int per, int vol, int frames) {
  const int64_t s = int64_t(std::max(per, 64)) * CC_UNITS;
  std::vector<int64_t> areas(frames, 0);
  for (int f = 0; f < frames; f++) {
    int64_t from = f * FRAME_UNITS, to = from + FRAME_UNITS;
    for (int64_t k = from / s; k * s < to; k++) {
      int64_t lo = std::max(from, k * s), hi = std::min(to, (k + 1) * s);
      areas[f] += (hi - lo) * vol * bytes[k % int64_t(bytes.size())];
    }
  }
  return areas;
}

struct PaulaTest : ::testing::Test {
  void SetUp() override {
    memset(g_ram, 0, 0x200000);
    memset(&H, 0, sizeof H);
    memset(&M, 0, sizeof M);
    M.cycles = 500;
    M.next_event = 99999;
    paula_reset();
  }
  std::vector<StereoFrame> take_all() {
    std::vector<StereoFrame> all;
    StereoFrame buf[1000];
    int n;
    while ((n = paula_take(buf, 1000)) > 0) all.insert(all.end(), buf, buf + n);
    return all;
  }
  // Runs chip frames the way the beam does: one step per raster line.
  void run_chip_frames(int n) {
    for (int i = 0; i < n * 313; i++) paula_run(227);
  }
  // Channel x plays the words at `address` with the given length, period and volume.
  void setup_channel(int x, uint32_t address, uint16_t len, uint16_t per, uint16_t vol) {
    paula_write(reg(x, LCH), uint16_t(address >> 16));
    paula_write(reg(x, LCL), uint16_t(address));
    paula_write(reg(x, LEN), len);
    paula_write(reg(x, PER), per);
    paula_write(reg(x, VOL), vol);
  }
};

TEST_F(PaulaTest, ResetLeavesSilenceAndTheLedFilterOn) {
  EXPECT_EQ(paula_led_on(), 1);
  EXPECT_EQ(paula_frames_waiting(), 0u);
  for (int x = 0; x < 4; x++) EXPECT_EQ(paula_channel(x).dma_on, 0);
  run_chip_frames(1);
  std::vector<StereoFrame> frames = take_all();
  ASSERT_EQ(frames.size(), 961u);  // 71,051 × 48,000 / 3,546,895 = 961.5
  for (StereoFrame f : frames) ASSERT_EQ(f, 0u);
}

TEST_F(PaulaTest, StartRequestsAtOncePlaysFourBytesAndReloadsEvery496ColourClocks) {
  put(0x10000, 0x1122);
  put(0x10002, 0x3344);
  setup_channel(0, 0x10000, 2, 124, 64);
  paula_dmacon(0x0000, 0x0201);
  EXPECT_EQ(H.intreq, 0x0080);
  EXPECT_EQ(paula_channel(0).out, 0x11);
  H.intreq = 0;
  const struct {
    int run;
    int8_t out;
    bool irq;
  } steps[] = {{123, 0x11, false}, {1, 0x22, false}, {124, 0x33, false}, {124, 0x44, false},
               {123, 0x44, false}, {1, 0x11, true},  {124, 0x22, false}, {248, 0x44, false},
               {123, 0x44, false}, {1, 0x11, true}};
  int t = 0;
  for (const auto& s : steps) {
    H.intreq = 0;
    paula_run(s.run);
    t += s.run;
    EXPECT_EQ(paula_channel(0).out, s.out) << "at " << t;
    EXPECT_EQ(H.intreq == 0x0080, s.irq) << "at " << t;
  }
}

TEST_F(PaulaTest, EachChannelRequestsItsOwnInterrupt) {
  for (int x = 0; x < 4; x++) {
    H.intreq = 0;
    M.next_event = 99999;
    setup_channel(x, 0x10000, 1, 100, 64);
    paula_dmacon(uint16_t(0x0200 | ((1 << x) - 1)), uint16_t(0x0200 | ((2 << x) - 1)));
    EXPECT_EQ(H.intreq, 0x0080 << x);
    EXPECT_EQ(M.next_event, 500);  // the dispatcher looks at the request at once
  }
}

struct PeriodCase {
  uint16_t per;
  int effective;
};
void PrintTo(const PeriodCase& c, std::ostream* os) { *os << "AUDxPER " << c.per; }

class PaulaPeriod : public PaulaTest, public ::testing::WithParamInterface<PeriodCase> {};

TEST_P(PaulaPeriod, ShortPeriodsCountAs64) {
  put(0x10000, 0x1122);
  setup_channel(1, 0x10000, 1, GetParam().per, 64);
  paula_dmacon(0, 0x0202);
  paula_run(GetParam().effective - 1);
  EXPECT_EQ(paula_channel(1).out, 0x11);
  paula_run(1);
  EXPECT_EQ(paula_channel(1).out, 0x22);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaulaPeriod,
                         ::testing::Values(PeriodCase{0, 64}, PeriodCase{10, 64}, PeriodCase{64, 64},
                                           PeriodCase{65, 65}, PeriodCase{124, 124},
                                           PeriodCase{65535, 65535}));

TEST_F(PaulaTest, LengthZeroPlays65536WordsBeforeTheFirstReload) {
  setup_channel(0, 0x10000, 0, 64, 64);
  paula_dmacon(0, 0x0201);
  EXPECT_EQ(paula_channel(0).words_left, 65535u);
  H.intreq = 0;
  const int64_t sample = 65536 * 2 * 64;  // colour clocks
  paula_run(sample - 1);
  EXPECT_EQ(H.intreq, 0);
  EXPECT_EQ(paula_channel(0).ptr, 0x10000u + 2 * 65536);
  paula_run(1);
  EXPECT_EQ(H.intreq, 0x0080);
  EXPECT_EQ(paula_channel(0).ptr, 0x10002u);
}

TEST_F(PaulaTest, ANewPeriodActsFromTheNextSample) {
  put(0x10000, 0x1122);
  put(0x10002, 0x3344);
  setup_channel(0, 0x10000, 2, 124, 64);
  paula_dmacon(0, 0x0201);
  paula_run(100);
  paula_write(reg(0, PER), 200);
  paula_run(24);  // the running sample keeps its 124
  EXPECT_EQ(paula_channel(0).out, 0x22);
  paula_run(199);
  EXPECT_EQ(paula_channel(0).out, 0x22);
  paula_run(1);
  EXPECT_EQ(paula_channel(0).out, 0x33);
}

TEST_F(PaulaTest, ANewSampleActsFromTheNextReload) {
  put(0x10000, 0x1122);
  put(0x10002, 0x3344);
  put(0x1FFFE, 0x5566);
  setup_channel(0, 0x10000, 2, 100, 64);
  paula_dmacon(0, 0x0201);
  setup_channel(0, 0x1FFFE, 1, 100, 64);
  paula_run(300);
  EXPECT_EQ(paula_channel(0).out, 0x44);  // the old sample plays to its end
  H.intreq = 0;
  paula_run(100);
  EXPECT_EQ(paula_channel(0).out, 0x55);
  EXPECT_EQ(H.intreq, 0x0080);
  paula_run(100);
  EXPECT_EQ(paula_channel(0).out, 0x66);
  H.intreq = 0;
  paula_run(100);  // one word: the next reload comes two bytes later
  EXPECT_EQ(paula_channel(0).out, 0x55);
  EXPECT_EQ(H.intreq, 0x0080);
}

TEST_F(PaulaTest, RegistersOfEachChannel) {
  paula_write(reg(2, LCH), 0xFFFF);
  paula_write(reg(2, LCL), 0x1235);
  paula_write(reg(2, LEN), 0xBEEF);
  paula_write(reg(2, PER), 0x0123);
  paula_write(reg(2, 0xC), 0x7777);  // unused registers of a channel
  paula_write(reg(2, 0xE), 0x7777);
  paula_write(0x0E0, 0x7777);  // outside Paula's block
  const AudioChannel& c = paula_channel(2);
  EXPECT_EQ(c.lc, 0x1F1234u);
  EXPECT_EQ(c.len, 0xBEEF);
  EXPECT_EQ(c.per, 0x0123);
  for (int x : {0, 1, 3}) {
    EXPECT_EQ(paula_channel(x).lc, 0u);
    EXPECT_EQ(paula_channel(x).len, 0);
    EXPECT_EQ(paula_channel(x).per, 0);
    EXPECT_EQ(paula_channel(x).out, 0);
  }
}

struct VolumeCase {
  uint16_t value;
  uint16_t vol;
};
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << "AUDxVOL " << c.value; }

class PaulaVolume : public PaulaTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(PaulaVolume, VolumeIs64WhenBit6IsSetElseTheLowSixBits) {
  paula_write(reg(3, VOL), GetParam().value);
  EXPECT_EQ(paula_channel(3).vol, GetParam().vol);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaulaVolume,
                         ::testing::Values(VolumeCase{0x40, 64}, VolumeCase{0x7F, 64}, VolumeCase{0x3F, 63},
                                           VolumeCase{0x80, 0}, VolumeCase{0x00, 0}, VolumeCase{0x41, 64},
                                           VolumeCase{0xFFBF, 63}, VolumeCase{0xFFFF, 64}));

TEST_F(PaulaTest, VolumesAbove64SoundLike64AndBit7AloneIsSilence) {
  std::vector<StereoFrame> heard[3];
  const uint16_t values[3] = {0x40, 0x7F, 0x80};
  for (int i = 0; i < 3; i++) {
    paula_reset();
    paula_write(reg(0, VOL), values[i]);
    paula_write(reg(0, DAT), 0x5000);
    run_chip_frames(1);
    heard[i] = take_all();
  }
  EXPECT_EQ(heard[0], heard[1]);
  EXPECT_NE(left(heard[0][10]), 0);
  for (StereoFrame f : heard[2]) ASSERT_EQ(f, 0u);
}

TEST_F(PaulaTest, DatWithoutDmaHoldsALevelAndIsIgnoredWithDma) {
  paula_write(reg(0, DAT), 0x7F00);
  EXPECT_EQ(paula_channel(0).out, 127);
  EXPECT_EQ(paula_channel(0).data, 0x7F00);
  paula_write(reg(0, DAT), 0x80FF);
  EXPECT_EQ(paula_channel(0).out, -128);
  put(0x10000, 0x1122);
  setup_channel(0, 0x10000, 1, 200, 64);
  paula_dmacon(0, 0x0201);
  paula_write(reg(0, DAT), 0x7F00);
  EXPECT_EQ(paula_channel(0).out, 0x11);
  EXPECT_EQ(paula_channel(0).data, 0x1122);
}

TEST_F(PaulaTest, DmaconStartsAndStopsChannels) {
  for (int x = 0; x < 4; x++) {
    put(0x10000 + 0x100 * x, uint16_t(0x1020 * (x + 1)));
    setup_channel(x, 0x10000 + 0x100 * x, 1, 100, 64);
  }
  paula_dmacon(0, 0x0205);  // channels 0 and 2
  EXPECT_EQ(H.intreq, 0x0080 | 0x0200);
  EXPECT_EQ(paula_channel(0).dma_on, 1);
  EXPECT_EQ(paula_channel(1).dma_on, 0);
  EXPECT_EQ(paula_channel(2).dma_on, 1);
  paula_run(150);

  // A write that leaves a channel on does not restart it; a newly set bit starts its channel.
  H.intreq = 0;
  paula_dmacon(0x0205, 0x0207);
  EXPECT_EQ(H.intreq, 0x0100);
  EXPECT_EQ(paula_channel(0).out, 0x20);  // still in its low byte
  EXPECT_EQ(paula_channel(1).out, 0x20);

  // DMAEN off stops every playing channel at once.
  paula_dmacon(0x0207, 0x0007);
  for (int x = 0; x < 4; x++) {
    EXPECT_EQ(paula_channel(x).dma_on, 0) << x;
    EXPECT_EQ(paula_channel(x).out, 0) << x;
  }
  // DMAEN on again starts every channel whose bit is still set, from the start of its sample.
  H.intreq = 0;
  paula_dmacon(0x0007, 0x0207);
  EXPECT_EQ(H.intreq, 0x0080 | 0x0100 | 0x0200);
  EXPECT_EQ(paula_channel(0).out, 0x10);
  EXPECT_EQ(paula_channel(2).out, 0x30);
  EXPECT_EQ(paula_channel(3).dma_on, 0);

  // Clearing one bit with DMAEN on stops that channel only.
  paula_dmacon(0x0207, 0x0203);
  EXPECT_EQ(paula_channel(2).dma_on, 0);
  EXPECT_EQ(paula_channel(2).out, 0);
  EXPECT_EQ(paula_channel(0).dma_on, 1);
  // A stopped channel holds still: running does not move it.
  paula_run(1000);
  EXPECT_EQ(paula_channel(2).ptr, 0x10202u);
}

class PaulaRouting : public PaulaTest, public ::testing::WithParamInterface<int> {};

TEST_P(PaulaRouting, ChannelsZeroAndThreeAreLeftOneAndTwoRight) {
  const int x = GetParam();
  const bool on_left = x == 0 || x == 3;
  paula_write(reg(x, VOL), 64);
  paula_write(reg(x, DAT), 0x7F00);
  run_chip_frames(1);
  std::vector<StereoFrame> frames = take_all();
  ASSERT_EQ(frames.size(), 961u);
  SideModel model;
  for (size_t i = 0; i < frames.size(); i++) {
    int16_t expect = model.step(64.0 * 127, true);
    ASSERT_EQ(on_left ? left(frames[i]) : right(frames[i]), expect) << i;
    ASSERT_EQ(on_left ? right(frames[i]) : left(frames[i]), 0) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Channels, PaulaRouting, ::testing::Values(0, 1, 2, 3));

TEST(PaulaCoefficients, TheLiteralsAreTheFiltersCutOffs) {
  const double pi = std::numbers::pi;
  EXPECT_NEAR(LP_A, 1 - std::exp(-2 * pi * 4421 / 48000), 1e-15);
  EXPECT_NEAR(HP_A, std::exp(-2 * pi * 5.2 / 48000), 1e-15);
  // The common RBJ low-pass biquad at 3,091 Hz, Q 0.66.
  const double w0 = 2 * pi * 3091 / 48000, alpha = std::sin(w0) / (2 * 0.66), a0 = 1 + alpha;
  EXPECT_NEAR(B0, (1 - std::cos(w0)) / 2 / a0, 1e-12);
  EXPECT_NEAR(B1, (1 - std::cos(w0)) / a0, 1e-12);
  EXPECT_NEAR(A1, -2 * std::cos(w0) / a0, 1e-12);
  EXPECT_NEAR(A2, (1 - alpha) / a0, 1e-12);
}

TEST_F(PaulaTest, AStepThroughTheFiltersWithAndWithoutTheLedFilter) {
  // Left: channel 3 at volume 40 holds -100; right: channel 1 at volume 64 holds 127. A chip frame with
  // the LED filter on, one with it off (its states stay as they are), and one with it on again.
  paula_write(reg(3, VOL), 40);
  paula_write(reg(3, DAT), 0x9C00);
  paula_write(reg(1, VOL), 64);
  paula_write(reg(1, DAT), 0x7F00);
  SideModel ml, mr;
  int total = 0;
  for (int led : {1, 0, 1}) {
    paula_led(led);
    run_chip_frames(1);
    std::vector<StereoFrame> frames = take_all();
    ASSERT_GE(frames.size(), 961u);
    ASSERT_LE(frames.size(), 962u);
    for (size_t i = 0; i < frames.size(); i++, total++) {
      ASSERT_EQ(left(frames[i]), ml.step(40.0 * -100, led)) << "frame " << total;
      ASSERT_EQ(right(frames[i]), mr.step(64.0 * 127, led)) << "frame " << total;
    }
  }
  // The first frame by hand: 8128 × 0.43937752312130074 = 3571.26... through the LED biquad (× b0) and
  // the high-pass (× 0.99932 on the first step), times 1.9.
  paula_reset();
  paula_write(reg(1, VOL), 64);
  paula_write(reg(1, DAT), 0x7F00);
  paula_run(74);
  StereoFrame f;
  ASSERT_EQ(paula_take(&f, 1), 1);
  EXPECT_EQ(right(f), int16_t(8128 * LP_A * B0 * HP_A * 1.9));  // 210
  EXPECT_EQ(right(f), 210);
}

TEST_F(PaulaTest, ALevelDiesAwayThroughTheHighPass) {
  paula_write(reg(0, VOL), 64);
  paula_write(reg(0, DAT), 0x7F00);
  run_chip_frames(25);
  take_all();
  run_chip_frames(1);
  std::vector<StereoFrame> frames = take_all();
  for (StereoFrame f : frames) ASSERT_EQ(f, 0u);  // after half a second the 5.2 Hz high-pass has settled
}

// Channel 0 (left) and channel 2 (right) playing looped samples through the mixer and filters.
struct PlaybackModel {
  std::vector<int64_t> left_areas, right_areas;
  SideModel ml, mr;
  size_t next = 0;
  explicit PlaybackModel(int frames) {
    left_areas = channel_areas({0x40, -0x40, 0x7F, -0x80, 0x10, -0x10, 0x00, 0x20}, 200, 48, frames);
    right_areas = channel_areas({0x11, 0x22, -0x33, 0x44}, 64, 64, frames);
  }
  StereoFrame frame(bool led) {
    int16_t l = ml.step(double(left_areas[next]) / double(FRAME_UNITS), led);
    int16_t r = mr.step(double(right_areas[next]) / double(FRAME_UNITS), led);
    next++;
    return uint32_t(uint16_t(l)) | uint32_t(uint16_t(r)) << 16;
  }
};

void start_playback() {
  const uint16_t left_words[4] = {0x40C0, 0x7F80, 0x10F0, 0x0020};
  for (int i = 0; i < 4; i++) put(0x10000 + 2 * i, left_words[i]);
  put(0x20000, 0x1122);
  put(0x20002, 0xCD44);
  paula_write(reg(0, LCH), 0x0001);
  paula_write(reg(0, LCL), 0x0000);
  paula_write(reg(0, LEN), 4);
  paula_write(reg(0, PER), 200);
  paula_write(reg(0, VOL), 48);
  paula_write(reg(2, LCH), 0x0002);
  paula_write(reg(2, LCL), 0x0000);
  paula_write(reg(2, LEN), 2);
  paula_write(reg(2, PER), 20);  // plays at 64
  paula_write(reg(2, VOL), 0x7F);
  paula_dmacon(0, 0x0205);
}

TEST_F(PaulaTest, PlaybackIntegratesEachSampleOverEachFrame) {
  start_playback();
  PlaybackModel model(3 * 962);
  for (int led : {1, 0, 1}) {
    paula_led(led);
    run_chip_frames(1);
    for (StereoFrame f : take_all()) ASSERT_EQ(f, model.frame(led)) << "frame " << model.next;
  }
}

TEST_F(PaulaTest, AFullRingDropsNewFramesWhileTheFiltersGoOn) {
  start_playback();
  const int chip_frames = 18;
  const int64_t made = int64_t(chip_frames) * CHIP_FRAME_CC * CC_UNITS / FRAME_UNITS;  // 17,307
  PlaybackModel model(int(made) + 2000);
  run_chip_frames(chip_frames);
  EXPECT_EQ(paula_frames_waiting(), 16384u);
  StereoFrame probe = 0xDEADBEEF;
  EXPECT_EQ(paula_take(&probe, 0), 0);
  EXPECT_EQ(probe, 0xDEADBEEFu);
  EXPECT_EQ(paula_frames_waiting(), 16384u);

  // The oldest 16,384 frames wait, in order; taking them in odd pieces crosses the end of the ring.
  std::vector<StereoFrame> got;
  StereoFrame buf[1000];
  int n;
  while ((n = paula_take(buf, 999)) > 0) got.insert(got.end(), buf, buf + n);
  ASSERT_EQ(got.size(), 16384u);
  for (StereoFrame f : got) ASSERT_EQ(f, model.frame(true)) << "frame " << model.next;
  // The dropped frames still went through the filters.
  while (int64_t(model.next) < made) model.frame(true);
  for (int i = 0; i < 2; i++) {
    paula_run(227 * 50);
    for (StereoFrame f : take_all()) ASSERT_EQ(f, model.frame(true)) << "frame " << model.next;
  }
  EXPECT_GT(model.next, size_t(made) + 300);
}

TEST_F(PaulaTest, OneChipFrameMakes961Or962Frames) {
  int64_t total = 0;
  for (int k = 1; k <= 60; k++) {
    run_chip_frames(1);
    int n = int(take_all().size());
    EXPECT_TRUE(n == 961 || n == 962) << n;
    total += n;
    EXPECT_EQ(total, int64_t(k) * CHIP_FRAME_CC * CC_UNITS / FRAME_UNITS) << "after chip frame " << k;
  }
}

TEST_F(PaulaTest, OneSecondOfColourClocksMakes48000Frames) {
  int64_t total = 0;
  for (int i = 0; i < 3546895 / 227; i++) {
    paula_run(227);
    total += int64_t(take_all().size());
  }
  paula_run(3546895 % 227);
  total += int64_t(take_all().size());
  EXPECT_EQ(total, 48000);
}

TEST_F(PaulaTest, RunOfNothingDoesNothing) {
  paula_write(reg(0, DAT), 0x7F00);
  paula_write(reg(0, VOL), 64);
  paula_run(0);
  paula_run(-5);
  paula_run(73);  // 3,504,000 units: not yet a frame
  EXPECT_EQ(paula_frames_waiting(), 0u);
  paula_run(1);
  EXPECT_EQ(paula_frames_waiting(), 1u);
}

// Paula stepped one colour clock at a time: each channel's state machine counts its period down in whole
// colour clocks, and each colour clock's 48,000 units of level are added to the frame they fall in (split
// where a frame ends), then the output stage of SideModel. Random register writes, DMACON changes and LED
// switches at random colour clocks; the channels are compared after every step, the frames at the end.
struct ClockModel {
  struct Chan {
    uint32_t lc = 0, ptr = 0, words_left = 0;
    uint16_t len = 0, per = 0, vol = 0, data = 0;
    int low_done = 0, dma = 0;
    int8_t out = 0;
    int64_t left = 0;  // colour clocks until the next sample
  } ch[4];
  uint16_t intreq = 0;
  int64_t pos = 0, area[2] = {0, 0};
  int led = 1;
  SideModel side[2];
  std::vector<StereoFrame> frames;

  uint16_t word(uint32_t a) const { return uint16_t(g_ram[a & 0x1FFFFE] << 8 | g_ram[(a & 0x1FFFFE) + 1]); }
  void fetch(Chan& c) {
    c.data = word(c.ptr);
    c.ptr += 2;
    c.words_left -= 1;
    c.low_done = 0;
    c.out = int8_t(c.data >> 8);
  }
  void start(int x) {
    Chan& c = ch[x];
    c.dma = 1;
    c.ptr = c.lc;
    c.words_left = c.len ? c.len : 65536;
    intreq |= uint16_t(0x0080 << x);
    fetch(c);
    c.left = std::max<int>(c.per, 64);
  }
  void next_sample(int x) {
    Chan& c = ch[x];
    if (!c.low_done) {
      c.low_done = 1;
      c.out = int8_t(c.data & 0xFF);
    } else {
      if (c.words_left == 0) {
        c.ptr = c.lc;
        c.words_left = c.len ? c.len : 65536;
        intreq |= uint16_t(0x0080 << x);
      }
      fetch(c);
    }
    c.left += std::max<int>(c.per, 64);
  }
  void write(int x, int offset, uint16_t v) {
    Chan& c = ch[x];
    switch (offset) {
      case 0: c.lc = (c.lc & 0xFFFF) | uint32_t(v & 0x1F) << 16; break;
      case 2: c.lc = (c.lc & 0x1F0000) | (v & 0xFFFE); break;
      case 4: c.len = v; break;
      case 6: c.per = v; break;
      case 8: c.vol = (v & 0x40) ? 64 : v & 0x3F; break;
      case 10:
        if (!c.dma) c.data = v, c.out = int8_t(v >> 8);
        break;
    }
  }
  void dmacon(uint16_t old_v, uint16_t new_v) {
    for (int x = 0; x < 4; x++) {
      const bool was_on = (old_v & 0x0200) && (old_v >> x & 1), on = (new_v & 0x0200) && (new_v >> x & 1);
      if (on && !was_on) start(x);
      if (was_on && !on) ch[x].dma = 0, ch[x].out = 0;
    }
  }
  // One colour clock of output, then the channels whose period ends at its close.
  void clock() {
    const int64_t level[2] = {int64_t(ch[0].vol) * ch[0].out + int64_t(ch[3].vol) * ch[3].out,
                              int64_t(ch[1].vol) * ch[1].out + int64_t(ch[2].vol) * ch[2].out};
    if (pos + CC_UNITS < FRAME_UNITS) {
      for (int s = 0; s < 2; s++) area[s] += CC_UNITS * level[s];
      pos += CC_UNITS;
    } else {
      const int64_t part = FRAME_UNITS - pos;
      int16_t out[2];
      for (int s = 0; s < 2; s++) {
        out[s] = side[s].step(double(area[s] + part * level[s]) / double(FRAME_UNITS), led);
        area[s] = (CC_UNITS - part) * level[s];
      }
      frames.push_back(uint32_t(uint16_t(out[0])) | uint32_t(uint16_t(out[1])) << 16);
      pos = CC_UNITS - part;
    }
    for (int x = 0; x < 4; x++)
      if (ch[x].dma && --ch[x].left == 0) next_sample(x);
  }
};

TEST_F(PaulaTest, RandomRegisterTrafficMatchesAColourClockModel) {
  for (uint32_t seed : {4421u, 3091u, 52u, 48000u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SetUp();
    std::mt19937 rng(seed);
    for (uint32_t a = 0x10000; a < 0x50000; a++) g_ram[a] = uint8_t(rng());
    ClockModel model;
    std::vector<StereoFrame> got;
    uint16_t dmacon = 0x0200;
    int64_t now = 0;
    // Nine chip frames: fewer output frames than the 9,600 after which a frame would end exactly on a
    // colour clock.
    while (now < 9 * CHIP_FRAME_CC) {
      const int x = int(rng() % 4);
      switch (rng() % 10) {
        case 0:
        case 1:
        case 2: {
          const int offset = 2 * int(rng() % 6);
          uint16_t v = uint16_t(rng());
          if (offset == 0) v = uint16_t(1 + rng() % 4);
          if (offset == 4) v = uint16_t(rng() % 32 ? 1 + rng() % 8 : 0);
          if (offset == 6) v = uint16_t(rng() % 200);
          paula_write(reg(x, offset), v);
          model.write(x, offset, v);
          break;
        }
        case 3:
        case 4: {
          uint16_t v = uint16_t(dmacon ^ (1u << (rng() % 4)));
          if (rng() % 8 == 0) v ^= 0x0200;
          paula_dmacon(dmacon, v);
          model.dmacon(dmacon, v);
          dmacon = v;
          break;
        }
        case 5:
          model.led = int(rng() % 2);
          paula_led(model.led);
          break;
        case 6:
          H.intreq = 0;
          model.intreq = 0;
          break;
        default: break;
      }
      ASSERT_EQ(H.intreq & 0x0780, model.intreq) << "at " << now;
      const int64_t dt = rng() % 16 ? rng() % 150 : rng() % 3000;
      paula_run(dt);
      for (int64_t i = 0; i < dt; i++) model.clock();
      now += dt;
      for (int c = 0; c < 4; c++) {
        SCOPED_TRACE("channel " + std::to_string(c) + " at " + std::to_string(now));
        const AudioChannel& a = paula_channel(c);
        const ClockModel::Chan& m = model.ch[c];
        ASSERT_EQ(a.dma_on, m.dma);
        ASSERT_EQ(a.out, m.out);
        ASSERT_EQ(a.vol, m.vol);
        ASSERT_EQ(a.lc, m.lc);
        if (m.dma) {
          ASSERT_EQ(a.ptr, m.ptr);
          ASSERT_EQ(a.words_left, m.words_left);
          ASSERT_EQ(a.data, m.data);
          ASSERT_EQ(a.low_done, m.low_done);
          ASSERT_EQ(a.wait, m.left * CC_UNITS);
        }
      }
      ASSERT_EQ(H.intreq & 0x0780, model.intreq) << "at " << now;
      std::vector<StereoFrame> more = take_all();
      got.insert(got.end(), more.begin(), more.end());
    }
    ASSERT_EQ(got.size(), model.frames.size());
    for (size_t i = 0; i < got.size(); i++) ASSERT_EQ(got[i], model.frames[i]) << "frame " << i;
  }
}

// Levels held through AUDxDAT on channel 0 (left) and channel 1 (right), changed only between runs: the
// mixer's frames are then the time averages of those levels, frame by frame, through the side models.
struct LevelModel {
  SideModel ml, mr;
  int64_t pos = 0, area_l = 0, area_r = 0;
  int64_t level_l = 0, level_r = 0;
  std::vector<StereoFrame> frames;
  void run(int64_t cc, bool led) {
    for (int64_t units = cc * CC_UNITS; units > 0;) {
      int64_t t = std::min(FRAME_UNITS - pos, units);
      area_l += t * level_l, area_r += t * level_r;
      pos += t, units -= t;
      if (pos == FRAME_UNITS) {
        int16_t l = ml.step(double(area_l) / double(FRAME_UNITS), led);
        int16_t r = mr.step(double(area_r) / double(FRAME_UNITS), led);
        frames.push_back(uint32_t(uint16_t(l)) | uint32_t(uint16_t(r)) << 16);
        pos = area_l = area_r = 0;
      }
    }
  }
};

TEST_F(PaulaTest, SilenceTakesTheFiltersThroughEveryFrameOfTheirDecay) {
  LevelModel model;
  std::vector<StereoFrame> got;
  paula_write(reg(0, VOL), 64);
  paula_write(reg(1, VOL), 40);
  auto levels = [&](uint16_t left_dat, uint16_t right_dat) {
    paula_write(reg(0, DAT), left_dat);
    paula_write(reg(1, DAT), right_dat);
    model.level_l = 64 * int8_t(left_dat >> 8);
    model.level_r = 40 * int8_t(right_dat >> 8);
  };
  // Chip frames in raster lines with a few odd steps, the host taking the frames now and then.
  auto run = [&](int chip_frames, bool led) {
    paula_led(led);
    for (int f = 0; f < chip_frames; f++) {
      int64_t cc = 0;
      for (int i = 0; i < 313; i++) {
        const int step = i % 100 == 7 ? 150 : 227;
        paula_run(step);
        cc += step;
      }
      model.run(cc, led);
      if (f % 10 == 9 || f == chip_frames - 1) {
        std::vector<StereoFrame> more = take_all();
        got.insert(got.end(), more.begin(), more.end());
      }
    }
  };
  levels(0x7F00, 0x9C00);
  run(2, true);
  levels(0, 0);  // a short silence: the high-pass is far from settled when the sound comes back
  run(3, true);
  levels(0x4000, 0x4000);
  run(1, true);
  levels(0, 0);  // a long silence: the filters decay until they settle
  run(1200, true);
  run(2, false);  // the LED filter off and on again: no longer settled, then settled again
  run(2, true);
  levels(0x0100, 0xFF00);  // the quietest sound after it all
  run(2, true);
  ASSERT_EQ(got.size(), model.frames.size());
  for (size_t i = 0; i < got.size(); i++) ASSERT_EQ(got[i], model.frames[i]) << "frame " << i;
  EXPECT_NE(left(got.back()), 0);
}

TEST_F(PaulaTest, LedLineFollowsItsCaller) {
  paula_led(0);
  EXPECT_EQ(paula_led_on(), 0);
  paula_led(1);
  EXPECT_EQ(paula_led_on(), 1);
  paula_led(0);
  paula_reset();
  EXPECT_EQ(paula_led_on(), 1);
}

}  // namespace
