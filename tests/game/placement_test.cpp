// Sprite placement: the DRAW family and the recursive placement into the nodes of the node key, with
// node reuse and release by key, composites with mirrored parts, palette frames and 3-D text glyphs; the
// statements of the mirror flag and the sprite settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/fixture/bank.h"
#include "tests/game/world_ram.h"

namespace {

using namespace world;

constexpr uint32_t kOwnRes = 0x130000, kGlobalRes = 0x134000;
constexpr int kView = 0x40, kOtherView = 0x80;
constexpr int kOriginX = 100, kOriginY = 50, kOriginZ = 7;

// Frames of the instance's own bank.
enum Frame {
  kSmall = 0,        // box 16 x 8
  kLarge = 1,        // box 32 x 16
  kTall = 2,         // box 16 x 32
  kPalette = 3,      // palette frame
  kThree = 4,        // composite of kSmall, kLarge, kTall
  kFive = 5,         // box
  kSix = 6,          // box
  kPair = 7,         // composite: kFive at dx 10; kSix toggled at (-4, 2, 0)
  kEmpty = 8,        // composite of no parts
  kWithPalette = 9,  // composite: kSmall, then the palette frame
  kNested = 10,      // composite: kThree at dx 100, kPair at dy 50 (five leaves)
  kTwo = 11,         // composite of kSmall and kLarge
};

fx::Bank own_bank() {
  fx::Bank b;
  b.box(1, 16, 8);
  b.box(2, 32, 16);
  b.box(3, 16, 32);
  b.palette({0x000, 0xFFF, 0xF00});
  b.composite({{kSmall, false, 1, 2, 3}, {kLarge, false, -4, 5, 6}, {kTall, false, 7, -8, 9}});
  b.box(4, 16, 16);
  b.box(5, 16, 16);
  b.composite({{kFive, false, 10, 0, 0}, {kSix, true, -4, 2, 0}});
  b.composite({});
  b.composite({{kSmall, false, 1, 1, 1}, {kPalette, false, 0, 0, 0}});
  b.composite({{kThree, false, 100, 0, 0}, {kPair, false, 0, 50, 0}});
  b.composite({{kSmall}, {kLarge}});
  return b;
}
fx::Bank global_bank() {
  fx::Bank b;
  for (int k = 0; k < 4; k++) b.box(k, 16 * (k + 1), 4);
  return b;
}

// A resource header whose sprite bank follows it at +$18.
uint32_t install(fx::Headless& m, uint32_t at, const fx::Bank& bank) {
  fx::Bytes res(0x18, 0);
  fx::set32(res, 0x0E, 0x18);
  fx::Bytes b = bank.build(false);
  fx::put(res, b);
  m.write(at, res);
  return at + 0x18 + fx::get32(b, 0);  // the frame table
}

struct Scene : WorldRam {
  uint32_t own_table = 0, global_table = 0;
  fx::Bank own = own_bank();
  int anchor = 0, other_anchor = 0;

  Scene() {
    nodes(40);
    fx::ViewBlock vb;
    vb.default_shift = 5;
    statement(addr::R_04286e, defview_operands(kView, 0, vb));
    statement(addr::R_04286e, defview_operands(kOtherView, 0, vb));
    anchor = sw(view(kView) + view::ANCHOR);
    other_anchor = sw(view(kOtherView) + view::ANCHOR);
    own_table = install(m, kOwnRes, own);
    global_table = install(m, kGlobalRes, global_bank());
    m.wl(kInstance + inst::RESOURCE, kOwnRes);
    m.wl(kMaster + inst::RESOURCE, kGlobalRes);
    m.ww(kInstance + inst::VIEW, kView);
    m.ww(kInstance + inst::NODES, 0);
    m.wb(kInstance + inst::LEVEL_SHIFT, 0xFF);  // as creation leaves them
    m.ww(addr::g_sprite_origin, kOriginX);
    m.ww(addr::g_sprite_origin + 2, kOriginY);
    m.ww(addr::g_sprite_origin + 4, kOriginZ);
    m.ww(addr::g_sprite_origin + 6, 3);
  }
  uint32_t entry(int frame, bool global = false) const {
    return (global ? global_table : own_table) + 4 * frame;
  }
  uint32_t header(int frame) const { return entry(frame) + m.rl(entry(frame)); }

