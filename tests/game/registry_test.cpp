// The resource registry (registration in id order, the bisection search), the instance table's chaining,
// the sprite node area and the creation of an instance, each called on memory the test lays out.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/game/platform_bench.h"

namespace {

using fx::Bytes;
using pt::kHeap;
using pt::Res;

// A registry of max entries at kHeap and the resource heap above it, ending at heap_end.
struct Registry {
  pt::Bench& b;
  uint32_t registry = kHeap;
  uint32_t heap = kHeap + 0x1000;

  void init(uint16_t max, uint32_t heap_end) { pt::empty_registry(b.m, registry, max, heap, heap_end); }
  // Puts the resource at the heap top and registers it with its length (or the length given).
  uint32_t add(const Res& r, uint32_t length = 0) {
    uint32_t at = b.m.rl(addr::g_resource_heap_top);
    Bytes bytes = r.bytes();
    b.m.write(at, bytes);
    fx::Regs regs;
    regs.a[1] = at;
    regs.d[1] = length ? length : uint32_t(bytes.size());
    b.call(addr::R_04721a, regs);
    return at;
  }
  std::vector<uint32_t> entries() const {
    std::vector<uint32_t> v;
    for (uint32_t a = registry; a < b.m.rl(addr::g_resource_registry_end); a += 4) v.push_back(b.m.rl(a));
    return v;
  }
};

TEST(Registration, KeepsTheRegistrySortedByUnsignedId) {
  const std::vector<std::vector<uint16_t>> cases = {
      {5, 3, 9},
      {0x8000, 0x7FFF, 1},  // $8000 sorts after $7FFF
      {3, 9, 0xFFFF},
      {10, 20, 30, 1},    // the smallest id moves every entry up
      {1, 2, 3, 0xFFFF},  // the largest is appended
      {0x8001, 0, 0xFFFE, 0x7FFF, 0x8000},
  };
  for (const auto& ids : cases) {
    SCOPED_TRACE(testing::Message() << "ids " << testing::PrintToString(ids));
    pt::Bench b;
    Registry r{b};
    r.init(16, kHeap + 0x10000);
    std::vector<std::pair<uint16_t, uint32_t>> model;
    for (uint16_t id : ids) {
      Res res;
      res.id = id;
      model.push_back({id, r.add(res)});
    }
    std::stable_sort(model.begin(), model.end(), [](auto& x, auto& y) { return x.first < y.first; });
    std::vector<uint32_t> want;
    for (auto& [id, at] : model) want.push_back(at);
    EXPECT_EQ(r.entries(), want);
    EXPECT_EQ(b.m.rw(addr::g_resource_count), ids.size());
    EXPECT_EQ(b.m.rl(addr::g_resource_registry_end), r.registry + 4 * ids.size());
  }
}

TEST(Registration, AdvancesTheHeapTopByTheLengthRoundedUpToEven) {
  struct Case {
    uint32_t length, advance;
  };
  const Case cases[] = {{42, 42}, {43, 44}, {61, 62}, {100, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    pt::Bench b;
    Registry r{b};
    r.init(4, kHeap + 0x10000);
    r.add(Res{}, c.length);
    EXPECT_EQ(b.m.rl(addr::g_resource_heap_top), r.heap + c.advance);
    EXPECT_EQ(b.m.rl(addr::g_resource_heap), r.heap);  // the heap's start stays
  }
}

TEST(Registration, ChangesOnlyD0D1AndA0AndSetsTheReprojection) {
  pt::Bench b;
  Registry r{b};
  r.init(4, kHeap + 0x10000);
  b.m.write(r.heap, Res{}.bytes());
  fx::Regs regs = pt::marked_regs();
  regs.a[1] = r.heap;
  regs.d[1] = uint32_t(Res{}.bytes().size());
  b.call(addr::R_04721a, regs);
  for (int i = 2; i < 8; i++) EXPECT_EQ(M.D[i], regs.d[i]) << "D" << i;
  for (int i = 1; i < 7; i++) EXPECT_EQ(M.A[i], regs.a[i]) << "A" << i;
  EXPECT_EQ(b.m.rb(addr::g_force_reproject), 1u);  // the image converter ran on it
}

// Both limits are tested before anything is written: the stop leaves the registry, the heap top and
// the count as they were. The number is loaded with a word move, so the dump's D0 keeps in its high word
// what D0 held before: the new heap top, which both tests work out in D0.
TEST(Registration, RefusesAFullHeapOrRegistryBeforeWritingAnything) {
  struct Case {
    const char* what;
    uint16_t max;
    int registered;  // resources registered before
    int32_t room;    // heap_end - (top + the new resource's rounded length)
    int error;       // 0: accepted
  };
  const Case cases[] = {
      {"fits exactly", 4, 1, 0, 0},
      {"heap full by two bytes", 4, 1, -2, 11},
      {"registry full", 2, 2, 100, 19},
      {"one entry left", 3, 2, 100, 0},
      {"both full: the heap wins", 2, 2, -2, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pt::Bench b;
    Registry r{b};
    r.init(c.max, kHeap + 0x10000);
    for (int k = 0; k < c.registered; k++) {
      Res res;
      res.id = uint16_t(10 + k);
      r.add(res);
    }
    Res res;
    res.id = 1;  // would go first, moving every entry
    Bytes bytes = res.bytes();
    uint32_t top = b.m.rl(addr::g_resource_heap_top);
    b.m.write(top, bytes);
    b.m.wl(addr::g_heap_end, uint32_t(int32_t(top + bytes.size()) + c.room));
    b.m.wb(addr::g_force_reproject, 0);
    const Bytes globals = b.globals();
    const Bytes registry = b.m.read(r.registry, 4 * c.max + 8);
    fx::Regs regs;
    regs.a[1] = top;
    regs.d[1] = uint32_t(bytes.size());
    if (c.error == 0) {
      b.call(addr::R_04721a, regs);
      EXPECT_EQ(b.m.rl(addr::g_resource_heap_top), top + bytes.size());
      EXPECT_EQ(b.m.rl(r.registry), top);
      continue;
    }
    EXPECT_TRUE(b.stops_with(addr::R_04721a, regs, c.error)) << b.m.error();
    const uint32_t new_top = top + uint32_t((bytes.size() + 1) & ~size_t(1));
    EXPECT_EQ(b.error_d0(), int64_t((new_top & 0xFFFF0000u) | uint32_t(c.error)));
    EXPECT_EQ(b.globals(), globals);
    EXPECT_EQ(b.m.read(r.registry, 4 * c.max + 8), registry);
    EXPECT_EQ(b.m.rb(addr::g_force_reproject), 0u);  // nothing converted
  }
}

// A registry laid out directly: resources with the given ids (ascending) at separate addresses.
std::vector<uint32_t> lay_out_registry(pt::Bench& b, const std::vector<uint16_t>& ids) {
  std::vector<uint32_t> at;
  for (size_t k = 0; k < ids.size(); k++) {
    uint32_t res = kHeap + 0x1000 + 0x40 * uint32_t(k);
    b.m.ww(res, ids[k]);
    b.m.wl(kHeap + 4 * uint32_t(k), res);
    at.push_back(res);
  }
  b.m.wl(addr::g_resource_registry, kHeap);
  b.m.wl(addr::g_resource_registry_end, kHeap + 4 * uint32_t(ids.size()));
  b.m.ww(addr::g_resource_count, uint32_t(ids.size()));
  return at;
}

TEST(Search, FindsEveryRegisteredIdByBisection) {
  const std::vector<std::vector<uint16_t>> registries = {
      {3, 9, 0xFFFF},
      {0, 1, 0x7FFF, 0x8000, 0x8001, 0xFFFE, 0xFFFF},
      {42},
      {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34},
  };
  for (const auto& ids : registries) {
    SCOPED_TRACE(testing::PrintToString(ids));
    pt::Bench b;
    std::vector<uint32_t> at = lay_out_registry(b, ids);
    for (size_t k = 0; k < ids.size(); k++) {
      fx::Regs regs = pt::marked_regs();
      regs.d[2] = 0xABCD0000u | ids[k];  // only the low word is the id
      b.call(addr::R_047198, regs);
      EXPECT_TRUE(M.Z) << ids[k];
      EXPECT_EQ(M.A[1], at[k]) << ids[k];
      EXPECT_EQ(M.D[0] & 0xFFFF, 4 * k) << ids[k];
      for (int i = 1; i <= 4; i++) EXPECT_EQ(M.D[i], regs.d[i]) << "D" << i;
      EXPECT_EQ(M.A[0], regs.a[0]);
    }
    // Ids between, below and above the registered ones are not found.
    for (uint16_t id : ids) {
      for (uint16_t probe : {uint16_t(id - 1), uint16_t(id + 1)}) {
        if (std::find(ids.begin(), ids.end(), probe) != ids.end()) continue;
        fx::Regs regs;
        regs.d[2] = probe;
        b.call(addr::R_047198, regs);
        EXPECT_FALSE(M.Z) << probe;
      }
    }
  }
}

TEST(Search, AnEmptyRegistryFindsNothing) {
  pt::Bench b;
  lay_out_registry(b, {});
  fx::Regs regs;
  regs.d[2] = 0;
  b.call(addr::R_047198, regs);
  EXPECT_FALSE(M.Z);
}

TEST(InstanceTable, ChainingFreesEverySlotButTheMasters) {
  for (uint16_t max : {1, 2, 5}) {
    SCOPED_TRACE(max);
    pt::Bench b;
    const uint32_t table = kHeap;
    for (uint32_t a = table; a < table + 6 * (max + 1u); a++) b.m.wb(a, 0x5A);  // stale slots
    b.m.wl(addr::g_instance_table, table);
    b.m.ww(addr::g_instance_max, max);
    fx::Regs regs = pt::marked_regs();
    b.call(addr::R_0471de, regs);
    for (uint32_t k = 0; k < max; k++) {
      EXPECT_EQ(b.m.rl(table + 6 * k), 0u) << k;
      EXPECT_EQ(b.m.rw(table + 6 * k + 4), k == 0 ? 0 : 6 * (k + 1)) << k;  // the last links past the table
    }
    EXPECT_EQ(b.m.rl(table + 6 * max), 0x5A5A5A5Au);  // nothing past the table
    EXPECT_EQ(b.m.rw(addr::g_instance_count), 1u);
    EXPECT_EQ(b.m.rw(addr::g_instance_free), 6u);
    EXPECT_EQ(M.D[0], regs.d[0]);
    EXPECT_EQ(M.A[0], regs.a[0]);
    EXPECT_EQ(M.A[1], regs.a[1]);
  }
}

// The node area built over a patterned area: only the fields the layout names change.
TEST(NodeArea, ReservesThreeNodesAndChainsTheRestOnTheFreeList) {
  constexpr uint8_t kStale = 0xC3;
  for (uint32_t nodes : {3u, 4u, 5u, 12u}) {
    SCOPED_TRACE(nodes);
    pt::Bench b;
    const uint32_t start = kHeap + 0x100, end = start + 36 * nodes;
    for (uint32_t a = start - 16; a < end + 16; a++) b.m.wb(a, kStale);
    b.m.wl(addr::g_instance_heap_end, start);
    b.m.wl(addr::g_node_area_end, end);
    b.m.wb(addr::g_overlay_on, 1);
    fx::Regs regs = pt::marked_regs();
    b.call(addr::R_046dd6, regs);

    // The model: the stale bytes with the reserved nodes' fields and the free list written over them.
    Bytes want(end - start + 32, kStale);
    auto w16 = [&](uint32_t node, uint32_t field, uint32_t v) { fx::set16(want, 16 + 36 * node + field, v); };
    w16(0, 0x0C, 0), w16(0, 0x0E, 0), w16(0, 0x16, 319), w16(0, 0x18, 199);  // the screen's box
    want[16 + 36 + 1] = 0;                                                   // scratch node: layer
    w16(2, 0x0C, 0), w16(2, 0x0E, 0);                                        // overlay node: position
    want[16 + 72] = 0xFE;                                                    // and hidden
    for (uint32_t k = 3; k < nodes; k++) w16(k, 0x04, k + 1 < nodes ? 0x8000 + 36 * (k + 1) : 0);
    EXPECT_EQ(b.m.read(start - 16, end - start + 32), want);

    EXPECT_EQ(b.m.rl(addr::g_node_table), start + 0x8000);
    EXPECT_EQ(b.m.rw(addr::g_screen_anchor), 0x8000u);
    EXPECT_EQ(b.m.rw(addr::g_scratch_node), 0x8000u + 36);
    EXPECT_EQ(b.m.rw(addr::g_overlay_node), 0x8000u + 72);
    EXPECT_EQ(b.m.rb(addr::g_overlay_on), 0u);
    // With the reserved nodes alone the free list is empty.
    EXPECT_EQ(b.m.rw(addr::g_node_free), nodes > 3 ? 0x8000u + 108 : 0u);
    EXPECT_EQ(M.D[0], regs.d[0]);
    EXPECT_EQ(M.A[0], regs.a[0]);
    EXPECT_EQ(M.A[1], regs.a[1]);
  }
}

// An instance table of 4 slots, the instance heap after it filled with a pattern, and a resource.
struct Instances {
  pt::Bench& b;
  uint32_t table = kHeap, heap = kHeap + 0x100, resource = kHeap + 0x4000;
  static constexpr uint8_t kStale = 0x77;

  void init(const Res& r, uint32_t heap_end) {
    b.m.wl(addr::g_instance_table, table);
    b.m.wl(addr::g_instance_heap, heap);
    b.m.wl(addr::g_instance_heap_top, heap);
    b.m.wl(addr::g_instance_heap_end, heap_end);
    for (uint32_t a = table; a < table + 24; a++) b.m.wb(a, 0);
    for (uint32_t a = heap; a < heap + 0x1000; a++) b.m.wb(a, kStale);
    b.m.write(resource, r.bytes());
  }
};

TEST(CreateInstance, LaysOutTheBlockAndTheHeaderFields) {
  Res r;
  r.id = 0x8123;
  r.format = 21;
  r.main_entry = 0x40;
  r.stack_bytes = 64;
  r.queue_bytes = 20;
  r.var_bytes = 30;
  pt::Bench b;
  Instances in{b};
  in.init(r, in.heap + 0x1000);
  b.m.wl(addr::g_instance_heap_top, in.heap + 8);  // an earlier block lies below
  fx::Regs regs = pt::marked_regs();
  regs.a[1] = in.resource;
  regs.d[1] = 0xFFFF000C;  // handle 12: only the low word counts
  b.call(addr::R_047318, regs);

  const uint32_t base = in.heap + 8 + 64 + 20 + 46;
  EXPECT_EQ(M.A[0], base);
  EXPECT_EQ(M.D[0], 0u);
  EXPECT_EQ(M.D[1], regs.d[1]);
  EXPECT_EQ(M.A[1], regs.a[1]);
  EXPECT_EQ(M.A[2], regs.a[2]);
  for (int i = 3; i < 8; i++) EXPECT_EQ(M.D[i], regs.d[i]) << "D" << i;
  for (int i = 3; i < 7; i++) EXPECT_EQ(M.A[i], regs.a[i]) << "A" << i;
  EXPECT_EQ(b.m.rl(in.table + 12), base);
  EXPECT_EQ(b.m.rl(addr::g_instance_heap_top), base + 30);
  for (uint32_t k = 0; k < 30; k++) EXPECT_EQ(b.m.rb(base + k), 0u) << k;
  EXPECT_EQ(b.m.rb(base + 30), uint32_t(Instances::kStale));  // nothing past the variables

  const uint32_t empty = uint16_t(-(20 + 46));
  struct Field {
    int off, width;
    uint32_t value;
    const char* name;
  };
  const Field fields[] = {
      {-0x2E, 1, 21, "format"},
      {-0x2D, 1, 0, "snap_level"},
      {-0x2C, 1, 0, "snap_shift"},
      {-0x2A, 1, 0, "group (high byte)"},
      {-0x28, 2, 0, "parent"},
      {-0x26, 1, 0xFF, "level_shift"},
      {-0x25, 1, 0, "no_perspective"},
      {-0x24, 1, 2, "flags"},
      {-0x22, 2, 0, "tag"},
      {-0x20, 2, 0, "dir_table"},
      {-0x1E, 2, empty, "msg_read"},
      {-0x1C, 2, empty, "msg_write"},
      {-0x1A, 2, 0xFFFF, "zone"},
      {-0x18, 2, 0, "nodes"},
      {-0x14, 4, in.resource, "resource"},
      {-0x10, 2, 0x8123, "id"},
      {-0x0E, 2, 12, "handle"},
      {-0x0C, 2, 0, "int_frame"},
      {-0x0A, 2, empty, "sp"},
      {-0x08, 4, in.resource + 2 + 0x40, "pc"},
      {-0x04, 1, 0xFF, "state"},
      {-0x03, 1, 0, "mirror"},
      {-0x02, 1, 1, "period"},
      {-0x01, 1, 1, "countdown"},
  };
  for (const Field& f : fields) {
    uint32_t a = base + uint32_t(f.off);
    uint32_t v = f.width == 1 ? b.m.rb(a) : f.width == 2 ? b.m.rw(a) : b.m.rl(a);
    EXPECT_EQ(v, f.value) << f.name;
  }
  // Not written: sort_key, group's low byte, the byte at -$23, view, the queue and the call stack.
  for (int off : {-0x2B, -0x29, -0x23, -0x16, -0x15}) EXPECT_EQ(b.m.rb(base + uint32_t(off)), 0x77u) << off;
  for (uint32_t a = in.heap + 8; a < base - 46; a++) EXPECT_EQ(b.m.rb(a), 0x77u) << std::hex << a;
}

TEST(CreateInstance, RefusesABlockThatWouldReachTheHeapEnd) {
  Res r;
  r.stack_bytes = 10;
  r.queue_bytes = 4;
  r.var_bytes = 16;
  const uint32_t block = 10 + 4 + 46 + 16;
  struct Case {
    int32_t room;  // heap end - the block's end
    bool fits;
  };
  for (const Case& c : {Case{0, false}, Case{-2, false}, Case{2, true}}) {
    SCOPED_TRACE(c.room);
    pt::Bench b;
    Instances in{b};
    in.init(r, 0);
    b.m.wl(addr::g_instance_heap_end, uint32_t(int32_t(in.heap + block) + c.room));
    const Bytes globals = b.globals();
    const Bytes memory = b.m.read(in.table, 0x200);
    fx::Regs regs;
    regs.a[1] = in.resource;
    regs.d[1] = 6;
    if (c.fits) {
      b.call(addr::R_047318, regs);
      EXPECT_EQ(b.m.rl(addr::g_instance_heap_top), in.heap + block);
      continue;
    }
    EXPECT_TRUE(b.stops_with(addr::R_047318, regs, 12)) << b.m.error();
    // The dump's D0 keeps the block's end in its high word, below the number's word move.
    EXPECT_EQ(b.error_d0(), int64_t(((in.heap + block) & 0xFFFF0000u) | 12));
    EXPECT_EQ(b.globals(), globals);
    EXPECT_EQ(b.m.read(in.table, 0x200), memory);
  }
}

}  // namespace
