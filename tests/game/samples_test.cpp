// Sampled effects on hand-built instances: the sound lookup in the own and the global bank, the
// instrument statements' table entries, the sample statements' requests, the sample player's channel
// programming, its stops, and the level-4 handler's count of the plays. Paula's registers are read from
// the chips' shadow of every custom register written.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "chips/hw.h"
#include "game/addresses.h"
#include "tests/game/trace_run.h"
#include "tests/game/values.h"

namespace {

using vt::kMaster;
using vt::kSelf;
using vt::kSelfHandle;

// Load address of the master's copy of the script. SetUp stores it at kMaster - 0x14, and every
// global-bank lookup below is expected to land inside this copy.
constexpr uint32_t kMasterResource = 0x60000;

// Voice records are 16 bytes each, so the four voices fill the 64 bytes that SetUp clears; for
// example, voice(2) is g_voices + 32. Byte 1 holds the priority that the sample statements and
// stops write.
uint32_t voice(int n) { return addr::g_voices + 16 * uint32_t(n); }
// Channel states are 16 bytes each: byte 0 is the kind (0x80 while a sample is held), byte 1 is
// the countdown (3 after a start) and the word at +2 is the number of plays left.
uint32_t channel(int c) { return addr::g_channel_state + 16 * uint32_t(c); }
// An instrument slot is 8 bytes: a long sample address, a signed transpose word at +4, and a word
// at +6 that the statements leave alone.
uint32_t slot(int k) { return addr::g_instruments + 8 * uint32_t(k); }
// The shadow is indexed by word, so the byte offset is halved; for example, 0xA6 reads
// H.regs[0x53].
uint16_t reg(uint32_t offset) { return H.regs[offset / 2]; }
// Paula's channel blocks start at 0xA0 and are 16 bytes apart. Field 0/2 is the location high/low
// word, 4 the length in words, 6 the period and 8 the volume; for example, aud(1, 6) reads 0xB6.
uint16_t aud(int c, uint32_t field) { return reg(0xA0 + 16 * uint32_t(c) + field); }
uint32_t aud_lc(int c) { return uint32_t(aud(c, 0)) << 16 | aud(c, 2); }

// n bytes counting up from `from`, wrapping through int8_t. The own bank starts at 0 and the
// master's at -100, so the two copies never hold the same PCM.
std::vector<int8_t> ramp(int n, int from) {
  std::vector<int8_t> v;
  for (int i = 0; i < n; i++) v.push_back(int8_t(from + i));
  return v;
}

// The sounds of the running instance's bank and of the master's (the global bank).
enum { SAMPLE1, SONG0, SAMPLE2, OTHER, SONG3 };

// Both banks are built from the same with_sounds, so own[i] and global[i] are the same sound at
// two addresses.
struct Samples : vt::Values {
  std::vector<uint32_t> own, global;  // the address of each sound

  // Sounds are added in enum order. A sample's first field is its type (1 or 2) and its second the
  // header rate: 7 for SAMPLE1, 0 for SAMPLE2, which the SAMPLE cases rely on.
  static fx::Script with_sounds(int id, int first) {
    fx::Script s(id);
    fx::Bank& b = s.bank();
    b.sample({1, 7, ramp(64, first), 0, 0, false});
    b.song(fx::Song{0, {}}.delay(3).end());
    b.sample({2, 0, ramp(37, first + 64), 0, 0, false});  // an odd length: the last byte is not played
    b.raw_sound({5, 0, 0, 0, 0, 0});
    b.song(fx::Song{3, {}}.end());
    s.end();
    return s;
  }

  // A sound's address is the load address plus the bank's offset in the layout plus the sound's
  // offset within the bank.
  static std::vector<uint32_t> sounds(uint32_t at, const fx::Script& s, const fx::ScriptLayout& l) {
    std::vector<uint32_t> v;
    for (int i = 0; i < s.bank().sound_count(); i++)
      v.push_back(at + uint32_t(l.bank + s.bank().sound_offset(i, false)));
    return v;
  }

