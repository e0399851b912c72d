// Nearest-neighbour scaling at pixel centres, pixel by pixel, with the margins cleared.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/present/present.h"

namespace {

// Each source pixel has a distinct value, so every output pixel shows where it came from; JUNK
// marks pixels the scaler never wrote.
constexpr uint32_t A = 0x0A0A0A, B = 0x0B0B0B, C = 0x0C0C0C, D = 0x0D0D0D, E = 0x0E0E0E, F = 0x0F0F0F;
constexpr uint32_t JUNK = 0xDEADBEEF;
const uint32_t kPicture[] = {A, B, C, D, E, F};  // 3 x 2

// The target is pre-filled with JUNK, so a pixel that is neither picture nor cleared margin shows
// up in the comparison; each call must report success with 1.
std::vector<uint32_t> scale(const PresentLayout& L, const uint32_t* src) {
  std::vector<uint32_t> dst(static_cast<size_t>(L.dst_w) * L.dst_h, JUNK);
  EXPECT_EQ(present_scale(L, src, dst.data()), 1);
  return dst;
}

TEST(PresentScale, WholeMultipleWithMarginsOnAllSides) {
  PresentLayout L;
  // 11/3 = 3 and 8/2 = 4, so the multiple is 3, and the 2 spare columns and rows split into
  // 1-pixel margins.
  present_layout(&L, 11, 8, 3, 2, 0, 0);  // 3x: 9 x 6 at (1, 1)
  ASSERT_EQ(L.out_w, 9);
  ASSERT_EQ(L.x_off, 1);
  ASSERT_EQ(L.y_off, 1);
  const std::vector<uint32_t> want = {
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
      0, A, A, A, B, B, B, C, C, C, 0,  //
      0, A, A, A, B, B, B, C, C, C, 0,  //
      0, A, A, A, B, B, B, C, C, C, 0,  //
      0, D, D, D, E, E, E, F, F, F, 0,  //
      0, D, D, D, E, E, E, F, F, F, 0,  //
      0, D, D, D, E, E, E, F, F, F, 0,  //
      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
  };
  EXPECT_EQ(scale(L, kPicture), want);
}

// Fitting 3x2 into 5x5 gives 5 wide and 5*2/3 = 3.33, so 3 high, leaving one blank row above and
// below.
TEST(PresentScale, FitSamplesUnderEachPixelCentre) {
  PresentLayout L;
  present_layout(&L, 5, 5, 3, 2, 1, 0);  // 5 x 3 at (0, 1)
  ASSERT_EQ(L.out_w, 5);
  ASSERT_EQ(L.out_h, 3);
  ASSERT_EQ(L.y_off, 1);
  // Columns floor((2i+1)*3/10) = 0 0 1 2 2; rows floor((2j+1)*2/6) = 0 1 1.
  const std::vector<uint32_t> want = {
      0, 0, 0, 0, 0,  //
      A, A, B, C, C,  //
      D, D, E, F, F,  //
      D, D, E, F, F,  //
      0, 0, 0, 0, 0,  //
  };
  EXPECT_EQ(scale(L, kPicture), want);
}

TEST(PresentScale, ShrinkingTakesThePixelsUnderTheCentres) {
  uint32_t src[16];
  for (uint32_t i = 0; i < 16; ++i) src[i] = i;
  // This hand-built record shrinks a 4x4 picture to fill a 2x2 target with no margins.
  const PresentLayout L = {2, 2, 4, 4, 0, 0, 2, 2};
  // Columns and rows floor((2i+1)*4/4) = 1 3.
  EXPECT_EQ(scale(L, src), (std::vector<uint32_t>{5, 7, 13, 15}));
}

// 960 / 320 = 3, so output column i must hold source column i / 3, with no column dropped or used
// four times.
TEST(PresentScale, TripledColumnsUseEachSourceColumnThreeTimes) {
  std::vector<uint32_t> src(320);
  for (uint32_t i = 0; i < 320; ++i) src[i] = i;
  const PresentLayout L = {960, 1, 320, 1, 0, 0, 960, 1};
  const std::vector<uint32_t> out = scale(L, src.data());
  for (uint32_t i = 0; i < 960; ++i) ASSERT_EQ(out[i], i / 3) << i;
}

// Row j samples floor((2j+1)*200/480), so every 5 source rows spread over 6 output rows and one of
// each five repeats. j = 2 gives 2.08 and j = 3 gives 2.92, both row 2.
TEST(PresentScale, FourThreeRowsShowEveryFifthSourceRowTwice) {
  std::vector<uint32_t> src(200);
  for (uint32_t i = 0; i < 200; ++i) src[i] = i;
  const PresentLayout L = {1, 240, 1, 200, 0, 0, 1, 240};
  const std::vector<uint32_t> out = scale(L, src.data());
  std::vector<int> shown(200, 0);
  for (int j = 0; j < 240; ++j) {
    ASSERT_LT(out[j], 200u);
    ++shown[out[j]];
  }
  for (int r = 0; r < 200; ++r) EXPECT_EQ(shown[r], r % 5 == 2 ? 2 : 1) << "source row " << r;
  // Rows come in order and 2 is the first doubled one: output 2 and 3 both show source row 2.
  EXPECT_EQ(out[0], 0u);
  EXPECT_EQ(out[2], 2u);
  EXPECT_EQ(out[3], 2u);
  EXPECT_EQ(out[239], 199u);
}

// An allocator that always fails, used to reach present_scale's allocation failure path.
void* refuse(size_t) { return nullptr; }

TEST(PresentScale, AFailedColumnMapDrawsNothingAndTheNextCallTriesAgain) {
  // Wider than any column map made so far, so that the map must grow (also when the test repeats).
  static int runs;
  const int w = 100000 + 1000 * runs++;
  std::vector<uint32_t> src(2, 0x123456);
  std::vector<uint32_t> dst(w, JUNK);
  const PresentLayout L = {w, 1, 2, 1, 0, 0, w, 1};
  // The failing allocator is used only for the first call, which returns 0 and leaves both ends of
  // the target as JUNK. malloc is restored before the second call, which must then build the map
  // and draw.
  present_malloc = refuse;
  EXPECT_EQ(present_scale(L, src.data(), dst.data()), 0);
  present_malloc = malloc;
  EXPECT_EQ(dst[0], JUNK);
  EXPECT_EQ(dst[w - 1], JUNK);
  EXPECT_EQ(present_scale(L, src.data(), dst.data()), 1);
  EXPECT_EQ(dst[0], 0x123456u);
  EXPECT_EQ(dst[w - 1], 0x123456u);
}

}  // namespace
