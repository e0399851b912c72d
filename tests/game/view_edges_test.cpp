// Views that reach past the screen: defined so by DEFVIEW, moved there by VIEWORIGIN or stretched there
// by VIEWSIZE, past each of the four edges, with filled boxes, a masked and an opaque image that cross
// the edge and a box wholly beyond it; drawn incrementally, by full redraw and by the drawer alone (a
// View that neither clears nor copies), single- and double-buffered.
//
// Only the part of each View on the screen is drawn, cleared and copied: both bitmaps hold, pixel for
// pixel, the picture this test paints from the scene's description, the picture shown is that picture,
// and nothing else in memory changes: the sound area holds the tone and noise waves, and the chip
// memory from the program image up to the end of the heap (the chip block with the copper list, the
// resources, the instance table, the free heap) is as it was before the View was defined, but for the
// copper list's plane pointers, which show the front bitmap, the running instance's own block and the
// node area. The script goes on counting its passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "game/addresses.h"
#include "machine/image.h"
#include "tests/game/canvas.h"
#include "tests/game/draw_scene.h"
#include "tests/game/script_scenes.h"

namespace {

using namespace canvas;

constexpr int kView = 0x200;  // the View record in the master's variables
constexpr int kGo = 0x10;     // the test's go: the script defines the View once it is set
constexpr int kPass = 0x12;   // passes counted by the script once its sprites are placed
// Vertical blanks from one redraw to the next: more than the longest redraw here (a full redraw copied by
// the CPU takes about three frames) and the pass after it, so that at the end of the frame in which a
// pass is first counted the redraw before it is complete and the next one has not begun.
constexpr int kPeriod = 6;
constexpr int kSettled = 4;                            // passes counted when both buffers have settled
constexpr int kModeFull = 0x10, kModeDrawOnly = 0x60;  // full redraw; keep background and do not copy

struct Box {
  int x1, y1, x2, y2;
  bool empty() const { return x1 > x2 || y1 > y2; }
};
Box cut(const Box& a, const Box& b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}
const Box kScreen = {0, 0, kW - 1, kH - 1};

// --- The frames of the scenes' bank, and how each draws.

enum Frame { kBox, kMasked, kOpaque, kSmallBox };
struct FrameDef {
  int width, height;
  int colour;  // filled boxes
};
const FrameDef kFrames[] = {{40, 40, 9}, {32, 20, 0}, {32, 24, 0}, {24, 16, 21}};

// The images' pixels as the bank stores them. The masked image has two colour planes and its own mask
// plane (flags bit 4), which the loader makes the OR of the colour planes: a pixel is transparent (0) or
// drawn in colour 1-3 (8 + the colour). The opaque image shows colours 0-15, colour 0 included.
int masked_pixel(int x, int y) { return (x + 2 * y) % 5 == 0 ? 0 : 8 | (1 + (x + y) % 3); }
int opaque_pixel(int x, int y) { return (3 * x + 5 * y) % 16; }

fx::Image image_of(Frame f) {
  fx::Image img;
  img.kind = f == kMasked ? fx::FRAME_MASKED : fx::FRAME_OPAQUE;
  img.flags = f == kMasked ? fx::IMAGE_TWO_PLANES : 0;
  img.width = kFrames[f].width;
  img.height = kFrames[f].height;
  for (int y = 0; y < img.height; y++)
    for (int x = 0; x < img.width; x++)
      img.pixels.push_back(uint8_t(f == kMasked ? masked_pixel(x, y) : opaque_pixel(x, y)));
  return img;
}

// A frame drawn at (sx, sy) with the clip window k: a filled box to the pixel; an image to the row and
// across to whole 16-pixel columns, the masked one where its mask is set (planes 2-4 cleared), the opaque
// one everywhere (plane 4 cleared).
void draw(Canvas& c, Frame f, int sx, int sy, const Box& k) {
  if (k.empty()) return;
  const FrameDef& d = kFrames[f];
  const bool image = f == kMasked || f == kOpaque;
  Box b = {sx, sy, sx + d.width - 1, sy + d.height - 1};
  b = cut(b, image ? Box{k.x1 & ~15, k.y1, k.x2 | 15, k.y2} : k);
  for (int y = b.y1; y <= b.y2; y++)
    for (int x = b.x1; x <= b.x2; x++) {
      uint8_t& px = c[size_t(y * kW + x)];
      if (f == kMasked) {
        const int v = masked_pixel(x - sx, y - sy);
        if (v & 8) px = uint8_t(v & 3);
      } else {
        px = uint8_t(image ? opaque_pixel(x - sx, y - sy) : d.colour);
      }
    }
}

// --- The sprites of each edge: their frames' top-left pixels on the screen, depths and layers.

enum Edge { kTop, kBottom, kLeft, kRight };
struct Sprite {
  Frame frame;
  int sx, sy, depth, layer;
  Box box() const { return {sx, sy, sx + kFrames[frame].width - 1, sy + kFrames[frame].height - 1}; }
};
// Across the edge: the box, the masked image over it (shifted by 3 or 13 pixels), the opaque image
// (shifted too; at the top it crosses the top-left corner, so that its blit starts with the word before
// the plane, which it writes back unchanged), and a small box wholly past the edge.
const std::vector<Sprite> kSprites[] = {
    /* top */ {{kBox, 20, -10, 10, 1},
               {kMasked, 45, -7, 5, 2},
               {kOpaque, -20, -15, 8, 3},
               {kSmallBox, 200, -40, 6, 4}},
    /* bottom */
    {{kBox, 20, 185, 10, 1},
     {kMasked, 45, 190, 5, 2},
     {kOpaque, 130, 180, 8, 3},
     {kSmallBox, 200, 210, 6, 4}},
    /* left */
    {{kBox, -10, 40, 10, 1},
     {kMasked, -13, 50, 5, 2},
     {kOpaque, -20, 100, 8, 3},
     {kSmallBox, -60, 150, 6, 4}},
    /* right */
    {{kBox, 300, 40, 10, 1},
     {kMasked, 291, 50, 5, 2},
     {kOpaque, 302, 100, 8, 3},
     {kSmallBox, 340, 150, 6, 4}},
};

// The sprites of an edge clipped to k over a picture, in painter's order: depth descending, then layer
// descending.
Canvas paint(Edge e, const Box& k, Canvas c) {
  std::vector<Sprite> order = kSprites[e];
  std::sort(order.begin(), order.end(), [](const Sprite& l, const Sprite& r) {
    return l.depth != r.depth ? l.depth > r.depth : l.layer > r.layer;
  });
  for (const Sprite& s : order) draw(c, s.frame, s.sx, s.sy, k);
  return c;
}

// What both bitmaps hold before the View is defined: every colour, in bands that change every few pixels.
Canvas background() {
  Canvas c = blank();
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < kW; x++) c[size_t(y * kW + x)] = uint8_t((x / 5 + 3 * (y / 4)) % 31 + 1);
  return c;
}

