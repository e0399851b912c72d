// Sprite frames drawn into the back bitmap by R_04abde, pixel for pixel against the reference drawing
// made from the frame's pixels: every image kind at every shift, inside the window and cut by it on
// each side, mirrored and not.
#include <gtest/gtest.h>

#include <functional>

#include "machine/cpu.h"
#include "tests/game/draw_check.h"

namespace {

using draw::Box;
using draw::Frame;
using draw::Scene;

struct Kind {
  const char* name;
  int kind, flags;
};

const Kind kMaskedKinds[] = {
    {"masked, two colour planes", 0x00, 0x10},
    {"masked, three colour planes", 0x00, 0x20},
    {"masked, four planes", 0x00, 0x00},
    {"masked, five planes", 0x10, 0x00},
};
const Kind kOpaqueKinds[] = {
    {"opaque, two colour planes", 0x02, 0x10},
    {"opaque, three colour planes", 0x02, 0x20},
    {"opaque, four planes", 0x02, 0x00},
    {"opaque, five planes", 0x12, 0x00},
};

// Where a frame of w x h goes at shift s, and the window it is clipped to.
struct Placement {
  int sx, sy;
  Box clip;
};
struct Cut {
  const char* name;
  std::function<Placement(int s, int w, int h)> place;
};

const Box kScreen{0, 0, 319, 199};

const Cut kCuts[] = {
    {"inside the window",
     [](int s, int, int) {
       return Placement{96 + s, 60, kScreen};
     }},
    {"cut on the left",
     [](int s, int, int) {
       return Placement{96 + s, 60, {96 + s + 21, 0, 319, 199}};
     }},
    {"cut on the right",
     [](int s, int w, int) {
       return Placement{96 + s, 60, {0, 0, 96 + s + w - 20, 199}};
     }},
    {"cut at the top",
     [](int s, int, int) {
       return Placement{96 + s, 60, {0, 63, 319, 199}};
     }},
    {"cut at the bottom",
     [](int s, int, int h) {
       return Placement{96 + s, 60, {0, 0, 319, 60 + h - 5}};
     }},
    {"off the left edge",
     [](int s, int, int) {
       return Placement{-24 + s, 60, kScreen};
     }},
    {"off the right edge",
     [](int s, int w, int) {
       return Placement{320 - w + 1 + s, 60, kScreen};
     }},
    {"off the top-left corner",
     [](int s, int, int) {
       return Placement{-16 + s, -3, kScreen};
     }},
    {"off the bottom edge",
     [](int s, int, int h) {
       return Placement{96 + s, 200 - h + 4, kScreen};
     }},
    {"window inside the frame",
     [](int s, int w, int h) {
       return Placement{96 + s, 60, {96 + s + 9, 62, 96 + s + w - 7, 60 + h - 3}};
     }},
    {"window ending in the frame's last column",
     [](int s, int w, int) {
       int x2u = 96 + s + w - 1;
       return Placement{96 + s, 60, {0, 0, std::max(x2u & ~15, x2u - 7), 199}};
     }},
};

struct Size {
  int width, height, blank;
};
const Size kSizes[] = {{48, 13, 5}, {16, 7, 0}, {32, 9, 3}};

// Every cut at every shift, mirrored and not, for each kind and size.
void every_case(const Kind (&kinds)[4]) {
  Scene s;
  draw::Picture background = draw::pattern_picture(1);
  uint32_t seed = 1;
  for (const Kind& k : kinds)
    for (const Size& z : kSizes) {
      Frame f = draw::make_frame(k.kind, k.flags, z.width, z.height, seed++, z.blank);
      for (const Cut& c : kCuts)
        for (int shift = 0; shift < 16; shift++)
          for (uint8_t mirror : {uint8_t(0), uint8_t(1)}) {
            Placement p = c.place(shift, z.width, z.height);
            ASSERT_TRUE(draw::drawn_as_reference(s, background, f, p.sx, p.sy, p.clip, mirror))
                << k.name << ", " << z.width << "x" << z.height << ", " << c.name << ", shift " << shift
                << (mirror ? ", mirrored" : "");
          }
    }
}

TEST(MaskedImages, EveryKindShiftCutAndMirror) { every_case(kMaskedKinds); }

TEST(OpaqueImages, EveryKindShiftCutAndMirror) { every_case(kOpaqueKinds); }

// The clipped box is left in g_bbox, whatever path draws.
TEST(DrawNode, LeavesTheClippedBoxInBbox) {
  Scene s;
  Frame f = draw::make_frame(0, 0, 48, 13, 3);
  struct Case {
    int sx, sy;
    Box clip, want;
  };
  const Case cases[] = {
      {100, 50, kScreen, {100, 50, 147, 62}},
      {-7, -2, kScreen, {0, 0, 40, 10}},
      {300, 190, kScreen, {300, 190, 319, 199}},
      {100, 50, {110, 55, 120, 58}, {110, 55, 120, 58}},
  };
  for (const Case& c : cases) {
    s.frame(f);
    s.node(c.sx, c.sy);
    s.clip(c.clip);
    ASSERT_EQ(s.draw().end, fx::CallEnd::Returned);
    Box b = s.bbox();
    EXPECT_EQ(b.x1, c.want.x1);
    EXPECT_EQ(b.y1, c.want.y1);
    EXPECT_EQ(b.x2, c.want.x2);
    EXPECT_EQ(b.y2, c.want.y2);
  }
}

// A frame one pixel beyond the window on any side draws nothing, leaves g_bbox and changes no register
// but D0-D3 and A2; touching the window with one pixel draws.
TEST(DrawNode, RejectsFramesOutsideTheWindowAndDrawsOnesTouchingIt) {
  Scene s;
  Frame f = draw::make_frame(2, 0, 32, 10, 4);  // opaque: every pixel shows
  const Box window{100, 50, 200, 120};
  draw::Picture background = draw::pattern_picture(2);
  struct Case {
    int sx, sy;
    bool drawn;
  };
  const Case cases[] = {
      {201, 60, false},   // sx = x2 + 1
      {100, 121, false},  // sy = y2 + 1
      {68, 60, false},    // right edge x1 - 1
      {120, 40, false},   // bottom edge y1 - 1
      {200, 60, true},    // sx = x2
      {120, 120, true},   // sy = y2
      {69, 60, true},     // right edge = x1
      {120, 41, true},    // bottom edge = y1
  };
  for (const Case& c : cases) {
    s.put(Scene::back, background);
    s.frame(f);
    s.node(c.sx, c.sy);
    s.clip(window);
    const uint16_t marker[4] = {0x1111, 0x2222, 0x3333, 0x4444};
    for (int k = 0; k < 4; k++) s.m().ww(addr::g_bbox + 2 * uint32_t(k), marker[k]);
    ASSERT_EQ(s.draw().end, fx::CallEnd::Returned);
    draw::Picture want = background;
    draw::reference_draw(want, f, c.sx, c.sy, window, false);
    EXPECT_EQ(s.compare(Scene::back, want), "") << c.sx << "," << c.sy;
    EXPECT_EQ(want != background, c.drawn) << c.sx << "," << c.sy;
    if (c.drawn) continue;
    for (int k = 0; k < 4; k++) EXPECT_EQ(s.m().rw(addr::g_bbox + 2 * uint32_t(k)), marker[k]);
    for (int k = 4; k < 8; k++) EXPECT_EQ(M.D[k], 0xD0D0D000u + uint32_t(k)) << "D" << k;
    EXPECT_EQ(M.A[0], Scene::kNode);
    for (int k : {1, 3, 4, 5, 6}) EXPECT_EQ(M.A[k], 0xA0A0A000u + uint32_t(k)) << "A" << k;
  }
}

// Kinds without a drawing path: palette frames and composites (negative kinds) return before the clip
// test; an alias (3) or any other kind below $80 returns after g_bbox is written.
TEST(DrawNode, KindsWithoutAPathDrawNothing) {
  Scene s;
  draw::Picture background = draw::pattern_picture(3);
  struct Case {
    int kind;
    bool bbox_written;
  };
  const Case cases[] = {{0x03, true},  {0x05, true},  {0x11, true}, {0x7F, true},
                        {0xFE, false}, {0x80, false}, {0xFF, false}};
  for (const Case& c : cases) {
    Frame f;
    f.kind = c.kind;
    f.width = 24;  // words +2 and +4: 23 and 9
    f.height = 10;
    s.put(Scene::back, background);
    s.frame(f);
    s.node(-5, 30);
    s.clip(kScreen);
    for (int k = 0; k < 4; k++) s.m().ww(addr::g_bbox + 2 * uint32_t(k), 0x7777);
    ASSERT_EQ(s.draw().end, fx::CallEnd::Returned);
    EXPECT_EQ(s.compare(Scene::back, background), "") << c.kind;
    Box b = s.bbox();
    if (c.bbox_written) {
      EXPECT_EQ(b.x1, 0);
      EXPECT_EQ(b.y1, 30);
      EXPECT_EQ(b.x2, 18);
      EXPECT_EQ(b.y2, 39);
    } else {
      EXPECT_EQ(b.x1, 0x7777);
      EXPECT_EQ(b.y2, 0x7777);
    }
  }
}

// Any non-zero flag byte mirrors, whatever its sign.
TEST(DrawNode, AnyNonZeroFlagByteMirrors) {
  Scene s;
  draw::Picture background = draw::pattern_picture(4);
  for (int kind : {0x00, 0x02})
    for (uint8_t flag : {uint8_t(0x01), uint8_t(0x80), uint8_t(0xFF)}) {
      Frame f = draw::make_frame(kind, 0, 32, 8, 5, 6);
      EXPECT_TRUE(draw::drawn_as_reference(s, background, f, 37, 20, kScreen, flag))
          << kind << " " << int(flag);
    }
}

// A frame with a mask plane: the mask plane decides what shows, not the colour planes.
TEST(MaskedImages, TheMaskPlaneDecides) {
  Scene s;
  draw::Picture background = draw::pattern_picture(5);
  for (int flags : {0x10, 0x20}) {
    Frame f = draw::make_frame(0, flags, 32, 6, 6);
    // Column 3: colour 1 without the mask bit (transparent); column 5: colour 0 with it (drawn as 0).
    for (int y = 0; y < f.height; y++) {
      f.px[size_t(y) * 32 + 3] = 1;
      f.px[size_t(y) * 32 + 5] = 8;
    }
    for (int shift : {0, 7})
      EXPECT_TRUE(draw::drawn_as_reference(s, background, f, 64 + shift, 30, kScreen)) << flags;
    // The reference has them so: background at column 3, colour 0 at column 5.
    draw::Picture want = background;
    draw::reference_draw(want, f, 64, 30, kScreen, false);
    EXPECT_EQ(want[30 * 320 + 67], background[30 * 320 + 67]);
    EXPECT_EQ(want[30 * 320 + 69], 0);
  }
}

// Over a background of colour 31, a four-plane frame with two colour planes clears planes 2-4 under its
// mask; a four-plane frame never reads a fifth plane and clears plane 4.
TEST(MaskedImages, PlanesTheFrameLacksAreCleared) {
  Scene s;
  draw::Picture white(size_t(draw::kWidth) * draw::kHeight, 31);
  for (const Kind& k : kMaskedKinds) {
    Frame f = draw::make_frame(k.kind, k.flags, 48, 10, 7);
    ASSERT_TRUE(draw::drawn_as_reference(s, white, f, 50, 50, kScreen)) << k.name;
    draw::Picture got = s.get(Scene::back);
    int limit = k.kind == 0x10 ? 31 : k.flags & 0x10 ? 3 : k.flags & 0x20 ? 7 : 15;
    for (int y = 50; y < 60; y++)
      for (int x = 50; x < 98; x++) {
        uint8_t c = got[size_t(y) * 320 + size_t(x)];
        EXPECT_TRUE(c == 31 || c <= limit) << k.name << " at " << x << "," << y << ": " << int(c);
      }
  }
}

// A five-plane frame is five colour planes, whatever its flags byte says: its mask is built from all
// five planes and all five are drawn.
TEST(MaskedImages, FivePlaneFramesIgnoreTheMaskFlags) {
  Scene s;
  draw::Picture background = draw::pattern_picture(6);
  for (int flags : {0x10, 0x20, 0x30}) {
    Frame f = draw::make_frame(0x10, flags, 32, 8, 8);
    // A pixel whose only bit is in plane 3, and one whose only bit is in plane 4.
    f.px[2] = 8;
    f.px[4] = 16;
    for (uint8_t mirror : {uint8_t(0), uint8_t(1)}) {
      EXPECT_TRUE(draw::drawn_as_reference(s, background, f, 33, 40, kScreen, mirror)) << flags;
      draw::Picture got = s.get(Scene::back);
      EXPECT_EQ(got[40 * 320 + (mirror ? 33 + 29 : 35)], 8) << flags;
      EXPECT_EQ(got[40 * 320 + (mirror ? 33 + 27 : 37)], 16) << flags;
    }
  }
}

// Filled boxes in every colour, clipped to the pixel.
TEST(FilledBoxes, EveryColourClippedToThePixel) {
  Scene s;
  draw::Picture background = draw::pattern_picture(7);
  struct Case {
    int sx, sy, w, h;
    Box clip;
  };
  const Case cases[] = {
      {100, 50, 40, 10, kScreen},             // several columns
      {103, 50, 9, 5, kScreen},               // inside one column: one word, both masks
      {-5, -3, 30, 12, kScreen},              // off the top-left corner
      {300, 190, 40, 20, kScreen},            // off the bottom-right corner
      {100, 50, 60, 30, {117, 55, 141, 70}},  // the window inside the box
      {112, 50, 16, 4, kScreen},              // exactly one column
  };
  int n = 0;
  for (int kind : {0x01, 0x13})
    for (int colour = 0; colour < 32; colour++)
      for (const Case& c : cases) {
        Frame f;
        f.kind = kind;
        f.flags = colour | (n++ % 8) << 5;  // bits 5-7 are not the colour
        f.width = c.w;
        f.height = c.h;
        ASSERT_TRUE(draw::drawn_as_reference(s, background, f, c.sx + colour % 3, c.sy, c.clip))
            << "kind " << kind << ", colour " << colour << ", at " << c.sx << "," << c.sy;
      }
}

}  // namespace
