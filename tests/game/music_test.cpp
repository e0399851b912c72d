// The music through the whole machine. A fixture game's master script fills the instrument table from
// its bank and idles; the tests start songs through the player's front door (or the MUSIC statements),
// run the machine while they watch the level-6 stages arrive, and hold the chip registers, the player's
// record and the sound against the sequencer's rules worked out by hand: the timer chain's intervals,
// the notes of the first tick, delays at a speed, the song's loop, program changes and releases, the
// channel handlers, the envelope's fades, the tempo and volume statements, the halt and the resume, and
// the three mends (a channel without a handler, a timer request left at the halt, an unload).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "chips/cia.h"
#include "chips/hw.h"
#include "game/addresses.h"
#include "machine/cpu.h"
#include "machine/runtime.h"
#include "system/dispatch.h"
#include "tests/fixture/game.h"

namespace {

constexpr int64_t kE = 10;  // CPU cycles per E-clock tick: five colour clocks of two cycles
constexpr int64_t kFrameCycles = 313 * 227 * 2;
constexpr uint32_t kIsCode = 0xF01012;  // is_Code of the level-6 server record at $F01000
constexpr uint32_t kVector4 = 0x70;

// MusicPlayer fields, as offsets from g_music_player.
namespace mp {
constexpr uint32_t kInstruments = 0x00, kSpeed = 0x04, kReadPtr = 0x06, kMaster = 0x0A, kTickCount = 0x0E,
                   kDelay = 0x12, kStatus = 0x14, kPendDma = 0x16, kPendInt = 0x18, kIrqRecord = 0x1A,
                   kOldLevel4 = 0x1E;
}

// The player's conversions of the game's 7-bit bytes.
uint16_t speed_of(int tempo) { return uint16_t((tempo & 0x7F) * 8 - 7); }
uint16_t master_of(int volume) { return uint16_t((volume & 0x7F) >> 1); }

// The note table the sequencer plays from (notes 22-86 in equal temperament, the ends repeated).
uint16_t period_of(int note) {
  static const uint16_t middle[65] = {
      5404, 5104, 4816, 4544, 4288, 4048, 3824, 3608, 3404, 3214, 3034, 2864, 2703, 2551, 2408, 2273, 2145,
      2225, 1911, 1804, 1703, 1607, 1517, 1432, 1351, 1276, 1204, 1136, 1072, 1012, 956,  902,  851,  804,
      758,  716,  676,  638,  602,  568,  536,  506,  478,  451,  426,  402,  379,  358,  338,  319,  301,
      284,  268,  253,  239,  226,  213,  201,  190,  179,  169,  159,  150,  142,  134};
  return note < 22 ? 5728 : note > 86 ? 127 : middle[note - 22];
}

uint16_t reg(uint32_t r) { return H.regs[(r & 0x1FE) / 2]; }
uint16_t aud(int c, int r) { return reg(0xA0 + 16 * c + r); }  // r: 4 LEN, 6 PER, 8 VOL
uint32_t aud_lc(int c) { return uint32_t(aud(c, 0)) << 16 | aud(c, 2); }
bool dma_on(int c) { return (H.dmacon & 0x200) && (H.dmacon & (1 << c)); }

// A square wave of n bytes, +-100 in runs of four.
std::vector<int8_t> square(int n) {
  std::vector<int8_t> v(static_cast<size_t>(n));
  for (int i = 0; i < n; i++) v[size_t(i)] = (i / 4) % 2 ? 100 : -100;
  return v;
}

// One stage of the timer chain as it began: its PC, the cycle, and what the chips and the player held.
struct Stage {
  uint32_t pc;
  int64_t cycle;
  uint16_t dmacon, intena;
  uint16_t per[4], vol[4], len[4];
  uint32_t lc[4];
  uint16_t pend_dma, pend_int, delay;
  uint32_t handler[4], data[4];
};

// The game: instrument 0 a sustained sample (400 bytes, loop 100-300, transpose +2), instrument 1 a
// one-shot sample (200 bytes, transpose -3), instrument 2 a sustained sample looping to its end (loop end
// 0, loop start 100, 300 bytes); the songs are given by the test. The master script fills the slots and
// idles; body adds statements after the instruments.
struct Music {
  std::vector<int> songs;  // sound numbers of the songs, filled while the script is built
  fx::Game g;
  fx::Headless& m;
  uint32_t p[3] = {};  // PCM addresses of instruments 0-2

  static fx::Script script(const std::vector<fx::Song>& ss, std::vector<int>& ids,
                           const std::function<void(fx::Script&)>& body) {
    fx::Script s(0);
    s.var_bytes(0x100);
    fx::Sample a;
    a.pcm = square(400);
    a.loop_start = 100;
    a.loop_end = 300;
    fx::Sample b;
    b.pcm = square(200);
    fx::Sample c;
    c.pcm = square(300);
    c.loop_start = 100;
    int na = s.bank().sample(a), nb = s.bank().sample(b), nc = s.bank().sample(c);
    for (const fx::Song& x : ss) ids.push_back(s.bank().song(x));
    s.instrument(0, na, 2).instrument(1, nb, -3).instrument(2, nc, 0);
    if (body) body(s);
    fx::Label idle = s.here();
    s.yield().jump(idle);
    return s;
  }

  explicit Music(const std::vector<fx::Song>& ss, const std::function<void(fx::Script&)>& body = {})
      : g(script(ss, songs, body)), m(g.m) {
    g.run(3);
    for (int k = 0; k < 3; k++) p[k] = m.rl(addr::g_instruments + 8 * k);
  }

  // The first event of song i of the master's bank, through the game's sound lookup.
  uint32_t events(int i) {
    fx::Regs r;
    r.d[7] = uint32_t(songs[size_t(i)]);
    r.a[6] = m.master();
    call(addr::R_045530, r);
    return last.A[0] + 6;
  }

  // Starts song i through the player's front door, at a tempo and volume byte, and names it for its end
  // command as the MUSIC statement does.
  void start(int i, int tempo, int volume) {
    fx::Regs r;
    r.d[0] = uint32_t(tempo);
    r.d[1] = uint32_t(volume);
    r.a[1] = events(i);
    m.wl(addr::g_song_start, r.a[1]);
    call(addr::R_049180, r);
    ASSERT_EQ(end, fx::CallEnd::Returned);
  }

