// A booted machine for running the interpreter's routines on hand-built instances, without the game's
// start-up: script instances, resources, the instance table, sprite nodes and bytecode are poked into
// free memory, and routines run through Headless::call() with the interpreter's registers.
//
// Two routines of the value statements are needed by the flow statements: reading an operand
// (R_045eba) and adding to a destination (R_04231e). Where the program does not have them yet, stand-ins
// take their place for the literal operands IMM8 and IMM16 and for the own byte and word variables
// (codes $06, $08, $12, $14); where it has them, the game's own routines run. Likewise the shutdown's
// stop of the sampled effects and of the music, which have nothing to stop here.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/addresses.h"
#include "machine/cpu.h"
#include "machine/image.h"
#include "tests/fixture/headless.h"
#include "tests/fixture/script_asm.h"

namespace it {

// Fields of a script instance's header, as offsets from its variable base.
namespace hdr {
constexpr int32_t kFormat = -0x2E, kFlags = -0x24, kMsgRead = -0x1E, kMsgWrite = -0x1C, kZone = -0x1A,
                  kNodes = -0x18, kView = -0x16, kResource = -0x14, kId = -0x10, kHandle = -0x0E,
                  kIntFrame = -0x0C, kSp = -0x0A, kPc = -0x08, kState = -0x04, kMirror = -0x03,
                  kPeriod = -0x02, kCountdown = -0x01;
constexpr uint32_t kSize = 0x2E;
}  // namespace hdr

// Free memory the tests use: nothing of the OS lives there before the game's start-up runs.
constexpr uint32_t kInstanceTable = 0x50000;
constexpr uint32_t kStack = 0x7F000;  // the 68000 stack of a call

// The stack a call returns on: the long at kStack is kCallReturn as well, so a handler that drops the
// statement loop's return address also comes back, with A7 one long higher.
constexpr uint32_t kEndedRunSp = kStack + 4;

// Puts the stand-ins into the region table of a booted machine for as long as it lives (only where the
// program has no routine of its own), and the table back afterwards.
class StandIns {
 public:
  StandIns();
  ~StandIns();
  StandIns(const StandIns&) = delete;
  StandIns& operator=(const StandIns&) = delete;

 private:
  std::vector<TxRegion> regions_;
  const TxRegion* saved_ = nullptr;
  int saved_count_ = 0;
};

class Machine {
 public:
  Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  fx::Headless& m() { return m_; }

  // A script instance at variable base `base`: the header as creation leaves it (message section held,
  // start pending, period and countdown 1), its resource, handle and a call stack of `stack` bytes below
  // a queue of `queue` bytes; pc at the resource's main entry. Its slot `handle` of the instance table
  // is set with next = `next`.
  void instance(uint32_t base, uint32_t resource, int handle, int next, int queue = 16);
  // A script resource (header and bytecode) at `at`, even.
  fx::ScriptLayout resource(uint32_t at, const fx::Script& s);

  int8_t b(uint32_t base, int32_t field) const { return int8_t(m_.rb(base + uint32_t(field))); }
  int16_t w(uint32_t base, int32_t field) const { return int16_t(m_.rw(base + uint32_t(field))); }
  uint32_t l(uint32_t base, int32_t field) const { return m_.rl(base + uint32_t(field)); }
  void set_b(uint32_t base, int32_t field, int v) { m_.wb(base + uint32_t(field), uint32_t(v) & 0xFF); }
  void set_w(uint32_t base, int32_t field, int v) { m_.ww(base + uint32_t(field), uint32_t(v) & 0xFFFF); }
  void set_l(uint32_t base, int32_t field, uint32_t v) { m_.wl(base + uint32_t(field), v); }

  // Registers of a script run: A2 and A5 the tables, A6 the instance, A3 the script PC, D4 the call-stack
  // index, D5 the handle, A4 the empty evaluation stack, A7 kStack holding kCallReturn.
  fx::Regs script_regs(uint32_t base, uint32_t a3, int d4, int handle = 0) const;
  // Calls `routine` with those registers and the given thread flag.
  fx::CallResult call(uint32_t routine, const fx::Regs& r, bool main_thread, int64_t max_cycles = 2'000'000);
  // Runs the statement loop from A3 until a handler ends the run; true when it ended that way.
  bool run(const fx::Regs& r, bool main_thread);

 private:
  fx::FixtureDir dir_;
  fx::Headless m_;
  std::unique_ptr<StandIns> stand_ins_;
};

// Whether the program itself has code at `addr` (the stand-ins aside).
bool has_code(uint32_t addr);

// Z flag after the last call.
inline bool z_flag() { return M.Z != 0; }

}  // namespace it
