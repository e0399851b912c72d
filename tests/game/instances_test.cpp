// The instance table's spawn and kill, called on an instance table and heap the test lays out: the
// free head taken and linked after the running instance, the full table refused before anything is
// written, and the kill that closes the heap over the killed block, lowers the blocks above it, frees the
// slot, releases the instance's sprite nodes and answers the predecessor with A6 following the running
// instance.
#include <gtest/gtest.h>

#include <vector>

#include "tests/game/interp.h"
#include "tests/game/platform_bench.h"

namespace {

using fx::Bytes;
using it::hdr::kHandle;
using it::hdr::kId;
using it::hdr::kNodes;
using it::hdr::kResource;

constexpr uint32_t kTable = pt::kHeap;
constexpr uint32_t kMasterRes = 0x120000;  // id 0: no stack or queue, 64 bytes of variables
constexpr uint32_t kChildRes = 0x121000;   // id 1: 8 stack bytes, 4 queue bytes, 16 variable bytes
// Block sizes: stack + queue + the 46-byte header + variables.
constexpr uint32_t kMasterBlock = 0 + 0 + 46 + 64;
constexpr uint32_t kChildBlock = 8 + 4 + 46 + 16;
constexpr uint32_t kChildBelow = 8 + 4 + 46;  // from the block's first byte to the variable base

struct Table : ::testing::Test {
  pt::Bench b;
  fx::Headless& m = b.m;
  uint32_t heap = 0;

  // An instance table of `max` slots, the heap right after it (so that a slot written past the table
  // would land in the master's block), `heap_bytes` long; the master instance created in slot 0.
  void init(int max, uint32_t heap_bytes = 0x2000) {
    pt::Res master;
    master.id = 0;
    master.var_bytes = 64;
    m.write(kMasterRes, master.bytes());
    pt::Res child;
    child.id = 1;
    child.stack_bytes = 8;
    child.queue_bytes = 4;
    child.var_bytes = 16;
    m.write(kChildRes, child.bytes());
    heap = kTable + 6 * uint32_t(max);
    m.wl(addr::g_instance_table, kTable);
    m.wl(addr::g_instance_heap, heap);
    m.wl(addr::g_instance_heap_top, heap);
    m.wl(addr::g_instance_heap_end, heap + heap_bytes);
    m.ww(addr::g_instance_max, uint32_t(max));
    b.call(addr::R_0471de);
    fx::Regs r;
    r.a[1] = kMasterRes;
    r.d[1] = 0;
    b.call(addr::R_047318, r);
    m.wl(addr::g_master_instance, M.A[0]);
    // An empty node area: no instance has nodes.
    m.wl(addr::g_node_table, 0x130000 + 0x8000);
  }

  // Spawns an instance of the child resource from the running instance `running`; the new handle.
  int spawn(int running) {
    fx::Regs r;
    r.a[1] = kChildRes;
    r.d[5] = uint32_t(running);
    b.call(addr::R_0472e2, r);
    EXPECT_EQ(M.A[0], base(int(M.D[1] & 0xFFFF)));
    EXPECT_EQ(M.A[1], kChildRes);
    return int(M.D[1] & 0xFFFF);
  }
  uint32_t base(int h) const { return m.rl(kTable + uint32_t(h)); }
  int next(int h) const { return int(m.rw(kTable + uint32_t(h) + 4)); }
  std::vector<int> active() const {
    std::vector<int> v{0};
    for (int h = next(0); h != 0 && v.size() < 100; h = next(h)) v.push_back(h);
    return v;
  }
  std::vector<int> free_list(int max) const {
    std::vector<int> v;
    for (int h = int(m.rw(addr::g_instance_free)); h < 6 * max && v.size() < 100; h = next(h)) v.push_back(h);
    return v;
  }
  int count() const { return int(m.rw(addr::g_instance_count)); }
  uint32_t top() const { return m.rl(addr::g_instance_heap_top); }

