/*
 * Tests the memory helpers, the push and pop helpers, and the arithmetic and shift helpers against
 * the global RAM, the I/O page flags and the machine state M. Each test starts from SetUp, which
 * clears RAM, the page flags, M and the recorded I/O accesses. It then flags three pages, so that
 * any access there goes to the I/O double and never reaches RAM. The flag tests read back what the
 * double recorded and answered; the flag-setting tests compare M against hand-worked tables or a
 * bit-at-a-time reference.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "machine/cpu.h"
#include "tests/doubles/doubles.h"

namespace {

struct MemoryTest : ::testing::Test {
  void SetUp() override {
    doubles::reset_io();
    memset(g_ram, 0, sizeof g_ram);
    memset(g_iopage, 0, sizeof g_iopage);
    // A page is the top byte of the 24-bit address: the case RB(0xFFBFE001) masks to 0xBFE001, so
    // it lands in page 0xBF.
    g_iopage[0xBF] = g_iopage[0xDC] = g_iopage[0xDF] = 1;
    memset(&M, 0, sizeof M);
  }
};

TEST_F(MemoryTest, AccessesWrapAtTheTopOfTheAddressSpace) {
  g_ram[0xFFFFFF] = 0xAB;
  // g_ram holds at least one byte past the 24-bit space, so a word read at the last address takes
  // its low byte from there.
  g_ram[0x1000000] = 0xCD;  // first spare byte
  g_ram[0xFFFFFE] = 0x12;
  g_ram[0] = 0x56;
  g_ram[1] = 0x78;
  // The word at 0xFFFFFF reads 0xAB from the last byte and 0xCD from the spare byte, not from
  // g_ram[0].
  EXPECT_EQ(RW(0xFFFFFF), 0xABCDu);
  // A long is read as two words. The second word starts at 0x1000000, which masks to 0, so it
  // reads 0x56 and 0x78: 0x12AB then 0x5678.
  EXPECT_EQ(RL(0xFFFFFE), 0x12AB5678u);
  // Addresses are masked to 24 bits.
  EXPECT_EQ(RB(0xFF000001), 0x78u);
  // 0x01FFFFFE masks to 0xFFFFFE. The high word 0xDEAD fills the last two bytes, and the low word
  // wraps to addresses 0 and 1.
  WL(0x01FFFFFE, 0xDEADBEEF);
  EXPECT_EQ(g_ram[0xFFFFFE], 0xDE);
  EXPECT_EQ(g_ram[0xFFFFFF], 0xAD);
  EXPECT_EQ(g_ram[0], 0xBE);
  EXPECT_EQ(g_ram[1], 0xEF);
}

TEST_F(MemoryTest, WordsAndLongsAreBigEndianAtAnyAlignment) {
  WL(0x1001, 0x11223344);
  EXPECT_EQ(g_ram[0x1001], 0x11);
  EXPECT_EQ(g_ram[0x1004], 0x44);
  EXPECT_EQ(RW(0x1002), 0x2233u);
  // Only the low byte of 0x1FF is stored, so 0x22 becomes 0xFF.
  WB(0x1002, 0x1FF);
  EXPECT_EQ(RL(0x1001), 0x11FF3344u);
}

// PUSH32 lowers A7 by 4 before storing, and POP32 raises it after loading. The high byte 0xFF
// stays in A7; only the address used for memory is masked.
TEST_F(MemoryTest, PushAndPopUseA7AndMaskOnlyTheAddress) {
  M.A[7] = 0xFF001004;
  PUSH32(0xCAFEF00D);
  EXPECT_EQ(M.A[7], 0xFF001000u);
  EXPECT_EQ(RL(0x1000), 0xCAFEF00Du);
  EXPECT_EQ(POP32(), 0xCAFEF00Du);
  EXPECT_EQ(M.A[7], 0xFF001004u);
}

// Every access to a flagged page leaves the memory helpers for the chip-page decoding, with its 24-bit
// address and its size; a long is two word accesses, high word first. The RAM behind the page is never
// touched, and an unflagged page never reaches the decoding.
TEST_F(MemoryTest, FlaggedPagesGoToTheChipPageDecoding) {
  using doubles::IoAccess;
  struct Case {
    const char* what;
    void (*access)();
    std::vector<IoAccess> expect;
  };
  // The double answers 0xBEA5 to every read, so RB keeps the low byte 0xA5 and RL joins two
  // answers. Written values are cut to the access size first: 0x15A stores 0x5A and 0x18020 stores
  // 0x8020.
  const Case cases[] = {
      {"RB", [] { EXPECT_EQ(RB(0xFFBFE001), 0xA5u); }, {{'R', 0xBFE001, 0, 1}}},
      {"RW", [] { EXPECT_EQ(RW(0xDFF006), 0xBEA5u); }, {{'R', 0xDFF006, 0, 2}}},
      {"RL", [] { EXPECT_EQ(RL(0xDC0000), 0xBEA5BEA5u); }, {{'R', 0xDC0000, 0, 2}, {'R', 0xDC0002, 0, 2}}},
      {"WB", [] { WB(0x01BFD100, 0x15A); }, {{'W', 0xBFD100, 0x5A, 1}}},
      {"WW", [] { WW(0xDFF09C, 0x18020); }, {{'W', 0xDFF09C, 0x8020, 2}}},
      {"WL", [] { WL(0xDFF080, 0x00012345); }, {{'W', 0xDFF080, 0x0001, 2}, {'W', 0xDFF082, 0x2345, 2}}},
      {"RW unflagged", [] { EXPECT_EQ(RW(0xDE0000), 0u); }, {}},
      {"WW unflagged", [] { WW(0xBE0000, 0x1234); }, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The log is cleared per case, so each case's expected list counts only its own accesses.
    doubles::reset_io();
    doubles::io_answer = 0xBEA5;
    c.access();
    // ASSERT stops this case before the loop below could index past a short log.
    ASSERT_EQ(doubles::io_accesses.size(), c.expect.size());
    for (size_t i = 0; i < c.expect.size(); i++) {
      EXPECT_EQ(doubles::io_accesses[i].kind, c.expect[i].kind);
      EXPECT_EQ(doubles::io_accesses[i].addr, c.expect[i].addr);
      EXPECT_EQ(doubles::io_accesses[i].value, c.expect[i].value);
      EXPECT_EQ(doubles::io_accesses[i].size, c.expect[i].size);
    }
  }
  // The write cases went to flagged pages, so the RAM behind them stays zero. The unflagged WW
  // lands in RAM big-endian.
  EXPECT_EQ(g_ram[0xBFD100], 0);
  EXPECT_EQ(g_ram[0xDFF09C], 0);
  EXPECT_EQ(g_ram[0xDFF080], 0);
  EXPECT_EQ(g_ram[0xBE0000], 0x12);
  EXPECT_EQ(g_ram[0xBE0001], 0x34);
}

struct Flags {
  int x, n, z, v, c;
};

struct FlagCase {
  const char* op;
  uint32_t src, dst;
  int size;
  uint32_t result;
  Flags f;  // x = -1: X unchanged
};

TEST_F(MemoryTest, ArithmeticSetsConditionCodesByTheRules) {
  // Arguments are src then dst, and the result is dst minus src. For example, CMP byte 0x01 from
  // 0x80 gives 0x7F, a sign change that sets V; SUB word 1 from 0 gives 0xFFFF with N, C and X
  // set.
  const FlagCase cases[] = {
      {"CMP", 0x01, 0x80, 1, 0, {-1, 0, 0, 1, 0}},
      {"CMP", 0x05, 0x05, 2, 0, {-1, 0, 1, 0, 0}},
      {"CMP", 0x02, 0x01, 4, 0, {-1, 1, 0, 0, 1}},
      {"CMP", 0x1FF, 0x100, 1, 0, {-1, 0, 0, 0, 1}},  // operands masked to the size first: 0xFF vs 0
      {"SUB", 0x01, 0x00, 2, 0xFFFF, {1, 1, 0, 0, 1}},
      {"SUB", 0x01, 0x80000000, 4, 0x7FFFFFFF, {0, 0, 0, 1, 0}},
      {"SUB", 0x10, 0x10, 1, 0, {0, 0, 1, 0, 0}},
      {"ADD", 0x7FFF, 0x0001, 2, 0x8000, {0, 1, 0, 1, 0}},
      {"ADD", 0xFF, 0x01, 1, 0, {1, 0, 1, 0, 1}},
      {"ADD", 0x80000000, 0x80000000, 4, 0, {1, 0, 1, 1, 1}},
      {"ADD", 0x12345678, 0x11111111, 4, 0x23456789, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Every flag starts at 1, so a flag the operation clears shows as 0.
    M.X = 1;
    M.N = M.Z = M.V = M.C = 1;
    uint32_t r = 0;
    std::string op = c.op;
    if (op == "CMP") {
      M.X = 1;
      CMP(c.src, c.dst, c.size);
    } else if (op == "SUB") {
      r = SUB(c.src, c.dst, c.size);
    } else {
      r = ADD(c.src, c.dst, c.size);
    }
    SCOPED_TRACE(op + " " + std::to_string(c.src) + "," + std::to_string(c.dst));
    EXPECT_EQ(r, c.result);
    // CMP leaves X at its preset 1, which is what x = -1 expects.
    EXPECT_EQ(M.X, c.f.x < 0 ? 1 : c.f.x);
    EXPECT_EQ(M.N, c.f.n);
    EXPECT_EQ(M.Z, c.f.z);
    EXPECT_EQ(M.V, c.f.v);
    EXPECT_EQ(M.C, c.f.c);
  }
}

TEST_F(MemoryTest, ShiftExamples) {
  M.X = 0;
  // 0x4000 shifted left twice as a word: the last bit out is bit 14, so C and X are 1. The result
  // is 0, and V is 1 because the top bit changed on the way.
  EXPECT_EQ(ASL(0x4000, 2, 2), 0u);
  EXPECT_EQ(M.C, 1);
  EXPECT_EQ(M.X, 1);
  EXPECT_EQ(M.V, 1);
  EXPECT_EQ(M.Z, 1);
  M.X = 0;
  EXPECT_EQ(LSR(0x01, 1, 1), 0u);
  EXPECT_EQ(M.C, 1);
  EXPECT_EQ(M.X, 1);
  EXPECT_EQ(M.Z, 1);
  // A count of 0 keeps the value and X, clears C, and sets N from the value's top bit.
  M.X = 1;
  M.C = 1;
  EXPECT_EQ(LSR(0x80, 0, 1), 0x80u);
  EXPECT_EQ(M.X, 1);
  EXPECT_EQ(M.C, 0);
  EXPECT_EQ(M.N, 1);
  M.X = 0;
  M.C = 1;
  M.V = 1;
  // With a count of 0, V is cleared as well as C, while X keeps its 0.
  EXPECT_EQ(ASL(0x40, 0, 1), 0x40u);
  EXPECT_EQ(M.X, 0);
  EXPECT_EQ(M.C, 0);
  EXPECT_EQ(M.V, 0);
}

// Shifts by every count 0-63 at every size follow the step-by-step definition (computed here one bit at
// a time), without undefined behaviour.
TEST_F(MemoryTest, ShiftsByAnyCountFollowTheStepwiseDefinition) {
  const uint32_t values[] = {0x00000001, 0x80000001, 0x40000000, 0xFFFFFFFF, 0x12345678, 0xC0, 0x8000};
  for (int size : {1, 2, 4}) {
    int bits = size == 1 ? 8 : size == 2 ? 16 : 32;
    // The mask is built in 64 bits, so the 32-bit size never shifts a 32-bit one by 32.
    uint64_t mask = (uint64_t(1) << bits) - 1;
    for (uint32_t value : values) {
      // Counts reach past every operand width, so shifts of 32 or more must come out as the
      // stepwise loop does.
      for (int count = 0; count < 64; count++) {
        // Reference ASL.
        uint64_t v = value & mask;
        int c = 0, vflag = 0;
        for (int i = 0; i < count; i++) {
          int out = int(v >> (bits - 1)) & 1;
          v = (v << 1) & mask;
          // V is set once the top bit changes at any step, not only at the last one.
          if (int(v >> (bits - 1) & 1) != out) vflag = 1;
          c = out;
        }
        M.X = 1;
        uint32_t r = ASL(value, count, size);
        ASSERT_EQ(r, uint32_t(v)) << "ASL " << size << " " << count;
        ASSERT_EQ(M.C, c) << "ASL " << size << " " << count;
        // X follows C after any real shift, but a count of 0 leaves X at the 1 set before the
        // call.
        ASSERT_EQ(M.X, count ? c : 1) << "ASL " << size << " " << count;
        ASSERT_EQ(M.V, vflag) << "ASL " << size << " " << count;
        ASSERT_EQ(M.Z, v == 0);
        ASSERT_EQ(M.N, int(v >> (bits - 1)) & 1);
        // Reference LSR.
        v = value & mask;
        c = 0;
        for (int i = 0; i < count; i++) {
          c = int(v & 1);
          v >>= 1;
        }
        M.X = 1;
        r = LSR(value, count, size);
        ASSERT_EQ(r, uint32_t(v)) << "LSR " << size << " " << count;
        ASSERT_EQ(M.C, c) << "LSR " << size << " " << count;
        ASSERT_EQ(M.X, count ? c : 1) << "LSR " << size << " " << count;
        ASSERT_EQ(M.V, 0);
        ASSERT_EQ(M.Z, v == 0);
      }
    }
  }
}

}  // namespace
