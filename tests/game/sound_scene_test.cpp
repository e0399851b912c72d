// Sound effects through the whole machine: a fixture game's master script requests tone, noise and
// sampled effects; every frame end records channel 0's Paula registers, its ChannelState and the sound
// taken so far, and the test holds them against the effect rules worked out by hand: the periods and
// volumes of the driver's formulas, a fade over its ticks, a sample's start three vertical blanks after
// its request, its passes counted by the level-4 interrupt, SOUNDOFF, and the instrument table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "chips/hw.h"
#include "game/addresses.h"
#include "tests/fixture/game.h"

namespace {

constexpr int64_t kFrameCycles = 313 * 227 * 2;  // a PAL frame in CPU cycles
constexpr double kColourClock = 3546895.0;       // colour clocks a second
constexpr double kAudioRate = 48000.0;

// Channel 0 (voice 0) at one frame end.
struct Frame {
  uint16_t vol, per, len;
  uint32_t lc;
  bool dma;
  uint8_t kind, countdown;
  uint16_t plays;
  uint8_t voice_state;
  size_t audio;  // stereo frames taken up to this frame end
};

// A master script of the given statements that then yields for ever.
fx::Script master(const std::function<void(fx::Script&)>& body) {
  fx::Script s(0);
  s.var_bytes(0x100);
  body(s);
  fx::Label idle = s.here();
  s.yield().jump(idle);
  return s;
}

struct Scene {
  fx::Game g;
  std::vector<Frame> frames;

  explicit Scene(const fx::Script& s) : g(s) {
    g.m.at_frame_end([this] {
      fx::Headless& m = g.m;
      const uint32_t ch = addr::g_channel_state;
      frames.push_back({H.regs[0xA8 / 2], H.regs[0xA6 / 2], H.regs[0xA4 / 2],
                        uint32_t(H.regs[0xA0 / 2]) << 16 | H.regs[0xA2 / 2], (H.dmacon & 0x201) == 0x201,
                        uint8_t(m.rb(ch)), uint8_t(m.rb(ch + 1)), uint16_t(m.rw(ch + 2)),
                        uint8_t(m.rb(addr::g_voices)), m.audio().size()});
    });
  }

  // The first frame end at which the condition holds, or -1.
  int first(const std::function<bool(const Frame&)>& f, int from = 0) const {
    for (size_t i = size_t(from); i < frames.size(); i++)
      if (f(frames[i])) return int(i);
    return -1;
  }

