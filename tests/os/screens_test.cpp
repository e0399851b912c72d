// intuition's screens and windows, graphics drawing into bit-planes, and the per-frame mouse words.
#include <algorithm>
#include <vector>

#include "machine/noxa.h"
#include "os/memlist.h"
#include "tests/os/os_fixture.h"

namespace {
using namespace os_test;

constexpr uint32_t GFX = 0xF40000, INTUITION = 0xF50000, REQ = 0x30000, TEXT = 0x30100;

uint32_t open_screen(int16_t left, int16_t top, int16_t w, int16_t h, int16_t d) {
  WW(REQ + 0, uint16_t(left));
  WW(REQ + 2, uint16_t(top));
  WW(REQ + 4, uint16_t(w));
  WW(REQ + 6, uint16_t(h));
  WW(REQ + 8, uint16_t(d));
  M.A[0] = REQ;
  call(INTUITION, 198);
  return M.D[0];
}

struct Screen {
  uint32_t s;
  uint32_t rp() const { return s + 84; }
  uint32_t bm() const { return s + 184; }
  uint32_t plane(int i) const { return peek_l(bm() + 8 + 4 * uint32_t(i)); }
  uint32_t bpr() const { return peek_w(bm()); }
};

void gfx(int lvo, uint32_t rp, uint32_t d0 = 0, uint32_t d1 = 0, uint32_t d2 = 0, uint32_t d3 = 0) {
  M.A[1] = rp;
  M.D[0] = d0;
  M.D[1] = d1;
  M.D[2] = d2;
  M.D[3] = d3;
  call(GFX, lvo);
}

constexpr int TEXT_LVO = 60, SET_RAST = 234, MOVE = 240, DRAW = 246, SET_RGB4 = 288, RECT_FILL = 306,
              WRITE_PIXEL = 324, SET_APEN = 342, SET_BPEN = 348, SET_DRMD = 354;

TEST_F(OsTest, OpenScreenAllocatesItsPlanesBackToBack) {
  memset(g_ram + 0x55008, 0xAA, 32008);
  Screen sc{open_screen(0, 0, 320, 200, 4)};
  EXPECT_EQ(sc.s, 0xF021F8u);
  EXPECT_EQ(hle_open_screen(), 0xF021F8u);
  EXPECT_EQ(peek_w(sc.s + 12), 320u);
  EXPECT_EQ(peek_w(sc.s + 14), 200u);
  EXPECT_EQ(sc.bpr(), 40u);
  EXPECT_EQ(peek_w(sc.bm() + 2), 200u);
  EXPECT_EQ(g_ram[sc.bm() + 5], 4);
  EXPECT_EQ(peek_l(sc.rp() + 4), sc.bm());
  EXPECT_EQ(g_ram[sc.rp() + 25], 1);
  EXPECT_EQ(g_ram[sc.rp() + 26], 0);
  EXPECT_EQ(g_ram[sc.rp() + 28], 1);
  const uint32_t planes[] = {0x55008, 0x56F48, 0x58E88, 0x5ADC8};
  for (int i = 0; i < 4; i++) EXPECT_EQ(sc.plane(i), planes[i]) << i;
  EXPECT_EQ(sc.plane(4), 0u);
  for (uint32_t a = 0x55008; a < 0x55008 + 32000; a++) ASSERT_EQ(g_ram[a], 0) << std::hex << a;
  EXPECT_EQ(g_ram[0x55008 + 32000], 0xAA);
  ASSERT_EQ(mem_block_count(), 1);
  EXPECT_EQ(mem_block(0).start, 0x5CD08u);
  EXPECT_EQ(hle_struct_top(), 0xF021F8u + 400);
}

TEST_F(OsTest, OpenScreenTakesItsEdgesAndDefaults) {
  Screen a{open_screen(5, -3, 0, -1, 7)};
  EXPECT_EQ(peek_w(a.s + 8), 5u);
  EXPECT_EQ(peek_w(a.s + 10), 0xFFFDu);
  EXPECT_EQ(peek_w(a.s + 12), 320u);
  EXPECT_EQ(peek_w(a.s + 14), 200u);
  EXPECT_EQ(g_ram[a.bm() + 5], 4);
  struct Case {
    int16_t width;
    uint32_t bpr;
  };
  for (Case c : {Case{10, 2}, Case{17, 4}, Case{16, 2}, Case{640, 80}}) {
    Screen s{open_screen(0, 0, c.width, 10, 1)};
    EXPECT_EQ(s.bpr(), c.bpr) << c.width;
    EXPECT_EQ(g_ram[s.bm() + 5], 1);
    EXPECT_EQ(hle_open_screen(), s.s);
  }
}

// The free list as a comparable list of blocks.
std::vector<std::pair<uint32_t, uint32_t>> free_blocks() {
  std::vector<std::pair<uint32_t, uint32_t>> v;
  for (int i = 0; i < mem_block_count(); i++) v.push_back({mem_block(i).start, mem_block(i).end});
  return v;
}

TEST_F(OsTest, OpenScreenWithoutMemoryForItsPlanesAnswersZero) {
  Screen first{open_screen(0, 0, 320, 200, 1)};
  M.D[0] = 0x18AFF8 - 16000 - 8000;
  M.D[1] = 0;
  call(0xF20000, 198);  // leaves room for two planes of 8,000 bytes
  auto blocks = free_blocks();
  uint32_t top = hle_struct_top();
  struct Case {
    int16_t w, h, d;
  };
  // Three planes where two fit; a plane larger than all memory (the first never fits).
  for (Case c : {Case{320, 200, 3}, Case{32767, 32767, 6}, Case{32767, 32767, 1}}) {
    EXPECT_EQ(open_screen(0, 0, c.w, c.h, c.d), 0u) << c.w << "x" << c.h << "x" << c.d;
    EXPECT_EQ(free_blocks(), blocks);  // the planes already taken went back
    EXPECT_EQ(hle_struct_top(), top);  // no record built
    EXPECT_EQ(hle_open_screen(), first.s);
    EXPECT_EQ(g_stop, 0);
  }
  // Two planes still fit.
  Screen two{open_screen(0, 0, 320, 200, 2)};
  EXPECT_NE(two.s, 0u);
  EXPECT_EQ(hle_open_screen(), two.s);
}

TEST_F(OsTest, DrawingSkipsAPlaneWithoutMemory) {
  // A BitMap the game built itself, 16 x 2 pixels, whose plane 1 has no memory.
  const uint32_t rp = 0x30000, bm = 0x30100, p0 = 0x32000, p2 = 0x33000;
  WL(rp + 4, bm);
  WW(bm + 0, 2);
  WW(bm + 2, 2);
  g_ram[bm + 5] = 3;
  WL(bm + 8, p0);
  WL(bm + 16, p2);
  gfx(SET_APEN, rp, 7);
  gfx(WRITE_PIXEL, rp, 0, 0);
  gfx(RECT_FILL, rp, 8, 1, 15, 1);
  EXPECT_EQ(g_ram[p0], 0x80);
  EXPECT_EQ(g_ram[p2], 0x80);
  EXPECT_EQ(g_ram[p0 + 3], 0xFF);
  EXPECT_EQ(g_ram[p2 + 3], 0xFF);
  EXPECT_EQ(g_ram[0], 0);
  EXPECT_EQ(g_ram[3], 0);
}

TEST_F(OsTest, OpenWindowUsesTheScreensRastPort) {
  Screen s{open_screen(0, 0, 320, 200, 4)};
  WW(REQ + 4, 320);
  WW(REQ + 6, 200);
  M.A[0] = REQ;
  uint32_t top = hle_struct_top();
  call(INTUITION, 204);
  uint32_t w = M.D[0];
  EXPECT_EQ(w, top);
  EXPECT_EQ(hle_struct_top(), top + 160);
  EXPECT_EQ(peek_w(w + 8), 320u);
  EXPECT_EQ(peek_w(w + 10), 200u);
  EXPECT_EQ(peek_l(w + 46), s.s);
  EXPECT_EQ(peek_l(w + 50), s.s + 84);
}

TEST_F(OsTest, MoveScreenMovesOnlyTheEdges) {
  Screen s{open_screen(-1, 10, 320, 200, 4)};
  M.A[0] = s.s;
  M.D[0] = 2;
  M.D[1] = uint32_t(-20);
  call(INTUITION, 162);
  EXPECT_EQ(peek_w(s.s + 8), 1u);
  EXPECT_EQ(peek_w(s.s + 10), 0xFFF6u);
  EXPECT_EQ(peek_w(s.s + 12), 320u);
}

TEST_F(OsTest, IntuitionCallsWithoutEffect) {
  for (int lvo : {60, 66, 72, 270}) {
    M.D[0] = 0x99;
    call(INTUITION, lvo);
    EXPECT_EQ(M.D[0], 0x99u);
    EXPECT_EQ(g_stop, 0);
  }
}

TEST_F(OsTest, WritePixelSetsThePensBitsInEveryPlane) {
  Screen s{open_screen(0, 0, 320, 200, 4)};
  g_ram[s.plane(1)] = 0xFF;
  g_ram[s.plane(3)] = 0xFF;
  gfx(SET_APEN, s.rp(), 0x105);  // the low byte: pen 5
  EXPECT_EQ(g_ram[s.rp() + 25], 5);
  gfx(WRITE_PIXEL, s.rp(), 7, 0);
  EXPECT_EQ(M.D[0], 0u);
  EXPECT_EQ(g_ram[s.plane(0)], 0x01);
  EXPECT_EQ(g_ram[s.plane(1)], 0xFE);
  EXPECT_EQ(g_ram[s.plane(2)], 0x01);
  EXPECT_EQ(g_ram[s.plane(3)], 0xFE);
  // Row 199, column 319: the last byte of each plane, its least significant bit.
  gfx(WRITE_PIXEL, s.rp(), 319, 199);
  EXPECT_EQ(g_ram[s.plane(0) + 7999], 0x01);
  EXPECT_EQ(g_ram[s.plane(0) + 7998], 0x00);
}

TEST_F(OsTest, PixelsOutsideTheBitMapAreSkipped) {
  Screen s{open_screen(0, 0, 320, 200, 4)};
  std::string before(reinterpret_cast<char*>(g_ram + s.plane(0)), 32000);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {320, 0}, {0, 200}, {0xFFFF, 0}}) {
    gfx(WRITE_PIXEL, s.rp(), uint32_t(x), uint32_t(y));
  }
  EXPECT_EQ(std::string(reinterpret_cast<char*>(g_ram + s.plane(0)), 32000), before);
  EXPECT_EQ(g_ram[s.plane(0) - 1], 0);
}

