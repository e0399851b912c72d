// The world's records poked straight into RAM, for tests that call one routine of the world code through
// Headless::call() on a booted machine whose game has not started: a master instance, an instance of
// its own, the node area laid out as the game's set-up lays it out, frame tables and bytecode.
//
//   WorldRam w;                       // boots on a fixture folder
//   w.nodes(20);                      // three reserved nodes and 17 free ones
//   uint32_t v = w.view(0x40);        // a View among the master's variables
//   w.m.call(addr::R_0434ce, regs);
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/addresses.h"
#include "machine/cpu.h"
#include "tests/fixture/bytes.h"
#include "tests/fixture/fixture_dir.h"
#include "tests/fixture/headless.h"
#include "tests/fixture/script_asm.h"

namespace world {

// Where the records lie: above everything the boot sets up, below the chip-register pages.
constexpr uint32_t kMaster = 0x110000;    // the master instance's variable base
constexpr uint32_t kInstance = 0x114000;  // a second instance's variable base
constexpr uint32_t kNodeArea = 0x120000;  // the node area; g_node_table is 32 KB above it
constexpr uint32_t kFrames = 0x140000;    // frame tables and frame headers
constexpr uint32_t kCode = 0x160000;      // bytecode of a statement under test

// The reserved nodes and the first free one, as the node set-up makes them.
constexpr int kScreenAnchor = 0x8000 - 0x10000;
constexpr int kScratchNode = kScreenAnchor + 36;
constexpr int kOverlayNode = kScratchNode + 36;
constexpr int kFirstFree = kOverlayNode + 36;

// ScriptInstance header fields and node fields, by offset.
namespace inst {
constexpr int SNAP_LEVEL = -0x2D, SNAP_SHIFT = -0x2C, SORT_KEY = -0x2B, GROUP = -0x2A, LEVEL_BIAS = -0x27,
              LEVEL_SHIFT = -0x26, NO_PERSPECTIVE = -0x25, NODES = -0x18, VIEW = -0x16, RESOURCE = -0x14,
              MIRROR = -0x03;
}
namespace node {
constexpr int STATE = 0x00, LAYER = 0x01, VIEW = 0x02, NEXT = 0x04, DRAW_NEXT = 0x06, HANDLE = 0x08,
              SX = 0x0C, SY = 0x0E, DEPTH = 0x10, NEW_HANDLE = 0x12, WX = 0x16, WY = 0x18, WZ = 0x1A,
              LEVEL_SHIFT = 0x1C, LEVEL_BIAS = 0x1D, GROUP = 0x1E, SORT_KEY = 0x20, SNAP_SHIFT = 0x22,
              SNAP_LEVEL = 0x23;
}
namespace view {
constexpr int FLAGS = 0x00, MODE = 0x01, ANCHOR = 0x02, NEXT = 0x04, CENTRE_X = 0x0A, CENTRE_Y = 0x0C,
              LEFT = 0x0E, TOP = 0x10, WIDTH = 0x12, HEIGHT = 0x14, CAMERA_X = 0x16, CAMERA_Y = 0x18,
              CAMERA_Z = 0x1A, OUT_SHIFT = 0x1C, PERSP_SHIFT = 0x1D, MAX_LEVEL = 0x1E, DEFAULT_SHIFT = 0x1F,
              AXIS_A = 0x20, AXIS_B = 0x23, AXIS_C = 0x26, STEP = 0x2A;
constexpr uint8_t CHANGED = 0x80, HIDDEN = 0x40;
}  // namespace view

// The interpreter's registers as a statement handler finds them; the values of the ones a handler must
// keep are distinct, so that a test sees any change.
inline fx::Regs statement_regs(uint32_t instance, uint32_t pc) {
  fx::Regs r;
  r.a[2] = addr::statement_table;
  r.a[3] = pc;
  r.a[4] = 0x47FB4;  // the empty evaluation stack
  r.a[5] = addr::operand_table;
  r.a[6] = instance;
  r.d[4] = 0xFFFFFFF0;
  r.d[5] = 0x1234000C;
  return r;
}

// The inline bytes of a w16 operand, and of operand items one after another.
inline fx::Bytes w16(int v) { return {uint8_t(v >> 8), uint8_t(v)}; }
inline fx::Bytes items(std::initializer_list<fx::E> es) {
  fx::Bytes out;
  for (const fx::E& e : es) fx::put(out, e.b);
  return out;
}
// DEFVIEW's operands: the View's offset, its mode and the data block.
inline fx::Bytes defview_operands(int off, int mode, const fx::ViewBlock& b) {
  fx::Bytes code = w16(off);
  code.push_back(uint8_t(mode));
  fx::put(code, b.bytes());
  return code;
}

struct WorldRam {
  fx::FixtureDir dir;
  fx::Headless m;

