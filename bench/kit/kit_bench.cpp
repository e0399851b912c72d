// The routine kit against plain C++. Three loops (bench/kit/asm/loops.s) run as the translator's kit
// routines through the dispatcher, and the same loops run as a careful hand translation into plain C++
// in the machine's own style: the global register record, big-endian accessors with the page test,
// every condition code, cycles counted and tested at backward branches. Each benchmark runs both on the
// same start state, side by side in every iteration, checks once that both end in the same registers,
// condition codes, cycle count and memory, and reports million 68000 instructions per second of each and
// the ratio kit/plain.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/addresses.h"
#include "machine/cpu.h"
#include "machine/noxa.h"
#include "machine/runtime.h"
#include "tests/doubles/doubles.h"

namespace {

constexpr uint32_t EXIT = 0xF00000;  // every loop ends with a jump here: the OS double stops the machine
constexpr uint32_t SRC = 0x100000, DST = 0x110000, CODE = 0x120000;
constexpr uint32_t STACK = 0x7FFFC;
constexpr uint32_t STATEMENTS = 16384;
constexpr uint32_t COPY_LONGS = 0x4000;  // 64 KB
constexpr uint32_t ARITH_TURNS = 0x1000;

// ---------------------------------------------------------------------------------------------------
// Plain C++: memory accessors and condition codes as a hand translation writes them.

inline uint32_t rd8(uint32_t a) {
  a &= ADDR_MASK;
  if (g_iopage[a >> 16]) return io_read(a, 1) & 0xFF;
  return g_ram[a];
}
inline uint32_t rd16(uint32_t a) {
  a &= ADDR_MASK;
  if (g_iopage[a >> 16]) return io_read(a, 2) & 0xFFFF;
  uint16_t v;
  memcpy(&v, g_ram + a, 2);
  return __builtin_bswap16(v);
}
// One access unless the long is on an I/O page or its low word lies on the next page.
inline uint32_t rd32(uint32_t a) {
  a &= ADDR_MASK;
  if (g_iopage[a >> 16] || (a & 0xFFFF) > 0xFFFD) return rd16(a) << 16 | rd16(a + 2);
  uint32_t v;
  memcpy(&v, g_ram + a, 4);
  return __builtin_bswap32(v);
}
inline void wr16(uint32_t a, uint32_t v) {
  a &= ADDR_MASK;
  if (g_iopage[a >> 16]) return io_write(a, v & 0xFFFF, 2);
  uint16_t w = __builtin_bswap16(uint16_t(v));
  memcpy(g_ram + a, &w, 2);
}
inline void wr32(uint32_t a, uint32_t v) {
  a &= ADDR_MASK;
  if (g_iopage[a >> 16] || (a & 0xFFFF) > 0xFFFD) {
    wr16(a, v >> 16);
    wr16(a + 2, v);
    return;
  }
  uint32_t w = __builtin_bswap32(v);
  memcpy(g_ram + a, &w, 4);
}

inline uint32_t sx16(uint32_t v) { return uint32_t(int32_t(int16_t(v))); }
inline void set_w(uint32_t& r, uint32_t v) { r = (r & 0xFFFF0000u) | (v & 0xFFFF); }
inline void logic_w(uint32_t r) {
  M.N = (r >> 15) & 1;
  M.Z = (r & 0xFFFF) == 0;
  M.V = M.C = 0;
}
inline void logic_l(uint32_t r) {
  M.N = r >> 31;
  M.Z = r == 0;
  M.V = M.C = 0;
}
inline uint32_t add_w(uint32_t s, uint32_t d) {
  s &= 0xFFFF, d &= 0xFFFF;
  uint32_t t = s + d, r = t & 0xFFFF;
  M.X = M.C = uint8_t(t >> 16);
  M.V = (((s ^ r) & (d ^ r)) >> 15) & 1;
  M.N = r >> 15;
  M.Z = r == 0;
  return r;
}
inline uint32_t add_l(uint32_t s, uint32_t d) {
  uint32_t r = s + d;
  M.X = M.C = r < s;
  M.V = ((s ^ r) & (d ^ r)) >> 31;
  M.N = r >> 31;
  M.Z = r == 0;
  return r;
}
inline uint32_t sub_w(uint32_t s, uint32_t d) {
  s &= 0xFFFF, d &= 0xFFFF;
  uint32_t r = (d - s) & 0xFFFF;
  M.X = M.C = d < s;
  M.V = (((s ^ d) & (d ^ r)) >> 15) & 1;
  M.N = r >> 15;
  M.Z = r == 0;
  return r;
}
inline uint32_t sub_l(uint32_t s, uint32_t d) {
  uint32_t r = d - s;
  M.X = M.C = d < s;
  M.V = ((s ^ d) & (d ^ r)) >> 31;
  M.N = r >> 31;
  M.Z = r == 0;
  return r;
}
inline void cmp_w(uint32_t s, uint32_t d) {
  s &= 0xFFFF, d &= 0xFFFF;
  uint32_t r = (d - s) & 0xFFFF;
  M.C = d < s;
  M.V = (((s ^ d) & (d ^ r)) >> 15) & 1;
  M.N = r >> 15;
  M.Z = r == 0;
}
// ASL by n (1-63) of a value of `bits` bits: V when any bit that passes through the sign changes it.
inline uint32_t asl(uint32_t v, int n, int bits) {
  const uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
  v &= mask;
  uint32_t r;
  if (n == 0) {
    r = v;
    M.V = M.C = 0;
  } else if (n < bits) {
    r = (v << n) & mask;
    M.X = M.C = (v >> (bits - n)) & 1;
    uint32_t top = v >> (bits - 1 - n);  // the n + 1 bits that reach the sign
    M.V = top != 0 && top != (mask >> (bits - 1 - n));
  } else {
    r = 0;
    M.X = M.C = n == bits ? v & 1 : 0;
    M.V = v != 0;
  }
  M.N = (r >> (bits - 1)) & 1;
  M.Z = r == 0;
  return r;
}
inline uint32_t lsr_l(uint32_t v, int n) {
  M.V = 0;
  if (n == 0) {
    M.C = 0;
    logic_l(v);
    return v;
  }
  uint32_t r = n >= 32 ? 0 : v >> n;
  M.X = M.C = n > 32 ? 0 : (v >> (n - 1)) & 1;
  M.N = r >> 31;
  M.Z = r == 0;
  return r;
}

// The four handlers: one instruction and RTS each.
void plain_op(uint32_t target) {
  switch (target) {
    case addr::R_040020: M.D[2] = (M.D[2] & 0xFFFF0000u) | add_w(1, M.D[2]); break;       // addq.w #1,d2
    case addr::R_040024: M.D[3] = (M.D[3] & 0xFFFF0000u) | add_w(M.D[2], M.D[3]); break;  // add.w d2,d3
    case addr::R_040028: set_w(M.D[4], M.D[4] ^ M.D[3]), logic_w(M.D[4]); break;          // eor.w d3,d4
    case addr::R_04002c: M.D[5] = M.D[5] << 16 | M.D[5] >> 16, logic_l(M.D[5]); break;    // swap d5
  }
  M.cycles += 4 + 16;
  M.PC = rd32(M.A[7]);  // rts
  M.A[7] += 4;
}

void plain_dispatch() {
  constexpr uint32_t RET = addr::back_040016;  // after the JSR
  for (;;) {
    M.D[0] = 0, logic_l(0);    // moveq #0,d0
    uint32_t b = rd8(M.A[3]);  // move.b (a3)+,d0
    M.A[3] += 1;
    M.D[0] = (M.D[0] & ~0xFFu) | b;
    M.N = b >> 7, M.Z = b == 0, M.V = M.C = 0;
    set_w(M.D[0], add_w(M.D[0], M.D[0]));        // add.w d0,d0
    uint32_t off = rd16(M.A[2] + sx16(M.D[0]));  // move.w 0(a2,d0.w),d1
    set_w(M.D[1], off), logic_w(off);
    uint32_t target = (M.A[2] + sx16(M.D[1])) & ADDR_MASK;  // jsr 0(a2,d1.w)
    M.cycles += 4 + 8 + 4 + 14 + 26;
    M.A[7] -= 4;
    wr32(M.A[7], RET);
    if (target < addr::R_040020 || target > addr::R_04002c || target % 4) {
      M.PC = target;
      return;
    }
    plain_op(target);
    if (M.PC != RET) return;
    M.D[7] = sub_l(1, M.D[7]);  // subq.l #1,d7
    M.cycles += 8 + 10;         // bne.b
    if (!M.Z) {
      if (M.cycles >= M.next_event) {
        M.PC = addr::R_040008;
        return;
      }
      continue;
    }
    M.cycles += 20;  // jmp $f00000.l
    M.PC = EXIT;
    return;
  }
}

void plain_copy() {
  set_w(M.D[7], 0x3FFF), logic_w(0x3FFF);  // move.w #$3fff,d7
  M.cycles += 8;
  for (;;) {
    uint32_t v = rd32(M.A[0]);  // move.l (a0)+,d0
    M.A[0] += 4;
    M.D[0] = v, logic_l(v);
    wr32(M.A[1], v), logic_l(v);  // move.l d0,(a1)+
    M.A[1] += 4;
    M.D[1] = add_l(M.D[0], M.D[1]);  // add.l d0,d1
    M.cycles += 12 + 12 + 6 + 10;    // dbra d7
    uint16_t w = uint16_t(M.D[7] - 1);
    set_w(M.D[7], w);
    if (w != 0xFFFF) {
      if (M.cycles >= M.next_event) {
        M.PC = addr::loop_040034;
        return;
      }
      continue;
    }
    M.cycles += 20;
    M.PC = EXIT;
    return;
  }
}

// Answers false at a zero divisor (the instruction would raise its exception).
inline bool divu_w(uint32_t divisor, uint32_t& d) {
  divisor &= 0xFFFF;
  if (divisor == 0) return false;
  uint32_t q = d / divisor, r = d % divisor;
  if (q > 0xFFFF) {
    M.V = M.N = 1, M.C = 0;
    return true;
  }
  d = r << 16 | q;
  M.N = (q >> 15) & 1, M.Z = q == 0, M.V = M.C = 0;
  return true;
}

void plain_arith() {
  set_w(M.D[7], 0x0FFF), logic_w(0x0FFF);  // move.w #$0fff,d7
  M.cycles += 8;
  constexpr uint32_t LOOP = addr::loop_040048;
  for (;;) {
    set_w(M.D[0], M.D[2]), logic_w(M.D[2]);                // move.w d2,d0
    M.D[0] = 0x0123 * (M.D[0] & 0xFFFF), logic_l(M.D[0]);  // mulu.w #$0123,d0
    M.cycles += 4 + 74 + 140;
    if (!divu_w(M.D[3], M.D[0])) {  // divu.w d3,d0
      M.PC = addr::div_04004e;
      rt_exception(5);
      return;
    }
    M.D[1] = M.D[0], logic_l(M.D[1]);                       // move.l d0,d1
    M.D[1] = M.D[1] << 16 | M.D[1] >> 16, logic_l(M.D[1]);  // swap d1
    set_w(M.D[1], asl(M.D[1], 3, 16));                      // asl.w #3,d1
    M.D[0] = lsr_l(M.D[0], int(M.D[4] & 63));               // lsr.l d4,d0
    set_w(M.D[0], M.D[0] ^ M.D[1]), logic_w(M.D[0]);        // eor.w d1,d0
    set_w(M.D[2], add_w(M.D[0], M.D[2]));                   // add.w d0,d2
    cmp_w(M.D[5], M.D[2]);                                  // cmp.w d5,d2
    M.cycles += 4 + 4 + 12 + 16 + 4 + 4 + 4 + 10;           // ... bls.b
    if (!(M.C || M.Z)) {
      set_w(M.D[2], sub_w(M.D[5], M.D[2]));  // sub.w d5,d2
      M.cycles += 4 + 10;                    // bra.b
    } else {
      M.D[6] = asl(M.D[6], int(M.D[4] & 63), 32);  // asl.l d4,d6
      set_w(M.D[2], add_w(M.D[6], M.D[2]));        // add.w d6,d2
      M.cycles += 16 + 4;
    }
    M.cycles += 10;  // dbra d7
    uint16_t w = uint16_t(M.D[7] - 1);
    set_w(M.D[7], w);
    if (w != 0xFFFF) {
      if (M.cycles >= M.next_event) {
        M.PC = LOOP;
        return;
      }
      continue;
    }
    M.cycles += 20;
    M.PC = EXIT;
    return;
  }
}

// ---------------------------------------------------------------------------------------------------
// The machine around the kit routines, and the three start states.

void boot() {
  static bool booted = false;
  if (booted) return;
  auto dir = std::filesystem::temp_directory_path() / "noxa-bench-kit";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "MAIN.CO") << "x";
  doubles::reset_chips();
  doubles::reset_os();
  char msg[600];
  if (noxa_boot(dir.c_str(), dir.c_str(), msg, sizeof msg) != 0) {
    fprintf(stderr, "boot failed: %s\n", msg);
    std::abort();
  }
  booted = true;
}

