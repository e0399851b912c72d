// The loader on fixture files, through the game's file layer: the run-length unpacker against the
// toolkit's reference unpacker, loading by id, the data fix after a packed load, the refusal of a payload
// that does not fit, and the main file's path: the partition, the registry, the node area and the master
// instance laid out from its header.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "os/os_area.h"
#include "tests/fixture/resfile.h"
#include "tests/fixture/unpack_ref.h"
#include "tests/game/platform_bench.h"

namespace {

using fx::Bytes;
using pt::kHeap;
using pt::Res;

constexpr uint32_t kName = 0x0FE000;
constexpr uint32_t kDest = 0x120000;  // unpacked data; also the data heap of the main file's tests

// The bench with the file layer reachable (dos base where start-up puts it) and start-up's flag set.
struct Loader : pt::Bench {
  Loader() {
    m.wl(addr::g_dos_base, DOS_BASE);
    m.wb(addr::g_platform_flag, 1);
  }
  uint32_t name(const std::string& s) {
    Bytes b;
    fx::put_str0(b, s);
    m.write(kName, b);
    return kName;
  }
  // A registry of 8 entries at kHeap and the resource heap from kDest up to heap_end.
  void registry(uint32_t heap_end = kDest + 0x40000) { pt::empty_registry(m, kHeap, 8, kDest, heap_end); }
  // LOAD of the named file with an id: R_046e64.
  fx::CallResult load(const std::string& file, uint16_t id) {
    fx::Regs r = pt::marked_regs();
    r.a[0] = name(file);
    r.d[2] = id;
    return m.call(addr::R_046e64, r);
  }
};

// Payload bytes with runs and literals; never the byte $14, so the data fix finds nothing to change.
// (Cases that mean the fix to act place its pattern themselves.)
Bytes payload(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b;
  while (b.size() < n) {
    uint8_t v = uint8_t(rng() % 200 + 0x20);
    size_t run = rng() % 3 == 0 ? rng() % 300 + 1 : 1;
    for (size_t k = 0; k < run && b.size() < n; k++) b.push_back(v);
  }
  return b;
}

// Literal items of exactly `bytes` packed bytes in all.
fx::PackWriter literals_filling(size_t bytes, uint32_t seed) {
  fx::PackWriter w;
  std::mt19937 rng(seed);
  while (bytes > 0) {
    size_t item = std::min<size_t>(bytes, 128);
    Bytes lit(item - 1);
    for (uint8_t& v : lit) v = uint8_t(rng() % 100 + 0x30);
    w.literal(lit);
    bytes -= item;
  }
  return w;
}

// The unpacker on its own: the stream is the whole file, opened through the file layer, unpacked into a
// zeroed destination after the input buffer has been filled with a stale picture.
TEST(Unpacker, MatchesTheReferenceByteForByte) {
  static const Bytes guard(16, 0xEE);
  struct Case {
    const char* what;
    Bytes stream;
    uint32_t length;
    bool interleave;
    Bytes after = guard;  // the memory after the destination
  };
  std::vector<Case> cases;
  const Bytes p1000 = payload(1000, 1), p26 = payload(26, 2), p70000 = payload(70000, 3);
  cases.push_back({"plain order", fx::rle_pack(p1000, false), 1000, false});
  cases.push_back({"interleaved", fx::rle_pack(p1000, true), 1000, true});
  cases.push_back({"26 bytes interleaved", fx::rle_pack(p26, true), 26, true});
  cases.push_back({"without the extra item", fx::rle_pack(p1000, false, false), 1000, false});
  cases.push_back({"interleaved without the extra item", fx::rle_pack(p1000, true, false), 1000, true});
  cases.push_back({"three refills", fx::rle_pack(p70000, false), 70000, false});
  cases.push_back({"three refills, interleaved", fx::rle_pack(p70000, true), 70000, true});
  {
    // The longest items: $00 copies 65,536 bytes, $80 repeats one 65,536 times; $81 and $7F.
    fx::PackWriter w;
    w.literal(payload(65536, 4)).repeat(0x5A, 65536).repeat(0x33, 1).literal(payload(127, 5)).repeat(0, 1);
    cases.push_back({"the longest items", w.out, 65536 + 65536 + 1 + 127, false});
  }
  {
    // Items running from one pass into the next.
    fx::PackWriter w;
    w.repeat(0xAA, 20).literal({1, 2, 3, 4, 5, 6}).repeat(0x77, 9).repeat(0, 1);
    cases.push_back({"items across passes", w.out, 26, true});
  }
  {
    // A repeat running past the end of the last pass stops at its first byte beyond the end.
    fx::PackWriter w;
    w.literal(payload(20, 6)).repeat(0x42, 100);
    cases.push_back({"a repeat past the end", w.out, 30, true});
  }
  {
    // The payload's items end exactly with the input buffer: the next control byte needs a refill.
    fx::PackWriter w = literals_filling(30000, 7);
    w.repeat(0, 1);
    uint32_t length = 0;
    for (size_t i = 0; i < 30000; i += 128) length += uint32_t(std::min<size_t>(30000 - i, 128) - 1);
    cases.push_back({"the extra item after a refill", w.out, length, false});
    cases.push_back(
        {"a refill that finds the end of the file", literals_filling(30000, 7).out, length, false});
  }

  {
    // The data fix after unpacking: the first "L6:" $14 from offset 1 on, in the data's memory order.
    Bytes p = payload(300, 8);
    const Bytes pattern = {'L', '6', ':', 0x14};
    for (size_t at : {0, 40, 201}) std::copy(pattern.begin(), pattern.end(), p.begin() + long(at));
    cases.push_back({"the data fix", fx::rle_pack(p, false), 300, false});
    cases.push_back({"the data fix, interleaved", fx::rle_pack(p, true), 300, true});
    // A payload ending in "L6:" whose $14 is the first byte after the destination.
    Bytes q = payload(100, 9);
    std::copy(pattern.begin(), pattern.begin() + 3, q.end() - 3);
    Bytes after = guard;
    after[0] = 0x14;
    cases.push_back({"the data fix past the end", fx::rle_pack(q, false), 100, false, after});
  }

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loader b;
    b.dir.file("PACKED.BIN", c.stream);
    fx::Regs open;
    open.a[0] = b.name("PACKED.BIN");
    open.d[0] = 2;
    b.call(addr::R_0474ae, open);
    Bytes stale(30000);
    for (size_t i = 0; i < stale.size(); i++) stale[i] = uint8_t(i * 7 + 3);
    b.m.write(pt::kScratch, stale);
    b.m.write(kDest - 16, Bytes(c.length + 32, 0));
    b.m.write(kDest - 16, guard);
    b.m.write(kDest + c.length, c.after);
    b.m.wb(addr::g_file_flags, c.interleave ? 0xC0 : 0x80);
    fx::Regs regs = pt::marked_regs();
    regs.a[1] = kDest;
    regs.d[1] = c.length;
    ASSERT_EQ(b.m.call(addr::R_046f28, regs, 400'000'000).end, fx::CallEnd::Returned) << b.m.error();

    fx::RleResult want = fx::rle_unpack(c.stream, c.length, c.interleave, stale, c.after);
    ASSERT_TRUE(want.beyond.empty());
    ASSERT_FALSE(want.data_fix.open);
    EXPECT_TRUE(b.m.read(kDest, c.length) == want.out);
    EXPECT_EQ(b.m.read(kDest - 16, 16), guard);
    EXPECT_EQ(b.m.read(kDest + c.length, uint32_t(c.after.size())), want.after);
    EXPECT_EQ(b.m.rw(addr::g_unpack_step), c.interleave ? 8u : 1u);
    for (int i = 0; i < 8; i++) EXPECT_EQ(M.D[i], regs.d[i]) << "D" << i;
    for (int i = 0; i < 7; i++) EXPECT_EQ(M.A[i], regs.a[i]) << "A" << i;
  }
}

