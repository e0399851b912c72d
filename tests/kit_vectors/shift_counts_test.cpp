// Shifts and rotates by a register count, at every size and every count 0-63 (and the same counts plus 64,
// since only the count modulo 64 counts), against the 68000's definition carried out here one bit at a time.
// The reference vectors draw their counts at random; this walks all of them, and in the sanitizer build it
// also shows that no count shifts a value by its own width or more.
#include <gtest/gtest.h>

#include <cstring>

#include "machine/cpu.h"
#include "machine/tx.h"

namespace {

using namespace tx;

struct Result {
  uint32_t value;
  uint8_t x, n, z, v, c;
};

// One step at a time: the bit that leaves, what enters, and the flags after the last step.
Result reference(Shift op, uint32_t value, int count, int bits, uint8_t x) {
  uint32_t m = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
  uint32_t top = 1u << (bits - 1);
  uint32_t v = value & m;
  uint8_t c = 0, vflag = 0;
  for (int i = 0; i < count; i++) {
    uint8_t out;
    switch (op) {
      case Shift::Asl:
      case Shift::Lsl:
        out = (v & top) != 0;
        v = (v << 1) & m;
        if (op == Shift::Asl && ((v & top) != 0) != out) vflag = 1;
        x = c = out;
        break;
      case Shift::Asr:
        out = v & 1;
        v = (v >> 1) | (v & top);
        x = c = out;
        break;
      case Shift::Lsr:
        out = v & 1;
        v >>= 1;
        x = c = out;
        break;
      case Shift::Rol:
        out = (v & top) != 0;
        v = ((v << 1) | out) & m;
        c = out;
        break;
      case Shift::Ror:
        out = v & 1;
        v = (v >> 1) | (out ? top : 0);
        c = out;
        break;
      case Shift::Roxl:
        out = (v & top) != 0;
        v = ((v << 1) | x) & m;
        x = c = out;
        break;
      case Shift::Roxr:
        out = v & 1;
        v = (v >> 1) | (x ? top : 0);
        x = c = out;
        break;
    }
  }
  // A count of 0 clears C, except for ROXL and ROXR, which copy X into it.
  if (count == 0) c = (op == Shift::Roxl || op == Shift::Roxr) ? x : 0;
  return {v, x, uint8_t((v & top) != 0), uint8_t(v == 0), vflag, c};
}

template <int S>
void run(Shift op, Dn count, Dn d) {
  switch (op) {
    case Shift::Asl: ASL<S>(count, d); break;
    case Shift::Asr: ASR<S>(count, d); break;
    case Shift::Lsl: LSL<S>(count, d); break;
    case Shift::Lsr: LSR<S>(count, d); break;
    case Shift::Rol: ROL<S>(count, d); break;
    case Shift::Ror: ROR<S>(count, d); break;
    case Shift::Roxl: ROXL<S>(count, d); break;
    case Shift::Roxr: ROXR<S>(count, d); break;
  }
}

template <int S>
void check_size() {
  constexpr int bits = S * 8;
  const Shift ops[] = {Shift::Asl, Shift::Asr, Shift::Lsl,  Shift::Lsr,
                       Shift::Rol, Shift::Ror, Shift::Roxl, Shift::Roxr};
  const char* names[] = {"asl", "asr", "lsl", "lsr", "rol", "ror", "roxl", "roxr"};
  const uint32_t values[] = {0x00000001, 0x80000001, 0x40000000, 0xFFFFFFFF,
                             0x12345678, 0x000000C0, 0x00008000, 0xA5A5A5A5};
  for (int k = 0; k < 8; k++)
    for (uint32_t value : values)
      for (uint8_t x : {uint8_t(0), uint8_t(1)})
        for (uint32_t reg : {0u, 64u, 0xFFFFFFC0u})
          for (int count = 0; count < 64; count++) {
            std::memset(&M, 0, sizeof M);
            M.X = x;
            M.V = M.C = 1;
            M.D[0] = value;
            M.D[1] = reg + uint32_t(count);
            run<S>(ops[k], Dn(1), Dn(0));
            Result want = reference(ops[k], value, count, bits, x);
            uint32_t keep = S == 4 ? 0 : value & ~mask<S>;
            SCOPED_TRACE(testing::Message() << names[k] << "."
                                            << "?bwl"[S == 4 ? 3 : S] << " $" << std::hex << value << " by "
                                            << std::dec << count << " X=" << int(x));
            ASSERT_EQ(M.D[0], keep | want.value);
            ASSERT_EQ(M.X, want.x);
            ASSERT_EQ(M.N, want.n);
            ASSERT_EQ(M.Z, want.z);
            ASSERT_EQ(M.V, want.v);
            ASSERT_EQ(M.C, want.c);
            ASSERT_EQ(M.cycles, S == 4 ? 16 : 14);  // whatever the count
          }
}

TEST(ShiftCounts, EveryKindAtEverySizeAndEveryRegisterCount) {
  check_size<B>();
  check_size<W>();
  check_size<L>();
}

}  // namespace
