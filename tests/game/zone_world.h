// Script instances with positions, rooms, zones and directions poked straight into RAM, for tests that call
// the motion, zone, collision and search routines through Headless::call() on a booted machine whose game
// has not started: an instance table whose active list the test chooses, resources that carry a sprite
// bank with zones (and, after it, any bytes such as a direction table), and bytecode for a statement.
//
//   ZoneWorld w;
//   fx::Bank bank;
//   int box = bank.byte_box(1, -4, -4, 0, 8, 8, 0);
//   uint32_t res = w.resource(0, bank);
//   w.instance(0, {.x = 10, .zone = box}, res);
//   w.instance(6, {.x = 14, .zone = box}, res);
//   w.chain({0, 6});
//   w.statement(addr::R_044086, {fx::imm(1), fx::imm(box)}, fx::lvarw(0x40));  // HITZ
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/addresses.h"
#include "machine/cpu.h"
#include "tests/fixture/bank.h"
#include "tests/fixture/bytes.h"
#include "tests/fixture/fixture_dir.h"
#include "tests/fixture/headless.h"
#include "tests/fixture/script_asm.h"

namespace zw {

// Where the records lie: above everything the boot sets up, below the chip-register pages.
constexpr uint32_t kTable = 0x100000;      // the instance slots, 6 bytes each
constexpr uint32_t kInstances = 0x104000;  // variable bases, kInstanceStride apart from handle 0 on
constexpr uint32_t kInstanceStride = 0x100;
constexpr uint32_t kResources = 0x140000;  // resources, kResourceStride apart
constexpr uint32_t kResourceStride = 0x2000;
constexpr uint32_t kBankOffset = 0x40;  // a resource's sprite bank, from the resource
constexpr uint32_t kCode = 0x170000;    // bytecode of a statement under test

// ScriptInstance fields, by offset from the variable base.
namespace inst {
constexpr int X = 0x00, Y = 0x02, Z = 0x04, ROOM = 0x06, DIR_INDEX = 0x08, DX = 0x09, DY = 0x0A, DZ = 0x0B,
              TYPE = 0x0C, FORMAT = -0x2E, DIR_TABLE = -0x20, ZONE = -0x1A, RESOURCE = -0x14, CLASS = -0x10,
              MIRROR = -0x03;
}

// The handle of the n-th slot.
constexpr int handle(int n) { return 6 * n; }

struct Inst {
  int x = 0, y = 0, z = 0, room = 0;
  int zone = -1;
  bool mirror = false;
  int format = 0;
  int type = 0, cls = 0;
  int dx = 0, dy = 0, dz = 0;
};

// The interpreter's registers as a statement handler finds them; the values of the ones a handler must
// keep are distinct, so that a test sees any change.
inline fx::Regs statement_regs(uint32_t instance, uint32_t pc) {
  fx::Regs r;
  r.a[2] = addr::statement_table;
  r.a[3] = pc;
  r.a[4] = addr::g_eval_stack;
  r.a[5] = addr::operand_table;
  r.a[6] = instance;
  r.d[2] = 0x22222222;
  r.d[3] = 0x33333333;
  r.d[4] = 0xFFFFFFF0;
  r.d[5] = 0x1234000C;
  r.d[6] = 0x66666666;
  return r;
}

// Operand items and a destination, one after another.
inline fx::Bytes code(std::initializer_list<fx::E> es, const fx::D* d = nullptr) {
  fx::Bytes out;
  for (const fx::E& e : es) fx::put(out, e.b);
  if (d) fx::put(out, d->b);
  return out;
}

struct ZoneWorld {
  fx::FixtureDir dir;
  fx::Headless m;

  ZoneWorld() {
    dir.main(fx::Script(0).end());
    std::string msg;
    if (!m.boot(dir.data(), dir.save(), &msg)) throw fx::AsmError("boot failed: " + msg);
    m.wl(addr::g_instance_table, kTable);
  }

  static uint32_t base(int handle) { return kInstances + uint32_t(handle / 6) * kInstanceStride + 0x40; }