  // Calls one routine in the middle of the running game and then lets the game go on where it was: the
  // registers the routine returned with are kept in `last`.
  CpuState last{};
  fx::CallEnd end = fx::CallEnd::Returned;
  void call(uint32_t a, fx::Regs r) {
    const CpuState game = M;
    if (r.sr < 0) r.sr = 0;  // from the main program, as the statements call
    end = m.call(a, r).end;
    last = M;
    const int64_t cycles = M.cycles;
    M = game;
    M.cycles = cycles;
    M.next_event = cycles;
  }

  uint32_t player(uint32_t off, int size) const {
    uint32_t a = addr::g_music_player + off;
    return size == 1 ? m.rb(a) : size == 2 ? m.rw(a) : m.rl(a);
  }

  Stage snap(uint32_t pc) const {
    Stage s{};
    s.pc = pc;
    s.cycle = M.cycles;
    s.dmacon = H.dmacon;
    s.intena = H.intena;
    for (int c = 0; c < 4; c++) {
      s.per[c] = aud(c, 6);
      s.vol[c] = aud(c, 8);
      s.len[c] = aud(c, 4);
      s.lc[c] = aud_lc(c);
      s.data[c] = m.rl(addr::g_audio_irq_table + 8 * uint32_t(c));
      s.handler[c] = m.rl(addr::g_audio_irq_table + 8 * uint32_t(c) + 4);
    }
    s.pend_dma = uint16_t(player(mp::kPendDma, 2));
    s.pend_int = uint16_t(player(mp::kPendInt, 2));
    s.delay = uint16_t(player(mp::kDelay, 2));
    return s;
  }