// An ordinary resource: a script with its id, as a file.
fx::ResFile level(uint16_t id, bool packed, bool interleave) {
  fx::Script s(id);
  s.var_bytes(20).yield();
  fx::ResFile f = s.file(1);
  f.packed = packed;
  f.interleave = interleave;
  return f;
}

TEST(LoadById, ReadsThePayloadToTheHeapTopAndRegistersIt) {
  struct Case {
    bool packed, interleave;
  };
  for (const Case& c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "packed " << c.packed << " interleave " << c.interleave);
    Loader b;
    b.registry();
    fx::ResFile f = level(33, c.packed, c.interleave);
    b.dir.file("LEVEL.CO", f.bytes());
    fx::CallResult r = b.load("LEVEL.AO", 33);
    ASSERT_EQ(r.end, fx::CallEnd::Returned) << b.m.error();
    EXPECT_EQ(M.A[1], kDest);
    EXPECT_TRUE(b.m.read(kDest, f.payload.size()) == f.payload);
    EXPECT_EQ(b.m.rl(addr::g_resource_heap_top), kDest + ((f.payload.size() + 1) & ~size_t(1)));
    EXPECT_EQ(b.m.resource(33), kDest);
    EXPECT_EQ(b.m.rb(addr::g_file_flags), f.flags());
    EXPECT_EQ(b.m.cstr(pt::kStringBuffer), "LEVEL.CO");
    for (int i = 3; i < 8; i++) EXPECT_EQ(M.D[i], pt::marked_regs().d[i]) << "D" << i;
    for (int i = 2; i < 7; i++) EXPECT_EQ(M.A[i], pt::marked_regs().a[i]) << "A" << i;
  }
}

