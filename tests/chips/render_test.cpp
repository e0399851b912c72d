// The bit-plane line renderer: planes, data fetch, scroll, modulos, the display window and colours.
#include <vector>

#include "chips/display.h"
#include "tests/chips/chip_test.h"

namespace {

constexpr uint32_t SENTINEL = 0xDEADBEEF;

// 12-bit $RGB to 0x00RRGGBB, each component doubled into a byte.
uint32_t rgb(uint16_t c) {
  uint32_t r = (c >> 8) & 15, g = (c >> 4) & 15, b = c & 15;
  return (r << 4 | r) << 16 | (g << 4 | g) << 8 | (b << 4 | b);
}

struct RenderTest : ChipTest {
  void SetUp() override {
    ChipTest::SetUp();
    g_frame->width = 320;
    g_frame->height = 200;
    g_fb_top = 44;
    H.dmacon = 0x0300;
    H.bplcon0 = 0x1200;
    H.diwstrt = 0x2C81;
    H.diwstop = 0xF4C1;  // lines 44 to 243
    H.ddfstrt = 0x38;
    H.ddfstop = 0xD0;
    const uint16_t colours[] = {0x000, 0xF00, 0x0F0, 0x00F, 0xFF0, 0x0FF, 0xF0F, 0xFFF};
    for (int i = 0; i < 8; i++) H.color[i] = colours[i];
    for (int p = 0; p < 6; p++) H.bplpt[p] = 0x10000 + 0x2000 * p;
    for (uint32_t& px : g_frame->pixels) px = SENTINEL;
  }
  static uint32_t px(int row, int x) { return g_frame->pixels[g_frame->width * row + x]; }
};

TEST_F(RenderTest, ColourConversion) {
  H.color[0] = 0x0F80;
  H.dmacon = 0;
  render_line(44);
  EXPECT_EQ(px(0, 0), 0x00FF8800u);
  // Every index of five planes: pixel x gets index x & 31 and shows COLOR(x & 31).
  H.bplcon0 = 0x5200;
  H.dmacon = 0x0300;
  for (int i = 0; i < 32; i++) H.color[i] = uint16_t((i * 0x1A7 + 0x031) & 0xFFF);
  for (int p = 0; p < 5; p++)
    for (int k = 0; k < 20; k++) {
      uint16_t w = 0;
      for (int j = 0; j < 16; j++)
        if (((16 * k + j) >> p) & 1) w |= uint16_t(0x8000 >> j);
      put_word(H.bplpt[p] + 2 * k, w);
    }
  render_line(45);
  for (int x = 0; x < 320; x++) ASSERT_EQ(px(1, x), rgb(H.color[x & 31])) << x;
  EXPECT_EQ(px(1, 1), rgb(0x1D8));
}

TEST_F(RenderTest, ScrollShiftsOddAndEvenPlanes) {
  H.bplcon0 = 0x2200;
  H.bplcon1 = 0x0003;
  put_word(0x10000, 0x8000);
  put_word(0x10000 + 38, 0x0001);  // pixel 319 + 3: beyond the picture
  put_word(0x12000, 0x8000);
  render_line(44);
  EXPECT_EQ(px(0, 0), rgb(0x0F0));  // plane 2 in place
  EXPECT_EQ(px(0, 1), 0u);
  EXPECT_EQ(px(0, 2), 0u);
  EXPECT_EQ(px(0, 3), rgb(0xF00));  // plane 1 three to the right
  EXPECT_EQ(px(0, 319), 0u);
  EXPECT_EQ(px(1, 0), SENTINEL);
  EXPECT_EQ(px(1, 2), SENTINEL);
  // BPLCON1 $0030 moves plane 2 instead.
  H.bplpt[0] = 0x10000;
  H.bplpt[1] = 0x12000;
  H.bplcon1 = 0x0030;
  render_line(45);
  EXPECT_EQ(px(1, 0), rgb(0xF00));
  EXPECT_EQ(px(1, 3), rgb(0x0F0));
  EXPECT_EQ(px(1, 319), rgb(0xF00));
}

TEST_F(RenderTest, FetchWindowPlacesTheFirstPixel) {
  struct Case {
    uint16_t ddfstrt, ddfstop, diwstrt;
    int first_x;       // where the first bit of the second word lands
    uint32_t advance;  // bytes the pointer moves
  };
  const Case cases[] = {
      {0x38, 0xD0, 0x2C81, 16, 40},  // x0 = 0, 20 words
      {0x30, 0xD0, 0x2C81, 0, 42},   // x0 = -16, 21 words
      {0x38, 0xD0, 0x2C71, 32, 40},  // x0 = 16
      {0x38, 0x40, 0x2C81, 16, 4},   // 2 words
      {0x38, 0x38, 0x2C81, 16, 2},   // 1 word: the second word is not fetched
      {0x38, 0x30, 0x2C81, 16, 2},   // stop before start: 1 word
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ddfstrt) + "-" + std::to_string(c.ddfstop) + " " +
                 std::to_string(c.diwstrt));
    SetUp();
    H.ddfstrt = c.ddfstrt;
    H.ddfstop = c.ddfstop;
    H.diwstrt = c.diwstrt;
    put_word(0x10000, 0x0000);
    put_word(0x10002, 0x8000);
    put_word(0x10004, 0x8000);
    render_line(50);
    int expected_next = c.advance >= 6 ? c.first_x + 16 : -1;
    for (int x = 0; x < 320; x++) {
      bool set = (c.advance >= 4 && x == c.first_x) || x == expected_next;
      ASSERT_EQ(px(6, x), set ? rgb(0xF00) : 0u) << x;
    }
    EXPECT_EQ(H.bplpt[0], 0x10000 + c.advance);
    EXPECT_EQ(H.bplpt[1], 0x12000u);  // one plane: the others do not move
  }
}

