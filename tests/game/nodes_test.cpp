// Sprite nodes on a hand-built node table: the finders of an instance's chain, the release of nodes and
// the unlink from a View's draw chain, the statements UNDRAWALL, UNDRAWVIEW and UNDRAWLAYER, the motion
// sync around a run, the frame lookup, and the renderer pass.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/interp.h"

namespace {

using it::hdr::kNodes;
using it::hdr::kView;

constexpr uint32_t kArea = 0x60000;          // node area
constexpr uint32_t kTable = kArea + 0x8000;  // g_node_table
constexpr uint32_t kMaster = 0x52000;        // master instance: the Views live in its variables
constexpr uint32_t kInst = 0x53000;          // the running instance
constexpr int kViewA = 0x40, kViewB = 0x20, kViewC = 0x10;

// Node k's offset: the nodes lie at $8000 + 36k from the table's base.
uint16_t node(int k) { return uint16_t(0x8000 + 36 * k); }

struct Node {
  int k;
  int state, layer, view;
};

struct Nodes : ::testing::Test {
  it::Machine mc;
  fx::Headless& m = mc.m();

  void SetUp() override {
    mc.resource(0x58000, fx::Script(0).end());
    mc.instance(kMaster, 0x58000, 0, 6);
    mc.instance(kInst, 0x58000, 6, 0);
    m.wl(addr::g_node_table, kTable);
    m.ww(addr::g_node_free, node(40));
    // Each View's anchor: nodes 30, 31 and 32; their draw chains start empty.
    anchor(kViewA, 30);
    anchor(kViewB, 31);
    anchor(kViewC, 32);
  }
  uint32_t at(uint16_t n) const { return kTable + uint32_t(int32_t(int16_t(n))); }
  uint32_t field(uint16_t n, int off) const { return at(n) + uint32_t(off); }
  int state(int k) const { return int(m.rb(field(node(k), 0))); }
  uint16_t next(int k) const { return uint16_t(m.rw(field(node(k), 4))); }
  uint16_t draw_next(int k) const { return uint16_t(m.rw(field(node(k), 6))); }
  void anchor(int view, int k) {
    m.ww(kMaster + uint32_t(view) + 2, node(k));
    m.ww(field(node(k), 6), 0);
  }
  // The instance's chain in the given order, and each View's draw chain in the order given.
  void chain(const std::vector<Node>& nodes) {
    uint16_t prev = 0;
    for (const Node& n : nodes) {
      m.wb(field(node(n.k), 0), uint32_t(n.state) & 0xFF);
      m.wb(field(node(n.k), 1), uint32_t(n.layer) & 0xFF);
      m.ww(field(node(n.k), 2), uint32_t(n.view));
      m.ww(field(node(n.k), 4), 0);
      if (prev)
        m.ww(field(prev, 4), node(n.k));
      else
        mc.set_w(kInst, kNodes, node(n.k));
      prev = node(n.k);
    }
    if (nodes.empty()) mc.set_w(kInst, kNodes, 0);
  }
  void draw_chain(int view, const std::vector<int>& ks) {
    uint16_t prev = uint16_t(m.rw(kMaster + uint32_t(view) + 2));
    for (int k : ks) {
      m.ww(field(prev, 6), node(k));
      prev = node(k);
    }
    m.ww(field(prev, 6), 0);
  }
  std::vector<int> walk(uint16_t head, int link) const {
    std::vector<int> ks;
    for (uint16_t n = head; n != 0 && ks.size() < 100; n = uint16_t(m.rw(field(n, link))))
      ks.push_back((int(n) - 0x8000) / 36);
    return ks;
  }
  std::vector<int> instance_chain() const { return walk(uint16_t(mc.w(kInst, kNodes)), 4); }
  std::vector<int> draw_list(int view) const { return walk(draw_next(anchor_of(view)), 6); }
  int anchor_of(int view) const { return (int(m.rw(kMaster + uint32_t(view) + 2)) - 0x8000) / 36; }
  std::vector<int> free_list() const { return walk(uint16_t(m.rw(addr::g_node_free)), 4); }

