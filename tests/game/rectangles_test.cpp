// The renderer's rectangles: copied from the shown bitmap into the one being drawn, cleared there, and
// flushed from there to g_planes_b, in whole 16-pixel columns of all five planes, against a model of
// the span each rectangle covers.
#include <gtest/gtest.h>

#include <cstdint>

#include "chips/hw.h"
#include "game/addresses.h"
#include "machine/cpu.h"
#include "tests/game/draw_check.h"

namespace {

using draw::Picture;
using draw::Scene;

struct Rect {
  int x1, y1, x2, y2, width4;
};

void set_region(Scene& s, const Rect& r) {
  const int words[5] = {r.x1, r.y1, r.x2, r.y2, r.width4};
  for (int k = 0; k < 5; k++) s.m().ww(addr::g_region + 2 * uint32_t(k), uint32_t(words[k]));
}

// The pixels a span covers: word columns x1 >> 4 onwards, `words` of them, rows y1 to y2.
bool in_span(int x, int y, const Rect& r, int words) {
  int first = (r.x1 & 0xFFFF) >> 4;
  return y >= r.y1 && y <= r.y2 && x >= 16 * first && x < 16 * (first + words);
}

// Words of the clear's and the flush's span; 0 for a rectangle without one.
int span_words(const Rect& r) {
  int width = r.x2 - r.x1 + 1;
  return width <= 0 ? 0 : width >> 4;
}

// Every register holds a marker; the call's registers are compared with them afterwards.
fx::Regs markers() {
  fx::Regs regs;
  for (int k = 0; k < 8; k++) regs.d[k] = 0x13570000u + uint32_t(k) * 0x1111;
  for (int k = 0; k < 7; k++) regs.a[k] = 0x00C00000u + uint32_t(k) * 0x40;
  return regs;
}

testing::AssertionResult registers_kept(const fx::Regs& before, uint32_t d0) {
  if (M.D[0] != d0) return testing::AssertionFailure() << "D0 is " << std::hex << M.D[0] << ", not " << d0;
  for (int k = 1; k < 8; k++)
    if (M.D[k] != before.d[k]) return testing::AssertionFailure() << "D" << k << " changed";
  for (int k = 0; k < 7; k++)
    if (M.A[k] != before.a[k]) return testing::AssertionFailure() << "A" << k << " changed";
  return testing::AssertionSuccess();
}

const Rect kRects[] = {
    {0, 0, 319, 199, 80},     // the whole screen: one blit per plane of 200 rows by 20 words
    {0, 8, 319, 199, 80},     // full width from row 8
    {240, 10, 255, 20, 4},    // one column
    {16, 50, 47, 59, 8},      // two columns
    {8, 0, 311, 199, 76},     // unaligned: 19 words from column 0, pixels 304-311 left alone
    {96, 199, 111, 199, 4},   // one word of the last row
    {32, 0, 303, 0, 68},      // the first row
    {48, 120, 200, 150, 38},  // unaligned on both sides
};

// Rectangles without a word or a row: the routines leave everything alone.
const Rect kEmptyRects[] = {
    {64, 10, 63, 20, 0},    // no pixel across
    {64, 10, 78, 20, 3},    // 15 pixels: no whole word
    {64, 10, 30, 20, -4},   // negative width
    {64, 20, 127, 19, 16},  // no row
    {64, 20, 127, 5, 16},   // negative height
    // The same for the flush's row blits (t = x2 - y1 + 1 of 200 or more).
    {240, 10, 250, 20, 2},   // 11 pixels
    {300, 10, 240, 20, -4},  // negative width
    {240, 30, 300, 10, 16},  // negative height
};

TEST(Rectangles, ClearSetsTheSpanToColourZero) {
  Scene s;
  Picture background = draw::pattern_picture(20);
  for (const Rect& r : kRects) {
    s.put(Scene::back, background);
    set_region(s, r);
    fx::Regs regs = markers();
    ASSERT_EQ(s.m().call(addr::R_049e32, regs).end, fx::CallEnd::Returned);
    Picture want = background;
    for (int y = 0; y < draw::kHeight; y++)
      for (int x = 0; x < draw::kWidth; x++)
        if (in_span(x, y, r, span_words(r))) want[size_t(y) * draw::kWidth + size_t(x)] = 0;
    EXPECT_EQ(s.compare(Scene::back, want), "") << r.x1 << "," << r.y1;
    EXPECT_TRUE(registers_kept(regs, regs.d[0]));
    EXPECT_EQ(H.dmacon & 0x400, 0);
    EXPECT_EQ(s.guards(), "");
  }
}

// The flush copies the span into g_planes_b by the CPU when t = x2 - y1 + 1 is below 200 or exactly
// 320, else by row blits; both give the same pixels. D0 returns t.
TEST(Rectangles, FlushCopiesTheSpanToTheShownBitmapByEitherWay) {
  Scene s;
  Picture back = draw::pattern_picture(21), shown = draw::pattern_picture(22);
  const Rect more[] = {
      {0, 0, 199, 1, 50},   // t = 199: the CPU
      {0, 0, 199, 0, 50},   // t = 200: row blits
      {0, 0, 319, 0, 80},   // t = 320: the CPU
      {16, 0, 320, 0, 80},  // t = 321: row blits (x2 off the screen: 19 words from column 1)
  };
  std::vector<Rect> rects(std::begin(kRects), std::end(kRects));
  rects.insert(rects.end(), std::begin(more), std::end(more));
  for (const Rect& r : rects) {
    s.put(Scene::back, back);
    s.put(Scene::shown, shown);
    set_region(s, r);
    H.regs[0x058 / 2] = 0xBEEF;  // the last BLTSIZE written, as the chips keep it
    fx::Regs regs = markers();
    ASSERT_EQ(s.m().call(addr::R_049d48, regs).end, fx::CallEnd::Returned);
    Picture want = shown;
    for (size_t i = 0; i < want.size(); i++)
      if (in_span(int(i % draw::kWidth), int(i / draw::kWidth), r, span_words(r))) want[i] = back[i];
    EXPECT_EQ(s.compare(Scene::shown, want), "") << r.x1 << "," << r.y1;
    EXPECT_EQ(s.compare(Scene::back, back), "");
    int16_t t = int16_t(r.x2 - r.y1 + 1);
    bool cpu = t < 200 || t == 320;
    // The CPU copy makes no blit; the row blits leave the BLTSIZE of one row.
    EXPECT_EQ(H.regs[0x058 / 2], cpu ? 0xBEEF : 64 + span_words(r)) << "t = " << t;
    EXPECT_TRUE(registers_kept(regs, (regs.d[0] & 0xFFFF0000u) | uint16_t(t))) << "t = " << t;
    EXPECT_EQ(H.dmacon & 0x400, 0);
    EXPECT_EQ(s.guards(), "");
  }
}

TEST(Rectangles, FlushOntoItselfChangesNothing) {
  Scene s;
  Picture shown = draw::pattern_picture(23);
  s.put(Scene::shown, shown);
  s.m().wl(addr::g_back_planes, addr::g_planes_b);
  for (const Rect& r : {kRects[0], kRects[1], kRects[3]}) {
    set_region(s, r);
    ASSERT_EQ(s.m().call(addr::R_049d48, markers()).end, fx::CallEnd::Returned);
    EXPECT_EQ(s.compare(Scene::shown, shown), "");
  }
}

// The copy reads x1, y1, y2 and width4 (never x2): width4 >> 2 words from column x1 >> 4.
TEST(Rectangles, CopyBringsTheSpanFromTheShownBitmap) {
  Scene s;
  Picture back = draw::pattern_picture(24), front = draw::pattern_picture(25);
  std::vector<Rect> rects(std::begin(kRects), std::end(kRects));
  rects.push_back({32, 40, 0, 49, 8});     // width4 8: two words, whatever x2 holds
  rects.push_back({32, 40, 999, 49, 11});  // 11 >> 2: two words
  for (const Rect& r : rects) {
    s.put(Scene::back, back);
    s.put(Scene::front, front);
    set_region(s, r);
    fx::Regs regs = markers();
    ASSERT_EQ(s.m().call(addr::R_049a6a, regs).end, fx::CallEnd::Returned);
    Picture want = back;
    for (size_t i = 0; i < want.size(); i++)
      if (in_span(int(i % draw::kWidth), int(i / draw::kWidth), r, r.width4 >> 2)) want[i] = front[i];
    EXPECT_EQ(s.compare(Scene::back, want), "") << r.x1 << "," << r.y1;
    EXPECT_EQ(s.compare(Scene::front, front), "");
    EXPECT_TRUE(registers_kept(regs, regs.d[0]));
    EXPECT_EQ(H.dmacon & 0x400, 0);
    EXPECT_EQ(s.guards(), "");
  }
}

// A rectangle without a whole word or without a row is skipped by all three (the blitter would take a
// width of 0 as 64 words, the CPU copy would run 65,536 words); the flush still returns its t.
TEST(Rectangles, RectanglesWithoutAWordOrARowAreSkipped) {
  Scene s;
  Picture a = draw::pattern_picture(26), b = draw::pattern_picture(27), c = draw::pattern_picture(28);
  s.put(Scene::back, a);
  s.put(Scene::front, b);
  s.put(Scene::shown, c);
  for (const Rect& r : kEmptyRects)
    for (uint32_t routine : {addr::R_049a6a, addr::R_049e32, addr::R_049d48}) {
      set_region(s, r);
      fx::Regs regs = markers();
      H.regs[0x058 / 2] = 0xBEEF;
      ASSERT_EQ(s.m().call(routine, regs).end, fx::CallEnd::Returned);
      EXPECT_EQ(s.compare(Scene::back, a), "")
          << std::hex << routine << std::dec << " " << r.x1 << "," << r.x2 << "," << r.y2;
      EXPECT_EQ(s.compare(Scene::shown, c), "");
      EXPECT_EQ(H.regs[0x058 / 2], 0xBEEF) << "a blit was made";
      uint32_t d0 =
          routine == addr::R_049d48 ? (regs.d[0] & 0xFFFF0000u) | uint16_t(r.x2 - r.y1 + 1) : regs.d[0];
      EXPECT_TRUE(registers_kept(regs, d0));
      EXPECT_EQ(s.guards(), "");
    }
}

}  // namespace
