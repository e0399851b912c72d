// The tone and noise effect statements and the voice allocator, on hand-built instances: the allocator's
// choice of a voice as a table (the owner's own voice, the lowest priority, ties, dropped requests, the
// platform flag), the voice it fills, and the statements' operands, fade steps and modes as the statement
// loop runs them.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "game/addresses.h"
#include "tests/game/values.h"

namespace {

using vt::kSelf;
using vt::kSelfHandle;

uint32_t voice(int n) { return addr::g_voices + 16 * uint32_t(n); }

// A request as the statements leave it in the sound request.
struct Request {
  int owner = 0;
  int priority = 0;
  uint8_t mode = 1;
  uint16_t ticks = 0, pitch = 0, pitch_step = 0, volume_step = 0;
  uint8_t volume = 0;
};

struct Effects : vt::Values {
  void SetUp() override {
    vt::Values::SetUp();
    m.wb(addr::g_platform_flag, 1);  // as the start-up leaves it
  }

  void request(const Request& r) {
    m.ww(addr::g_request_owner, uint32_t(r.owner));
    m.wb(addr::g_request_priority, uint32_t(r.priority) & 0xFF);
    m.wb(addr::g_request_mode, r.mode);
    m.ww(addr::g_request_ticks, r.ticks);
    m.ww(addr::g_request_pitch, r.pitch);
    m.ww(addr::g_request_pitch_step, r.pitch_step);
    m.wb(addr::g_request_volume, r.volume);
    m.ww(addr::g_request_volume_step, r.volume_step);
  }

  // Voice n holding an effect of that priority and owner; every other byte a marker of its own.
  void hold(int n, int priority, int owner, uint8_t state = 2) {
    for (uint32_t i = 0; i < 16; i++) m.wb(voice(n) + i, 0x40 + 16 * uint32_t(n) + i);
    m.wb(voice(n), state);
    m.wb(voice(n) + 1, uint32_t(priority) & 0xFF);
    m.ww(voice(n) + 14, uint32_t(owner));
  }

  // The 16 bytes a voice holds after the allocator filled it from r (byte 3 is kept).
  fx::Bytes filled(const Request& r, uint8_t unused) const {
    return {2,
            uint8_t(r.priority),
            r.mode,
            unused,
            uint8_t(r.ticks >> 8),
            uint8_t(r.ticks),
            r.volume,
            0,
            uint8_t(r.volume_step >> 8),
            uint8_t(r.volume_step),
            uint8_t(r.pitch >> 8),
            uint8_t(r.pitch),
            uint8_t(r.pitch_step >> 8),
            uint8_t(r.pitch_step),
            uint8_t(r.owner >> 8),
            uint8_t(r.owner)};
  }

