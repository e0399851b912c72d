/*
 * Turns chunky pictures (one byte of colour 0-31 per pixel) into five bitplanes and back, builds a
 * frame's bytes and pixels, and draws the reference picture a sprite draw is compared with. Scene
 * boots a machine, fills the memory around three bitmaps and the chip block with kGuard, and
 * points the plane lists, mask buffer and mirror buffer at fixed addresses. A test then calls put,
 * frame, node and clip to stage a draw, and draw runs R_04abde on the node. compare, guards, bbox
 * and frame_intact then read back what the draw left.
 */
#include "tests/game/draw_scene.h"

#include <algorithm>
#include <cstdio>

#include "game/addresses.h"
#include "tests/fixture/script_asm.h"

namespace draw {

namespace {

// A small generator for pixels and patterns (xorshift).
struct Rng {
  uint32_t s;
  uint32_t next() {
    // xorshift keeps a zero state at zero, so callers offset their seeds before starting one.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
};

// Eight pixels, leftmost first, as the bytes of a 64-bit word from its low byte up.
uint64_t eight(const Picture& pic, size_t at) {
  // Pixel at+j goes to byte j, so at+8 must not pass the picture's end.
  uint64_t v = 0;
  for (size_t j = 0; j < 8; j++) v |= uint64_t(pic[at + j]) << (8 * j);
  return v;
}

// The byte of plane k for eight pixels: bit k of each pixel, the leftmost pixel in bit 7. The multiply
// gathers bits 0, 8, ... 56 of x into the top byte, bit 0 into bit 63, bit 8 into bit 62 and so on.
uint8_t gather(uint64_t pixels, int k) {
  // Example: if only the leftmost pixel has bit k, x is 1, and 1 * 0x8040201008040201 >> 56 is
  // 0x80, which is bit 7.
  uint64_t x = (pixels >> k) & 0x0101010101010101ull;
  return uint8_t((x * 0x8040201008040201ull) >> 56);
}

// Memory watched for stray writes: [from, to).
struct Watched {
  uint32_t from, to;
  const char* what;
};

// Everything around the three bitmaps and the chip block, except the planes themselves.
std::vector<Watched> watched() {
  std::vector<Watched> w;
  // For each bitmap, watches 0x100 bytes before plane 0 and 0xC0 bytes after each of its five
  // planes.
  for (const Scene::Planes* p : {&Scene::back, &Scene::front, &Scene::shown}) {
    w.push_back({p->plane[0] - 0x100, p->plane[0], "bytes before plane 0"});
    for (int k = 0; k < 5; k++)
      w.push_back({p->plane[k] + kPlaneBytes, p->plane[k] + kPlaneBytes + 0xC0, "bytes after a plane"});
  }
  w.push_back(
      {Scene::kChipBlock - 0x100, Scene::kChipBlock + 0x120, "the chip block before the mask buffer"});
  w.push_back({Scene::kChipBlock + Scene::kChipBlockBytes, Scene::kChipBlock + Scene::kChipBlockBytes + 0x400,
               "bytes past the chip block"});
  return w;
}

}  // namespace

std::array<fx::Bytes, 5> to_planes(const Picture& pic) {
  std::array<fx::Bytes, 5> planes;
  for (fx::Bytes& b : planes) b.assign(kPlaneBytes, 0);
  // Plane byte i covers pixels 8i to 8i+7. Only bits 0-4 of a pixel are kept.
  for (size_t i = 0; i < kPlaneBytes; i++) {
    uint64_t v = eight(pic, 8 * i);
    for (int k = 0; k < 5; k++) planes[size_t(k)][i] = gather(v, k);
  }
  return planes;
}

Picture from_planes(const std::array<fx::Bytes, 5>& planes) {
  Picture pic(size_t(kWidth) * kHeight, 0);
  for (int k = 0; k < 5; k++)
    for (size_t i = 0; i < kPlaneBytes; i++) {
      unsigned b = planes[size_t(k)][i];
      // Zero bytes add nothing, since the picture starts at colour 0.
      if (!b) continue;
      // Pixel j takes bit 7-j, the inverse of gather.
      for (size_t j = 0; j < 8; j++) pic[8 * i + j] = uint8_t(pic[8 * i + j] | (b >> (7 - j) & 1) << k);
    }
  return pic;
}

std::string first_difference(const Picture& got, const Picture& want) {
  // got must be at least as long as want. An empty result means the two are equal.
  for (size_t i = 0; i < want.size(); i++)
    if (got[i] != want[i]) {
      char b[96];
      snprintf(b, sizeof b, "pixel (%zu, %zu) is colour %d, the reference has %d", i % kWidth, i / kWidth,
               got[i], want[i]);
      return b;
    }
  return "";
}

fx::Bytes frame_bytes(const Frame& f) {
  fx::Bytes b;
  fx::put8(b, uint32_t(f.kind));
  fx::put8(b, uint32_t(f.flags));
  // The header keeps width and height less one: a 24 x 10 frame stores 23 and 9.
  fx::put16(b, uint32_t(f.width - 1));
  fx::put16(b, uint32_t(f.height - 1));
  // A frame without pixels, such as a filled box, is the six header bytes only.
  if (f.px.empty()) return b;
  // Only width/8 bytes are written per row, so a width that is not a multiple of 8 drops its last
  // pixels.
  int row_bytes = f.width / 8;
  // Plane-major: every row of plane 0, then every row of plane 1, and so on, with the leftmost
  // pixel of each byte in bit 7.
  for (int p = 0; p < f.planes(); p++)
    for (int y = 0; y < f.height; y++)
      for (int xb = 0; xb < row_bytes; xb++) {
        uint32_t v = 0;
        for (int bit = 0; bit < 8; bit++) v = v << 1 | ((f.at(xb * 8 + bit, y) >> p) & 1);
        fx::put8(b, v);
      }
  return b;
}

Frame make_frame(int kind, int flags, int width, int height, uint32_t seed, int blank) {
  Frame f;
  f.kind = kind;
  f.flags = flags;
  f.width = width;
  f.height = height;
  int colours = f.planes() == 5 ? 32 : (flags & 0x10) ? 4 : (flags & 0x20) ? 8 : 16;
  // Four-plane frames flagged 0x10 or 0x20 keep plane 3 as a mask.
  bool mask_plane = f.planes() == 4 && (flags & 0x30);
  Rng r{seed * 2654435761u + 1};
  f.px.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      uint32_t v = r.next();
      // About a quarter of the pixels, and every pixel in the last `blank` columns, are 0. The
      // rest are 1 to colours-1. With flags 0x10 that is 1-3, and the mask bit then makes them
      // 9-11.
      uint8_t c = (v & 3) == 0 || x >= width - blank ? 0 : uint8_t(1 + (v >> 8) % uint32_t(colours - 1));
      if (mask_plane && c) c |= 8;  // the mask plane: set wherever a colour plane is
      f.px[size_t(y) * size_t(width) + size_t(x)] = c;
    }
  return f;
}

Picture pattern_picture(uint32_t seed) {
  Picture pic(size_t(kWidth) * kHeight);
  Rng r{seed * 40503u + 7};
  for (uint8_t& c : pic) c = uint8_t(r.next() % 32);
  return pic;
}

void reference_draw(Picture& pic, const Frame& f, int sx, int sy, Box clip, bool mirrored) {
  if (f.kind & 0x80) return;
  int x2u = sx + f.width - 1, y2u = sy + f.height - 1;
  // Inclusive test on the unclipped edges: a frame that touches the window by one pixel goes on.
  if (sx > clip.x2 || sy > clip.y2 || x2u < clip.x1 || y2u < clip.y1) return;
  auto set = [&pic](int x, int y, uint8_t c) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pic[size_t(y) * kWidth + size_t(x)] = c;
  };
  // Filled boxes take colour flags & 31 and are clipped exactly on both axes.
  if (f.kind == 1 || f.kind == 0x13) {
    for (int y = std::max(sy, clip.y1); y <= std::min(y2u, clip.y2); y++)
      for (int x = std::max(sx, clip.x1); x <= std::min(x2u, clip.x2); x++) set(x, y, uint8_t(f.flags & 31));
    return;
  }
  bool masked = f.kind == 0 || f.kind == 0x10;
  bool opaque = f.kind == 2 || f.kind == 0x12;
  if (!masked && !opaque) return;
  // The colours the frame's planes give; the bitmap's other planes are cleared where it draws.
  uint8_t colours = f.planes() == 5 ? 31 : (f.flags & 0x10) ? 3 : (f.flags & 0x20) ? 7 : 15;
  bool own_mask = f.planes() == 4 && (f.flags & 0x30);
  // Across, whole 16-pixel columns of the clip window.
  int left = clip.x1 & ~15, right = clip.x2 | 15;
  for (int j = 0; j < f.height; j++) {
    int y = sy + j;
    if (y < clip.y1 || y > clip.y2) continue;
    for (int i = 0; i < f.width; i++) {
      int x = sx + i;
      if (x < left || x > right) continue;
      uint8_t c = f.at(mirrored ? f.width - 1 - i : i, j);
      // A masked frame shows where its mask bit (bit 3) is set, or, without a mask plane, where
      // the pixel is non-zero. An opaque frame draws every pixel, 0 included. `c & colours` clears
      // the bitmap planes the frame lacks and drops the mask bit.
      if (masked && !(own_mask ? (c & 8) : c)) continue;
      set(x, y, uint8_t(c & colours));
    }
  }
}

