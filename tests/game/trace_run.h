// Runs one translated routine as Headless::call() does, while watching the way it goes: every call it
// makes into a library of the OS emulation is recorded with its registers, and so is every call of a
// routine that other parts of the game supply, with D0, D1 and A0. While the program has no code for such
// a routine the call returns at once; once the routine is written its real code runs.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "chips/hw.h"
#include "machine/cpu.h"
#include "machine/runtime.h"
#include "system/dispatch.h"
#include "tests/fixture/headless.h"

namespace trace {

struct OsCall {
  uint32_t base;  // the library base the call went through
  int offset;     // the call's vector offset (negative)
  uint32_t d[4], a[2];
};

struct Standin {
  uint32_t addr, d0, d1, a0;
};

constexpr uint32_t EXEC = 0xF20000, DOS = 0xF30000, GFX = 0xF40000, INTUITION = 0xF50000;

struct Run {
  fx::CallEnd end = fx::CallEnd::Returned;
  std::vector<OsCall> os;
  std::vector<Standin> standins;

  // The calls made through one library, in order.
  std::vector<OsCall> calls(uint32_t base, int offset) const {
    std::vector<OsCall> out;
    for (const OsCall& c : os)
      if (c.base == base && c.offset == offset) out.push_back(c);
    return out;
  }
};

inline bool has_code(uint32_t pc) {
  return pc >= 0x40008 && pc < 0x4ACFE && g_index && g_index[(pc - 0x40008) / 2] != 0;
}

// Runs the dispatcher's loop from the machine's current state until the PC comes back to the call's
// return address, the machine stops, or max_cycles have passed, recording into run.
inline void resume(Run& run, const std::set<uint32_t>& later = {}, int64_t max_cycles = 20'000'000) {
  const int64_t start = M.cycles;
  for (;;) {
    const uint32_t pc = M.PC & ADDR_MASK;
    if (g_stop != 0) {
      run.end = fx::CallEnd::Stopped;
      break;
    }
    if (pc == fx::kCallReturn) {
      run.end = fx::CallEnd::Returned;
      break;
    }
    if (M.cycles - start >= max_cycles) {
      run.end = fx::CallEnd::OutOfCycles;
      break;
    }
    if (M.cycles >= M.next_event) {
      service_chips();
      H.frame_done = 0;
      continue;
    }
    for (uint32_t base : {EXEC, DOS, GFX, INTUITION})
      if (pc >= base - 0x1000 && pc < base)
        run.os.push_back({base, int(pc) - int(base), {M.D[0], M.D[1], M.D[2], M.D[3]}, {M.A[0], M.A[1]}});
    if (later.count(pc)) {
      run.standins.push_back({pc, M.D[0], M.D[1], M.A[0]});
      if (!has_code(pc)) {
        M.PC = POP32();
        continue;
      }
    }
    dispatch_step();
  }
}

// Calls the routine at addr with the registers given; `later` names routines that may stand in.
inline Run call(uint32_t addr, const fx::Regs& regs, const std::set<uint32_t>& later = {},
                int64_t max_cycles = 20'000'000) {
  Run run;
  for (int i = 0; i < 8; i++) M.D[i] = regs.d[i];
  for (int i = 0; i < 7; i++) M.A[i] = regs.a[i];
  if (regs.sr >= 0) SET_SR(uint16_t(regs.sr));
  if (regs.sp) M.A[7] = regs.sp;
  PUSH32(fx::kCallReturn);
  M.PC = addr & ADDR_MASK;
  resume(run, later, max_cycles);
  return run;
}

// After a call cut short: runs on until no interrupt handler is running, so that the state seen is that
// of the interrupted code.
inline void leave_interrupts(int64_t max_cycles = 1'000'000) {
  const int64_t start = M.cycles;
  while (M.S && g_stop == 0 && M.cycles - start < max_cycles) {
    if (M.cycles >= M.next_event) {
      service_chips();
      H.frame_done = 0;
      continue;
    }
    dispatch_step();
  }
}

}  // namespace trace
