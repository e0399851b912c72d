// Line 4 (MOVE to/from SR, CLR, NEG, NOT, TST, EXT, SWAP, PEA, LEA, MOVEM, NOP, JSR, JMP, RTS, RTE),
// line 5 (ADDQ, SUBQ, DBcc) and line 6 (Bcc, BRA, BSR).
//
// The control macros of the kit only work inside a routine whose code positions are fixed at compile
// time; a vector puts its instruction anywhere. So JMP, RTS and RTE run through their macros in small
// functions of their own, and BRA/Bcc/DBcc/BSR/JSR run the pieces their macros are made of: the cost
// from the cost table, tx::test, tx::dbcc_loops, PUSH32 and the target from the operand's addr<4>().
#include "tests/kit_vectors/execute.h"

namespace kv {

using namespace tx;

namespace {

template <class Op>
void jmp_through_macro(Op op) {
  JMP(op);
}
void rts_through_macro() { RTS(); }
void rte_through_macro() { RTE(); }

// Single-operand instructions of one size on a data-alterable operand (CLR, NEG, NOT) or any (TST).
enum class One { Clr, Neg, Not, Tst };

template <One Which>
Outcome one_operand(uint16_t op, Ext& ext) {
  return with_size((op >> 6) & 3, [&](auto size) -> Outcome {
    constexpr int S = decltype(size)::value;
    return with_ea<S>((op >> 3) & 7, op & 7, ext, [&](auto o) -> Outcome {
      using O = decltype(o);
      if constexpr (Which == One::Tst) {
        constexpr const char* why = source_rule(O::kind);
        if constexpr (why != nullptr)
          return skip(why);
        else {
          TST<S>(o);
          return ran();
        }
      } else if constexpr (Which == One::Clr) {
        if constexpr (!data_alterable(O::kind))
          return skip("CLR needs an alterable operand");
        else {
          CLR<S>(o);
          return ran();
        }
      } else {
        if constexpr (O::kind != Ea::Dn)
          return skip("NEG/NOT on memory: the game's code has none");
        else {
          if constexpr (Which == One::Neg)
            NEG<S>(o);
          else
            NOT<S>(o);
          return ran();
        }
      }
    });
  });
}

// MOVEM: the register mask comes first, then the operand's extension words. For -(An) the mask is
// written backwards (bit 0 = A7 ... bit 15 = D0); the kit's list is always bit n = Dn, 8 + n = An.
Outcome movem(uint16_t op, Ext& ext) {
  bool load = op & 0x400;
  int mode = (op >> 3) & 7, reg = op & 7;
  uint16_t mask = uint16_t(ext.word());
  if (mode == 4) {
    uint16_t r = 0;
    for (int i = 0; i < 16; i++)
      if (mask & (1u << i)) r = uint16_t(r | 1u << (15 - i));
    mask = r;
  }
  auto sized = [&](auto size) -> Outcome {
    constexpr int S = decltype(size)::value;
    return with_ea<S>(mode, reg, ext, [&](auto o) -> Outcome {
      using O = decltype(o);
      if (load) {
        if constexpr (O::kind == Ea::Inc || is_control(O::kind)) {
          MOVEM_LD<S>(o, mask);
          return ran();
        }
      } else {
        if constexpr (O::kind == Ea::Dec || (is_control(O::kind) && is_alterable_memory(O::kind))) {
          MOVEM_ST<S>(o, mask);
          return ran();
        }
      }
      return skip("no such MOVEM form");
    });
  };
  return op & 0x40 ? sized(Size<4>{}) : sized(Size<2>{});
}

// Calls f with a control operand (the operands of LEA, PEA, JMP, JSR).
template <class F>
Outcome with_control(uint16_t op, Ext& ext, F&& f) {
  return with_ea<4>((op >> 3) & 7, op & 7, ext, [&](auto o) -> Outcome {
    if constexpr (is_control(decltype(o)::kind))
      return f(o);
    else
      return skip("not a control operand");
  });
}

Outcome line4(uint16_t op, Ext& ext) {
  switch (op) {
    case 0x4E71: NOP(); return ran();
    case 0x4E73:
      if (!M.S) return skip("privileged instruction started in user mode");
      rte_through_macro();
      return ran_control();
    case 0x4E75: rts_through_macro(); return ran_control();
  }
  int reg = op & 7;
  if ((op & 0xFFF8) == 0x4840) {
    SWAP(Dn(reg));
    return ran();
  }
  if ((op & 0xFFF8) == 0x4880) {
    EXT<2>(Dn(reg));
    return ran();
  }
  if ((op & 0xFFF8) == 0x48C0) {
    EXT<4>(Dn(reg));
    return ran();
  }
  if ((op & 0xFFC0) == 0x40C0)
    return with_ea<2>((op >> 3) & 7, reg, ext, [&](auto d) -> Outcome {
      if constexpr (data_alterable(decltype(d)::kind)) {
        MOVE_FROM_SR(d);
        return ran();
      } else
        return skip("MOVE SR needs an alterable destination");
    });
  if ((op & 0xFFC0) == 0x46C0) {
    if (!M.S) return skip("privileged instruction started in user mode");
    return with_ea<2>((op >> 3) & 7, reg, ext, [&](auto s) -> Outcome {
      constexpr const char* why = sr_source_rule(decltype(s)::kind);
      if constexpr (why != nullptr)
        return skip(why);
      else {
        MOVE_TO_SR(s);
        return ran();
      }
    });
  }
  if ((op & 0xFF00) == 0x4200) return one_operand<One::Clr>(op, ext);
  if ((op & 0xFF00) == 0x4400) return one_operand<One::Neg>(op, ext);
  if ((op & 0xFF00) == 0x4600) return one_operand<One::Not>(op, ext);
  if ((op & 0xFF00) == 0x4A00) return one_operand<One::Tst>(op, ext);
  if ((op & 0xFFC0) == 0x4840)
    return with_control(op, ext, [](auto s) -> Outcome {
      PEA(s);
      return ran();
    });
  if ((op & 0xFB80) == 0x4880) return movem(op, ext);
  if ((op & 0xF1C0) == 0x41C0)
    return with_control(op, ext, [&](auto s) -> Outcome {
      LEA(s, An((op >> 9) & 7));
      return ran();
    });
  if ((op & 0xFFC0) == 0x4EC0)
    return with_control(op, ext, [](auto t) -> Outcome {
      jmp_through_macro(t);
      return ran_control();
    });
  if ((op & 0xFFC0) == 0x4E80)
    return with_control(op, ext, [&](auto t) -> Outcome {
      // JSR(op, ret): the cost, the target, the push of the return address, the new PC.
      using T = decltype(t);
      charge(c_JSR<T>());
      uint32_t target = t.template addr<4>();
      PUSH32(ext.pc);
      M.PC = target;
      return ran_control();
    });
  return skip("no template for this line-4 instruction");
}

// Bcc/BRA/BSR: an 8-bit displacement, or 0 and a 16-bit one in the next word; the target is the
// address after the opcode plus the displacement.
Outcome branch(uint16_t op, Ext& ext) {
  uint32_t base = ext.pc;
  uint32_t disp = sext<1>(op & 0xFF);
  if ((op & 0xFF) == 0) disp = sext<2>(ext.word());
  uint32_t target = base + disp, next = ext.pc;
  int cond = (op >> 8) & 15;
  if (cond == 1) {  // BSR
    charge(cost::bsr());
    PUSH32(next);
    M.PC = target;
  } else {  // BRA is the condition T
    charge(cost::branch());
    M.PC = test(Cond(cond)) ? target : next;
  }
  return ran_control();
}

}  // namespace

Outcome execute_misc(uint16_t op, Ext& ext) {
  if (op >> 12 == 4) return line4(op, ext);
  if (op >> 12 == 6) return branch(op, ext);
  // Line 5.
  if (((op >> 6) & 3) == 3) {
    if (((op >> 3) & 7) != 1) return skip("no template: Scc");
    uint32_t base = ext.pc;
    uint32_t target = base + sext<2>(ext.word());
    M.PC = dbcc_loops(Cond((op >> 8) & 15), Dn(op & 7)) ? target : ext.pc;
    return ran_control();
  }
  int n = (op >> 9) & 7;
  if (n == 0) n = 8;
  bool sub = op & 0x100;
  return with_size((op >> 6) & 3, [&](auto size) -> Outcome {
    constexpr int S = decltype(size)::value;
    return with_ea<S>((op >> 3) & 7, op & 7, ext, [&](auto d) -> Outcome {
      constexpr const char* why = quick_rule(S, decltype(d)::kind);
      if constexpr (why != nullptr)
        return skip(why);
      else {
        if (sub)
          SUBQ<S>(n, d);
        else
          ADDQ<S>(n, d);
        return ran();
      }
    });
  });
}

}  // namespace kv
