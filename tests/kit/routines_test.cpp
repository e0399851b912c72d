// The first routines, entered at each of their instruction starts.
#include <gtest/gtest.h>

#include <cstring>

#include "game/addresses.h"
#include "machine/cpu.h"
#include "machine/runtime.h"
#include "tests/doubles/doubles.h"

namespace {

struct RoutineTest : ::testing::Test {
  void SetUp() override {
    doubles::reset_chips();
    doubles::reset_os();
    memset(g_ram, 0, sizeof g_ram);
    memset(&M, 0, sizeof M);
    g_stop = 0;
    g_err[0] = 0;
    M.A[7] = 0x1FFFEC;
    M.next_event = INT64_MAX;
  }
};

TEST_F(RoutineTest, FirstInstructionBranchesToTheEntryCode) {
  M.PC = 0x40008;
  R_040008();
  EXPECT_EQ(M.PC, 0x41EE0u);
  EXPECT_EQ(M.cycles, 10);
  EXPECT_EQ(g_stop, 0);
  M.PC = 0x4000A;  // the second word of the branch
  R_040008();
  EXPECT_EQ(g_stop, 2);
  EXPECT_TRUE(std::string(g_err).starts_with(
      "The recompiled code was entered at $04000A, which is not an instruction start."));
}

// The key-wait loop entered at every instruction start, and at an address inside an instruction.
TEST_F(RoutineTest, KeyWaitFromEveryEntry) {
  struct Case {
    uint32_t pc;
    uint32_t d0;
    int64_t next_event;
    uint32_t pc_after;
    int64_t cycles;
    uint32_t a7_after;
    uint32_t pushed;  // long at A7 after, 0 = not checked
  };
  const uint32_t sp = 0x1FFFEC;
  const Case cases[] = {
      {0x41144, 0, INT64_MAX, 0x41310, 28, sp - 4, 0x4114A},
      // D0 = 0: tst, beq taken back to $41144 (no event due), then the JSR leaves.
      {0x4114A, 0, INT64_MAX, 0x41310, 4 + 10 + 28, sp - 4, 0x4114A},
      // An event is due: the backward branch leaves with PC at its target.
      {0x4114A, 0, 0, 0x41144, 4 + 10, sp, 0},
      // D0 = 'a': the key is kept on the stack and the release wait begins.
      {0x4114A, 0x61, 0, 0x41310, 4 + 10 + 22 + 28, sp - 8, 0x41158},
      {0x4114C, 0x61, INT64_MAX, 0x41310, 10 + 22 + 28, sp - 8, 0x41158},
      {0x4114E, 0x61, INT64_MAX, 0x41310, 22 + 28, sp - 8, 0x41158},
      {0x41152, 0, INT64_MAX, 0x41310, 28, sp - 4, 0x41158},
      // Released (D0 = 0): restore the kept key and return.
      {0x41158, 0, INT64_MAX, 0x12345, 4 + 10 + 20 + 16, sp + 8, 0},
      {0x4115A, 0, INT64_MAX, 0x12345, 10 + 20 + 16, sp + 8, 0},
      {0x4115C, 0, INT64_MAX, 0x12345, 20 + 16, sp + 8, 0},
      {0x41160, 0, INT64_MAX, 0x77, 16, sp + 4, 0},  // the RTS alone returns through the top long
      // Still held: the backward bne leaves once an event is due.
      {0x41158, 0x61, 0, 0x41152, 4 + 10, sp, 0},
      {0x41158, 0x61, INT64_MAX, 0x41310, 4 + 10 + 28, sp - 4, 0x41158},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pc) + " d0 " + std::to_string(c.d0) + " ne " +
                 std::to_string(c.next_event));
    SetUp();
    M.PC = c.pc;
    M.D[0] = c.d0;
    M.Z = (c.d0 & 0xFF) == 0;  // as the tst before a branch leaves it
    M.next_event = c.next_event;
    // For the returning paths: the kept key and the caller's return address on the stack.
    WL(sp, 0x00000077);
    WL(sp + 4, 0x12345);
    R_041144();
    EXPECT_EQ(g_stop, 0) << g_err;
    EXPECT_EQ(M.PC, c.pc_after);
    EXPECT_EQ(M.cycles, c.cycles);
    EXPECT_EQ(M.A[7], c.a7_after);
    if (c.pushed) { EXPECT_EQ(RL(M.A[7]), c.pushed); }
    if (c.pc_after == 0x12345) {
      EXPECT_EQ(M.D[0], 0x77u);  // the kept key comes back
    }
    if (c.pushed == 0x41158 && c.a7_after == sp - 8) { EXPECT_EQ(RL(sp - 4), c.d0); }
  }
}

TEST_F(RoutineTest, KeyWaitEnteredInsideAnInstructionStops) {
  for (uint32_t pc : {0x41146u, 0x41150u, 0x41162u, 0x41143u}) {
    SetUp();
    M.PC = pc;
    R_041144();
    EXPECT_EQ(g_stop, 2) << std::hex << pc;
    char expect[100];
    snprintf(expect, sizeof expect,
             "The recompiled code was entered at $%06X, which is not an instruction start.", pc);
    EXPECT_TRUE(std::string(g_err).starts_with(expect)) << g_err;
  }
}

}  // namespace
