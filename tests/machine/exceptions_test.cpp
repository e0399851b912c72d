/*
 * Tests exception entry and return on the machine state M: take_exception with an interrupt level,
 * RTE, SET_SR's stack exchange, rt_exception's choice between stopping with a message and entering
 * through the vector table, rt_bad_pc's message, and pending_level's priorities over intena and
 * intreq. The fixture resets the I/O doubles, zeroes g_ram and M and clears g_stop and g_err
 * before each test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "machine/cpu.h"
#include "machine/runtime.h"
#include "tests/doubles/doubles.h"

namespace {

struct ExceptionTest : ::testing::Test {
  void SetUp() override {
    doubles::reset_io();
    memset(g_ram, 0, sizeof g_ram);
    memset(&M, 0, sizeof M);
    g_stop = 0;
    g_err[0] = 0;
  }
};

TEST_F(ExceptionTest, InterruptEntryFromUserModeSwitchesStacksAndPushesAShortFrame) {
  M.A[7] = 0x1FFFEC;
  M.alt_sp = 0x1F0000;
  M.PC = 0x41234;
  M.X = M.C = 1;  // SR $0011
  M.T = 1;
  M.cycles = 1000;
  M.next_event = 5000;
  // Vector 27's entry lives at 27 * 4 = $6C.
  WL(0x6C, 0x00F00010);
  take_exception(27, 3);
  // The supervisor stack $1F0000 minus a 6-byte frame (2 bytes SR, 4 bytes PC) gives $1EFFFA; the
  // user A7 moves into alt_sp.
  EXPECT_EQ(M.A[7], 0x1EFFFAu);
  EXPECT_EQ(M.alt_sp, 0x1FFFECu);
  EXPECT_EQ(M.S, 1);
  EXPECT_EQ(M.imask, 3);
  EXPECT_EQ(M.T, 0);
  // T is bit 15, X bit 4 and C bit 0: $8000 | $10 | $01 = $8011.
  EXPECT_EQ(RW(0x1EFFFA), 0x8011u);  // the status register before the exception
  EXPECT_EQ(RL(0x1EFFFC), 0x41234u);
  EXPECT_EQ(M.PC, 0xF00010u);
  EXPECT_EQ(M.cycles, 1044);
  EXPECT_EQ(M.next_event, 5000);  // not changed
}

TEST_F(ExceptionTest, RteReturnsToUserModeAndItsStack) {
  M.A[7] = 0x1FFFEC;
  M.alt_sp = 0x1F0000;
  M.PC = 0x41234;
  WL(0x6C, 0x00F00010);
  take_exception(27, 3);
  M.cycles = 77;
  RTE();
  EXPECT_EQ(M.PC, 0x41234u);
  EXPECT_EQ(M.S, 0);
  EXPECT_EQ(M.A[7], 0x1FFFECu);
  EXPECT_EQ(M.alt_sp, 0x1F0000u);
  EXPECT_EQ(M.imask, 0);
  // After RTE next_event is expected to equal the cycle count, 77.
  EXPECT_EQ(M.next_event, 77);
}

TEST_F(ExceptionTest, RteInSupervisorModeStaysOnTheSameStack) {
  M.S = 1;
  M.A[7] = 0x2000;
  M.alt_sp = 0x9000;
  WW(0x2000, 0x271F);
  WL(0x2002, 0x40100);
  RTE();
  // RTE pops 2 bytes of SR and 4 of PC: $2000 + 6; S stays 1, so alt_sp is untouched.
  EXPECT_EQ(M.A[7], 0x2006u);
  EXPECT_EQ(M.alt_sp, 0x9000u);
  EXPECT_EQ(M.PC, 0x40100u);
  EXPECT_EQ(GET_SR(), 0x271Fu);
}

TEST_F(ExceptionTest, SetSrSwitchesStacksOnlyWhenSupervisorStateChanges) {
  M.A[7] = 0x1000;
  M.alt_sp = 0x8000;
  M.cycles = 42;
  // $2700 sets S (bit 13) and mask 7, so A7 and alt_sp are exchanged.
  SET_SR(0x2700);
  EXPECT_EQ(M.S, 1);
  EXPECT_EQ(M.imask, 7);
  EXPECT_EQ(M.A[7], 0x8000u);
  EXPECT_EQ(M.alt_sp, 0x1000u);
  EXPECT_EQ(M.next_event, 42);
  SET_SR(0x2015);  // S unchanged: nothing exchanged
  EXPECT_EQ(M.A[7], 0x8000u);
  EXPECT_EQ(GET_SR(), 0x2015u);
  SET_SR(0x0000);
  EXPECT_EQ(M.S, 0);
  EXPECT_EQ(M.A[7], 0x1000u);
  EXPECT_EQ(M.alt_sp, 0x8000u);
}

TEST_F(ExceptionTest, SetSrIgnoresTheUnusedBits) {
  // $58EF must read back like $000F, so bits 5-7, 11, 12 and 14 are dropped.
  SET_SR(0x00EF | 0x5800);  // bits 5-7, 11, 12, 14 set
  uint16_t with = GET_SR();
  memset(&M, 0, sizeof M);
  SET_SR(0x000F);
  EXPECT_EQ(with, GET_SR());
}

TEST_F(ExceptionTest, CpuExceptionsStopOrEnterByNumber) {
  struct Case {
    int n;
    const char* message;  // null: entered through its vector
  };
  // Numbers with a message stop the machine with g_stop 2; the rest jump to the handler written at
  // n * 4, so 32 reads $80 and lands at $F00040.
  const Case cases[] = {
      {0, "CPU exception 0 (illegal instruction or reset) at $041000."},
      {4, "CPU exception 4 (illegal instruction or reset) at $041000."},
      {11, "CPU exception 11 (illegal instruction or reset) at $041000."},
      {8, "CPU exception 8 at $041000."},
      {1, "CPU exception 1 at $041000."},
      {31, "CPU exception 31 at $041000."},
      {-3, "CPU exception -3 at $041000."},
      {5, nullptr},
      {7, nullptr},
      {32, nullptr},
      {47, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    memset(&M, 0, sizeof M);
    g_stop = 0;
    g_err[0] = 0;
    M.PC = 0x41000;
    M.A[7] = 0x3000;
    M.alt_sp = 0x5000;
    M.imask = 2;
    // The negative number gets no table entry, since n * 4 would wrap as unsigned.
    if (c.n >= 0) WL(uint32_t(c.n) * 4, 0xF00000 + uint32_t(c.n) * 2);
    rt_exception(c.n);
    if (c.message) {
      EXPECT_EQ(g_stop, 2);
      EXPECT_TRUE(std::string(g_err).starts_with(c.message)) << g_err;
    } else {
      EXPECT_EQ(g_stop, 0);
      EXPECT_EQ(M.PC, 0xF00000 + uint32_t(c.n) * 2);
      EXPECT_EQ(M.imask, 2);  // mask unchanged
      // S starts at 0, so entry switches to the stack in alt_sp, $5000, and pushes a 6-byte frame
      // with the PC at $5000 - 4.
      EXPECT_EQ(M.A[7], 0x5000u - 6);
      EXPECT_EQ(RL(0x5000 - 4), 0x41000u);
    }
  }
}

TEST_F(ExceptionTest, BadPcStopsWithTheEntryMessage) {
  M.PC = 0x4000A;
  rt_bad_pc();
  EXPECT_EQ(g_stop, 2);
  EXPECT_TRUE(std::string(g_err).starts_with(
      "The recompiled code was entered at $04000A, which is not an instruction start.\n\nPC=$04000A"))
      << g_err;
}

TEST_F(ExceptionTest, PendingLevelFollowsThePriorities) {
  struct Case {
    uint16_t intena, intreq;
    int level;
  };
  // A request counts only when its intreq bit is enabled in intena and intena bit 14 is set: $2028
  // lacks bit 14 and gives 0, $4000 enables nothing and gives 0; of several requests the highest
  // level wins, so $2020 gives 6.
  const Case cases[] = {
      {0x6028, 0x0020, 3}, {0x2028, 0x0020, 0}, {0x7FFF, 0x2020, 6}, {0x7FFF, 0x1000, 5}, {0x7FFF, 0x0800, 5},
      {0x7FFF, 0x0400, 4}, {0x7FFF, 0x0080, 4}, {0x7FFF, 0x0040, 3}, {0x7FFF, 0x0010, 3}, {0x7FFF, 0x0008, 2},
      {0x7FFF, 0x0004, 1}, {0x7FFF, 0x0001, 1}, {0x4000, 0x3FFF, 0}, {0x4020, 0x2000, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(pending_level(c.intena, c.intreq), c.level) << std::hex << c.intreq;
}

}  // namespace
