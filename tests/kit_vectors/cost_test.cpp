// The cost each instruction template adds to the cycle counter, for instruction forms beyond the
// worked examples that the kit checks at compile time. Every expected number is worked out by hand from
// the machine's cost table: the effective-address time of each operand (Dn/An 0; (An) and (An)+ 4, long
// 8; -(An) 6/10; d16(An), abs.W and d16(PC) 8/12; d8(An,Xi) and d8(PC,Xi) 10/14; abs.L 12/16; #imm 4/8)
// plus the instruction's row.
#include <gtest/gtest.h>

#include <cstring>

#include "machine/cpu.h"
#include "machine/tx.h"

namespace {

using namespace tx;

// A state every form below can run on: address registers into plain RAM, small data registers,
// non-zero divisors, supervisor mode (so the status-register forms and RTE keep to one stack).
void prepare() {
  // Every form starts from cleared RAM, I/O page and machine state, so memory written by an
  // earlier form (such as $1000 or 8(a0)) cannot change the cycles of a later one.
  std::memset(g_ram, 0, sizeof g_ram);
  std::memset(g_iopage, 0, sizeof g_iopage);
  std::memset(&M, 0, sizeof M);
  // A0 to A6 get 0x10000, 0x10100, ... 0x10600, 256 bytes apart, so each (An), (An)+ and -(An)
  // form touches its own area.
  for (int i = 0; i < 7; i++) M.A[i] = 0x10000 + 0x100 * uint32_t(i);
  // A7 points at the exception frame written below, so RTE pops that SR and PC. The three JSRs in
  // the second test push their return address below it.
  M.A[7] = 0x20000;
  M.alt_sp = 0x30000;
  // S and imask 7 agree with the SR word 0x2700 that RTE restores.
  M.S = 1;
  M.imask = 7;
  // D0 = 2 and D1 = 3 also serve as index registers. For example, 2(a0,d1.w) addresses A0 + 2 + 3.
  M.D[0] = 2;
  M.D[1] = 3;
  M.D[2] = 0x00123456;
  // No event is due, so backward branches in the routine keep running. One control entry sets
  // next_event to 0 instead.
  M.next_event = INT64_MAX;
  WW(M.A[0], 7);      // divisor through (a0)
  WW(M.A[0] + 8, 5);  // divisor through 8(a0)
  // The divisor for divu 2(a0,d1.w): the address is A0 + displacement 2 + D1 (3).
  WW(M.A[0] + 2 + 3, 9);
  // The RTE frame at A7: the SR word at 0x20000, then the long PC at 0x20002.
  WW(0x20000, 0x2700);  // an exception frame for RTE: SR, then the PC
  WL(0x20002, 0x1000);
}

// A form pairs a run function with its expected cycle count. The listing only labels a failed
// expectation.
struct Form {
  const char* listing;
  void (*run)();
  int cycles;
};

// The test below checks only the cycles these add, not where they jump.
void jmp_abs_w() { JMP(AbsW(0x1000)); }
void jmp_idx() { JMP(Idx(2, 0, XDw(0))); }
void jmp_pc() { JMP(PcD16(0x1008)); }
void jmp_abs_l() { JMP(AbsL(0x41000)); }
void rts() { RTS(); }
void rte() { RTE(); }

// Each count is the row plus both operands' times. For example, move.l (a0)+,(a1)+ is 4 + 8 + 8 =
// 20, and move.l 4(a0,d1.w),$12345.l is 4 + 14 + 16 = 34.
const Form kForms[] = {
    {"move.b d0,d1", [] { MOVE<B>(Dn(0), Dn(1)); }, 4},
    {"move.w (a0),d1", [] { MOVE<W>(Ind(0), Dn(1)); }, 8},
    {"move.l (a0)+,(a1)+", [] { MOVE<L>(Inc(0), Inc(1)); }, 20},
    {"move.w -(a0),$10(a1)", [] { MOVE<W>(Dec(0), D16(0x10, 1)); }, 18},
    {"move.l 4(a0,d1.w),$12345.l", [] { MOVE<L>(Idx(4, 0, XDw(1)), AbsL(0x12345)); }, 34},
    {"move.b #1,$1000.w", [] { MOVE<B>(Imm(1), AbsW(0x1000)); }, 16},
    {"move.l d16(pc),d0", [] { MOVE<L>(PcD16(0x1000), Dn(0)); }, 16},
    {"move.w a0,-(a7)", [] { MOVE<W>(An(0), Dec(7)); }, 10},
    {"move.l 2(pc,d0.l),-(a1)", [] { MOVE<L>(PcIdx(0x1002, XDl(0)), Dec(1)); }, 28},
    {"movea.w #1,a0", [] { MOVEA<W>(Imm(1), An(0)); }, 8},
    {"movea.l $1000.l,a1", [] { MOVEA<L>(AbsL(0x1000), An(1)); }, 20},
    {"movea.l d0,a2", [] { MOVEA<L>(Dn(0), An(2)); }, 4},
    {"moveq #-1,d0", [] { MOVEQ(-1, Dn(0)); }, 4},
    {"add.w 8(a0),d1", [] { ADD<W>(D16(8, 0), Dn(1)); }, 12},
    {"add.l #5,d0", [] { ADD<L>(Imm(5), Dn(0)); }, 14},
    {"add.w a1,d0", [] { ADD<W>(An(1), Dn(0)); }, 4},
    {"sub.l d0,(a0)", [] { SUB<L>(Dn(0), Ind(0)); }, 16},
    {"and.b d0,-(a1)", [] { AND<B>(Dn(0), Dec(1)); }, 14},
    {"or.l d1,$2000.l", [] { OR<L>(Dn(1), AbsL(0x2000)); }, 24},
    {"or.b (a0)+,d1", [] { OR<B>(Inc(0), Dn(1)); }, 8},
    {"eor.w d0,d1", [] { EOR<W>(Dn(0), Dn(1)); }, 4},
    {"eor.b d0,(a0)+", [] { EOR<B>(Dn(0), Inc(0)); }, 12},
    {"eor.l d0,8(a0)", [] { EOR<L>(Dn(0), D16(8, 0)); }, 20},
    {"cmp.l 2(pc,d0.w),d1", [] { CMP<L>(PcIdx(0x1002, XDw(0)), Dn(1)); }, 20},
    {"cmp.b -(a0),d1", [] { CMP<B>(Dec(0), Dn(1)); }, 10},
    {"cmpm.b (a0)+,(a1)+", [] { CMPM<B>(Inc(0), Inc(1)); }, 8},
    {"cmpm.l (a0)+,(a1)+", [] { CMPM<L>(Inc(0), Inc(1)); }, 14},
    {"adda.l #$100,a0", [] { ADDA<L>(Imm(0x100), An(0)); }, 14},
    {"suba.w (a0),a1", [] { SUBA<W>(Ind(0), An(1)); }, 8},
    {"cmpa.l $1000.w,a0", [] { CMPA<L>(AbsW(0x1000), An(0)); }, 18},
    {"cmpa.w d0,a0", [] { CMPA<W>(Dn(0), An(0)); }, 4},
    {"addi.w #1,d0", [] { ADDI<W>(Imm(1), Dn(0)); }, 8},
    {"addi.l #1,d0", [] { ADDI<L>(Imm(1), Dn(0)); }, 16},
    {"subi.b #1,(a0)", [] { SUBI<B>(Imm(1), Ind(0)); }, 16},
    {"cmpi.l #1,8(a0)", [] { CMPI<L>(Imm(1), D16(8, 0)); }, 24},
    {"cmpi.w #1,d2", [] { CMPI<W>(Imm(1), Dn(2)); }, 8},
    {"andi.w #1,2(a0,d0.w)", [] { ANDI<W>(Imm(1), Idx(2, 0, XDw(0))); }, 22},
    {"ori.l #1,-(a0)", [] { ORI<L>(Imm(1), Dec(0)); }, 22},
    {"eori.b #1,$1000.w", [] { EORI<B>(Imm(1), AbsW(0x1000)); }, 20},
    {"andi.w #$2700,sr", [] { ANDI_SR(0x2700); }, 8},
    {"ori.w #$0700,sr", [] { ORI_SR(0x0700); }, 8},
    {"eori.w #$0001,sr", [] { EORI_SR(0x0001); }, 8},
    {"addq.w #1,d0", [] { ADDQ<W>(1, Dn(0)); }, 4},
    {"addq.l #1,d0", [] { ADDQ<L>(1, Dn(0)); }, 8},
    {"addq.w #1,a0", [] { ADDQ<W>(1, An(0)); }, 8},
    {"subq.l #8,a0", [] { SUBQ<L>(8, An(0)); }, 8},
    {"subq.b #1,(a0)", [] { SUBQ<B>(1, Ind(0)); }, 12},
    {"subq.l #1,$3000.l", [] { SUBQ<L>(1, AbsL(0x3000)); }, 24},
    {"addq.w #2,-(a1)", [] { ADDQ<W>(2, Dec(1)); }, 14},
    {"clr.b d0", [] { CLR<B>(Dn(0)); }, 4},
    {"clr.l d0", [] { CLR<L>(Dn(0)); }, 6},
    {"clr.w (a0)", [] { CLR<W>(Ind(0)); }, 12},
    {"clr.l -(a0)", [] { CLR<L>(Dec(0)); }, 18},
    {"clr.b 2(a0,d1.l)", [] { CLR<B>(Idx(2, 0, XDl(1))); }, 18},
    {"neg.l d0", [] { NEG<L>(Dn(0)); }, 6},
    {"neg.b d0", [] { NEG<B>(Dn(0)); }, 4},
    {"not.w d0", [] { NOT<W>(Dn(0)); }, 4},
    {"not.l d1", [] { NOT<L>(Dn(1)); }, 6},
    {"tst.b d0", [] { TST<B>(Dn(0)); }, 4},
    {"tst.l (a0)", [] { TST<L>(Ind(0)); }, 12},
    {"tst.w $2000.l", [] { TST<W>(AbsL(0x2000)); }, 16},
    {"tst.l -(a1)", [] { TST<L>(Dec(1)); }, 14},
    {"asl.l #8,d0", [] { ASL<L>(8, Dn(0)); }, 24},
    {"lsr.b #1,d0", [] { LSR<B>(1, Dn(0)); }, 8},
    {"asr.w #3,d2", [] { ASR<W>(3, Dn(2)); }, 12},
    {"rol.b #8,d2", [] { ROL<B>(8, Dn(2)); }, 22},
    {"lsl.l #1,d2", [] { LSL<L>(1, Dn(2)); }, 10},
    {"ror.l d1,d0", [] { ROR<L>(Dn(1), Dn(0)); }, 16},
    {"roxl.w d1,d0 (count 63)",
     [] {
       // The count is set inside run because prepare has already set D1 to 3. The expected cost,
       // 14, is the same as for roxr.b with count 3 below.
       M.D[1] = 63;
       ROXL<W>(Dn(1), Dn(0));
     },
     14},
    {"roxr.b d1,d2", [] { ROXR<B>(Dn(1), Dn(2)); }, 14},
    {"btst #3,d0", [] { BTST(Bit(3), Dn(0)); }, 10},
    {"btst d1,d0", [] { BTST(Dn(1), Dn(0)); }, 6},
    {"btst #0,(a0)", [] { BTST(Bit(0), Ind(0)); }, 12},
    {"btst #0,$1000.l", [] { BTST(Bit(0), AbsL(0x1000)); }, 20},
    {"btst #1,4(pc)", [] { BTST(Bit(1), PcD16(0x1004)); }, 16},
    {"bchg #1,d0", [] { BCHG(Bit(1), Dn(0)); }, 14},
    {"bset d1,d0", [] { BSET(Dn(1), Dn(0)); }, 8},
    {"bclr #1,8(a0)", [] { BCLR(Bit(1), D16(8, 0)); }, 20},
    {"bset d1,-(a0)", [] { BSET(Dn(1), Dec(0)); }, 18},
    {"bchg d1,$1000.l", [] { BCHG(Dn(1), AbsL(0x1000)); }, 24},
    {"lea 8(a0),a1", [] { LEA(D16(8, 0), An(1)); }, 8},
    {"lea $1000.l,a0", [] { LEA(AbsL(0x1000), An(0)); }, 12},
    {"lea (a0),a1", [] { LEA(Ind(0), An(1)); }, 4},
    {"lea $1000.w,a2", [] { LEA(AbsW(0x1000), An(2)); }, 8},
    {"lea 6(pc),a3", [] { LEA(PcD16(0x1006), An(3)); }, 8},
    {"pea 2(pc,d0.w)", [] { PEA(PcIdx(0x1002, XDw(0))); }, 22},
    {"pea $1000.w", [] { PEA(AbsW(0x1000)); }, 20},
    {"pea (a0)", [] { PEA(Ind(0)); }, 16},
    {"movem.w d0-d3,-(a7)", [] { MOVEM_ST<W>(Dec(7), REGS(D0, D1, D2, D3)); }, 30},
    {"movem.w (a0)+,d0/a1", [] { MOVEM_LD<W>(Inc(0), REGS(D0, A1)); }, 20},
    {"movem.l 8(a0),d0-d2", [] { MOVEM_LD<L>(D16(8, 0), REGS(D0, D1, D2)); }, 40},
    {"movem.l d0/d1,$1000.l", [] { MOVEM_ST<L>(AbsL(0x1000), REGS(D0, D1)); }, 36},
    {"movem.w (a0),d0-d7/a0-a6", [] { MOVEM_LD<W>(Ind(0), 0x7FFF); }, 72},
    {"mulu.w d1,d0", [] { MULU(Dn(1), Dn(0)); }, 70},
    {"muls.w (a0),d0", [] { MULS(Ind(0), Dn(0)); }, 74},
    {"muls.w $1000.l,d1", [] { MULS(AbsL(0x1000), Dn(1)); }, 82},
    {"divu.w #3,d0", [] { ASSERT_TRUE(tx::divu(Imm(3), Dn(0))); }, 144},
    {"divs.w 8(a0),d2", [] { ASSERT_TRUE(tx::divs(D16(8, 0), Dn(2))); }, 166},
    {"divu.w 2(a0,d1.w),d2", [] { ASSERT_TRUE(tx::divu(Idx(2, 0, XDw(1)), Dn(2))); }, 150},
    {"divu.w #1,d2 (overflow costs the same)",
     [] {
       // The dividend 0x10000000 divided by 1 gives a quotient beyond 16 bits, so V is set. divu
       // still returns true because the divisor is non-zero, and it is charged the same 144 as
       // divu #3,d0.
       M.D[2] = 0x10000000;
       ASSERT_TRUE(tx::divu(Imm(1), Dn(2)));
       ASSERT_EQ(M.V, 1);
     },
     144},
    {"exg d0,d1", [] { EXG(Dn(0), Dn(1)); }, 6},
    {"exg a0,a1", [] { EXG(An(0), An(1)); }, 6},
    {"exg d0,a0", [] { EXG(Dn(0), An(0)); }, 6},
    {"ext.w d0", [] { EXT<W>(Dn(0)); }, 4},
    {"ext.l d0", [] { EXT<L>(Dn(0)); }, 4},
    {"swap d2", [] { SWAP(Dn(2)); }, 4},
    {"nop", [] { NOP(); }, 4},
    {"move.w sr,d0", [] { MOVE_FROM_SR(Dn(0)); }, 4},
    {"move.w sr,$1000.l", [] { MOVE_FROM_SR(AbsL(0x1000)); }, 16},
    {"move.w (a0),sr", [] { MOVE_TO_SR(Ind(0)); }, 8},
    {"move.w 8(a0),sr", [] { MOVE_TO_SR(D16(8, 0)); }, 12},
    {"jmp $1000.w", jmp_abs_w, 16},
    {"jmp 2(a0,d0.w)", jmp_idx, 18},
    {"jmp 8(pc)", jmp_pc, 16},
    {"jmp $41000.l", jmp_abs_l, 20},
    {"rts", rts, 16},
    {"rte", rte, 20},
};

// prepare runs before each form, and the counter starts at 1000. The difference is therefore
// exactly what the form charged.
TEST(KitCost, EachFormAddsItsCostFromTheTable) {
  for (const Form& f : kForms) {
    prepare();
    M.cycles = 1000;
    f.run();
    EXPECT_EQ(M.cycles - 1000, f.cycles) << f.listing;
  }
}

// A routine of branches and calls at fixed addresses, for the costs of the control macros.
void R_001000() {
  // Entering with M.PC set to one of the AT addresses starts the routine at that instruction. Each
  // test entry relies on this.
  ROUTINE(1000, 1016)
  AT(1000) JSR(Ind(0), 1002);                 // jsr (a0)
  AT(1002) JSR(PcIdx(0x1004, XDw(0)), 1006);  // jsr 2(pc,d0.w)
  AT(1006) JSR(AbsW(0x1000), 100A);           // jsr $1000.w
  // When Z is set, the branch leaves the routine with M.PC = 0x2000. Otherwise it falls through to
  // the bra at 0x100C.
  AT(100A) BCC(100A, EQ, 2000);               // beq.w $2000 (leaves the routine when taken)
  AT(100C) BRA(100C, 3000);                   // bra.w $3000
  // DBF decrements the low word of D1 and branches to 0x4000 unless it reached -1. At -1 it falls
  // through past its displacement word to 0x1012.
  AT(100E) DBCC(100E, F, Dn(1), 4000);        // dbf d1,$4000
  AT(1012) BSR(5000, 1014);                   // bsr.b $5000
  // A backward branch returns from the routine with M.PC = 0x100A when an event is due (next_event
  // 0). Otherwise it goes on into the beq.
  AT(1014) BRA(1014, 100A);                   // bra.b $100a (backward: cycle test)
  END_ROUTINE(1016)
}

// One entry point into R_001000: start PC, Z flag, D1, event time, then the expected cycles and
// final PC.
struct Entry {
  const char* what;
  uint32_t pc;
  uint8_t z;
  uint32_t d1;
  int64_t next_event;
  int cycles;
  uint32_t pc_after;
};

TEST(KitCost, ControlMacrosAddTheirCostsWhereverTheyLead) {
  // Sums add each instruction passed through. For example, "beq not taken, then bra" charges 10
  // for the beq and 10 for the bra, ending at 0x3000. The JSR rows are 12 plus the long time of
  // their operand: (a0) 8, d8(PC,Xi) 14, abs.W 12.
  const Entry entries[] = {
      {"jsr (a0)", 0x1000, 0, 0, INT64_MAX, 12 + 8, 0x10000},
      {"jsr 2(pc,d0.w)", 0x1002, 0, 0, INT64_MAX, 12 + 14, 0x1006},
      {"jsr $1000.w", 0x1006, 0, 0, INT64_MAX, 12 + 12, 0x1000},
      {"beq taken", 0x100A, 1, 0, INT64_MAX, 10, 0x2000},
      {"beq not taken, then bra", 0x100A, 0, 0, INT64_MAX, 10 + 10, 0x3000},
      {"dbf looping", 0x100E, 0, 5, INT64_MAX, 10, 0x4000},
      {"dbf running out, then bsr", 0x100E, 0, 0, INT64_MAX, 10 + 18, 0x5000},
      {"bra back to a taken beq", 0x1014, 1, 0, INT64_MAX, 10 + 10, 0x2000},
      {"bra back with an event due", 0x1014, 1, 0, 0, 10, 0x100A},
  };
  for (const Entry& e : entries) {
    prepare();
    M.PC = e.pc;
    M.Z = e.z;
    M.D[1] = e.d1;
    // The counter starts at 500 so the difference is the charge. M.PC selects the starting
    // instruction.
    M.cycles = 500;
    M.next_event = e.next_event;
    // The stack pointer is saved so the JSR entries can check that four bytes were pushed.
    uint32_t sp = M.A[7];
    R_001000();
    EXPECT_EQ(M.cycles - 500, e.cycles) << e.what;
    EXPECT_EQ(M.PC, e.pc_after) << e.what;
    // Only the three JSR entries start below 0x100A. The others push nothing, or, for the bsr, are
    // not checked here.
    if (e.pc < 0x100A) { EXPECT_EQ(M.A[7], sp - 4) << e.what << ": the return address is pushed"; }
  }
}

// D1 = 0xABCD0000 has a zero low word. DBF takes it to 0xFFFF (-1) and keeps the upper word, so
// the loop runs out. Control falls through to the bsr at 0x1012, which pushes 0x1014 and jumps to
// 0x5000.
TEST(KitCost, DbfCountsTheLowWordDownToMinusOne) {
  prepare();
  M.PC = 0x100E;
  M.D[1] = 0xABCD0000;
  R_001000();  // runs out: falls through to the bsr
  EXPECT_EQ(M.D[1], 0xABCDFFFFu);
  EXPECT_EQ(M.PC, 0x5000u);
  // RL reads the long at the new top of stack, which should be the bsr's return address.
  EXPECT_EQ(RL(M.A[7]), 0x1014u);
}

}  // namespace
