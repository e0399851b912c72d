// A booted machine for calling the platform layer's routines on memory a test lays out: resources built
// byte by byte, the partition's globals poked, and the back display buffer (the converters' and the
// unpacker's scratch) placed in free memory. The game's own start-up does not run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/addresses.h"
#include "machine/cpu.h"
#include "tests/fixture/bank.h"
#include "tests/fixture/headless.h"
#include "tests/fixture/script_asm.h"

namespace pt {

using fx::Bytes;

// Free memory the tests lay their records out in.
constexpr uint32_t kPlaneList = 0x0FFF00;  // the back buffer's PlaneList
constexpr uint32_t kScratch = 0x100000;    // its first plane: 32,000 bytes of scratch
constexpr uint32_t kScratchBytes = 32000;
constexpr uint32_t kHeap = 0x110000;          // resources, registries, tables
constexpr uint32_t kStringBuffer = 0x0FF000;  // the current string buffer

// The header fields of a ScriptResource.
struct Res {
  uint16_t id = 1;
  uint8_t format = 0;
  uint16_t main_entry = 0;
  int16_t stack_bytes = 0;
  uint16_t var_bytes = 2;
  int16_t queue_bytes = 0;
  Bytes body;                            // bytecode and data between the header and the bank
  Bytes bank = fx::Bank().build(false);  // an empty SpriteBank by default

  static constexpr uint32_t kHeaderBytes = 24;
  uint32_t bank_offset() const { return kHeaderBytes + uint32_t(body.size() + (body.size() & 1)); }
  Bytes bytes() const {
    Bytes b;
    fx::put16(b, id);
    fx::put8(b, format);
    fx::put8(b, 0);
    fx::put16(b, main_entry);
    fx::put32(b, 0);  // no after-main section
    fx::put32(b, 0);  // no message section
    fx::put32(b, bank_offset());
    fx::put16(b, uint16_t(stack_bytes));
    fx::put16(b, var_bytes);
    fx::put16(b, uint16_t(queue_bytes));
    fx::put(b, body);
    if (body.size() & 1) b.push_back(0);
    fx::put(b, bank);
    return b;
  }
};

// An empty registry of `max` entries at `registry` and an empty resource heap from `heap` up to
// `heap_end`.
inline void empty_registry(fx::Headless& m, uint32_t registry, uint16_t max, uint32_t heap,
                           uint32_t heap_end) {
  m.wl(addr::g_resource_registry, registry);
  m.wl(addr::g_resource_registry_end, registry);
  m.ww(addr::g_resource_count, 0);
  m.ww(addr::g_resource_max, max);
  m.wl(addr::g_resource_heap, heap);
  m.wl(addr::g_resource_heap_top, heap);
  m.wl(addr::g_heap_end, heap_end);
}

// D0 as the register dump of the error stop shows it (the error number in its low word, the caller's
// value in its high word), or -1 when the machine did not stop in the error stop.
inline int64_t error_d0(const fx::Headless& m) {
  char pc[64];
  snprintf(pc, sizeof pc, "An unexpected CPU exception (stacked PC $%06X).", addr::E_04784e);
  const std::string dump = m.error();
  const size_t at = dump.find("D0-D7 ");
  if (m.message() != pc || at == std::string::npos) return -1;
  return int64_t(std::stoul(dump.substr(at + 6, 8), nullptr, 16));
}

// The number the error stop stopped the machine with (the low word of D0 in the register dump), or -1
// when the machine did not stop in the error stop.
inline int error_number(const fx::Headless& m) {
  const int64_t d0 = error_d0(m);
  return d0 < 0 ? -1 : int(d0 & 0xFFFF);
}

// A machine booted on a folder with a minimal main file, the back buffer and the current string buffer
// pointing into free memory.
struct Bench {
  fx::FixtureDir dir;
  fx::Headless m;

  Bench() {
    dir.main(fx::Script(0).end());
    std::string msg;
    if (!m.boot(dir.data(), dir.save(), &msg)) throw fx::AsmError("boot failed: " + msg);
    for (int p = 0; p < 5; p++) m.wl(kPlaneList + 4 * uint32_t(p), kScratch + 8000 * uint32_t(p));
    m.wl(addr::g_back_planes, kPlaneList);
    m.wl(addr::g_back_plane0, kScratch);
    m.wl(addr::g_string_buffers, kStringBuffer);
  }

  // Runs the routine and expects it to return.
  void call(uint32_t routine, const fx::Regs& r = {}) {
    fx::CallResult res = m.call(routine, r);
    if (res.end != fx::CallEnd::Returned) throw fx::AsmError("the routine did not return: " + m.error());
  }
  // Runs the routine; true when it ended in the error stop with that number.
  bool stops_with(uint32_t routine, const fx::Regs& r, int number) {
    return m.call(routine, r).end == fx::CallEnd::Stopped && error_number() == number;
  }
  int error_number() const { return pt::error_number(m); }
  int64_t error_d0() const { return pt::error_d0(m); }

  // Memory and the globals of the partition, for checking that a refusal changed nothing.
  Bytes globals() const {
    return m.read(addr::g_heap_start, addr::g_master_instance + 4 - addr::g_heap_start);
  }
};

// Registers with a distinct value in each, so that a test can see which ones a routine keeps.
inline fx::Regs marked_regs() {
  fx::Regs r;
  for (int i = 0; i < 8; i++) r.d[i] = 0xD0D0D000u + uint32_t(i);
  for (int i = 0; i < 7; i++) r.a[i] = 0x00AA0000u + 0x100u * uint32_t(i);
  return r;
}

}  // namespace pt
