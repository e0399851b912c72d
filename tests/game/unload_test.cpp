// The unloading of a resource, called on a registry, resource heap, instance table and node area the
// test lays out: the gap closed, the registry entry removed and the others lowered, the instances of the
// resource killed, and every address into the moved part lowered: instance resources, pcs and call
// stacks (the running instance's from its live index), the frame handles of the nodes in the Views'
// draw chains and of the scratch and overlay nodes, and A3. Refused ids change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/game/interp.h"
#include "tests/game/platform_bench.h"

namespace {

using fx::Bytes;
using it::hdr::kPc;
using it::hdr::kResource;
using it::hdr::kSp;

constexpr uint32_t kRegistry = pt::kHeap;           // 16 entries
constexpr uint32_t kResHeap = pt::kHeap + 0x100;    // the resource heap
constexpr uint32_t kTable = pt::kHeap + 0x8000;     // 16 instance slots, the instance heap after them
constexpr uint32_t kNodeTable = 0x130000 + 0x8000;  // the node area's base
constexpr int kSlots = 16;

// Each resource: stack, queue and variable bytes of its instances.
constexpr int kStack = 16, kQueue = 4, kVars = 16;
constexpr int32_t kStackTop = -(kQueue + 46);  // the index of an empty call stack

// The sizes a resource gives its instances, and the block they make.
struct Sizes {
  int stack = kStack, queue = kQueue, vars = kVars;
  uint32_t below() const { return uint32_t(stack + queue + 46); }  // the block's bytes below the base
  uint32_t block() const { return below() + uint32_t(vars); }
};

struct Unload : ::testing::Test {
  pt::Bench b;
  fx::Headless& m = b.m;

  void SetUp() override {
    pt::empty_registry(m, kRegistry, 16, kResHeap, kTable);
    m.wl(addr::g_instance_table, kTable);
    m.wl(addr::g_instance_heap, kTable + 6 * kSlots);
    m.wl(addr::g_instance_heap_top, kTable + 6 * kSlots);
    m.wl(addr::g_instance_heap_end, kTable + 0x4000);
    m.ww(addr::g_instance_max, kSlots);
    b.call(addr::R_0471de);
    m.wl(addr::g_node_table, kNodeTable);
    m.ww(addr::g_node_free, 0);
    m.ww(addr::g_active_views, 0);
    m.ww(addr::g_scratch_node, node(1));
    m.ww(addr::g_overlay_node, node(2));
  }

  // A resource of `length` bytes at the heap top: its header, then bytes counting up from its id. The
  // heap top moves past it, rounded up to even, and the registry takes it in id order.
  uint32_t place(uint16_t id, uint32_t length, Sizes sizes = {}) {
    const uint32_t at = m.rl(addr::g_resource_heap_top);
    pt::Res r;
    r.id = id;
    r.stack_bytes = int16_t(sizes.stack);
    r.queue_bytes = int16_t(sizes.queue);
    r.var_bytes = uint16_t(sizes.vars);
    Bytes bytes = r.bytes();
    bytes.resize(24);
    while (bytes.size() < length) bytes.push_back(uint8_t(id + bytes.size()));
    m.write(at, bytes);
    m.wl(addr::g_resource_heap_top, at + length + (length & 1));
    std::vector<uint32_t> regs = registry();
    regs.push_back(at);
    std::sort(regs.begin(), regs.end(), [&](uint32_t x, uint32_t y) { return m.rw(x) < m.rw(y); });
    for (size_t k = 0; k < regs.size(); k++) m.wl(kRegistry + 4 * uint32_t(k), regs[k]);
    m.wl(addr::g_resource_registry_end, kRegistry + 4 * uint32_t(regs.size()));
    m.ww(addr::g_resource_count, uint32_t(regs.size()));
    return at;
  }
  std::vector<uint32_t> registry() const {
    std::vector<uint32_t> v;
    for (uint32_t a = kRegistry; a < m.rl(addr::g_resource_registry_end); a += 4) v.push_back(m.rl(a));
    return v;
  }
  // The master instance on the resource `res`.
  uint32_t master(uint32_t res) {
    fx::Regs r;
    r.a[1] = res;
    r.d[1] = 0;
    b.call(addr::R_047318, r);
    m.wl(addr::g_master_instance, M.A[0]);
    return M.A[0];
  }
  // An instance of `res` spawned by `running`; its handle.
  int spawn(uint32_t res, int running) {
    fx::Regs r;
    r.a[1] = res;
    r.d[5] = uint32_t(running);
    b.call(addr::R_0472e2, r);
    return int(M.D[1] & 0xFFFF);
  }
  uint32_t base(int h) const { return m.rl(kTable + uint32_t(h)); }
  std::vector<int> active() const {
    std::vector<int> v{0};
    for (int h = int(m.rw(kTable + 4)); h != 0 && v.size() < 100; h = int(m.rw(kTable + uint32_t(h) + 4)))
      v.push_back(h);
    return v;
  }
  // Pushes frames on an instance's call stack below its saved sp and sets sp to the last.
  void frames(int h, const std::vector<uint32_t>& values) {
    int32_t sp = int16_t(m.rw(base(h) + uint32_t(kSp)));
    for (uint32_t v : values) {
      sp -= 4;
      m.wl(base(h) + uint32_t(sp), v);
    }
    m.ww(base(h) + uint32_t(kSp), uint32_t(sp) & 0xFFFF);
  }
  uint32_t frame(int h, int k) const { return m.rl(base(h) + uint32_t(kStackTop - 4 * (k + 1))); }

