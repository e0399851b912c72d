// The sprite drawer's chip scratch: a mirrored draw reads a mirrored copy in g_mirror_buffer or mirrors
// the frame in place and back, and a mask built in g_mask_buffer never runs past the chip block. Each
// case is also drawn against the reference drawing.
#include <gtest/gtest.h>

#include "machine/cpu.h"
#include "tests/game/draw_check.h"

namespace {

using draw::Box;
using draw::Frame;
using draw::Scene;

const Box kScreen{0, 0, 319, 199};
constexpr uint32_t kNoCopy = 0x00C0FFEE;  // g_mirror_planes before the draw

struct Mirroring {
  const char* name;
  int kind, width, height, sx;
  Box clip;
  bool copy;  // a mirrored copy is made (else the frame is mirrored in place and back)
};

// The blit's bytes a plane, 2 x words x rows, decide below 1400 for four-plane frames; a copy takes
// 4 x n x rows bytes, n the bytes a copy row holds, and must fit the mirror buffer's 6000.
const Mirroring kMirrorings[] = {
    // 6 words x 116 rows = 1392 bytes a plane (n = 12: the frame ends in the last column).
    {"below 1400 bytes a plane", 0x00, 96, 116, 0, kScreen, true},
    // 7 words x 100 rows = 1400.
    {"1400 bytes a plane", 0x00, 112, 100, 0, kScreen, false},
    {"1400 bytes a plane, opaque", 0x02, 112, 100, 0, kScreen, false},
    {"a small five-plane frame", 0x10, 32, 8, 5, kScreen, false},
    {"a small five-plane frame, opaque", 0x12, 32, 8, 5, kScreen, false},
    // 3 words x 200 rows = 1200 bytes a plane, but the frame goes on past the last column: n = 8, and a
    // copy would take 6400 bytes.
    {"a copy that would not fit", 0x00, 64, 200, 0, {0, 0, 47, 199}, false},
    {"a copy that would not fit, opaque", 0x02, 64, 200, 0, {0, 0, 47, 199}, false},
    // 4 words x 150 rows = 1200, n = 10: a copy of exactly 6000 bytes; one row more does not fit.
    {"a copy that just fits", 0x00, 80, 150, 0, {0, 0, 63, 199}, true},
    {"a copy one row too long", 0x00, 80, 151, 0, {0, 0, 63, 199}, false},
};

TEST(Mirroring, CopiesSmallDrawsAndMirrorsTheOthersInPlace) {
  for (const Mirroring& c : kMirrorings) {
    Scene s;
    Frame f = draw::make_frame(c.kind, 0, c.width, c.height, 11, 9);
    s.m().wl(addr::g_mirror_planes, kNoCopy);
    ASSERT_TRUE(draw::drawn_as_reference(s, draw::pattern_picture(8), f, c.sx, 0, c.clip, 1)) << c.name;
    if (c.copy) {
      EXPECT_EQ(s.m().rl(addr::g_mirror_planes), Scene::kMirrorBuffer) << c.name;
      EXPECT_FALSE(s.mirror_buffer_untouched()) << c.name;
    } else {
      EXPECT_EQ(s.m().rl(addr::g_mirror_planes), kNoCopy) << c.name;
      EXPECT_TRUE(s.mirror_buffer_untouched()) << c.name;
    }
  }
}

// The copy's layout at every shift and horizontal cut: the frame begins at, left of, or 16 and more
// pixels left of the first blitted column, and ends inside the last one or goes on past it.
TEST(Mirroring, CopiesAtEveryShiftAndCut) {
  Scene s;
  draw::Picture background = draw::pattern_picture(9);
  Frame f = draw::make_frame(0x00, 0, 64, 12, 12, 7);
  Frame o = draw::make_frame(0x02, 0x20, 64, 12, 13, 7);
  const int lefts[] = {0, 3, 17, 40};   // window x1 past sx
  const int rights[] = {0, 5, 20, 33};  // window x2 before the frame's right edge
  for (int shift = 0; shift < 16; shift++)
    for (int l : lefts)
      for (int r : rights)
        for (const Frame* fr : {&f, &o}) {
          if (l > 63 - r) continue;  // an empty window: the renderer never draws into one
          int sx = 80 + shift;
          Box clip{sx + l, 10, sx + 63 - r, 30};
          s.m().wl(addr::g_mirror_planes, kNoCopy);
          ASSERT_TRUE(draw::drawn_as_reference(s, background, *fr, sx, 12, clip, 1))
              << "kind " << fr->kind << ", shift " << shift << ", window " << l << " " << r;
          EXPECT_EQ(s.m().rl(addr::g_mirror_planes), Scene::kMirrorBuffer);
        }
}

// Masks built from the planes of frames as wide as the screen: at a shift of 0, 199 rows of 40 bytes
// and one of 40, 8000 bytes, end exactly at the chip block's end; at a shift, each row takes a word
// more and the last row's end would lie 2 bytes past it, so the draw goes in bands.
TEST(Masks, AMaskThatWouldPassTheChipBlockIsDrawnInBands) {
  for (int kind : {0x00, 0x10})
    for (int shift : {0, 1, 9})
      for (uint8_t mirror : {uint8_t(0), uint8_t(1)}) {
        Scene s;
        Frame f = draw::make_frame(kind, 0, 320, 200, 14, 0);
        EXPECT_TRUE(draw::drawn_as_reference(s, draw::pattern_picture(10), f, shift, 0, kScreen, mirror))
            << "kind " << kind << ", shift " << shift << (mirror ? ", mirrored" : "");
      }
}

// With less room behind g_mask_buffer (here g_mirror_buffer placed so that the chip block would end
// 2000 bytes after g_mask_buffer) a screen-wide mask goes in four or five bands, and nothing past that
// end is written.
TEST(Masks, ManyBandsWhenTheRoomIsSmall) {
  for (int kind : {0x00, 0x10})
    for (int shift : {0, 1, 9})
      for (uint8_t mirror : {uint8_t(0), uint8_t(1)}) {
        Scene s;
        s.m().wl(addr::g_mirror_buffer, Scene::kMaskBuffer + 2000 - 6000);
        Frame f = draw::make_frame(kind, 0, 320, 200, 16, 0);
        EXPECT_TRUE(draw::drawn_as_reference(s, draw::pattern_picture(12), f, shift, 0, kScreen, mirror))
            << "kind " << kind << ", shift " << shift << (mirror ? ", mirrored" : "");
        EXPECT_TRUE(s.mirror_buffer_untouched());
      }
}

}  // namespace
