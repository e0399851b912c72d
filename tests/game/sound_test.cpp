// The sound system's hold on the machine: the vertical-blank handler's install and removal, the handler
// itself, the DMA-start countdown, the tone and noise channel driver, the per-frame tick with its voice and
// music envelopes, and the clearing of the voices. Paula's registers are read from the chips' shadow of
// every custom register written.
#include <gtest/gtest.h>

#include "chips/hw.h"
#include "game/addresses.h"
#include "tests/game/started.h"

namespace {

constexpr uint32_t TONE = 0x1000, NOISE = 0x1002;

uint16_t reg(uint32_t offset) { return H.regs[offset / 2]; }
uint32_t voice(int n) { return addr::g_voices + 16 * uint32_t(n); }
uint32_t channel(int c) { return addr::g_channel_state + 16 * uint32_t(c); }

TEST(VerticalBlank, InstallAndRestoreTheVectorWithThePacingCleared) {
  Booted b;
  fx::Headless& m = b.m;
  m.wb(addr::g_frame_period, 5);
  m.wb(addr::g_vblank_count, 6);
  m.wb(addr::g_vblank_spare, 7);
  ASSERT_EQ(m.call(addr::R_0409fe, {}).end, fx::CallEnd::Returned);
  EXPECT_EQ(m.rb(addr::g_frame_period), 0u);
  EXPECT_EQ(m.rb(addr::g_vblank_count), 0u);
  EXPECT_EQ(m.rb(addr::g_vblank_spare), 0u);
  EXPECT_EQ(m.rl(0x6C), addr::R_040a94);
  EXPECT_EQ(m.rl(addr::g_old_level3_vector), 0xF0000Cu);
  EXPECT_EQ(M.S, 0);  // back in user state with the mask it had
  EXPECT_EQ(M.imask, 0);
  ASSERT_EQ(m.call(addr::R_040a56, {}).end, fx::CallEnd::Returned);
  EXPECT_EQ(m.rl(0x6C), 0xF0000Cu);
  EXPECT_EQ(M.S, 0);
}

// Once per frame the handler counts a tick and chains to the old vector, whose handler clears the request:
// were the chain broken the request would stay and the count run away.
TEST(VerticalBlank, CountsOneTickPerFrameAndWrapsAt65536) {
  Booted b;
  fx::Headless& m = b.m;
  ASSERT_EQ(m.call(addr::R_0409fe, {}).end, fx::CallEnd::Returned);
  m.ww(addr::g_tick_count, 0xFFFE);
  const uint64_t frames = H.frame_count;
  fx::Regs r;
  for (int i = 0; i < 8; i++) r.d[i] = 0x01010101u * uint32_t(i);
  trace::call(addr::R_041144, r, {}, 3 * 142102);  // spins: the key reader keeps its registers
  trace::leave_interrupts();
  const uint64_t n = H.frame_count - frames;
  ASSERT_GE(n, 2u);
  EXPECT_EQ(m.rw(addr::g_tick_count), uint32_t((0xFFFE + n) & 0xFFFF));
  EXPECT_EQ(m.rb(addr::g_vblank_count), n);
  EXPECT_EQ(H.intreq & 0x20, 0);
  for (int i = 1; i < 8; i++) EXPECT_EQ(M.D[i], 0x01010101u * uint32_t(i)) << i;
}

struct DriverCase {
  const char* what;
  uint8_t kind_before, mode;
  uint16_t volume, pitch;
  bool music;
  // expected
  bool written;  // AUDxVOL/PER written
  uint16_t vol, per;
  bool reload;  // new kind: LC, LEN loaded, DMA off, countdown 1
  bool dma_on;
};

// Channel 1 throughout; volumes and periods worked out from the driver's table by hand.
const DriverCase kDriver[] = {
    {"tone on an idle channel", 0, 1, 0x4000, 0, false, true, 33, 200, true, false},
    {"tone again", 1, 1, 0x7F00, 8, false, true, 64, 207, false, true},
    {"tone, lowest note", 1, 1, 0x0000, 32767, false, true, 1, 28871, false, true},
    {"noise on a tone channel", 1, 2, 0x7F00, 32, false, true, 65, 359, true, false},
    {"noise again, quietest", 2, 2, 0x00FF, 31, false, true, 1, 358, false, true},
    {"the other noise restarts", 2, 3, 0x4000, 0, false, true, 5, 358, true, false},
    {"mode 0 switches the DMA off", 3, 0, 0x4000, 0, false, false, 0, 0, false, false},
    {"a sample holds the channel", 0x80, 1, 0x4000, 0, false, false, 0, 0, false, false},
    {"the music owns the channels", 0, 1, 0x4000, 0, true, false, 0, 0, false, false},
};

TEST(ChannelDriver, TurnsAVoiceIntoPaulaWrites) {
  Booted b;
  fx::Headless& m = b.m;
  m.wl(addr::g_tone_wave, TONE);
  m.wl(addr::g_noise_wave, NOISE);
  for (const DriverCase& c : kDriver) {
    SCOPED_TRACE(c.what);
    custom_write(0xA8 + 16, 0x55);  // AUD1VOL and AUD1PER marked, the DMA running
    custom_write(0xA6 + 16, 0x5555);
    custom_write(0xA0 + 16, 0);
    custom_write(0xA2 + 16, 0);
    custom_write(0x96, 0x8202);
    m.wb(channel(1), c.kind_before);
    m.wb(channel(1) + 1, 0);
    m.wb(addr::g_music_playing, c.music);
    m.wb(voice(1) + 2, c.mode);
    m.ww(voice(1) + 6, c.volume);
    m.ww(voice(1) + 10, c.pitch);
    fx::Regs r;
    r.a[3] = voice(1);
    r.d[3] = 1;
    r.d[0] = 0xDEADBEEF;
    r.a[1] = 0xCAFE;
    ASSERT_EQ(m.call(addr::R_040b7c, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(M.D[0], 0xDEADBEEFu);
    EXPECT_EQ(M.D[3], 1u);
    EXPECT_EQ(M.A[1], 0xCAFEu);
    EXPECT_EQ(M.A[3], voice(1));
    EXPECT_EQ(reg(0xA8 + 16), c.written ? c.vol : 0x55);
    EXPECT_EQ(reg(0xA6 + 16), c.written ? c.per : 0x5555);
    if (c.reload) {
      uint32_t wave = c.mode == 1 ? TONE : NOISE;
      EXPECT_EQ(reg(0xA0 + 16), wave >> 16);
      EXPECT_EQ(reg(0xA2 + 16), wave & 0xFFFF);
      EXPECT_EQ(reg(0xA4 + 16), c.mode == 1 ? 1 : 1000);
      EXPECT_EQ(m.rb(channel(1)), c.mode);
      EXPECT_EQ(m.rb(channel(1) + 1), 1u);
    } else {
      EXPECT_EQ(reg(0xA0 + 16), 0);
      EXPECT_EQ(m.rb(channel(1)), c.kind_before);
      EXPECT_EQ(m.rb(channel(1) + 1), 0u);
    }
    bool on = (H.dmacon & 0x202) == 0x202;
    bool untouched = !c.written && c.mode != 0;
    EXPECT_EQ(on, c.dma_on || untouched);
  }
}

TEST(ChannelDriver, TheCountdownStartsTheDmaAndEnablesOnlyASampleThatCounts) {
  struct Case {
    uint8_t kind, countdown;
    uint16_t plays;
    bool music;
    uint8_t countdown_after;
    bool dma_on, irq_on;
  };
  const Case cases[] = {
      {1, 1, 0, false, 0, true, false},     // a tone starts with its interrupt off
      {0x80, 1, 2, false, 0, true, true},   // a sample with plays to count
      {0x80, 1, 0, false, 0, true, false},  // a sample that repeats until stopped
      {2, 2, 0, false, 1, false, true},     // still counting: nothing else changes
      {0, 1, 0, false, 1, false, true},     // idle channel
      {1, 1, 0, true, 1, false, true},      // the music owns the channels
  };
  Booted b;
  fx::Headless& m = b.m;
  for (const Case& c : cases) {
    custom_write(0x96, 0x0004);                    // AUD2 DMA off
    custom_write(0x9A, 0x8000 | 0x0200 | 0x4000);  // AUD2 interrupt on: it shows whether it was switched
    m.wb(channel(2), c.kind);
    m.wb(channel(2) + 1, c.countdown);
    m.ww(channel(2) + 2, c.plays);
    m.wb(addr::g_music_playing, c.music);
    fx::Regs r;
    r.d[3] = 2;
    r.d[0] = 0x12345678;
    r.a[0] = 0x9ABC;
    ASSERT_EQ(m.call(addr::R_040abc, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(M.D[0], 0x12345678u);
    EXPECT_EQ(M.A[0], 0x9ABCu);
    EXPECT_EQ(m.rb(channel(2) + 1), c.countdown_after);
    EXPECT_EQ((H.dmacon & 0x204) == 0x204, c.dma_on) << int(c.kind);
    EXPECT_EQ((H.intena & 0x200) != 0, c.irq_on) << int(c.kind);
  }
}

// The per-frame tick, run by hand. Routines the tick hands on to that other parts of the game supply are
// recorded with D0.
const std::set<uint32_t> kLater = {0x44B88, 0x491A8, 0x491BA, 0x491CE};

trace::Run tick() { return trace::call(addr::R_04760e, {}, kLater); }

// Started, with the level-3 vector given back, so that only the ticks run by hand happen.
struct Ticking : Started {
  Ticking() {
    if (m.call(addr::R_040a56, {}).end != fx::CallEnd::Returned) ADD_FAILURE() << m.error();
  }
};

TEST(Tick, CountsBlanksUpTo255) {
  Ticking s;
  const uint8_t cases[][2] = {{0, 1}, {254, 255}, {255, 255}};
  for (auto& c : cases) {
    s.m.wb(addr::g_vblank_count, c[0]);
    ASSERT_EQ(tick().end, fx::CallEnd::Returned);
    EXPECT_EQ(s.m.rb(addr::g_vblank_count), c[1]);
  }
}

TEST(Tick, UploadsThePaletteOnRequestAndStepsFades) {
  Ticking s;
  fx::Headless& m = s.m;
  const uint32_t colors = m.rl(addr::g_copper_colors);
  for (uint32_t i = 0; i < 32; i++) m.ww(addr::g_palette + 2 * i, 0x100 + i);
  m.wl(addr::g_palette_fade, 0xFF030405);
  ASSERT_EQ(tick().end, fx::CallEnd::Returned);
  for (uint32_t i = 0; i < 32; i++) EXPECT_EQ(m.rw(colors + 4 * i), 0x100 + i) << i;
  EXPECT_EQ(m.rl(addr::g_palette_fade), 0x00030405u);  // only the state cleared

  // A fade of two steps, every third blank, its first step due now.
  for (uint32_t i = 0; i < 32; i++) {
    m.ww(addr::g_palette + 2 * i, 0x888);
    m.ww(addr::g_palette_target + 2 * i, 0xF00);
  }
  m.wl(addr::g_palette_fade, 0x01020301);
  ASSERT_EQ(tick().end, fx::CallEnd::Returned);
  EXPECT_EQ(m.rl(addr::g_palette_fade), 0x01010303u);
  EXPECT_EQ(m.rw(addr::g_palette), 0x977u);
  EXPECT_EQ(m.rw(colors + 4 * 31), 0x977u);
  ASSERT_EQ(tick().end, fx::CallEnd::Returned);
  ASSERT_EQ(tick().end, fx::CallEnd::Returned);
  EXPECT_EQ(m.rl(addr::g_palette_fade), 0x01010301u);
  EXPECT_EQ(m.rw(addr::g_palette), 0x977u);
  ASSERT_EQ(tick().end, fx::CallEnd::Returned);
  EXPECT_EQ(m.rl(addr::g_palette_fade), 0x00000303u);  // the last step ends the fade
  EXPECT_EQ(m.rw(addr::g_palette), 0xA66u);
  // Zero blanks per step counts 256.
  m.wl(addr::g_palette_fade, 0x01050001);
  ASSERT_EQ(tick().end, fx::CallEnd::Returned);
  EXPECT_EQ(m.rl(addr::g_palette_fade), 0x01040000u);
  ASSERT_EQ(tick().end, fx::CallEnd::Returned);
  EXPECT_EQ(m.rl(addr::g_palette_fade), 0x010400FFu);
}

struct VoiceCase {
  const char* what;
  uint8_t state;
  uint16_t ticks, volume, volume_step, pitch, pitch_step;
  bool stopped, stepped;
  uint16_t volume_after, pitch_after;
};

const VoiceCase kVoices[] = {
    {"ticks run out", 2, 1, 0x4000, 0, 100, 0, true, true, 0, 0},
    {"volume below 0", 2, 5, 0x0100, 0xFE00, 100, 0, true, true, 0, 0},
    {"volume 0 plays on", 2, 5, 0x0000, 0, 100, 0, false, true, 0, 100},
    {"volume held at $7FFF", 2, 5, 0x7F00, 0x0200, 100, 0, false, true, 0x7FFF, 100},
    {"pitch above $7FFF", 2, 5, 0x4000, 0, 0x7FF0, 0x0020, true, true, 0, 0},
    {"pitch below 0", 2, 5, 0x4000, 0, 0x0010, 0xFFE0, true, true, 0, 0},
    {"pitch moves", 2, 5, 0x4000, 0x0010, 0x0100, 0xFFF0, false, true, 0x4010, 0x00F0},
    {"being filled", 0x80, 5, 0x4000, 0, 100, 0, false, false, 0x4000, 100},
    {"free", 0, 5, 0x4000, 0, 100, 0, false, false, 0x4000, 100},
};

TEST(Tick, StepsTheVoiceEnvelopes) {
  Ticking s;
  fx::Headless& m = s.m;
  for (const VoiceCase& c : kVoices) {
    for (int n : {0, 1, 3}) {  // voice 2 is checked on its own below
      SCOPED_TRACE(testing::Message() << c.what << ", voice " << n);
      const uint32_t v = voice(n);
      m.wb(v, c.state);
      m.wb(v + 1, 9);
      m.wb(v + 2, 1);
      m.ww(v + 4, c.ticks);
      m.ww(v + 6, c.volume);
      m.ww(v + 8, c.volume_step);
      m.ww(v + 10, c.pitch);
      m.ww(v + 12, c.pitch_step);
      m.ww(v + 14, 0x4242);
      m.wb(channel(n), 1);
      trace::Run run = tick();
      ASSERT_EQ(run.end, fx::CallEnd::Returned) << m.error();
      EXPECT_TRUE(run.standins.empty());
      EXPECT_EQ(m.rw(v + 4), c.stepped ? uint32_t(c.ticks - 1) : c.ticks);
      EXPECT_EQ(m.rb(v), c.stopped ? 0u : c.state);
      EXPECT_EQ(m.rb(v + 1), c.stopped ? 0u : 9u);
      EXPECT_EQ(m.rb(v + 2), c.stopped ? 0u : 1u);
      EXPECT_EQ(m.rw(v + 6), c.volume_after);
      EXPECT_EQ(m.rw(v + 10), c.pitch_after);
      EXPECT_EQ(m.rw(v + 14), 0x4242u);
      if (c.stopped) { EXPECT_EQ(H.dmacon & (1u << n), 0u); }
      m.wb(v, 0);
    }
  }
}

TEST(Tick, TheHookAfterVoiceTwoRunsOnlyWhenVoiceTwoWasStepped) {
  Ticking s;
  fx::Headless& m = s.m;
  m.wb(voice(2), 2);
  m.ww(voice(2) + 4, 3);
  m.wb(voice(2) + 2, 1);
  trace::Run run = tick();
  ASSERT_EQ(run.end, fx::CallEnd::Returned);
  ASSERT_EQ(run.standins.size(), 1u);
  EXPECT_EQ(run.standins[0].addr, 0x44B88u);
  m.wb(voice(2), 0x80);
  run = tick();
  EXPECT_TRUE(run.standins.empty());
}

struct MusicCase {
  const char* what;
  uint16_t volume, target, fade_in, hold, fade_out, in_step, out_step;
  // expected
  uint16_t volume_after, fade_in_after, hold_after, fade_out_after;
  bool stopped;
};

const MusicCase kMusic[] = {
    {"one fade-in tick", 0, 0x4000, 1, 0, 1, 0x4000, 0x4000, 0x4000, 0, 0, 1, false},
    {"fade-out to 0 stops", 0x4000, 0x4000, 0, 0, 1, 0x4000, 0x4000, 0x4000, 0, 0, 1, true},
    {"fade-in past the target", 0x3000, 0x3800, 7, 2, 1, 0x1000, 0, 0x3800, 0, 2, 1, false},
    {"at the target already", 0x7F00, 0x7F00, 3, 0, 0, 0x3F80, 0, 0x7F00, 0, 0, 0, false},
    {"hold", 0x2000, 0x2000, 0, 0xFFFF, 4, 0, 0x100, 0x2000, 0, 0xFFFE, 4, false},
    {"fade-out", 0x2000, 0x2000, 0, 0, 4, 0, 0x100, 0x1F00, 0, 0, 3, false},
    {"no fade-out left", 0x2000, 0x2000, 0, 0, 0, 0, 0x100, 0x2000, 0, 0, 0, true},
    {"negative fade-out count", 0x2000, 0x2000, 0, 0, 0xFFFF, 0, 0x100, 0x2000, 0, 0, 0xFFFF, true},
};

TEST(Tick, StepsTheMusicEnvelopeAndHandsItToThePlayer) {
  Ticking s;
  fx::Headless& m = s.m;
  for (const MusicCase& c : kMusic) {
    SCOPED_TRACE(c.what);
    m.wb(addr::g_music_active, 1);
    m.wb(addr::g_music_tempo, 0x37);
    m.ww(addr::g_music_volume, c.volume);
    m.ww(addr::g_music_target, c.target);
    m.ww(addr::g_music_fade_in, c.fade_in);
    m.ww(addr::g_music_hold, c.hold);
    m.ww(addr::g_music_fade_out, c.fade_out);
    m.ww(addr::g_music_fade_in_step, c.in_step);
    m.ww(addr::g_music_fade_out_step, c.out_step);
    trace::Run run = tick();
    ASSERT_EQ(run.end, fx::CallEnd::Returned);
    EXPECT_EQ(m.rw(addr::g_music_volume), c.volume_after);
    EXPECT_EQ(m.rw(addr::g_music_fade_in), c.fade_in_after);
    EXPECT_EQ(m.rw(addr::g_music_hold), c.hold_after);
    EXPECT_EQ(m.rw(addr::g_music_fade_out), c.fade_out_after);
    if (c.stopped) {
      ASSERT_EQ(run.standins.size(), 1u);
      EXPECT_EQ(run.standins[0].addr, 0x491A8u);
      EXPECT_EQ(m.rb(addr::g_music_active), 0u);
    } else {
      ASSERT_EQ(run.standins.size(), 2u);
      EXPECT_EQ(run.standins[0].addr, 0x491BAu);
      EXPECT_EQ(run.standins[0].d0 & 0xFF, uint32_t(c.volume_after >> 8));
      EXPECT_EQ(run.standins[1].addr, 0x491CEu);
      EXPECT_EQ(run.standins[1].d0 & 0xFF, 0x37u);
      EXPECT_EQ(m.rb(addr::g_music_active), 1u);
    }
  }
  // Without a song nothing reaches the player.
  m.wb(addr::g_music_active, 0);
  EXPECT_TRUE(tick().standins.empty());
}

TEST(Voices, ClearingKeepsTicksStepsAndOwner) {
  Booted b;
  fx::Headless& m = b.m;
  for (uint32_t i = 0; i < 64; i++) m.wb(addr::g_voices + i, 0xA5);
  fx::Regs r;
  r.d[0] = 0x1234;
  ASSERT_EQ(m.call(addr::R_047750, r).end, fx::CallEnd::Returned);
  EXPECT_EQ(M.A[3], voice(3));
  EXPECT_EQ(M.D[0], 0x1234u);
  for (int n = 0; n < 4; n++) {
    const uint32_t v = voice(n);
    const uint8_t want[16] = {0, 0, 0, 0xA5, 0xA5, 0xA5, 0, 0, 0xA5, 0xA5, 0, 0, 0xA5, 0xA5, 0xA5, 0xA5};
    EXPECT_EQ(m.read(v, 16), fx::Bytes(want, want + 16)) << n;
  }
}

}  // namespace
