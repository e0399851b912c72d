// Views: DEFVIEW and the View statements with inline operands read back from the View record and its
// anchor node, the active View list, the axis cross product, the anchor copy and the View update.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/game/world_ram.h"

namespace {

using namespace world;

fx::Bytes w16(int v) { return {uint8_t(v >> 8), uint8_t(v)}; }

// A DEFVIEW data block from its fields, in the order the block holds them.
struct Block {
  int unused6 = 0x1111, unused8 = 0x2222;
  int centre_x = 160, centre_y = 100, left = 0, top = 0, width = 319, height = 199;
  int camera_x = 0, camera_y = 0, camera_z = 0;
  int out_shift = 0, persp = -1, max_level = 0, default_shift = 0;
  int a[3] = {1, 0, 0}, b[3] = {0, 1, 0};
  fx::Bytes bytes() const {
    fx::Bytes out;
    for (int v : {unused6, unused8, centre_x, centre_y, left, top, width, height, camera_x, camera_y, camera_z})
      fx::put16(out, uint32_t(v));
    for (int v : {out_shift, persp, max_level, default_shift}) fx::put8(out, uint32_t(v));
    for (int v : a) fx::put8(out, uint32_t(v));
    for (int v : b) fx::put8(out, uint32_t(v));
    return out;
  }
};

fx::Bytes defview(int off, int mode, const Block& b) {
  fx::Bytes code = w16(off);
  code.push_back(uint8_t(mode));
  fx::put(code, b.bytes());
  return code;
}

// Runs a statement handler on bytecode at pc; checks that it returns with the interpreter's registers
// kept and A3 just after its operands.
void statement(WorldRam& w, uint32_t handler, const fx::Bytes& code, uint32_t pc = kCode,
               uint32_t instance = kMaster) {
  w.m.write(pc, code);
  fx::Regs r = statement_regs(instance, pc);
  fx::CallResult res = w.m.call(handler, r);
  ASSERT_EQ(res.end, fx::CallEnd::Returned) << w.m.error();
  EXPECT_EQ(M.A[3], pc + code.size());
  for (int i : {2, 4, 5, 6}) EXPECT_EQ(M.A[i], r.a[i]) << "A" << i;
  EXPECT_EQ(M.D[4], r.d[4]);
  EXPECT_EQ(M.D[5], r.d[5]);
}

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
    Block b;
    b.left = c.left, b.top = c.top, b.width = c.width, b.height = c.height;
    b.camera_x = -7, b.camera_y = 300, b.camera_z = 9, b.out_shift = 2, b.persp = 8, b.max_level = 3;
    b.default_shift = 5;
    b.a[0] = 1, b.a[1] = 0, b.a[2] = 0, b.b[0] = 0, b.b[1] = 0, b.b[2] = -1;
    uint32_t v = w.view(0x40);
    w.m.wb(v + view::FLAGS, 0x21);                            // other bits stay
    for (int k = 0; k < 6; k++) w.m.wb(v + view::STEP + k, 0x5A);  // a stale step
    w.m.wl(v + view::NEXT, 0xDEAD0000);
    int next_free = int16_t(w.m.rw(w.node(kFirstFree) + node::NEXT));
    statement(w, addr::R_04286e, defview(0x40, 0x93, b), kCode + 1);  // at an odd address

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
  for (int off : {0x80, 0x40, 0x100}) statement(w, addr::R_04286e, defview(off, 0, Block{}));
  EXPECT_EQ(w.active_views(), (std::vector<int>{0x80, 0x40, 0x100}));
  EXPECT_EQ(w.sw(w.view(0x80) + view::ANCHOR), kFirstFree);
  EXPECT_EQ(w.sw(w.view(0x40) + view::ANCHOR), kFirstFree + 36);
  EXPECT_EQ(w.sw(w.view(0x100) + view::ANCHOR), kFirstFree + 72);
  EXPECT_EQ(w.free_list().size(), 4u);
}

