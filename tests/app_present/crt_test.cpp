// CRT scanlines: the tables, the row levels for several reference heights, the grid rule, when a pattern
// matches, and the pixels it makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/present/present_crt.h"

namespace {

// A buffer of w x h with no margins, for a picture of pw x ph.
PresentLayout buffer(int w, int h, int pw, int ph) { return PresentLayout{w, h, pw, ph, 0, 0, w, h}; }

std::vector<int> levels_of(const CrtPattern& p, int n) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(p.levels[i]);
  return v;
}

struct CrtTest : ::testing::Test {
  CrtPattern p{};
  void TearDown() override { present_crt_free(&p); }
};

TEST_F(CrtTest, TablesHoldTheirTellingValues) {
  const PresentLayout L = buffer(4, 4, 2, 2);
  present_crt_set(&p, &L, 2, 2, 0);
  ASSERT_TRUE(g_luts);
  EXPECT_EQ(g_dec[0], 55);
  EXPECT_EQ(g_dec[128], 14146);
  EXPECT_EQ(g_dec[255], 65535);
  EXPECT_EQ(g_enc[0], 0);
  EXPECT_EQ(g_enc[65535], 255);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(g_enc[g_dec[i]], i) << i;
  EXPECT_EQ(g_fac[255][255], 65536u);
  EXPECT_EQ(g_fac[255][0], 80193u);
  EXPECT_EQ(g_fac[139][255], 38966u);
  for (int v = 0; v < 256; ++v) ASSERT_EQ(g_fac[0][v], 0u) << v;
}

TEST(CrtRules, TwoCellsPerLine) {
  EXPECT_EQ(present_crt_scanlines(200), 400);
  EXPECT_EQ(present_crt_scanlines(1), 2);
}

struct GridCase {
  int64_t r, cells;
  int want;
};

TEST(CrtRules, GridRuleAlternatesBelow2_8AndFrom3_5ToUnder4_5RowsPerLine) {
  const GridCase cases[] = {
      {400, 400, 1},              // 2 rows a line
      {559, 400, 1},              // just under 2.8
      {560, 400, 0},              // 2.8
      {600, 400, 0},              // 3
      {699, 400, 0},              // just under 3.5
      {700, 400, 1},              // 3.5
      {899, 400, 1},              // just under 4.5
      {900, 400, 0},              // 4.5
      {1000, 400, 0}, {1, 1, 1},  // 4 < 7 and 5 < 7
      {5, 0, 0},                  // cells below 2 are 1: 20 >= 9
      {2, 0, 1},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.r << " rows for " << c.cells << " cells");
    EXPECT_EQ(present_crt_grid_rule(c.r, c.cells), c.want);
  }
}

struct LevelCase {
  const char* what;
  int out_h, ref;
  int grid, ref_h, period;
  std::vector<int> first;
};

TEST_F(CrtTest, LevelsFollowTheReferenceHeight) {
  const LevelCase cases[] = {
      {"400 rows in full screen", 400, 400, 1, 400, 2, {255, 139, 255, 139, 255, 139}},
      {"no screen: the buffer's own height", 400, 0, 1, 400, 2, {255, 139, 255, 139}},
      {"600 rows in full screen", 600, 600, 0, 600, 3, {227, 139, 227, 227, 139, 227, 227, 139, 227}},
      {"1000 rows in full screen",
       1000,
       1000,
       0,
       1000,
       5,
       {176, 245, 139, 245, 176, 176, 245, 139, 245, 176}},
      {"a 400-row window on a 1000-row screen",
       400,
       1000,
       0,
       1000,
       5,
       {176, 245, 139, 245, 176, 176, 245, 139}},
      {"a 600-row window on a 400-row screen", 600, 400, 1, 400, 2, {255, 139, 255, 139}},
  };
  for (const LevelCase& c : cases) {
    SCOPED_TRACE(c.what);
    const PresentLayout L = buffer(c.out_h * 8 / 5, c.out_h, 320, 200);
    present_crt_set(&p, &L, 320, 200, c.ref);
    ASSERT_EQ(p.valid, 1);
    EXPECT_EQ(p.grid, c.grid);
    EXPECT_EQ(p.ref_h, c.ref_h);
    EXPECT_EQ(p.src_w, 320);
    EXPECT_EQ(p.src_h, 200);
    EXPECT_EQ(levels_of(p, static_cast<int>(c.first.size())), c.first);
    // The pattern repeats over the whole buffer, every two cells of reference rows.
    for (int y = c.period; y < c.out_h; ++y) ASSERT_EQ(p.levels[y], p.levels[y - c.period]) << y;
  }
}