// --- Where the View lies.

// DEFVIEW's box, then the move that takes it past the edge (none, VIEWORIGIN or VIEWSIZE).
enum class Move { None, Origin, Size };
struct Placement {
  const char* name;
  Edge edge;
  int left, top, width, height;  // as DEFVIEW defines it
  Move move;
  int a, b;  // VIEWORIGIN's left and top, or VIEWSIZE's width and height
};
const Placement kPlacements[] = {
    {"TopDefined", kTop, 0, -50, 319, 150, Move::None, 0, 0},
    {"BottomDefined", kBottom, 0, 100, 319, 150, Move::None, 0, 0},
    {"LeftDefined", kLeft, -48, 0, 207, 199, Move::None, 0, 0},
    {"RightDefined", kRight, 160, 0, 239, 199, Move::None, 0, 0},
    {"TopByOrigin", kTop, 0, 0, 319, 199, Move::Origin, 0, -120},
    {"BottomByOrigin", kBottom, 0, 0, 319, 199, Move::Origin, 0, 150},
    {"LeftByOrigin", kLeft, 0, 0, 319, 199, Move::Origin, -160, 0},
    {"RightByOrigin", kRight, 0, 0, 319, 199, Move::Origin, 160, 0},
    // A size moves only the right and the bottom edge.
    {"BottomBySize", kBottom, 0, 100, 319, 99, Move::Size, 319, 150},
    {"RightBySize", kRight, 160, 0, 159, 199, Move::Size, 239, 199},
    // Moved wholly past the edge, while the box DEFVIEW gave still reaches onto the screen.
    {"WhollyBelow", kBottom, 0, 100, 319, 150, Move::Origin, 0, 220},
    {"WhollyRight", kRight, 160, 0, 239, 199, Move::Origin, 330, 0},
};

// The box DEFVIEW leaves in the anchor node, which clips every drawing of the View: widened to whole
// 16-pixel columns in x.
Box anchor_box(const Placement& p) {
  return {p.left & ~15, p.top, (p.left + p.width) | 15, p.top + p.height};
}
// The View box as the full redraw reads it, after the move.
Box view_box(const Placement& p) {
  int l = p.left, t = p.top, w = p.width, h = p.height;
  if (p.move == Move::Origin) l = p.a, t = p.b;
  if (p.move == Move::Size) w = p.a, h = p.b;
  return {l, t, l + w, t + h};
}

