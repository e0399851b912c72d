// Lines 8 (OR, DIVU, DIVS), 9 (SUB, SUBA), B (CMP, CMPA, CMPM, EOR), C (AND, MULU, MULS, EXG) and
// D (ADD, ADDA). Bits 6-8 are the op-mode: 0-2 <ea>,Dn at byte/word/long, 4-6 Dn,<ea>, 3 and 7 the
// word and long address forms (or MUL/DIV on lines 8 and C).
#include "tests/kit_vectors/execute.h"

namespace kv {

using namespace tx;

namespace {

template <Alu Op, int S, class Src, class Dst>
Outcome alu(Src s, Dst d) {
  constexpr const char* why = alu_rule(Op, S, Src::kind, Dst::kind);
  if constexpr (why != nullptr)
    return skip(why);
  else {
    if constexpr (Op == Alu::Add) ADD<S>(s, d);
    if constexpr (Op == Alu::Sub) SUB<S>(s, d);
    if constexpr (Op == Alu::And) AND<S>(s, d);
    if constexpr (Op == Alu::Or) OR<S>(s, d);
    if constexpr (Op == Alu::Eor) EOR<S>(s, d);
    if constexpr (Op == Alu::Cmp) CMP<S>(s, d);
    return ran();
  }
}

template <Alu Op>
Outcome alu_line(uint16_t op, Ext& ext) {
  int reg = (op >> 9) & 7, opmode = (op >> 6) & 7, mode = (op >> 3) & 7, ea = op & 7;
  if (opmode < 3)  // <ea>,Dn
    return with_size(opmode, [&](auto size) -> Outcome {
      constexpr int S = decltype(size)::value;
      return with_ea<S>(mode, ea, ext, [&](auto src) -> Outcome { return alu<Op, S>(src, Dn(reg)); });
    });
  if (opmode == 3 || opmode == 7) {  // ADDA, SUBA, CMPA
    auto addr = [&](auto size) -> Outcome {
      constexpr int S = decltype(size)::value;
      return with_ea<S>(mode, ea, ext, [&](auto src) -> Outcome {
        if constexpr (Op == Alu::Add)
          ADDA<S>(src, An(reg));
        else if constexpr (Op == Alu::Sub)
          SUBA<S>(src, An(reg));
        else if constexpr (Op == Alu::Cmp)
          CMPA<S>(src, An(reg));
        else
          return skip("no address form of AND/OR");
        return ran();
      });
    };
    return opmode == 3 ? addr(Size<2>{}) : addr(Size<4>{});
  }
  // Dn,<ea>
  if constexpr (Op == Alu::Cmp) {  // line B: EOR, or CMPM for mode 1
    if (mode == 1)
      return with_size(opmode - 4, [&](auto size) -> Outcome {
        CMPM<decltype(size)::value>(Inc(ea), Inc(reg));
        return ran();
      });
    return with_size(opmode - 4, [&](auto size) -> Outcome {
      constexpr int S = decltype(size)::value;
      return with_ea<S>(mode, ea, ext, [&](auto dst) -> Outcome { return alu<Alu::Eor, S>(Dn(reg), dst); });
    });
  } else {
    if (mode < 2) return skip("no template: ABCD/SBCD/ADDX/SUBX");
    return with_size(opmode - 4, [&](auto size) -> Outcome {
      constexpr int S = decltype(size)::value;
      return with_ea<S>(mode, ea, ext, [&](auto dst) -> Outcome { return alu<Op, S>(Dn(reg), dst); });
    });
  }
}

// MULU, MULS, DIVU, DIVS <ea>,Dn: a word source.
Outcome mul_div(uint16_t op, Ext& ext) {
  bool is_signed = op & 0x100, is_div = (op >> 12) == 8;
  Dn d((op >> 9) & 7);
  Outcome out = with_ea<2>((op >> 3) & 7, op & 7, ext, [&](auto src) -> Outcome {
    using Src = decltype(src);
    constexpr const char* why = source_rule(Src::kind);
    if constexpr (why != nullptr)
      return skip(why);
    else {
      if (!is_div) {
        if (is_signed)
          MULS(src, d);
        else
          MULU(src, d);
        return ran();
      }
      // The DIVU/DIVS macros run these and, on a zero divisor, raise exception 5 with PC at the
      // instruction.
      bool ok = is_signed ? tx::divs(src, d) : tx::divu(src, d);
      if (!ok) rt_exception(5);
      return ran();
    }
  });
  out.division = is_div && !out.skipped;
  return out;
}

}  // namespace

Outcome execute_alu(uint16_t op, Ext& ext) {
  int opmode = (op >> 6) & 7, mode = (op >> 3) & 7;
  switch (op >> 12) {
    case 0x8:
      if (opmode == 3 || opmode == 7) return mul_div(op, ext);
      return alu_line<Alu::Or>(op, ext);
    case 0x9: return alu_line<Alu::Sub>(op, ext);
    case 0xB: return alu_line<Alu::Cmp>(op, ext);
    case 0xC:
      if (opmode == 3 || opmode == 7) return mul_div(op, ext);
      if (opmode == 5 && mode == 0) {
        EXG(Dn((op >> 9) & 7), Dn(op & 7));
        return ran();
      }
      if (opmode == 5 && mode == 1) {
        EXG(An((op >> 9) & 7), An(op & 7));
        return ran();
      }
      if (opmode == 6 && mode == 1) {
        EXG(Dn((op >> 9) & 7), An(op & 7));
        return ran();
      }
      return alu_line<Alu::And>(op, ext);
    case 0xD: return alu_line<Alu::Add>(op, ext);
  }
  return skip("no template for this opcode line");
}

}  // namespace kv
