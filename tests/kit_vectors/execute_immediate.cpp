// Line 0: ORI/ANDI/SUBI/ADDI/EORI/CMPI #x,<ea>, ORI/ANDI/EORI #x,SR, and the bit operations BTST, BCHG,
// BCLR, BSET with the bit number in Dn (bit 8 set) or in an extension word (bits 8-11 = 1000).
#include "tests/kit_vectors/execute.h"

namespace kv {

using namespace tx;

namespace {

template <BitOp Op, class Bit>
Outcome bit_op(Bit b, int mode, int reg, Ext& ext) {
  return with_ea<1>(mode, reg, ext, [&](auto dst) -> Outcome {
    using Dst = decltype(dst);
    constexpr const char* why = bit_rule(Op, Bit::kind, Dst::kind);
    if constexpr (why != nullptr)
      return skip(why);
    else {
      if constexpr (Op == BitOp::Tst) BTST(b, dst);
      if constexpr (Op == BitOp::Chg) BCHG(b, dst);
      if constexpr (Op == BitOp::Clr) BCLR(b, dst);
      if constexpr (Op == BitOp::Set) BSET(b, dst);
      return ran();
    }
  });
}

template <class Bit>
Outcome bit_family(uint16_t op, Bit b, Ext& ext) {
  int mode = (op >> 3) & 7, reg = op & 7;
  switch ((op >> 6) & 3) {
    case 0: return bit_op<BitOp::Tst>(b, mode, reg, ext);
    case 1: return bit_op<BitOp::Chg>(b, mode, reg, ext);
    case 2: return bit_op<BitOp::Clr>(b, mode, reg, ext);
  }
  return bit_op<BitOp::Set>(b, mode, reg, ext);
}

template <Alu Op>
Outcome immediate(uint16_t op, Ext& ext) {
  return with_size((op >> 6) & 3, [&](auto size) -> Outcome {
    constexpr int S = decltype(size)::value;
    Imm i(ext.imm<S>());
    return with_ea<S>((op >> 3) & 7, op & 7, ext, [&](auto dst) -> Outcome {
      using Dst = decltype(dst);
      constexpr const char* why = imm_rule(Op, Dst::kind);
      if constexpr (why != nullptr)
        return skip(why);
      else {
        if constexpr (Op == Alu::Or) ORI<S>(i, dst);
        if constexpr (Op == Alu::And) ANDI<S>(i, dst);
        if constexpr (Op == Alu::Sub) SUBI<S>(i, dst);
        if constexpr (Op == Alu::Add) ADDI<S>(i, dst);
        if constexpr (Op == Alu::Eor) EORI<S>(i, dst);
        if constexpr (Op == Alu::Cmp) CMPI<S>(i, dst);
        return ran();
      }
    });
  });
}

}  // namespace

Outcome execute_immediate(uint16_t op, Ext& ext) {
  // To the status register: privileged. The machine has no privilege check, so a vector that starts in
  // user mode (where the chip takes a privilege exception) says nothing about the kit.
  if (op == 0x007C || op == 0x027C || op == 0x0A7C) {
    if (!M.S) return skip("privileged instruction started in user mode");
    uint16_t v = uint16_t(ext.word());
    if (op == 0x007C) ORI_SR(v);
    if (op == 0x027C) ANDI_SR(v);
    if (op == 0x0A7C) EORI_SR(v);
    return ran();
  }
  if (op == 0x003C || op == 0x023C || op == 0x0A3C) return skip("no template: ORI/ANDI/EORI to CCR");
  if (op & 0x100) {
    if (((op >> 3) & 7) == 1) return skip("no template: MOVEP");
    return bit_family(op, Dn((op >> 9) & 7), ext);
  }
  if ((op & 0x0F00) == 0x0800) return bit_family(op, Imm(ext.word() & 0xFF), ext);
  switch ((op >> 9) & 7) {
    case 0: return immediate<Alu::Or>(op, ext);
    case 1: return immediate<Alu::And>(op, ext);
    case 2: return immediate<Alu::Sub>(op, ext);
    case 3: return immediate<Alu::Add>(op, ext);
    case 5: return immediate<Alu::Eor>(op, ext);
    case 6: return immediate<Alu::Cmp>(op, ext);
  }
  return skip("not a 68000 instruction (line 0)");
}

}  // namespace kv
