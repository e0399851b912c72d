// Views: DEFVIEW and the View statements with inline operands read back from the View record and its
// anchor node, the active View list, the axis cross product, the anchor copy and the View update.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/game/world_ram.h"

namespace {

using namespace world;

TEST(DefView, FillsTheViewAndItsAnchorNode) {
  struct Case {
    int left, top, width, height;
    int x1, y1, x2, y2;  // the anchor box
  };
  const Case cases[] = {
      {5, 10, 100, 50, 0, 10, 111, 60},
      {0, 0, 319, 199, 0, 0, 319, 199},
      {-20, -3, 50, 10, -32, -3, 31, 7},
      {17, 0, 15, 0, 16, 0, 47, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "left " << c.left << " top " << c.top);
    WorldRam w;
    w.nodes(8);
    fx::ViewBlock b;
    b.left = c.left, b.top = c.top, b.width = c.width, b.height = c.height;
    b.camera_x = -7, b.camera_y = 300, b.camera_z = 9, b.out_shift = 2, b.persp_shift = 8, b.max_level = 3;
    b.default_shift = 5;
    b.axis_a[0] = 1, b.axis_a[1] = 0, b.axis_a[2] = 0;
    b.axis_b[0] = 0, b.axis_b[1] = 0, b.axis_b[2] = -1;
    uint32_t v = w.view(0x40);
    w.m.wb(v + view::FLAGS, 0x21);                                 // other bits stay
    for (int k = 0; k < 6; k++) w.m.wb(v + view::STEP + k, 0x5A);  // a stale step
    w.m.wl(v + view::NEXT, 0xDEAD0000);
    int next_free = int16_t(w.m.rw(w.node(kFirstFree) + node::NEXT));
    w.statement(addr::R_04286e, defview_operands(0x40, 0x93, b), kMaster, kCode + 1);  // at an odd address

    EXPECT_EQ(w.m.rb(v + view::FLAGS), 0x61u);  // hidden, not marked changed
    EXPECT_EQ(w.m.rb(v + view::MODE), 0x93u);
    EXPECT_EQ(w.m.read(v + 6, 32), b.bytes());
    EXPECT_EQ(w.sw(v + view::ANCHOR), kFirstFree);
    EXPECT_EQ(w.m.rw(v + view::NEXT), 0u);
    EXPECT_EQ(w.m.read(v + view::STEP, 6), fx::Bytes(6, 0));
    EXPECT_EQ(w.m.read(v + view::AXIS_C, 3), (fx::Bytes{0, 1, 0}));
    EXPECT_EQ(w.active_views(), std::vector<int>{0x40});
    EXPECT_EQ(int16_t(w.m.rw(addr::g_node_free)), next_free);

    uint32_t n = w.node(kFirstFree);
    EXPECT_EQ(w.m.rb(n + node::LAYER), 0x93u);
    EXPECT_EQ(w.sw(n + node::SX), c.x1);
    EXPECT_EQ(w.sw(n + node::SY), c.y1);
    EXPECT_EQ(w.sw(n + node::WX), c.x2);
    EXPECT_EQ(w.sw(n + node::WY), c.y2);
    EXPECT_EQ(w.m.rw(n + node::DEPTH), 0x7FFFu);
    EXPECT_EQ(w.m.rw(n + node::DRAW_NEXT), 0u);
    EXPECT_EQ(int16_t(w.m.rw(n + node::NEXT)), next_free);  // keeps the link it had
    EXPECT_EQ(w.m.rb(n + node::STATE), 0u);
  }
}

TEST(DefView, AppendsInOrderAndTakesAnchorsFromTheFreeList) {
  WorldRam w;
  w.nodes(10);
  for (int off : {0x80, 0x40, 0x100}) w.statement(addr::R_04286e, defview_operands(off, 0, fx::ViewBlock{}));
  EXPECT_EQ(w.active_views(), (std::vector<int>{0x80, 0x40, 0x100}));
  EXPECT_EQ(w.sw(w.view(0x80) + view::ANCHOR), kFirstFree);
  EXPECT_EQ(w.sw(w.view(0x40) + view::ANCHOR), kFirstFree + 36);
  EXPECT_EQ(w.sw(w.view(0x100) + view::ANCHOR), kFirstFree + 72);
  EXPECT_EQ(w.free_list().size(), 4u);
}

// A second DEFVIEW of a View already on the list takes the View off the list first: the list stays a
// chain (instead of a loop) with the View at its tail. The View keeps its anchor: the free list gives
// nothing more.
TEST(DefView, AgainOnAListedViewKeepsTheListAChain) {
  WorldRam w;
  w.nodes(10);
  for (int off : {0x40, 0x80, 0xC0}) w.statement(addr::R_04286e, defview_operands(off, 0, fx::ViewBlock{}));
  w.statement(addr::R_04286e, defview_operands(0x80, 0, fx::ViewBlock{}));
  EXPECT_EQ(w.active_views(), (std::vector<int>{0x40, 0xC0, 0x80}));
  w.statement(addr::R_04286e, defview_operands(0x80, 0, fx::ViewBlock{}));
  EXPECT_EQ(w.active_views(), (std::vector<int>{0x40, 0xC0, 0x80}));
  EXPECT_EQ(w.sw(w.view(0x80) + view::ANCHOR), kFirstFree + 36);
  EXPECT_EQ(w.free_list().size(), 4u);
}

// A View defined again while nodes are placed in it keeps its anchor node and the draw chain behind it,
// so that they stay where the renderer and the release find them; the anchor takes the new box, mode
// and depth, and the View the new data, hidden and at the tail of the list. No node is taken, so
// defining it again any number of times with the free list empty goes on.
TEST(DefView, AgainKeepsTheAnchorAndItsDrawChain) {
  WorldRam w;
  w.nodes(7);  // the reserved three, two anchors and two placed nodes: none left free
  const int anchor = kFirstFree, n1 = kFirstFree + 72, n2 = kFirstFree + 108;
  fx::ViewBlock first;
  first.left = 64, first.top = 48, first.width = 191, first.height = 103;
  w.statement(addr::R_04286e, defview_operands(0x40, 0x10, first));
  w.statement(addr::R_04286e, defview_operands(0x80, 0, fx::ViewBlock{}));
  ASSERT_EQ(w.sw(w.view(0x40) + view::ANCHOR), anchor);
  ASSERT_EQ(w.free_list(), (std::vector<int>{n1, n2}));
  // Two nodes placed in the View, the second one's link ending the chain; the free list empty.
  w.m.ww(w.node(anchor) + node::DRAW_NEXT, uint16_t(n2));
  w.m.ww(w.node(n2) + node::DRAW_NEXT, uint16_t(n1));
  w.m.ww(w.node(n1) + node::DRAW_NEXT, 0);
  w.m.ww(addr::g_node_free, 0);
  w.m.ww(w.node(anchor) + node::NEXT, 0x1357);
  w.m.wb(w.view(0x40) + view::FLAGS, view::CHANGED);  // shown and marked

  fx::ViewBlock second;
  second.left = 21, second.top = -5, second.width = 270, second.height = 180, second.centre_x = 140;
  second.axis_a[0] = 1, second.axis_a[1] = 0, second.axis_a[2] = 0;
  second.axis_b[0] = 0, second.axis_b[1] = 0, second.axis_b[2] = -1;
  for (int round = 0; round < 20; round++) {
    SCOPED_TRACE(round);
    w.statement(addr::R_04286e, defview_operands(0x40, 0x93, second));
    const uint32_t v = w.view(0x40), a = w.node(anchor);
    EXPECT_EQ(w.sw(v + view::ANCHOR), anchor);
    EXPECT_EQ(w.chain(w.sw(a + node::DRAW_NEXT), node::DRAW_NEXT), (std::vector<int>{n2, n1}));
    EXPECT_EQ(w.m.rw(addr::g_node_free), 0u);
    EXPECT_EQ(w.active_views(), (std::vector<int>{0x80, 0x40}));
    EXPECT_EQ(w.m.rb(v + view::FLAGS), view::CHANGED | view::HIDDEN);
    EXPECT_EQ(w.m.rb(v + view::MODE), 0x93u);
    EXPECT_EQ(w.m.read(v + 6, 32), second.bytes());
    EXPECT_EQ(w.m.read(v + view::AXIS_C, 3), (fx::Bytes{0, 1, 0}));
    EXPECT_EQ(w.m.rb(a + node::LAYER), 0x93u);
    EXPECT_EQ(w.sw(a + node::SX), 16);
    EXPECT_EQ(w.sw(a + node::SY), -5);
    EXPECT_EQ(w.sw(a + node::WX), 303);
    EXPECT_EQ(w.sw(a + node::WY), 175);
    EXPECT_EQ(w.m.rw(a + node::DEPTH), 0x7FFFu);
    EXPECT_EQ(w.m.rw(a + node::NEXT), 0x1357u);  // not used, not touched
  }
}

// SHOWVIEW of a View never defined puts it on the list with anchor 0, which names no node. DEFVIEW then
// gives it an anchor from the free list as to a View not on the list, and writes nothing at offset 0
// of the node table; a second DEFVIEW keeps that anchor.
TEST(DefView, AfterShowViewOfAViewNeverDefinedTakesAnAnchor) {
  WorldRam w;
  w.nodes(10);
  for (uint32_t k = 0; k < 36; k++) w.m.wb(w.node(0) + k, 0xA0 + k);  // the bytes at offset 0
  const fx::Bytes at_zero = w.m.read(w.node(0), 36);
  w.statement(addr::R_04286e, defview_operands(0x80, 0, fx::ViewBlock{}));
  w.statement(addr::R_042b60, w16(0x40));
  ASSERT_EQ(w.active_views(), (std::vector<int>{0x80, 0x40}));
  ASSERT_EQ(w.sw(w.view(0x40) + view::ANCHOR), 0);
  fx::ViewBlock b;
  b.left = 5, b.top = 10, b.width = 100, b.height = 50;
  w.statement(addr::R_04286e, defview_operands(0x40, 0x12, b));
  const int anchor = kFirstFree + 36;
  EXPECT_EQ(w.sw(w.view(0x40) + view::ANCHOR), anchor);
  EXPECT_EQ(w.free_list().size(), 5u);
  EXPECT_EQ(w.active_views(), (std::vector<int>{0x80, 0x40}));
  const uint32_t n = w.node(anchor);
  EXPECT_EQ(w.m.rb(n + node::LAYER), 0x12u);
  EXPECT_EQ(w.sw(n + node::SX), 0);
  EXPECT_EQ(w.sw(n + node::SY), 10);
  EXPECT_EQ(w.sw(n + node::WX), 111);
  EXPECT_EQ(w.sw(n + node::WY), 60);
  EXPECT_EQ(w.m.rw(n + node::DEPTH), 0x7FFFu);
  EXPECT_EQ(w.m.rw(n + node::DRAW_NEXT), 0u);
  EXPECT_EQ(w.m.read(w.node(0), 36), at_zero);
  w.statement(addr::R_04286e, defview_operands(0x40, 0x12, b));
  EXPECT_EQ(w.sw(w.view(0x40) + view::ANCHOR), anchor);
  EXPECT_EQ(w.free_list().size(), 5u);
  EXPECT_EQ(w.m.read(w.node(0), 36), at_zero);
}

TEST(DefView, WithoutAFreeNodeStopsWithErrorTenAfterWritingTheView) {
  WorldRam w;
  w.nodes(3);  // the reserved nodes only
  fx::ViewBlock b;
  b.left = 77;
  w.m.write(kCode, defview_operands(0x40, 0x12, b));
  fx::Regs r = statement_regs(kMaster, kCode);
  r.d[0] = 0xF00D0000;  // the View's offset goes into D0's low word; the high word is the caller's
  fx::CallResult res = w.m.call(addr::R_04286e, r);
  ASSERT_EQ(res.end, fx::CallEnd::Stopped);
  char pc[64];
  snprintf(pc, sizeof pc, "An unexpected CPU exception (stacked PC $%06X).", addr::E_04784e);
  EXPECT_EQ(w.m.message(), pc);
  EXPECT_EQ(M.D[0], 0xF00D000Au);  // loaded with a word move: the dump keeps the caller's high word
  uint32_t v = w.view(0x40);
  EXPECT_EQ(w.m.rb(v + view::FLAGS), 0x40u);
  EXPECT_EQ(w.m.rb(v + view::MODE), 0x12u);
  EXPECT_EQ(w.sw(v + view::LEFT), 77);
  EXPECT_TRUE(w.active_views().empty());
}

TEST(ViewList, ShowViewMovesTheViewToTheTailAndMarksIt) {
  struct Case {
    int shown;
    std::vector<int> order;
  };
  const Case cases[] = {{0x40, {0x80, 0xC0, 0x40}}, {0x80, {0x40, 0xC0, 0x80}}, {0xC0, {0x40, 0x80, 0xC0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    WorldRam w;
    w.nodes(10);
    for (int off : {0x40, 0x80, 0xC0}) w.statement(addr::R_04286e, defview_operands(off, 0, fx::ViewBlock{}));
    w.statement(addr::R_042b60, w16(c.shown));
    EXPECT_EQ(w.active_views(), c.order);
    EXPECT_EQ(w.m.rb(w.view(c.shown) + view::FLAGS), view::CHANGED);
    for (int off : {0x40, 0x80, 0xC0}) {
      if (off != c.shown) { EXPECT_EQ(w.m.rb(w.view(off) + view::FLAGS), view::HIDDEN); }
    }
  }
}

TEST(ViewList, HideViewOnlyHides) {
  WorldRam w;
  w.nodes(10);
  for (int off : {0x40, 0x80}) w.statement(addr::R_04286e, defview_operands(off, 0, fx::ViewBlock{}));
  w.statement(addr::R_042b60, w16(0x40));
  w.statement(addr::R_042b82, w16(0x40));
  EXPECT_EQ(w.m.rb(w.view(0x40) + view::FLAGS), view::CHANGED | view::HIDDEN);
  EXPECT_EQ(w.active_views(), (std::vector<int>{0x80, 0x40}));
  w.m.wb(w.view(0x80) + view::FLAGS, 0x00);
  w.statement(addr::R_042b82, w16(0x80));
  EXPECT_EQ(w.m.rb(w.view(0x80) + view::FLAGS), view::HIDDEN);  // not marked changed
}

// The list routines on hand-made lists: A0 = the master base, D0 = the View.
void link(WorldRam& w, const std::vector<int>& views) {
  w.m.ww(addr::g_active_views, views.empty() ? 0 : uint16_t(views[0]));
  for (size_t k = 0; k < views.size(); k++)
    w.m.ww(w.view(views[k]) + view::NEXT, k + 1 < views.size() ? uint16_t(views[k + 1]) : 0);
}

TEST(ViewList, UnlinkAndAppend) {
  struct Case {
    std::vector<int> before;
    int view;
    std::vector<int> unlinked, appended;
  };
  const Case cases[] = {
      {{}, 0x40, {}, {0x40}},
      {{0x40}, 0x40, {}, {0x40}},
      {{0x40, 0x80, 0xC0}, 0x40, {0x80, 0xC0}, {0x80, 0xC0, 0x40}},
      {{0x40, 0x80, 0xC0}, 0x80, {0x40, 0xC0}, {0x40, 0xC0, 0x80}},
      {{0x40, 0x80, 0xC0}, 0xC0, {0x40, 0x80}, {0x40, 0x80, 0xC0}},
      {{0x40, 0x80}, 0x100, {0x40, 0x80}, {0x40, 0x80, 0x100}},  // not on the list: stays as it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    WorldRam w;
    link(w, c.before);
    bool listed = false;
    for (int v : c.before) listed = listed || v == c.view;
    if (!listed) w.m.ww(w.view(c.view) + view::NEXT, 0x0BAD);
    uint16_t own_next = uint16_t(w.m.rw(w.view(c.view) + view::NEXT));
    fx::Regs r;
    r.a[0] = kMaster, r.d[0] = 0x77770000u | uint16_t(c.view), r.d[3] = 0x33, r.a[1] = 0x1111;
    ASSERT_EQ(w.m.call(addr::R_042bba, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(w.active_views(), c.unlinked);
    EXPECT_EQ(M.D[1] & 0xFFFF, listed ? uint32_t(c.view) : 0u);  // what DEFVIEW reads: was it listed
    EXPECT_EQ(w.m.rw(w.view(c.view) + view::NEXT), own_next);    // its own link is kept
    EXPECT_EQ(M.D[0], r.d[0]);
    EXPECT_EQ(M.A[0], r.a[0]);
    ASSERT_EQ(w.m.call(addr::R_042b96, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(w.active_views(), c.appended);
    EXPECT_EQ(M.D[0], r.d[0]);
    EXPECT_EQ(M.D[3], r.d[3]);
    EXPECT_EQ(M.A[0], r.a[0]);
    EXPECT_EQ(M.A[1], r.a[1]);
  }
}

TEST(ViewStatements, SelViewSetsTheCurrentView) {
  WorldRam w;
  for (int v : {0x0080, 0x1234, 0}) {
    w.statement(addr::R_0429b4, w16(v), kInstance, kCode + 3);
    EXPECT_EQ(w.m.rw(kInstance + inst::VIEW), uint32_t(v));
  }
}

// C = A x B, each component's low byte.
TEST(AxisCrossProduct, KeepsTheLowByteOfEachComponent) {
  struct Case {
    int a[3], b[3];
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}},
      {{1, 0, 0}, {0, 0, -1}},
      {{16, 0, 0}, {0, 16, 0}},
      {{3, -4, 5}, {7, 2, -6}},
      {{127, -128, 100}, {-128, 127, -90}},
      {{-1, -1, -1}, {1, 1, 1}},
  };
  const int want_first[3][3] = {{0, 0, 1}, {0, 1, 0}, {0, 0, 0}};
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(k);
    WorldRam w;
    uint32_t v = w.view(0x40);
    for (int i = 0; i < 3; i++) {
      w.m.wb(v + view::AXIS_A + i, uint8_t(c.a[i]));
      w.m.wb(v + view::AXIS_B + i, uint8_t(c.b[i]));
    }
    w.m.wb(v + 0x29, 0x99);
    fx::Regs r;
    r.a[0] = v, r.d[4] = 0x4444, r.d[7] = 0x7777;
    ASSERT_EQ(w.m.call(addr::R_042bea, r).end, fx::CallEnd::Returned);
    int want[3] = {c.a[1] * c.b[2] - c.b[1] * c.a[2], c.a[2] * c.b[0] - c.b[2] * c.a[0],
                   c.a[0] * c.b[1] - c.b[0] * c.a[1]};
    for (int i = 0; i < 3; i++) {
      EXPECT_EQ(w.m.rb(v + view::AXIS_C + i), uint32_t(uint8_t(want[i])));
      if (k < 3) { EXPECT_EQ(w.sb(v + view::AXIS_C + i), want_first[k][i]); }
    }
    EXPECT_EQ(w.m.rb(v + 0x29), 0x99u);
    EXPECT_EQ(M.A[0], v);
    EXPECT_EQ(M.D[4], 0x4444u);
    EXPECT_EQ(M.D[7], 0x7777u);
    k++;
  }
}

TEST(AnchorCopy, CopiesTheModeAndKeepsEveryRegister) {
  WorldRam w;
  w.nodes(6);
  uint32_t v = w.view(0x40);
  w.m.ww(v + view::ANCHOR, uint16_t(kFirstFree + 36));
  w.m.wb(v + view::MODE, 0xD8);
  fx::Regs r;
  for (int i = 0; i < 8; i++) r.d[i] = 0x0F0F0000u + uint32_t(i);
  r.a[0] = v, r.a[1] = 0x00ABCDE0;
  ASSERT_EQ(w.m.call(addr::R_042912, r).end, fx::CallEnd::Returned);
  EXPECT_EQ(w.m.rb(w.node(kFirstFree + 36) + node::LAYER), 0xD8u);
  for (int i = 0; i < 8; i++) EXPECT_EQ(M.D[i], r.d[i]);
  EXPECT_EQ(M.A[0], r.a[0]);
  EXPECT_EQ(M.A[1], r.a[1]);
}

TEST(ViewUpdate, StepsTheCameraOnceAndMarksShownNodes) {
  WorldRam w;
  w.nodes(12);
  uint32_t v = w.view(0x40);
  const int anchor = kFirstFree;
  const std::vector<int> chain = {kFirstFree + 36, kFirstFree + 72, kFirstFree + 108, kFirstFree + 144,
                                  kFirstFree + 180};
  const uint8_t states[] = {0, 1, 2, 0xFF, 0};
  const uint8_t after[] = {2, 1, 2, 0xFF, 2};
  w.m.ww(w.node(anchor) + node::DRAW_NEXT, uint16_t(chain[0]));
  w.m.wb(w.node(anchor) + node::STATE, 0);
  for (size_t k = 0; k < chain.size(); k++) {
    w.m.ww(w.node(chain[k]) + node::DRAW_NEXT, k + 1 < chain.size() ? uint16_t(chain[k + 1]) : 0);
    w.m.wb(w.node(chain[k]) + node::STATE, states[k]);
  }
  w.m.wb(v + view::FLAGS, 0xC5);
  const int camera[3] = {10, 32767, -5}, step[3] = {90, 1, -32768};
  for (int k = 0; k < 3; k++) {
    w.m.ww(v + view::CAMERA_X + 2 * k, uint16_t(camera[k]));
    w.m.ww(v + view::STEP + 2 * k, uint16_t(step[k]));
  }
  fx::Regs r;
  r.a[1] = w.node_table(), r.a[2] = v, r.d[3] = 0xFFFF0000u | uint16_t(anchor);
  ASSERT_EQ(w.m.call(addr::R_0434ce, r).end, fx::CallEnd::Returned);
  EXPECT_EQ(w.sw(v + view::CAMERA_X), 100);
  EXPECT_EQ(w.sw(v + view::CAMERA_Y), -32768);  // 16-bit sums
  EXPECT_EQ(w.sw(v + view::CAMERA_Z), 32763);
  EXPECT_EQ(w.m.read(v + view::STEP, 6), fx::Bytes(6, 0));
  EXPECT_EQ(w.m.rb(v + view::FLAGS), 0x45u);  // the changed mark cleared, the rest kept
  for (size_t k = 0; k < chain.size(); k++) EXPECT_EQ(w.m.rb(w.node(chain[k]) + node::STATE), after[k]) << k;
  EXPECT_EQ(w.m.rb(w.node(anchor) + node::STATE), 0u);  // the anchor is no member of its chain
  EXPECT_EQ(M.A[1], r.a[1]);
  EXPECT_EQ(M.A[2], r.a[2]);
  EXPECT_EQ(M.D[3], r.d[3]);

  // A second update without a new step leaves the camera where it is.
  ASSERT_EQ(w.m.call(addr::R_0434ce, r).end, fx::CallEnd::Returned);
  EXPECT_EQ(w.sw(v + view::CAMERA_X), 100);
}

}  // namespace

namespace {

using namespace world;

// The setters on a current View at offset $0080: each writes its fields, marks the View changed and
// leaves every other byte of the View as it was.
constexpr int kCurrent = 0x80;

fx::Bytes view_pattern() {
  fx::Bytes b(48);
  for (int k = 0; k < 48; k++) b[k] = uint8_t(0x31 + 3 * k);
  b[view::FLAGS] = 0x40;  // hidden, not changed
  fx::set16(b, view::CAMERA_X, 10), fx::set16(b, view::CAMERA_Y, 20), fx::set16(b, view::CAMERA_Z, 0);
  b[view::AXIS_A] = 1, b[view::AXIS_A + 1] = 0, b[view::AXIS_A + 2] = 0;  // A = (1, 0, 0)
  return b;
}

struct Setter {
  const char* what;
  uint32_t handler;
  fx::Bytes operands;
  std::vector<std::pair<int, fx::Bytes>> writes;  // View offset, bytes
};

std::vector<Setter> setters() {
  using fx::imm;
  auto w = [](std::initializer_list<int> words) {
    fx::Bytes b;
    for (int v : words) fx::put16(b, uint32_t(v));
    return b;
  };
  return {
      {"VIEWCENTRE", addr::R_0429c8, items({imm(-300), imm(7)}), {{view::CENTRE_X, w({-300, 7})}}},
      {"VIEWORIGIN", addr::R_042a14, items({imm(33), imm(-2)}), {{view::LEFT, w({33, -2})}}},
      {"VIEWSIZE", addr::R_0429ee, items({imm(200), imm(100)}), {{view::WIDTH, w({200, 100})}}},
      {"VIEWSHIFT", addr::R_042b3e, items({imm(0x1FE)}), {{view::OUT_SHIFT, {0xFE}}}},
      {"VIEWAXISA",
       addr::R_042a3a,
       items({imm(0x101), imm(-1), imm(300)}),
       {{view::AXIS_A, {0x01, 0xFF, 0x2C}}}},
      // B = (2, -3, 4) with A = (1, 0, 0): C = (0*4 - (-3)*0, 0*2 - 4*1, 1*(-3) - 2*0) = (0, -4, -3).
      {"VIEWAXISB",
       addr::R_042a74,
       items({imm(2), imm(0x1FD), imm(4)}),
       {{view::AXIS_B, {0x02, 0xFD, 0x04, 0x00, 0xFC, 0xFD}}}},
      {"VIEWPERSP 8, 4, 3",
       addr::R_042b04,
       items({imm(8), imm(4), imm(3)}),
       {{view::PERSP_SHIFT, {8, 3, 3}}}},
      {"VIEWPERSP with no levels",
       addr::R_042b04,
       items({imm(-2), imm(0), imm(0x180)}),
       {{view::PERSP_SHIFT, {0xFE, 0xFF, 0x80}}}},
      {"VIEWMOVE", addr::R_042948, items({imm(4), imm(-5), imm(300)}), {{view::STEP, w({4, -5, 300})}}},
      // From the camera at (10, 20, 0).
      {"VIEWMOVETO", addr::R_042976, items({imm(100), imm(200), imm(0)}), {{view::STEP, w({90, 180, 0})}}},
  };
}

TEST(ViewSetters, WriteTheirFieldsAndMarkTheCurrentView) {
  for (const Setter& s : setters()) {
    SCOPED_TRACE(s.what);
    WorldRam w;
    fx::Bytes want = view_pattern();
    w.m.write(w.view(kCurrent), want);
    w.m.ww(kInstance + inst::VIEW, kCurrent);
    w.statement(s.handler, s.operands, kInstance);
    for (const auto& [off, bytes] : s.writes)
      for (size_t k = 0; k < bytes.size(); k++) want[off + k] = bytes[k];
    want[view::FLAGS] |= view::CHANGED;
    EXPECT_EQ(w.m.read(w.view(kCurrent), 48), want);
  }
}

TEST(ViewSetters, WithoutACurrentViewConsumeTheirOperandsAndWriteNothing) {
  for (const Setter& s : setters()) {
    SCOPED_TRACE(s.what);
    WorldRam w;
    w.m.write(w.view(kCurrent), view_pattern());
    w.m.write(w.view(0), view_pattern());
    fx::Bytes master = w.m.read(kMaster - 0x100, 0x300), own = w.m.read(kInstance - 0x40, 0x80);
    w.statement(s.handler, s.operands, kInstance);  // A3 ends after all the operands
    EXPECT_EQ(w.m.read(kMaster - 0x100, 0x300), master);
    EXPECT_EQ(w.m.read(kInstance - 0x40, 0x80), own);
  }
}

// VIEWORIGIN and VIEWSIZE leave the anchor box as DEFVIEW made it.
TEST(ViewSetters, OriginAndSizeLeaveTheAnchorBox) {
  WorldRam w;
  w.nodes(8);
  fx::ViewBlock b;
  b.left = 5, b.top = 10, b.width = 100, b.height = 50;
  w.statement(addr::R_04286e, defview_operands(kCurrent, 0, b));
  w.m.ww(kInstance + inst::VIEW, kCurrent);
  w.statement(addr::R_042a14, items({40, 40}), kInstance);
  w.statement(addr::R_0429ee, items({20, 20}), kInstance);
  uint32_t n = w.node(kFirstFree);
  EXPECT_EQ(w.sw(n + node::SX), 0);
  EXPECT_EQ(w.sw(n + node::SY), 10);
  EXPECT_EQ(w.sw(n + node::WX), 111);
  EXPECT_EQ(w.sw(n + node::WY), 60);
  EXPECT_EQ(w.sw(w.view(kCurrent) + view::LEFT), 40);
  EXPECT_EQ(w.sw(w.view(kCurrent) + view::WIDTH), 20);
}

// VIEWPERSP evaluates its third operand after writing the first two fields: read through a global
// variable, it sees the new perspective shift.
TEST(ViewSetters, PerspectiveEvaluatesItsThirdOperandLast) {
  WorldRam w;
  w.m.write(w.view(kCurrent), view_pattern());
  w.m.ww(kInstance + inst::VIEW, kCurrent);
  w.statement(addr::R_042b04, items({6, 2, fx::gvarb(kCurrent + view::PERSP_SHIFT)}), kInstance);
  EXPECT_EQ(w.sb(w.view(kCurrent) + view::DEFAULT_SHIFT), 6);
  EXPECT_EQ(w.sb(w.view(kCurrent) + view::MAX_LEVEL), 1);
}

// Camera moves: the last step written before a frame is the one applied, once.
TEST(ViewSetters, TheLastCameraStepWinsAndAppliesOnce) {
  struct Move {
    uint32_t handler;
    int x, y, z;
  };
  struct Case {
    const char* what;
    std::vector<Move> moves;
    int camera[3];  // after the next frame's update and after a later forced update
  };
  const Case cases[] = {
      {"VIEWMOVE 4, 0, 0", {{addr::R_042948, 4, 0, 0}}, {14, 20, 0}},
      {"VIEWMOVE 4, 0, 0 then 0, 2, 0", {{addr::R_042948, 4, 0, 0}, {addr::R_042948, 0, 2, 0}}, {10, 22, 0}},
      {"VIEWMOVETO 100, 200, 0", {{addr::R_042976, 100, 200, 0}}, {100, 200, 0}},
      {"VIEWMOVE then VIEWMOVETO", {{addr::R_042948, 4, 0, 0}, {addr::R_042976, -7, 8, 9}}, {-7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorldRam w;
    w.nodes(4);
    w.m.write(w.view(kCurrent), view_pattern());
    w.m.ww(w.view(kCurrent) + view::ANCHOR, uint16_t(kScratchNode));  // an empty draw chain
    w.m.ww(kInstance + inst::VIEW, kCurrent);
    for (const Move& m : c.moves) w.statement(m.handler, items({m.x, m.y, m.z}), kInstance);
    fx::Regs r;
    r.a[1] = w.node_table(), r.a[2] = w.view(kCurrent), r.d[3] = uint16_t(kScratchNode);
    for (int round = 0; round < 2; round++) {
      ASSERT_EQ(w.m.call(addr::R_0434ce, r).end, fx::CallEnd::Returned);
      EXPECT_EQ(w.sw(w.view(kCurrent) + view::CAMERA_X), c.camera[0]);
      EXPECT_EQ(w.sw(w.view(kCurrent) + view::CAMERA_Y), c.camera[1]);
      EXPECT_EQ(w.sw(w.view(kCurrent) + view::CAMERA_Z), c.camera[2]);
      w.statement(addr::R_0429c8, items({1, 2}), kInstance);  // another change mark
    }
  }
}

}  // namespace
