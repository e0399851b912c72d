// The frame period and palette statements on a hand-built instance whose sprite bank holds palette
// frames: FRAMERATE, PALETTE and its palette-frame load, SETCOLOR, ADJCOLOR, FADETO and FADEOUT. They
// write g_palette, the fade target and the fade record only; what the vertical blank makes of them is
// checked in the scenes. Expected palettes come from the count rule and a plain model of the nibble
// arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "tests/game/values.h"

namespace {

using Palette = std::array<uint16_t, 32>;

constexpr uint32_t kPaletteResource = 0x5C000;
constexpr int kUpload = 0xFF;

// The frames of the bank, by number.
enum Frame { kFour, kThirtyTwo, kCountZero, kBox, kSixteen, kTwenty, kForty, kCount200, kFrames };

std::vector<uint16_t> colours(int n, uint16_t first) {
  std::vector<uint16_t> v;
  for (int i = 0; i < n; i++) v.push_back(uint16_t((first + 0x111 * i) & 0x0FFF));
  return v;
}

struct Palettes : vt::Values {
  Palette before{};
  std::vector<uint16_t> frame[kFrames];

  void SetUp() override {
    vt::Values::SetUp();
    fx::Script s(2);
    s.end();
    frame[kFour] = {0x111, 0xF222, 0x333, 0x444};
    frame[kThirtyTwo] = colours(32, 0x100);
    frame[kCountZero] = colours(16, 0x001);
    frame[kSixteen] = colours(16, 0x010);
    frame[kTwenty] = colours(20, 0x005);
    frame[kForty] = colours(40, 0x050);
    frame[kCount200] = colours(16, 0x500);
    EXPECT_EQ(s.bank().palette(frame[kFour]), kFour);
    EXPECT_EQ(s.bank().palette(frame[kThirtyTwo]), kThirtyTwo);
    EXPECT_EQ(s.bank().palette(frame[kCountZero], 0), kCountZero);
    EXPECT_EQ(s.bank().box(5, 8, 8), kBox);
    EXPECT_EQ(s.bank().palette(frame[kSixteen]), kSixteen);
    EXPECT_EQ(s.bank().palette(frame[kTwenty]), kTwenty);
    EXPECT_EQ(s.bank().palette(frame[kForty]), kForty);
    EXPECT_EQ(s.bank().palette(frame[kCount200], 200), kCount200);
    layout = mc.resource(kPaletteResource, s);
    mc.set_l(vt::kSelf, it::hdr::kResource, kPaletteResource);
    for (int i = 0; i < 32; i++) before[size_t(i)] = uint16_t(0xA00 + i);
    put_palette(addr::g_palette, before);
    put_palette(addr::g_palette_target, Palette{});
  }

  Palette palette(uint32_t at) const {
    Palette p;
    for (uint32_t i = 0; i < 32; i++) p[i] = uint16_t(m.rw(at + 2 * i));
    return p;
  }
  void put_palette(uint32_t at, const Palette& p) {
    for (uint32_t i = 0; i < 32; i++) m.ww(at + 2 * i, p[i]);
  }
  int state() const { return int(m.rb(addr::g_palette_fade)); }
  // The fade record: state, steps left, blanks per step, countdown.
  std::array<int, 4> fade() const {
    return {int(m.rb(addr::g_palette_fade)), int(m.rb(addr::g_palette_fade + 1)),
            int(m.rb(addr::g_palette_fade + 2)), int(m.rb(addr::g_palette_fade + 3))};
  }
  // The palette the count rule gives from `start`: the frame's n colours, then black for the next 16
  // unless n is 32, never past colour 31.
  static Palette loaded(Palette start, const std::vector<uint16_t>& words, int count_byte) {
    int n = (count_byte >= 1 && count_byte <= 128) ? count_byte : 16;
    int i = 0;
    for (; i < n && i < 32; i++) start[size_t(i)] = words[size_t(i)];
    if (n < 32)
      for (int k = 0; k < 16 && i < 32; k++, i++) start[size_t(i)] = 0;
    return start;
  }

  fx::ScriptLayout layout;
};

TEST_F(Palettes, PaletteLoadsByTheCountRule) {
  const struct {
    const char* what;
    Frame f;
    int count_byte;
  } cases[] = {
      {"4 colours: 0-3, black 4-19, 20-31 kept", kFour, 4},
      {"32 colours, no black", kThirtyTwo, 32},
      {"count 0: 16 colours and 16 black", kCountZero, 0},
      {"16 colours and 16 black", kSixteen, 16},
      {"count 200: 16 colours", kCount200, 200},
      {"20 colours: 0-19, black 20-31", kTwenty, 20},
      {"40 colours: the first 32", kForty, 40},
  };
  const Palette black{};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put_palette(addr::g_palette, before);
    m.wb(addr::g_palette_fade, 0);
    m.wb(addr::g_use_global_bank, 1);
    fx::Script s;
    s.palette(c.f);
    ASSERT_TRUE(run(s));
    EXPECT_EQ(palette(addr::g_palette), loaded(before, frame[c.f], c.count_byte));
    EXPECT_EQ(state(), kUpload);
    EXPECT_EQ(m.rb(addr::g_use_global_bank), 0u);
    // The frames that hold more than 32 colours write nothing past the palette.
    EXPECT_EQ(palette(addr::g_palette_target), black);
    EXPECT_EQ(palette(addr::g_palette_black), black);
  }
}