TEST_F(RenderTest, ModulosAdvanceOddAndEvenPlanes) {
  H.bplcon0 = 0x4200;
  H.bplmod[0] = 40;
  H.bplmod[1] = 0xFFD8;  // -40
  render_line(100);
  EXPECT_EQ(H.bplpt[0], 0x10000u + 80);
  EXPECT_EQ(H.bplpt[1], 0x12000u);
  EXPECT_EQ(H.bplpt[2], 0x14000u + 80);
  EXPECT_EQ(H.bplpt[3], 0x16000u);
  EXPECT_EQ(H.bplpt[4], 0x18000u);
}

TEST_F(RenderTest, PlanesAreReadOnlyInsideChipMemory) {
  H.ddfstop = 0x40;       // two words
  H.bplpt[0] = 0x3FFFFF;  // read as $1FFFFE, then $000000
  put_word(0x1FFFFE, 0x8000);
  put_word(0x000000, 0x8000);
  render_line(60);
  EXPECT_EQ(px(16, 0), rgb(0xF00));
  EXPECT_EQ(px(16, 16), rgb(0xF00));
  EXPECT_EQ(px(16, 1), 0u);
  EXPECT_EQ(H.bplpt[0], 0x1FFFFEu + 4);
}

TEST_F(RenderTest, SixthPlaneIsFetchedButNotShown) {
  for (uint16_t bplcon0 : {0x6200, 0x7200}) {
    SetUp();
    H.bplcon0 = bplcon0;
    H.color[0] = 0x123;
    H.color[1] = 0xF00;
    for (int k = 0; k < 20; k++) put_word(H.bplpt[5] + 2 * k, 0xFFFF);
    put_word(0x10000, 0x4000);
    render_line(44);
    EXPECT_EQ(px(0, 0), rgb(0x123)) << bplcon0;
    EXPECT_EQ(px(0, 1), rgb(0xF00));
    EXPECT_EQ(px(0, 319), rgb(0x123));
    EXPECT_EQ(H.bplpt[5], 0x1A000u + 40);
  }
}

TEST_F(RenderTest, LinesWithoutPlanesShowColour0) {
  struct Case {
    uint16_t dmacon, bplcon0, diwstrt, diwstop;
    uint32_t line;
  };
  const Case cases[] = {
      {0x0200, 0x1200, 0x2C81, 0xF4C1, 50},   // no BPLEN
      {0x0100, 0x1200, 0x2C81, 0xF4C1, 50},   // no DMAEN
      {0x0300, 0x0200, 0x2C81, 0xF4C1, 50},   // no planes
      {0x0300, 0x1200, 0x3081, 0xF4C1, 47},   // above the window (starts on 48)
      {0x0300, 0x1200, 0x2C81, 0xC8C1, 200},  // at the stop line
      {0x0300, 0x1200, 0x2C81, 0x05C1, 243},  // stop line 261: drawn
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    SetUp();
    H.dmacon = c.dmacon;
    H.bplcon0 = c.bplcon0;
    H.diwstrt = c.diwstrt;
    H.diwstop = c.diwstop;
    H.color[0] = 0x0F80;
    for (int k = 0; k < 20; k++) put_word(0x10000 + 2 * k, 0xFFFF);
    render_line(c.line);
    bool drawn = c.diwstop == 0x05C1;
    int row = int(c.line) - 44;
    for (int x = 0; x < 320; x++) ASSERT_EQ(px(row, x), drawn ? rgb(0xF00) : 0x00FF8800u) << x;
    EXPECT_EQ(H.bplpt[0], drawn ? 0x10028u : 0x10000u);
    EXPECT_EQ(px(row + 1, 0), SENTINEL);
  }
}

