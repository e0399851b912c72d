// Exits, cycle tests, branches and division in routines written with the kit.
#include <gtest/gtest.h>

#include <cstring>

#include "machine/cpu.h"
#include "machine/runtime.h"
#include "machine/tx.h"
#include "tests/doubles/doubles.h"

using namespace tx;

namespace {

// A busy wait on a chip register: btst.b #6,$dff002.l / bne.b back / rts.
void R_wait() {
  ROUTINE(42000, 4200C)
  ATIO(42000) BTST(Bit(6), AbsL(0xDFF002));
  AT(42008) BCC(42008, NE, 42000);
  AT(4200A) RTS();
  END_ROUTINE(4200C)
}

// tst.w d0 / beq.w forward / moveq #1,d1 / nop / rts
void R_forward() {
  ROUTINE(42100, 4210C)
  AT(42100) TST<W>(Dn(0));
  AT(42102) BCC(42102, EQ, 4210A);
  AT(42106) MOVEQ(1, Dn(1));
  AT(42108) NOP();
  AT(4210A) RTS();
  END_ROUTINE(4210C)
}

// loop: addq.l #1,d1 / dbra d0,loop / rts
void R_dbra() {
  ROUTINE(42200, 42208)
  AT(42200) ADDQ<L>(1, Dn(1));
  AT(42202) DBRA(42202, Dn(0), 42200);
  AT(42206) RTS();
  END_ROUTINE(42208)
}

// sub: addq.l #1,d2 / rts / entry: bsr.b sub / moveq #7,d3 ... the BSR stays inside its routine.
void R_bsr() {
  ROUTINE(42300, 4230A)
  AT(42300) ADDQ<L>(1, Dn(2));
  AT(42302) RTS();
  AT(42304) BSR(42300, 42306);
  AT(42306) MOVEQ(7, Dn(3));
  AT(42308) BRA(42308, 42500);  // leaves the routine
  END_ROUTINE(4230A)
}

// divu.w d7,d0 / divs.w d7,d0 / rts
void R_div() {
  ROUTINE(42400, 42406)
  AT(42400) DIVU(42400, Dn(7), Dn(0));
  AT(42402) DIVS(42402, Dn(7), Dn(0));
  AT(42404) RTS();
  END_ROUTINE(42406)
}

// lea $dff000.l,a0 / move.w #$8020,$9c(a0) / jsr (a1) : the store goes through the I/O test.
void R_io() {
  ROUTINE(42600, 42610)
  AT(42600) LEA(AbsL(0xDFF000), An(0));
  ATIO(42606) MOVE<W>(Imm(0x8020), D16(0x9C, 0));
  AT(4260C) JSR(Ind(1), 4260E);
  AT(4260E) RTS();
  END_ROUTINE(42610)
}

struct ControlTest : ::testing::Test {
  void SetUp() override {
    doubles::reset_chips();
    doubles::reset_os();
    memset(g_ram, 0, 0x200000);
    memset(g_iopage, 0, sizeof g_iopage);
    g_iopage[0xBF] = g_iopage[0xDC] = g_iopage[0xDF] = 1;
    memset(&M, 0, sizeof M);
    g_stop = 0;
    g_err[0] = 0;
    M.A[7] = 0x10000;
    M.next_event = INT64_MAX;
  }
};

TEST_F(ControlTest, BusyWaitLeavesBeforeTheChipAccessOnceAnEventIsDue) {
  doubles::custom_answer = 0x4000;  // DMACONR: bit 14 (byte $40, bit 6) stays set
  M.PC = 0x42000;
  M.next_event = 100;
  R_wait();
  // Each turn is 20 (btst #n,abs.l) + 10; the backward branch leaves once cycles >= 100.
  EXPECT_EQ(M.PC, 0x42000u);
  EXPECT_EQ(M.cycles, 120);
  EXPECT_EQ(doubles::accesses.size(), 4u);
  EXPECT_EQ(doubles::accesses[0].reg, 0x002u);
  // Entered again with the event still due: leaves before the BTST, which costs nothing yet.
  R_wait();
  EXPECT_EQ(M.PC, 0x42000u);
  EXPECT_EQ(M.cycles, 120);
  EXPECT_EQ(doubles::accesses.size(), 4u);
  // The bit clears: the loop ends.
  doubles::custom_answer = 0;
  M.next_event = INT64_MAX;
  WL(0x10000, 0x41234);
  R_wait();
  EXPECT_EQ(M.PC, 0x41234u);
  EXPECT_EQ(M.cycles, 120 + 20 + 10 + 16);
}

TEST_F(ControlTest, ForwardBranchNeverLeaves) {
  WL(0x10000, 0x40000);
  M.PC = 0x42100;
  M.next_event = 0;
  R_forward();
  EXPECT_EQ(M.PC, 0x40000u);
  EXPECT_EQ(M.cycles, 4 + 10 + 16);
  EXPECT_EQ(M.D[1], 0u);
  SetUp();
  M.D[0] = 5;
  M.next_event = 0;
  M.PC = 0x42100;
  R_forward();
  EXPECT_EQ(M.D[1], 1u);
  EXPECT_EQ(M.cycles, 4 + 10 + 4 + 4 + 16);
}

TEST_F(ControlTest, DbraCountsTheLowWordDownToMinusOne) {
  M.D[0] = 0xABCD0003;
  M.PC = 0x42200;
  R_dbra();
  EXPECT_EQ(M.D[1], 4u);
  EXPECT_EQ(M.D[0], 0xABCDFFFFu);
  EXPECT_EQ(M.cycles, 4 * (8 + 10) + 16);
  // With an event due, every turn leaves at the branch back.
  SetUp();
  M.D[0] = 2;
  M.next_event = 0;
  M.PC = 0x42200;
  R_dbra();
  EXPECT_EQ(M.PC, 0x42200u);
  EXPECT_EQ(M.D[1], 1u);
  EXPECT_EQ(M.D[0], 1u);
  EXPECT_EQ(M.cycles, 18);
}

TEST_F(ControlTest, BsrInsideItsRoutinePushesAndContinues) {
  M.PC = 0x42304;
  R_bsr();
  // bsr (18) pushes $42306 and runs the sub, whose rts (16) returns to the dispatcher.
  EXPECT_EQ(M.PC, 0x42306u);
  EXPECT_EQ(M.D[2], 1u);
  EXPECT_EQ(M.A[7], 0x10000u);
  EXPECT_EQ(M.cycles, 18 + 8 + 16);
  R_bsr();
  EXPECT_EQ(M.D[3], 7u);
  EXPECT_EQ(M.PC, 0x42500u);
  // With an event due the BSR leaves at its target after the push.
  SetUp();
  M.next_event = 0;
  M.PC = 0x42304;
  R_bsr();
  EXPECT_EQ(M.PC, 0x42300u);
  EXPECT_EQ(M.A[7], 0x10000u - 4);
  EXPECT_EQ(RL(M.A[7]), 0x42306u);
  EXPECT_EQ(M.cycles, 18);
}

TEST_F(ControlTest, DivisionByZeroStacksTheDividingInstruction) {
  M.S = 1;
  WL(5 * 4, 0xF00010);
  M.PC = 0x42400;
  M.D[0] = 1000;
  R_div();
  EXPECT_EQ(M.PC, 0xF00010u);
  EXPECT_EQ(RL(M.A[7] + 2), 0x42400u);
  EXPECT_EQ(M.cycles, 140 + 44);
  EXPECT_EQ(M.D[0], 1000u);
  // The DIVS at $42402 does the same with its own address.
  SetUp();
  M.S = 1;
  M.PC = 0x42402;
  R_div();
  EXPECT_EQ(RL(M.A[7] + 2), 0x42402u);
  EXPECT_EQ(M.cycles, 158 + 44);
}

TEST_F(ControlTest, DivisionOverflowSetsNAndVAndKeepsTheDestination) {
  struct Case {
    uint32_t pc, d0, d7;
    uint32_t d0_after;
    int n, z, v;
  };
  const Case cases[] = {
      {0x42400, 0x00100000, 1, 0x00100000, 1, 1, 1},       // DIVU overflow (Z was 1: kept), then DIVS
      {0x42402, 0x80000000, 0xFFFF, 0x80000000, 1, 1, 1},  // DIVS -2^31 / -1
      {0x42404 - 2, 0xFFFFFFF9, 2, 0xFFFFFFFD, 1, 0, 0},   // DIVS -7 / 2: q -3, r -1
      {0x42402, 100, 0x7, 0x0002000E, 0, 0, 0},            // DIVS 100 / 7
  };
  for (const auto& c : cases) {
    SetUp();
    M.Z = 1;
    M.C = 1;
    M.D[0] = c.d0;
    M.D[7] = c.d7;
    M.PC = c.pc;
    R_div();
    EXPECT_EQ(M.D[0], c.d0_after) << std::hex << c.d0;
    EXPECT_EQ(M.N, c.n);
    EXPECT_EQ(M.Z, c.z);
    EXPECT_EQ(M.V, c.v);
    EXPECT_EQ(M.C, 0);
  }
  // DIVU: 100 / 7 = 14 remainder 2, then DIVS of that by 7.
  SetUp();
  M.D[0] = 100;
  M.D[7] = 7;
  M.PC = 0x42400;
  M.next_event = INT64_MAX;
  WL(0x10000, 0x40000);
  R_div();
  // $0002000E / 7: q = 18726 ($4926), r = 4
  EXPECT_EQ(M.D[0], 0x00044926u);
}

TEST_F(ControlTest, IoInstructionsLeaveBeforeTheirCost) {
  M.A[1] = 0xF20000;
  M.PC = 0x42600;
  M.next_event = 12;  // the LEA (12) reaches it
  R_io();
  EXPECT_EQ(M.PC, 0x42606u);
  EXPECT_EQ(M.cycles, 12);
  EXPECT_TRUE(doubles::accesses.empty());
  M.next_event = INT64_MAX;
  R_io();
  ASSERT_EQ(doubles::accesses.size(), 1u);
  EXPECT_EQ(doubles::accesses[0].reg, 0x09Cu);
  EXPECT_EQ(doubles::accesses[0].value, 0x8020u);
  EXPECT_EQ(M.PC, 0xF20000u);
  EXPECT_EQ(RL(M.A[7]), 0x4260Eu);
  EXPECT_EQ(M.cycles, 12 + (4 + 4 + 8) + (12 + 8));
}

// An abs.W operand is one extension word, sign-extended to 32 bits: $8000.w is $FFFF8000, which the
// 24-bit mask makes $FF8000; $7FFE.w stays $007FFE.
TEST_F(ControlTest, AbsoluteWordOperandsAreSignExtended) {
  g_ram[0xFF8000] = 0x12;
  g_ram[0xFF8001] = 0x34;
  g_ram[0x008000] = 0x56;
  g_ram[0x008001] = 0x78;
  MOVE<W>(AbsW(0x8000), Dn(0));  // move.w $8000.w,d0
  EXPECT_EQ(M.D[0], 0x1234u);
  LEA(AbsW(0xFFFE), An(0));  // lea $fffe.w,a0
  EXPECT_EQ(M.A[0], 0xFFFFFFFEu);
  LEA(AbsW(0x7FFE), An(1));  // lea $7ffe.w,a1
  EXPECT_EQ(M.A[1], 0x00007FFEu);
  MOVE<W>(Imm(0xABCD), AbsW(0xFFFF8002));  // move.w #$abcd,$8002.w
  EXPECT_EQ(g_ram[0xFF8002], 0xAB);
  EXPECT_EQ(g_ram[0xFF8003], 0xCD);
  EXPECT_EQ(M.cycles, (4 + 8) + 8 + 8 + (4 + 4 + 8));
}

#ifdef NOXA_CHECKED_IO
// move.w d0,$dff09c.l without the I/O mark.
void R_unmarked() {
  ROUTINE(42700, 4270A)
  AT(42700) NOP();
  AT(42702) MOVE<W>(Dn(0), AbsL(0xDFF09C));
  AT(42708) RTS();
  END_ROUTINE(4270A)
}

TEST_F(ControlTest, CheckedBuildStopsOnAnUnmarkedChipAccess) {
  M.PC = 0x42700;
  R_unmarked();
  EXPECT_EQ(g_stop, 2);
  EXPECT_TRUE(std::string(g_err).starts_with(
      "Chip register $DFF09C was reached by the instruction at $042702, which has no I/O test."))
      << g_err;
  // Outside translated code (the OS emulation, the tests) chip access is free.
  g_stop = 0;
  WW(0xDFF09C, 0x7FFF);
  EXPECT_EQ(g_stop, 0);
}
#endif

}  // namespace