Scene::Scene() {
  dir_.main(fx::Script(0).end());
  std::string msg;
  if (!m_.boot(dir_.data(), dir_.save(), &msg)) throw fx::AsmError("boot failed: " + msg);
  for (const Watched& w : watched())
    for (uint32_t a = w.from; a < w.to; a++) m_.wb(a, kGuard);
  // The mirror buffer is guarded through to the end of the chip block, for
  // mirror_buffer_untouched.
  for (uint32_t a = kMirrorBuffer; a < kChipBlock + kChipBlockBytes; a++) m_.wb(a, kGuard);
  for (int k = 0; k < 5; k++) {
    // Back and front get pointer lists. The shown bitmap's planes go straight into g_planes_b.
    m_.wl(kBackList + 4 * uint32_t(k), back.plane[k]);
    m_.wl(kFrontList + 4 * uint32_t(k), front.plane[k]);
    m_.wl(addr::g_planes_b + 4 * uint32_t(k), shown.plane[k]);
  }
  m_.wl(addr::g_back_planes, kBackList);
  m_.wl(addr::g_front_planes, kFrontList);
  m_.wl(addr::g_mask_buffer, kMaskBuffer);
  m_.wl(addr::g_mirror_buffer, kMirrorBuffer);
  Picture blank(size_t(kWidth) * kHeight, 0);
  put(back, blank);
  put(front, blank);
  put(shown, blank);
  clip({0, 0, kWidth - 1, kHeight - 1});
}

