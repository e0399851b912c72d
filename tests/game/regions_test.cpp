// The renderer's routines one at a time, through Headless::call() on poked nodes, Views and frames: the
// painter's order of a draw chain, node boxes and the redraw box, the region widened to 16-pixel columns,
// the overlap of an old and a new box, the rectangle list, the per-View walk with its node states, and
// the console and drawing wrappers' register work.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/game/started.h"
#include "tests/game/world_ram.h"

namespace {

using namespace world;

// Filled-box frames: entry i of the frame table at kFrames names header i, a box of w x h.
uint32_t entry_addr(int i) { return kFrames + 4u * uint32_t(i); }
uint32_t header_addr(int i) { return kFrames + 0x100 + 8u * uint32_t(i); }
void box_frame(WorldRam& w, int i, int width, int height, int colour = 1) {
  w.m.wl(entry_addr(i), header_addr(i) - entry_addr(i));
  w.m.wb(header_addr(i), 0x01);
  w.m.wb(header_addr(i) + 1, uint8_t(colour));
  w.m.ww(header_addr(i) + 2, uint16_t(width - 1));
  w.m.ww(header_addr(i) + 4, uint16_t(height - 1));
}

fx::Bytes sc_words(std::initializer_list<int> ws) {
  fx::Bytes b;
  for (int v : ws) {
    b.push_back(uint8_t(uint16_t(v) >> 8));
    b.push_back(uint8_t(v));
  }
  return b;
}

constexpr uint32_t kPlanes = 0x170000;  // two PlaneLists and their planes, for the walks that draw

// Two five-plane bitmaps of zeros, back and front, and the shown one the flush writes.
void bitmaps(WorldRam& w) {
  for (uint32_t list = 0; list < 2; list++)
    for (uint32_t p = 0; p < 5; p++) {
      uint32_t plane = kPlanes + 0x100 + (list * 5 + p) * 8000;
      w.m.wl(kPlanes + list * 20 + 4 * p, plane);
      for (uint32_t b = 0; b < 8000; b += 4) w.m.wl(plane + b, 0);
    }
  w.m.wl(addr::g_back_planes, kPlanes);
  w.m.wl(addr::g_front_planes, kPlanes + 20);
}

// A node with a current box: frame i at (sx, sy), depth d.
int shown_node(WorldRam& w, int n, int frame, int sx, int sy, int depth) {
  w.m.wl(w.node(n) + node::HANDLE, entry_addr(frame));
  w.m.ww(w.node(n) + node::SX, uint16_t(sx));
  w.m.ww(w.node(n) + node::SY, uint16_t(sy));
  w.m.ww(w.node(n) + node::DEPTH, uint16_t(depth));
  return n;
}

struct Box {
  int x1, y1, x2, y2;
  bool operator==(const Box&) const = default;
};
Box box_at(const WorldRam& w, uint32_t a) { return {w.sw(a), w.sw(a + 2), w.sw(a + 4), w.sw(a + 6)}; }
void put_box(WorldRam& w, uint32_t a, Box b) {
  w.m.ww(a, uint16_t(b.x1));
  w.m.ww(a + 2, uint16_t(b.y1));
  w.m.ww(a + 4, uint16_t(b.x2));
  w.m.ww(a + 6, uint16_t(b.y2));
}

// An anchor node holding a View box.
void anchor_box(WorldRam& w, int n, Box b) {
  w.m.ww(w.node(n) + node::SX, uint16_t(b.x1));
  w.m.ww(w.node(n) + node::SY, uint16_t(b.y1));
  w.m.ww(w.node(n) + node::WX, uint16_t(b.x2));
  w.m.ww(w.node(n) + node::WY, uint16_t(b.y2));
}

fx::Regs node_regs(uint32_t table, int node, int pred, int anchor) {
  fx::Regs r;
  r.a[1] = table;
  r.d[1] = uint32_t(uint16_t(node));
  r.d[2] = uint32_t(uint16_t(pred));
  r.d[3] = uint32_t(uint16_t(anchor));
  return r;
}

// --- The painter's order.

// Nodes behind an anchor with keys (depth, sort key, layer); the reinserted node X is linked in by
// R_043a92. Among equals a changed node goes after them, a new one before; nodes in a negative state keep
// their places and are stepped over.
TEST(Reinsert, ThePaintersOrderAndItsTies) {
  struct Key {
    int state, depth, sort, layer;
  };
  const struct Case {
    const char* what;
    std::vector<Key> chain;
    Key x;
    std::vector<int> want;  // the chain afterwards, by index; -1 = X
  } cases[] = {
      {"far before near", {{0, 30, 0, 0}, {0, 10, 0, 0}}, {2, 20, 0, 0}, {0, -1, 1}},
      {"sort key second", {{0, 20, 5, 0}, {0, 20, 1, 0}}, {2, 20, 3, 0}, {0, -1, 1}},
      {"layer third", {{0, 20, 1, 7}, {0, 20, 1, 2}}, {2, 20, 1, 4}, {0, -1, 1}},
      {"a changed node after its equals",
       {{0, 20, 1, 4}, {0, 20, 1, 4}, {0, 5, 0, 0}},
       {2, 20, 1, 4},
       {0, 1, -1, 2}},
      {"a new node before its equals", {{0, 20, 1, 4}, {0, 20, 1, 4}}, {0xFF, 20, 1, 4}, {-1, 0, 1}},
      {"new nodes keep their places",
       {{0xFF, 0, 0, 0}, {0, 30, 0, 0}, {0, 10, 0, 0}},
       {2, 40, 0, 0},
       {0, -1, 1, 2}},
      {"at the end", {{0, 30, 0, 0}}, {2, -5, 0, 0}, {0, -1}},
      {"into an empty chain", {}, {2, 3, 0, 0}, {-1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorldRam w;
    w.nodes(12);
    const int anchor = kFirstFree, x = kFirstFree + 36 * 8;
    std::vector<int> ids;
    int prev = anchor;
    for (size_t i = 0; i < c.chain.size(); i++) {
      int n = kFirstFree + 36 * int(i + 1);
      ids.push_back(n);
      w.m.ww(w.node(prev) + node::DRAW_NEXT, uint16_t(n));
      prev = n;
    }
    w.m.ww(w.node(prev) + node::DRAW_NEXT, 0);
    auto keys = [&](int n, const Key& k) {
      w.m.wb(w.node(n) + node::STATE, uint8_t(k.state));
      w.m.ww(w.node(n) + node::DEPTH, uint16_t(k.depth));
      w.m.wb(w.node(n) + node::SORT_KEY, uint8_t(k.sort));
      w.m.wb(w.node(n) + node::LAYER, uint8_t(k.layer));
    };
    for (size_t i = 0; i < c.chain.size(); i++) keys(ids[i], c.chain[i]);
    keys(x, c.x);
    fx::Regs r = node_regs(w.node_table(), x, 0x1234, anchor);
    r.d[4] = 0x44440004;
    r.d[7] = 0x77770007;
    ASSERT_EQ(w.m.call(addr::R_043a92, r).end, fx::CallEnd::Returned) << w.m.error();
    std::vector<int> want;
    for (int i : c.want) want.push_back(i < 0 ? x : ids[size_t(i)]);
    std::vector<int> got = w.chain(int16_t(w.m.rw(w.node(anchor) + node::DRAW_NEXT)), node::DRAW_NEXT);
    EXPECT_EQ(got, want);
    EXPECT_EQ(w.m.rb(w.node(x) + node::STATE), 0u);
    EXPECT_EQ(uint16_t(M.D[1]), uint16_t(x));
    EXPECT_EQ(uint16_t(M.D[2]), 0x1234u);  // the predecessor was no node of the chain
    EXPECT_EQ(M.D[4], 0x44440004u);
    EXPECT_EQ(M.D[7], 0x77770007u);
  }
}

// The reinserted node that goes in right behind the walk's predecessor becomes the predecessor.
TEST(Reinsert, BehindThePredecessorTheNodeBecomesIt) {
  WorldRam w;
  w.nodes(8);
  const int anchor = kFirstFree, a = kFirstFree + 36, x = kFirstFree + 72;
  w.m.ww(w.node(anchor) + node::DRAW_NEXT, uint16_t(a));
  w.m.ww(w.node(a) + node::DEPTH, 50);
  w.m.ww(w.node(x) + node::DEPTH, 10);
  w.m.wb(w.node(x) + node::STATE, 2);
  ASSERT_EQ(w.m.call(addr::R_043a92, node_regs(w.node_table(), x, a, anchor)).end, fx::CallEnd::Returned);
  EXPECT_EQ(uint16_t(M.D[2]), uint16_t(x));
  EXPECT_EQ(w.chain(a, node::DRAW_NEXT), (std::vector<int>{a, x}));
}

// --- Boxes and regions.

TEST(RedrawBox, GrowsByEachNodesBoxAndSkipsANegativeDepth) {
  WorldRam w;
  w.nodes(8);
  box_frame(w, 0, 10, 5);
  put_box(w, addr::g_bbox, {0x7FFF, 0x7FFF, -0x8000, -0x8000});
  const int a = shown_node(w, kFirstFree, 0, 20, 30, 0), b = shown_node(w, kFirstFree + 36, 0, -4, 40, 3);
  const int hidden = shown_node(w, kFirstFree + 72, 0, -100, -100, -1);
  for (int n : {a, hidden, b})
    ASSERT_EQ(w.m.call(addr::R_0439d6, node_regs(w.node_table(), n, 0, 0)).end, fx::CallEnd::Returned);
  EXPECT_EQ(box_at(w, addr::g_bbox), (Box{-4, 30, 29, 44}));
}

// R_043e20 with the node's own box (g_region_valid clear) or the collected one, against a View box.
TEST(Region, ClippedToTheViewAndWidenedToWholeColumns) {
  const struct Case {
    const char* what;
    Box node, view;
    bool valid;  // take g_bbox = node box as collected
    bool any;
    Box region;
    int width4;
  } cases[] = {
      {"a box inside a whole-screen View",
       {3, 10, 20, 19},
       {0, 0, 319, 199},
       false,
       true,
       {0, 10, 31, 19},
       8},
      {"one pixel left of the View", {40, 60, 63, 70}, {64, 48, 255, 151}, false, false, {}, 0},
      {"ending on the View's left edge",
       {40, 60, 64, 70},
       {64, 48, 255, 151},
       false,
       true,
       {64, 60, 79, 70},
       4},
      {"cut at the View's bottom",
       {100, 140, 110, 170},
       {64, 48, 255, 151},
       true,
       true,
       {96, 140, 111, 151},
       4},
      {"below the View", {100, 152, 110, 170}, {64, 48, 255, 151}, true, false, {}, 0},
      {"the empty box", {0x7FFF, 0x7FFF, -0x8000, -0x8000}, {0, 0, 319, 199}, true, false, {}, 0},
      // A View past the screen: the region is also cut to the bitmap, whose edges are column edges.
      {"past the top", {20, -10, 59, 29}, {0, -50, 319, 100}, false, true, {16, 0, 63, 29}, 12},
      {"past the bottom", {100, 190, 110, 230}, {0, 100, 319, 250}, true, true, {96, 190, 111, 199}, 4},
      {"past the left", {-13, 50, 18, 69}, {-48, 0, 159, 199}, false, true, {0, 50, 31, 69}, 8},
      {"past the right", {300, 40, 339, 79}, {160, 0, 399, 199}, true, true, {288, 40, 319, 79}, 8},
      {"in the View, wholly below the screen", {200, 210, 223, 225}, {0, 100, 319, 250}, false, false, {}, 0},
      {"in the View, wholly left of the screen",
       {-60, 150, -37, 165},
       {-48, 0, 159, 199},
       true,
       false,
       {},
       0},
      // An anchor box whose edges cross (a View of negative width) meets nothing.
      {"a View box whose edges cross", {10, 10, 40, 20}, {32, 0, 15, 199}, true, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorldRam w;
    w.nodes(8);
    const int anchor = kFirstFree, n = kFirstFree + 36;
    anchor_box(w, anchor, c.view);
    if (c.valid) {
      put_box(w, addr::g_bbox, c.node);
      w.m.wb(addr::g_region_valid, 1);
      shown_node(w, n, 0, 0, 0, -1);  // the node itself has no box
    } else {
      box_frame(w, 0, c.node.x2 - c.node.x1 + 1, c.node.y2 - c.node.y1 + 1);
      shown_node(w, n, 0, c.node.x1, c.node.y1, 5);
      w.m.wb(addr::g_region_valid, 0);
    }
    put_box(w, addr::g_region, {1, 2, 3, 4});
    ASSERT_EQ(w.m.call(addr::R_043e20, node_regs(w.node_table(), n, 0, anchor)).end, fx::CallEnd::Returned);
    EXPECT_EQ(M.Z != 0, c.any);
    if (c.any) {
      EXPECT_EQ(box_at(w, addr::g_region), c.region);
      EXPECT_EQ(int(w.m.rw(addr::g_region + 8)), c.width4);
    } else {
      EXPECT_EQ(box_at(w, addr::g_region), (Box{1, 2, 3, 4}));
    }
    if (!c.valid) {
      EXPECT_EQ(box_at(w, addr::g_bbox), c.node);  // the node's box was taken as the box
    }
  }
}

// R_043c76: the View's anchor box cut to g_region is the clip window when anything of it is left; an
// empty region (a full-redraw View wholly off the screen) or an anchor box whose edges cross gives none,
// and the window is left as it was.
TEST(ClipWindow, TheAnchorBoxCutToTheRegion) {
  const struct Case {
    const char* what;
    Box anchor, region;
    bool any;
    Box clip;
  } cases[] = {
      {"a View inside the region", {64, 48, 255, 151}, {0, 0, 319, 199}, true, {64, 48, 255, 151}},
      {"a View past the bottom", {0, 100, 319, 250}, {0, 150, 319, 199}, true, {0, 150, 319, 199}},
      {"a View past the left", {-48, 0, 159, 199}, {0, 50, 31, 69}, true, {0, 50, 31, 69}},
      {"meeting in one corner pixel", {64, 48, 255, 151}, {255, 151, 300, 180}, true, {255, 151, 255, 151}},
      {"apart", {64, 48, 255, 151}, {0, 152, 319, 199}, false, {}},
      {"a region emptied below the screen", {0, 100, 319, 250}, {0, 220, 319, 199}, false, {}},
      {"a region emptied right of the screen", {160, 0, 399, 199}, {330, 0, 319, 199}, false, {}},
      {"an anchor box whose edges cross", {32, 0, 15, 199}, {0, 0, 319, 199}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorldRam w;
    w.nodes(8);
    anchor_box(w, kFirstFree, c.anchor);
    put_box(w, addr::g_region, c.region);
    put_box(w, addr::g_clip_window, {1, 2, 3, 4});
    w.m.wb(addr::g_clip_nonempty, 0x55);
    fx::Regs r;
    r.d[1] = uint32_t(uint16_t(kFirstFree));
    ASSERT_EQ(w.m.call(addr::R_043c76, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(w.m.rb(addr::g_clip_nonempty), c.any ? 1u : 0u);
    EXPECT_EQ(box_at(w, addr::g_clip_window), (c.any ? c.clip : Box{1, 2, 3, 4}));
  }
}

// R_043d2a: a shared pixel, even a corner, is an overlap (the union collected); merely adjacent boxes or
// a negative depth of either are none (g_bbox left as it was).
TEST(Overlap, ACornerIsEnoughAdjacentIsNot) {
  const struct Case {
    const char* what;
    int nx, ny, ndepth, odepth;
    bool overlap;
    Box union_;
  } cases[] = {
      {"the bottom-right corner pixel", 29, 19, 0, 0, true, {20, 10, 38, 28}},
      {"the top-left corner pixel", 11, 1, 0, 0, true, {11, 1, 29, 19}},
      {"one pixel to the right", 30, 10, 0, 0, false, {}},
      {"one pixel below", 20, 20, 0, 0, false, {}},
      {"the same place, the new depth negative", 20, 10, -1, 0, false, {}},
      {"the same place, the old depth negative", 20, 10, 0, -1, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorldRam w;
    w.nodes(8);
    box_frame(w, 0, 10, 10);
    const int n = shown_node(w, kFirstFree, 0, 20, 10, c.odepth);
    w.m.wl(addr::g_projection, entry_addr(0));
    w.m.ww(addr::g_projection + 4, uint16_t(c.nx));
    w.m.ww(addr::g_projection + 6, uint16_t(c.ny));
    w.m.ww(addr::g_projection + 8, uint16_t(c.ndepth));
    put_box(w, addr::g_bbox, {5, 6, 7, 8});
    w.m.wb(addr::g_region_valid, 0x55);
    fx::Regs r = node_regs(w.node_table(), n, 0x2222, 0x3333);
    r.d[7] = 0x77777777;
    ASSERT_EQ(w.m.call(addr::R_043d2a, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(M.Z == 0, c.overlap);
    EXPECT_EQ(w.m.rb(addr::g_region_valid), c.overlap ? 1u : 0u);
    EXPECT_EQ(box_at(w, addr::g_bbox), (c.overlap ? c.union_ : Box{5, 6, 7, 8}));
    EXPECT_EQ(uint16_t(M.D[2]), 0x2222u);
    EXPECT_EQ(M.D[7], 0x77777777u);
  }
}

// --- The rectangle list.

TEST(RectList, FiftyEntriesFitTheFiftyFirstStopsTheGame) {
  WorldRam w;
  w.m.wl(addr::g_rect_list_ptr, addr::g_rect_list);
  for (int k = 0; k < 50; k++) {
    put_box(w, addr::g_region, {16 * k, k, 16 * k + 15, k + 3});
    w.m.ww(addr::g_region + 8, 4);
    ASSERT_EQ(w.m.call(addr::R_043c00, {}).end, fx::CallEnd::Returned) << k;
  }
  EXPECT_EQ(w.m.rl(addr::g_rect_list_ptr), addr::g_rect_list + 400);
  EXPECT_EQ(w.m.read(addr::g_rect_list + 8 * 7, 8), sc_words({16 * 7, 4, 7, 10}));
  fx::Bytes after = w.m.read(addr::g_rect_list + 400, 8);
  EXPECT_EQ(w.m.call(addr::R_043c00, {}).end, fx::CallEnd::Stopped);
  EXPECT_NE(w.m.error().find("An unexpected CPU exception"), std::string::npos) << w.m.error();
  EXPECT_EQ(M.D[0] & 0xFFFF, 22u);
  EXPECT_EQ(w.m.rl(addr::g_rect_list_ptr), addr::g_rect_list + 400);
  EXPECT_EQ(w.m.read(addr::g_rect_list + 400, 8), after);  // nothing stored
}

// The replay copies each listed region from the front bitmap into the back one, in order, leaving x2 of
// g_region from before, and the list as it is.
TEST(RectList, TheReplayCopiesEveryEntryFrontToBackAndKeepsTheList) {
  WorldRam w;
  bitmaps(w);
  const uint32_t front0 = w.m.rl(kPlanes + 20), back0 = w.m.rl(kPlanes);
  for (uint32_t b = 0; b < 8000; b++) w.m.wb(front0 + b, 0xA5);
  w.m.write(addr::g_rect_list, sc_words({32, 8, 5, 6, 160, 4, 199, 199}));
  w.m.wl(addr::g_rect_list_ptr, addr::g_rect_list + 16);
  put_box(w, addr::g_region, {0, 0, 77, 0});
  fx::Regs r;
  r.a[0] = 0xA0A0A0;
  ASSERT_EQ(w.m.call(addr::R_043c3c, r).end, fx::CallEnd::Returned);
  EXPECT_EQ(M.A[0], 0xA0A0A0u);
  EXPECT_EQ(w.m.rl(addr::g_rect_list_ptr), addr::g_rect_list + 16);
  EXPECT_EQ(box_at(w, addr::g_region), (Box{160, 199, 77, 199}));
  for (int y = 0; y < 200; y++)
    for (int xb = 0; xb < 40; xb++) {
      bool copied = (y >= 5 && y <= 6 && xb >= 4 && xb < 8) || (y == 199 && xb >= 20 && xb < 22);
      ASSERT_EQ(w.m.rb(back0 + uint32_t(40 * y + xb)), copied ? 0xA5u : 0u) << xb << " " << y;
    }
}

// --- The per-View walk, double-buffered so that every redraw is listed.

struct Walk {
  WorldRam w;
  static constexpr int kView = 0x40;
  int anchor = kFirstFree;
  Walk() {
    w.nodes(20);
    bitmaps(w);
    box_frame(w, 0, 16, 8);
    // A View with the whole screen, oblique, no perspective, centre (0, 0): a node at (wx, wy, wz) shows
    // its 16 x 8 frame at x = wx - 7, y = -wz - 3, with depth wy.
    uint32_t v = w.view(kView);
    for (int b = 0; b < 48; b++) w.m.wb(v + uint32_t(b), 0);
    w.m.ww(v + view::ANCHOR, uint16_t(anchor));
    w.m.ww(v + view::WIDTH, 319);
    w.m.ww(v + view::HEIGHT, 199);
    w.m.wb(v + view::PERSP_SHIFT, 0xFF);
    anchor_box(w, anchor, {0, 0, 319, 199});
    w.m.ww(addr::g_active_views, kView);
    w.m.wb(addr::g_double_buffer, 1);
    w.m.wl(addr::g_rect_list_ptr, addr::g_rect_list);
    w.m.ww(addr::g_node_free, 0);
    w.m.wb(addr::g_force_reproject, 0);
  }
  // Node k (1-19) behind the previous one: shown at its place, or in a state with a pending place.
  int add(int k, int prev, int state, int sx, int sy, int depth, int wx, int wy, int wz, int group = -1) {
    int n = kFirstFree + 36 * k;
    w.m.ww(w.node(prev) + node::DRAW_NEXT, uint16_t(n));
    w.m.ww(w.node(n) + node::DRAW_NEXT, 0);
    w.m.wb(w.node(n) + node::STATE, uint8_t(state));
    w.m.ww(w.node(n) + node::VIEW, kView);
    shown_node(w, n, 0, sx, sy, depth);
    w.m.wl(w.node(n) + node::NEW_HANDLE, entry_addr(0));
    w.m.ww(w.node(n) + node::WX, uint16_t(wx));
    w.m.ww(w.node(n) + node::WY, uint16_t(wy));
    w.m.ww(w.node(n) + node::WZ, uint16_t(wz));
    w.m.wb(w.node(n) + node::LEVEL_SHIFT, 0xFF);
    w.m.ww(w.node(n) + node::GROUP, uint16_t(group));
    return n;
  }
  void run() {
    fx::Regs r;
    r.a[2] = w.view(kView);
    r.d[3] = uint32_t(anchor);
    r.d[5] = 0x55555555;
    ASSERT_EQ(w.m.call(addr::R_043690, r).end, fx::CallEnd::Returned) << w.m.error();
    EXPECT_EQ(M.A[2], w.view(kView));
    EXPECT_EQ(M.D[5], 0x55555555u);
  }
  // The listed regions: x1, x2 (from width4), y1, y2.
  std::vector<Box> regions() const {
    std::vector<Box> out;
    for (uint32_t a = addr::g_rect_list; a < w.m.rl(addr::g_rect_list_ptr); a += 8)
      out.push_back({w.sw(a), w.sw(a + 4), w.sw(a) + 4 * w.sw(a + 2) - 1, w.sw(a + 6)});
    return out;
  }
};

// A changed node: old and new boxes sharing a corner pixel give one region of their union; a new box one
// pixel beyond the old gives two regions, the old first.
TEST(ViewWalk, AChangedNodeRedrawsTheUnionOrBothBoxes) {
  {
    Walk k;
    // Old box (40, 50)-(55, 57); new place x = 62 - 7 = 55, y = -(-54) - 3 = 57: the corner (55, 57).
    k.add(1, k.anchor, 2, 40, 50, 0, 62, 0, -60);
    k.run();
    EXPECT_EQ(k.regions(), (std::vector<Box>{{32, 50, 79, 64}}));
  }
  {
    Walk k;
    // New box one pixel beyond: x = 56.
    k.add(1, k.anchor, 2, 40, 50, 0, 63, 0, -60);
    k.run();
    EXPECT_EQ(k.regions(), (std::vector<Box>{{32, 50, 63, 57}, {48, 57, 79, 64}}));
  }
}

// New, released and changed nodes with negative depths; groups; states after the walk.
TEST(ViewWalk, NodeStatesAndTheirRegions) {
  Walk k;
  const int released = k.add(1, k.anchor, 1, 100, 100, 0, 0, 0, 0);        // old box listed, freed
  const int hidden = k.add(2, released, 1, 200, 100, -1, 0, 0, 0);         // no box: freed quietly
  const int fresh_behind = k.add(3, hidden, 0xFF, 0, 0, 0, 10, -1, 0);     // new, depth -1: nothing
  const int g1 = k.add(4, fresh_behind, 2, 0, 0, 0, 7, 0, -3, 9);          // group 9 at (0, 0)
  const int other = k.add(5, g1, 0, 300, 190, 0, 0, 0, 0);                 // shown: passed
  const int g2 = k.add(6, other, 0xFF, 0, 0, 0, 7 + 300, 0, -3 - 190, 9);  // group 9, far away
  k.run();
  EXPECT_EQ(k.regions(), (std::vector<Box>{{96, 100, 127, 107}, {0, 0, 319, 197}}));
  EXPECT_EQ(k.w.free_list(), (std::vector<int>{hidden, released}));
  for (int n : {fresh_behind, g1, other, g2}) EXPECT_EQ(k.w.m.rb(k.w.node(n) + node::STATE), 0u) << n;
  EXPECT_EQ(k.w.sw(k.w.node(g2) + node::SX), 300);
  EXPECT_EQ(k.w.sw(k.w.node(g2) + node::SY), 190);
  // The chain in painter's order: the new member of the group before its equal, the changed one after
  // it, the node of depth -1 last.
  EXPECT_EQ(k.w.chain(int16_t(k.w.m.rw(k.w.node(k.anchor) + node::DRAW_NEXT)), node::DRAW_NEXT),
            (std::vector<int>{g2, other, g1, fresh_behind}));
}

// A hidden View updates its chain and draws nothing.
TEST(ViewWalk, AHiddenViewDrawsNothing) {
  Walk k;
  k.w.m.wb(k.w.view(Walk::kView) + view::FLAGS, view::HIDDEN);
  const int n = k.add(1, k.anchor, 0xFF, 0, 0, 0, 50, 0, -50);
  k.run();
  EXPECT_TRUE(k.regions().empty());
  EXPECT_EQ(k.w.m.rb(k.w.node(n) + node::STATE), 0u);
  EXPECT_EQ(k.w.sw(k.w.node(n) + node::SX), 43);
}

// --- The console and the wrappers' registers.

TEST(Console, TheCursorIsClampedOnlyAbove) {
  const struct {
    int col, row, x, y;
  } cases[] = {{45, 30, 351, 192}, {-1, 0, -9, 0}, {39, 24, 351, 192}, {40, 25, 351, 192}, {3, -2, 27, -16}};
  for (const auto& c : cases) {
    Started w;
    fx::Regs r;
    r.d[0] = 0xABCD0000u | uint16_t(c.col);
    r.d[1] = 0x12340000u | uint16_t(c.row);
    ASSERT_EQ(w.m.call(addr::R_04126c, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(int16_t(w.m.rw(addr::g_console_x)), c.x) << c.col;
    EXPECT_EQ(int16_t(w.m.rw(addr::g_console_y)), c.y) << c.row;
    EXPECT_EQ(M.D[0], r.d[0]);
    EXPECT_EQ(M.D[1], r.d[1]);
  }
}

// One character at a time: $0D moves down (unbounded), $0A back to column 0, anything else is printed
// and advances 9, wrapping only at x = 360; on row 24 the wrap stays on row 24.
TEST(Console, CharactersMoveTheCursor) {
  const struct {
    int x, y, c, nx, ny;
  } cases[] = {{18, 40, 0x0D, 18, 48},  {18, 192, 0x0D, 18, 200}, {18, 40, 0x0A, 0, 40},
               {18, 40, 'A', 27, 40},   {18, 40, 0x08, 27, 40},   {360, 40, 'A', 9, 48},
               {360, 192, 'A', 9, 192}, {351, 8, 'A', 360, 8},    {360, 250, 'A', 9, 192}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.c);
    Started w;
    w.m.ww(addr::g_console_x, uint16_t(c.x));
    w.m.ww(addr::g_console_y, uint16_t(c.y));
    fx::Regs r;
    r.d[0] = 0x12345600u | uint32_t(c.c);
    r.d[1] = 0x11111111;
    r.a[0] = 0xA0A0A0;
    r.a[1] = 0xA1A1A1;
    ASSERT_EQ(w.m.call(addr::R_041162, r).end, fx::CallEnd::Returned) << w.m.error();
    EXPECT_EQ(int16_t(w.m.rw(addr::g_console_x)), c.nx);
    EXPECT_EQ(int16_t(w.m.rw(addr::g_console_y)), c.ny);
    EXPECT_EQ(M.D[0], r.d[0]);
    EXPECT_EQ(M.D[1], r.d[1]);
    EXPECT_EQ(M.A[0], r.a[0]);
    EXPECT_EQ(M.A[1], r.a[1]);
    EXPECT_EQ(w.m.rb(addr::g_apen), 1u);
    EXPECT_EQ(w.m.rb(addr::g_bpen), 0u);
    EXPECT_EQ(w.m.rb(addr::g_drmd), 1u);
  }
}

// The corners of a filled rectangle: ordered (x2 <= x1 exchanges the x registers, y2 <= y1 the y ones,
// whole longs) and clamped to the screen.
TEST(Corners, OrderedAndClamped) {
  const struct {
    int x1, y1, x2, y2;
    Box want;
  } cases[] = {{300, 150, 10, 20, {10, 20, 300, 150}},
               {-5, -5, 400, 300, {0, 0, 319, 199}},
               {5, 5, 5, 5, {5, 5, 5, 5}},
               {-32768, 1, 32767, 0, {0, 0, 319, 1}}};
  for (const auto& c : cases) {
    WorldRam w;
    fx::Regs r;
    r.d[0] = uint16_t(c.x1);
    r.d[1] = uint16_t(c.y1);
    r.d[2] = uint16_t(c.x2);
    r.d[3] = uint16_t(c.y2);
    r.d[4] = 0x44444444;
    ASSERT_EQ(w.m.call(addr::R_041070, r).end, fx::CallEnd::Returned);
    EXPECT_EQ((Box{int16_t(M.D[0]), int16_t(M.D[1]), int16_t(M.D[2]), int16_t(M.D[3])}), c.want) << c.x1;
    EXPECT_EQ(M.D[4], 0x44444444u);
  }
}

// Full-redraw mode takes the View box as it stands (not widened) and clears it even when the View is
// hidden: the hidden flag is not consulted.
TEST(ViewWalk, AFullRedrawIgnoresTheHiddenFlag) {
  Walk k;
  uint32_t v = k.w.view(Walk::kView);
  k.w.m.wb(v + view::FLAGS, view::HIDDEN);
  k.w.m.wb(v + view::MODE, 0x10);
  k.w.m.ww(v + view::LEFT, 20);
  k.w.m.ww(v + view::TOP, 10);
  k.w.m.ww(v + view::WIDTH, 40);
  k.w.m.ww(v + view::HEIGHT, 5);
  const uint32_t back0 = k.w.m.rl(kPlanes);
  for (uint32_t b = 0; b < 8000; b++) k.w.m.wb(back0 + b, 0xFF);
  const int n = k.add(1, k.anchor, 0xFF, 0, 0, 0, 50, 0, -50);
  k.run();
  EXPECT_EQ(box_at(k.w, addr::g_region), (Box{20, 10, 60, 15}));
  EXPECT_EQ(k.w.m.rw(addr::g_region + 8), 10u);  // (60 - 20 + 1) >> 2
  EXPECT_TRUE(k.regions().empty());              // double-buffered: nothing listed
  EXPECT_EQ(k.w.m.rb(k.w.node(n) + node::STATE), 0u);
  // Rows 10-15 cleared in the words from x 16 on, (60 - 20 + 1) / 16 = 2 words wide; row 9 untouched.
  for (int y = 9; y <= 16; y++)
    for (int xb = 0; xb < 40; xb++) {
      bool cleared = y >= 10 && y <= 15 && xb >= 2 && xb < 6;
      ASSERT_EQ(k.w.m.rb(back0 + uint32_t(40 * y + xb)), cleared ? 0u : 0xFFu) << xb << " " << y;
    }
}

}  // namespace