  // Runs the machine for the given cycles and records every start of a timer stage (the tick, stage B,
  // stage C) and of any other PC asked for.
  std::vector<Stage> watch(int64_t cycles, std::set<uint32_t> pcs = {}) {
    pcs.insert({addr::R_049590, addr::R_049538, addr::R_049578});
    std::vector<Stage> out;
    const int64_t end = M.cycles + cycles;
    while (M.cycles < end && g_stop == 0) {
      if (M.cycles >= M.next_event) {
        service_chips();
        H.frame_done = 0;
        continue;
      }
      const uint32_t pc = M.PC & ADDR_MASK;
      if (pcs.count(pc)) out.push_back(snap(pc));
      dispatch_step();
    }
    return out;
  }
};

std::vector<Stage> only(const std::vector<Stage>& v, uint32_t pc) {
  std::vector<Stage> out;
  for (const Stage& s : v)
    if (s.pc == pc) out.push_back(s);
  return out;
}

// Up to this many cycles pass between a timer's underflow and the stage's write that starts the next
// count: the level-6 entry through the server, which adds to every interval.
constexpr int64_t kLatency = 1500;

// ---------------------------------------------------------------------------------------------------
// The player interface.

TEST(MusicPlayer, TempoAndVolumeBytesBecomeSpeedAndMasterVolume) {
  Music mu({});
  for (int tempo : {0, 1, 2, 16, 64, 127, 128, 255}) {
    SCOPED_TRACE(tempo);
    fx::Regs r;
    r.d[0] = 0x12345600u | uint32_t(tempo);
    mu.call(addr::R_0491ce, r);
    EXPECT_EQ(mu.last.D[0], 0x12340000u | speed_of(tempo));
    EXPECT_EQ(mu.player(mp::kSpeed, 2), speed_of(tempo));
  }
  EXPECT_EQ(speed_of(0), 0xFFF9u);
  EXPECT_EQ(speed_of(127), 1009u);
  custom_write(0xD8, 33);  // AUD3VOL, which the music's volume leaves alone
  for (int volume : {0, 1, 3, 127, 128, 255}) {
    SCOPED_TRACE(volume);
    fx::Regs r;
    r.d[0] = uint32_t(volume);
    r.d[1] = 0x11111111;
    r.a[0] = 0x22222222;
    mu.call(addr::R_0491ba, r);
    EXPECT_EQ(mu.last.D[0], uint32_t(volume));
    EXPECT_EQ(mu.last.D[1], 0x11111111u);
    EXPECT_EQ(mu.last.A[0], 0x22222222u);
    for (int c = 0; c < 3; c++) EXPECT_EQ(aud(c, 8), master_of(volume)) << c;
    EXPECT_EQ(aud(3, 8), 33u);
    EXPECT_EQ(mu.player(mp::kMaster, 2), master_of(volume));
  }
  // The master volume's own entry: 101 and more are cut to 100.
  for (auto [in, out] : {std::pair{101, 100}, {100, 100}, {63, 63}, {500, 100}}) {
    fx::Regs r;
    r.d[0] = uint32_t(in);
    mu.call(addr::R_0491ee, r);
    EXPECT_EQ(mu.last.D[0] & 0xFFFF, uint32_t(out)) << in;
    EXPECT_EQ(mu.last.A[0], 0xDFF000u);
    EXPECT_EQ(aud(1, 8), uint32_t(out)) << in;
  }
}

// The start takes the channels, the level-4 vector and timer A; the stop gives them back. Every kind
// byte of the channels is cleared and all four channels fall silent.
TEST(MusicPlayer, AStartTakesTheChannelsAndTheTimerAndAStopGivesThemBack) {
  Music mu({fx::Song().delay(1).end()});
  fx::Headless& m = mu.m;
  for (int c = 0; c < 4; c++) m.wb(addr::g_channel_state + 16 * uint32_t(c), 0x80);
  custom_write(0x96, 0x820F);
  for (int c = 0; c < 4; c++) custom_write(0xA8 + 16 * uint32_t(c), 40);
  const uint32_t first = mu.events(0);
  mu.start(0, 16, 127);
  EXPECT_EQ(mu.player(mp::kInstruments, 4), addr::g_instruments);
  EXPECT_EQ(mu.player(mp::kSpeed, 2), 121u);
  EXPECT_EQ(mu.player(mp::kReadPtr, 4), first);
  EXPECT_EQ(mu.player(mp::kMaster, 2), 63u);
  EXPECT_EQ(mu.player(mp::kIrqRecord, 4), 0xF01000u);
  EXPECT_EQ(m.rl(kIsCode), addr::R_049590);
  EXPECT_EQ(m.rl(kVector4), addr::R_049496);
  EXPECT_EQ(mu.player(mp::kOldLevel4, 4), addr::R_049092);
  EXPECT_EQ(m.rb(addr::g_sequencer_running), 0xFFu);
  EXPECT_EQ(m.rb(addr::g_channel3_running), 0u);
  EXPECT_EQ(m.rb(addr::g_music_playing), 1u);
  for (int c = 0; c < 4; c++) {
    EXPECT_EQ(m.rb(addr::g_channel_state + 16 * uint32_t(c)), 0u) << c;
    EXPECT_EQ(aud(c, 8), 0u) << c;
    EXPECT_FALSE(dma_on(c)) << c;
  }
  EXPECT_EQ(g_cia[1].ta_latch, 0x1000u);
  EXPECT_TRUE(g_cia[1].ta_running);
  EXPECT_FALSE(g_cia[1].ta_oneshot);
  EXPECT_TRUE(g_cia[1].icr_mask & 1);

  fx::Regs none;
  none.a[0] = 0x12345678;
  mu.call(addr::R_0491a8, none);
  EXPECT_EQ(mu.last.A[0], 0xDFF000u);
  EXPECT_EQ(m.rb(addr::g_sequencer_running), 0u);
  EXPECT_EQ(m.rb(addr::g_music_playing), 0u);
  EXPECT_EQ(m.rl(kVector4), addr::R_049092);
  EXPECT_FALSE(g_cia[1].ta_running);
  EXPECT_EQ(H.intena & 0x0380, 0u);
  // A stop while nothing plays changes nothing, A0 included.
  mu.call(addr::R_0491a8, none);
  EXPECT_EQ(mu.last.A[0], 0x12345678u);
  EXPECT_EQ(m.rl(kVector4), addr::R_049092);
}

// ---------------------------------------------------------------------------------------------------
// The timer chain.

// The first tick comes 4,097 E-clock ticks after the start, stage B 4,097 later, stage C (with the second
// tick) 4,097 after that; from then on stage B follows a tick after 513 and the next tick follows stage B
// after 2,769: a tick every 3,282 E-clock ticks, each interval lengthened only by its level-6 entry.
TEST(MusicTimer, TheChainTicksEvery3282EClockTicks) {
  Music mu({fx::Song().delay(126).end()});
  mu.start(0, 1, 0);
  const int64_t started = M.cycles;
  std::vector<Stage> st = mu.watch(5 * kFrameCycles);
  ASSERT_FALSE(mu.m.fatal()) << mu.m.error();
  ASSERT_GE(st.size(), 12u);
  // The order: the first tick, then stage B, stage C and the tick it runs on into, again and again.
  const uint32_t order[3] = {addr::R_049538, addr::R_049578, addr::R_049590};
  EXPECT_EQ(st[0].pc, addr::R_049590);
  for (size_t i = 1; i < st.size(); i++) EXPECT_EQ(st[i].pc, order[(i - 1) % 3]) << i;
  for (size_t i = 2; i + 1 < st.size(); i += 3) EXPECT_LT(st[i + 1].cycle - st[i].cycle, 400) << i;
  // An interval of a count of N: N + 1 E-clock ticks and the level-6 entry (the start's own interval
  // is measured from its return, a little after its count began).
  auto within = [](int64_t d, int64_t counts) {
    return d >= counts * kE - 400 && d <= (counts + 1) * kE + kLatency;
  };
  EXPECT_TRUE(within(st[0].cycle - started, 4097)) << st[0].cycle - started;
  EXPECT_TRUE(within(st[1].cycle - st[0].cycle, 4097)) << st[1].cycle - st[0].cycle;
  EXPECT_TRUE(within(st[2].cycle - st[1].cycle, 4097)) << st[2].cycle - st[1].cycle;
  int64_t total = 0;
  int n = 0;
  for (size_t i = 2; i + 3 < st.size(); i += 3) {  // st[i] a stage C, st[i + 2] the next stage B
    EXPECT_TRUE(within(st[i + 2].cycle - st[i].cycle, 513)) << i << ": " << st[i + 2].cycle - st[i].cycle;
    EXPECT_TRUE(within(st[i + 3].cycle - st[i + 2].cycle, 2769)) << i;
    total += st[i + 3].cycle - st[i].cycle;
    n++;
  }
  ASSERT_GT(n, 10);
  // About 216 ticks a second: on average a tick every 3,282 E-clock ticks and its two entries.
  EXPECT_GE(total / n, 3282 * kE);
  EXPECT_LE(total / n, 3282 * kE + 2 * kLatency);
  // The chain runs one-shot after the first stage B.
  EXPECT_TRUE(g_cia[1].ta_oneshot);
}

// ---------------------------------------------------------------------------------------------------
// Song events.

// The first tick reads the song's first events at once (the delay counter is 0 after boot): program
// changes copy the instruments to their channels, the note ons stop their channels and load them (the
// sample's start, its length up to the loop end or whole, the period of note + transpose, velocity x
// master volume / 64) and wait for stage B, which starts them together. The sustained note's handler
// then moves its channel to the loop; the one-shot note's handler names the stop handler, which
// switches the channel off when the sample has played once.
TEST(MusicEvents, TheFirstNotesTakeTheirInstrumentsAndStartAtStageB) {
  Music mu({fx::Song().program(0, 0).note_on(0, 60, 100).program(1, 1).note_on(1, 70, 64).delay(60).end()});
  fx::Headless& m = mu.m;
  mu.start(0, 16, 127);
  std::vector<Stage> st = mu.watch(kFrameCycles);
  ASSERT_FALSE(m.fatal()) << m.error();
  const std::vector<Stage> b = only(st, addr::R_049538);
  const std::vector<Stage> c = only(st, addr::R_049578);
  ASSERT_GE(b.size(), 1u);
  ASSERT_GE(c.size(), 1u);
  const Stage& at_b = b[0];
  // Channel 0: instrument 0, sustained, transpose +2.
  EXPECT_EQ(at_b.lc[0], mu.p[0]);
  EXPECT_EQ(at_b.len[0], 300u / 2);
  EXPECT_EQ(at_b.per[0], period_of(62));
  EXPECT_EQ(at_b.vol[0], 100u * 63 >> 6);
  // Channel 1: instrument 1, one-shot, transpose -3: the whole 200 bytes.
  EXPECT_EQ(at_b.lc[1], mu.p[1]);
  EXPECT_EQ(at_b.len[1], 200u / 2);
  EXPECT_EQ(at_b.per[1], period_of(67));
  EXPECT_EQ(at_b.vol[1], 64u * 63 >> 6);
  EXPECT_EQ(at_b.dmacon & 3, 0);
  EXPECT_EQ(at_b.pend_dma, 0x8201 | 0x8202);
  EXPECT_EQ(at_b.pend_int, 0x8080 | 0x8100);
  EXPECT_EQ(at_b.data[0], mu.p[0]);
  EXPECT_EQ(at_b.handler[0], addr::R_0498de);
  EXPECT_EQ(at_b.data[1], 0u);  // a one-shot note leaves the data word as it was
  EXPECT_EQ(at_b.handler[1], addr::R_049980);
  // The tick's program changes.
  EXPECT_EQ(m.rl(addr::g_music_samples), mu.p[0]);
  EXPECT_EQ(m.rw(addr::g_music_transposes), 2u);
  EXPECT_EQ(m.rl(addr::g_music_samples + 4), mu.p[1]);
  EXPECT_EQ(m.rw(addr::g_music_transposes + 4), 0xFFFDu);
  // At stage C: both channels started; the sustained one moved to its loop with its interrupt off, the
  // one-shot one waits for its block's end under the stop handler.
  const Stage& at_c = c[0];
  EXPECT_EQ(at_c.dmacon & 0x203, 0x203);
  EXPECT_EQ(at_c.pend_dma, 0u);
  EXPECT_EQ(at_c.pend_int, 0u);
  EXPECT_EQ(at_c.lc[0], mu.p[0] + 100);
  EXPECT_EQ(at_c.len[0], (300u - 100) / 2);
  EXPECT_EQ(at_c.intena & 0x0180, 0x0100);
  EXPECT_EQ(at_c.handler[1], addr::R_04999a);
  // 100 words at period 402 later the one-shot note is over; the sustained one goes on.
  mu.watch(2 * 100 * 402 * 2 + 2 * kFrameCycles);
  EXPECT_FALSE(dma_on(1));
  EXPECT_EQ(H.intena & 0x0100, 0u);
  EXPECT_TRUE(dma_on(0));
}

// A delay byte of d units waits max(1, ceil(d x 256 / speed)) ticks: at tempo 32 (speed 249) $81 waits
// two ticks. The end command restarts the song in the same tick, so the notes alternate for ever; every
// tick adds 4 to the tick count.
TEST(MusicEvents, DelaysWaitTheirTicksAndTheSongLoopsAtItsEnd) {
  Music mu({fx::Song().program(0, 2).note_on(0, 60, 100).delay(1).note_on(0, 72, 100).delay(1).end()});
  mu.start(0, 32, 127);
  EXPECT_EQ(mu.player(mp::kSpeed, 2), 249u);
  const std::vector<Stage> st = mu.watch(5 * kFrameCycles);
  ASSERT_FALSE(mu.m.fatal()) << mu.m.error();
  const std::vector<Stage> b = only(st, addr::R_049538);
  ASSERT_GE(b.size(), 16u);
  // Stage B k follows tick k (counted from 0): notes at ticks 0, 2, 4, ... alternating 60 and 72.
  for (size_t k = 0; k < 16; k++) {
    SCOPED_TRACE(k);
    if (k % 2 == 0) {
      EXPECT_EQ(b[k].pend_dma, 0x8201u);
      EXPECT_EQ(b[k].per[0], period_of(k % 4 == 0 ? 60 : 72));
      EXPECT_EQ(b[k].delay, 0x0100u);
    } else {
      EXPECT_EQ(b[k].pend_dma, 0u);
      EXPECT_EQ(b[k].delay, 0x0100u - 249);
    }
  }
  // A tick begun as the watch ended may not have counted yet.
  const uint32_t ticks = uint32_t(only(st, addr::R_049590).size());
  const uint32_t counted = mu.player(mp::kTickCount, 2);
  EXPECT_TRUE(counted == 4 * ticks || counted == 4 * (ticks - 1)) << counted << " " << ticks;
  EXPECT_EQ(mu.player(mp::kStatus, 1), 0x01u);  // the last command byte read: a note on, channel 0
}

// A note on at velocity 0 only stops its channel; a release of a sustained note plays the rest of its
// sample after the loop end once (length and location from the header, the one-shot handler, DMA and
// interrupt on at once) and stops; a release on a sample without a loop end only cuts the note.
TEST(MusicEvents, ReleasesAndNoteOffs) {
  Music mu({fx::Song()
                .program(0, 0)
                .note_on(0, 60, 100)
                .program(2, 2)
                .note_on(2, 50, 100)
                .delay(1)
                .release(0)
                .release(2)
                .delay(126)
                .end(),
            fx::Song().program(1, 1).note_on(1, 60, 100).delay(1).note_on(1, 60, 0).delay(126).end()});
  fx::Headless& m = mu.m;
  mu.start(0, 64, 127);  // speed 505: a delay of 1 unit is one tick
  std::vector<Stage> st = mu.watch(kFrameCycles);
  ASSERT_FALSE(m.fatal()) << m.error();
  std::vector<Stage> ticks = only(st, addr::R_049590);
  std::vector<Stage> bs = only(st, addr::R_049538);
  ASSERT_GE(bs.size(), 2u);
  (void)ticks;
  // Stage B after the releases' tick: channel 0 plays its tail, 400 - 300 bytes from P + 300, started at
  // once under the one-shot handler, which has already named the stop handler at the tail's start.
  EXPECT_EQ(bs[1].lc[0], mu.p[0] + 300);
  EXPECT_EQ(bs[1].len[0], (400u - 300) / 2);
  EXPECT_EQ(bs[1].handler[0], addr::R_049932);
  EXPECT_TRUE((bs[1].dmacon & 0x201) == 0x201);
  EXPECT_TRUE(bs[1].intena & 0x0080);
  EXPECT_EQ(bs[1].pend_dma, 0u);  // not through the pending words
  // Channel 2's sample has no loop end: its note looped from the loop start to the sample's end, and its
  // release only stopped its DMA.
  EXPECT_EQ(bs[0].handler[2], addr::R_0499ae);
  EXPECT_EQ(bs[1].dmacon & 4, 0);
  EXPECT_EQ(bs[1].lc[2], mu.p[2] + 100);
  EXPECT_EQ(bs[1].len[2], (300u - 100) / 2);
  // After the tail (50 words at the period of note 62) the stop handler has switched channel 0 off.
  mu.watch(2 * 100 * period_of(62) * 2 + kFrameCycles);
  EXPECT_FALSE(dma_on(0));
  EXPECT_EQ(H.intena & 0x0080, 0u);
  EXPECT_EQ(m.rl(addr::g_audio_irq_table + 4), addr::R_049932);

  // The second song: a note off keeps the channel's registers and only stops it. (Its events would wait
  // for the first song's long delay; the counter is cleared to begin at once.)
  m.ww(addr::g_music_player + mp::kDelay, 0);
  mu.start(1, 64, 127);
  st = mu.watch(kFrameCycles);
  bs = only(st, addr::R_049538);
  ASSERT_GE(bs.size(), 2u);
  // The new song's events wait until the old song's delay has run out; find the note and its note off.
  size_t on = bs.size();
  for (size_t i = 0; i < bs.size(); i++)
    if (bs[i].pend_dma == 0x8202) {
      on = i;
      break;
    }
  ASSERT_LT(on + 1, bs.size());
  EXPECT_EQ(bs[on + 1].pend_dma, 0u);
  EXPECT_EQ(bs[on + 1].dmacon & 2, 0);
  EXPECT_EQ(bs[on + 1].lc[1], mu.p[1]);
  EXPECT_EQ(bs[on + 1].per[1], period_of(57));
  EXPECT_EQ(bs[on + 1].vol[1], 100u * 63 >> 6);
}

// The sound: the sustained note (channel 0, left) goes on sounding through its loop; the one-shot note
// (channel 1, right) is heard for its 200 bytes and then is silent.
TEST(MusicEvents, TheOutputHoldsTheSustainedNoteAndEndsTheOneShot) {
  Music mu({fx::Song().program(0, 0).note_on(0, 60, 127).program(1, 1).note_on(1, 60, 127).delay(126).end()});
  fx::Headless& m = mu.m;
  mu.start(0, 1, 127);
  const size_t from = m.audio().size();
  m.run(40);
  ASSERT_FALSE(m.fatal()) << m.error();
  const auto& a = m.audio();
  auto peak = [&](size_t lo, size_t hi, bool right) {
    int p = 0;
    for (size_t i = lo; i < hi && i < a.size(); i++)
      p = std::max(p, std::abs(int(int16_t(right ? a[i] >> 16 : a[i] & 0xFFFF))));
    return p;
  };
  // The one-shot note: note 60 - 3 = 57, period 716: 200 x 716 colour clocks, about 40 ms from stage B,
  // which comes some 23 ms after the start. The left channel sounds all the time after that, the right
  // only at the beginning.
  const size_t ms = 48;
  EXPECT_GT(peak(from + 10 * ms, from + 30 * ms, false), 500);
  EXPECT_GT(peak(from + 10 * ms, from + 30 * ms, true), 500);
  EXPECT_GT(peak(from + 300 * ms, from + 700 * ms, false), 500);
  EXPECT_LT(peak(from + 300 * ms, from + 700 * ms, true), 20);
}

// ---------------------------------------------------------------------------------------------------
// The music statements and the envelope.

// MUSIC with volume 100, tempo 16, 4 fade-in ticks, 2 hold ticks, 4 fade-out ticks: target $6400, both
// steps $1900. At each vertical blank the volume moves by a step and its whole part goes to the player
// as the master volume of channels 0-2 (its bits 0-6 halved); the fourth fade-out step would reach 0, so
// that blank stops the song, hands nothing over and clears the envelope.
TEST(MusicStatements, TheEnvelopeFadesInHoldsAndFadesOutToTheStop) {
  Music mu({fx::Song().delay(126).end()}, [](fx::Script& s) {
    fx::Label wait = s.here();
    s.yield().eval(fx::gvarw(0x10)).ifz(wait).music(3, 100, 16, 3, 2, 3);  // sounds 0-2 are instruments
  });
  fx::Headless& m = mu.m;
  m.ww(m.master() + 0x10, 1);
  struct Row {
    uint8_t active;
    uint16_t volume, aud1;
    uint8_t running;
  };
  std::vector<Row> rows;
  for (int f = 0; f < 14; f++) {
    m.run(1);
    rows.push_back({uint8_t(m.rb(addr::g_music_active)), uint16_t(m.rw(addr::g_music_volume)), aud(1, 8),
                    uint8_t(m.rb(addr::g_sequencer_running))});
  }
  ASSERT_FALSE(m.fatal()) << m.error();
  EXPECT_EQ(m.rw(addr::g_music_target), 0x6400u);
  EXPECT_EQ(m.rw(addr::g_music_fade_in_step), 0x1900u);
  EXPECT_EQ(m.rw(addr::g_music_fade_out_step), 0x1900u);
  EXPECT_EQ(m.rb(addr::g_music_tempo), 16u);
  EXPECT_EQ(m.rl(addr::g_song_start), mu.events(0));
  // The blanks since the statement: find the first with the first step.
  size_t f = 0;
  while (f < rows.size() && rows[f].volume != 0x1900) f++;
  ASSERT_LT(f + 10, rows.size());
  const uint16_t vol[9] = {0x1900, 0x3200, 0x4B00, 0x6400, 0x6400, 0x6400, 0x4B00, 0x3200, 0x1900};
  for (size_t k = 0; k < 9; k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(rows[f + k].active, 1u);
    EXPECT_EQ(rows[f + k].volume, vol[k]);
    EXPECT_EQ(rows[f + k].aud1, master_of(vol[k] >> 8));
    EXPECT_EQ(rows[f + k].running, 0xFFu);
    EXPECT_EQ(mu.player(mp::kSpeed, 2), speed_of(16));
  }
  // The tenth blank stops the song: nothing handed over, the envelope off, the channels given back.
  EXPECT_EQ(rows[f + 9].active, 0u);
  EXPECT_EQ(rows[f + 9].volume, 0x1900u);
  EXPECT_EQ(rows[f + 9].aud1, master_of(0x19));
  EXPECT_EQ(rows[f + 9].running, 0u);
  EXPECT_EQ(m.rl(kVector4), addr::R_049092);
  EXPECT_EQ(m.rb(addr::g_music_playing), 0u);
}

// MUSIC reads its six operands whatever the sound, and sets up the envelope only for songs: the target
// is the volume's low byte x 256, each step the target over its ticks (unchanged when the ticks are 0,
// the target itself when it is negative), the tempo byte as it is; a song of type 3 is not started.
TEST(MusicStatements, MusicSetsUpTheEnvelopeOfSongsOnly) {
  struct Case {
    const char* what;
    int sound;  // 0-2 the instruments' samples, 3 a song of type 0, 4 one of type 3
    int vol, tempo, in, hold, out;
    uint16_t target, in_step, out_step;
    uint8_t tempo_byte, active, running;
  };
  const Case cases[] = {
      {"a song", 3, 300, 0, 49, 1000, 49, 0x2C00, 0x2C00 / 50, 0x2C00 / 50, 0, 1, 0xFF},
      {"a negative target", 3, 128, 16, 9, 1000, 9, 0x8000, 0x8000, 0x8000, 16, 1, 0xFF},
      {"no fade-in ticks", 3, 100, 16, -1, 1000, 3, 0x6400, 0, 0x6400 / 4, 16, 1, 0xFF},
      {"a sampled sound", 1, 100, 16, 3, 1000, 3, 0, 0, 0, 0, 0, 0},
      {"a song of type 3", 4, 100, 16, 3, 1000, 3, 0x6400, 0x6400 / 4, 0x6400 / 4, 16, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fx::Song three = fx::Song().delay(10).end();
    three.type = 3;
    Music mu({fx::Song().delay(10).end(), three}, [&](fx::Script& s) {
      s.music(c.sound, c.vol, c.tempo, c.in, c.hold, c.out).let(fx::imm(1), fx::gvarw(0x20));
    });
    fx::Headless& m = mu.m;
    ASSERT_FALSE(m.fatal()) << m.error();
    EXPECT_EQ(m.global_w(0x20), 1);  // the statement after MUSIC ran: every operand was read
    EXPECT_EQ(m.rw(addr::g_music_target), c.target);
    EXPECT_EQ(m.rw(addr::g_music_fade_in_step), c.in_step);
    EXPECT_EQ(m.rw(addr::g_music_fade_out_step), c.out_step);
    EXPECT_EQ(m.rb(addr::g_music_tempo), c.tempo_byte);
    EXPECT_EQ(m.rb(addr::g_music_active), c.active);
    EXPECT_EQ(m.rb(addr::g_sequencer_running), c.running);
    EXPECT_EQ(m.rl(addr::g_song_start), c.sound >= 3 ? mu.events(c.sound - 3) : 0u);
  }
}

// MUSICTEMPO and MUSICVOL change a running envelope, and the player takes them at the next blank; a
// MUSICFADE then holds one blank and fades the volume out over E1 + 16 blanks to the stop.
TEST(MusicStatements, TempoVolumeAndFadeReachThePlayerAtTheNextBlank) {
  Music mu({fx::Song().delay(126).end()}, [](fx::Script& s) {
    s.music(3, 100, 16, 0, 5000, 0);
    fx::Label wait1 = s.here();
    s.yield().eval(fx::gvarw(0x10)).ifz(wait1).musictempo(64).musicvol(64);
    fx::Label wait2 = s.here();
    s.yield().eval(fx::gvarw(0x12)).ifz(wait2).musicfade(0);
  });
  fx::Headless& m = mu.m;
  m.run(3);
  EXPECT_EQ(m.rw(addr::g_music_volume), 0x6400u);  // one fade-in tick reaches the target
  EXPECT_EQ(aud(2, 8), master_of(100));
  m.ww(m.master() + 0x10, 1);
  m.run(3);
  EXPECT_EQ(m.rb(addr::g_music_tempo), 64u);
  EXPECT_EQ(mu.player(mp::kSpeed, 2), speed_of(64));
  EXPECT_EQ(m.rw(addr::g_music_volume), 0x4000u);
  EXPECT_EQ(m.rw(addr::g_music_target), 0x4000u);
  EXPECT_EQ(aud(0, 8), master_of(64));
  EXPECT_EQ(mu.player(mp::kMaster, 2), master_of(64));
  m.ww(m.master() + 0x12, 1);
  int frames = 0;
  while (frames < 40 && m.rb(addr::g_music_active)) frames += m.run(1);
  EXPECT_EQ(m.rw(addr::g_music_fade_out_step), 0x0400u);
  EXPECT_EQ(m.rw(addr::g_music_fade_in), 0u);
  EXPECT_GE(frames, 17);
  EXPECT_LE(frames, 19);
  EXPECT_EQ(m.rb(addr::g_music_active), 0u);
  EXPECT_EQ(m.rb(addr::g_sequencer_running), 0u);
  // One hold blank and 16 fade-out blanks, the 16th of which would reach 0 and stops the song.
  EXPECT_EQ(m.rw(addr::g_music_volume), 0x0400u);
}

// ---------------------------------------------------------------------------------------------------
// Halt and resume.

TEST(MusicPlayer, APauseStopsEverythingAndTheResumeGoesOn) {
  Music mu({fx::Song().program(0, 0).note_on(0, 60, 100).delay(126).end()});
  fx::Headless& m = mu.m;
  mu.start(0, 127, 127);  // the delay: 126 x 256 / 1009, 32 ticks
  mu.watch(kFrameCycles);
  ASSERT_TRUE(dma_on(0));
  const uint32_t due = m.rl(kIsCode);
  fx::Regs pause;
  pause.d[0] = 0;
  mu.call(addr::R_049390, pause);
  EXPECT_EQ(m.rw(addr::g_pause_copy), 0x00FFu);
  EXPECT_EQ(m.rw(addr::g_channel3_running), 0u);  // both flags
  EXPECT_EQ(m.rb(addr::g_music_playing), 1u);     // the effects stay off the channels
  EXPECT_FALSE(g_cia[1].ta_running);
  EXPECT_EQ(H.dmacon & 0xF, 0);
  EXPECT_EQ(H.intena & 0x780, 0);
  EXPECT_EQ(m.rl(kVector4), addr::R_049092);
  EXPECT_EQ(m.rl(kIsCode), due);
  const uint32_t ticks = mu.player(mp::kTickCount, 2);
  mu.watch(kFrameCycles);
  EXPECT_EQ(mu.player(mp::kTickCount, 2), ticks);  // paused: no tick
  mu.call(addr::R_0491e0, {});
  EXPECT_EQ(m.rb(addr::g_sequencer_running), 0xFFu);
  EXPECT_EQ(m.rl(kVector4), addr::R_049496);
  EXPECT_TRUE(g_cia[1].ta_running);
  const std::vector<Stage> st = mu.watch(10 * kFrameCycles);
  EXPECT_GT(mu.player(mp::kTickCount, 2), ticks);
  bool again = false;  // channel 0 stays silent until the song's next note
  for (const Stage& b : only(st, addr::R_049538)) again |= b.pend_dma == 0x8201;
  EXPECT_TRUE(again);
  EXPECT_TRUE(dma_on(0));
  // A later stop finds the sequencer running again.
  mu.call(addr::R_0491a8, {});
  EXPECT_EQ(m.rb(addr::g_sequencer_running), 0u);
  EXPECT_EQ(m.rl(kVector4), addr::R_049092);
}

// The channel-3 sample beside the music: n plays and then off, counted by its handler.
TEST(MusicPlayer, TheChannel3SamplePlaysItsCount) {
  Music mu({});
  fx::Headless& m = mu.m;
  fx::Regs r;
  r.a[1] = mu.p[1];
  r.d[1] = 100;  // words
  r.d[2] = 10;   // rate index: period 358
  r.d[4] = 128;  // volume 64
  r.d[0] = 2;
  mu.call(addr::R_049220, r);
  EXPECT_EQ(aud(3, 6), 358u);
  EXPECT_EQ(aud(3, 8), 64u);
  EXPECT_EQ(aud_lc(3), mu.p[1]);
  EXPECT_TRUE(dma_on(3));
  EXPECT_EQ(m.rb(addr::g_channel3_running), 0xFFu);
  EXPECT_EQ(m.rl(kVector4), addr::R_049496);
  EXPECT_EQ(m.rl(addr::g_audio_irq_table + 28), addr::R_049a16);
  // Each play is 100 words at period 358: 2 plays, stopped as the third starts.
  mu.watch(2 * 200 * 358 * 2 + 20000);
  EXPECT_FALSE(dma_on(3));
  EXPECT_EQ(m.rw(addr::g_music_player + 0x0C), 0xFFFFu);
  // The channel-3 stop gives the vector back.
  fx::Regs stop;
  stop.d[0] = 0xFFFF;
  mu.call(addr::R_049390, stop);
  EXPECT_EQ(m.rb(addr::g_channel3_running), 0u);
  EXPECT_EQ(m.rl(kVector4), addr::R_049092);
}

// ---------------------------------------------------------------------------------------------------
// The mends.

// An audio interrupt that is enabled and requested on a channel whose entry has no handler yet (an
// effect's request pending when the song took the channels) is not jumped to: the channel's request
// and enable bits are cleared and the other channels are served.
TEST(MusicMends, AChannelWithoutAHandlerIsSwitchedOffInsteadOfJumpedTo) {
  Music mu({fx::Song().delay(126).end()});
  fx::Headless& m = mu.m;
  mu.start(0, 16, 127);
  custom_write(0x9A, 0x8000 | 0x0200 | 0x0400);  // AUD2 and AUD3 enabled
  custom_write(0x9C, 0x8000 | 0x0200 | 0x0400);  // and requested
  mu.watch(20000);
  ASSERT_FALSE(m.fatal()) << m.error();
  EXPECT_EQ(H.intena & 0x0600, 0u);
  EXPECT_EQ(H.intreq & 0x0600, 0u);
  EXPECT_EQ(m.rl(kVector4), addr::R_049496);
  EXPECT_EQ(m.rb(addr::g_sequencer_running), 0xFFu);
}

// A timer request still pending when the song stops runs whichever stage the server names; each stage
// leaves at once: the timer stays stopped, no event is read, the collected notes stay off.
TEST(MusicMends, ATimerRequestLeftAtTheHaltDoesNotReviveTheSequencer) {
  for (uint32_t stage : {addr::R_049590, addr::R_049538, addr::R_049578}) {
    SCOPED_TRACE(stage);
    Music mu({fx::Song().program(0, 0).note_on(0, 60, 100).delay(1).end()});
    fx::Headless& m = mu.m;
    mu.start(0, 127, 127);
    mu.watch(kFrameCycles);
    mu.call(addr::R_0491a8, {});
    m.wl(kIsCode, stage);
    m.ww(addr::g_music_player + mp::kPendDma, 0x8201);
    m.ww(addr::g_music_player + mp::kPendInt, 0x8080);
    const uint32_t ptr = mu.player(mp::kReadPtr, 4), ticks = mu.player(mp::kTickCount, 2);
    custom_write(0x9C, 0x8000 | 0x2000);  // EXTER requested
    const std::vector<Stage> st = mu.watch(2 * kFrameCycles);
    ASSERT_FALSE(m.fatal()) << m.error();
    EXPECT_GE(st.size(), 1u);  // the request was served
    EXPECT_FALSE(g_cia[1].ta_running);
    EXPECT_EQ(m.rl(kIsCode), stage);
    EXPECT_EQ(mu.player(mp::kReadPtr, 4), ptr);
    EXPECT_EQ(mu.player(mp::kTickCount, 2), ticks);
    EXPECT_FALSE(dma_on(0));
    EXPECT_EQ(H.intena & 0x0080, 0u);
    EXPECT_EQ(st.size(), stage == addr::R_049578 ? 2u : 1u);  // stage C hands on to the tick, which leaves
  }
}

// The unload's stop: with D6 the first byte that moves, the music stops when its next event or a
// channel's instrument lies there, and every channel whose sample lies there is stopped; the rest plays
// on. Every register is kept.
TEST(MusicMends, AnUnloadStopsTheSoundWhoseDataMoves) {
  Music mu({fx::Song().program(0, 0).note_on(0, 60, 100).delay(100).end()});
  fx::Headless& m = mu.m;
  mu.start(0, 16, 127);
  mu.watch(kFrameCycles);
  const uint32_t ptr = mu.player(mp::kReadPtr, 4);
  fx::Regs r;
  for (int i = 0; i < 8; i++) r.d[i] = 0x1000 + uint32_t(i);
  for (int i = 0; i < 7; i++) r.a[i] = 0x2000 + uint32_t(i);
  // Everything lies below: nothing stops.
  r.d[6] = 0x7F0000;
  mu.call(addr::stop_moved_sounds_045780, r);
  for (int i = 0; i < 8; i++) EXPECT_EQ(mu.last.D[i], r.d[i]) << i;
  for (int i = 0; i < 7; i++) EXPECT_EQ(mu.last.A[i], r.a[i]) << i;
  EXPECT_EQ(m.rb(addr::g_sequencer_running), 0xFFu);
  // The instrument of channel 2 lies in the moving part (the song itself below it): the music stops.
  m.wb(addr::g_music_active, 1);
  m.wl(addr::g_music_samples + 8, 0x7F0100);
  ASSERT_LT(ptr, 0x7F0000u);
  mu.call(addr::stop_moved_sounds_045780, r);
  EXPECT_EQ(m.rb(addr::g_sequencer_running), 0u);
  EXPECT_EQ(m.rb(addr::g_music_active), 0u);
  EXPECT_EQ(m.rl(kVector4), addr::R_049092);
  // Samples: channel 1's lies above, channel 2's below; only channel 1 stops.
  for (int c : {1, 2}) {
    const uint32_t cs = addr::g_channel_state + 16 * uint32_t(c);
    m.wb(cs, 0x80);
    m.wl(cs + 4, c == 1 ? 0x60000u : 0x40000u);
  }
  custom_write(0x96, 0x8206);
  r.d[6] = 0x50000;
  mu.call(addr::stop_moved_sounds_045780, r);
  EXPECT_EQ(m.rb(addr::g_channel_state + 16), 0u);
  EXPECT_EQ(m.rb(addr::g_channel_state + 32), 0x80u);
  EXPECT_FALSE(dma_on(1));
  EXPECT_TRUE(dma_on(2));
  // A song whose next event moves stops too.
  m.wl(addr::g_music_samples + 8, 0);
  mu.start(0, 16, 127);
  r.d[6] = mu.player(mp::kReadPtr, 4);
  mu.call(addr::stop_moved_sounds_045780, r);
  EXPECT_EQ(m.rb(addr::g_sequencer_running), 0u);
}

// UNLOAD of a resource whose sounds play: its song stops with its envelope (the level-4 vector back), and
// so does its sample, while the master's own sample, whose data lies below, plays on.
TEST(MusicMends, UnloadingAResourceStopsItsSongAndItsSamples) {
  for (bool song : {true, false}) {
    SCOPED_TRACE(song);
    fx::Script master(0);
    master.var_bytes(0x100);
    fx::Sample own;
    own.pcm = square(200);
    const int own_sample = master.bank().sample(own);
    if (!song) master.sample(own_sample, 1, 200, -1, 10);
    master.load(1, "S.CO").spawn(1, fx::gvarw(0x10));
    fx::Label wait = master.here();
    master.yield().eval(fx::gvarw(0x12)).ifz(wait).unload(1).let(fx::imm(1), fx::gvarw(0x14));
    fx::Label idle = master.here();
    master.yield().jump(idle);

    fx::Script child(1);
    fx::Sample a;
    a.pcm = square(300);
    a.loop_start = 100;
    const int sample = child.bank().sample(a);
    const int tune = child.bank().song(fx::Song().program(0, 0).note_on(0, 60, 100).delay(100).end());
    if (song)
      child.instrument(0, sample, 0).music(tune, 100, 16, 0, 5000, 0);
    else
      child.sample(sample, 1, 200, -1, 10);
    fx::Label loop = child.here();
    child.yield().jump(loop);

    fx::Game g(master);
    g.resource("S.CO", child);
    fx::Headless& m = g.m;
    m.run(10);
    ASSERT_FALSE(m.fatal()) << m.error();
    if (song) {
      ASSERT_EQ(m.rb(addr::g_sequencer_running), 0xFFu);
      ASSERT_EQ(m.rb(addr::g_music_active), 1u);
    } else {
      ASSERT_EQ(m.rb(addr::g_channel_state), 0x80u);       // the master's sample on channel 0
      ASSERT_EQ(m.rb(addr::g_channel_state + 16), 0x80u);  // the child's on channel 1
      ASSERT_TRUE(dma_on(0));
      ASSERT_TRUE(dma_on(1));
    }
    m.ww(m.master() + 0x12, 1);
    m.run(3);
    ASSERT_FALSE(m.fatal()) << m.error();
    ASSERT_EQ(m.global_w(0x14), 1);
    EXPECT_EQ(m.resource(1), 0u);
    if (song) {
      EXPECT_EQ(m.rb(addr::g_sequencer_running), 0u);
      EXPECT_EQ(m.rb(addr::g_music_active), 0u);
      EXPECT_EQ(m.rl(kVector4), addr::R_049092);
      EXPECT_FALSE(dma_on(0));
    } else {
      EXPECT_EQ(m.rb(addr::g_channel_state + 16), 0u);
      EXPECT_FALSE(dma_on(1));
      EXPECT_EQ(m.rb(addr::g_channel_state), 0x80u);
      EXPECT_TRUE(dma_on(0));
    }
  }
}

// The sample start keeps where its PCM lies, for the unload.
TEST(MusicMends, TheSampleStartKeepsItsData) {
  Music mu({}, [](fx::Script& s) { s.sample(1, 1, 200, -1, 10); });
  mu.m.run(2);
  EXPECT_EQ(mu.m.rb(addr::g_channel_state), 0x80u);
  EXPECT_EQ(mu.m.rl(addr::g_channel_state + 4), mu.p[1]);
}

}  // namespace
