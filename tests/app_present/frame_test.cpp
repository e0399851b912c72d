// One presentation without the window system: device pixels, the layout, the image handed over, the
// scanline path with its buffer and its pattern, and what a failure leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/present/present.h"
#include "app/present/present_crt.h"

namespace {

PresentView window(double w, double h, double scale = 1) { return PresentView{w, h, scale, 0, 0, 0, 0}; }

PresentView on_screen(double w, double h, double sw, double sh, double ss = 1) {
  return PresentView{w, h, 1, 1, sw, sh, ss};
}

struct FrameTest : ::testing::Test {
  std::vector<uint32_t> pic = std::vector<uint32_t>(320 * 200, 0xFFFFFF);
  PresentImage img{};
  void SetUp() override {
    present_crt_free(&g_crt);
    present_malloc = malloc;
  }
  void TearDown() override {
    present_crt_free(&g_crt);
    present_malloc = malloc;
  }
};

TEST_F(FrameTest, WithoutScanlinesTheWindowGetsThePictureItselfAndItsPlace) {
  ASSERT_EQ(present_frame(pic.data(), 320, 200, window(1920, 1080), {0, 1, 0}, &img), 1);
  EXPECT_EQ(img.pixels, pic.data());
  EXPECT_EQ(img.width, 320);
  EXPECT_EQ(img.height, 200);
  EXPECT_EQ(g_layout.out_w, 1280);
  EXPECT_EQ(g_layout.out_h, 960);
  EXPECT_DOUBLE_EQ(img.x, 320);
  EXPECT_DOUBLE_EQ(img.y, 60);
  EXPECT_DOUBLE_EQ(img.w, 1280);
  EXPECT_DOUBLE_EQ(img.h, 960);
}

TEST_F(FrameTest, TheBackingScaleMakesDevicePixelsAndThePlaceIsInPoints) {
  ASSERT_EQ(present_frame(pic.data(), 320, 200, window(960, 540, 2), {0, 0, 0}, &img), 1);
  EXPECT_EQ(g_layout.dst_w, 1920);
  EXPECT_EQ(g_layout.dst_h, 1080);
  EXPECT_EQ(g_layout.out_w, 1600);
  EXPECT_EQ(g_layout.out_h, 1000);
  EXPECT_EQ(g_layout.x_off, 160);
  EXPECT_EQ(g_layout.y_off, 40);
  EXPECT_DOUBLE_EQ(img.x, 80);
  EXPECT_DOUBLE_EQ(img.y, 20);
  EXPECT_DOUBLE_EQ(img.w, 800);
  EXPECT_DOUBLE_EQ(img.h, 500);
}

TEST_F(FrameTest, AScaleNotAboveZeroCountsAsOne) {
  ASSERT_EQ(present_frame(pic.data(), 320, 200, window(640, 400, 0), {0, 0, 0}, &img), 1);
  EXPECT_EQ(g_layout.dst_w, 640);
  EXPECT_EQ(g_layout.out_w, 640);
  EXPECT_DOUBLE_EQ(img.w, 640);
}

TEST_F(FrameTest, NothingToShowLeavesEverythingAsItWas) {
  ASSERT_EQ(present_frame(pic.data(), 320, 200, window(640, 400), {0, 0, 0}, &img), 1);
  const PresentLayout before = g_layout;
  EXPECT_EQ(present_frame(nullptr, 320, 200, window(640, 400), {0, 0, 0}, &img), 0);
  EXPECT_EQ(present_frame(pic.data(), 0, 200, window(640, 400), {0, 0, 0}, &img), 0);
  EXPECT_EQ(present_frame(pic.data(), 320, -1, window(640, 400), {0, 0, 0}, &img), 0);
  EXPECT_EQ(present_frame(pic.data(), 320, 200, window(0, 400), {0, 0, 0}, &img), 0);
  EXPECT_EQ(present_frame(pic.data(), 320, 200, window(640, 0.4), {0, 0, 0}, &img), 0);
  EXPECT_EQ(memcmp(&before, &g_layout, sizeof before), 0);
}

TEST_F(FrameTest, ScanlinesScaleThePictureAndDimAlternateRows) {
  const uint32_t two[] = {0xFFFFFF, 0x000000};
  ASSERT_EQ(present_frame(two, 2, 1, window(5, 3), {0, 0, 1}, &img), 1);
  // 2x: 4 x 2 at (0, 0) in 5 x 3; no screen, so the reference is the buffer's 2 rows for 2 cells.
  EXPECT_EQ(img.pixels, g_client);
  ASSERT_EQ(img.width, 4);
  ASSERT_EQ(img.height, 2);
  EXPECT_DOUBLE_EQ(img.w, 4);
  EXPECT_DOUBLE_EQ(img.h, 2);
  const std::vector<uint32_t> got(img.pixels, img.pixels + 8);
  const std::vector<uint32_t> want = {0xFFFFFF, 0xFFFFFF, 0x010101, 0x010101,
                                      0xCBCBCB, 0xCBCBCB, 0x000000, 0x000000};
  EXPECT_EQ(got, want);
  EXPECT_EQ(g_crt.layout.dst_w, 4);
  EXPECT_EQ(g_crt.layout.x_off, 0);
  EXPECT_EQ(g_layout.dst_w, 5);
}

struct RefCase {
  const char* what;
  double sw, sh, ss;
  int fit, aspect, want;
};

TEST_F(FrameTest, ReferenceHeightIsTheFullScreenHeightOfThePicture) {
  const RefCase cases[] = {
      {"full HD", 1920, 1080, 1, 0, 0, 1000},
      {"full HD, 4:3", 1920, 1080, 1, 0, 1, 960},
      {"full HD, fit", 1920, 1080, 1, 1, 0, 1080},
      {"a doubled 1440 x 900 screen", 1440, 900, 2, 0, 0, 1800},
      {"a doubled 1440 x 900 screen, 4:3", 1440, 900, 2, 0, 1, 1680},
      {"half points round away from zero", 1366, 767.5, 1, 1, 0, 768},
  };
  for (const RefCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(present_ref_height(on_screen(100, 100, c.sw, c.sh, c.ss), 320, 200, {c.fit, c.aspect, 1}),
              c.want);
  }
  EXPECT_EQ(present_ref_height(window(1920, 1080), 320, 200, {0, 0, 1}), 0);
}

TEST_F(FrameTest, APatternIsRebuiltOnlyWhenThePlacedSizeOrTheReferenceChanges) {
  const PresentOptions crt = {0, 0, 1};
  ASSERT_EQ(present_frame(pic.data(), 320, 200, on_screen(640, 400, 1920, 1080), crt, &img), 1);
  ASSERT_EQ(g_crt.valid, 1);
  EXPECT_EQ(g_crt.ref_h, 1000);
  EXPECT_EQ(g_crt.layout.out_h, 400);
  // Mark the built pattern: while it is kept, row 0 comes out black.
  g_crt.levels[0] = 0;
  ASSERT_EQ(present_frame(pic.data(), 320, 200, on_screen(640, 400, 1920, 1080), crt, &img), 1);
  EXPECT_EQ(img.pixels[0], 0u);
  // A larger window with the same placed size only moves the picture.
  ASSERT_EQ(present_frame(pic.data(), 320, 200, on_screen(700, 500, 1920, 1080), crt, &img), 1);
  EXPECT_EQ(g_layout.x_off, 30);
  EXPECT_EQ(g_layout.y_off, 50);
  EXPECT_EQ(img.pixels[0], 0u);
  // Another screen height: a new reference height and a new pattern.
  ASSERT_EQ(present_frame(pic.data(), 320, 200, on_screen(700, 500, 1440, 900, 2), crt, &img), 1);
  EXPECT_EQ(g_crt.ref_h, 1800);
  EXPECT_NE(img.pixels[0], 0u);
  g_crt.levels[0] = 0;
  // Another placed size on the same screen rebuilds it too.
  ASSERT_EQ(present_frame(pic.data(), 320, 200, on_screen(960, 600, 1440, 900, 2), crt, &img), 1);
  EXPECT_EQ(g_crt.layout.out_h, 600);
  EXPECT_EQ(g_crt.ref_h, 1800);
  EXPECT_NE(img.pixels[0], 0u);
  // So does switching to the 4:3 shape, which changes both.
  ASSERT_EQ(present_frame(pic.data(), 320, 200, on_screen(960, 600, 1440, 900, 2), {0, 1, 1}, &img), 1);
  EXPECT_EQ(g_crt.layout.out_h, 480);
  EXPECT_EQ(g_crt.ref_h, 1680);
}

TEST_F(FrameTest, TheScanlinePatternKeepsItsPitchInASmallerWindow) {
  // On a 1000-row full screen the rows go 176, 245, 139, 245, 176; a 400-row window keeps that pitch.
  ASSERT_EQ(present_frame(pic.data(), 320, 200, on_screen(640, 400, 1920, 1080), {0, 0, 1}, &img), 1);
  std::vector<int> lv;
  for (int y = 0; y < 5; ++y) lv.push_back(g_crt.levels[y]);
  EXPECT_EQ(lv, (std::vector<int>{176, 245, 139, 245, 176}));
  // White on a row of level 139 is 0xCBCBCB, on a full row it stays white; each whole row is one value.
  for (int x = 0; x < 640; ++x) ASSERT_EQ(img.pixels[2 * 640 + x], 0xCBCBCBu) << x;
}

TEST_F(FrameTest, TheBufferGrowsAndNeverShrinks) {
  ASSERT_EQ(present_frame(pic.data(), 320, 200, window(1280, 800), {0, 0, 1}, &img), 1);
  const uint32_t* big = g_client;
  const size_t cap = g_client_px;
  EXPECT_GE(cap, 1280u * 800u);
  ASSERT_EQ(present_frame(pic.data(), 320, 200, window(320, 200), {0, 0, 1}, &img), 1);
  EXPECT_EQ(g_client, big);
  EXPECT_EQ(g_client_px, cap);
  EXPECT_EQ(img.width, 320);
}

void* refuse(size_t) { return nullptr; }

// Refuses only allocations of at most this many bytes.
size_t g_refuse_upto;
void* refuse_small(size_t n) { return n <= g_refuse_upto ? nullptr : malloc(n); }

TEST_F(FrameTest, AFailedBufferSkipsThePresentationAndTheNextOneTriesAgain) {
  free(g_client);
  g_client = nullptr;
  g_client_px = 0;
  ASSERT_EQ(present_frame(pic.data(), 320, 200, window(640, 400), {0, 0, 0}, &img), 1);
  const PresentImage before = img;
  present_malloc = refuse;
  EXPECT_EQ(present_frame(pic.data(), 320, 200, window(640, 400), {0, 0, 1}, &img), 0);
  EXPECT_EQ(g_client, nullptr);
  EXPECT_EQ(g_client_px, 0u);
  EXPECT_EQ(img.pixels, before.pixels);
  present_malloc = malloc;
  ASSERT_EQ(present_frame(pic.data(), 320, 200, window(640, 400), {0, 0, 1}, &img), 1);
  EXPECT_EQ(img.pixels, g_client);
  EXPECT_EQ(g_client_px, 640u * 400u);
}

TEST_F(FrameTest, AFailedPatternShowsThePictureWithoutScanlinesAndIsRetried) {
  // Make the buffer and the column map large first, so that only the levels are allocated below.
  ASSERT_EQ(present_frame(pic.data(), 320, 200, window(1920, 1200), {0, 0, 1}, &img), 1);
  g_refuse_upto = 4096;
  present_malloc = refuse_small;
  ASSERT_EQ(present_frame(pic.data(), 320, 200, window(640, 400), {0, 0, 1}, &img), 1);
  EXPECT_EQ(g_crt.valid, 0);
  EXPECT_EQ(img.pixels[640], 0xFFFFFFu);  // row 1 would be dimmed with the pattern
  present_malloc = malloc;
  ASSERT_EQ(present_frame(pic.data(), 320, 200, window(640, 400), {0, 0, 1}, &img), 1);
  EXPECT_EQ(g_crt.valid, 1);
  EXPECT_EQ(img.pixels[640], 0xCBCBCBu);
}

}  // namespace