  void draw(uint32_t handler, const fx::Bytes& operands) { statement(handler, operands, kInstance); }
  void draw(int frame) { draw(addr::R_042c68, items({frame})); }
  // The instance's chain of nodes and a View's draw chain.
  std::vector<int> owned() const { return chain(sw(kInstance + inst::NODES), node::NEXT); }
  std::vector<int> drawn(int anchor_node) const {
    return chain(sw(node(anchor_node) + node::DRAW_NEXT), node::DRAW_NEXT);
  }
  int state(int n) const { return int(m.rb(node(n) + node::STATE)); }
  // What the renderer leaves after a frame: every node of the chains shown.
  void shown() {
    for (int n : owned()) m.wb(node(n) + node::STATE, 0);
  }
  std::vector<int> free_nodes(int k) const {  // the next k nodes the free list gives
    std::vector<int> f = free_list();
    f.resize(k);
    return f;
  }
};

// Every handler of the DRAW family: its bank, its mirror and its operands.
TEST(DrawFamily, ChoosesBankMirrorOffsetAndLayer) {
  struct Case {
    const char* what;
    uint32_t handler;
    bool global, toggled, at;
  };
  const Case cases[] = {
      {"DRAW", addr::R_042c68, false, false, false}, {"DRAWAT", addr::R_042c92, false, false, true},
      {"DRAWM", addr::R_042cd2, false, true, false}, {"DRAWATM", addr::R_042cea, false, true, true},
      {"DRAWG", addr::R_042d00, true, false, false}, {"DRAWATG", addr::R_042d14, true, false, true},
      {"DRAWGM", addr::R_042d42, true, true, false}, {"DRAWATGM", addr::R_042d28, true, true, true},
  };
  for (const Case& c : cases)
    for (int flag : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.what << " with mirror flag " << flag);
      Scene s;
      s.m.wb(kInstance + inst::MIRROR, uint8_t(flag));
      s.m.wb(addr::g_sprite_layer, 9);
      s.m.wb(addr::g_use_global_bank, c.global ? 0 : 1);
      int first = s.free_nodes(1)[0];
      if (c.at)
        s.draw(c.handler, items({-3, 4, 1000, 2, 0x105}));
      else
        s.draw(c.handler, items({2}));
      int mirror = c.toggled ? flag ^ 1 : flag;
      int dx = c.at ? -3 : 0, dy = c.at ? 4 : 0, dz = c.at ? 1000 : 0, layer = c.at ? 5 : 0;
      EXPECT_EQ(s.m.rb(addr::g_use_global_bank), c.global ? 1u : 0u);
      EXPECT_EQ(int(s.m.rb(addr::g_sprite_mirror)), mirror);
      EXPECT_EQ(s.sw(addr::g_sprite_offset), dx);
      EXPECT_EQ(s.sw(addr::g_sprite_offset + 2), dy);
      EXPECT_EQ(s.sw(addr::g_sprite_offset + 4), dz);
      EXPECT_EQ(int(s.m.rb(addr::g_sprite_layer)), layer);
      ASSERT_EQ(s.owned(), std::vector<int>{first});
      EXPECT_EQ(s.drawn(s.anchor), std::vector<int>{first});
      uint32_t n = s.node(first);
      EXPECT_EQ(s.m.rb(n + node::STATE), 0xFFu);
      EXPECT_EQ(s.m.rb(n + node::LAYER), uint32_t(layer));
      EXPECT_EQ(s.m.rw(n + node::VIEW), uint32_t(kView));
      EXPECT_EQ(s.m.rl(n + node::NEW_HANDLE), uint32_t(mirror) << 24 | s.entry(2, c.global));
      EXPECT_EQ(s.sw(n + node::WX), kOriginX + dx);
      EXPECT_EQ(s.sw(n + node::WY), kOriginY + dy);
      EXPECT_EQ(s.sw(n + node::WZ), kOriginZ + dz);
      EXPECT_EQ(s.m.rb(addr::g_in_composite), 0u);
    }
}