  // Resource n: a header whose sprite bank lies kBankOffset on, the bank, and `after` right behind the
  // bank (its offset from the resource is returned through after_at).
  uint32_t resource(int n, const fx::Bank& bank, const fx::Bytes& after = {}, uint32_t* after_at = nullptr) {
    uint32_t at = kResources + uint32_t(n) * kResourceStride;
    m.write(at, fx::Bytes(kBankOffset, 0));
    m.wl(at + 0x0E, kBankOffset);  // the sprite bank's offset
    fx::Bytes b = bank.build(false);
    m.write(at + kBankOffset, b);
    uint32_t tail = kBankOffset + uint32_t(b.size());
    m.write(at + tail, after);
    if (after_at) *after_at = tail;
    return at;
  }
  // The address of zone i of a resource's bank.
  static uint32_t zone_at(uint32_t resource, const fx::Bank& bank, int i) {
    return resource + kBankOffset + uint32_t(bank.zone_offset(i, false));
  }

  // The instance of a slot, its header and first variables cleared, then the fields of p; the slot's next
  // handle is left to chain().
  uint32_t instance(int handle, const Inst& p, uint32_t resource) {
    uint32_t b = base(handle);
    for (uint32_t a = b - 0x40; a < b + 0x40; a += 4) m.wl(a, 0);
    set_w(b, inst::X, p.x), set_w(b, inst::Y, p.y), set_w(b, inst::Z, p.z), set_w(b, inst::ROOM, p.room);
    set_w(b, inst::ZONE, p.zone);
    m.wb(b + uint32_t(inst::MIRROR), p.mirror ? 1 : 0);
    m.wb(b + uint32_t(inst::FORMAT), uint32_t(p.format) & 0xFF);
    m.wb(b + inst::TYPE, uint32_t(p.type) & 0xFF);
    set_w(b, inst::CLASS, p.cls);
    m.wb(b + inst::DX, uint32_t(p.dx) & 0xFF), m.wb(b + inst::DY, uint32_t(p.dy) & 0xFF);
    m.wb(b + inst::DZ, uint32_t(p.dz) & 0xFF);
    m.wl(b + uint32_t(inst::RESOURCE), resource);
    m.wl(kTable + uint32_t(handle), b);
    return b;
  }
  // The active list: handles in order (the first is 0, the master), each slot's next handle the one after
  // it, the last one's 0.
  void chain(const std::vector<int>& handles) {
    for (size_t k = 0; k < handles.size(); k++)
      m.ww(kTable + uint32_t(handles[k]) + 4, k + 1 < handles.size() ? uint32_t(handles[k + 1]) : 0);
  }

  // The result list, up to its terminator (at most 300 entries).
  std::vector<int> results() const {
    std::vector<int> out;
    for (uint32_t a = addr::g_result_list; out.size() < 300; a += 2) {
      int v = int16_t(m.rw(a));
      if (v == -1) break;
      out.push_back(v);
    }
    return out;
  }
  std::vector<int32_t> distances(size_t n) const {
    std::vector<int32_t> out;
    for (size_t k = 0; k < n; k++) out.push_back(int32_t(m.rl(addr::g_distance_list + 4 * uint32_t(k))));
    return out;
  }

  // Runs a statement handler on the code at kCode (the bytes after its code byte) for the instance at
  // `instance`, and checks that it returns with A3 just after the code and the interpreter's registers kept.
  fx::Regs statement(uint32_t handler, const fx::Bytes& bytes, uint32_t instance, uint32_t pc = kCode) {
    m.write(pc, bytes);
    fx::Regs r = statement_regs(instance, pc);
    fx::CallResult res = m.call(handler, r);
    EXPECT_EQ(res.end, fx::CallEnd::Returned) << m.error();
    EXPECT_EQ(M.A[3], pc + bytes.size());
    for (int i : {2, 4, 5, 6}) EXPECT_EQ(M.A[i], r.a[i]) << "A" << i;
    EXPECT_EQ(M.D[4], r.d[4]);
    EXPECT_EQ(M.D[5], r.d[5]);
    return r;
  }

  void set_w(uint32_t b, int field, int v) { m.ww(b + uint32_t(field), uint32_t(v) & 0xFFFF); }
  int w(uint32_t b, int field) const { return int16_t(m.rw(b + uint32_t(field))); }
  int sb(uint32_t b, int field) const { return int8_t(m.rb(b + uint32_t(field))); }
};

}  // namespace zw