struct Loop {
  const char* name;
  uint32_t start;
  uint64_t instructions;  // 68000 instructions one run executes
  void (*plain)();
  void (*prepare)();
};

void start_state(uint32_t pc) {
  boot();
  memset(&M, 0, sizeof M);
  for (int i = 0; i < 8; i++) M.D[i] = 0x01010101u * uint32_t(i);
  M.A[7] = STACK;
  M.PC = pc;
  M.next_event = INT64_MAX;
  g_stop = 0;
  memset(g_ram + STACK - 64, 0, 128);
}

// The statements: a script's loop body of SCRIPT_BODY statements run again and again, or (SCRIPT_BODY 0)
// a stream without any repetition, which no branch predictor can follow.
template <uint32_t SCRIPT_BODY>
void prepare_dispatch() {
  start_state(addr::R_040008);
  uint32_t seed = 12345;
  for (uint32_t i = 0; i < STATEMENTS; i++) {
    seed = seed * 1103515245u + 12345u;
    g_ram[CODE + i] =
        SCRIPT_BODY && i >= SCRIPT_BODY ? g_ram[CODE + i - SCRIPT_BODY] : uint8_t(seed >> 16 & 3);
  }
  M.A[3] = CODE;
  M.A[2] = addr::ops;
  M.D[7] = STATEMENTS;
}

