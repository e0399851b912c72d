// Scenes of the palette statements through the whole machine: the colours they set reach the copper
// list's colour words at the next vertical blank and, from there, the picture; a fade steps towards its
// target at the pace its speed gives, one unit of every component a step, and ends on the target; an
// upload request ends a fade where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "tests/game/script_scenes.h"

namespace {

using Palette = std::array<uint16_t, 32>;
using sc::Scene;

// The colours of the program image, shown until a script changes them.
const Palette kInitial = {0x000, 0xE00, 0x0C0, 0x00E, 0x00A, 0xA40, 0x0A0, 0xCCC, 0xAAA, 0x444, 0x0EE,
                          0x0AA, 0xE0E, 0xA0A, 0xAA0, 0x000, 0xEEE, 0xE00, 0x0C0, 0x00E, 0x00A, 0xA40,
                          0x0A0, 0xCCC, 0xAAA, 0x444, 0x0EE, 0x0AA, 0xE0E, 0xA0A, 0xAA0, 0x000};

uint32_t rgb(uint16_t c) {
  return ((c >> 8) & 15) * 0x110000u | ((c >> 4) & 15) * 0x1100u | (c & 15) * 0x11u;
}

Palette palette_at(const fx::Headless& m, uint32_t at, uint32_t stride = 2) {
  Palette p;
  for (uint32_t i = 0; i < 32; i++) p[i] = uint16_t(m.rw(at + stride * i));
  return p;
}
// The colour words of the copper list: one move of four bytes per colour.
Palette copper_colours(const fx::Headless& m) { return palette_at(m, m.rl(addr::g_copper_colors), 4); }

// One fade step as a model: every component one unit towards the target's; bits 12-15 clear.
Palette step_towards(const Palette& c, const Palette& t) {
  Palette out;
  for (size_t i = 0; i < 32; i++) {
    uint16_t v = 0;
    for (int shift = 0; shift <= 8; shift += 4) {
      int a = (c[i] >> shift) & 15, b = (t[i] >> shift) & 15;
      a += a < b ? 1 : a > b ? -1 : 0;
      v = uint16_t(v | a << shift);
    }
    out[i] = v;
  }
  return out;
}

// Draws colour k into the 8 pixels from x = 8k on row y of the PlaneList being shown, for k = 0 to 31.
void draw_colour_bars(fx::Headless& m, int y) {
  uint32_t planes = m.rl(addr::g_front_planes);
  for (uint32_t p = 0; p < 5; p++) {
    uint32_t plane = m.rl(planes + 4 * p);
    for (uint32_t k = 0; k < 32; k++) m.wb(plane + 40 * uint32_t(y) + k, (k >> p) & 1 ? 0xFF : 0x00);
  }
}

TEST(PaletteScenes, ColoursReachTheCopperListAndThePicture) {
  fx::Script s(0);
  const std::vector<uint16_t> four = {0x111, 0x222, 0x333, 0x444};
  const int frame = s.bank().palette(four);
  s.palette(frame).setcolor(6, 0xF0F).setcolor(7, 0xFABC).adjcolor(25, 0x121).adjcolor(26, -0x0F0);
  sc::finish(s);
  Scene sc(s);
  sc.run_to_end();
  sc.m.run(2);  // the upload at the next vertical blank, and a picture after it
  Palette want = kInitial;
  for (size_t i = 0; i < 4; i++) want[i] = four[i];
  for (size_t i = 4; i < 20; i++) want[i] = 0;
  want[6] = 0xF0F;
  want[7] = 0xFABC;  // SETCOLOR keeps bits 12-15, and the upload passes them on
  want[25] = 0x565;  // $444 + $121
  want[26] = 0x00E;  // $0EE - $0F0, green stops at 0
  EXPECT_EQ(palette_at(sc.m, addr::g_palette), want);
  EXPECT_EQ(copper_colours(sc.m), want);
  // Every colour in the picture: bars of colours 0-31 on row 100.
  draw_colour_bars(sc.m, 100);
  sc.m.run(1);
  for (int k = 0; k < 32; k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(sc.m.pixel(8 * k + 3, 100), rgb(want[size_t(k)]));
  }
  EXPECT_EQ(sc.m.pixel(100, 101), rgb(want[0]));  // the rest is colour 0
}

TEST(PaletteScenes, TwoPalettesBeforeAVerticalBlankShowOnlyTheSecond) {
  fx::Script s(0);
  const int a = s.bank().palette(std::vector<uint16_t>(32, 0x123));
  const int b = s.bank().palette(std::vector<uint16_t>(32, 0x456));
  s.palette(a).palette(b);
  sc::finish(s);
  Scene sc(s);
  std::vector<Palette> shown;
  sc.m.at_frame_end([&] { shown.push_back(copper_colours(sc.m)); });
  sc.run_to_end();
  sc.m.run(2);
  for (const Palette& p : shown) EXPECT_NE(p[0], 0x123);
  Palette second;
  second.fill(0x456);
  EXPECT_EQ(copper_colours(sc.m), second);
}

// A fade towards a 16-colour frame at speed 32: one step every second vertical blank, fifteen steps,
// each moving every component one unit, colours 16-31 going to black; then nothing changes any more.
TEST(PaletteScenes, AFadeStepsToItsTarget) {
  fx::Script s(0);
  std::vector<uint16_t> sixteen;
  for (int i = 0; i < 16; i++) sixteen.push_back(uint16_t(0xF00 - 0x0F1 * i + 0x00F) & 0x0FFF);
  const int frame = s.bank().palette(sixteen);
  s.fadeto(frame, 32);
  sc::finish(s);
  Scene sc(s);
  std::vector<Palette> seen;
  sc.m.at_frame_end([&] { seen.push_back(copper_colours(sc.m)); });
  sc.run_to_end();
  sc.m.run(60);
  Palette target{};
  for (size_t i = 0; i < 16; i++) target[i] = sixteen[i];
  // The distinct colour sets the copper list showed after the template's, in order, and the frames
  // where they changed. The statement ran before the first vertical blank and dropped the start-up's
  // upload request, so the first colours shown are the first step's.
  std::vector<Palette> states;
  std::vector<size_t> changes;
  for (size_t f = 1; f < seen.size(); f++)
    if (seen[f] != seen[f - 1]) {
      states.push_back(seen[f]);
      changes.push_back(f);
    }
  ASSERT_EQ(states.size(), 15u) << "fifteen steps";
  Palette model = kInitial;
  for (size_t k = 0; k < states.size(); k++) {
    model = step_towards(model, target);
    EXPECT_EQ(states[k], model) << "step " << k + 1;
  }
  EXPECT_EQ(states.back(), target);
  for (size_t k = 1; k < changes.size(); k++) EXPECT_EQ(changes[k] - changes[k - 1], 2u) << k;
  EXPECT_EQ(palette_at(sc.m, addr::g_palette), target);
  EXPECT_EQ(sc.m.rb(addr::g_palette_fade), 0u);  // the fade is over
}

// FADEOUT 0 darkens every component by one unit, once. A SETCOLOR during a fade ends it: the colours
// reached stay, with the new colour.
TEST(PaletteScenes, FadeoutZeroStepsOnceAndSetcolorEndsAFade) {
  fx::Script s(0);
  s.framerate(1).fadeout(0);
  for (int k = 0; k < 4; k++) s.yield();
  s.let(1, fx::gvarw(0x20));
  for (int k = 0; k < 4; k++) s.yield();
  s.fadeout(16);  // one step a blank
  for (int k = 0; k < 5; k++) s.yield();
  s.setcolor(1, 0x0F0);
  sc::finish(s);
  Scene sc(s);
  sc.m.run_until([&] { return sc.m.master() && sc.m.global_w(0x20) == 1; }, 200);
  Palette once = step_towards(kInitial, Palette{});
  EXPECT_EQ(palette_at(sc.m, addr::g_palette), once);
  EXPECT_EQ(copper_colours(sc.m), once);
  sc.run_to_end();
  sc.m.run(3);
  Palette ended = palette_at(sc.m, addr::g_palette);
  EXPECT_EQ(ended[1], 0x0F0);
  EXPECT_EQ(sc.m.rb(addr::g_palette_fade), 0u);
  // Some steps were made (between one and fifteen), and none after the request.
  int steps = 0;
  for (Palette p = once; p != Palette{}; p = step_towards(p, Palette{})) {
    Palette q = p;
    q[1] = 0x0F0;
    if (q == ended) break;
    steps++;
  }
  EXPECT_GT(steps, 0);
  EXPECT_LT(steps, 15);
  sc.m.run(20);
  EXPECT_EQ(palette_at(sc.m, addr::g_palette), ended);
  EXPECT_EQ(copper_colours(sc.m), ended);
}

}  // namespace