TEST_F(OsTest, DrawPlotsBothEndsAndMovesThePen) {
  Screen s{open_screen(0, 0, 320, 200, 1)};
  gfx(MOVE, s.rp(), 0, 0);
  gfx(DRAW, s.rp(), 3, 1);
  // (0,0) (1,0) in row 0, (2,1) (3,1) in row 1.
  EXPECT_EQ(g_ram[s.plane(0)], 0xC0);
  EXPECT_EQ(g_ram[s.plane(0) + 40], 0x30);
  EXPECT_EQ(peek_w(s.rp() + 36), 3u);
  EXPECT_EQ(peek_w(s.rp() + 38), 1u);
  // Upwards from (9,3) to (9,0), then left to (7,0).
  gfx(MOVE, s.rp(), 9, 3);
  gfx(DRAW, s.rp(), 9, 0);
  gfx(DRAW, s.rp(), 7, 0);
  for (uint32_t row = 0; row < 4; row++) EXPECT_EQ(g_ram[s.plane(0) + 40 * row + 1] & 0x40, 0x40) << row;
  EXPECT_EQ(g_ram[s.plane(0) + 1], 0xC0);  // (8,0) and (9,0)
  EXPECT_EQ(g_ram[s.plane(0)], 0xC1);      // (7,0) besides the first line
}