TEST_F(CrtTest, PictureSizesBelowTwoAreOne) {
  const PresentLayout L = buffer(3, 3, 1, 1);
  present_crt_set(&p, &L, 0, -4, 0);
  EXPECT_EQ(p.src_w, 1);
  EXPECT_EQ(p.src_h, 1);
  // Two cells in three reference rows: 4*3 >= 7*2 fails, 5*3 < 14 fails, so the exact phase is used.
  // Row centres at 0.5, 1.5, 2.5 rows lie 1/3, 1, 5/3 cells in: m = 1/6, 1/2, 1/6.
  EXPECT_EQ(p.grid, 0);
  EXPECT_EQ(p.levels[1], 139);
  EXPECT_EQ(p.levels[0], p.levels[2]);
}

TEST_F(CrtTest, MatchesOnlyTheSameLayoutAndReferenceHeight) {
  const PresentLayout L = buffer(640, 400, 320, 200);
  EXPECT_EQ(present_crt_matches(&p, &L, 400), 0);  // never built
  present_crt_set(&p, &L, 320, 200, 1000);
  EXPECT_EQ(present_crt_matches(&p, &L, 1000), 1);
  EXPECT_EQ(present_crt_matches(&p, &L, 400), 0);
  EXPECT_EQ(present_crt_matches(&p, &L, 0), 0);  // 0 stands for the buffer's 400
  for (int field = 0; field < 8; ++field) {
    PresentLayout other = L;
    (&other.dst_w)[field] += 1;
    EXPECT_EQ(present_crt_matches(&p, &other, 1000), 0) << "field " << field;
  }
  present_crt_set(&p, &L, 320, 200, 0);
  EXPECT_EQ(present_crt_matches(&p, &L, 0), 1);
  EXPECT_EQ(present_crt_matches(&p, &L, -3), 1);
  EXPECT_EQ(present_crt_matches(&p, &L, 400), 1);
}

TEST_F(CrtTest, FreeClearsTheWholeRecord) {
  const PresentLayout L = buffer(8, 4, 4, 2);
  present_crt_set(&p, &L, 4, 2, 9);
  present_crt_free(&p);
  EXPECT_EQ(p.valid, 0);
  EXPECT_EQ(p.levels, nullptr);
  EXPECT_EQ(p.ref_h, 0);
  EXPECT_EQ(p.layout.out_h, 0);
  EXPECT_EQ(present_crt_matches(&p, &L, 9), 0);
}

struct PixelCase {
  uint32_t in, at255, at139;
};

TEST_F(CrtTest, PixelsChangeInLinearLightByRowLevel) {
  // One picture line in two buffer rows: the grid alternates 255, 139.
  const PixelCase cases[] = {
      {0xFFFFFF, 0xFFFFFF, 0xCBCBCB},   {0x808080, 0x898989, 0x696969}, {0x000000, 0x010101, 0x000000},
      {0xFF0000, 0xFF0000, 0xCB0000},   {0x00FF00, 0x00FF00, 0x00CB00}, {0xCBCBCB, 0xD2D2D2, 0xA4A4A4},
      {0xFF808080, 0x898989, 0x696969},  // a stray top byte is dropped
  };
  const int n = sizeof cases / sizeof cases[0];
  const PresentLayout L = buffer(n, 2, 1, 1);
  present_crt_set(&p, &L, 1, 1, 0);
  ASSERT_EQ(levels_of(p, 2), (std::vector<int>{255, 139}));
  std::vector<uint32_t> px(2 * n);
  for (int i = 0; i < n; ++i) px[i] = px[n + i] = cases[i].in;
  present_crt_apply(&p, px.data());
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(testing::Message() << std::hex << cases[i].in);
    EXPECT_EQ(px[i], cases[i].at255);
    EXPECT_EQ(px[n + i], cases[i].at139);
  }
}