void prepare_copy() {
  start_state(addr::R_040030);
  uint32_t seed = 99;
  for (uint32_t i = 0; i < 4 * COPY_LONGS; i++) g_ram[SRC + i] = uint8_t((seed = seed * 69069u + 1) >> 24);
  memset(g_ram + DST, 0, 4 * COPY_LONGS);
  M.A[0] = SRC;
  M.A[1] = DST;
}

void prepare_arith() {
  start_state(addr::R_040044);
  M.D[2] = 1234;
  M.D[3] = 437;
  M.D[4] = 3;
  M.D[5] = 40000;
  M.D[6] = 0x12345;
}

const Loop LOOPS[] = {
    {"dispatch", addr::R_040008, 9ull * STATEMENTS + 1, plain_dispatch, prepare_dispatch<32>},
    {"copy", addr::R_040030, 4ull * COPY_LONGS + 2, plain_copy, prepare_copy},
    {"arith", addr::R_040044, 14ull * ARITH_TURNS + 2, plain_arith, prepare_arith},
    {"dispatch, no repetition", addr::R_040008, 9ull * STATEMENTS + 1, plain_dispatch, prepare_dispatch<0>},
};

[[gnu::noinline]] void run_kit() {
  while (noxa_run_frame()) {}
}

struct End {
  CpuState cpu;
  std::string mem;
};
End end_state() {
  End e{M, std::string(reinterpret_cast<char*>(g_ram + DST), 4 * COPY_LONGS) +
               std::string(reinterpret_cast<char*>(g_ram + STACK - 64), 128)};
  e.cpu.next_event = 0;
  return e;
}