  // Kills handle `h` from the running instance `running`; the registers it returned with.
  fx::Regs kill(int h, int running) {
    fx::Regs r = pt::marked_regs();
    r.d[0] = uint32_t(h);
    r.d[5] = uint32_t(running);
    r.a[6] = base(running);
    b.call(addr::R_0473f8, r);
    fx::Regs out;
    for (int i = 0; i < 8; i++) out.d[i] = M.D[i];
    for (int i = 0; i < 7; i++) out.a[i] = M.A[i];
    return out;
  }
};

// With the active list 0 -> 6 -> 12 and instance 6 spawning, the new instance takes the free head and
// comes right after 6: 0 -> 6 -> 18 -> 12. Each spawn counts one instance more and moves the free head on;
// the blocks follow one another in the order of creation.
TEST_F(Table, SpawnTakesTheFreeHeadAndLinksAfterTheRunningInstance) {
  init(8);
  EXPECT_EQ(spawn(0), 6);
  EXPECT_EQ(active(), (std::vector<int>{0, 6}));
  EXPECT_EQ(spawn(6), 12);
  EXPECT_EQ(active(), (std::vector<int>{0, 6, 12}));
  EXPECT_EQ(spawn(6), 18);
  EXPECT_EQ(active(), (std::vector<int>{0, 6, 18, 12}));
  EXPECT_EQ(count(), 4);
  EXPECT_EQ(free_list(8), (std::vector<int>{24, 30, 36, 42}));
  const uint32_t first = heap + kMasterBlock;
  for (int k = 0; k < 3; k++) {
    SCOPED_TRACE(k);
    const int h = 6 * (k + 1);
    EXPECT_EQ(base(h), first + kChildBlock * uint32_t(k) + kChildBelow);
    EXPECT_EQ(int16_t(m.rw(base(h) + uint32_t(kHandle))), h);
    EXPECT_EQ(m.rw(base(h) + uint32_t(kId)), 1u);
  }
  EXPECT_EQ(top(), first + 3 * kChildBlock);
}

// A table whose slots are all in use refuses the spawn with FATAL_NO_HANDLE (5) before it touches
// anything: the count, the free head, the slots and the master's block just past the table are as they
// were. A table with one slot left takes the spawn.
TEST_F(Table, AFullTableStopsWithNoHandleBeforeTakingASlot) {
  init(3);
  EXPECT_EQ(spawn(0), 6);
  EXPECT_EQ(spawn(0), 12);
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(m.rw(addr::g_instance_free), 18u);
  const Bytes table = m.read(kTable, 6 * 3), block = m.read(heap, kMasterBlock);
  fx::Regs r;
  r.a[1] = kChildRes;
  r.d[5] = 6;
  r.d[0] = 0x7E570000;  // the dump's D0 keeps the caller's high word
  EXPECT_TRUE(b.stops_with(addr::R_0472e2, r, 5)) << m.error();
  EXPECT_EQ(b.error_d0(), 0x7E570005);
  EXPECT_EQ(count(), 3);
  EXPECT_EQ(m.rw(addr::g_instance_free), 18u);
  EXPECT_EQ(m.read(kTable, 6 * 3), table);
  EXPECT_EQ(m.read(heap, kMasterBlock), block);
}

// A child block that would end exactly at the heap's end is refused with FATAL_INSTANCE_HEAP (12).
TEST_F(Table, AFullHeapStopsWithInstanceHeap) {
  init(8, kMasterBlock + 2 * kChildBlock);
  EXPECT_EQ(spawn(0), 6);
  fx::Regs r;
  r.a[1] = kChildRes;
  r.d[5] = 0;
  EXPECT_TRUE(b.stops_with(addr::R_0472e2, r, 12)) << m.error();
}

// Instances A (6), B (12) and C (18) created in that order, the active list 0 -> 6 -> 18 -> 12. Each
// case kills one of them from a running instance: the blocks above the killed one come down by its size
// with their variables, the running instance's A6 follows its block, the slot goes to the head of the
// free list and D3 answers the killed one's predecessor.
TEST_F(Table, KillClosesTheHeapAndLowersTheBlocksAbove) {
  struct Case {
    int killed, running, pred;
    std::vector<int> list;
  };
  const Case cases[] = {
      {12, 18, 18, {0, 6, 18}},  // the last of the list: its predecessor ends the list
      {6, 18, 0, {0, 18, 12}},   // the lowest child, from one above it
      {18, 6, 6, {0, 6, 12}},    // the highest, from one below it: A6 stays
      {12, 6, 18, {0, 6, 18}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kill " << c.killed << " from " << c.running);
    init(8);
    ASSERT_EQ(spawn(0), 6);
    ASSERT_EQ(spawn(6), 12);
    ASSERT_EQ(spawn(6), 18);
    ASSERT_EQ(active(), (std::vector<int>{0, 6, 18, 12}));
    // Every instance's variables hold their handle in each word.
    for (int h : {0, 6, 12, 18})
      for (uint32_t o = 0; o < 16; o += 2) m.ww(base(h) + o, uint32_t(0x100 * h + o));
    uint32_t before[4];
    for (int k = 0; k < 4; k++) before[k] = base(6 * k);
    const uint32_t old_top = top();
    fx::Regs out = kill(c.killed, c.running);
    EXPECT_EQ(active(), c.list);
    EXPECT_EQ(int(out.d[3] & 0xFFFF), c.pred);
    EXPECT_EQ(base(c.killed), 0u);
    EXPECT_EQ(free_list(8).front(), c.killed);
    EXPECT_EQ(free_list(8).size(), 5u);
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(top(), old_top - kChildBlock);
    for (int k = 0; k < 4; k++) {
      const int h = 6 * k;
      if (h == c.killed) continue;
      SCOPED_TRACE(h);
      const uint32_t want = before[k] > before[c.killed / 6] ? before[k] - kChildBlock : before[k];
      EXPECT_EQ(base(h), want);
      for (uint32_t o = 0; o < 16; o += 2) EXPECT_EQ(m.rw(want + o), uint32_t(0x100 * h + o));
      EXPECT_EQ(int16_t(m.rw(want + uint32_t(kHandle))), h);
    }
    // A6 names the running instance's block where it lies now; the registers the kill keeps.
    EXPECT_EQ(out.a[6], base(c.running));
    const fx::Regs in = pt::marked_regs();
    EXPECT_EQ(out.d[4], in.d[4]);
    EXPECT_EQ(out.d[5], uint32_t(c.running));
    for (int i : {6, 7}) EXPECT_EQ(out.d[i], in.d[i]);
    for (int i : {2, 3, 4, 5}) EXPECT_EQ(out.a[i], in.a[i]);
  }
}

// A freed handle is the next one handed out, and its block goes to the top of the heap.
TEST_F(Table, AFreedHandleIsTheNextSpawnsHandle) {
  init(8);
  ASSERT_EQ(spawn(0), 6);
  ASSERT_EQ(spawn(0), 12);
  kill(6, 0);
  EXPECT_EQ(spawn(0), 6);
  EXPECT_EQ(active(), (std::vector<int>{0, 6, 12}));
  EXPECT_GT(base(6), base(12));
  EXPECT_EQ(top(), heap + kMasterBlock + 2 * kChildBlock);
}

// Killing a free slot leaves the table, the heap and the globals as they were.
TEST_F(Table, KillingAFreeSlotChangesNothing) {
  init(8);
  ASSERT_EQ(spawn(0), 6);
  const Bytes table = m.read(kTable, 6 * 8), blocks = m.read(heap, kMasterBlock + kChildBlock);
  const Bytes globals = b.globals();
  fx::Regs out = kill(24, 6);
  EXPECT_EQ(m.read(kTable, 6 * 8), table);
  EXPECT_EQ(m.read(heap, kMasterBlock + kChildBlock), blocks);
  EXPECT_EQ(b.globals(), globals);
  EXPECT_EQ(out.a[6], base(6));
}

// The killed instance's sprite nodes are released with it: a node in the picture is marked to be erased
// at the next frame, a node not drawn yet goes back to the free list and out of its View's draw chain.
TEST_F(Table, KillReleasesTheInstancesNodes) {
  init(8);
  ASSERT_EQ(spawn(0), 6);
  ASSERT_EQ(spawn(0), 12);
  const uint32_t nodes = 0x130000 + 0x8000;
  auto at = [&](int k) { return nodes - 0x8000 + 36 * uint32_t(k); };
  auto off = [](int k) { return uint32_t(0x8000 + 36 * k) & 0xFFFF; };
  // A View at offset $20 of the master's variables, its anchor node 3, its draw chain 3 -> 5 -> 4.
  const uint32_t master = m.rl(addr::g_master_instance);
  m.ww(master + 0x20 + 2, off(3));
  m.ww(at(3) + 6, off(5));
  m.ww(at(5) + 6, off(4));
  m.ww(at(4) + 6, 0);
  m.ww(addr::g_node_free, off(9));
  // Instance 6's chain: node 4 (drawn) then node 5 (new); both in the View.
  m.ww(base(6) + uint32_t(kNodes), off(4));
  m.wb(at(4), 0);
  m.ww(at(4) + 2, 0x20);
  m.ww(at(4) + 4, off(5));
  m.wb(at(5), 0xFF);
  m.ww(at(5) + 2, 0x20);
  m.ww(at(5) + 4, 0);
  kill(6, 12);
  EXPECT_EQ(m.rb(at(4)), 1u);  // erased and freed by the renderer
  EXPECT_EQ(m.rw(addr::g_node_free), off(5));
  EXPECT_EQ(m.rw(at(5) + 4), off(9));
  EXPECT_EQ(m.rw(at(3) + 6), off(4));  // the draw chain: 3 -> 4
  EXPECT_EQ(m.rw(at(4) + 6), 0u);
}

}  // namespace