TEST_F(CrtTest, RunsCompareWithTheUnprocessedPreviousPixel) {
  // White turns into 0xCBCBCB on a level-139 row. A pass that compared with the pixel it had already
  // written would take the following 0xCBCBCB for the same run and leave it as it is.
  const PresentLayout L = buffer(6, 2, 1, 1);
  present_crt_set(&p, &L, 1, 1, 0);
  ASSERT_EQ(p.levels[1], 139);
  std::vector<uint32_t> px = {0x808080, 0x808080, 0x808080, 0x808080, 0x808080, 0x808080,
                              0xFFFFFF, 0xCBCBCB, 0xCBCBCB, 0xFFFFFF, 0xFFFFFF, 0xCBCBCB};
  present_crt_apply(&p, px.data());
  const std::vector<uint32_t> want = {0x898989, 0x898989, 0x898989, 0x898989, 0x898989, 0x898989,
                                      0xCBCBCB, 0xA4A4A4, 0xA4A4A4, 0xCBCBCB, 0xCBCBCB, 0xA4A4A4};
  EXPECT_EQ(px, want);
}

TEST_F(CrtTest, EachRowStartsItsOwnRun) {
  // The last pixel of row 0 equals the first of row 1, but row 1 has another level.
  const PresentLayout L = buffer(2, 2, 1, 1);
  present_crt_set(&p, &L, 1, 1, 0);
  std::vector<uint32_t> px = {0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
  present_crt_apply(&p, px.data());
  EXPECT_EQ(px, (std::vector<uint32_t>{0x010101, 0xFFFFFF, 0xCBCBCB, 0xCBCBCB}));
}

TEST_F(CrtTest, ApplyKeepsToThePlacedPictureOfItsLayout) {
  const PresentLayout L = {4, 3, 1, 1, 1, 1, 2, 1};  // 2 x 1 at (1, 1) in 4 x 3
  present_crt_set(&p, &L, 1, 1, 2);                  // two reference rows for two cells: 255 first
  ASSERT_EQ(p.levels[0], 255);
  std::vector<uint32_t> px(12, 0x000000);
  present_crt_apply(&p, px.data());
  std::vector<uint32_t> want(12, 0x000000);
  want[5] = want[6] = 0x010101;
  EXPECT_EQ(px, want);
}

void* refuse(size_t) { return nullptr; }

TEST_F(CrtTest, AFailedLevelAllocationLeavesThePatternInvalid) {
  const PresentLayout L = buffer(2, 2, 1, 1);
  present_malloc = refuse;
  present_crt_set(&p, &L, 1, 1, 0);
  present_malloc = malloc;
  EXPECT_EQ(p.valid, 0);
  EXPECT_EQ(present_crt_matches(&p, &L, 0), 0);
  std::vector<uint32_t> px = {0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000};
  present_crt_apply(&p, px.data());
  EXPECT_EQ(px, (std::vector<uint32_t>{0xFFFFFF, 0x000000, 0xFFFFFF, 0x000000}));
  present_crt_set(&p, &L, 1, 1, 0);
  EXPECT_EQ(p.valid, 1);
}

}  // namespace

namespace {

// A picture with runs of equal pixels, a few colours and stray neighbours that equal another colour's
// scanline result, from a fixed seed.
std::vector<uint32_t> runs_picture(int w, int h, uint32_t seed) {
  const uint32_t colours[] = {0xFFFFFF, 0xCBCBCB, 0x000000, 0x808080, 0xFF0000, 0x123456, 0x00FF7F, 0xA4A4A4};
  std::vector<uint32_t> pic(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < pic.size();) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t c = colours[(seed >> 16) & 7];
    for (uint32_t run = 1 + (seed >> 24) % 5; run && i < pic.size(); --run) pic[i++] = c;
  }
  return pic;
}

struct FusedCase {
  int dst_w, dst_h, src_w, src_h, fit, aspect, ref;
};

