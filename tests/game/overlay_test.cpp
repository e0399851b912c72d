// The overlay statements: the state-transition table, the frame and position they leave pending, and the
// sequences of statements within one pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fixture/bank.h"
#include "tests/game/world_ram.h"

namespace {

using namespace world;

constexpr uint32_t kOwnRes = 0x130000, kGlobalRes = 0x134000;
enum Frame { kMasked = 0, kOpaque = 1, kBox = 2, kAlias = 3, kComposite = 4, kPalette = 5, kMasked2 = 6 };

struct Overlay : WorldRam {
  uint32_t table = 0;
  Overlay() {
    nodes(8);
    fx::Bank own;
    fx::Image masked;
    masked.pixels.assign(16, 1);
    own.image(masked);
    fx::Image opaque = masked;
    opaque.kind = fx::FRAME_OPAQUE;
    own.image(opaque);
    own.box(1, 16, 16);
    own.alias(-3, 0, 0);
    own.composite({{kMasked}});
    own.palette({0x123});
    own.image(masked);
    fx::Bytes res(0x18, 0);
    fx::set32(res, 0x0E, 0x18);
    fx::Bytes b = own.build(false);
    fx::put(res, b);
    m.write(kOwnRes, res);
    table = kOwnRes + 0x18 + fx::get32(b, 0);
    m.wl(kInstance + inst::RESOURCE, kOwnRes);
    fx::Bytes other(0x18, 0);  // a global bank that must not be used
    fx::set32(other, 0x0E, 0x18);
    fx::put(other, own.build(false));
    m.write(kGlobalRes, other);
    m.wl(kMaster + inst::RESOURCE, kGlobalRes);
  }
  uint32_t ov() const { return node(kOverlayNode); }
  int state() const { return int(m.rb(ov() + node::STATE)); }
  void set_state(int s) { m.wb(ov() + node::STATE, uint32_t(s)); }
  void show() { statement(addr::R_045c48, {}, kInstance); }
  void hide() { statement(addr::R_045c6c, {}, kInstance); }
  void sprite(int frame) { statement(addr::R_045cb0, items({frame}), kInstance); }
  void move(int x, int y) { statement(addr::R_045cf4, items({x, y}), kInstance); }
};

// Rows: the state before; columns: OVERLAYSHOW, OVERLAYHIDE, OVERLAYSPRITE with a kind-0 frame, OVERLAYMOVE
// to a position other than the one on screen.
TEST(Overlay, StateTransitions) {
  struct Row {
    int before, show, hide, sprite, move;
  };
  const Row rows[] = {
      {0xFE, 0xFF, 0xFE, 0xFE, 0xFE},
      {0xFF, 0xFF, 0xFE, 0xFF, 0xFF},
      {0, 0, 1, 2, 2},
      {2, 2, 1, 2, 2},
      {1, 0xFF, 1, 2, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.before);
    Overlay o;
    const int want[4] = {r.show, r.hide, r.sprite, r.move};
    for (int k = 0; k < 4; k++) {
      o.set_state(r.before);
      switch (k) {
        case 0: o.show(); break;
        case 1: o.hide(); break;
        case 2: o.sprite(kMasked); break;
        case 3: o.move(30, 40); break;
      }
      EXPECT_EQ(o.state(), want[k]) << "statement " << k;
    }
  }
}

TEST(Overlay, SpriteTakesAMaskedImageOfTheOwnBank) {
  Overlay o;
  o.m.ww(o.ov() + node::SX, 12);
  o.m.ww(o.ov() + node::SY, 34);
  o.m.ww(o.ov() + node::WX, 99);
  o.m.ww(o.ov() + node::WY, 98);
  o.m.wb(addr::g_use_global_bank, 1);
  o.sprite(kMasked2);
  EXPECT_EQ(o.m.rl(o.ov() + node::NEW_HANDLE), o.table + 4 * kMasked2);
  EXPECT_EQ(o.m.rb(addr::g_overlay_on), 1u);
  EXPECT_EQ(o.m.rb(addr::g_use_global_bank), 0u);
  EXPECT_EQ(o.sw(o.ov() + node::WX), 12);  // the pending position becomes the one on screen
  EXPECT_EQ(o.sw(o.ov() + node::WY), 34);
  EXPECT_EQ(o.state(), 0xFE);
}

// A frame of any other kind changes nothing at all.
TEST(Overlay, SpriteIgnoresOtherKinds) {
  for (int frame : {int(kOpaque), int(kBox), int(kAlias), int(kComposite), int(kPalette)}) {
    SCOPED_TRACE(frame);
    Overlay o;
    o.set_state(0);
    o.m.ww(o.ov() + node::SX, 12);
    o.m.wl(o.ov() + node::NEW_HANDLE, 0x00ABCDEF);
    fx::Bytes before = o.m.read(o.ov(), 36);
    o.sprite(frame);
    EXPECT_EQ(o.m.read(o.ov(), 36), before);
    EXPECT_EQ(o.m.rb(addr::g_overlay_on), 0u);
  }
}

TEST(Overlay, MoveSetsThePendingPositionUnlessItIsTheShownOne) {
  struct Case {
    int x, y;
    bool moves;
  };
  const Case cases[] = {{12, 34, false}, {13, 34, true}, {12, 35, true}, {-1, -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    Overlay o;
    o.set_state(0);
    o.m.ww(o.ov() + node::SX, 12);
    o.m.ww(o.ov() + node::SY, 34);
    o.m.ww(o.ov() + node::WX, 7);
    o.m.ww(o.ov() + node::WY, 8);
    o.move(c.x, c.y);
    EXPECT_EQ(o.sw(o.ov() + node::WX), c.moves ? c.x : 7);
    EXPECT_EQ(o.sw(o.ov() + node::WY), c.moves ? c.y : 8);
    EXPECT_EQ(o.state(), c.moves ? 2 : 0);
    EXPECT_EQ(int16_t(M.D[7]), c.x);  // the operands stay in the value registers
    EXPECT_EQ(int16_t(M.D[6]), c.y);
  }
}

// Several statements in one pass.
TEST(Overlay, SequencesWithinOnePass) {
  {  // A move followed by a new frame is lost; the other way round both hold.
    Overlay o;
    o.set_state(0);
    o.move(50, 60);
    o.sprite(kMasked);
    EXPECT_EQ(o.sw(o.ov() + node::WX), 0);
    EXPECT_EQ(o.state(), 2);
    o.sprite(kMasked2);
    o.move(50, 60);
    EXPECT_EQ(o.sw(o.ov() + node::WX), 50);
    EXPECT_EQ(o.m.rl(o.ov() + node::NEW_HANDLE), o.table + 4 * kMasked2);
  }
  {  // Moving back to the position on screen changes nothing: the first move holds.
    Overlay o;
    o.set_state(0);
    o.move(50, 60);
    o.move(0, 0);
    EXPECT_EQ(o.sw(o.ov() + node::WX), 50);
    EXPECT_EQ(o.sw(o.ov() + node::WY), 60);
  }
  {  // Hidden, then moved: it stays visible at the new place.
    Overlay o;
    o.set_state(0);
    o.hide();
    o.move(5, 5);
    EXPECT_EQ(o.state(), 2);
  }
  {  // Hidden, then shown: to be shown.
    Overlay o;
    o.set_state(0);
    o.hide();
    o.show();
    EXPECT_EQ(o.state(), 0xFF);
  }
  {  // Shown, then hidden before any frame: stays hidden.
    Overlay o;
    o.show();
    o.hide();
    EXPECT_EQ(o.state(), 0xFE);
  }
  {  // OVERLAYSHOW before any OVERLAYSPRITE: to be shown, but the overlay is not on yet.
    Overlay o;
    o.show();
    EXPECT_EQ(o.state(), 0xFF);
    EXPECT_EQ(o.m.rb(addr::g_overlay_on), 0u);
    o.sprite(kMasked);
    EXPECT_EQ(o.m.rb(addr::g_overlay_on), 1u);
    EXPECT_EQ(o.state(), 0xFF);
  }
}

}  // namespace