TEST_F(OsTest, DrawClipsAtTheBitMapsEdge) {
  Screen s{open_screen(0, 0, 16, 2, 1)};
  gfx(MOVE, s.rp(), uint32_t(-2), 0);
  gfx(DRAW, s.rp(), 20, 0);
  EXPECT_EQ(peek_w(s.plane(0)), 0xFFFFu);
  EXPECT_EQ(peek_w(s.plane(0) + 2), 0u);
  EXPECT_EQ(peek_w(s.rp() + 36), 20u);
}

TEST_F(OsTest, RectFillIncludesBothCorners) {
  Screen s{open_screen(0, 0, 320, 200, 2)};
  gfx(SET_APEN, s.rp(), 2);
  gfx(RECT_FILL, s.rp(), 5, 5, 4, 9);  // xmax < xmin: nothing
  gfx(RECT_FILL, s.rp(), 5, 9, 5, 5);  // ymax < ymin: nothing
  for (uint32_t i = 0; i < 8000; i++) ASSERT_EQ(g_ram[s.plane(1) + i], 0) << i;
  gfx(RECT_FILL, s.rp(), 0, 0, 0, 0);
  EXPECT_EQ(g_ram[s.plane(1)], 0x80);
  EXPECT_EQ(g_ram[s.plane(0)], 0x00);
  gfx(RECT_FILL, s.rp(), 4, 2, 11, 3);
  EXPECT_EQ(g_ram[s.plane(1) + 80], 0x0F);
  EXPECT_EQ(g_ram[s.plane(1) + 81], 0xF0);
  EXPECT_EQ(g_ram[s.plane(1) + 121], 0xF0);
  EXPECT_EQ(g_ram[s.plane(1) + 161], 0x00);
}