  std::array<fx::Bytes, 4> voices() const {
    return {m.read(voice(0), 16), m.read(voice(1), 16), m.read(voice(2), 16), m.read(voice(3), 16)};
  }
};

struct AllocCase {
  const char* what;
  int priority[4];
  int owner[4];
  bool platform;
  int req_owner, req_priority;
  int want;  // the voice taken, -1 when the request is dropped
};

const AllocCase kAlloc[] = {
    {"the owner's own voice at that priority, free voices beside it",
     {0, 0, 5, 0},
     {0, 0, 6, 0},
     true,
     6,
     5,
     2},
    {"the owner at another priority: the lowest priority", {3, 1, 5, 2}, {6, 6, 6, 6}, true, 6, 4, 1},
    {"owners compared as whole words", {2, 5, 3, 3}, {7, 0x0106, 8, 9}, true, 6, 5, 0},
    {"a tie goes to the lower voice", {4, 2, 2, 3}, {1, 1, 1, 1}, true, 9, 3, 1},
    {"an equal priority is taken", {5, 6, 7, 8}, {1, 1, 1, 1}, true, 9, 5, 0},
    {"every voice above the request: dropped", {6, 7, 8, 9}, {1, 1, 1, 1}, true, 9, 5, -1},
    {"a negative request while all are free: dropped", {0, 0, 0, 0}, {1, 1, 1, 1}, true, 9, -1, -1},
    {"a negative-priority effect goes before a free voice", {0, 0, -3, 0}, {1, 1, 1, 1}, true, 9, 0, 2},
    {"priorities compared signed", {-128, 127, 0, 0}, {1, 1, 1, 1}, true, 9, -100, 0},
    {"voice 3 by its owner", {5, 6, 7, 1}, {1, 1, 1, 9}, true, 9, 1, 3},
    {"without the platform flag voice 3 stays out", {5, 6, 7, 1}, {1, 1, 1, 9}, false, 9, 1, -1},
    {"without the platform flag: the lowest of voices 0-2", {5, 3, 4, -7}, {1, 1, 1, 1}, false, 9, 4, 1},
};

TEST_F(Effects, TheAllocatorChoosesAVoiceByOwnerAndPriority) {
  for (const AllocCase& c : kAlloc) {
    SCOPED_TRACE(c.what);
    m.wb(addr::g_platform_flag, c.platform ? 1 : 0);
    for (int n = 0; n < 4; n++) hold(n, c.priority[n], c.owner[n], n == 1 ? 0 : 2);  // voice 1 free
    Request r;
    r.owner = c.req_owner;
    r.priority = c.req_priority;
    r.mode = 2;
    r.ticks = 300;
    r.pitch = 0x1234;
    r.pitch_step = 0xFFF0;
    r.volume = 0x9A;
    r.volume_step = 0xFF00;
    request(r);
    const std::array<fx::Bytes, 4> before = voices();
    fx::Regs regs;
    for (int i = 0; i < 8; i++) regs.d[i] = 0x11111111u * uint32_t(i + 1);
    for (int i = 0; i < 7; i++) regs.a[i] = 0x1000u * uint32_t(i + 1);
    ASSERT_EQ(m.call(addr::R_045366, regs).end, fx::CallEnd::Returned) << m.error();
    for (int i = 0; i < 8; i++) EXPECT_EQ(M.D[i], regs.d[i]) << "D" << i;
    for (int i = 0; i < 7; i++) EXPECT_EQ(M.A[i], regs.a[i]) << "A" << i;
    for (int n = 0; n < 4; n++) {
      if (n == c.want)
        EXPECT_EQ(m.read(voice(n), 16), filled(r, before[n][3])) << "voice " << n;
      else
        EXPECT_EQ(m.read(voice(n), 16), before[n]) << "voice " << n;
    }
  }
}

TEST_F(Effects, FourOwnersOfOnePriorityTakeTheVoicesInTurnAndAFifthReplacesTheFirst) {
  for (uint32_t i = 0; i < 64; i++) m.wb(addr::g_voices + i, 0);
  const int want[] = {0, 1, 2, 3, 0};
  for (int k = 0; k < 5; k++) {
    Request r;
    r.owner = 20 + k;
    r.priority = 5;
    r.ticks = 10;
    r.volume = 50;
    request(r);
    ASSERT_EQ(m.call(addr::R_045366, {}).end, fx::CallEnd::Returned);
    EXPECT_EQ(m.rw(voice(want[k]) + 14), uint32_t(20 + k)) << k;
  }
}

// A request of mode $80 goes to the sample player, which writes the voice's priority and nothing else:
// the voice keeps its owner and its effect.
TEST_F(Effects, ASampleRequestLeavesTheVoiceToThePlayer) {
  hold(0, 4, 1);
  hold(1, 0, 1);
  hold(2, 4, 1);
  hold(3, 4, 1);
  m.wl(addr::g_request_data, 0x60000);
  m.wl(addr::g_request_length, 200);
  m.ww(addr::g_request_repeats, 1);
  m.wb(addr::g_request_rate, 10);
  Request r;
  r.owner = 9;
  r.priority = 3;
  r.mode = 0x80;
  request(r);
  fx::Bytes want = m.read(voice(1), 16);
  want[1] = 3;
  ASSERT_EQ(m.call(addr::R_045366, {}).end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(m.read(voice(1), 16), want);
  EXPECT_EQ(m.rb(addr::g_channel_state + 16), 0x80u);  // channel 1 now holds the sample
}

// The statements through the statement loop. E4 = 0 requests nothing but reads every operand.
TEST_F(Effects, ADurationOfZeroRequestsNothingButReadsEveryOperand) {
  fx::Script tone, nfb, tf, nf;
  tone.tone(5, 60, 1000, 0, 7);
  nfb.noisefadeb(5, 60, 1000, 0);
  tf.tonefade(5, 60, 1000, 0);
  nf.noisefade(5, 60, 1000, 0);
  for (fx::Script* s : {&tone, &nfb, &tf, &nf}) {
    for (int n = 0; n < 4; n++) hold(n, 0, 0, 0);
    m.wb(addr::g_request_mode, 0x55);
    const std::array<fx::Bytes, 4> before = voices();
    ASSERT_TRUE(run(*s));  // ends at the YIELD right after the statement
    EXPECT_EQ(voices(), before);
    EXPECT_EQ(m.rb(addr::g_request_mode), 0x55u);
    EXPECT_EQ(m.rw(addr::g_request_owner), uint32_t(kSelfHandle));
  }
}

struct StatementCase {
  const char* what;
  fx::Script s;
  Request want;  // the request the statement makes (owner: the running instance)
};

// The fade step is -(volume * 256 / ticks), at least 1 in size, worked out by hand.
TEST_F(Effects, TheStatementsFillTheRequestAndTheVoice) {
  auto st = [](auto f) {
    fx::Script s;
    f(s);
    return s;
  };
  const StatementCase cases[] = {
      {"TONE", st([](fx::Script& s) { s.tone(5, 60, 1000, 40, -3); }), {0, 5, 1, 40, 1000, 0xFFFD, 0, 60}},
      {"NOISEFADE 100 over 50",
       st([](fx::Script& s) { s.noisefade(5, 100, 320, 50); }),
       {0, 5, 2, 50, 320, 0, 0xFE00, 100}},
      {"NOISEFADEB 100 over 3000",
       st([](fx::Script& s) { s.noisefadeb(5, 100, 320, 3000); }),
       {0, 5, 3, 3000, 320, 0, 0xFFF8, 100}},
      {"TONEFADE 10 over 3000: at least 1",
       st([](fx::Script& s) { s.tonefade(5, 10, 320, 3000); }),
       {0, 5, 1, 3000, 320, 0, 0xFFFF, 10}},
      {"TONEFADE 0: at least 1",
       st([](fx::Script& s) { s.tonefade(5, 0, 320, 7); }),
       {0, 5, 1, 7, 320, 0, 0xFFFF, 0}},
      {"NOISEFADE 255 over 1",
       st([](fx::Script& s) { s.noisefade(5, 255, 0, 1); }),
       {0, 5, 2, 1, 0, 0, 0x0100, 255}},
      {"only the low bytes of priority and volume",
       st([](fx::Script& s) { s.tone(200, 300, 0x8000, 2, 0); }),
       {0, -56, 1, 2, 0x8000, 0, 0, 44}},
  };
  for (const StatementCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (int n = 0; n < 4; n++) hold(n, 127, 1, 0);
    hold(2, -128, 1, 0);  // the lowest priority: voice 2 is taken
    const uint8_t unused = m.rb(voice(2) + 3);
    ASSERT_TRUE(run(c.s)) << m.error();
    Request w = c.want;
    w.owner = kSelfHandle;
    EXPECT_EQ(m.rw(addr::g_request_owner), uint32_t(kSelfHandle));
    EXPECT_EQ(int8_t(m.rb(addr::g_request_priority)), w.priority);
    EXPECT_EQ(m.rb(addr::g_request_mode), w.mode);
    EXPECT_EQ(m.rw(addr::g_request_ticks), w.ticks);
    EXPECT_EQ(m.rw(addr::g_request_pitch), w.pitch);
    EXPECT_EQ(m.rw(addr::g_request_pitch_step), w.pitch_step);
    EXPECT_EQ(m.rb(addr::g_request_volume), w.volume);
    EXPECT_EQ(m.rw(addr::g_request_volume_step), w.volume_step);
    EXPECT_EQ(m.read(voice(2), 16), filled(w, unused));
  }
}

}  // namespace