TEST(CrtFused, ScalingWithScanlinesInOnePassGivesTheSamePixelsAsTwoPasses) {
  const FusedCase cases[] = {
      {640, 400, 320, 200, 0, 0, 0},      {960, 600, 320, 200, 0, 0, 1000}, {1000, 707, 320, 200, 1, 1, 2160},
      {37, 23, 16, 16, 1, 0, 0},          {700, 500, 320, 200, 0, 1, 1800}, {64, 64, 80, 60, 1, 0, 0},
      {1920, 1200, 384, 300, 0, 0, 1200}, {90, 50, 17, 11, 1, 0, 333},
  };
  for (const FusedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dst_w << "x" << c.dst_h << " from " << c.src_w << "x" << c.src_h);
    const std::vector<uint32_t> pic = runs_picture(c.src_w, c.src_h, c.dst_w * 31 + c.dst_h);
    PresentLayout L;
    present_layout(&L, c.dst_w, c.dst_h, c.src_w, c.src_h, c.fit, c.aspect);
    CrtPattern p{};
    present_crt_set(&p, &L, c.src_w, c.src_h, c.ref);
    const size_t n = static_cast<size_t>(L.dst_w) * L.dst_h;
    std::vector<uint32_t> two(n, 0xDEADBEEF), one(n, 0xDEADBEEF);
    ASSERT_EQ(present_scale(L, pic.data(), two.data()), 1);
    present_crt_apply(&p, two.data());
    ASSERT_EQ(present_scale_crt(L, pic.data(), one.data(), &p), 1);
    EXPECT_EQ(one, two);
    present_crt_free(&p);
  }
}

TEST(CrtFused, WithoutAValidPatternItOnlyScales) {
  const std::vector<uint32_t> pic = runs_picture(8, 4, 7);
  PresentLayout L;
  present_layout(&L, 16, 8, 8, 4, 0, 0);
  CrtPattern p{};
  std::vector<uint32_t> plain(128), fused(128);
  ASSERT_EQ(present_scale(L, pic.data(), plain.data()), 1);
  ASSERT_EQ(present_scale_crt(L, pic.data(), fused.data(), &p), 1);
  EXPECT_EQ(fused, plain);
}

void* refuse_all(size_t) { return nullptr; }

TEST(CrtFused, AFailedRowBufferDrawsNothing) {
  // A picture wider than any made so far, so that the converted-row buffer must grow.
  static int runs;
  const int w = 5000 + 100 * runs++;
  const std::vector<uint32_t> pic(static_cast<size_t>(w) * 2, 0xFFFFFF);
  const PresentLayout L = {w, 2, w, 2, 0, 0, w, 2};
  CrtPattern p{};
  present_crt_set(&p, &L, w, 2, 0);
  ASSERT_EQ(p.valid, 1);
  // Grow the column map first, so that only the row buffer is allocated below.
  std::vector<uint32_t> out(static_cast<size_t>(w) * 2, 0xDEADBEEF);
  ASSERT_EQ(present_scale(L, pic.data(), out.data()), 1);
  std::fill(out.begin(), out.end(), 0xDEADBEEF);
  present_malloc = refuse_all;
  EXPECT_EQ(present_scale_crt(L, pic.data(), out.data(), &p), 0);
  present_malloc = malloc;
  EXPECT_EQ(out[0], 0xDEADBEEFu);
  ASSERT_EQ(present_scale_crt(L, pic.data(), out.data(), &p), 1);
  EXPECT_EQ(out[0], 0xFFFFFFu);
  EXPECT_EQ(out[w], 0xCBCBCBu);
  present_crt_free(&p);
}

TEST(CrtRow, ConvertsIntoAnotherBufferOrInPlace) {
  const PresentLayout L = {1, 1, 1, 1, 0, 0, 1, 1};
  CrtPattern p{};
  present_crt_set(&p, &L, 1, 1, 0);  // builds the tables
  const uint32_t in[] = {0xFFFFFF, 0xCBCBCB, 0xCBCBCB, 0x808080};
  uint32_t out[4];
  present_crt_row(in, out, 4, 139);
  EXPECT_EQ(std::vector<uint32_t>(out, out + 4),
            (std::vector<uint32_t>{0xCBCBCB, 0xA4A4A4, 0xA4A4A4, 0x696969}));
  uint32_t same[] = {0x000000, 0x000000, 0xFFFFFF};
  present_crt_row(same, same, 3, 255);
  EXPECT_EQ(std::vector<uint32_t>(same, same + 3), (std::vector<uint32_t>{0x010101, 0x010101, 0xFFFFFF}));
  present_crt_free(&p);
}

}  // namespace