  // The platform flag is set and the four voices are zeroed before each test; the resources are
  // placed first so that own and global hold final addresses.
  void SetUp() override {
    vt::Values::SetUp();
    fx::Script mine = with_sounds(1, 0), master = with_sounds(2, -100);
    own = sounds(vt::kResource, mine, mc.resource(vt::kResource, mine));
    global = sounds(kMasterResource, master, mc.resource(kMasterResource, master));
    m.wl(kMaster - 0x14, kMasterResource);
    m.wb(addr::g_platform_flag, 1);
    for (uint32_t i = 0; i < 64; i++) m.wb(addr::g_voices + i, 0);
  }
};

// The lookup takes the sound index in D7's low word. It returns the address in both A0 and D0,
// leaves D7's low word at four times the index (SONG3: 3 becomes 12) with the high word kept, and
// keeps D1–D6 and A1–A6.
TEST_F(Samples, TheLookupFindsASoundInTheOwnOrTheGlobalBank) {
  for (bool global_bank : {false, true}) {
    for (int n : {SAMPLE1, SONG0, SAMPLE2, SONG3}) {
      SCOPED_TRACE(testing::Message() << "global " << global_bank << ", sound " << n);
      // Bit 7 of the flag (0x80) selects the master's bank; 0 selects the instance's own.
      m.wb(addr::g_use_global_bank, global_bank ? 0x80 : 0);
      fx::Regs r;
      for (int i = 0; i < 7; i++) r.a[i] = 0x2000u + uint32_t(i);
      for (int i = 1; i < 7; i++) r.d[i] = 0x01010101u * uint32_t(i);
      r.a[6] = kSelf;
      r.d[7] = 0xABCD0000u | uint32_t(n);
      ASSERT_EQ(m.call(addr::R_045526, r).end, fx::CallEnd::Returned);
      const uint32_t want = global_bank ? global[size_t(n)] : own[size_t(n)];
      EXPECT_EQ(M.A[0], want);
      EXPECT_EQ(M.D[0], want);
      EXPECT_EQ(M.D[7], 0xABCD0000u | uint32_t(4 * n));
      for (int i = 1; i < 7; i++) EXPECT_EQ(M.D[i], r.d[i]) << "D" << i;
      for (int i = 1; i < 7; i++) EXPECT_EQ(M.A[i], r.a[i]) << "A" << i;
    }
  }
}

// Slot 33 lands in slot 1. A negative sound zeroes the address and transpose; songs and other
// types leave all 8 bytes as they were.
TEST_F(Samples, TheInstrumentStatementsFillTheirSlots) {
  struct Case {
    const char* what;
    bool global;
    int slot, sound, transpose;
    int k;  // the slot written
    bool cleared, unchanged;
    int n;  // the sound the slot takes
  };
  const Case cases[] = {
      {"slot 33 is slot 1", false, 33, SAMPLE1, 12, 1, false, false, SAMPLE1},
      {"a sample of type 2", false, 4, SAMPLE2, -5, 4, false, false, SAMPLE2},
      {"a negative sound empties the slot", false, 5, -1, 7, 5, true, false, 0},
      {"a song leaves the slot", false, 6, SONG0, 3, 6, false, true, 0},
      {"a type-3 song leaves the slot", false, 7, SONG3, 3, 7, false, true, 0},
      {"a sound of another type leaves the slot", false, 8, OTHER, 3, 8, false, true, 0},
      {"INSTRUMENTG from the global bank", true, 31, SAMPLE1, -4, 31, false, false, SAMPLE1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Bytes A0..A7 make untouched bytes recognizable: the word at +6 must still read 0xA6A7.
    for (uint32_t i = 0; i < 8; i++) m.wb(slot(c.k) + i, 0xA0 + i);
    const fx::Bytes before = m.read(slot(c.k), 8);
    m.wb(addr::g_use_global_bank, c.global ? 0 : 1);
    fx::Script s;
    if (c.global)
      s.instrumentg(c.slot, c.sound, c.transpose);
    else
      s.instrument(c.slot, c.sound, c.transpose);
    ASSERT_TRUE(run(s)) << m.error();
    EXPECT_EQ(m.rb(addr::g_use_global_bank), c.global ? 1u : 0u);
    if (c.unchanged) {
      EXPECT_EQ(m.read(slot(c.k), 8), before);
    } else {
      // The slot points 16 bytes past the sound's address, the same start that SAMPLE puts in the
      // request data and AUDxLC.
      const uint32_t sample = c.cleared ? 0 : (c.global ? global : own)[size_t(c.n)] + 16;
      EXPECT_EQ(m.rl(slot(c.k)), sample);
      EXPECT_EQ(int16_t(m.rw(slot(c.k) + 4)), c.cleared ? 0 : c.transpose);
      EXPECT_EQ(m.rw(slot(c.k) + 6), 0xA6A7u);  // the unused word
    }
  }
}

// The request fields as SAMPLE leaves them, and the channel the allocator's voice 0 gets.
TEST_F(Samples, SampleFillsTheRequestAndStartsTheChannel) {
  struct Case {
    const char* what;
    bool global;
    int sound, priority, volume, repeats, rate;
    uint8_t want_rate;
    uint16_t want_period, want_vol;
  };
  // The expected volumes fit half the request volume plus one, capped at 100: 200→100, 20→11, 0→1,
  // 126→64. Rates 0 and 256 take the header rate: 7 gives period 511, and SAMPLE2's header 0 falls
  // back to index 10 (358). Rate 25 is stored as 25 but played at index 10.
  const Case cases[] = {
      {"rate 0: the sound's own", false, SAMPLE1, 3, 200, 2, 0, 7, 511, 100},
      {"rate 256: the sound's own", false, SAMPLE1, 3, 20, 2, 256, 7, 511, 11},
      {"rate 25 is requested and played at index 10", false, SAMPLE1, 3, 0, 2, 25, 25, 358, 1},
      {"rate 0 in the request and the header: index 10", false, SAMPLE2, 3, 255, 0, 0, 0, 358, 100},
      {"SAMPLEG from the global bank", true, SAMPLE1, -2, 126, 5, 19, 19, 179, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Voice 0 alone gets priority 0x80 (-128 as a signed byte). Its word at +14 is a marker that
    // must survive.
    for (uint32_t i = 0; i < 64; i++) m.wb(addr::g_voices + i, 0);
    m.wb(addr::g_voices + 1, 0x80);  // voice 0 at the lowest priority
    m.ww(addr::g_voices + 14, 0x4242);
    for (uint32_t i = 0; i < 64; i++) m.wb(addr::g_channel_state + i, 0);
    fx::Script s;
    if (c.global)
      s.sampleg(c.sound, c.priority, c.volume, c.repeats, c.rate);
    else
      s.sample(c.sound, c.priority, c.volume, c.repeats, c.rate);
    ASSERT_TRUE(run(s)) << m.error();
    const uint32_t sound = (c.global ? global : own)[size_t(c.sound)];
    // Byte lengths from with_sounds; AUDxLEN gets half, so 37 gives 18 words.
    const uint32_t pcm = c.sound == SAMPLE1 ? 64 : 37;
    EXPECT_EQ(m.rw(addr::g_request_owner), uint32_t(kSelfHandle));
    EXPECT_EQ(int8_t(m.rb(addr::g_request_priority)), c.priority);
    EXPECT_EQ(m.rb(addr::g_request_volume), uint32_t(c.volume & 0xFF));
    EXPECT_EQ(m.rw(addr::g_request_repeats), uint32_t(c.repeats));
    EXPECT_EQ(m.rb(addr::g_request_rate), c.want_rate);
    EXPECT_EQ(m.rl(addr::g_request_data), sound + 16);
    EXPECT_EQ(m.rl(addr::g_request_length), pcm);
    EXPECT_EQ(m.rb(addr::g_request_mode), 0x80u);
    EXPECT_EQ(m.rb(addr::g_use_global_bank), c.global ? 1u : 0u);
    // Voice 0: only its priority; no owner is written.
    EXPECT_EQ(int8_t(m.rb(voice(0) + 1)), c.priority);
    EXPECT_EQ(m.rw(voice(0) + 14), 0x4242u);
    EXPECT_EQ(m.rb(voice(0)), 0u);
    // Channel 0: waiting three blanks, repeats + 1 plays to count.
    EXPECT_EQ(m.rb(channel(0)), 0x80u);
    EXPECT_EQ(m.rb(channel(0) + 1), 3u);
    EXPECT_EQ(m.rw(channel(0) + 2), uint32_t(c.repeats + 1));
    EXPECT_EQ(aud_lc(0), sound + 16);
    EXPECT_EQ(aud(0, 4), pcm / 2);
    EXPECT_EQ(aud(0, 6), c.want_period);
    EXPECT_EQ(aud(0, 8), c.want_vol);
  }
}

// For a song or another type nothing is started. While g_music_playing is set even SAMPLE1 starts
// nothing, and data, length and mode are not checked then.
TEST_F(Samples, ASampleOfNoSampledSoundOrWhileMusicPlaysChangesNoVoiceOrChannel) {
  struct Case {
    const char* what;
    int sound;
    bool music;
  };
  const Case cases[] = {
      {"a song", SONG0, false}, {"another type", OTHER, false}, {"music plays", SAMPLE1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.wb(addr::g_music_playing, c.music ? 0xFF : 0);
    // Sentinels that show the request's data, length and mode are untouched when the lookup finds
    // no sample.
    m.wl(addr::g_request_data, 0x11111111);
    m.wl(addr::g_request_length, 0x22222222);
    m.wb(addr::g_request_mode, 0x33);
    const fx::Bytes voices = m.read(addr::g_voices, 64), channels = m.read(addr::g_channel_state, 64);
    const uint16_t lc = aud(0, 2), vol = aud(0, 8);
    fx::Script s;
    s.sample(c.sound, 9, 64, 1, 5);
    ASSERT_TRUE(run(s)) << m.error();
    EXPECT_EQ(m.read(addr::g_voices, 64), voices);
    EXPECT_EQ(m.read(addr::g_channel_state, 64), channels);
    EXPECT_EQ(aud(0, 2), lc);
    EXPECT_EQ(aud(0, 8), vol);
    // The fields read before the lookup are written all the same.
    EXPECT_EQ(m.rb(addr::g_request_priority), 9u);
    EXPECT_EQ(m.rb(addr::g_request_rate), 5u);
    if (!c.music) {
      EXPECT_EQ(m.rl(addr::g_request_data), 0x11111111u);
      EXPECT_EQ(m.rl(addr::g_request_length), 0x22222222u);
      EXPECT_EQ(m.rb(addr::g_request_mode), 0x33u);
    }
  }
  m.wb(addr::g_music_playing, 0);
}

// The player programs each channel from its registers; volumes and periods worked out by hand.
TEST_F(Samples, TheChannelIsProgrammedWithInterruptsMasked) {
  struct Case {
    int channel;
    uint32_t data, length;
    uint16_t repeats, rate, volume;
    // expected
    uint16_t vol, per, len, plays;
  };
  // Worked values: length 1000 or 1001 gives 500 words, and 131072 gives 0. Plays are repeats + 1,
  // so 0xFFFF wraps to 0. Periods come from a table: rate 1→3580, 2→1790, 10→358, 15→238, 16→210,
  // 19→179.
  const Case cases[] = {
      {0, 0x10000, 1000, 1, 10, 100, 51, 358, 500, 2},    {1, 0x12346, 1001, 3, 1, 0, 1, 3580, 500, 4},
      {2, 0x20000, 20, 0xFFFF, 19, 255, 100, 179, 10, 0}, {3, 0x30000, 131072, 0, 16, 0x1C6, 100, 210, 0, 1},
      {3, 0x30000, 6, 7, 2, 124, 63, 1790, 3, 8},         {1, 0x8000, 2, 5, 15, 150, 76, 238, 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "channel " << c.channel << ", volume " << c.volume);
    // Bit 15 set in DMACON means set the listed bits: the DMA master (0x200) and this channel.
    custom_write(0x96, 0x8200 | (1u << c.channel));  // its DMA running
    // SET plus INTEN (0xC000) and the channel's audio interrupt bit, 0x80 << c.
    custom_write(0x9A, 0xC000 | (0x80u << c.channel));
    fx::Regs r;
    for (int i = 0; i < 7; i++) r.a[i] = 0x3000u + uint32_t(i);
    r.d[3] = uint32_t(c.channel);
    r.a[1] = c.data;
    r.d[0] = 0xBEEF0000u | c.repeats;
    r.d[1] = c.length;
    r.d[2] = c.rate;
    r.d[4] = 0x1200u | c.volume;
    r.d[5] = 0x55;
    r.d[6] = 0x66;
    r.d[7] = 0x77;
    const fx::Regs in = r;
    ASSERT_EQ(m.call(addr::R_048f92, r).end, fx::CallEnd::Returned) << m.error();
    for (int i = 0; i < 8; i++) EXPECT_EQ(M.D[i], in.d[i]) << "D" << i;
    for (int i = 0; i < 7; i++) EXPECT_EQ(M.A[i], in.a[i]) << "A" << i;
    EXPECT_EQ(M.S, 0);
    EXPECT_EQ(M.imask, 0);
    EXPECT_EQ(aud(c.channel, 8), c.vol);
    EXPECT_EQ(aud(c.channel, 6), c.per);
    EXPECT_EQ(aud_lc(c.channel), c.data);
    EXPECT_EQ(aud(c.channel, 4), c.len);
    EXPECT_EQ(m.rb(channel(c.channel)), 0x80u);
    EXPECT_EQ(m.rb(channel(c.channel) + 1), 3u);
    EXPECT_EQ(m.rw(channel(c.channel) + 2), c.plays);
    EXPECT_EQ(H.dmacon & (1u << c.channel), 0u);
    EXPECT_EQ(H.intena & (0x80u << c.channel), 0u);
    EXPECT_NE(H.intena & 0x4000, 0u);
  }
}

// A3 must be exactly the start of one of the four voices; the channel is its index. Addresses off
// the 16-byte grid or outside the table change nothing. Rates 0, 20, 0x80 and 0xFF play at period
// 358.
TEST_F(Samples, TheStartTakesTheChannelOfItsVoiceAndARateWithinTheTable) {
  struct Case {
    uint32_t a3;
    int rate;
    int channel;  // -1: nothing happens
    uint16_t per;
  };
  const Case cases[] = {
      {voice(0), 10, 0, 358},     {voice(1), 1, 1, 3580},    {voice(2), 0, 2, 358},
      {voice(3), 20, 3, 358},     {voice(3), 0x80, 3, 358},  {voice(3), 0xFF, 3, 358},
      {voice(2), 16, 2, 210},     {voice(0) + 2, 10, -1, 0}, {voice(0) - 16, 10, -1, 0},
      {voice(3) + 16, 10, -1, 0}, {voice(1) + 8, 10, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "A3 $" << c.a3 << ", rate " << std::dec << c.rate);
    for (uint32_t i = 0; i < 64; i++) m.wb(addr::g_channel_state + i, 0);
    // Periods are preset to 0x1111 so that the one channel written stands out.
    for (int k = 0; k < 4; k++) custom_write(0xA6 + 16 * uint32_t(k), 0x1111);
    // Sixteen bytes on either side of the 64-byte voice table are included to catch stray writes.
    const fx::Bytes before = m.read(addr::g_voices - 16, 96);
    m.wb(addr::g_request_priority, 0xFB);
    m.wb(addr::g_request_rate, uint32_t(c.rate));
    m.wb(addr::g_request_volume, 50);
    m.ww(addr::g_request_repeats, 2);
    m.wl(addr::g_request_data, 0x10000);
    m.wl(addr::g_request_length, 100);
    fx::Regs r;
    r.a[3] = c.a3;
    ASSERT_EQ(m.call(addr::R_048ed8, r).end, fx::CallEnd::Returned) << m.error();
    EXPECT_EQ(M.A[3], c.a3);
    for (int k = 0; k < 4; k++) {
      EXPECT_EQ(m.rb(channel(k)), k == c.channel ? 0x80u : 0u) << k;
      EXPECT_EQ(aud(k, 6), k == c.channel ? c.per : 0x1111) << k;
    }
    fx::Bytes want = before;
    // Skip the 16 leading bytes, then the voice's priority byte takes the request priority 0xFB.
    if (c.channel >= 0) want[16 + 16 * size_t(c.channel) + 1] = 0xFB;
    EXPECT_EQ(m.read(addr::g_voices - 16, 96), want);
  }
}

// Stopping: only channels that hold a sample, playing or waiting; their countdown and plays stay.
TEST_F(Samples, TheStopsFreeOnlyChannelsThatHoldASample) {
  // Channels 0 and 2 hold a sample (0x80), channel 1 has kind 1 and channel 3 is free.
  const uint8_t kinds[4] = {0x80, 1, 0x80, 0};
  for (int c = 0; c < 4; c++) {
    m.wb(channel(c), kinds[c]);
    m.wb(channel(c) + 1, 2);
    m.ww(channel(c) + 2, 5);
    m.wb(voice(c) + 1, 9);
  }
  // All four audio DMA channels on, and interrupts enabled for channels 0–3 (0x780) with INTEN.
  custom_write(0x96, 0x820F);
  custom_write(0x9A, 0xC780);
  // One channel through its own routine.
  fx::Regs r;
  r.d[3] = 2;
  r.a[3] = voice(2);
  r.d[1] = 0x1234;
  r.a[1] = 0x5678;
  // Stops the channel in D3 with its voice in A3, keeping D1 and A1. Channel 2's DMA bit clears
  // (0xF→0xB) and its interrupt bit 0x200 clears (0x780→0x580).
  ASSERT_EQ(m.call(addr::R_04905a, r).end, fx::CallEnd::Returned);
  EXPECT_EQ(M.D[1], 0x1234u);
  EXPECT_EQ(M.A[1], 0x5678u);
  EXPECT_EQ(m.rb(channel(2)), 0u);
  EXPECT_EQ(m.rb(voice(2) + 1), 0u);
  EXPECT_EQ(H.dmacon & 0xF, 0xBu);
  EXPECT_EQ(H.intena & 0x780, 0x580u);
  // SOUNDOFF: the rest.
  fx::Script s;
  // SOUNDOFF then frees channel 0, the other 0x80 channel. Channels 1 and 3 keep their kind and
  // their voices keep priority 9.
  s.soundoff();
  ASSERT_TRUE(run(s)) << m.error();
  const uint8_t kinds_after[4] = {0, 1, 0, 0};
  const uint8_t priority_after[4] = {0, 9, 0, 9};
  for (int c = 0; c < 4; c++) {
    EXPECT_EQ(m.rb(channel(c)), kinds_after[c]) << c;
    EXPECT_EQ(m.rb(channel(c) + 1), 2u) << c;
    EXPECT_EQ(m.rw(channel(c) + 2), 5u) << c;
    EXPECT_EQ(m.rb(voice(c) + 1), priority_after[c]) << c;
  }
  // Only channels 1 and 3 remain: DMA 0xA and interrupt enables 0x100 | 0x400.
  EXPECT_EQ(H.dmacon & 0xF, 0xAu);
  EXPECT_EQ(H.intena & 0x780, 0x500u);
}

// The level-4 handler entered as the interrupt enters it: on the system stack, mask 4, SR and PC
// stacked. Channels 0 and 1 raised and enabled, channel 2 raised but not enabled.
TEST_F(Samples, TheAudioInterruptCountsEachRaisedAndEnabledChannel) {
  // Channel 0 has one play left, so this interrupt runs it out; channel 1 goes from 3 to 2.
  const uint16_t plays[4] = {1, 3, 7, 7};
  for (int c = 0; c < 4; c++) {
    m.wb(channel(c), 0x80);
    m.ww(channel(c) + 2, plays[c]);
    m.wb(voice(c) + 1, 4);
  }
  custom_write(0x96, 0x820F);
  // With bit 15 clear the written bits are cleared: every enable goes off before the chosen ones
  // are set.
  custom_write(0x9A, 0x7FFF);
  custom_write(0x9A, 0x8000 | 0x0180);  // AUD0 and AUD1 enabled, the master bit clear: no interrupt here
  custom_write(0x9C, 0x8000 | 0x0380);  // AUD0-AUD2 raised
  // A six-byte exception frame (SR word, PC long) placed below the stack top; the handler's RTE
  // pops it.
  const uint32_t sp = it::kStack - 0x100;
  m.ww(sp, 0x2000);  // the stacked SR: supervisor, mask 0, so that RTE keeps this stack
  m.wl(sp + 2, fx::kCallReturn);
  for (int i = 0; i < 8; i++) M.D[i] = 0x10101010u * uint32_t(i + 1);
  for (int i = 0; i < 7; i++) M.A[i] = 0x4000u + 0x10u * uint32_t(i);
  // Supervisor with mask 4, as the CPU enters a level-4 interrupt.
  SET_SR(0x2400);
  M.A[7] = sp;
  M.PC = addr::R_049092;
  trace::Run run;
  trace::resume(run);
  ASSERT_EQ(run.end, fx::CallEnd::Returned) << m.error();
  for (int i = 0; i < 8; i++) EXPECT_EQ(M.D[i], 0x10101010u * uint32_t(i + 1)) << "D" << i;
  for (int i = 0; i < 7; i++) EXPECT_EQ(M.A[i], 0x4000u + 0x10u * uint32_t(i)) << "A" << i;
  // The frame's six bytes were popped by RTE.
  EXPECT_EQ(M.A[7], sp + 6);
  EXPECT_EQ(M.imask, 0);
  // Channel 0 ran out: free, its voice at priority 0, DMA and interrupt off.
  EXPECT_EQ(m.rw(channel(0) + 2), 0u);
  EXPECT_EQ(m.rb(channel(0)), 0u);
  EXPECT_EQ(m.rb(voice(0) + 1), 0u);
  EXPECT_EQ(H.dmacon & 1, 0u);
  EXPECT_EQ(H.intena & 0x80, 0u);
  // Channel 1 counted one; channels 2 and 3 untouched.
  EXPECT_EQ(m.rw(channel(1) + 2), 2u);
  EXPECT_EQ(m.rb(channel(1)), 0x80u);
  EXPECT_EQ(m.rb(voice(1) + 1), 4u);
  EXPECT_EQ(m.rw(channel(2) + 2), 7u);
  EXPECT_EQ(m.rw(channel(3) + 2), 7u);
  // Channels 1–3 keep DMA; the handler turns off only the channel that ran out.
  EXPECT_EQ(H.dmacon & 0xE, 0xEu);
  EXPECT_EQ(H.intena & 0x100, 0x100u);
  // All four requests cleared, served or not.
  EXPECT_EQ(H.intreq & 0x780, 0u);
}

}  // namespace
