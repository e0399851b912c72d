// Assembly lines and the kit calls the translator makes of them: every row of the machine's cost table,
// each way control leaves a routine, the I/O test, names for addresses and the hook directive. In the
// expected statements `@` stands for the instruction's own address and `#` for the next instruction's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/translator/assemble.h"

namespace {

struct Row {
  const char* line;
  const char* call;
};

// One region at $40008; no register is loaded with a chip address, so nothing carries the I/O test.
const Row kCostRows[] = {
    {"move.l d0,-(a7)", "AT(@) MOVE<L>(Dn(0), Dec(7));"},
    {"movea.w (a0),a1", "AT(@) MOVEA<W>(Ind(0), An(1));"},
    {"move.w #0x2700,sr", "AT(@) MOVE_TO_SR(Imm(0x2700));"},
    {"move.w sr,-(a7)", "AT(@) MOVE_FROM_SR(Dec(7));"},
    {"move.l #1,d0", "AT(@) MOVE<L>(Imm(0x1), Dn(0));"},
    {"moveq #-56,d1", "AT(@) MOVEQ(-56, Dn(1));"},
    {"add.l d3,d2", "AT(@) ADD<L>(Dn(3), Dn(2));"},
    {"sub.w 4(a0),d1", "AT(@) SUB<W>(D16(0x4, 0), Dn(1));"},
    {"and.b (a1)+,d0", "AT(@) AND<B>(Inc(1), Dn(0));"},
    {"or.w -(a2),d3", "AT(@) OR<W>(Dec(2), Dn(3));"},
    {"cmp.l 0x40008,d4", "AT(@) CMP<L>(AbsL(addr::R_040008), Dn(4));"},
    {"move.b 8(pc,d0.w),d1", "AT(@) MOVE<B>(PcIdx(0x@+a, XDw(0)), Dn(1));"},
    {"cmpm.b (a0)+,(a1)+", "AT(@) CMPM<B>(Inc(0), Inc(1));"},
    {"adda.w d0,a0", "AT(@) ADDA<W>(Dn(0), An(0));"},
    {"suba.l a1,a2", "AT(@) SUBA<L>(An(1), An(2));"},
    {"cmpa.l #0x1000,a3", "AT(@) CMPA<L>(Imm(0x1000), An(3));"},
    {"add.w d0,(a1)", "AT(@) ADD<W>(Dn(0), Ind(1));"},
    {"eor.l d1,8(a2)", "AT(@) EOR<L>(Dn(1), D16(0x8, 2));"},
    {"eor.w d0,d1", "AT(@) EOR<W>(Dn(0), Dn(1));"},
    {"addi.l #0x30d40,d0", "AT(@) ADDI<L>(Imm(0x30D40), Dn(0));"},
    {"andi.w #0xf8ff,sr", "AT(@) ANDI_SR(0xF8FF);"},
    {"ori.w #0x700,sr", "AT(@) ORI_SR(0x700);"},
    {"eori.w #1,sr", "AT(@) EORI_SR(0x1);"},
    {"cmpi.b #1,0x47c5b", "AT(@) CMPI<B>(Imm(0x1), AbsL(0x47C5B));"},
    {"subi.w #3,2(a0,d1.l)", "AT(@) SUBI<W>(Imm(0x3), Idx(0x2, 0, XDl(1)));"},
    {"ori.b #0x80,-2(a3,a4.w)", "AT(@) ORI<B>(Imm(0x80), Idx(-0x2, 3, XAw(4)));"},
    {"addq.l #1,d0", "AT(@) ADDQ<L>(1, Dn(0));"},
    {"subq.w #2,a0", "AT(@) SUBQ<W>(2, An(0));"},
    {"addq.b #8,(a0)", "AT(@) ADDQ<B>(8, Ind(0));"},
    {"clr.w d0", "AT(@) CLR<W>(Dn(0));"},
    {"clr.l 0x1000.w", "AT(@) CLR<L>(AbsW(0x1000));"},
    {"neg.w d1", "AT(@) NEG<W>(Dn(1));"},
    {"not.b d2", "AT(@) NOT<B>(Dn(2));"},
    {"tst.b d0", "AT(@) TST<B>(Dn(0));"},
    {"tst.l 0x7ffe.w", "AT(@) TST<L>(AbsW(0x7FFE));"},
    {"asl.w #4,d1", "AT(@) ASL<W>(4, Dn(1));"},
    {"asr.l #8,d2", "AT(@) ASR<L>(8, Dn(2));"},
    {"lsl.b #1,d3", "AT(@) LSL<B>(1, Dn(3));"},
    {"lsr.w d0,d4", "AT(@) LSR<W>(Dn(0), Dn(4));"},
    {"rol.l d1,d5", "AT(@) ROL<L>(Dn(1), Dn(5));"},
    {"ror.w #2,d6", "AT(@) ROR<W>(2, Dn(6));"},
    {"roxl.b #3,d7", "AT(@) ROXL<B>(3, Dn(7));"},
    {"roxr.l d2,d0", "AT(@) ROXR<L>(Dn(2), Dn(0));"},
    {"btst #6,d0", "AT(@) BTST(Bit(6), Dn(0));"},
    {"btst d1,d2", "AT(@) BTST(Dn(1), Dn(2));"},
    {"btst #3,(a0)", "AT(@) BTST(Bit(3), Ind(0));"},
    {"bchg #1,4(a0)", "AT(@) BCHG(Bit(1), D16(0x4, 0));"},
    {"bset d1,d2", "AT(@) BSET(Dn(1), Dn(2));"},
    {"bclr d1,(a0)", "AT(@) BCLR(Dn(1), Ind(0));"},
    {"beq.w 0x42000", "AT(@) BCC(@, EQ, 42000);"},
    {"bne.w R_040008", "AT(@) BCC(@, NE, 40008);"},
    {"bra.w 0x42000", "AT(@) BRA(@, 42000);"},
    {"dbf d0,R_040008", "AT(@) DBCC(@, F, Dn(0), 40008);"},
    {"dbra d1,R_040008", "AT(@) DBCC(@, F, Dn(1), 40008);"},
    {"dbne d2,R_041000", "AT(@) DBCC(@, NE, Dn(2), 41000);"},
    {"bsr.w 0x42000", "AT(@) BSR(42000, #);"},
    {"bsr.w R_040008", "AT(@) BSR(40008, #);"},
    {"jsr 0x42000", "AT(@) JSR(AbsL(0x42000), #);"},
    {"jsr R_040008.l", "AT(@) JSR(AbsL(addr::R_040008), #);"},
    {"jsr R_040008(pc)", "AT(@) JSR(PcD16(addr::R_040008), #);"},
    {"jsr -0x198(a6)", "AT(@) JSR(D16(-0x198, 6), #);"},
    {"jmp (a5)", "AT(@) JMP(Ind(5));"},
    {"jmp 0x42000", "AT(@) JMP(AbsL(0x42000));"},
    {"lea (a0,d0.w),a1", "AT(@) LEA(Idx(0x0, 0, XDw(0)), An(1));"},
    {"pea 0x42000", "AT(@) PEA(AbsL(0x42000));"},
    {"movem.l d0-d7/a0-a6,-(a7)",
     "AT(@) MOVEM_ST<L>(Dec(7), REGS(D0, D1, D2, D3, D4, D5, D6, D7, A0, A1, A2, A3, A4, A5, A6));"},
    {"movem.w (a7)+,d0/a1", "AT(@) MOVEM_LD<W>(Inc(7), REGS(D0, A1));"},
    {"movem.l d1,8(a0)", "AT(@) MOVEM_ST<L>(D16(0x8, 0), REGS(D1));"},
    {"mulu.w #7,d5", "AT(@) MULU(Imm(0x7), Dn(5));"},
    {"muls.w d1,d2", "AT(@) MULS(Dn(1), Dn(2));"},
    {"divu.w d7,d0", "AT(@) DIVU(@, Dn(7), Dn(0));"},
    {"divs.w (a0),d1", "AT(@) DIVS(@, Ind(0), Dn(1));"},
    {"exg d0,d1", "AT(@) EXG(Dn(0), Dn(1));"},
    {"exg a0,a1", "AT(@) EXG(An(0), An(1));"},
    {"exg d2,a3", "AT(@) EXG(Dn(2), An(3));"},
    {"ext.w d0", "AT(@) EXT<W>(Dn(0));"},
    {"ext.l d1", "AT(@) EXT<L>(Dn(1));"},
    {"swap d2", "AT(@) SWAP(Dn(2));"},
    {"nop", "AT(@) NOP();"},
    {"move.w g_low,d0", "AT(@) MOVE<W>(AbsW(addr::g_low), Dn(0));"},
    {"move.w d1,g_high", "AT(@) MOVE<W>(Dn(1), AbsL(addr::g_high));"},
    {"movea.l #g_high,a0", "AT(@) MOVEA<L>(Imm(addr::g_high), An(0));"},
    {"rte", "AT(@) RTE();"},
    {"rts", "AT(@) RTS();"},
};

// A second region: the registers it loads with chip or OS addresses make every access through them an
// I/O-tested instruction, before and after the load.
const Row kIoRows[] = {
    {"move.w (a0),d1", "ATIO(@) MOVE<W>(Ind(0), Dn(1));"},
    {"lea 0xdff000,a0", "AT(@) LEA(AbsL(0xDFF000), An(0));"},
    {"move.w d0,0x9c(a0)", "ATIO(@) MOVE<W>(Dn(0), D16(0x9C, 0));"},
    {"movea.l a0,a2", "AT(@) MOVEA<L>(An(0), An(2));"},
    {"move.w d0,(a2)", "AT(@) MOVE<W>(Dn(0), Ind(2));"},
    {"btst #6,0xbfe001", "ATIO(@) BTST(Bit(6), AbsL(0xBFE001));"},
    {"move.w d0,0xdff09c", "ATIO(@) MOVE<W>(Dn(0), AbsL(0xDFF09C));"},
    {"tst.b 0xdc0000", "ATIO(@) TST<B>(AbsL(0xDC0000));"},
    {"tst.b 0xde0000", "AT(@) TST<B>(AbsL(0xDE0000));"},
    {"movea.l #0xf01000,a1", "AT(@) MOVEA<L>(Imm(0xF01000), An(1));"},
    {"jsr (a1)", "ATIO(@) JSR(Ind(1), #);"},
    {"jmp 4(a1)", "ATIO(@) JMP(D16(0x4, 1));"},
    {"lea 0x41000,a3", "AT(@) LEA(AbsL(addr::R_041000), An(3));"},
    {"lea R_041000(pc),a5", "AT(@) LEA(PcD16(addr::R_041000), An(5));"},
    {"tst.w (a3)", "AT(@) TST<W>(Ind(3));"},
    {"movea.w #0xf000,a4", "AT(@) MOVEA<W>(Imm(0xF000), An(4));"},
    {"tst.w (a4)", "AT(@) TST<W>(Ind(4));"},
    {"rts", "AT(@) RTS();"},
};

std::string source(const char* label, const Row* rows, size_t n, uint32_t at) {
  char head[64];
  snprintf(head, sizeof head, "\tat\t0x%x\n%s:\n", at, label);
  std::string s = head;
  for (size_t k = 0; k < n; k++) s += std::string("\t") + rows[k].line + "\n";
  return s;
}

// Replaces @ with the statement's own AT address, @+a with the address $A past it, and # with the next
// statement's.
std::string expected(const Row& r, const std::string& at, const std::string& next) {
  std::string out;
  for (const char* p = r.call; *p; p++) {
    if (p[0] == '@' && p[1] == '+') {
      char b[16];
      snprintf(b, sizeof b, "%lX",
               std::stoul(at, nullptr, 16) + std::stoul(std::string(1, p[2]), nullptr, 16));
      out += b;
      p += 2;
    } else if (*p == '@')
      out += at;
    else if (*p == '#')
      out += next;
    else
      out += *p;
  }
  return out;
}

std::string at_of(const std::string& stmt) {
  size_t a = stmt.find('('), b = stmt.find(')');
  return a == std::string::npos || b == std::string::npos ? "" : stmt.substr(a + 1, b - a - 1);
}

void check_rows(const txl::Output& out, const std::string& file, const Row* rows, size_t n,
                const std::string& end) {
  for (size_t k = 0; k < n; k++) {
    std::string got = tt::statement(out, file, int(k) + 3);
    std::string next = k + 1 < n ? at_of(tt::statement(out, file, int(k) + 4)) : end;
    EXPECT_EQ(got, expected(rows[k], at_of(got), next)) << rows[k].line;
  }
}

TEST(KitCalls, EveryCostTableRowExitKindAndIoCase) {
  std::map<std::string, std::string> files;
  files["game/t/globals.inc"] = "\tglobal\tg_low, 0x1234, 2\n\tglobal\tg_high, 0x60000, 2\n";
  files["game/t/code.s"] = source("R_040008", kCostRows, std::size(kCostRows), 0x40008);
  files["game/t/io.s"] = source("R_041000", kIoRows, std::size(kIoRows), 0x41000);
  txl::Output out = tt::assemble(files);
  ASSERT_TRUE(out.errors.empty()) << out.errors[0];
  ASSERT_EQ(out.regions.size(), 2u);
  char end[16];
  snprintf(end, sizeof end, "%X", out.regions[0].end);
  check_rows(out, "game/t/code.s", kCostRows, std::size(kCostRows), end);
  snprintf(end, sizeof end, "%X", out.regions[1].end);
  check_rows(out, "game/t/io.s", kIoRows, std::size(kIoRows), end);
  // Regions end where the next file's placement begins.
  EXPECT_EQ(out.regions[1].start, 0x41000u);
  EXPECT_EQ(out.regions[0].end, 0x41000u - (0x41000u - out.regions[0].end));
  EXPECT_NE(out.routines["game/t/io.s"].find("ROUTINE(41000, " + std::string(end) + ")"), std::string::npos);
}

// The data fix reads the registers the closing MOVEM restores: the hook runs before the instruction's
// effect, while they are still on the stack.
TEST(KitCalls, TheHookDirectiveCallsItsHookBeforeTheInstructionsEffect) {
  std::map<std::string, std::string> files;
  files["game/t/code.s"] =
      "\tat\t0x40008\nR_040008:\n\tmovem.l (a7)+,d0-d7/a0-a6\n|@ call hook_fix_l6\n\trts\n";
  txl::Output out = tt::assemble(files);
  ASSERT_TRUE(out.errors.empty()) << out.errors[0];
  EXPECT_EQ(tt::statement(out, "game/t/code.s", 3),
            "AT(40008) hook_fix_l6(); "
            "MOVEM_LD<L>(Inc(7), REGS(D0, D1, D2, D3, D4, D5, D6, D7, A0, A1, A2, A3, A4, A5, A6));");
  EXPECT_EQ(tt::statement(out, "game/t/code.s", 5), "AT(4000C) RTS();");
  EXPECT_NE(out.routines["game/t/code.s"].find("#include \"os/hle.h\""), std::string::npos);
}

// A check runs at its instruction's start, before the instruction, also when a branch comes back to it;
// a label line may stand between the check and its instruction.
TEST(KitCalls, TheCheckDirectiveGuardsTheInstructionAfterIt) {
  std::map<std::string, std::string> files;
  files["game/t/code.s"] =
      "\tat\t0x40008\nR_040008:\n|@ check check_eval_push\n\tmove.w d7,-(a4)\n\tbra.b 1f\n\tnop\n"
      "|@ check check_eval_pop\n1:\n|@ check check_eval_push\n\tmove.w (a4)+,d6\n\tdbra d1,1b\n\trts\n";
  txl::Output out = tt::assemble(files);
  ASSERT_TRUE(out.errors.empty()) << out.errors[0];
  EXPECT_EQ(tt::statement(out, "game/t/code.s", 4),
            "AT(40008) if (!check_eval_push(0x40008)) TX_LEAVE(0x40008); MOVE<W>(Dn(7), Dec(4));");
  EXPECT_EQ(tt::statement(out, "game/t/code.s", 6), "AT(4000C) NOP();");
  EXPECT_EQ(tt::statement(out, "game/t/code.s", 10),
            "AT(4000E) if (!check_eval_pop(0x4000E)) TX_LEAVE(0x4000E); "
            "if (!check_eval_push(0x4000E)) TX_LEAVE(0x4000E); MOVE<W>(Inc(4), Dn(6));");
  EXPECT_EQ(tt::statement(out, "game/t/code.s", 12), "AT(40014) RTS();");
  EXPECT_NE(out.routines["game/t/code.s"].find("#include \"game/interpreter/eval_stack.h\""),
            std::string::npos);
}

// A routine entered with a chip address in a register (a handler that its caller hands $DFF000 in A0)
// says so once before its first instruction: every access through that register is then I/O-tested, the
// other registers' accesses are not.
TEST(KitCalls, TheChipsDirectiveMarksARegisterThatEntersWithAChipAddress) {
  std::map<std::string, std::string> files;
  files["game/t/code.s"] =
      "\tat\t0x40008\nR_040008:\n|@ chips a0\n\tmove.w d0,0x9c(a0)\n\tmove.w d0,(a1)\n\trts\n"
      "\tat\t0x40100\nR_040100:\n\tmove.w d0,0x9c(a0)\n\trts\n";
  txl::Output out = tt::assemble(files);
  ASSERT_TRUE(out.errors.empty()) << out.errors[0];
  EXPECT_EQ(tt::statement(out, "game/t/code.s", 4), "ATIO(40008) MOVE<W>(Dn(0), D16(0x9C, 0));");
  EXPECT_EQ(tt::statement(out, "game/t/code.s", 5), "AT(4000C) MOVE<W>(Dn(0), Ind(1));");
  // The mark belongs to its own region only.
  EXPECT_EQ(tt::statement(out, "game/t/code.s", 9), "AT(40100) MOVE<W>(Dn(0), D16(0x9C, 0));");
}

}  // namespace