TEST_F(OsTest, RectFillOverTheWholeCoordinateRangeFillsTheBitMap) {
  Screen s{open_screen(0, 0, 320, 200, 1)};
  gfx(RECT_FILL, s.rp(), uint32_t(-32768), uint32_t(-32768), 32767, 32767);
  for (uint32_t i = 0; i < 8000; i++) ASSERT_EQ(g_ram[s.plane(0) + i], 0xFF) << i;
  EXPECT_EQ(g_ram[s.plane(0) + 8000], 0x00);
}

// RectFill against a plain model that sets the box's pixels one at a time in every plane with memory.
TEST_F(OsTest, RectFillMatchesAPixelByPixelModel) {
  // 37 x 5 pixels (BytesPerRow 6, so 48 pixels a row reach the BitMap), depth 4, plane 2 missing.
  const uint32_t rp = 0x30000, bm = 0x30100, bpr = 6, rows = 5;
  const uint32_t planes[4] = {0x32000, 0x32100, 0, 0x32200};
  WL(rp + 4, bm);
  WW(bm + 0, bpr);
  WW(bm + 2, rows);
  g_ram[bm + 5] = 4;
  for (uint32_t i = 0; i < 4; i++) WL(bm + 8 + 4 * i, planes[i]);
  uint32_t seed = 12345;
  auto next = [&seed](int range) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % uint32_t(range));
  };
  std::vector<uint8_t> model(0x300);
  for (uint32_t i = 0; i < 0x300; i++) model[i] = g_ram[0x32000 + i] = uint8_t(next(256));
  for (int round = 0; round < 300; round++) {
    int x0 = next(70) - 10, x1 = next(70) - 10, y0 = next(9) - 2, y1 = next(9) - 2;
    uint8_t pen = uint8_t(next(256));
    gfx(SET_APEN, rp, pen);
    gfx(RECT_FILL, rp, uint32_t(x0), uint32_t(y0), uint32_t(x1), uint32_t(y1));
    for (int y = std::max(y0, 0); y <= y1 && y < int(rows); y++)
      for (int x = std::max(x0, 0); x <= x1 && x < int(bpr * 8); x++)
        for (int i = 0; i < 4; i++) {
          if (!planes[i]) continue;
          uint8_t& b = model[planes[i] - 0x32000 + uint32_t(y) * bpr + uint32_t(x) / 8];
          uint8_t mask = uint8_t(0x80 >> (x & 7));
          b = (pen >> i) & 1 ? uint8_t(b | mask) : uint8_t(b & ~mask);
        }
    for (uint32_t i = 0; i < 0x300; i++)
      ASSERT_EQ(g_ram[0x32000 + i], model[i]) << "round " << round << " byte " << i;
  }
}