// A second DEFVIEW of a View already on the list takes the View off the list first: the list stays a
// chain (instead of a loop) with the View at its tail.
TEST(DefView, AgainOnAListedViewKeepsTheListAChain) {
  WorldRam w;
  w.nodes(10);
  for (int off : {0x40, 0x80, 0xC0}) statement(w, addr::R_04286e, defview(off, 0, Block{}));
  statement(w, addr::R_04286e, defview(0x80, 0, Block{}));
  EXPECT_EQ(w.active_views(), (std::vector<int>{0x40, 0xC0, 0x80}));
  statement(w, addr::R_04286e, defview(0x80, 0, Block{}));
  EXPECT_EQ(w.active_views(), (std::vector<int>{0x40, 0xC0, 0x80}));
  EXPECT_EQ(w.sw(w.view(0x80) + view::ANCHOR), kFirstFree + 4 * 36);
}

TEST(DefView, WithoutAFreeNodeStopsWithErrorTenAfterWritingTheView) {
  WorldRam w;
  w.nodes(3);  // the reserved nodes only
  Block b;
  b.left = 77;
  w.m.write(kCode, defview(0x40, 0x12, b));
  fx::CallResult res = w.m.call(addr::R_04286e, statement_regs(kMaster, kCode));
  ASSERT_EQ(res.end, fx::CallEnd::Stopped);
  char pc[64];
  snprintf(pc, sizeof pc, "An unexpected CPU exception (stacked PC $%06X).", addr::E_04784e);
  EXPECT_EQ(w.m.message(), pc);
  EXPECT_EQ(M.D[0] & 0xFFFF, 10u);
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
    for (int off : {0x40, 0x80, 0xC0}) statement(w, addr::R_04286e, defview(off, 0, Block{}));
    statement(w, addr::R_042b60, w16(c.shown));
    EXPECT_EQ(w.active_views(), c.order);
    EXPECT_EQ(w.m.rb(w.view(c.shown) + view::FLAGS), view::CHANGED);
    for (int off : {0x40, 0x80, 0xC0}) {
      if (off != c.shown) {
        EXPECT_EQ(w.m.rb(w.view(off) + view::FLAGS), view::HIDDEN);
      }
    }
  }
}

TEST(ViewList, HideViewOnlyHides) {
  WorldRam w;
  w.nodes(10);
  for (int off : {0x40, 0x80}) statement(w, addr::R_04286e, defview(off, 0, Block{}));
  statement(w, addr::R_042b60, w16(0x40));
  statement(w, addr::R_042b82, w16(0x40));
  EXPECT_EQ(w.m.rb(w.view(0x40) + view::FLAGS), view::CHANGED | view::HIDDEN);
  EXPECT_EQ(w.active_views(), (std::vector<int>{0x80, 0x40}));
  w.m.wb(w.view(0x80) + view::FLAGS, 0x00);
  statement(w, addr::R_042b82, w16(0x80));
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
    EXPECT_EQ(w.m.rw(w.view(c.view) + view::NEXT), own_next);  // its own link is kept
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
    statement(w, addr::R_0429b4, w16(v), kCode + 3, kInstance);
    EXPECT_EQ(w.m.rw(kInstance + inst::VIEW), uint32_t(v));
  }
}

// C = A x B, each component's low byte.
TEST(AxisCrossProduct, KeepsTheLowByteOfEachComponent) {
  struct Case {
    int a[3], b[3];
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}},  {{1, 0, 0}, {0, 0, -1}},      {{16, 0, 0}, {0, 16, 0}},
      {{3, -4, 5}, {7, 2, -6}}, {{127, -128, 100}, {-128, 127, -90}}, {{-1, -1, -1}, {1, 1, 1}},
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
      if (k < 3) {
        EXPECT_EQ(w.sb(v + view::AXIS_C + i), want_first[k][i]);
      }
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