TEST(LoadById, ASecondLoadOfTheIdOpensNothing) {
  Loader b;
  b.registry();
  fx::ResFile f = level(7, true, true);
  b.dir.file("LEVEL.CO", f.bytes());
  ASSERT_EQ(b.load("LEVEL.AO", 7).end, fx::CallEnd::Returned) << b.m.error();
  const uint32_t top = b.m.rl(addr::g_resource_heap_top);
  b.dir.remove("LEVEL.CO");  // an open would now stop the game
  b.m.write(pt::kStringBuffer, Bytes(16, 0));
  ASSERT_EQ(b.load("LEVEL.AO", 7).end, fx::CallEnd::Returned) << b.m.error();
  EXPECT_EQ(M.A[1], kDest);
  EXPECT_EQ(b.m.rl(addr::g_resource_heap_top), top);
  EXPECT_EQ(b.m.rw(addr::g_resource_count), 1u);
  EXPECT_EQ(b.m.cstr(pt::kStringBuffer), "LEVEL.CO");  // the name is rewritten all the same
  // Another id of the same missing name does open it, and stops.
  b.m.write(pt::kStringBuffer, Bytes(16, 0));
  fx::CallResult r = b.load("LEVEL.AO", 8);
  ASSERT_EQ(r.end, fx::CallEnd::Stopped);
  EXPECT_EQ(b.error_number(), 1) << b.m.error();  // FATAL_OPEN
}

// The runtime's data fix: after every unpacking the first "L6:" followed by $14 gets $0A in its place.
TEST(LoadById, TheDataFixFollowsAPackedLoadAndNotAPlainOne) {
  for (bool packed : {true, false}) {
    SCOPED_TRACE(packed);
    Loader b;
    b.registry();
    fx::Script s(40);
    s.yield().raw({'x', 'L', '6', ':', 0x14, 'y', 'L', '6', ':', 0x14});
    fx::ResFile f = s.file(1);
    f.packed = packed;
    if (packed) {
      EXPECT_THROW(f.bytes(), fx::AsmError);  // the toolkit refuses it unless the change is meant
      f.allow_data_fix = true;
    }
    b.dir.file("TEXT.CO", f.bytes());
    ASSERT_EQ(b.load("TEXT.AO", 40).end, fx::CallEnd::Returned) << b.m.error();
    const size_t at =
        size_t(std::search(f.payload.begin(), f.payload.end(), std::begin("L6:"), std::end("L6:") - 1) -
               f.payload.begin());
    EXPECT_EQ(b.m.rb(kDest + uint32_t(at) + 3), packed ? 0x0Au : 0x14u);  // the first
    EXPECT_EQ(b.m.rb(kDest + uint32_t(at) + 8), 0x14u);                   // only the first
    if (packed) {
      // As the reference unpacker has it.
      const Bytes file = f.bytes();
      fx::RleResult want =
          fx::rle_unpack(Bytes(file.begin() + 6, file.end()), uint32_t(f.payload.size()), false);
      EXPECT_EQ(want.data_fix.at, at + 3);
      EXPECT_TRUE(b.m.read(kDest, uint32_t(f.payload.size())) == want.out);
    }
  }
}