// A plane cannot be larger than the address space: pixels past its first 16 MB do not exist, so a
// BitMap claiming more is drawn only that far (and never wraps around onto itself).
TEST_F(OsTest, DrawingStopsAtTheAddressSpacesSize) {
  const uint32_t rp = 0x30000, bm = 0x30100, plane = 0x100000, bpr = 0x7FFE;
  WL(rp + 4, bm);
  WW(bm + 0, bpr);
  WW(bm + 2, 0x7FFF);
  g_ram[bm + 5] = 1;
  WL(bm + 8, plane);
  gfx(SET_APEN, rp, 1);
  gfx(RECT_FILL, rp, 0, 0, 7, 0x7FFF);  // the first byte of every row
  const uint32_t last_row = 512;        // 512 x $7FFE is still below 16 MB, row 513 is not
  EXPECT_EQ(g_ram[plane], 0xFF);
  EXPECT_EQ(g_ram[(plane + last_row * bpr) & 0xFFFFFF], 0xFF);
  EXPECT_EQ(g_ram[(plane + (last_row + 1) * bpr) & 0xFFFFFF], 0x00);  // would wrap to plane + $7BFE
  EXPECT_EQ(g_ram[plane + 0x7BFE], 0x00);
  // WritePixel follows the same rule; the last real byte of a row that crosses 16 MB is still drawn.
  gfx(WRITE_PIXEL, rp, 0, int(last_row + 1));
  EXPECT_EQ(g_ram[plane + 0x7BFE], 0x00);
  uint32_t x_last = (0x1000000 - last_row * bpr - 1) * 8;  // the last byte below 16 MB in row 512
  gfx(WRITE_PIXEL, rp, x_last, last_row);
  EXPECT_EQ(g_ram[(plane + 0xFFFFFF) & 0xFFFFFF], 0x80);
  gfx(WRITE_PIXEL, rp, x_last + 8, last_row);
  EXPECT_EQ(g_ram[plane], 0xFF);  // the byte past it would wrap to the plane's start: not drawn
  // A BitMap with no plane at all: nothing to draw, whatever its size.
  WL(bm + 8, 0);
  gfx(RECT_FILL, rp, 0, 0, 0x7FFF, 0x7FFF);
  EXPECT_EQ(g_stop, 0);
}

TEST_F(OsTest, SetRastFillsEachPlaneWithThePensBit) {
  Screen s{open_screen(0, 0, 320, 200, 4)};
  g_ram[s.plane(1) + 100] = 0x5A;
  gfx(SET_RAST, s.rp(), 5);
  for (uint32_t i = 0; i < 8000; i += 499) {
    EXPECT_EQ(g_ram[s.plane(0) + i], 0xFF);
    EXPECT_EQ(g_ram[s.plane(1) + i], 0x00);
    EXPECT_EQ(g_ram[s.plane(2) + i], 0xFF);
    EXPECT_EQ(g_ram[s.plane(3) + i], 0x00);
  }
  EXPECT_EQ(g_ram[s.plane(1) + 100], 0x00);
  EXPECT_EQ(g_ram[s.plane(3) + 8000], 0x00);
}

TEST_F(OsTest, SetRastSkipsPlanesBeyondTheFirstTwoMegabytes) {
  Screen s{open_screen(0, 0, 320, 200, 3)};
  WL(s.bm() + 8 + 4, 0x1FF000);     // 8,000 bytes from here would pass $200000
  WL(s.bm() + 8 + 8, 0);            // no plane
  WL(s.bm() + 8, 0x200000 - 8000);  // ends exactly at $200000
  g_ram[0x1FF000] = 0x11;
  gfx(SET_RAST, s.rp(), 7);
  EXPECT_EQ(g_ram[0x200000 - 8000], 0xFF);
  EXPECT_EQ(g_ram[0x1FFFFF], 0xFF);
  EXPECT_EQ(g_ram[0x200000], 0x00);
  EXPECT_EQ(g_ram[0], 0x00);
  WL(s.bm() + 8, 0xFFFFF000);  // far beyond, even though its low 24 bits are not
  g_ram[0xFFF000] = 0x22;
  gfx(SET_RAST, s.rp(), 0);
  EXPECT_EQ(g_ram[0xFFF000], 0x22);
}