// Both ways from the same start state must end in the same state; the kit's run must end by its jump out.
bool same_end(const Loop& l, std::string& why) {
  l.prepare();
  run_kit();
  End kit = end_state();
  l.prepare();
  l.plain();
  End plain = end_state();
  if (kit.cpu.PC != EXIT || g_stop != 0) why = "the kit's run did not end at its exit";
  if (memcmp(&kit.cpu, &plain.cpu, sizeof(CpuState)) != 0) {
    char b[200];
    snprintf(b, sizeof b, "registers differ (cycles %lld / %lld, PC %06X / %06X)", (long long)kit.cpu.cycles,
             (long long)plain.cpu.cycles, kit.cpu.PC, plain.cpu.PC);
    why = b;
  }
  if (kit.mem != plain.mem) why = "memory differs";
  return why.empty();
}

void BM_KitAgainstPlain(benchmark::State& state) {
  const Loop& l = LOOPS[state.range(0)];
  state.SetLabel(l.name);
  std::string why;
  if (!same_end(l, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  using Clock = std::chrono::steady_clock;
  double kit_s = 0, plain_s = 0;
  for (auto _ : state) {
    l.prepare();
    auto t0 = Clock::now();
    run_kit();
    auto t1 = Clock::now();
    l.prepare();
    auto t2 = Clock::now();
    l.plain();
    auto t3 = Clock::now();
    kit_s += std::chrono::duration<double>(t1 - t0).count();
    plain_s += std::chrono::duration<double>(t3 - t2).count();
  }
  double n = double(l.instructions) * double(state.iterations());
  state.counters["kit_MIPS"] = n / kit_s / 1e6;
  state.counters["plain_MIPS"] = n / plain_s / 1e6;
  state.counters["kit/plain"] = plain_s / kit_s;
}
BENCHMARK(BM_KitAgainstPlain)->DenseRange(0, 3)->MinTime(1.0);

}  // namespace