// A payload that does not fit below g_heap_end stops the game before any of it is written.
TEST(LoadById, RefusesAPayloadThatDoesNotFitBeforeWritingIt) {
  for (bool packed : {false, true}) {
    SCOPED_TRACE(packed);
    fx::ResFile f = level(9, packed, packed);
    const uint32_t rounded = uint32_t((f.payload.size() + 1) & ~size_t(1));
    for (int32_t room : {0, -2}) {
      SCOPED_TRACE(room);
      Loader b;
      b.registry(uint32_t(int32_t(kDest + rounded) + room));
      b.dir.file("LEVEL.CO", f.bytes());
      b.m.write(kDest, Bytes(rounded + 16, 0x99));
      fx::CallResult r = b.load("LEVEL.AO", 9);
      if (room == 0) {
        ASSERT_EQ(r.end, fx::CallEnd::Returned) << b.m.error();
        continue;
      }
      ASSERT_EQ(r.end, fx::CallEnd::Stopped);
      EXPECT_EQ(b.error_number(), 11) << b.m.error();  // FATAL_RESOURCE_HEAP
      // Loaded with a word move, the number leaves in the dump's D0 the high word of the heap top the
      // payload would have made.
      EXPECT_EQ(pt::error_d0(b.m), int64_t(((kDest + rounded) & 0xFFFF0000u) | 11));
      EXPECT_EQ(b.m.read(kDest, rounded + 16), Bytes(rounded + 16, 0x99));
      EXPECT_EQ(b.m.rl(addr::g_resource_heap_top), kDest);
      EXPECT_EQ(b.m.rw(addr::g_resource_count), 0u);
    }
  }
}

// The partition a main file's header lays out, worked out from the header as the layout describes it.
struct Partition {
  uint32_t registry, table, instance_heap, instance_heap_end, node_area_end, heap_end;
  Partition(uint32_t start, uint32_t end, const fx::MasterHeader& h) {
    registry = start;
    table = start + 4 * h.max_resources;
    instance_heap = table + 6 * h.max_instances;
    instance_heap_end = ((instance_heap + h.instance_heap_bytes) | 15) + 1;
    node_area_end = instance_heap_end + 36 * ((h.extra_nodes + 3) & 0xFFFF);
    uint32_t resource_end = node_area_end + h.resource_heap_bytes;
    heap_end = resource_end <= end ? resource_end : end;
  }
  uint32_t nodes() const { return (node_area_end - instance_heap_end) / 36; }
};

constexpr uint32_t kHeapStart = kDest, kHeapEnd = kDest + 516286;

