// Scenes for the drawing routines: a booted machine with a back, a front and a shown bitmap, the chip
// block's mask and mirror buffers, one sprite node and its frame, all at fixed places in chip memory,
// and a plain model of what a drawing should leave, worked out from the frame's pixels.
//
//   draw::Scene s;
//   s.put(s.back, background);                 // a picture into the bitmap being drawn
//   s.frame(f); s.node(sx, sy, mirror_flag); s.clip({0, 0, 319, 199});
//   s.draw();                                  // R_04abde on the node
//   EXPECT_EQ(s.get(s.back), expected);
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fixture/bytes.h"
#include "tests/fixture/fixture_dir.h"
#include "tests/fixture/headless.h"

namespace draw {

constexpr int kWidth = 320, kHeight = 200;
constexpr uint32_t kPlaneBytes = 8000;

// One colour number (0-31) a pixel, rows of kWidth.
using Picture = std::vector<uint8_t>;

struct Box {
  int x1, y1, x2, y2;  // inclusive
};

// A sprite frame as the loader leaves it. Pixel values carry one bit per frame plane (bit p = plane
// p): four planes for kinds 0, 1, 2, $13, five for $10 and $12. Boxes have no pixels.
struct Frame {
  int kind = 0, flags = 0, width = 16, height = 1;
  std::vector<uint8_t> px;  // width x height, row by row
  int planes() const { return (kind & 0x10) ? 5 : 4; }
  uint8_t at(int x, int y) const { return px[size_t(y) * size_t(width) + size_t(x)]; }
};

// A picture as the five planes of a bitmap, and back.
std::array<fx::Bytes, 5> to_planes(const Picture& pic);
Picture from_planes(const std::array<fx::Bytes, 5>& planes);

// The first pixel where two pictures differ, as text, or "".
std::string first_difference(const Picture& got, const Picture& want);

// The frame header and its planes: kind, flags, width - 1, height - 1, then each plane's rows of
// width / 8 bytes, bit 7 of a byte the leftmost pixel.
fx::Bytes frame_bytes(const Frame& f);

// A frame of the given kind with pixels from a simple generator: about a quarter of them colour 0, the
// others spread over the colours the frame's planes can hold; for frames with a mask plane (flags bit 4
// or 5) plane 3 is the OR of the colour planes, as the loader's converter makes it. The right-most
// `blank` columns are left colour 0, as artwork often leaves them.
Frame make_frame(int kind, int flags, int width, int height, uint32_t seed, int blank = 0);

// A picture with every colour in a pattern that changes from pixel to pixel.
Picture pattern_picture(uint32_t seed);

// What a draw of f at (sx, sy) clipped to clip leaves on pic, worked out pixel by pixel from the frame:
// image frames are clipped exactly to the rows and to whole 16-pixel columns across, show their frame
// pixels mirrored left to right in the same box when `mirrored`, keep colour 0 transparent when masked
// (or take the frame's plane 3 as the mask, for a four-plane frame with flags bit 4 or 5), and clear the
// bitmap planes the frame does not draw; filled boxes are clipped to the pixel. Negative kinds and a
// frame outside the clip window leave the picture alone.
void reference_draw(Picture& pic, const Frame& f, int sx, int sy, Box clip, bool mirrored);

class Scene {
 public:
  // Bitmaps: planes of kPlaneBytes, spaced apart so that the bytes between planes can be watched.
  struct Planes {
    uint32_t plane[5];
  };
  static constexpr Planes back{{0x60000, 0x62000, 0x64000, 0x66000, 0x68000}};
  static constexpr Planes front{{0x70000, 0x72000, 0x74000, 0x76000, 0x78000}};
  static constexpr Planes shown{{0x80000, 0x82000, 0x84000, 0x86000, 0x88000}};
  static constexpr uint32_t kBackList = 0x5F000, kFrontList = 0x5F100;
  // The chip block of the start-up: mask buffer at +$120, mirror buffer at +$8F0 up to its end.
  static constexpr uint32_t kChipBlock = 0x90000, kChipBlockBytes = 8288;
  static constexpr uint32_t kMaskBuffer = kChipBlock + 0x120, kMirrorBuffer = kChipBlock + 0x8F0;
  static constexpr uint32_t kFrameEntry = 0xA0000, kFrameHeader = 0xA0010, kNode = 0xB0000;
  static constexpr uint8_t kGuard = 0xA5;  // the byte watched memory is filled with

  Scene();
  fx::Headless& m() { return m_; }

  // Pictures into and out of a bitmap (all five planes).
  void put(const Planes& p, const Picture& pic);
  Picture get(const Planes& p) const;
  // "" when the bitmap holds the picture, else the first pixel that differs.
  std::string compare(const Planes& p, const Picture& want) const;

  // The frame at kFrameHeader (its table entry at kFrameEntry), and the node that shows it.
  void frame(const Frame& f);
  void node(int sx, int sy, uint8_t flag_byte = 0);
  void clip(Box b);
  Box bbox() const;

  // Draws the node with R_04abde. Every register is loaded with a marker first.
  fx::CallResult draw();

  // The frame's bytes are those frame() wrote.
  bool frame_intact() const;
  // Bytes around the bitmaps, between their planes and past the chip block are untouched; returns a
  // description of the first one that is not, or "".
  std::string guards() const;
  // The mirror buffer is untouched (no mirrored copy was made since the scene began).
  bool mirror_buffer_untouched() const;

 private:
  fx::FixtureDir dir_;
  fx::Headless m_;
  fx::Bytes frame_;
  Picture put_picture_;  // the last picture put, and its planes
  std::array<fx::Bytes, 5> put_planes_;
};

}  // namespace draw