// DRAW twice in one run under one key: one node, the second frame, still new. After a frame the node
// placed again becomes changed.
TEST(Placement, PlainFrameTakesTheKeysFirstNode) {
  Scene s;
  int n = s.free_nodes(1)[0];
  s.draw(kSmall);
  s.draw(kLarge);
  EXPECT_EQ(s.owned(), std::vector<int>{n});
  EXPECT_EQ(s.m.rl(s.node(n) + node::NEW_HANDLE), s.entry(kLarge));
  EXPECT_EQ(s.state(n), 0xFF);
  s.shown();
  s.draw(kTall);
  EXPECT_EQ(s.state(n), 2);
  EXPECT_EQ(s.m.rl(s.node(n) + node::NEW_HANDLE), s.entry(kTall));
  EXPECT_EQ(s.drawn(s.anchor), std::vector<int>{n});
}

// The sprite settings of the instance go into every node it fills.
TEST(Placement, CopiesTheInstancesSpriteSettings) {
  struct Case {
    const char* what;
    int no_persp, level_shift, level_bias;
    int want_shift, want_bias;
  };
  const Case cases[] = {
      {"perspective with a level shift of its own", 0, 3, -2, 3, -2},
      {"perspective with the View's default shift", 0, -1, 9, 5, 0},
      {"no perspective: the bias is kept", 0xFF, 3, 9, -1, 0x77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    int n = s.free_nodes(1)[0];
    s.m.wb(s.node(n) + node::LEVEL_BIAS, 0x77);  // left from the node's earlier use
    s.m.wb(kInstance + inst::NO_PERSPECTIVE, uint8_t(c.no_persp));
    s.m.wb(kInstance + inst::LEVEL_SHIFT, uint8_t(c.level_shift));
    s.m.wb(kInstance + inst::LEVEL_BIAS, uint8_t(c.level_bias));
    s.m.ww(kInstance + inst::GROUP, 0x8123);
    s.m.wb(kInstance + inst::SORT_KEY, 0x85);
    s.m.wb(kInstance + inst::SNAP_SHIFT, 3);
    s.m.wb(kInstance + inst::SNAP_LEVEL, 0xFE);
    s.draw(kSmall);
    uint32_t a = s.node(n);
    EXPECT_EQ(s.sb(a + node::LEVEL_SHIFT), c.want_shift);
    EXPECT_EQ(s.sb(a + node::LEVEL_BIAS), int8_t(c.want_bias));
    EXPECT_EQ(s.m.rw(a + node::GROUP), 0x8123u);
    EXPECT_EQ(s.m.rb(a + node::SORT_KEY), 0x85u);
    EXPECT_EQ(s.m.rb(a + node::SNAP_SHIFT), 3u);
    EXPECT_EQ(s.m.rb(a + node::SNAP_LEVEL), 0xFEu);
  }
}

// The worked example: DRAWM of a composite with the parts (5, dx 10) and ($8006, -4, 2, 0), mirror flag 0.
TEST(Placement, MirroredCompositeMirrorsItsPartsOffsets) {
  Scene s;
  std::vector<int> f = s.free_nodes(2);
  s.draw(addr::R_042cd2, items({kPair}));
  ASSERT_EQ(s.owned(), f);
  EXPECT_EQ(s.drawn(s.anchor), (std::vector<int>{f[1], f[0]}));  // each new node right behind the anchor
  uint32_t a = s.node(f[0]), b = s.node(f[1]);
  EXPECT_EQ(s.m.rl(a + node::NEW_HANDLE), 1u << 24 | s.entry(kFive));
  EXPECT_EQ(s.sw(a + node::WX), kOriginX - 10);
  EXPECT_EQ(s.sw(a + node::WY), kOriginY);
  EXPECT_EQ(s.m.rl(b + node::NEW_HANDLE), s.entry(kSix));
  EXPECT_EQ(s.sw(b + node::WX), kOriginX + 4);
  EXPECT_EQ(s.sw(b + node::WY), kOriginY + 2);
  EXPECT_EQ(s.sw(b + node::WZ), kOriginZ);
  EXPECT_EQ(s.m.read(addr::g_sprite_offset, 6), fx::Bytes(6, 0));
  EXPECT_EQ(s.m.rb(addr::g_sprite_mirror), 1u);
  EXPECT_EQ(s.m.rb(addr::g_in_composite), 0u);
  EXPECT_EQ(s.state(f[0]), 0xFF);
  EXPECT_EQ(s.state(f[1]), 0xFF);

  // DRAWM with the flag set places unmirrored; the toggled part then is mirrored.
  Scene t;
  t.m.wb(kInstance + inst::MIRROR, 1);
  t.draw(addr::R_042cd2, items({kPair}));
  std::vector<int> g = t.owned();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(t.m.rl(t.node(g[0]) + node::NEW_HANDLE), t.entry(kFive));
  EXPECT_EQ(t.sw(t.node(g[0]) + node::WX), kOriginX + 10);
  EXPECT_EQ(t.m.rl(t.node(g[1]) + node::NEW_HANDLE), 1u << 24 | t.entry(kSix));
  EXPECT_EQ(t.sw(t.node(g[1]) + node::WX), kOriginX - 4);
}

// A nested composite adds its parts' offsets, and its parts' parts' offsets, to the origin.
TEST(Placement, NestedCompositeAddsOffsetsAtEveryDepth) {
  Scene s;
  s.draw(addr::R_042c92, items({1, 2, 3, kNested, 0}));
  std::vector<int> n = s.owned();
  ASSERT_EQ(n.size(), 5u);
  const int want[5][4] = {
      {kSmall, 100 + 1, 2, 3}, {kLarge, 100 - 4, 5, 6}, {kTall, 100 + 7, -8, 9},
      {kFive, 10, 50, 0},      {kSix, -4, 52, 0},
  };
  for (int k = 0; k < 5; k++) {
    SCOPED_TRACE(k);
    EXPECT_EQ(s.m.rl(s.node(n[k]) + node::NEW_HANDLE), uint32_t(k == 4) << 24 | s.entry(want[k][0]));
    EXPECT_EQ(s.sw(s.node(n[k]) + node::WX), kOriginX + 1 + want[k][1]);
    EXPECT_EQ(s.sw(s.node(n[k]) + node::WY), kOriginY + 2 + want[k][2]);
    EXPECT_EQ(s.sw(s.node(n[k]) + node::WZ), kOriginZ + 3 + want[k][3]);
  }
  EXPECT_EQ(s.sw(addr::g_sprite_offset), 1);
  EXPECT_EQ(s.sw(addr::g_sprite_offset + 2), 2);
  EXPECT_EQ(s.sw(addr::g_sprite_offset + 4), 3);
}

// A key holding m shown nodes, placed with n leaves: the first min(n, m) reused in chain order, the rest
// added behind the key's last node or released.
TEST(Placement, ReusesAndReleasesTheKeysNodes) {
  struct Case {
    const char* what;
    std::vector<int> frames;  // placed in one run, each a top-level DRAW
    size_t kept, added;       // of the three shown nodes; new ones
  };
  const Case cases[] = {
      {"plain frame on three", {kLarge}, 1, 0},
      {"five leaves on three", {kNested}, 3, 2},
      {"two leaves on three", {kTwo}, 2, 0},
      {"no parts on three", {kEmpty}, 0, 0},
      {"three leaves twice in one run", {kThree, kThree}, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.draw(kThree);
    std::vector<int> before = s.owned();
    ASSERT_EQ(before.size(), 3u);
    s.shown();
    std::vector<int> fresh = s.free_nodes(int(c.added));
    for (int f : c.frames) s.draw(f);
    std::vector<int> want(before.begin(), before.begin() + long(c.kept));
    want.insert(want.end(), fresh.begin(), fresh.end());
    EXPECT_EQ(s.owned(), want);
    for (size_t k = 0; k < 3; k++) EXPECT_EQ(s.state(before[k]), k < c.kept ? 2 : 1) << k;
    for (int f : fresh) EXPECT_EQ(s.state(f), 0xFF);
    // Released nodes stay in the draw chain until the renderer frees them; new ones join it.
    std::vector<int> chain = s.drawn(s.anchor);
    EXPECT_EQ(chain.size(), 3 + c.added);
    for (int b : before) EXPECT_NE(std::find(chain.begin(), chain.end(), b), chain.end());
  }
}

// The same composite placed twice in one run keeps both copies; in the next run, placed once, the second
// copy's nodes are released.
TEST(Placement, TheSurplusCopyGoesInTheNextRun) {
  Scene s;
  s.draw(kThree);
  s.draw(kThree);
  std::vector<int> six = s.owned();
  ASSERT_EQ(six.size(), 6u);
  s.shown();
  s.draw(kThree);
  EXPECT_EQ(s.owned(), std::vector<int>(six.begin(), six.begin() + 3));
  for (int k = 3; k < 6; k++) EXPECT_EQ(s.state(six[k]), 1);
}

// Nodes of other keys are neither reused nor released; the chain stays sorted by View, then layer,
// descending.
TEST(Placement, KeepsOtherKeysApartAndTheChainSorted) {
  Scene s;
  std::vector<int> f = s.free_nodes(4);
  s.draw(addr::R_042c92, items({0, 0, 0, kSmall, 7}));
  s.draw(kSmall);                                       // layer 0
  s.draw(addr::R_042c92, items({0, 0, 0, kSmall, 3}));  // layer 3
  s.m.ww(kInstance + inst::VIEW, kOtherView);
  s.draw(kLarge);
  EXPECT_EQ(s.owned(), (std::vector<int>{f[3], f[0], f[2], f[1]}));
  EXPECT_EQ(s.drawn(s.other_anchor), std::vector<int>{f[3]});
  EXPECT_EQ(s.drawn(s.anchor), (std::vector<int>{f[2], f[1], f[0]}));
  s.shown();
  s.m.ww(kInstance + inst::VIEW, kView);
  s.draw(kEmpty);  // layer 0 of View $40: releases that key's node only
  EXPECT_EQ(s.owned(), (std::vector<int>{f[3], f[0], f[2]}));
  EXPECT_EQ(s.state(f[1]), 1);
  for (int k : {0, 2, 3}) EXPECT_EQ(s.state(f[k]), 0);
}

// A palette frame, at the top level or as a part, goes to the palette loader at $44D6C, which loads its
// colours and returns to the placement's caller, touching no node.
TEST(Placement, PaletteFrameGoesToThePaletteLoader) {
  for (int frame : {int(kPalette), int(kWithPalette)}) {
    SCOPED_TRACE(frame);
    Scene s;
    s.draw(kLarge);
    std::vector<int> before = s.owned();
    s.shown();
    s.m.wb(addr::g_text_glyph_mode, 1);
    for (int i = 0; i < 32; i++) s.m.ww(addr::g_palette + 2 * i, 0x0100 + i);
    s.m.wb(addr::g_palette_fade, 0);
    s.m.write(kCode, items({frame}));
    fx::Regs regs = statement_regs(kInstance, kCode);
    fx::CallResult res = s.m.call(addr::R_042c68, regs);
    ASSERT_EQ(res.end, fx::CallEnd::Returned) << s.m.error();
    // The frame's three colours, black for the next 16, the rest as they were; an upload request.
    for (int i = 0; i < 32; i++) {
      uint32_t want = i == 1 ? 0xFFF : i == 2 ? 0xF00 : i < 19 ? 0 : 0x0100 + i;
      EXPECT_EQ(s.m.rw(addr::g_palette + 2 * i), want) << "colour " << i;
    }
    EXPECT_EQ(s.m.rb(addr::g_palette_fade), 0xFFu);
    EXPECT_EQ(s.owned(), before);
    EXPECT_EQ(M.A[6], regs.a[6]);
    if (frame == kPalette) {  // the loader's return leaves the statement
      EXPECT_EQ(M.A[0], s.header(kPalette) + 2);
      EXPECT_EQ(M.A[1], s.node_table());
      EXPECT_EQ(s.state(before[0]), 0);
      EXPECT_EQ(s.m.rl(s.node(before[0]) + node::NEW_HANDLE), s.entry(kLarge));
      EXPECT_EQ(s.m.rb(addr::g_text_glyph_mode), 1u);  // kept
    } else {                                           // the part before it was placed, as a part
      EXPECT_EQ(s.state(before[0]), 2);
      EXPECT_EQ(s.m.rl(s.node(before[0]) + node::NEW_HANDLE), s.entry(kSmall));
      EXPECT_EQ(s.m.rb(addr::g_in_composite), 0u);
      EXPECT_EQ(s.m.rb(addr::g_text_glyph_mode), 0u);  // the placed part cleared it
    }
  }
}

// 3-D text places each glyph at the top level with the glyph flag set: the first glyph reuses the key's
// first shown node and releases the rest; every further glyph gets a new node.
TEST(Placement, TextGlyphsReuseOnlyTheFirstNode) {
  Scene s;
  s.draw(kThree);
  std::vector<int> three = s.owned();
  s.shown();
  int fresh = s.free_nodes(1)[0];
  for (int glyph : {kSmall, kLarge}) {
    s.m.wb(addr::g_use_global_bank, 1);
    s.m.wb(addr::g_sprite_mirror, 0);
    s.m.wb(addr::g_text_glyph_mode, 1);
    fx::Regs r = statement_regs(kInstance, kCode);
    r.d[7] = uint32_t(glyph);
    ASSERT_EQ(s.m.call(addr::R_042d5c, r).end, fx::CallEnd::Returned) << s.m.error();
    EXPECT_EQ(s.m.rb(addr::g_text_glyph_mode), 0u);
    EXPECT_EQ(M.D[4], r.d[4]);
    EXPECT_EQ(M.D[5], r.d[5]);
    for (int i = 2; i < 7; i++) EXPECT_EQ(M.A[i], r.a[i]);
  }
  EXPECT_EQ(s.owned(), (std::vector<int>{three[0], fresh}));
  EXPECT_EQ(s.state(three[0]), 2);
  EXPECT_EQ(s.state(three[1]), 1);
  EXPECT_EQ(s.state(three[2]), 1);
  EXPECT_EQ(s.m.rl(s.node(three[0]) + node::NEW_HANDLE), s.entry(kSmall, true));
  EXPECT_EQ(s.m.rl(s.node(fresh) + node::NEW_HANDLE), s.entry(kLarge, true));

  // A composite without parts under a key without nodes ends with the glyph flag still set.
  Scene t;
  t.m.wb(addr::g_text_glyph_mode, 1);
  t.m.wb(addr::g_use_global_bank, 0);
  fx::Regs r = statement_regs(kInstance, kCode);
  r.d[7] = kEmpty;
  ASSERT_EQ(t.m.call(addr::R_042d5c, r).end, fx::CallEnd::Returned);
  EXPECT_EQ(t.m.rb(addr::g_text_glyph_mode), 1u);
}

TEST(Placement, NoFreeNodeStopsWithErrorTen) {
  Scene s;
  s.m.ww(addr::g_node_free, 0);
  s.m.write(kCode, items({kSmall}));
  ASSERT_EQ(s.m.call(addr::R_042c68, statement_regs(kInstance, kCode)).end, fx::CallEnd::Stopped);
  char pc[64];
  snprintf(pc, sizeof pc, "An unexpected CPU exception (stacked PC $%06X).", addr::E_04784e);
  EXPECT_EQ(s.m.message(), pc);
  EXPECT_EQ(M.D[0] & 0xFFFF, 10u);
  // The allocation itself loads the number with a word move: D0, as the dump shows it, keeps the high
  // word its caller left.
  Scene t;
  t.m.ww(addr::g_node_free, 0);
  fx::Regs r = statement_regs(kInstance, kCode);
  r.a[1] = t.m.rl(addr::g_node_table);
  r.d[0] = 0x600D0000;
  ASSERT_EQ(t.m.call(addr::R_042fa8, r).end, fx::CallEnd::Stopped);
  EXPECT_EQ(t.m.message(), pc);
  EXPECT_EQ(M.D[0], 0x600D000Au);
}

// Without a current View the node goes behind the node that the word at the master's variables +2
// names, with View 0: nothing checks it.
TEST(Placement, WithoutACurrentViewUsesTheWordAtOffsetTwo) {
  Scene s;
  int host = s.free_nodes(1)[0];
  s.m.ww(addr::g_node_free, uint16_t(s.sw(s.node(host) + node::NEXT)));  // the host leaves the free list
  s.m.ww(s.node(host) + node::DRAW_NEXT, 0);
  s.m.ww(kMaster + 2, uint16_t(host));
  s.m.ww(kInstance + inst::VIEW, 0);
  int n = s.free_nodes(1)[0];
  s.draw(kSmall);
  EXPECT_EQ(s.owned(), std::vector<int>{n});
  EXPECT_EQ(s.m.rw(s.node(n) + node::VIEW), 0u);
  EXPECT_EQ(s.sw(s.node(host) + node::DRAW_NEXT), n);
}

// The mirror statements and the sprite settings in the ScriptInstance header.
TEST(SpriteSettings, StatementsWriteTheHeader) {
  struct Case {
    const char* what;
    uint32_t handler;
    fx::Bytes operands;
    int field, before, after, width;
  };
  const Case cases[] = {
      {"MIRRORON", addr::R_042c52, {}, inst::MIRROR, 0, 1, 1},
      {"MIRROROFF", addr::R_042c5a, {}, inst::MIRROR, 1, 0, 1},
      {"MIRRORTOG on", addr::R_042c60, {}, inst::MIRROR, 0, 1, 1},
      {"MIRRORTOG off", addr::R_042c60, {}, inst::MIRROR, 0x81, 0x80, 1},
      {"SCALEON", addr::R_043026, {}, inst::NO_PERSPECTIVE, 0xFF, 0, 1},
      {"SCALEOFF", addr::R_04302c, {}, inst::NO_PERSPECTIVE, 0, 0xFF, 1},
      {"SETATTR", addr::R_04300a, items({-2}), inst::GROUP, 5, 0xFFFE, 2},
      {"SETATTR2", addr::R_043078, items({0x17F}), inst::SORT_KEY, 0, 0x7F, 1},
      {"SCALE level shift", addr::R_043014, items({0x103, -4}), inst::LEVEL_SHIFT, 0, 3, 1},
      {"SCALE level bias", addr::R_043014, items({0x103, -4}), inst::LEVEL_BIAS, 0, 0xFC, 1},
      {"SNAP 12", addr::R_043034, items({12, 2}), inst::SNAP_SHIFT, 9, 3, 1},
      {"SNAP 1", addr::R_043034, items({1, 2}), inst::SNAP_SHIFT, 9, 0, 1},
      {"SNAP 32", addr::R_043034, items({32, 2}), inst::SNAP_SHIFT, 9, 0, 1},
      {"SNAP 2", addr::R_043034, items({2, 2}), inst::SNAP_SHIFT, 9, 1, 1},
      {"SNAP 7", addr::R_043034, items({7, 2}), inst::SNAP_SHIFT, 9, 2, 1},
      {"SNAP 31", addr::R_043034, items({31, 2}), inst::SNAP_SHIFT, 9, 4, 1},
      {"SNAP level", addr::R_043034, items({16, -1}), inst::SNAP_LEVEL, 0, 0xFF, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    uint32_t a = kInstance + uint32_t(c.field);
    if (c.width == 1)
      s.m.wb(a, uint32_t(c.before));
    else
      s.m.ww(a, uint32_t(c.before));
    fx::Bytes header = s.m.read(kInstance - 0x30, 0x30);
    s.statement(c.handler, c.operands, kInstance);
    EXPECT_EQ(c.width == 1 ? s.m.rb(a) : s.m.rw(a), uint32_t(c.after));
    // Nothing else of the header changes, bar SCALE's and SNAP's second field.
    fx::Bytes now = s.m.read(kInstance - 0x30, 0x30);
    int changed = 0;
    for (size_t k = 0; k < now.size(); k++) changed += now[k] != header[k];
    EXPECT_LE(changed, 2);
  }
}

}  // namespace