struct Mode {
  const char* name;
  int mode;
};
const Mode kModes[] = {{"Incremental", 0}, {"FullRedraw", kModeFull}, {"DrawerOnly", kModeDrawOnly}};

fx::ViewBlock view_block(const Placement& p) {
  fx::ViewBlock v;
  v.left = p.left;
  v.top = p.top;
  v.width = p.width;
  v.height = p.height;
  v.axis_b[1] = 0;  // oblique mapping with no y share: screen y = centre - z, depth = y
  return v;
}

// The master script: waits for the test's go; then, in one pass, the View defined, selected, moved,
// shown and its sprites placed by DRAWAT at world places that project to their screen places (the
// View's centre is (160, 100), a frame is centred on its place); then counts its passes.
fx::Script scene(const Placement& p, int mode, bool double_buffered) {
  fx::Script s(0);
  s.var_bytes(sc::kVarBytes);
  s.framerate(kPeriod).setattr(-1);
  fx::Label wait = s.here();
  s.yield().eval(fx::expr({fx::gvarw(kGo), fx::eq(0)})).ifnz(wait);
  if (double_buffered) s.redrawon();
  s.defview(kView, mode, view_block(p)).selview(kView);
  if (p.move == Move::Origin) s.vieworigin(p.a, p.b);
  if (p.move == Move::Size) s.viewsize(p.a, p.b);
  s.showview(kView);
  for (const Sprite& sp : kSprites[p.edge]) {
    const FrameDef& d = kFrames[sp.frame];
    s.drawat(sp.sx - 160 + ((d.width - 1) >> 1), sp.depth, 100 - ((d.height - 1) >> 1) - sp.sy, int(sp.frame),
             sp.layer);
  }
  fx::Label loop = s.here();
  s.addto(1, fx::gvarw(kPass)).yield().jump(loop);
  for (Frame f : {kBox, kMasked, kOpaque, kSmallBox}) {
    int n = f == kMasked || f == kOpaque
                ? s.bank().image(image_of(f))
                : s.bank().box(kFrames[f].colour, kFrames[f].width, kFrames[f].height);
    EXPECT_EQ(n, int(f));
  }
  return s;
}

// --- Memory outside the bitmaps.

struct Span {
  uint32_t from, to;  // [from, to)
};

// The first byte from lo on that differs from `before`, outside the spans skipped, as text; "" if none.
std::string first_change(const fx::Headless& m, uint32_t lo, const fx::Bytes& before,
                         const std::vector<Span>& skip) {
  const fx::Bytes now = m.read(lo, before.size());
  for (size_t i = 0; i < before.size(); i++) {
    const uint32_t a = lo + uint32_t(i);
    if (before[i] == now[i]) continue;
    if (std::any_of(skip.begin(), skip.end(), [a](const Span& s) { return a >= s.from && a < s.to; }))
      continue;
    char buf[80];
    snprintf(buf, sizeof buf, "$%06X: $%02X instead of $%02X", a, unsigned(now[i]), unsigned(before[i]));
    return buf;
  }
  return "";
}

// The spans that may change: the bitmaps (checked against the painted pictures), the copper list's plane
// pointers (checked against the front bitmap), the running instance's block and the node area.
std::vector<Span> changing(const fx::Headless& m) {
  std::vector<Span> s;
  for (uint32_t list : {uint32_t(addr::g_planes_a), uint32_t(addr::g_planes_b)})
    for (uint32_t p = 0; p < 5; p++) s.push_back({m.rl(list + 4 * p), m.rl(list + 4 * p) + 8000});
  s.push_back({m.rl(addr::g_copper_list), m.rl(addr::g_copper_list) + 40});
  s.push_back({m.rl(addr::g_instance_heap), m.rl(addr::g_instance_heap_top)});
  s.push_back({m.rl(addr::g_instance_heap_end), m.rl(addr::g_node_area_end)});
  return s;
}

// --- The cases.

struct Case {
  Placement place;
  Mode mode;
  bool double_buffered;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.place.name << " " << c.mode.name << (c.double_buffered ? " double" : " single");
}

class ViewPastTheScreen : public ::testing::TestWithParam<Case> {};