// The main file loaded on the data heap [heap_start, heap_end): its partition, its registration, the node
// area and the master instance, as the start-up load leaves them.
void expect_master(const fx::Headless& m, const fx::Script& s, const fx::ResFile& f, uint32_t heap_start,
                   uint32_t heap_end) {
  const Partition p(heap_start, heap_end, f.master);
  EXPECT_EQ(m.rw(addr::g_resource_max), f.master.max_resources);
  EXPECT_EQ(m.rl(addr::g_resource_registry), p.registry);
  EXPECT_EQ(m.rl(addr::g_resource_registry_end), p.registry + 4);
  EXPECT_EQ(m.rw(addr::g_resource_count), 1u);
  EXPECT_EQ(m.rl(addr::g_instance_table), p.table);
  EXPECT_EQ(m.rw(addr::g_instance_max), f.master.max_instances);
  EXPECT_EQ(m.rl(addr::g_instance_heap), p.instance_heap);
  EXPECT_EQ(m.rl(addr::g_instance_heap_end), p.instance_heap_end);
  EXPECT_EQ(m.rl(addr::g_node_area_end), p.node_area_end);
  EXPECT_EQ(m.rl(addr::g_node_table), p.instance_heap_end + 0x8000);
  EXPECT_EQ(m.rl(addr::g_resource_heap), p.node_area_end);
  EXPECT_EQ(m.rl(addr::g_heap_end), p.heap_end);
  EXPECT_EQ(m.rl(addr::g_heap_start), heap_start);

  // The registry: the main file's payload at the bottom of the resource heap.
  const uint32_t res = p.node_area_end;
  EXPECT_EQ(m.resource(0), res);
  EXPECT_EQ(m.rl(addr::g_resource_heap_top), res + ((f.payload.size() + 1) & ~size_t(1)));
  EXPECT_EQ(m.rb(addr::g_file_flags), f.flags());

  // The instance table: slot 0 the master, every other slot free and chained.
  EXPECT_EQ(m.rw(addr::g_instance_count), 1u);
  EXPECT_EQ(m.rw(addr::g_instance_free), 6u);
  EXPECT_EQ(m.rw(p.table + 4), 0u);
  for (uint32_t k = 1; k < f.master.max_instances; k++) {
    EXPECT_EQ(m.instance(int(6 * k)), 0u) << k;
    EXPECT_EQ(m.rw(p.table + 6 * k + 4), 6 * (k + 1)) << k;
  }

  // The node area: the three reserved nodes, then the free list to the last node.
  const uint32_t node0 = p.instance_heap_end;
  EXPECT_EQ(m.rw(addr::g_screen_anchor), 0x8000u);
  EXPECT_EQ(m.rl(node0 + 0x0C), 0u);
  EXPECT_EQ(m.rw(node0 + 0x16), 319u);
  EXPECT_EQ(m.rw(node0 + 0x18), 199u);
  EXPECT_EQ(m.rb(node0 + 72), 0xFEu);
  EXPECT_EQ(m.rw(addr::g_node_free), p.nodes() > 3 ? 0x8000u + 108 : 0u);
  uint32_t walked = 0;
  for (uint32_t off = m.rw(addr::g_node_free); off != 0; off = m.rw(node0 + (off - 0x8000) + 4)) {
    ASSERT_LT(walked, p.nodes());
    walked++;
  }
  EXPECT_EQ(walked, p.nodes() - 3);

  // The master instance, created on the new resource with handle 0.
  const fx::ScriptLayout layout = s.assemble(f.chunky);
  const uint32_t S = fx::get16(layout.bytes, 0x12), V = fx::get16(layout.bytes, 0x14),
                 Q = fx::get16(layout.bytes, 0x16);
  const uint32_t base = p.instance_heap + S + Q + 46;
  EXPECT_EQ(m.master(), base);
  EXPECT_EQ(m.instance(0), base);
  EXPECT_EQ(m.rl(addr::g_instance_heap_top), base + V);
  EXPECT_EQ(m.rl(base - 0x14), res);                                   // resource
  EXPECT_EQ(m.rw(base - 0x10), 0u);                                    // id
  EXPECT_EQ(m.rw(base - 0x0E), 0u);                                    // handle
  EXPECT_EQ(m.rw(base - 0x16), 0u);                                    // view
  EXPECT_EQ(m.rl(base - 0x08), res + 2 + fx::get16(layout.bytes, 4));  // pc
  EXPECT_EQ(m.rw(base - 0x0A), uint16_t(-(int(Q) + 46)));              // sp
  EXPECT_EQ(m.rb(base - 0x04), 0xFFu);                                 // state: start pending
  EXPECT_EQ(m.rb(base - 0x24), 2u);                                    // flags: messages held
  EXPECT_EQ(m.rw(base - 0x1A), 0xFFFFu);                               // zone
  for (uint32_t k = 0; k < V; k++) ASSERT_EQ(m.rb(base + k), 0u) << k;
}

fx::Script master_script() {
  fx::Script s(0);
  s.stack_bytes(64).var_bytes(200).queue_bytes(16);
  s.let(fx::imm(5), fx::gvarw(0x40)).yield();
  fx::Image img;
  for (int k = 0; k < 16; k++) img.pixels.push_back(uint8_t(15 - k));
  s.bank().image(img);
  return s;
}

// Loads MAIN.CO through the load by name and id with id 0, on a data heap as start-up leaves it.
void load_main(Loader& b) {
  b.m.wl(addr::g_heap_start, kHeapStart);
  b.m.wl(addr::g_heap_end, kHeapEnd);
  fx::CallResult r = b.load("MAIN.AO", 0);
  ASSERT_EQ(r.end, fx::CallEnd::Returned) << b.m.error();
  EXPECT_EQ(b.m.cstr(pt::kStringBuffer), "MAIN.CO");
}