TEST_F(Palettes, PaletteOfNoPaletteFrameDoesNothing) {
  const struct {
    const char* what;
    fx::E f;
  } cases[] = {
      {"a box frame", kBox}, {"frame -1", -1}, {"one past the last frame", kFrames}, {"frame $7FFF", 0x7FFF}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m.wb(addr::g_palette_fade, 0);
    fx::Script s;
    s.palette(c.f);
    ASSERT_TRUE(run(s));
    EXPECT_EQ(palette(addr::g_palette), before);
    EXPECT_EQ(state(), 0);  // no upload request
  }
}

// The load's second entry, as the placement and the paste branch to it: it returns to their caller
// with A0 on the first colour, A1 and D2-D7 as they were, D0.w = $FFFF and D1 = 0 after a frame of 32
// colours, else 1.
TEST_F(Palettes, TheLoadEntryKeepsTheRegistersItPromises) {
  for (Frame f : {kFour, kThirtyTwo, kForty}) {
    SCOPED_TRACE(int(f));
    put_palette(addr::g_palette, before);
    m.wb(addr::g_palette_fade, 0);
    // The frame's header, found through the bank's frame table.
    uint32_t bank = kPaletteResource + m.rl(kPaletteResource + 0x0E);
    uint32_t entry = bank + m.rl(bank) + 4 * uint32_t(f);
    uint32_t hdr = entry + m.rl(entry);
    ASSERT_EQ(m.rb(hdr), 0xFEu);
    fx::Regs r;
    for (int i = 0; i < 8; i++) r.d[i] = 0x10101010u * uint32_t(i + 1);
    for (int i = 1; i < 7; i++) r.a[i] = 0x00180000u + 0x100u * uint32_t(i);
    r.a[0] = hdr;
    ASSERT_EQ(m.call(addr::E_044d6c, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(M.A[0], hdr + 2);
    for (int i = 1; i < 7; i++) EXPECT_EQ(M.A[i], r.a[i]) << "A" << i;
    for (int i = 2; i < 8; i++) EXPECT_EQ(M.D[i], r.d[i]) << "D" << i;
    EXPECT_EQ(M.D[0] & 0xFFFF, 0xFFFFu);
    EXPECT_EQ(M.D[1] & 0xFF, f == kFour ? 1u : 0u);
    EXPECT_EQ(state(), kUpload);
    int count = f == kFour ? 4 : f == kThirtyTwo ? 32 : 40;
    EXPECT_EQ(palette(addr::g_palette), loaded(before, frame[f], count));
  }
}

TEST_F(Palettes, SetcolorStoresTheWholeWord) {
  fx::Script s;
  s.setcolor(5, 0xFFFF);
  ASSERT_TRUE(run(s));
  Palette want = before;
  want[5] = 0xFFFF;
  EXPECT_EQ(palette(addr::g_palette), want);
  EXPECT_EQ(state(), kUpload);
  for (int k : {32, -1, 0x100}) {
    SCOPED_TRACE(k);
    m.wb(addr::g_palette_fade, 1);  // a fade that runs goes on
    fx::Script t;
    t.setcolor(k, 0xFFF);
    ASSERT_TRUE(run(t));
    EXPECT_EQ(palette(addr::g_palette), want);
    EXPECT_EQ(state(), 1);
  }
  fx::Script u;
  u.setcolor(31, 0x0123);
  ASSERT_TRUE(run(u));
  EXPECT_EQ(m.rw(addr::g_palette + 62), 0x0123u);
  EXPECT_EQ(state(), kUpload);  // a request ends a running fade
}

// ADJCOLOR as a model: each component moves by its nibble of the delta (of its negation for a negative
// delta), kept within 0-15; bits 12-15 end clear.
uint16_t adjusted(uint16_t v, int16_t d) {
  bool up = d >= 0;
  uint16_t e = up ? uint16_t(d) : uint16_t(-uint16_t(d));
  uint16_t out = 0;
  for (int shift = 0; shift <= 8; shift += 4) {
    int c = (v >> shift) & 15, n = (e >> shift) & 15;
    int r = up ? std::min(15, c + n) : std::max(0, c - n);
    out = uint16_t(out | r << shift);
  }
  return out;
}

TEST_F(Palettes, AdjcolorMovesEachComponentWithinItsRange) {
  EXPECT_EQ(adjusted(0xFE0, 0x111), 0xFF1);
  EXPECT_EQ(adjusted(0x512, -0x123), 0x400);
  const struct {
    uint16_t colour;
    int delta;
  } cases[] = {{0xFE0, 0x111}, {0x512, -0x123},  {0xF123, 0},      {0x0888, -32768}, {0x0888, 0x7FFF},
               {0x0888, -1},   {0x0000, -0x555}, {0x0FFF, 0x0F0F}, {0x3456, 0x1001}, {0x0ABC, -0x0202}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.delta);
    m.ww(addr::g_palette + 14, c.colour);
    m.wb(addr::g_palette_fade, 0);
    fx::Script s;
    s.adjcolor(7, c.delta);
    ASSERT_TRUE(run(s));
    EXPECT_EQ(m.rw(addr::g_palette + 14), adjusted(c.colour, int16_t(c.delta)));
    EXPECT_EQ(state(), kUpload);
  }
  Palette now = palette(addr::g_palette);
  m.wb(addr::g_palette_fade, 0);
  fx::Script t;
  t.adjcolor(32, 0x111).adjcolor(-1, 0x111);
  ASSERT_TRUE(run(t));
  EXPECT_EQ(palette(addr::g_palette), now);
  EXPECT_EQ(state(), 0);
}

TEST_F(Palettes, FramerateTakesTheLowByte) {
  for (int v : {7, 0, 256, -1, 0x1203}) {
    SCOPED_TRACE(v);
    fx::Script s;
    s.framerate(v);
    ASSERT_TRUE(run(s));
    EXPECT_EQ(m.rb(addr::g_frame_period), uint32_t(v) & 0xFF);
  }
}

TEST_F(Palettes, FadetoWritesTheTargetAndTheCounters) {
  const struct {
    int speed;
    int steps, blanks;
  } cases[] = {{0, 1, 1},     {1, 15, 1},     {16, 15, 1},      {20, 15, 1},   {31, 15, 1},
               {32, 15, 2},   {47, 15, 2},    {0xFF0, 15, 255}, {4096, 15, 0}, {4112, 15, 1},
               {-1, 15, 255}, {-16, 15, 255}, {0x8000, 15, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    m.wb(addr::g_palette_fade, kUpload);  // a pending request is dropped
    put_palette(addr::g_palette_target, Palette{});
    fx::Script s;
    s.fadeto(kSixteen, c.speed);
    ASSERT_TRUE(run(s));
    EXPECT_EQ(palette(addr::g_palette_target), loaded(Palette{}, frame[kSixteen], 16));
    EXPECT_EQ(fade(), (std::array<int, 4>{1, c.steps, c.blanks, c.blanks}));
    EXPECT_EQ(palette(addr::g_palette), before);  // the steps come with the vertical blanks
  }
}

TEST_F(Palettes, FadetoOfNoPaletteFrameLeavesARunningFadeAlone) {
  const uint8_t running[4] = {1, 9, 3, 2};
  for (fx::E f : {fx::E(kBox), fx::E(-1), fx::E(kFrames)}) {
    m.write(addr::g_palette_fade, fx::Bytes(running, running + 4));
    put_palette(addr::g_palette_target, before);
    fx::Script s;
    s.fadeto(f, 32);
    ASSERT_TRUE(run(s));
    EXPECT_EQ(fade(), (std::array<int, 4>{1, 9, 3, 2}));
    EXPECT_EQ(palette(addr::g_palette_target), before);
  }
}

TEST_F(Palettes, FadetoOfALongFrameFillsOnlyTheTarget) {
  fx::Script s;
  s.fadeto(kForty, 16);
  ASSERT_TRUE(run(s));
  EXPECT_EQ(palette(addr::g_palette_target), loaded(Palette{}, frame[kForty], 40));
  EXPECT_EQ(palette(addr::g_palette_black), Palette{});
}

TEST_F(Palettes, FadeoutFadesToBlack) {
  put_palette(addr::g_palette_target, before);
  m.wb(addr::g_use_global_bank, 1);
  fx::Script s;
  s.fadeout(48);
  ASSERT_TRUE(run(s, 0x4444));
  EXPECT_EQ(palette(addr::g_palette_target), Palette{});
  EXPECT_EQ(fade(), (std::array<int, 4>{1, 15, 3, 3}));
  EXPECT_EQ(m.rb(addr::g_use_global_bank), 1u);  // FADEOUT looks up no frame
  EXPECT_EQ(d7(), 0x4444);                       // the speed went to D6 only
  EXPECT_EQ(d6(), 48);
  fx::Script z;
  z.fadeout(0);
  ASSERT_TRUE(run(z));
  EXPECT_EQ(fade(), (std::array<int, 4>{1, 1, 1, 1}));
}

}  // namespace