  // The left output (channels 0 and 3) from stereo frame a to b.
  std::vector<int> left(size_t a, size_t b) const {
    std::vector<int> v;
    for (size_t i = a; i < b && i < g.m.audio().size(); i++) v.push_back(int16_t(g.m.audio()[i] & 0xFFFF));
    return v;
  }
};

int peak(const std::vector<int>& v) {
  int p = 0;
  for (int x : v) p = std::max(p, std::abs(x));
  return p;
}

double energy(const std::vector<int>& v) {
  double e = 0;
  for (int x : v) e += double(x) * x;
  return e;
}

// Sign changes of the output around its mean: twice the frequency of a square wave, per sample.
double crossings_per_second(const std::vector<int>& v) {
  double mean = 0;
  for (int x : v) mean += x;
  mean /= double(v.size());
  int n = 0;
  bool above = v[0] > mean;
  for (int x : v) {
    bool a = x > mean;
    if (a != above) n++;
    above = a;
  }
  return n * kAudioRate / double(v.size());
}

// TONEFADE priority 1, volume 100, pitch 1600, 50 ticks: the step is -(100 * 256 / 50) = -512, so at its
// k-th envelope step the volume's whole part is 100 - 2k and the channel's volume (100 - 2k) / 2 + 1;
// the period is 1600 * 7 / 8 + 200 = 1600. The first step loads the channel with its DMA off, the
// next blank's countdown starts it, and the 50th step ends the effect and switches the channel off.
TEST(SoundScene, AToneFadesOverItsTicksAndStops) {
  Scene sc(master([](fx::Script& s) { s.tonefade(1, 100, 1600, 50); }));
  sc.g.run(70);
  ASSERT_FALSE(sc.g.m.fatal()) << sc.g.m.error();
  const int f = sc.first([](const Frame& x) { return x.voice_state == 2; });
  ASSERT_GE(f, 0);
  ASSERT_LT(f + 52, int(sc.frames.size()));
  EXPECT_FALSE(sc.frames[size_t(f)].dma);
  const Frame& one = sc.frames[size_t(f + 1)];
  EXPECT_EQ(one.kind, 1u);
  EXPECT_EQ(one.vol, 50u);
  EXPECT_EQ(one.per, 1600u);
  EXPECT_EQ(one.len, 1u);
  EXPECT_EQ(one.lc, sc.g.m.rl(addr::g_tone_wave));
  EXPECT_FALSE(one.dma);
  for (int k = 2; k < 50; k++) {
    const Frame& x = sc.frames[size_t(f + k)];
    EXPECT_EQ(x.vol, uint32_t(51 - k)) << k;
    EXPECT_EQ(x.per, 1600u) << k;
    EXPECT_TRUE(x.dma) << k;
    EXPECT_EQ(x.voice_state, 2u) << k;
  }
  for (int k = 50; k < 52; k++) {
    EXPECT_FALSE(sc.frames[size_t(f + k)].dma) << k;
    EXPECT_EQ(sc.frames[size_t(f + k)].voice_state, 0u) << k;
  }
  // The sound: a square wave of 3,546,895 / (2 * 1600) Hz while the channel plays, then silence.
  const std::vector<int> playing = sc.left(sc.frames[size_t(f + 5)].audio, sc.frames[size_t(f + 45)].audio);
  const double hz = kColourClock / (2 * 1600);
  EXPECT_NEAR(crossings_per_second(playing) / 2, hz, hz * 0.01);
  EXPECT_GT(peak(playing), 200);
  const std::vector<int> after = sc.left(sc.frames[size_t(f + 52)].audio, sc.g.m.audio().size());
  EXPECT_LT(peak(after), peak(playing) / 50);
}

// NOISEFADE priority 1, volume 127, pitch 320, 10 ticks: step -(127 * 256 / 10) = -3251; the volume word
// after k steps is 32512 - 3251k, its whole part h, and the channel's volume g_noise_volumes[h / 4] + 1;
// the period is 320 / 32 + 358 = 368; the wave is the 1,000 words of the noise wave.
TEST(SoundScene, ANoiseTakesItsCurveAndPeriod) {
  const uint8_t curve[32] = {0, 1, 1, 1, 1, 1, 1,  1,  2,  2,  2,  2,  3,  3,  3,  3,
                             4, 4, 5, 6, 7, 9, 12, 16, 20, 25, 30, 38, 48, 53, 60, 64};
  Scene sc(master([](fx::Script& s) { s.noisefade(1, 127, 320, 10); }));
  sc.g.run(30);
  ASSERT_FALSE(sc.g.m.fatal()) << sc.g.m.error();
  const int f = sc.first([](const Frame& x) { return x.voice_state == 2; });
  ASSERT_GE(f, 0);
  const Frame& one = sc.frames[size_t(f + 1)];
  EXPECT_EQ(one.kind, 2u);
  EXPECT_EQ(one.lc, sc.g.m.rl(addr::g_noise_wave));
  EXPECT_EQ(one.len, 1000u);
  for (int k = 1; k < 10; k++) {
    const Frame& x = sc.frames[size_t(f + k)];
    const int h = (32512 - 3251 * k) >> 8;
    EXPECT_EQ(x.vol, uint32_t(curve[h >> 2] + 1)) << k;
    EXPECT_EQ(x.per, 368u) << k;
    EXPECT_EQ(x.dma, k >= 2) << k;
  }
  EXPECT_FALSE(sc.frames[size_t(f + 10)].dma);
  // The noise wave is the first 2,000 bytes of BLANC.SND; it is heard while the channel plays.
  EXPECT_GT(peak(sc.left(sc.frames[size_t(f + 3)].audio, sc.frames[size_t(f + 6)].audio)), 100);
}

// The same owner at the same priority takes its voice back. A second NOISEFADE on the playing channel
// only changes volume and period; a NOISEFADEB, the other noise kind, loads the channel anew: one frame
// with its DMA off, then the noise from its first byte.
TEST(SoundScene, TheOtherNoiseKindRestartsTheChannel) {
  Scene sc(master([](fx::Script& s) {
    s.noisefade(1, 100, 0, 200);
    fx::Label a = s.here();
    s.yield().eval(fx::gvarw(0x10)).ifz(a).noisefade(1, 90, 64, 200);
    fx::Label b = s.here();
    s.yield().eval(fx::gvarw(0x12)).ifz(b).noisefadeb(1, 80, 0, 200);
  }));
  fx::Headless& m = sc.g.m;
  sc.g.run(10);
  ASSERT_FALSE(m.fatal()) << m.error();
  ASSERT_TRUE(sc.frames.back().dma);
  EXPECT_EQ(sc.frames.back().kind, 2u);
  m.ww(m.master() + 0x10, 1);
  const size_t second = sc.frames.size();
  sc.g.run(10);
  for (size_t i = second; i < sc.frames.size(); i++) {
    EXPECT_TRUE(sc.frames[i].dma) << i;
    EXPECT_EQ(sc.frames[i].kind, 2u) << i;
  }
  EXPECT_EQ(sc.frames.back().per, 64u / 32 + 358);  // the second noise's period, without a restart
  EXPECT_EQ(m.rw(addr::g_voices + 14), 0u);         // the master's handle, on voice 0 throughout
  m.ww(m.master() + 0x12, 1);
  const size_t third = sc.frames.size();
  sc.g.run(10);
  const int r = sc.first([](const Frame& x) { return x.kind == 3; }, int(third));
  ASSERT_GE(r, 0);
  EXPECT_FALSE(sc.frames[size_t(r)].dma);
  EXPECT_EQ(sc.frames[size_t(r)].per, 358u);
  EXPECT_EQ(sc.frames[size_t(r)].lc, m.rl(addr::g_noise_wave));
  for (size_t i = third; i < size_t(r); i++) EXPECT_TRUE(sc.frames[i].dma) << i;
  for (size_t i = size_t(r) + 1; i < sc.frames.size(); i++) EXPECT_TRUE(sc.frames[i].dma) << i;
}

// A bank's sampled sound of 2,000 bytes (a square wave of 40-sample cycles), played at rate index 10
// (period 358): a pass lasts 2,000 * 358 colour clocks = 1,432,000 cycles, about 10.08 frames.
constexpr int kPcm = 2000;
constexpr int kPeriod10 = 358;

fx::Sample square(uint8_t rate) {
  fx::Sample smp;
  smp.rate = rate;
  for (int i = 0; i < kPcm; i++) smp.pcm.push_back(int8_t((i / 20) % 2 ? -100 : 100));
  return smp;
}

fx::Script sampling(int repeats, const std::function<void(fx::Script&)>& after = {}) {
  fx::Script s = master([&](fx::Script& t) {
    t.sample(0, 1, 255, repeats, 0);
    if (after) after(t);
  });
  s.bank().sample(square(10));
  return s;
}

// The first and one past the last stereo frame whose left output is above a tenth of the peak.
std::pair<size_t, size_t> heard(const std::vector<int>& v) {
  const int p = peak(v);
  size_t a = v.size(), b = 0;
  for (size_t i = 0; i < v.size(); i++)
    if (std::abs(v[i]) > p / 10) {
      a = std::min(a, i);
      b = i + 1;
    }
  return {a, b};
}

TEST(SoundScene, ASampleStartsThreeBlanksAfterItsRequestAndPlaysItsRepeats) {
  for (int repeats : {1, 3}) {
    SCOPED_TRACE(testing::Message() << repeats << " repeats");
    Scene sc(sampling(repeats));
    sc.g.run(60);
    ASSERT_FALSE(sc.g.m.fatal()) << sc.g.m.error();
    const int f = sc.first([](const Frame& x) { return x.kind == 0x80; });
    ASSERT_GE(f, 0);
    EXPECT_EQ(sc.frames[size_t(f)].countdown, 3u);
    EXPECT_EQ(sc.frames[size_t(f)].plays, repeats + 1);
    EXPECT_EQ(sc.frames[size_t(f)].per, uint32_t(kPeriod10));
    EXPECT_EQ(sc.frames[size_t(f)].vol, 100u);
    EXPECT_EQ(sc.frames[size_t(f)].len, uint32_t(kPcm / 2));
    EXPECT_EQ(sc.frames[size_t(f + 1)].countdown, 2u);
    EXPECT_EQ(sc.frames[size_t(f + 2)].countdown, 1u);
    EXPECT_FALSE(sc.frames[size_t(f + 2)].dma);
    // The third blank starts the DMA at the beginning of frame f + 3; Paula's request at the start is the
    // first count. Pass k ends k * 1,432,000 cycles later, each end another count; the last one frees
    // the channel.
    const int start = f + 3;
    EXPECT_TRUE(sc.frames[size_t(start)].dma);
    EXPECT_EQ(sc.frames[size_t(start)].plays, uint32_t(repeats));
    const int64_t pass = int64_t(kPcm) * kPeriod10 * 2;
    for (int k = 1; k <= repeats; k++) {
      const int end = start + int(k * pass / kFrameCycles);  // the frame in which pass k ends
      EXPECT_EQ(sc.frames[size_t(end - 1)].plays, uint32_t(repeats - k + 1)) << k;
      EXPECT_EQ(sc.frames[size_t(end)].plays, uint32_t(repeats - k)) << k;
    }
    const int off = start + int(repeats * pass / kFrameCycles);
    EXPECT_TRUE(sc.frames[size_t(off - 1)].dma);
    EXPECT_EQ(sc.frames[size_t(off - 1)].kind, 0x80u);
    EXPECT_FALSE(sc.frames[size_t(off)].dma);
    EXPECT_EQ(sc.frames[size_t(off)].kind, 0u);
    EXPECT_EQ(sc.g.m.rb(addr::g_voices + 1), 0u);  // the voice's priority given back
    // Heard from the DMA start for repeats passes of 2,000 samples at 3,546,895 / 358 a second.
    const std::vector<int> all = sc.left(0, sc.g.m.audio().size());
    const auto [a, b] = heard(all);
    const double want = repeats * kPcm * kPeriod10 / kColourClock * kAudioRate;
    EXPECT_NEAR(double(b - a), want, 48.0);  // within a millisecond
    EXPECT_NEAR(double(a), double(sc.frames[size_t(start - 1)].audio), 48.0);
  }
}

// Repeats 0: the request at the DMA start is the last count, and the channel goes off at once.
TEST(SoundScene, ASampleOfNoRepeatsIsNotHeard) {
  // The same sample heard once, for comparison: the machine is one, so one scene after the other.
  double once = 0;
  {
    Scene loud(sampling(1));
    loud.g.run(30);
    once = energy(loud.left(0, loud.g.m.audio().size()));
  }
  Scene quiet(sampling(0));
  quiet.g.run(30);
  ASSERT_FALSE(quiet.g.m.fatal()) << quiet.g.m.error();
  const int f = quiet.first([](const Frame& x) { return x.kind == 0x80; });
  ASSERT_GE(f, 0);
  EXPECT_EQ(quiet.frames[size_t(f)].plays, 1u);
  EXPECT_FALSE(quiet.frames[size_t(f + 3)].dma);
  EXPECT_EQ(quiet.frames[size_t(f + 3)].kind, 0u);
  // The channel is off within the first of the sample's 2,000 bytes: less than half a byte's share of
  // one pass reaches the output.
  EXPECT_GT(once, 0);
  EXPECT_LT(energy(quiet.left(0, quiet.g.m.audio().size())), once / (2 * kPcm));
}

// Repeats -1 ($FFFF): plays_left 0, no interrupt is enabled and the sample loops until SOUNDOFF, which
// the script runs once the test sets global word $10.
TEST(SoundScene, ALoopingSampleStopsAtSoundoff) {
  Scene sc(sampling(-1, [](fx::Script& s) {
    fx::Label wait = s.here();
    s.yield().eval(fx::gvarw(0x10)).ifz(wait).soundoff();
  }));
  sc.g.run(50);
  ASSERT_FALSE(sc.g.m.fatal()) << sc.g.m.error();
  const int f = sc.first([](const Frame& x) { return x.kind == 0x80; });
  ASSERT_GE(f, 0);
  EXPECT_EQ(sc.frames[size_t(f)].plays, 0u);
  EXPECT_TRUE(sc.frames.back().dma);  // well past three passes
  EXPECT_EQ(H.intena & 0x80, 0u);
  EXPECT_GT(peak(sc.left(sc.frames[40].audio, sc.frames[49].audio)), 1000);
  sc.g.m.ww(sc.g.m.master() + 0x10, 1);
  sc.g.run(5);
  EXPECT_FALSE(sc.frames.back().dma);
  EXPECT_EQ(sc.frames.back().kind, 0u);
  EXPECT_LT(peak(sc.left(sc.frames[size_t(sc.frames.size() - 3)].audio, sc.g.m.audio().size())), 50);
}

// A sample requested while a tone plays on the same voice: the tone's envelope runs on, but the
// channel driver keeps off the channel until the sample has ended.
TEST(SoundScene, ASampleShutsTheToneOutOfItsChannel) {
  // The sample takes voice 0 at priority 1; the tone, from the same owner at that priority, takes it
  // back.
  Scene sc(sampling(1, [](fx::Script& s) { s.tone(1, 64, 800, 200, 0); }));
  sc.g.run(40);
  ASSERT_FALSE(sc.g.m.fatal()) << sc.g.m.error();
  const int f = sc.first([](const Frame& x) { return x.kind == 0x80; });
  ASSERT_GE(f, 0);
  for (int k = 0; k < 12; k++) {
    const Frame& x = sc.frames[size_t(f + k)];
    EXPECT_EQ(x.per, uint32_t(kPeriod10)) << k;  // the tone's period 800 * 7 / 8 + 200 = 900 never written
    EXPECT_EQ(x.vol, 100u) << k;
  }
  EXPECT_EQ(sc.frames[size_t(f + 2)].voice_state, 2u);
}

TEST(SoundScene, TheInstrumentTableTakesTheBanksSamples) {
  fx::Script s = master([](fx::Script& t) {
    t.instrument(33, 1, 12).instrument(5, -1, 7).instrument(6, 0, 3).instrumentg(2, 2, -4);
  });
  s.bank().song(fx::Song{0, {}}.delay(1).end());
  s.bank().sample(square(4));
  s.bank().sample(square(5));
  fx::Game g(s);
  g.run(5);
  ASSERT_FALSE(g.m.fatal()) << g.m.error();
  // The master's resource: its bank is both its own and the global one.
  const uint32_t res = g.m.resource(0);
  ASSERT_NE(res, 0u);
  const fx::ScriptLayout l = s.assemble();
  auto sound = [&](int i) { return res + uint32_t(l.bank + s.bank().sound_offset(i, false)); };
  const uint32_t table = addr::g_instruments;
  EXPECT_EQ(g.m.rl(table + 8), sound(1) + 16);
  EXPECT_EQ(int16_t(g.m.rw(table + 8 + 4)), 12);
  EXPECT_EQ(g.m.rl(table + 5 * 8), 0u);
  EXPECT_EQ(g.m.rw(table + 5 * 8 + 4), 0u);
  EXPECT_EQ(g.m.rl(table + 6 * 8), 0u);  // a song: the slot stays as the image has it
  EXPECT_EQ(g.m.rl(table + 2 * 8), sound(2) + 16);
  EXPECT_EQ(int16_t(g.m.rw(table + 2 * 8 + 4)), -4);
  EXPECT_EQ(g.m.rb(addr::g_use_global_bank), 1u);
}

}  // namespace