TEST(MainFile, LaysOutThePartitionFromItsHeader) {
  struct Case {
    const char* what;
    fx::MasterHeader h;
  };
  // The instance heap starts at kHeapStart + 4R + 6I: with R = 32 and I = 64 that is a multiple of 16,
  // so 16,384 bytes end exactly on one (the end then 16 bytes further) and 16,383 end one byte below.
  const Case cases[] = {
      {"the toolkit's defaults", {}},
      {"instance heap ending on a multiple of 16", {32, 64, 300000, 16384, 200}},
      {"one byte less", {32, 64, 300000, 16383, 200}},
      {"a resource heap beyond the heap's end", {16, 10, 600000, 4000, 10}},
      {"the reserved nodes alone", {8, 3, 100000, 2000, 0}},
      {"the node count taken modulo 65,536", {8, 3, 100000, 2000, 0x10000 + 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool packed : {false, true}) {
      SCOPED_TRACE(packed ? "packed, interleaved" : "plain");
      Loader b;
      fx::Script s = master_script();
      fx::ResFile f = s.master(c.h, packed);  // the packed file with chunky images too
      f.packed = packed;
      f.interleave = packed;
      b.dir.main(f);
      load_main(b);
      expect_master(b.m, s, f, kHeapStart, kHeapEnd);
    }
  }
}

TEST(MainFile, IsConvertedWhenItIsRegistered) {
  Loader b;
  fx::Script s = master_script();
  fx::ResFile f = s.master({}, true);  // chunky images
  b.dir.main(f);
  load_main(b);
  const fx::ScriptLayout layout = s.assemble(true);
  const uint32_t frame = b.m.resource(0) + uint32_t(layout.bank + s.bank().frame_offset(0, true));
  // Pixels 15 down to 0: the planes are the complements of the pixels 0 to 15's.
  EXPECT_EQ(b.m.rw(frame + 6), 0xAAAAu);
  EXPECT_EQ(b.m.rw(frame + 8), 0xCCCCu);
  EXPECT_EQ(b.m.rw(frame + 10), 0xF0F0u);
  EXPECT_EQ(b.m.rw(frame + 12), 0xFF00u);
  EXPECT_EQ(b.m.rb(addr::g_force_reproject), 1u);
}

// Headers at the edge of their limits whose partition cannot take the main file: no registry entry at
// all, or a resource heap smaller than the payload. The main file's own registration stops the game.
TEST(MainFile, AHeaderWithoutRoomForTheMainFileStops) {
  struct Case {
    const char* what;
    fx::MasterHeader h;
    int error;
  } cases[] = {
      {"no registry entry", {0, 8, 100000, 2000, 10}, 19},        // FATAL_TOO_MANY_RESOURCES
      {"a resource heap of 16 bytes", {8, 8, 16, 2000, 10}, 11},  // FATAL_RESOURCE_HEAP
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Loader b;
    b.dir.main(master_script().master(c.h));
    b.m.wl(addr::g_heap_start, kHeapStart);
    b.m.wl(addr::g_heap_end, kHeapEnd);
    ASSERT_EQ(b.load("MAIN.AO", 0).end, fx::CallEnd::Stopped);
    EXPECT_EQ(b.error_number(), c.error) << b.m.error();
  }
}

// A file whose header names it the main file takes the main file's path whatever the id it is loaded
// with.
TEST(MainFile, AFileOfKindZeroTakesTheMainPathWithAnyId) {
  Loader b;
  fx::Script s = master_script();
  fx::ResFile f = s.master({});
  b.dir.file("OTHER.CO", f.bytes());
  b.m.wl(addr::g_heap_start, kHeapStart);
  b.m.wl(addr::g_heap_end, kHeapEnd);
  ASSERT_EQ(b.load("OTHER.AO", 5).end, fx::CallEnd::Returned) << b.m.error();
  expect_master(b.m, s, f, kHeapStart, kHeapEnd);
}

}  // namespace

// The start-up load itself, after the game's start-up: the main file "MAIN.AO" opened as "MAIN.CO" on the
// data heap that start-up allocated, plain and packed in eight interleaved passes.
TEST(StartupLoad, LoadsTheMainFileIntoTheMasterInstance) {
  for (bool packed : {false, true}) {
    SCOPED_TRACE(packed ? "packed, interleaved" : "plain");
    fx::Script s = master_script();
    fx::ResFile f = s.master({40, 20, 250000, 20000, 300});
    f.packed = packed;
    f.interleave = packed;
    fx::FixtureDir dir;
    dir.main(f);
    fx::Headless m(dir);
    m.wl(addr::g_exit_sp, M.A[7]);
    // The entry code points the string buffers at their storage before it starts the game up.
    for (uint32_t k = 0; k < 3; k++) m.wl(addr::g_string_buffers + 4 * k, addr::g_string_storage + 256 * k);
    ASSERT_EQ(m.call(addr::R_040010).end, fx::CallEnd::Returned) << m.error();
    const uint32_t heap_start = m.rl(addr::g_heap_start), heap_end = m.rl(addr::g_heap_end);
    ASSERT_EQ(heap_end - heap_start, 516286u);
    ASSERT_EQ(m.call(addr::R_046cac).end, fx::CallEnd::Returned) << m.error();
    EXPECT_EQ(m.cstr(addr::g_string_storage), "MAIN.CO");
    expect_master(m, s, f, heap_start, heap_end);
    EXPECT_EQ(m.rl(addr::g_heap_end), m.rl(addr::g_resource_heap) + 250000);
  }
}