  fx::Regs regs() const {
    fx::Regs r = mc.script_regs(kInst, 0x5A000, -0x3E, 6);
    r.a[1] = kTable;
    return r;
  }
  fx::CallResult call(uint32_t routine, const fx::Regs& r) { return mc.call(routine, r, true); }
};

// The sorted chain of the finder tests: View descending, then layer descending.
const std::vector<Node> kSorted = {
    {3, 0, 5, kViewA}, {4, 0, 2, kViewA}, {5, 2, 2, kViewA}, {6, 0xFF, 7, kViewB}, {7, 0, -1, kViewB},
};

// A plain model of the finders: the first node of the key, or where one belongs.
struct Found {
  bool found;
  int node, pred;  // node numbers, -1 for none
};
Found model_find(const std::vector<Node>& chain, int view, int layer, bool with_layer) {
  int pred = -1;
  for (const Node& n : chain) {
    int8_t nl = int8_t(n.layer), wl = int8_t(layer);
    bool before = int16_t(view) < int16_t(n.view) || (with_layer && view == n.view && wl < nl);
    if (before) {
      pred = n.k;
      continue;
    }
    bool equal = view == n.view && (!with_layer || wl == nl);
    return {equal, n.k, pred};
  }
  return {false, -1, pred};
}

TEST_F(Nodes, FindersWalkTheSortedChain) {
  struct Query {
    int view, layer;
  };
  const Query queries[] = {{kViewA, 5}, {kViewA, 2},  {kViewA, 3},  {kViewA, 9}, {kViewA, -3}, {0x50, 0},
                           {kViewB, 7}, {kViewB, -1}, {kViewB, -2}, {kViewC, 0}, {0x30, 4}};
  for (const std::vector<Node>& c : {kSorted, std::vector<Node>{}}) {
    chain(c);
    for (const Query& q : queries) {
      SCOPED_TRACE(::testing::Message()
                   << "view " << q.view << " layer " << q.layer << " chain " << c.size());
      mc.set_w(kInst, kView, q.view);
      m.wb(addr::g_sprite_layer, uint32_t(q.layer) & 0xFF);
      for (bool with_layer : {true, false}) {
        Found want = model_find(c, q.view, q.layer, with_layer);
        fx::Regs r = regs();
        r.d[0] = 0xD0D0D0D0;
        ASSERT_EQ(call(with_layer ? addr::R_042f3c : addr::R_042f7a, r).end, fx::CallEnd::Returned);
        EXPECT_EQ(it::z_flag(), want.found) << with_layer;
        EXPECT_EQ(M.D[1] & 0xFFFF, want.node < 0 ? 0u : node(want.node)) << with_layer;
        EXPECT_EQ(M.D[2] & 0xFFFF, want.pred < 0 ? 0u : node(want.pred)) << with_layer;
        if (!with_layer) { EXPECT_EQ(M.D[0], 0xD0D0D0D0u); }
      }
    }
  }
}

TEST_F(Nodes, KeyTestAndStep) {
  chain(kSorted);
  mc.set_w(kInst, kView, kViewA);
  m.wb(addr::g_sprite_layer, 2);
  struct Case {
    int from;
    bool z;  // the node reached has the key
    int to;  // -1: the end
  };
  // The step: from 3 to 4 (key), 4 to 5 (key), 5 to 6 (another View), 7 to the end.
  const Case steps[] = {{3, true, 4}, {4, true, 5}, {5, false, 6}, {7, false, -1}};
  for (const Case& c : steps) {
    fx::Regs r = regs();
    r.d[1] = node(c.from);
    r.d[2] = 0x1234;
    ASSERT_EQ(call(addr::R_042f10, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(it::z_flag(), c.z) << c.from;
    EXPECT_EQ(M.D[1] & 0xFFFF, c.to < 0 ? 0u : node(c.to)) << c.from;
    EXPECT_EQ(M.D[2] & 0xFFFF, node(c.from)) << c.from;
  }
  // The key test alone: View and layer both.
  for (const Node& n : kSorted) {
    fx::Regs r = regs();
    r.d[1] = node(n.k);
    ASSERT_EQ(call(addr::R_042f1a, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(it::z_flag(), n.view == kViewA && n.layer == 2) << n.k;
    EXPECT_EQ(M.D[1] & 0xFFFF, node(n.k));
  }
}

// Releasing one node: a drawn node waits for the renderer in its draw chain; a node never drawn is free
// at once and out of its draw chain. D1 ends on the node that follows the predecessor.
TEST_F(Nodes, ReleaseOfOneNode) {
  struct Case {
    const char* what;
    int k, pred;  // pred -1: the head
    int after;    // the node that follows afterwards, -1 none
  };
  const Case cases[] = {{"a drawn head", 3, -1, 4},
                        {"a changed node in the middle", 5, 4, 6},
                        {"a new node in the middle", 6, 5, 7},
                        {"a drawn tail", 7, 6, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    chain(kSorted);
    draw_chain(kViewA, {5, 3, 4});
    draw_chain(kViewB, {7, 6});
    m.ww(addr::g_node_free, node(40));
    fx::Regs r = regs();
    r.d[1] = node(c.k);
    r.d[2] = c.pred < 0 ? 0 : node(c.pred);
    ASSERT_EQ(call(addr::R_0432e4, r).end, fx::CallEnd::Returned) << m.error();
    EXPECT_EQ(M.D[1] & 0xFFFF, c.after < 0 ? 0u : node(c.after));
    EXPECT_EQ(M.D[2] & 0xFFFF, c.pred < 0 ? 0u : node(c.pred));
    std::vector<int> left;
    for (const Node& n : kSorted)
      if (n.k != c.k) left.push_back(n.k);
    EXPECT_EQ(instance_chain(), left);
    int st = 0;
    for (const Node& n : kSorted)
      if (n.k == c.k) st = n.state;
    if (st != 0xFF) {
      EXPECT_EQ(state(c.k), 1);
      EXPECT_EQ(draw_list(kViewA), (std::vector<int>{5, 3, 4}));
      EXPECT_EQ(draw_list(kViewB), (std::vector<int>{7, 6}));
      EXPECT_EQ(free_list(), (std::vector<int>{40}));
    } else {
      EXPECT_EQ(state(c.k), 0xFF);
      EXPECT_EQ(draw_list(kViewB), (std::vector<int>{7}));
      EXPECT_EQ(free_list(), (std::vector<int>{c.k, 40}));
    }
  }
}

TEST_F(Nodes, UnlinkFromTheDrawChain) {
  for (int k : {5, 3, 4}) {
    draw_chain(kViewA, {5, 3, 4});
    m.ww(field(node(k), 2), kViewA);
    fx::Regs r = regs();
    r.d[1] = node(k);
    ASSERT_EQ(call(addr::R_043346, r).end, fx::CallEnd::Returned);
    std::vector<int> want;
    for (int j : {5, 3, 4})
      if (j != k) want.push_back(j);
    EXPECT_EQ(draw_list(kViewA), want) << k;
    EXPECT_EQ(M.A[0], kMaster);
  }
  // A node that is not in its View's chain: the walk ends at the chain's end and nothing changes.
  draw_chain(kViewA, {5, 3, 4});
  m.ww(field(node(9), 2), kViewA);
  m.ww(field(node(9), 6), node(12));
  fx::Regs r = regs();
  r.d[1] = node(9);
  ASSERT_EQ(call(addr::R_043346, r).end, fx::CallEnd::Returned);
  EXPECT_EQ(draw_list(kViewA), (std::vector<int>{5, 3, 4}));
  EXPECT_EQ(draw_next(anchor_of(kViewA)), node(5));
}

TEST_F(Nodes, UndrawAllReleasesEveryNode) {
  chain(kSorted);
  draw_chain(kViewA, {5, 3, 4});
  draw_chain(kViewB, {6, 7});
  ASSERT_EQ(call(addr::R_0432ca, regs()).end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(mc.w(kInst, kNodes), 0);
  EXPECT_EQ(M.A[1], kTable);
  for (int k : {3, 4, 5, 7}) EXPECT_EQ(state(k), 1) << k;
  EXPECT_EQ(draw_list(kViewA), (std::vector<int>{5, 3, 4}));
  EXPECT_EQ(draw_list(kViewB), (std::vector<int>{7}));
  EXPECT_EQ(free_list(), (std::vector<int>{6, 40}));
  // An instance without nodes: nothing to do.
  ASSERT_EQ(call(addr::R_0432ca, regs()).end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(free_list(), (std::vector<int>{6, 40}));
}

TEST_F(Nodes, UndrawViewReleasesTheCurrentViewsNodes) {
  const std::vector<Node> c = {
      {3, 0, 5, kViewA}, {4, 0xFF, 2, kViewB}, {5, 0, 1, kViewB}, {6, 0xFF, 0, kViewB}, {7, 0, 3, kViewC}};
  struct Case {
    int view;
    std::vector<int> left;
    std::vector<int> freed;
  };
  const Case cases[] = {{kViewB, {3, 7}, {6, 4, 40}},
                        {kViewA, {4, 5, 6, 7}, {40}},
                        {kViewC, {3, 4, 5, 6}, {40}},
                        {0x30, {3, 4, 5, 6, 7}, {40}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.view);
    chain(c);
    draw_chain(kViewA, {3});
    draw_chain(kViewB, {6, 5, 4});
    draw_chain(kViewC, {7});
    m.ww(addr::g_node_free, node(40));
    mc.set_w(kInst, kView, k.view);
    ASSERT_EQ(call(addr::R_0432a6, regs()).end, fx::CallEnd::Returned) << m.error();
    EXPECT_EQ(instance_chain(), k.left);
    EXPECT_EQ(free_list(), k.freed);
  }
}

TEST_F(Nodes, UndrawLayerReleasesTheNodesOfTheKeyAndKeepsTheLayer) {
  const std::vector<Node> c = {{3, 0, 5, kViewA}, {4, 0, 2, kViewA}, {5, 0xFF, 2, kViewA}, {6, 0, 2, kViewB}};
  struct Case {
    int layer;
    std::vector<int> left;
  };
  const Case cases[] = {{2, {3, 6}}, {5, {4, 5, 6}}, {9, {3, 4, 5, 6}}, {-4, {3, 4, 5, 6}}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.layer);
    chain(c);
    draw_chain(kViewA, {5, 4, 3});
    mc.set_w(kInst, kView, kViewA);
    m.write(0x5A000, {0x00, uint8_t(k.layer)});  // IMM8 layer
    m.wb(addr::g_sprite_layer, 0x55);
    ASSERT_EQ(call(addr::R_043286, mc.script_regs(kInst, 0x5A000, -0x3E, 6)).end, fx::CallEnd::Returned)
        << m.error();
    EXPECT_EQ(M.A[3], 0x5A002u);
    EXPECT_EQ(m.rb(addr::g_sprite_layer), uint32_t(k.layer) & 0xFF);
    EXPECT_EQ(instance_chain(), k.left);
  }
}

// The motion sync: a run that moved its instance moves its nodes by the same distance.
TEST_F(Nodes, NodesFollowTheirInstance) {
  struct Case {
    int dx, dy, dz, droom;
    bool moved;
  };
  const Case cases[] = {{5, 0, 0, 0, true},
                        {0, -3, 0, 0, true},
                        {0, 0, 0x7FFF, 0, true},
                        {0, 0, 0, 9, false},
                        {0, 0, 0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << " " << c.dy << " " << c.dz << " " << c.droom);
    chain({{3, 0, 0, kViewA}, {4, 2, 0, kViewA}, {5, 0xFF, 0, kViewB}, {6, 0, 0, kViewB}});
    for (int k : {3, 4, 5, 6}) {
      m.ww(field(node(k), 0x16), uint32_t(100 * k));
      m.ww(field(node(k), 0x18), 0xFFF0);
      m.ww(field(node(k), 0x1A), 0x8001);
    }
    const uint16_t pos[4] = {10, 20, 30, 1};
    for (int i = 0; i < 4; i++) m.ww(kInst + 2 * uint32_t(i), pos[i]);
    ASSERT_EQ(call(addr::R_043452, regs()).end, fx::CallEnd::Returned);
    for (int i = 0; i < 4; i++) EXPECT_EQ(m.rw(addr::g_sprite_origin + 2 * uint32_t(i)), pos[i]);
    m.ww(kInst, uint32_t(pos[0] + c.dx) & 0xFFFF);
    m.ww(kInst + 2, uint32_t(pos[1] + c.dy) & 0xFFFF);
    m.ww(kInst + 4, uint32_t(pos[2] + c.dz) & 0xFFFF);
    m.ww(kInst + 6, uint32_t(pos[3] + c.droom) & 0xFFFF);
    fx::Regs r = regs();
    for (int i = 0; i < 8; i++) r.d[i] = 0x11111111u * uint32_t(i + 1);
    r.a[0] = 0xA0A0A0;
    ASSERT_EQ(call(addr::R_043464, r).end, fx::CallEnd::Returned);
    for (int i = 0; i < 8; i++) EXPECT_EQ(M.D[i], r.d[i]) << "D" << i;
    for (int i = 0; i < 7; i++) EXPECT_EQ(M.A[i], r.a[i]) << "A" << i;
    for (int k : {3, 4, 5, 6}) {
      EXPECT_EQ(m.rw(field(node(k), 0x16)), uint32_t(100 * k + (c.moved ? c.dx : 0)) & 0xFFFF) << k;
      EXPECT_EQ(m.rw(field(node(k), 0x18)), uint32_t(0xFFF0 + (c.moved ? c.dy : 0)) & 0xFFFF) << k;
      EXPECT_EQ(m.rw(field(node(k), 0x1A)), uint32_t(0x8001 + (c.moved ? c.dz : 0)) & 0xFFFF) << k;
    }
    // Shown nodes become changed; changed and new nodes keep their state.
    EXPECT_EQ(state(3), c.moved ? 2 : 0);
    EXPECT_EQ(state(4), 2);
    EXPECT_EQ(state(5), 0xFF);
    EXPECT_EQ(state(6), c.moved ? 2 : 0);
  }
}

// The frame lookup through a resource's sprite bank: entry = table + 4n in 16 bits, header = entry + the
// long it holds; the global bank is the master instance's.
TEST_F(Nodes, FrameLookup) {
  // Two resources: the running instance's at $58000 and the master's at $59000, each with a bank at +$100
  // whose frame table starts at +$20 of the bank.
  const uint32_t own = 0x5C000, global = 0x5E000;
  for (uint32_t res : {own, global}) {
    m.wl(res + 0x0E, 0x100);
    m.wl(res + 0x100, 0x20);
  }
  mc.set_l(kInst, it::hdr::kResource, own);
  mc.set_l(kMaster, it::hdr::kResource, global);
  struct Case {
    bool use_global;
    int frame;
    int32_t entry_value;
  };
  const Case cases[] = {
      {false, 0, 0x40}, {false, 3, -0x10}, {true, 1, 0x1000}, {false, 0x1FFF, 8}, {false, 0x2000, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.frame << (c.use_global ? " global" : ""));
    uint32_t table = (c.use_global ? global : own) + 0x120;
    uint32_t entry = table + uint32_t(int32_t(int16_t(uint16_t(c.frame * 4))));
    m.wl(entry, uint32_t(c.entry_value));
    m.wb(addr::g_use_global_bank, c.use_global ? 1 : 0);
    fx::Regs r = regs();
    r.d[7] = 0xABCD0000u | uint32_t(c.frame);
    r.d[1] = 0x12345678;
    ASSERT_EQ(call(addr::R_043242, r).end, fx::CallEnd::Returned) << m.error();
    EXPECT_EQ(M.D[2], entry);
    EXPECT_EQ(M.A[0], entry + uint32_t(c.entry_value));
    EXPECT_EQ(M.D[0], M.A[0]);
    EXPECT_EQ(M.D[1], 0x12345678u);
    EXPECT_EQ(M.D[7], r.d[7]);
    EXPECT_EQ(M.A[6], kInst);
  }
  // The second entry always takes the running instance's bank.
  m.wb(addr::g_use_global_bank, 1);
  m.wl(own + 0x120 + 4, 0x30);
  fx::Regs r = regs();
  r.d[7] = 1;
  ASSERT_EQ(call(addr::R_04324c, r).end, fx::CallEnd::Returned);
  EXPECT_EQ(M.D[2], own + 0x124);
  EXPECT_EQ(M.A[0], own + 0x154);
}

// The renderer pass paces the frames: it returns once the vertical blanks counted reach the
// period, clears the count and keeps every register but the low byte of D0.
TEST_F(Nodes, RendererPassWaitsForThePeriod) {
  struct Case {
    int period, count;
    bool returns;
  };
  const Case cases[] = {{0, 0, true},  {0, 7, true},  {2, 2, true},       {2, 200, true},
                        {1, 0, false}, {3, 2, false}, {0xFF, 0xFE, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.period << " " << c.count);
    m.wb(addr::g_frame_period, uint32_t(c.period));
    m.wb(addr::g_vblank_count, uint32_t(c.count));
    fx::Regs r;
    for (int i = 0; i < 8; i++) r.d[i] = 0x01020304u * uint32_t(i + 1);
    for (int i = 0; i < 7; i++) r.a[i] = 0x10000u * uint32_t(i + 1);
    r.sp = it::kStack;
    r.sr = 0;  // user state, as the game runs
    fx::CallResult res = m.call(addr::R_043500, r, 200000);
    if (!c.returns) {
      EXPECT_EQ(res.end, fx::CallEnd::OutOfCycles);
      EXPECT_EQ(m.rb(addr::g_vblank_count), uint32_t(c.count));
      continue;
    }
    ASSERT_EQ(res.end, fx::CallEnd::Returned);
    EXPECT_EQ(m.rb(addr::g_vblank_count), 0u);
    EXPECT_EQ(M.D[0], (r.d[0] & 0xFFFFFF00u) | uint32_t(c.period));
    for (int i = 1; i < 8; i++) EXPECT_EQ(M.D[i], r.d[i]);
    for (int i = 0; i < 7; i++) EXPECT_EQ(M.A[i], r.a[i]);
    EXPECT_EQ(M.A[7], it::kStack);
  }
}

}  // namespace