// The pictures both bitmaps should hold. Every region the renderer redraws is cleared and every sprite
// drawn over it, clipped to the clip window k; elsewhere the background stays. Incrementally the regions
// are the sprites' boxes cut to the clip window and widened to whole 16-pixel columns; in full-redraw
// mode the View box cut to the screen, cleared and copied in whole columns from the one that holds its
// left edge, (width + 1) / 16 of them. The drawer alone clears nothing and copies nothing.
struct Want {
  Canvas a, b;  // buffer A: the back one single-buffered, the first drawn double-buffered; buffer B
};
Want want(const Placement& p, int mode) {
  const Canvas bg = background();
  Box k = cut(anchor_box(p), kScreen);
  std::vector<Box> regions;
  if (mode & kModeFull) {
    const Box r = cut(view_box(p), kScreen);
    k = cut(k, r);
    if (!r.empty())
      regions.push_back({r.x1 & ~15, r.y1, (r.x1 & ~15) + ((r.x2 - r.x1 + 1) >> 4) * 16 - 1, r.y2});
  } else {
    for (const Sprite& s : kSprites[p.edge]) {
      Box r = cut(s.box(), k);
      if (!r.empty()) regions.push_back({r.x1 & ~15, r.y1, r.x2 | 15, r.y2});
    }
  }
  if (mode == kModeDrawOnly) return {paint(p.edge, k, bg), bg};
  const Canvas drawn = paint(p.edge, k, blank());
  Canvas c = bg;
  for (const Box& r : regions)
    for (int y = r.y1; y <= r.y2; y++)
      for (int x = r.x1; x <= r.x2; x++) c[size_t(y * kW + x)] = drawn[size_t(y * kW + x)];
  return {c, c};
}

void put(fx::Headless& m, uint32_t plane_list, const Canvas& c) {
  const std::array<fx::Bytes, 5> planes = draw::to_planes(c);
  for (uint32_t p = 0; p < 5; p++) m.write(m.rl(plane_list + 4 * p), planes[p]);
}

TEST_P(ViewPastTheScreen, DrawsOnlyItsPartOnTheScreen) {
  const Case& c = GetParam();
  const Placement& p = c.place;
  sc::Scene sc(scene(p, c.mode.mode, c.double_buffered));
  fx::Headless& m = sc.m;
  m.run(5);  // started, the main file loaded, the script waiting
  ASSERT_FALSE(m.stopped()) << m.error();
  ASSERT_NE(m.master(), 0u);
  put(m, addr::g_planes_a, background());
  put(m, addr::g_planes_b, background());
  const uint32_t lo = TX_IMAGE_BASE + TX_IMAGE_SIZE, hi = m.rl(addr::g_heap_end);
  const fx::Bytes before = m.read(lo, hi - lo);

  m.ww(m.master() + kGo, 1);
  m.run_until([&] { return m.global_w(kPass) >= kSettled || m.stopped(); }, 20 * kPeriod);
  ASSERT_FALSE(m.stopped()) << m.error();
  ASSERT_EQ(m.global_w(kPass), kSettled);

  const Want w = want(p, c.mode.mode);
  EXPECT_EQ(first_difference(planes_of(m, addr::g_planes_a), w.a), "") << "bitmap A";
  EXPECT_EQ(first_difference(planes_of(m, addr::g_planes_b), w.b), "") << "bitmap B";
  if (!c.double_buffered || w.a == w.b) {
    EXPECT_EQ(first_difference(m.picture(), colours_of(m, w.b)), "") << "the picture";
  }

  // The sound area: the tone wave and the noise wave from BLANC.SND.
  const uint32_t sound = m.rl(addr::g_sound_area);
  EXPECT_EQ(m.read(sound, 2), (fx::Bytes{0x50, 0xB0}));
  EXPECT_TRUE(m.read(sound + 2, 2000) == fx::default_blanc()) << "the noise wave";
  // Everything else from the image's end to the heap's end as it was.
  EXPECT_EQ(first_change(m, lo, before, changing(m)), "");
  // The copper list shows the front bitmap.
  const uint32_t list = m.rl(addr::g_copper_list), front = m.rl(addr::g_front_planes);
  for (uint32_t pl = 0; pl < 5; pl++) {
    EXPECT_EQ(m.rw(list + 8 * pl), 0xE0 + 4 * pl);
    EXPECT_EQ(m.rw(list + 8 * pl + 4), 0xE2 + 4 * pl);
    EXPECT_EQ(uint32_t(m.rw(list + 8 * pl + 2) << 16 | m.rw(list + 8 * pl + 6)), m.rl(front + 4 * pl)) << pl;
  }

  // The script goes on.
  m.run(3 * kPeriod);
  ASSERT_FALSE(m.stopped()) << m.error();
  EXPECT_GE(m.global_w(kPass), kSettled + 2);
}

std::vector<Case> all_cases() {
  std::vector<Case> cases;
  for (const Placement& p : kPlacements)
    for (const Mode& mode : kModes)
      for (bool dbl : {false, true}) cases.push_back({p, mode, dbl});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Renderer, ViewPastTheScreen, ::testing::ValuesIn(all_cases()), [](const auto& info) {
  return std::string(info.param.place.name) + info.param.mode.name +
         (info.param.double_buffered ? "Double" : "Single");
});

}  // namespace