TEST_F(RenderTest, LinesOutsideThePictureAreNotTouched) {
  for (uint32_t line : {0u, 43u, 244u, 312u}) {
    SetUp();
    render_line(line);
    for (uint32_t p : g_frame->pixels) ASSERT_EQ(p, SENTINEL) << line;
    EXPECT_EQ(H.bplpt[0], 0x10000u);
  }
}

TEST_F(RenderTest, NarrowPictureClipsAtItsWidth) {
  g_frame->width = 16;
  put_word(0x10000, 0x0001);
  put_word(0x10002, 0xFFFF);
  render_line(44);
  for (int x = 0; x < 15; x++) EXPECT_EQ(g_frame->pixels[x], 0u) << x;
  EXPECT_EQ(g_frame->pixels[15], rgb(0xF00));
  EXPECT_EQ(g_frame->pixels[16], SENTINEL);
}

TEST_F(RenderTest, ResolutionAndModeBitsAreIgnored) {
  H.bplcon0 = 0x9A04;  // high resolution, hold-and-modify, interlace, one plane
  put_word(0x10000, 0x8000);
  render_line(44);
  EXPECT_EQ(px(0, 0), rgb(0xF00));
  EXPECT_EQ(px(0, 1), 0u);
  EXPECT_EQ(H.bplpt[0], 0x10028u);
}

