// Scenes of the frame renderer through the whole machine: sprites of two Views placed by DRAWAT, moved
// step by step and compared, pixel for pixel, with pictures this test paints itself from the scene's
// description, single- and double-buffered, incremental and in full-redraw mode, and through the
// command-line runner's PNG; frame pacing by FRAMERATE; the rectangle list's limit; a View defined again
// while sprites of other instances are placed in it; a View shown before its first definition.
//
// The scenes' Views: A covers the whole screen and clears what it redraws; B, a box inside it, keeps its
// background (mode bit 6), so that every redrawn region shows A's nodes and then B's nodes clipped to B,
// on colour 0, whatever the order of the regions: the picture is the one painted from the final places.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "game/addresses.h"
#include "tests/game/canvas.h"
#include "tests/game/runner.h"
#include "tests/game/script_scenes.h"
#include "tests/game/world_ram.h"
#include "tools/headless/media.h"

namespace {

using fx::E;
using sc::Scene;
using namespace canvas;
namespace inst = world::inst;
namespace node = world::node;

constexpr int kViewA = 0x200, kViewB = 0x240;  // View records in the master's variables
constexpr int kGo = 0x10, kStep = 0x12;        // the handshake: the test asks for step kGo
constexpr int kPass = 0x14;                    // passes counted by the pacing scene
constexpr int kPos = 0x40;                     // sprite i: world x, y (its depth), z at kPos + 8i
constexpr int kModeKeep = 0x40, kModeFull = 0x10;

struct Box {
  int x1, y1, x2, y2;
};
const Box kBoxA = {0, 0, 319, 199};
const Box kBoxB = {64, 48, 255, 151};

fx::ViewBlock view_block(const Box& b) {
  fx::ViewBlock v;
  v.left = b.x1;
  v.top = b.y1;
  v.width = b.x2 - b.x1;
  v.height = b.y2 - b.y1;
  v.axis_b[1] = 0;  // oblique mapping with no y share: screen y = centre - z, depth = y
  return v;
}

struct Sprite {
  bool in_b;  // View B, else A
  int layer, colour, w, h;
};
struct Place {
  int x, y, z;  // world position: depth y
};

// The sprites of the moving scenes: two of each View, filled boxes.
const std::vector<Sprite> kSprites = {
    {false, 1, 3, 40, 30}, {false, 2, 5, 24, 24}, {true, 1, 9, 32, 20}, {true, 2, 12, 16, 15}};

// Steps: every sprite's place. They overlap within a View and across the Views, cross depths, leave B's
// box in part, and move by less than their size (old and new box overlap) and by more.
const std::vector<std::vector<Place>> kSteps = {
    {{-100, 10, 40}, {-90, 5, 30}, {-40, 10, 20}, {-30, 20, 10}},
    {{-95, 10, 38}, {-60, 5, 30}, {-35, 10, 20}, {-30, 5, 12}},
    {{-80, 3, 20}, {-70, 5, 25}, {0, 10, -20}, {-20, 5, 0}},
    {{-10, 3, 0}, {-70, 5, 25}, {90, 10, -40}, {-20, 15, 3}},
    {{30, 3, -10}, {10, 8, 0}, {100, 10, -45}, {25, 15, -5}},
    {{140, 3, -90}, {12, 8, 2}, {40, 1, 0}, {25, 15, -5}},
};

void fill(Canvas& c, Box b, const Box& clip, int colour) {
  b.x1 = std::max({b.x1, clip.x1, 0});
  b.y1 = std::max({b.y1, clip.y1, 0});
  b.x2 = std::min({b.x2, clip.x2, kW - 1});
  b.y2 = std::min({b.y2, clip.y2, kH - 1});
  for (int y = b.y1; y <= b.y2; y++)
    for (int x = b.x1; x <= b.x2; x++) c[size_t(y * kW + x)] = uint8_t(colour);
}

// A frame's box on the screen as the projection centres it on the View's centre, (160, 100) unless given.
Box screen_box(const Sprite& s, const Place& p, int cx = 160, int cy = 100) {
  int x = p.x + cx - ((s.w - 1) >> 1), y = -p.z + cy - ((s.h - 1) >> 1);
  return {x, y, x + s.w - 1, y + s.h - 1};
}

// The picture of one step: A's nodes over colour 0, then B's clipped to B, each View's in painter's order
// (depth descending, then layer descending).
Canvas paint(const std::vector<Place>& places) {
  Canvas c(size_t(kW * kH), 0);
  for (bool b : {false, true}) {
    std::vector<size_t> order;
    for (size_t i = 0; i < kSprites.size(); i++)
      if (kSprites[i].in_b == b) order.push_back(i);
    std::sort(order.begin(), order.end(), [&](size_t l, size_t r) {
      if (places[l].y != places[r].y) return places[l].y > places[r].y;
      return kSprites[l].layer > kSprites[r].layer;
    });
    for (size_t i : order) fill(c, screen_box(kSprites[i], places[i]), b ? kBoxB : kBoxA, kSprites[i].colour);
  }
  return c;
}

// The picture shown, compared with a painted canvas: the planes on show in RAM and the finished picture.
void expect_shown(const fx::Headless& m, const Canvas& want) {
  EXPECT_EQ(first_difference(planes_of(m, m.rl(addr::g_front_planes)), want), "") << "the shown planes";
  EXPECT_EQ(first_difference(m.picture(), colours_of(m, want)), "") << "the picture";
}

// A master script paced to one pass a frame, so that the picture is whole at every frame's end, and
// double-buffered when asked.
fx::Script paced_master(bool double_buffered) {
  fx::Script s(0);
  s.var_bytes(sc::kVarBytes);
  s.framerate(1);
  if (double_buffered) s.redrawon();
  return s;
}

// The master script of the moving scenes: the two Views, then, whenever the test asks for a step, every
// sprite placed by DRAWAT at the place the test wrote, in its View under its layer.
fx::Script moving_scene(bool double_buffered, int mode_a, int group = -1) {
  fx::Script s(0);
  s.setattr(group);  // the redraw group of the nodes placed from here on: negative, none
  s.var_bytes(sc::kVarBytes);
  s.framerate(1);  // one pass a frame: the picture is whole at every frame's end
  if (double_buffered) s.redrawon();
  s.defview(kViewA, mode_a, view_block(kBoxA)).defview(kViewB, kModeKeep, view_block(kBoxB));
  s.showview(kViewA).showview(kViewB);  // a View is defined hidden
  fx::Label loop = s.here();
  s.yield();
  s.eval(fx::expr({fx::gvarw(kGo), fx::eq(fx::gvarw(kStep))})).ifnz(loop);
  for (size_t i = 0; i < kSprites.size(); i++) {
    const int at = kPos + 8 * int(i);
    s.selview(kSprites[i].in_b ? kViewB : kViewA);
    s.drawat(fx::gvarw(at), fx::gvarw(at + 2), fx::gvarw(at + 4), int(i), kSprites[i].layer);
  }
  s.let(fx::gvarw(kGo), fx::gvarw(kStep)).jump(loop);
  for (const Sprite& sp : kSprites) s.bank().box(sp.colour, sp.w, sp.h);
  return s;
}

// Frames after a step until the picture has settled: a full redraw of the whole screen keeps the blitter
// busy for about three frames, and double-buffered both buffers must have been drawn.
constexpr int kSettle = 10;

// Runs the steps one by one: each is placed in one pass and, once both buffers have settled, must show
// as painted.
void run_steps(Scene& sc) {
  sc.m.run(3);
  ASSERT_FALSE(sc.m.stopped()) << sc.m.error();
  EXPECT_EQ(first_difference(planes_of(sc.m, sc.m.rl(addr::g_front_planes)), Canvas(size_t(kW * kH), 0)), "");
  for (size_t k = 0; k < kSteps.size(); k++) {
    SCOPED_TRACE("step " + std::to_string(k + 1));
    for (size_t i = 0; i < kSprites.size(); i++) {
      const uint32_t at = sc.m.master() + uint32_t(kPos + 8 * int(i));
      sc.m.ww(at, uint16_t(kSteps[k][i].x));
      sc.m.ww(at + 2, uint16_t(kSteps[k][i].y));
      sc.m.ww(at + 4, uint16_t(kSteps[k][i].z));
    }
    sc.m.ww(sc.m.master() + kGo, uint16_t(k + 1));
    sc.m.run_until([&] { return sc.m.global_w(kStep) == int(k + 1) || sc.m.stopped(); }, 50);
    sc.m.run(kSettle);
    ASSERT_FALSE(sc.m.stopped()) << sc.m.error();
    expect_shown(sc.m, paint(kSteps[k]));
  }
}

struct Mode {
  const char* name;
  bool double_buffered;
  int mode_a;
  int group;
};

void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

class MovingSprites : public ::testing::TestWithParam<Mode> {};

TEST_P(MovingSprites, ShowEachStepAsPainted) {
  Scene sc(moving_scene(GetParam().double_buffered, GetParam().mode_a, GetParam().group));
  run_steps(sc);
  if (GetParam().double_buffered) {
    // Both buffers hold the last step once the list has been replayed.
    EXPECT_EQ(first_difference(planes_of(sc.m, sc.m.rl(addr::g_back_planes)), paint(kSteps.back())), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Renderer, MovingSprites,
                         ::testing::Values(Mode{"SingleIncremental", false, 0, -1},
                                           Mode{"DoubleIncremental", true, 0, -1},
                                           Mode{"SingleOneGroup", false, 0, 5},
                                           Mode{"DoubleOneGroup", true, 0, 5},
                                           Mode{"SingleFullRedraw", false, kModeFull, -1},
                                           Mode{"DoubleFullRedraw", true, kModeFull, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A full redraw and an incremental update of the same steps give the same picture, frame by frame.
TEST(Renderer, FullRedrawAndIncrementalUpdateAgree) {
  std::vector<Canvas> seen[2];
  for (int full = 0; full < 2; full++) {
    Scene sc(moving_scene(false, full ? kModeFull : 0));
    sc.m.run(3);
    for (size_t k = 0; k < kSteps.size(); k++) {
      for (size_t i = 0; i < kSprites.size(); i++) {
        const uint32_t at = sc.m.master() + uint32_t(kPos + 8 * int(i));
        sc.m.ww(at, uint16_t(kSteps[k][i].x));
        sc.m.ww(at + 2, uint16_t(kSteps[k][i].y));
        sc.m.ww(at + 4, uint16_t(kSteps[k][i].z));
      }
      sc.m.ww(sc.m.master() + kGo, uint16_t(k + 1));
      sc.m.run_until([&] { return sc.m.global_w(kStep) == int(k + 1) || sc.m.stopped(); }, 50);
      sc.m.run(kSettle);
      seen[full].push_back(planes_of(sc.m, sc.m.rl(addr::g_front_planes)));
      EXPECT_EQ(first_difference(seen[full].back(), paint(kSteps[k])), "") << full << " " << k;
    }
  }
  ASSERT_EQ(seen[0].size(), seen[1].size());
  for (size_t k = 0; k < seen[0].size(); k++) EXPECT_EQ(first_difference(seen[1][k], seen[0][k]), "") << k;
}

// The same scene with its steps in the script itself, run by the command-line runner: its PNG is the
// last step as painted, single- and double-buffered.
TEST(Renderer, TheRunnersPictureIsTheLastStep) {
  for (bool dbl : {false, true}) {
    SCOPED_TRACE(dbl ? "double-buffered" : "single-buffered");
    fx::Script s = paced_master(dbl);
    s.defview(kViewA, 0, view_block(kBoxA)).defview(kViewB, kModeKeep, view_block(kBoxB));
    s.showview(kViewA).showview(kViewB);
    for (const auto& step : kSteps) {
      for (size_t i = 0; i < kSprites.size(); i++) {
        s.selview(kSprites[i].in_b ? kViewB : kViewA);
        s.drawat(step[i].x, step[i].y, step[i].z, int(i), kSprites[i].layer);
      }
      s.yield();
    }
    sc::finish(s);
    for (const Sprite& sp : kSprites) s.bank().box(sp.colour, sp.w, sp.h);
    fx::FixtureDir d;
    d.main(s);
    const std::string png = d.root() + "/last.png";
    runner::Result r = runner::run(d, "--frames 40 --png '" + png + "' 2>/dev/null");
    ASSERT_TRUE(r.exited());
    ASSERT_EQ(r.code(), 0);
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    ASSERT_TRUE(headless::read_png(png, &w, &h, &px));
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
    // The colours: the program image's palette, which nothing here changes.
    fx::Game g(s);
    g.run(2);
    EXPECT_EQ(first_difference(px, colours_of(g.m, paint(kSteps.back()))), "");
  }
}

// FRAMERATE n: one pass of the scheduler every n vertical blanks.
TEST(Renderer, FrameRatePacesThePasses) {
  for (int n : {1, 2, 3, 5}) {
    SCOPED_TRACE(n);
    fx::Script s(0);
    s.var_bytes(sc::kVarBytes);
    s.framerate(n);
    fx::Label loop = s.here();
    s.addto(1, fx::gvarw(kPass)).yield().jump(loop);
    Scene sc(s);
    sc.m.run(20);
    const int before = sc.m.global_w(kPass);
    sc.m.run(60);
    EXPECT_EQ(sc.m.global_w(kPass) - before, 60 / n);
  }
}

// Without FRAMERATE the frames are not paced: many passes run in one frame.
TEST(Renderer, WithoutAPeriodPassesAreNotPaced) {
  fx::Script s(0);
  s.var_bytes(sc::kVarBytes);
  fx::Label loop = s.here();
  s.addto(1, fx::gvarw(kPass)).yield().jump(loop);
  Scene sc(s);
  sc.m.run(5);
  const int before = sc.m.global_w(kPass);
  sc.m.run(2);
  EXPECT_GT(sc.m.global_w(kPass) - before, 4);
}

// Double-buffered, a frame may list 50 redrawn regions; the 51st stops the game with error 22.
TEST(Renderer, TheFiftyFirstRectangleOfAFrameStopsTheGame) {
  for (int n : {50, 51}) {
    SCOPED_TRACE(n);
    fx::Script s(0);
    s.var_bytes(sc::kVarBytes);
    s.setattr(-1).redrawon().defview(kViewA, 0, view_block(kBoxA)).showview(kViewA).selview(kViewA);
    // Boxes of 4 x 4 pixels, one in every other 16-pixel column of every other 8-row band: no two regions
    // overlap, so each new node is one region.
    for (int k = 0; k < n; k++) {
      int col = k % 10, row = k / 10;
      s.drawat(32 * col + 1 - 160 + 1, 0, 100 - (16 * row + 1) - 1, 0, k + 1);
    }
    s.yield();
    sc::finish(s);
    s.bank().box(7, 4, 4);
    Scene sc(s);
    sc.m.run_until([&] { return sc.done() || sc.m.stopped(); }, 100);
    if (n == 50) {
      EXPECT_FALSE(sc.m.stopped()) << sc.m.error();
      EXPECT_EQ(sc.m.rl(addr::g_rect_list_ptr), addr::g_rect_list + 50 * 8);  // the list full
      sc.m.run(3);  // replayed and emptied at the next frame
      EXPECT_FALSE(sc.m.stopped()) << sc.m.error();
      EXPECT_EQ(sc.m.rl(addr::g_rect_list_ptr), addr::g_rect_list);
    } else {
      ASSERT_TRUE(sc.m.stopped());
      EXPECT_NE(sc.m.error().find("An unexpected CPU exception"), std::string::npos) << sc.m.error();
      const std::string e = sc.m.error();
      const size_t d0 = e.find("D0-D7 ");
      ASSERT_NE(d0, std::string::npos) << e;
      EXPECT_EQ(e.substr(d0 + 10, 4), "0016") << e;  // the low word of D0: the error number
    }
  }
}

// --- The overlay.

constexpr int kOverlayColour = 14;
constexpr int kOverlayFrame = 4;  // after the sprites' frames

// The overlay's actions, one a step: each waits for the test's go and then reports the step done.
enum class Act { Show, Move, Hide };
struct OverlayStep {
  Act act;
  int x, y;        // Move: the new place
  bool shown;      // what the picture shows afterwards
  int at_x, at_y;  // where
};

fx::Script overlay_scene(bool double_buffered, const std::vector<OverlayStep>& steps) {
  fx::Script s(0);
  s.var_bytes(sc::kVarBytes);
  s.setattr(-1).framerate(1);
  if (double_buffered) s.redrawon();
  s.defview(kViewA, 0, view_block(kBoxA)).defview(kViewB, kModeKeep, view_block(kBoxB));
  s.showview(kViewA).showview(kViewB);
  for (size_t i = 0; i < kSprites.size(); i++) {
    s.selview(kSprites[i].in_b ? kViewB : kViewA);
    s.drawat(kSteps[0][i].x, kSteps[0][i].y, kSteps[0][i].z, int(i), kSprites[i].layer);
  }
  s.overlaysprite(kOverlayFrame);
  for (size_t k = 0; k < steps.size(); k++) {
    fx::Label wait = s.here();
    s.yield().eval(fx::expr({fx::gvarw(kGo), fx::ne(int(k + 1))})).ifnz(wait);
    switch (steps[k].act) {
      case Act::Show: s.overlayshow(); break;
      case Act::Move: s.overlaymove(steps[k].x, steps[k].y); break;
      case Act::Hide: s.overlayhide(); break;
    }
    s.let(int(k + 1), fx::gvarw(kStep));
  }
  sc::finish(s);
  for (const Sprite& sp : kSprites) s.bank().box(sp.colour, sp.w, sp.h);
  fx::Image img;
  img.width = 16;
  img.height = 8;
  img.pixels.assign(16 * 8, kOverlayColour);
  EXPECT_EQ(s.bank().image(img), kOverlayFrame);
  return s;
}

void run_overlay(Scene& sc, const std::vector<OverlayStep>& steps) {
  sc.m.run(kSettle);
  ASSERT_FALSE(sc.m.stopped()) << sc.m.error();
  expect_shown(sc.m, paint(kSteps[0]));  // OVERLAYSPRITE alone shows nothing
  for (size_t k = 0; k < steps.size(); k++) {
    SCOPED_TRACE("overlay step " + std::to_string(k + 1));
    sc.m.ww(sc.m.master() + kGo, uint16_t(k + 1));
    sc.m.run_until([&] { return sc.m.global_w(kStep) == int(k + 1) || sc.m.stopped(); }, 50);
    sc.m.run(kSettle);
    ASSERT_FALSE(sc.m.stopped()) << sc.m.error();
    Canvas want = paint(kSteps[0]);
    if (steps[k].shown)
      fill(want, {steps[k].at_x, steps[k].at_y, steps[k].at_x + 15, steps[k].at_y + 7}, kBoxA,
           kOverlayColour);
    expect_shown(sc.m, want);
  }
}

// Single-buffered: shown, the overlay lies over every View; moved, its old box is redrawn without it
// (apart: two regions; overlapping: their union); hidden, its box is redrawn without it; shown again, it
// comes back where it was. A shown overlay ends each frame in state 0, a hidden one in $FE.
TEST(Overlay, SingleBufferedShowMoveHideShow) {
  const std::vector<OverlayStep> steps = {
      {Act::Move, 96, 64, false, 0, 0},      {Act::Show, 0, 0, true, 96, 64},
      {Act::Move, 160, 100, true, 160, 100}, {Act::Move, 160, 96, true, 160, 96},
      {Act::Hide, 0, 0, false, 0, 0},        {Act::Show, 0, 0, true, 160, 96},
  };
  Scene sc(overlay_scene(false, steps));
  run_overlay(sc, steps);
  EXPECT_EQ(sc.m.rb(sc.m.rl(addr::g_node_table) + uint32_t(int16_t(sc.m.rw(addr::g_overlay_node)))), 0u);
}

// Double-buffered: a shown overlay stays changed (2) and is drawn into every back buffer after all
// Views; hidden, it is simply no longer drawn, and what it left in both buffers stays on the screen.
TEST(Overlay, DoubleBufferedHidingLeavesItsImage) {
  const std::vector<OverlayStep> steps = {
      {Act::Move, 96, 64, false, 0, 0}, {Act::Show, 0, 0, true, 96, 64}, {Act::Hide, 0, 0, true, 96, 64}};
  Scene sc(overlay_scene(true, steps));
  run_overlay(sc, steps);
  EXPECT_EQ(sc.m.rb(sc.m.rl(addr::g_node_table) + uint32_t(int16_t(sc.m.rw(addr::g_overlay_node)))), 0xFEu);
}

// REDRAWOFF after an odd number of swaps: buffer A stays on show while the renderer draws into B and
// copies B's regions onto themselves, so the picture on show no longer changes; the drawing is all in B.
TEST(Renderer, RedrawOffAfterAnOddNumberOfSwapsFreezesThePicture) {
  fx::Script s(0);
  s.var_bytes(sc::kVarBytes);
  s.setattr(-1).framerate(1).redrawon();
  s.defview(kViewA, 0, view_block(kBoxA)).defview(kViewB, kModeKeep, view_block(kBoxB));
  s.showview(kViewA).showview(kViewB);
  s.yield();  // one double-buffered frame: one swap
  s.redrawoff();
  for (size_t i = 0; i < kSprites.size(); i++) {
    s.selview(kSprites[i].in_b ? kViewB : kViewA);
    s.drawat(kSteps[0][i].x, kSteps[0][i].y, kSteps[0][i].z, int(i), kSprites[i].layer);
  }
  sc::finish(s);
  for (const Sprite& sp : kSprites) s.bank().box(sp.colour, sp.w, sp.h);
  Scene sc(s);
  sc.run_to_end();
  sc.m.run(kSettle);
  ASSERT_FALSE(sc.m.stopped()) << sc.m.error();
  EXPECT_EQ(sc.m.rl(addr::g_front_planes), addr::g_planes_a);
  EXPECT_EQ(sc.m.rl(addr::g_back_planes), addr::g_planes_b);
  expect_shown(sc.m, Canvas(size_t(kW * kH), 0));
  EXPECT_EQ(first_difference(planes_of(sc.m, addr::g_planes_b), paint(kSteps[0])), "");
}

// --- A View defined again while it holds sprites.
//
// Three children place one filled box each in the master's View and then follow their own positions,
// which the test writes into their variables. The master defines the View again (once, forty times in
// one run, or not at all for the reference), with another box and centre, and shows it; it later unloads
// a resource that lies below the children's in the resource heap. The sprites placed before the new
// definition must stay the View's: re-projected through the new centre and clipped to the new box, moved
// with their instances, their frame handles lowered with the heap, erased and freed by UNDRAWALL.

constexpr int kLowId = 1, kChildId = 2;
constexpr int kHandles = 0x20;                // the children's handles, three words
constexpr int kPlace = 0x26, kUndraw = 0x28;  // the test's signals to the children
constexpr int kNextFrame = 0x2A;              // the frame the next child takes
constexpr int kReady = 0x2C, kCount = 0x2E;
constexpr int kTarget = 0x08;         // a child's variables: the position it takes, x, y, z
constexpr int kChildFrame = 0x0E;     // and its frame
constexpr uint32_t kExtraNodes = 16;  // nodes besides the three reserved ones: 16 on the free list

const std::vector<Sprite> kChildren = {{false, 0, 3, 40, 30}, {false, 0, 5, 24, 24}, {false, 0, 9, 32, 20}};

// A View's box and centre. Both boxes lie on whole 16-pixel columns, as the anchor box widens them, and
// the first lies inside the second, so that every image drawn in the first is redrawn in the second.
struct ViewAt {
  Box box;
  int cx, cy;
};
const ViewAt kFirstView = {kBoxB, 160, 100};
const ViewAt kSecondView = {{32, 16, 287, 183}, 140, 110};

fx::ViewBlock view_block(const ViewAt& v) {
  fx::ViewBlock b = view_block(v.box);
  b.centre_x = v.cx;
  b.centre_y = v.cy;
  return b;
}

// The places of the children, child k the one that shows frame k (depths distinct, so that the painter's
// order is the model's): placed, moved after the View's new definition, moved again after the unload.
// They cross the edges of the boxes.
const std::vector<Place> kPlaced = {{-60, 10, 20}, {-30, 5, 10}, {80, 20, -40}};
const std::vector<Place> kMoved = {{-120, 12, 70}, {10, 3, -10}, {130, 7, -70}};
const std::vector<Place> kMovedAgain = {{0, 9, 0}, {20, 4, 5}, {-40, 15, 30}};

Canvas paint_children(const std::vector<Place>& places, const ViewAt& v) {
  Canvas c = blank();
  std::vector<size_t> order = {0, 1, 2};
  std::sort(order.begin(), order.end(), [&](size_t l, size_t r) { return places[l].y > places[r].y; });
  for (size_t i : order) fill(c, screen_box(kChildren[i], places[i], v.cx, v.cy), v.box, kChildren[i].colour);
  return c;
}

// A child: it takes the next frame number, waits for the test's signal, takes the position the test
// wrote and places its frame once; then it follows the position the test writes, until UNDRAWALL.
fx::Script redefined_view_child() {
  fx::Script c(kChildId);
  c.var_bytes(16);
  c.setattr(-1);  // no redraw group
  c.let(fx::gvarw(kNextFrame), fx::lvarw(kChildFrame)).addto(1, fx::gvarw(kNextFrame));
  auto take_target = [&c] {
    for (int k = 0; k < 3; k++) c.let(fx::lvarw(kTarget + 2 * k), fx::lvarw(2 * k));
  };
  fx::Label wait = c.here();
  c.yield().eval(fx::gvarw(kPlace)).ifz(wait);
  take_target();
  c.draw(fx::lvarw(kChildFrame));
  fx::Label follow = c.here(), undraw = c.label();
  c.yield().eval(fx::gvarw(kUndraw)).ifnz(undraw);
  take_target();
  c.jump(follow);
  c.bind(undraw).undrawall();
  fx::Label idle = c.here();
  c.yield().jump(idle);
  for (const Sprite& sp : kChildren) c.bank().box(sp.colour, sp.w, sp.h);
  return c;
}

// The master: the View, the resource below the children's, the children; at the test's step 1 the View
// defined again `defines` times and shown, at step 2 the unload.
fx::Script redefined_view_master(bool double_buffered, int defines) {
  fx::Script s = paced_master(double_buffered);
  s.load(kLowId, "LOW.CO").load(kChildId, "CHILD.CO");
  s.defview(kViewA, 0, view_block(kFirstView)).showview(kViewA).selview(kViewA);
  for (int k = 0; k < 3; k++) s.spawn(kChildId, fx::gvarw(kHandles + 2 * k));
  s.let(1, fx::gvarw(kReady));
  auto step = [&s](int k, const std::function<void()>& body) {
    fx::Label wait = s.here();
    s.yield().eval(fx::expr({fx::gvarw(kGo), fx::ne(k)})).ifnz(wait);
    body();
    s.let(k, fx::gvarw(kStep));
  };
  step(1, [&] {
    if (defines > 0) {
      s.let(defines, fx::gvarw(kCount));
      fx::Label again = s.here();
      s.defview(kViewA, 0, view_block(kSecondView)).djnz(again, fx::gvarw(kCount));
    }
    s.showview(kViewA);  // a View is defined hidden
  });
  step(2, [&] { s.unload(kLowId); });
  sc::finish(s);
  return s;
}

// The resource below the children's: a script that never runs, 301 bytes of padding in its code.
fx::Script low_resource() {
  fx::Script l(kLowId);
  l.raw(fx::Bytes(301, 0x4E));
  return l;
}

struct RedefinedView {
  fx::Game g;
  RedefinedView(bool double_buffered, int defines)
      : g(redefined_view_master(double_buffered, defines), header()) {
    g.resource("LOW.CO", low_resource()).resource("CHILD.CO", redefined_view_child());
  }
  static fx::MasterHeader header() {
    fx::MasterHeader h;
    h.extra_nodes = kExtraNodes;
    return h;
  }
  fx::Headless& m() { return g.m; }
  // The handle of the child that shows frame k (children take their frames in the order they first run).
  int child(int k) const {
    for (int i = 0; i < 3; i++) {
      const int h = g.m.global_w(kHandles + 2 * i);
      if (int16_t(g.m.rw(g.m.instance(h) + kChildFrame)) == k) return h;
    }
    ADD_FAILURE() << "no child shows frame " << k;
    return 0;
  }
  void target(const std::vector<Place>& places) {
    for (int k = 0; k < 3; k++) {
      const uint32_t at = g.m.instance(child(k)) + kTarget;
      g.m.ww(at, uint16_t(places[size_t(k)].x));
      g.m.ww(at + 2, uint16_t(places[size_t(k)].y));
      g.m.ww(at + 4, uint16_t(places[size_t(k)].z));
    }
  }
  void settle() {
    g.run(kSettle);
    ASSERT_FALSE(g.m.stopped()) << g.m.error();
  }
  // The master's step k, then frames until the picture has settled.
  void step(int k) {
    g.m.ww(g.m.master() + kGo, uint16_t(k));
    g.m.run_until([&] { return g.m.global_w(kStep) == k || g.m.stopped(); }, 50);
    ASSERT_FALSE(g.m.stopped()) << g.m.error();
    ASSERT_EQ(g.m.global_w(kStep), k);
    settle();
  }
  uint32_t node_at(int off) const { return g.m.rl(addr::g_node_table) + uint32_t(int32_t(int16_t(off))); }
  // The one node child k placed, from its instance chain.
  uint32_t node_of(int k) const { return node_at(int16_t(g.m.rw(g.m.instance(child(k)) + inst::NODES))); }
  // The address of the FrameTable entry of frame k in the bank of child k's resource, where that lies
  // now: the bank at the offset the resource holds at +$0E, the table at the offset the bank holds first.
  uint32_t frame_entry(int k) const {
    const uint32_t res = g.m.rl(g.m.instance(child(k)) + inst::RESOURCE);
    const uint32_t bank = res + g.m.rl(res + 0x0E);
    return bank + g.m.rl(bank) + 4 * uint32_t(k);
  }
  int free_nodes() const {
    int n = 0;
    for (int off = int16_t(g.m.rw(addr::g_node_free)); off != 0 && n < 100;
         off = int16_t(g.m.rw(node_at(off) + node::NEXT)))
      n++;
    return n;
  }
};

struct Redefinition {
  const char* name;
  bool double_buffered;
  int defines;  // 0: the reference, the View defined once
};

void PrintTo(const Redefinition& r, std::ostream* os) { *os << r.name; }

class ViewDefinedAgain : public ::testing::TestWithParam<Redefinition> {};

TEST_P(ViewDefinedAgain, ItsSpritesMoveInTheNewBoxAndAreErasedAndFreed) {
  const Redefinition& p = GetParam();
  const ViewAt& now = p.defines ? kSecondView : kFirstView;
  RedefinedView sc(p.double_buffered, p.defines);
  sc.m().run_until([&] { return (sc.m().master() != 0 && sc.m().global_w(kReady) == 1) || sc.m().stopped(); },
                   100);
  ASSERT_NO_FATAL_FAILURE(sc.settle());
  ASSERT_EQ(sc.m().global_w(kNextFrame), 3);
  // The View and its anchor taken: the other nodes free.
  EXPECT_EQ(sc.free_nodes(), int(kExtraNodes) - 1);

  sc.target(kPlaced);
  sc.m().ww(sc.m().master() + kPlace, 1);
  ASSERT_NO_FATAL_FAILURE(sc.settle());
  expect_shown(sc.m(), paint_children(kPlaced, kFirstView));
  EXPECT_EQ(sc.free_nodes(), int(kExtraNodes) - 4);

  {
    SCOPED_TRACE("the View defined again and shown");
    ASSERT_NO_FATAL_FAILURE(sc.step(1));
    expect_shown(sc.m(), paint_children(kPlaced, now));
  }
  {
    SCOPED_TRACE("moved");
    sc.target(kMoved);
    ASSERT_NO_FATAL_FAILURE(sc.settle());
    expect_shown(sc.m(), paint_children(kMoved, now));
  }
  {
    SCOPED_TRACE("the resource below unloaded, then moved");
    const uint32_t child_res = sc.m().rl(sc.m().instance(sc.child(0)) + inst::RESOURCE);
    ASSERT_NO_FATAL_FAILURE(sc.step(2));
    EXPECT_LT(sc.m().rl(sc.m().instance(sc.child(0)) + inst::RESOURCE), child_res);  // moved down
    for (int k = 0; k < 3; k++) {
      const uint32_t n = sc.node_of(k);
      EXPECT_EQ(sc.m().rl(n + node::HANDLE) & 0xFFFFFF, sc.frame_entry(k)) << "child " << k;
      EXPECT_EQ(sc.m().rl(n + node::NEW_HANDLE) & 0xFFFFFF, sc.frame_entry(k)) << "child " << k;
    }
    sc.target(kMovedAgain);
    ASSERT_NO_FATAL_FAILURE(sc.settle());
    expect_shown(sc.m(), paint_children(kMovedAgain, now));
  }
  {
    SCOPED_TRACE("UNDRAWALL");
    sc.m().ww(sc.m().master() + kUndraw, 1);
    ASSERT_NO_FATAL_FAILURE(sc.settle());
    expect_shown(sc.m(), blank());
    // Every node given back but the View's one anchor, however often the View was defined.
    EXPECT_EQ(sc.free_nodes(), int(kExtraNodes) - 1);
  }
}

// SHOWVIEW of a View before its first DEFVIEW puts it on the list with anchor 0, which names no node.
// The DEFVIEW after it gives the View an anchor from the free list, and the sprite placed in it shows.
// With few nodes the node table's offset 0 lies past the node area, here inside a loaded resource,
// whose bytes stay as the file held them.
TEST(Views, ShownBeforeItsFirstDefinitionTakesAnAnchorAndShowsItsSprite) {
  constexpr int kBigId = 3;
  constexpr size_t kBigBytes = 40000;
  const Sprite sp = {false, 1, 3, 40, 30};
  const Place at = {-100, 10, 40};
  fx::Bytes pattern(kBigBytes);
  for (size_t i = 0; i < kBigBytes; i++) pattern[i] = uint8_t(i * 13 + i / 256);
  for (bool dbl : {false, true}) {
    SCOPED_TRACE(dbl ? "double-buffered" : "single-buffered");
    fx::Script s = paced_master(dbl);
    s.load(kBigId, "BIG.CO");
    s.showview(kViewA).defview(kViewA, 0, view_block(kBoxA)).showview(kViewA).selview(kViewA);
    s.drawat(at.x, at.y, at.z, 0, sp.layer);
    sc::finish(s);
    s.bank().box(sp.colour, sp.w, sp.h);
    fx::Script big(kBigId);
    big.raw(pattern);
    fx::MasterHeader h;
    h.extra_nodes = kExtraNodes;
    fx::Game g(s, h);
    g.resource("BIG.CO", big);
    g.m.run_until([&] { return (g.m.master() != 0 && g.m.global_w(sc::kDone) == 1) || g.m.stopped(); }, 100);
    g.run(kSettle);
    ASSERT_FALSE(g.m.stopped()) << g.m.error();
    ASSERT_EQ(g.m.global_w(sc::kDone), 1);

    // The anchor is a node of the table: past the three reserved ones, on a node's boundary.
    const int anchor = int16_t(g.m.rw(g.m.master() + kViewA + 2));
    EXPECT_NE(anchor, 0);
    EXPECT_EQ((anchor + 0x8000) % 36, 0);
    EXPECT_GE((anchor + 0x8000) / 36, 3);
    EXPECT_LT((anchor + 0x8000) / 36, int(kExtraNodes) + 3);
    Canvas want = blank();
    fill(want, screen_box(sp, at), kBoxA, sp.colour);
    expect_shown(g.m, want);
    // The resource's code, where the node table's offset 0 lies, as the file held it.
    const uint32_t code = g.m.resource(kBigId) + 24;
    const uint32_t zero = g.m.rl(addr::g_node_table);
    ASSERT_GE(zero, code);
    ASSERT_LE(zero + 36, code + kBigBytes);
    const fx::Bytes now = g.m.read(code, kBigBytes);
    const auto diff = std::mismatch(now.begin(), now.end(), pattern.begin());
    EXPECT_EQ(diff.first, now.end()) << "the resource's byte " << (diff.first - now.begin()) << " changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Views, ViewDefinedAgain,
                         ::testing::Values(Redefinition{"SingleDefinedOnce", false, 0},
                                           Redefinition{"SingleDefinedTwice", false, 1},
                                           Redefinition{"SingleDefinedFortyOneTimes", false, 40},
                                           Redefinition{"DoubleDefinedOnce", true, 0},
                                           Redefinition{"DoubleDefinedTwice", true, 1},
                                           Redefinition{"DoubleDefinedFortyOneTimes", true, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