void Scene::put(const Planes& p, const Picture& pic) {
  // Caches the planes of the last picture put, so drawing over the same background again skips the
  // conversion.
  if (pic != put_picture_) {
    put_picture_ = pic;
    put_planes_ = to_planes(pic);
  }
  for (int k = 0; k < 5; k++) m_.write(p.plane[k], put_planes_[size_t(k)]);
}

Picture Scene::get(const Planes& p) const {
  std::array<fx::Bytes, 5> planes;
  for (int k = 0; k < 5; k++) planes[size_t(k)] = m_.read(p.plane[k], kPlaneBytes);
  return from_planes(planes);
}

std::string Scene::compare(const Planes& p, const Picture& want) const {
  // Compares plane bytes and converts to pixels only on a mismatch, to name the first pixel that
  // differs.
  std::array<fx::Bytes, 5> planes = to_planes(want);
  for (int k = 0; k < 5; k++)
    if (m_.read(p.plane[k], kPlaneBytes) != planes[size_t(k)]) return first_difference(get(p), want);
  return "";
}

void Scene::frame(const Frame& f) {
  // The long at kFrameEntry holds the header's offset from the entry.
  m_.wl(kFrameEntry, kFrameHeader - kFrameEntry);
  // Kept so frame_intact can check that the draw left these bytes as they were.
  frame_ = frame_bytes(f);
  m_.write(kFrameHeader, frame_);
}

void Scene::node(int sx, int sy, uint8_t flag_byte) {
  // The flag byte goes in the top byte of the long, the frame entry's address in the low 24 bits.
  m_.wl(kNode + 8, uint32_t(flag_byte) << 24 | kFrameEntry);
  m_.ww(kNode + 0xC, uint32_t(sx));
  m_.ww(kNode + 0xE, uint32_t(sy));
}

void Scene::clip(Box b) {
  m_.ww(addr::g_clip_window, uint32_t(b.x1));
  m_.ww(addr::g_clip_window + 2, uint32_t(b.y1));
  m_.ww(addr::g_clip_window + 4, uint32_t(b.x2));
  m_.ww(addr::g_clip_window + 6, uint32_t(b.y2));
}

Box Scene::bbox() const {
  // Sign-extends each word, so a box edge left of or above the screen reads back negative.
  auto w = [this](uint32_t a) { return int(int16_t(m_.rw(a))); };
  return {w(addr::g_bbox), w(addr::g_bbox + 2), w(addr::g_bbox + 4), w(addr::g_bbox + 6)};
}

fx::CallResult Scene::draw() {
  fx::Regs r;
  // Marker values D0D0D000+k and A0A0A000+k let tests see which registers the routine changed. A7
  // is left as it is, and A0 then takes the node.
  for (int k = 0; k < 8; k++) r.d[k] = 0xD0D0D000u + uint32_t(k);
  for (int k = 0; k < 7; k++) r.a[k] = 0xA0A0A000u + uint32_t(k);
  r.a[0] = kNode;
  return m_.call(addr::R_04abde, r);
}

// Checks only the bytes the last frame() call wrote.
bool Scene::frame_intact() const { return m_.read(kFrameHeader, frame_.size()) == frame_; }

std::string Scene::guards() const {
  for (const Watched& w : watched())
    for (uint32_t a = w.from; a < w.to; a++)
      if (m_.rb(a) != kGuard) {
        char b[128];
        // Reports only the first changed byte, in address order.
        snprintf(b, sizeof b, "%s changed at $%06X", w.what, a);
        return b;
      }
  return "";
}

bool Scene::mirror_buffer_untouched() const {
  for (uint32_t a = kMirrorBuffer; a < kChipBlock + kChipBlockBytes; a++)
    if (m_.rb(a) != kGuard) return false;
  return true;
}

}  // namespace draw