// The whole path: a copper list sets up two planes and four colours at the start of every frame, the
// beam draws 200 lines, and the finished picture is handed over.
TEST(RenderFromCopper, TwoPlanesAndColoursPixelByPixel) {
  memset(&M, 0, sizeof M);
  memset(g_ram, 0, 0x200000);
  doubles::reset_os();
  custom_reset();
  cia_reset();
  const uint16_t list[] = {0x00E0, 0x0001, 0x00E2, 0x0000, 0x00E4, 0x0001, 0x00E6, 0x2000, 0x0100, 0x2200,
                           0x0102, 0x0000, 0x0108, 0x0000, 0x010A, 0x0000, 0x0092, 0x0038, 0x0094, 0x00D0,
                           0x0180, 0x0000, 0x0182, 0x0F00, 0x0184, 0x00F0, 0x0186, 0x000F, 0xFFFF, 0xFFFE};
  uint32_t a = 0x1000;
  for (uint16_t w : list) {
    g_ram[a] = uint8_t(w >> 8);
    g_ram[a + 1] = uint8_t(w);
    a += 2;
  }
  // Plane data: a fixed pseudo-random pattern, with a few bytes set by hand.
  uint32_t seed = 12345;
  for (uint32_t i = 0; i < 8000; i++) {
    seed = seed * 1103515245 + 12345;
    g_ram[0x10000 + i] = uint8_t(seed >> 16);
    g_ram[0x12000 + i] = uint8_t(seed >> 24);
  }
  g_ram[0x10000] = 0x80;  // row 0: pixel 0 index 3, pixel 1 index 2, pixel 2 index 0
  g_ram[0x12000] = 0xC0;
  g_ram[0x10000 + 7999] = 0x01;  // row 199: pixel 319 index 1
  g_ram[0x12000 + 7999] = 0x00;
  custom_write(0x08E, 0x2C81);
  custom_write(0x090, 0xF4C1);
  custom_write(0x080, 0x0000);
  custom_write(0x082, 0x1000);
  custom_write(0x088, 0);
  custom_write(0x096, 0x8380);
  M.cycles = 2 * 2 * 313 * 227;
  hw_sync(M.cycles);
  ASSERT_EQ(H.frame_count, 2u);
  ASSERT_EQ(g_shown->width, 320);
  ASSERT_EQ(g_shown->height, 200);
  const uint32_t colours[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  EXPECT_EQ(g_shown->pixels[0], 0x0000FFu);
  EXPECT_EQ(g_shown->pixels[1], 0x00FF00u);
  EXPECT_EQ(g_shown->pixels[2], 0x000000u);
  EXPECT_EQ(g_shown->pixels[320 * 199 + 319], 0xFF0000u);
  for (int row = 0; row < 200; row++)
    for (int x = 0; x < 320; x++) {
      uint32_t byte = uint32_t(row * 40 + x / 8);
      int bit = 7 - x % 8;
      int index = ((g_ram[0x10000 + byte] >> bit) & 1) | ((g_ram[0x12000 + byte] >> bit) & 1) << 1;
      ASSERT_EQ(g_shown->pixels[row * 320 + x], colours[index]) << row << "," << x;
    }
}

// The game's kind of list: five plane pointers, the 320 × 200 window from line 61, the data fetch, modulos,
// BPLCON0 $5200 and 32 colours, then the end of the list. The copper sets everything at the first line start
// of each frame; the window takes effect for the picture size at the frame end.
TEST(RenderFromCopper, TheGamesListShowsFivePlanes) {
  memset(&M, 0, sizeof M);
  memset(g_ram, 0, 0x200000);
  g_fb_top = 0;
  doubles::reset_os();
  custom_reset();
  cia_reset();
  std::vector<uint16_t> list;
  for (int p = 0; p < 5; p++) {
    list.insert(list.end(),
                {uint16_t(0x00E0 + 4 * p), 0x0001, uint16_t(0x00E2 + 4 * p), uint16_t(0x2000 * p)});
  }
  list.insert(list.end(), {0x008E, 0x3D81, 0x0090, 0x05C1, 0x0092, 0x0038, 0x0094, 0x00D0, 0x0108, 0x0000,
                           0x010A, 0x0000, 0x0102, 0x0000, 0x0100, 0x5200});
  uint16_t colour[32];
  for (int i = 0; i < 32; i++) {
    colour[i] = uint16_t(i * 0x81 + 3);  // 32 different colours
    list.insert(list.end(), {uint16_t(0x0180 + 2 * i), colour[i]});
  }
  list.insert(list.end(), {0xFFFF, 0xFFFE});
  uint32_t a = 0x1000;
  for (uint16_t w : list) {
    g_ram[a] = uint8_t(w >> 8);
    g_ram[a + 1] = uint8_t(w);
    a += 2;
  }
  uint32_t seed = 777;
  for (uint32_t i = 0; i < 5 * 0x2000; i++) {
    seed = seed * 1103515245 + 12345;
    g_ram[0x10000 + i] = uint8_t(seed >> 16);
  }
  // Plane p of picture row r: 40 bytes at $10000 + $2000 p + 40 r.
  auto expected = [&](int r, int x) {
    int index = 0;
    for (int p = 0; p < 5; p++)
      index |= ((g_ram[0x10000 + 0x2000 * p + 40 * r + x / 8] >> (7 - x % 8)) & 1) << p;
    return rgb(colour[index]);
  };
  custom_write(0x080, 0x0000);
  custom_write(0x082, 0x1000);
  custom_write(0x088, 0);
  custom_write(0x096, 0x8380);

  // First frame: the picture has the reset size (rows from line 0); the copper's window starts at line 61.
  M.cycles = 2 * 313 * 227;
  hw_sync(M.cycles);
  ASSERT_EQ(H.frame_count, 1u);
  ASSERT_EQ(g_shown->width, 320);
  ASSERT_EQ(g_shown->height, 200);
  for (int x = 0; x < 320; x++) {
    ASSERT_EQ(g_shown->pixels[320 * 1 + x], rgb(colour[0])) << x;   // line 1: above the window
    ASSERT_EQ(g_shown->pixels[320 * 60 + x], rgb(colour[0])) << x;  // line 60
    ASSERT_EQ(g_shown->pixels[320 * 61 + x], expected(0, x)) << x;  // line 61: the first plane row
    ASSERT_EQ(g_shown->pixels[320 * 199 + x], expected(138, x)) << x;
  }
  EXPECT_EQ(g_frame->width, 320);
  EXPECT_EQ(g_frame->height, 200);
  EXPECT_EQ(g_fb_top, 61u);

  // Second frame: 200 rows from line 61, all five planes, every pixel. Just before its end the plane
  // pointers have moved on 200 lines of 40 bytes; the next frame's first line start sets them again.
  M.cycles = 2 * (2 * 313 * 227 - 1);
  hw_sync(M.cycles);
  for (int p = 0; p < 5; p++) EXPECT_EQ(H.bplpt[p], 0x10000u + 0x2000 * p + 200 * 40) << p;
  M.cycles = 2 * 2 * 313 * 227;
  hw_sync(M.cycles);
  for (int p = 0; p < 5; p++) EXPECT_EQ(H.bplpt[p], 0x10000u + 0x2000 * p) << p;
  ASSERT_EQ(H.frame_count, 2u);
  ASSERT_EQ(g_shown->width, 320);
  ASSERT_EQ(g_shown->height, 200);
  for (int r = 0; r < 200; r++)
    for (int x = 0; x < 320; x++) ASSERT_EQ(g_shown->pixels[320 * r + x], expected(r, x)) << r << "," << x;
}

}  // namespace
