// Placing the picture in the view: whole multiples, fit, the 4:3 shape, centring and device pixels.
#include <gtest/gtest.h>

#include "app/present/present.h"

namespace {

// One placement: the view and picture sizes passed to present_layout, the fit and aspect flags as
// given, and every field expected back.
struct LayoutCase {
  const char* what;
  int dst_w, dst_h, src_w, src_h, fit, aspect;
  PresentLayout want;  // dst_w, dst_h, src_w, src_h, x_off, y_off, out_w, out_h
};

// For the first row, the whole multiple is min(1920/320, 1080/200) = 5, giving 1600x1000 at
// ((1920-1600)/2, (1080-1000)/2) = (160, 40). With the 4:3 shape the picture counts as 320x240,
// and min(6, 4) = 4 gives 1280x960. When no multiple fits, as in 300x180, the fit result is used:
// 180 high gives 180*320/200 = 288 wide.
const LayoutCase kLayouts[] = {
    {"integer in full HD", 1920, 1080, 320, 200, 0, 0, {1920, 1080, 320, 200, 160, 40, 1600, 1000}},
    {"integer 4:3 in full HD", 1920, 1080, 320, 200, 0, 1, {1920, 1080, 320, 200, 320, 60, 1280, 960}},
    {"fit in full HD", 1920, 1080, 320, 200, 1, 0, {1920, 1080, 320, 200, 96, 0, 1728, 1080}},
    {"fit 4:3 in full HD", 1920, 1080, 320, 200, 1, 1, {1920, 1080, 320, 200, 240, 0, 1440, 1080}},
    {"picture wider than the view", 300, 180, 320, 200, 0, 0, {300, 180, 320, 200, 6, 0, 288, 180}},
    {"2x misses in height by one", 640, 399, 320, 200, 0, 0, {640, 399, 320, 200, 160, 99, 320, 200}},
    {"4:3 with only 1x fitting", 639, 480, 320, 200, 0, 1, {639, 480, 320, 200, 159, 120, 320, 240}},
    {"no multiple fits in height", 640, 150, 320, 200, 0, 0, {640, 150, 320, 200, 200, 0, 240, 150}},
    {"fit in a tall area rounds up", 401, 1000, 320, 200, 1, 0, {401, 1000, 320, 200, 0, 374, 401, 251}},
    {"fit 4:3 in a tall area, half rounds",
     1200,
     2000,
     320,
     200,
     1,
     1,
     {1200, 2000, 320, 200, 0, 550, 1200, 900}},
    {"4:3 height is rounded down", 640, 482, 320, 201, 0, 1, {640, 482, 320, 201, 0, 0, 640, 482}},
    {"largest picture", 1920, 1080, 384, 300, 0, 0, {1920, 1080, 384, 300, 384, 90, 1152, 900}},
    {"fit result below 1 becomes 1", 1, 1000, 320, 100, 0, 0, {1, 1000, 320, 100, 0, 499, 1, 1}},
    {"sizes below 2 become 1", 0, -5, 0, 1, 0, 0, {1, 1, 1, 1, 0, 0, 1, 1}},
    {"fit of a picture that fills the area", 320, 200, 320, 200, 1, 0, {320, 200, 320, 200, 0, 0, 320, 200}},
};

TEST(PresentLayout, PlacesThePictureAsTheRulesSay) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.what);
    PresentLayout L;
    // Filling the record with 0x55 bytes first makes a field that present_layout leaves unwritten
    // fail its check instead of passing by chance.
    memset(&L, 0x55, sizeof L);
    present_layout(&L, c.dst_w, c.dst_h, c.src_w, c.src_h, c.fit, c.aspect);
    EXPECT_EQ(L.dst_w, c.want.dst_w);
    EXPECT_EQ(L.dst_h, c.want.dst_h);
    EXPECT_EQ(L.src_w, c.want.src_w);
    EXPECT_EQ(L.src_h, c.want.src_h);
    EXPECT_EQ(L.x_off, c.want.x_off);
    EXPECT_EQ(L.y_off, c.want.y_off);
    EXPECT_EQ(L.out_w, c.want.out_w);
    EXPECT_EQ(L.out_h, c.want.out_h);
  }
}

// Only zero counts as off. Fit 7 and aspect -1 place the picture as 1 and 1 do, which is fit with
// 4:3 in full HD, 1440 wide.
TEST(PresentLayout, FitAndAspectFlagsAreAnyNonZeroValue) {
  PresentLayout a, b;
  present_layout(&a, 1920, 1080, 320, 200, 7, -1);
  present_layout(&b, 1920, 1080, 320, 200, 1, 1);
  EXPECT_EQ(a.out_w, b.out_w);
  EXPECT_EQ(a.out_h, b.out_h);
  EXPECT_EQ(a.out_w, 1440);
}

// This covers areas from 1 to 699 each way with all four flag combinations. The picture is at
// least 1x1 and never larger than the area. It is centred with the spare space halved and rounded
// down, so 5 spare columns give an offset of 2.
TEST(PresentLayout, KeepsItsInvariantsOverManyAreas) {
  for (int fit = 0; fit < 2; ++fit)
    for (int aspect = 0; aspect < 2; ++aspect)
      for (int dw = 1; dw < 700; dw += 37)
        for (int dh = 1; dh < 700; dh += 29) {
          PresentLayout L;
          present_layout(&L, dw, dh, 320, 200, fit, aspect);
          ASSERT_GE(L.out_w, 1);
          ASSERT_GE(L.out_h, 1);
          ASSERT_LE(L.out_w, L.dst_w);
          ASSERT_LE(L.out_h, L.dst_h);
          ASSERT_EQ(L.x_off, (L.dst_w - L.out_w) / 2);
          ASSERT_EQ(L.y_off, (L.dst_h - L.out_h) / 2);
        }
}

struct DeviceCase {
  double points, scale;
  int want;
};

TEST(PresentDevice, RoundsToNearestWithHalvesAwayFromZero) {
  const DeviceCase cases[] = {
      {960, 2, 1920}, {540, 2, 1080}, {100.5, 1, 101}, {100.4, 1, 100},       {333, 1.5, 500},
      {0.5, 1, 1},    {-0.5, 1, -1},  {0, 2, 0},       {1e12, 1, 2147483647},
  };
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(c.points);
    EXPECT_EQ(present_device(c.points, c.scale), c.want);
  }
}

}  // namespace