  static uint16_t node(int k) { return uint16_t(0x8000 + 36 * k); }
  static uint32_t node_at(int k) { return kNodeTable - 0x8000 + 36 * uint32_t(k); }

  // Unloads `id` with instance `running` running at A3 = `a3` with call-stack index `d4`; the other
  // registers marked. Returns the registers it came back with.
  fx::Regs unload(int id, int running, uint32_t a3, int d4) {
    fx::Regs r = pt::marked_regs();
    r.d[2] = (r.d[2] & 0xFFFF0000u) | (uint32_t(id) & 0xFFFF);
    r.d[4] = uint32_t(d4) & 0xFFFF;
    r.d[5] = uint32_t(running);
    r.a[3] = a3;
    r.a[6] = base(running);
    b.call(addr::unload_resource_046fe6, r);
    fx::Regs out;
    for (int i = 0; i < 8; i++) out.d[i] = M.D[i];
    for (int i = 0; i < 7; i++) out.a[i] = M.A[i];
    EXPECT_EQ(out.d[5], r.d[5]);
    for (int i : {6, 7}) EXPECT_EQ(out.d[i], r.d[i]) << "D" << i;
    for (int i : {0, 1, 2, 3, 4}) EXPECT_EQ(out.d[i], r.d[i]) << "D" << i;
    for (int i : {0, 1, 2, 4, 5}) EXPECT_EQ(out.a[i], r.a[i]) << "A" << i;
    return out;
  }
};

// Resources A (100 bytes, id 5) and B (61 bytes, id 7) loaded in that order after the master program, B
// with an instance: unloading 5 moves B down by 100 bytes, lowers the instance's resource and pc and its
// saved return addresses by 100, and the registry then holds the master program and 7. A slot below the
// instance's saved sp is not part of its stack and keeps its value; the master, whose resource is the
// lowest, is not examined, even for a long on its stack that looks like an address above the gap.
TEST_F(Unload, ResourceBelowAnotherMovesItDown) {
  const uint32_t main = place(0, 40), a = place(5, 100), bres = place(7, 61);
  ASSERT_EQ(a, main + 40);
  ASSERT_EQ(bres, a + 100);
  const uint32_t mbase = master(main);
  const int hb = spawn(bres, 0);
  m.wl(base(hb) + uint32_t(kPc), bres + 30);
  frames(hb, {bres + 40, bres + 50});
  m.wl(base(hb) + uint32_t(kStackTop - 12), bres + 44);  // below sp: not a frame
  frames(0, {bres + 4});
  const Bytes moved = m.read(bres, 62);
  const uint32_t top = m.rl(addr::g_resource_heap_top);
  ASSERT_EQ(top, bres + 62);

  fx::Regs out = unload(5, 0, main + 30, kStackTop);
  EXPECT_EQ(out.a[3], main + 30);  // the master's script stays where it is
  EXPECT_EQ(out.a[6], mbase);
  EXPECT_EQ(m.rl(addr::g_resource_heap_top), top - 100);
  EXPECT_EQ(m.read(a, 62), moved);
  EXPECT_EQ(registry(), (std::vector<uint32_t>{main, a}));
  EXPECT_EQ(m.rw(addr::g_resource_count), 2u);
  EXPECT_EQ(m.rl(addr::g_resource_registry_end), kRegistry + 8);
  EXPECT_EQ(m.rl(base(hb) + uint32_t(kResource)), a);
  EXPECT_EQ(m.rl(base(hb) + uint32_t(kPc)), bres + 30 - 100);
  EXPECT_EQ(frame(hb, 0), bres + 40 - 100);
  EXPECT_EQ(frame(hb, 1), bres + 50 - 100);
  EXPECT_EQ(frame(hb, 2), bres + 44);
  EXPECT_EQ(frame(0, 0), bres + 4);
  EXPECT_EQ(active(), (std::vector<int>{0, hb}));
}

// Unloading the resource loaded last moves nothing: the heap top drops to its address, the rounding byte
// of its odd length with it, and its instance is killed.
TEST_F(Unload, TheLastResourceGivesItsSpaceBack) {
  const uint32_t main = place(0, 40), a = place(5, 100), bres = place(7, 61);
  master(main);
  const int ha = spawn(a, 0);
  const int hb = spawn(bres, 0);
  const Bytes below = m.read(kResHeap, bres - kResHeap);
  unload(7, 0, main + 30, kStackTop);
  EXPECT_EQ(m.rl(addr::g_resource_heap_top), bres);
  EXPECT_EQ(m.read(kResHeap, bres - kResHeap), below);
  EXPECT_EQ(registry(), (std::vector<uint32_t>{main, a}));
  EXPECT_EQ(active(), (std::vector<int>{0, ha}));
  EXPECT_EQ(base(hb), 0u);
  EXPECT_EQ(m.rw(addr::g_instance_free), uint32_t(hb));
}

// UNLOAD -1, of the running instance's own id and of an id that is not loaded change nothing, and every
// register comes back as it was.
TEST_F(Unload, RefusedIdsChangeNothing) {
  const uint32_t main = place(0, 40), a = place(5, 100), bres = place(7, 61);
  master(main);
  spawn(a, 0);
  const int hb = spawn(bres, 0);
  for (int id : {0xFFFF, 7, 9}) {
    SCOPED_TRACE(id);
    const Bytes globals = b.globals(), reg = m.read(kRegistry, 64), res = m.read(kResHeap, 0x200),
                inst = m.read(kTable, 0x400);
    fx::Regs out = unload(id, hb, bres + 30, kStackTop);
    EXPECT_EQ(out.a[3], bres + 30);
    EXPECT_EQ(out.a[6], base(hb));
    EXPECT_EQ(b.globals(), globals);
    EXPECT_EQ(m.read(kRegistry, 64), reg);
    EXPECT_EQ(m.read(kResHeap, 0x200), res);
    EXPECT_EQ(m.read(kTable, 0x400), inst);
  }
}

// A resource with three instances at different places of the active list loses all three; the running
// instance, of another id, whose block lay above them, keeps its variables where its block now lies (A6
// follows it), and since its own resource lay above the gap, its resource, pc, frames and A3 come down.
// Its frames are taken from its live call-stack index, below its saved sp: a CALL of this very turn
// returns into the moved script too.
TEST_F(Unload, EveryInstanceOfTheResourceGoesAndTheRunningOneFollowsItsBlock) {
  const uint32_t main = place(0, 40), a = place(5, 100), bres = place(7, 61);
  master(main);
  const int a1 = spawn(a, 0);
  const int a2 = spawn(a, a1);
  const int a3 = spawn(a, 0);
  const int r = spawn(bres, a2);
  ASSERT_EQ(active(), (std::vector<int>{0, a3, a1, a2, r}));
  for (uint32_t o = 0; o < kVars; o += 2) m.ww(base(r) + o, 0x7700 + o);
  const uint32_t block = kStack + kQueue + 46 + kVars;
  const uint32_t rbase = base(r);
  frames(r, {bres + 10});
  m.wl(base(r) + uint32_t(kStackTop - 8), bres + 20);  // pushed in this turn, below the saved sp
  m.wl(base(r) + uint32_t(kStackTop - 12), bres + 30);
  const int live = kStackTop - 12;

  fx::Regs out = unload(5, r, bres + 33, live);
  EXPECT_EQ(active(), (std::vector<int>{0, r}));
  EXPECT_EQ(m.rw(addr::g_instance_count), 2u);
  EXPECT_EQ(base(r), rbase - 3 * block);
  EXPECT_EQ(out.a[6], base(r));
  for (uint32_t o = 0; o < kVars; o += 2) EXPECT_EQ(m.rw(base(r) + o), 0x7700 + o);
  EXPECT_EQ(m.rl(base(r) + uint32_t(kResource)), a);
  EXPECT_EQ(out.a[3], bres + 33 - 100);
  EXPECT_EQ(frame(r, 0), bres + 10 - 100);
  EXPECT_EQ(frame(r, 1), bres + 20 - 100);
  EXPECT_EQ(frame(r, 2), bres + 30 - 100);
  EXPECT_EQ(m.rl(addr::g_instance_heap_top), rbase - 3 * block - (kStack + kQueue + 46) + block);
  // The three freed handles head the free list, the last killed first.
  int h = int(m.rw(addr::g_instance_free));
  std::vector<int> freed;
  for (int k = 0; k < 3; k++, h = int(m.rw(kTable + uint32_t(h) + 4))) freed.push_back(h);
  EXPECT_EQ(freed, (std::vector<int>{a2, a1, a3}));
}

// Resources whose instances have stacks, queues and variables of different sizes, the unloaded one A
// larger or smaller than B above it: each killed block is measured by its own resource's sizes, though B
// moves over A's header. A's and B's instances alternate in the heap (A, B, A, B in creation order).
// Afterwards the heap holds the master's block and B's two blocks back to back and ends there; each
// block is byte for byte as it was (call stack, queue, counters, variables) but for its resource and pc,
// which come down by the gap. The unload is run by the master and by B's first instance, whose A6
// follows its block.
TEST_F(Unload, KilledBlocksAreMeasuredByTheirOwnResource) {
  const Sizes small{8, 6, 12}, large{40, 20, 64}, main_sizes{16, 4, 32};
  struct Case {
    const char* what;
    Sizes a, b;
    bool b_runs;
  };
  const Case cases[] = {
      {"A larger than B, the master unloads", large, small, false},
      {"A larger than B, B's instance unloads", large, small, true},
      {"B larger than A, the master unloads", small, large, false},
      {"B larger than A, B's instance unloads", small, large, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();  // a fresh layout for each case
    const uint32_t main = place(0, 40, main_sizes), a = place(5, 100, c.a), bres = place(7, 61, c.b);
    ASSERT_EQ(bres, a + 100);
    const uint32_t mbase = master(main);
    const int a1 = spawn(a, 0), b1 = spawn(bres, 0), a2 = spawn(a, 0), b2 = spawn(bres, 0);
    ASSERT_EQ(active(), (std::vector<int>{0, b2, a2, b1, a1}));
    // Every byte of each block but the engine's header fields gets a value of its own, and so do the
    // counters at the header's end.
    auto mark = [&](int h, const Sizes& z, uint8_t seed) {
      const uint32_t start = base(h) - z.below();
      for (uint32_t i = 0; i < uint32_t(z.stack + z.queue); i++) m.wb(start + i, uint8_t(seed + 3 * i));
      for (uint32_t i = 0; i < uint32_t(z.vars); i++) m.wb(base(h) + i, uint8_t(seed + 5 * i + 1));
      m.wl(base(h) + uint32_t(it::hdr::kState), 0x01000302u + uint32_t(seed) * 0x10000u);
    };
    mark(0, main_sizes, 0x10);
    mark(a1, c.a, 0x20);
    mark(b1, c.b, 0x30);
    mark(a2, c.a, 0x40);
    mark(b2, c.b, 0x50);
    const uint32_t heap = kTable + 6 * kSlots;
    const Bytes master_block = m.read(heap, main_sizes.block());
    const Bytes b1_block = m.read(base(b1) - c.b.below(), c.b.block());
    const Bytes b2_block = m.read(base(b2) - c.b.below(), c.b.block());
    const int running = c.b_runs ? b1 : 0;
    const uint32_t a3 = c.b_runs ? bres + 33 : main + 30;
    const int d4 = -int((c.b_runs ? c.b : main_sizes).queue + 46);

    fx::Regs out = unload(5, running, a3, d4);
    EXPECT_EQ(active(), (std::vector<int>{0, b2, b1}));
    EXPECT_EQ(m.rw(addr::g_instance_count), 3u);
    EXPECT_EQ(base(a1), 0u);
    EXPECT_EQ(base(a2), 0u);
    EXPECT_EQ(m.rl(addr::g_instance_heap_top), heap + main_sizes.block() + 2 * c.b.block());
    EXPECT_EQ(base(0), mbase);
    EXPECT_EQ(m.read(heap, main_sizes.block()), master_block);
    // B's blocks after the master's, in their order, with resource and pc lowered by the gap.
    const std::pair<int, const Bytes*> survivors[] = {{b1, &b1_block}, {b2, &b2_block}};
    for (size_t k = 0; k < 2; k++) {
      const auto& [h, before] = survivors[k];
      SCOPED_TRACE(h);
      const uint32_t start = heap + main_sizes.block() + uint32_t(k) * c.b.block();
      EXPECT_EQ(base(h), start + c.b.below());
      Bytes want = *before;
      auto lower = [&](int32_t field) {
        const size_t at = c.b.below() + size_t(int(field));
        uint32_t v = uint32_t(want[at]) << 24 | uint32_t(want[at + 1]) << 16 | uint32_t(want[at + 2]) << 8 |
                     want[at + 3];
        v -= 100;
        for (int i = 0; i < 4; i++) want[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
      };
      lower(kResource);
      lower(kPc);
      EXPECT_EQ(m.read(start, c.b.block()), want);
    }
    EXPECT_EQ(m.rl(base(b1) + uint32_t(kResource)), a);
    EXPECT_EQ(out.a[6], base(running));
    EXPECT_EQ(out.a[3], c.b_runs ? bres + 33 - 100 : main + 30);
  }
}

// The frame handles of the nodes in every View's draw chain, hidden Views' too, come down in their low 24
// bits when they lie above the gap, keeping the top byte; the scratch and overlay nodes' as well. A handle
// at or below the gap's start, an anchor node and a node outside every chain keep theirs.
TEST_F(Unload, NodeFrameHandlesAboveTheGapComeDown) {
  const uint32_t main = place(0, 40), a = place(5, 100), bres = place(7, 61);
  const uint32_t mbase = master(main);
  // View 1 at $20 (anchor node 3, chain 3 -> 5 -> 6), View 2 at $30 (anchor 4, chain 4 -> 7), in the
  // active View list in that order.
  m.ww(addr::g_active_views, 0x20);
  m.ww(mbase + 0x20 + 2, node(3));
  m.ww(mbase + 0x20 + 4, 0x30);
  m.ww(mbase + 0x30 + 2, node(4));
  m.ww(mbase + 0x30 + 4, 0);
  m.ww(node_at(3) + 6, node(5));
  m.ww(node_at(5) + 6, node(6));
  m.ww(node_at(6) + 6, 0);
  m.ww(node_at(4) + 6, node(7));
  m.ww(node_at(7) + 6, 0);
  struct Handle {
    int k;
    uint32_t field, before, after;
  };
  const Handle handles[] = {
      {3, 0x08, bres + 8, bres + 8},                                        // an anchor
      {5, 0x08, 0x01000000 | (bres + 8), 0x01000000 | (bres + 8 - 100)},    // mirrored
      {5, 0x12, 0x80000000 | (main + 4), 0x80000000 | (main + 4)},          // below the gap
      {6, 0x08, a, a},                                                      // the gap's first byte
      {6, 0x12, 0x81000000 | (a + 2), 0x81000000 | (a + 2 - 100)},          // inside the removed resource
      {7, 0x12, bres + 12, bres + 12 - 100},                                // in the second View's chain
      {1, 0x08, bres + 16, bres + 16 - 100},                                // the scratch node
      {2, 0x12, 0x01000000 | (bres + 20), 0x01000000 | (bres + 20 - 100)},  // the overlay node
      {8, 0x08, bres + 8, bres + 8},                                        // in no chain
  };
  for (const Handle& h : handles) m.wl(node_at(h.k) + h.field, h.before);
  unload(5, 0, main + 30, kStackTop);
  for (const Handle& h : handles)
    EXPECT_EQ(m.rl(node_at(h.k) + h.field), h.after) << "node " << h.k << " field " << h.field;
}

}  // namespace