TEST_F(OsTest, SetRastReadsTheDepthAgainAfterEachPlane) {
  // A RastPort in low memory whose BitMap (2 bytes x 4 rows, depth 3) has plane 0 lying over its own
  // first 8 bytes: filling plane 0 with pen 0 zeroes the Depth byte, so planes 1 and 2 stay as they are.
  const uint32_t rp = 0x30000, bm = 0x30100;
  WL(rp + 4, bm);
  WW(bm + 0, 2);
  WW(bm + 2, 4);
  g_ram[bm + 5] = 3;
  WL(bm + 8, bm - 2);  // bytes bm-2 .. bm+5
  WL(bm + 12, 0x32000);
  WL(bm + 16, 0x33000);
  memset(g_ram + 0x32000, 0x5A, 8);
  memset(g_ram + 0x33000, 0x5A, 8);
  gfx(SET_RAST, rp, 6);
  EXPECT_EQ(g_ram[bm + 5], 0);
  EXPECT_EQ(g_ram[0x32000], 0x5A);
  EXPECT_EQ(g_ram[0x33000 + 7], 0x5A);
  EXPECT_EQ(peek_l(bm + 8), bm - 2);  // the pointers themselves lie past the 8 bytes
}

TEST_F(OsTest, PenPositionAndSettings) {
  Screen s{open_screen(0, 0, 320, 200, 4)};
  gfx(MOVE, s.rp(), 0x12345, 0xFFFF0007);
  EXPECT_EQ(peek_w(s.rp() + 36), 0x2345u);
  EXPECT_EQ(peek_w(s.rp() + 38), 7u);
  gfx(SET_BPEN, s.rp(), 0x203);
  gfx(SET_DRMD, s.rp(), 0x100);
  EXPECT_EQ(g_ram[s.rp() + 26], 3);
  EXPECT_EQ(g_ram[s.rp() + 28], 0);
  uint32_t before = peek_l(s.rp() + 36);
  gfx(SET_RGB4, s.rp(), 1, 15, 15, 15);
  EXPECT_EQ(peek_l(s.rp() + 36), before);
}

TEST_F(OsTest, TextAdvancesThePenWithoutDrawing) {
  Screen s{open_screen(0, 0, 320, 200, 4)};
  put_string(TEXT, "SCORE");
  M.A[0] = TEXT;
  gfx(MOVE, s.rp(), 10, 20);
  M.A[0] = TEXT;
  gfx(TEXT_LVO, s.rp(), 5);
  EXPECT_EQ(peek_w(s.rp() + 36), 50u);
  M.A[0] = TEXT;
  gfx(TEXT_LVO, s.rp(), 300);  // at most 255 characters
  EXPECT_EQ(peek_w(s.rp() + 36), 50u + 2040);
  M.A[0] = TEXT;
  gfx(TEXT_LVO, s.rp(), 0x10002);  // the low 16 bits count
  EXPECT_EQ(peek_w(s.rp() + 36), 50u + 2040 + 16);
  for (uint32_t i = 0; i < 8000; i++) ASSERT_EQ(g_ram[s.plane(0) + i], 0);
}

TEST_F(OsTest, FrameEndWritesTheMouseIntoTheOpenScreen) {
  noxa_mouse(100, 50, 0);
  hle_frame();  // no screen opened yet: the default screen is left alone
  EXPECT_EQ(peek_w(0xF02060 + 16), 0u);
  Screen s{open_screen(0, 0, 320, 200, 4)};
  hle_frame();
  EXPECT_EQ(peek_w(s.s + 16), 50u);
  EXPECT_EQ(peek_w(s.s + 18), 100u);
  EXPECT_EQ(peek_w(s.s + 20), 50u);
  noxa_mouse(-3, 70000, 0);
  hle_frame();
  EXPECT_EQ(peek_w(s.s + 16), 70000u & 0xFFFF);
  EXPECT_EQ(peek_w(s.s + 18), 0xFFFDu);
}

}  // namespace