  WorldRam() {
    dir.main(fx::Script(0).end());
    std::string msg;
    if (!m.boot(dir.data(), dir.save(), &msg)) throw fx::AsmError("boot failed: " + msg);
    m.wl(addr::g_master_instance, kMaster);
    m.wl(addr::g_node_table, kNodeArea + 0x8000);
  }

  uint32_t node_table() const { return kNodeArea + 0x8000; }
  uint32_t node(int off) const { return node_table() + uint32_t(int32_t(int16_t(off))); }
  uint32_t view(int off) const { return kMaster + uint32_t(int32_t(int16_t(off))); }

  // count nodes: the three reserved ones and the rest on the free list in ascending order, as the set-up
  // lays them out (the overlay hidden, the screen anchor's box the whole screen).
  void nodes(int count) {
    for (int k = 0; k < count; k++)
      for (int b = 0; b < 36; b++) m.wb(node(kScreenAnchor + 36 * k) + b, 0);
    m.ww(node(kScreenAnchor) + node::WX, 319);
    m.ww(node(kScreenAnchor) + node::WY, 199);
    m.wb(node(kOverlayNode) + node::STATE, 0xFE);
    m.ww(addr::g_overlay_node, uint16_t(kOverlayNode));
    m.wb(addr::g_overlay_on, 0);
    m.ww(addr::g_node_free, count > 3 ? uint16_t(kFirstFree) : 0);
    for (int k = 3; k < count; k++) {
      int off = kScreenAnchor + 36 * k;
      m.ww(node(off) + node::NEXT, k + 1 < count ? uint16_t(off + 36) : 0);
    }
  }
  // The offsets of the free list, in order.
  std::vector<int> free_list() const {
    std::vector<int> out;
    for (int n = int16_t(m.rw(addr::g_node_free)); n != 0 && out.size() < 2000;
         n = int16_t(m.rw(node(n) + node::NEXT)))
      out.push_back(n);
    return out;
  }
  // A chain of nodes through the word at `link`, from `first`.
  std::vector<int> chain(int first, int link) const {
    std::vector<int> out;
    for (int n = first; n != 0 && out.size() < 2000; n = int16_t(m.rw(node(n) + link))) out.push_back(n);
    return out;
  }
  // The active View list.
  std::vector<int> active_views() const {
    std::vector<int> out;
    for (int v = int16_t(m.rw(addr::g_active_views)); v != 0 && out.size() < 100;
         v = int16_t(m.rw(view(v) + view::NEXT)))
      out.push_back(v);
    return out;
  }

  // Runs the statement handler on its operands at pc (the byte after its code) for the instance, and checks
  // that it returns with A3 just after the operands and the interpreter's registers kept.
  void statement(uint32_t handler, const fx::Bytes& operands, uint32_t instance = kMaster,
                 uint32_t pc = kCode) {
    m.write(pc, operands);
    fx::Regs r = statement_regs(instance, pc);
    fx::CallResult res = m.call(handler, r);
    ASSERT_EQ(res.end, fx::CallEnd::Returned) << m.error();
    EXPECT_EQ(M.A[3], pc + operands.size());
    for (int i : {2, 4, 5, 6}) EXPECT_EQ(M.A[i], r.a[i]) << "A" << i;
    EXPECT_EQ(M.D[4], r.d[4]);
    EXPECT_EQ(M.D[5], r.d[5]);
  }

  int sb(uint32_t a) const { return int8_t(m.rb(a)); }
  int sw(uint32_t a) const { return int16_t(m.rw(a)); }
};

}  // namespace world
