// Turns the effective-address fields of an opcode into the kit's typed operand objects.
//
// with_ea reads an operand's extension words and calls a generic callable with the operand object of the
// right kind (Dn, An, Ind, ... Imm), so one lambda body serves every addressing mode and the kit's
// templates get instantiated for every operand kind combination. Callables guard the forms the kit does
// not compile with the rule functions below and answer a skip for them.
#pragma once

#include <cstdint>

#include "machine/tx.h"

namespace kv {

// What happened to one vector.
struct Outcome {
  const char* skipped = nullptr;  // why it was not run; nullptr when it ran
  bool sets_pc = false;           // a control-flow instruction: its PC is compared
  bool division = false;          // DIVU or DIVS: overflow is judged by the machine's rule
};
inline Outcome ran() { return {}; }
inline Outcome ran_control() { return {nullptr, true, false}; }
inline Outcome skip(const char* why) { return {why, false, false}; }

// The instruction stream after the opcode word.
struct Ext {
  uint32_t pc;  // address of the next extension word
  uint32_t word() {
    uint32_t w = RW(pc);
    pc += 2;
    return w;
  }
  uint32_t lng() {
    uint32_t hi = word();
    return hi << 16 | word();
  }
  template <int S>
  uint32_t imm() {
    if constexpr (S == 4) return lng();
    if constexpr (S == 2) return word();
    return word() & 0xFF;
  }
};

template <int S>
struct Size {
  static constexpr int value = S;
};

// The standard size field: 0 byte, 1 word, 2 long.
template <class F>
Outcome with_size(int code, F&& f) {
  switch (code) {
    case 0: return f(Size<1>{});
    case 1: return f(Size<2>{});
    case 2: return f(Size<4>{});
  }
  return skip("not a 68000 instruction (size field 3)");
}

// The index word of d8(An,Xi) and d8(PC,Xi): bit 15 An, bits 12-14 the register, bit 11 long.
inline tx::Xi index_of(uint32_t w) {
  int r = (w >> 12) & 7;
  bool is_a = w & 0x8000, is_long = w & 0x800;
  return is_a ? (is_long ? tx::XAl(r) : tx::XAw(r)) : (is_long ? tx::XDl(r) : tx::XDw(r));
}

// Calls f with the operand of effective-address mode/register at size S (S matters for #imm only).
// PC-relative operands are written with the address they reach: the extension word's address plus the
// displacement.
template <int S, class F>
Outcome with_ea(int mode, int reg, Ext& ext, F&& f) {
  using namespace tx;
  switch (mode) {
    case 0: return f(Dn(reg));
    case 1: return f(An(reg));
    case 2: return f(Ind(reg));
    case 3: return f(Inc(reg));
    case 4: return f(Dec(reg));
    case 5: return f(D16(int16_t(ext.word()), reg));
    case 6: {
      uint32_t w = ext.word();
      return f(Idx(int8_t(w), reg, index_of(w)));
    }
    case 7:
      switch (reg) {
        case 0: return f(AbsW(sext<2>(ext.word())));
        case 1: return f(AbsL(ext.lng()));
        case 2: {
          uint32_t base = ext.pc;
          return f(PcD16(base + sext<2>(ext.word())));
        }
        case 3: {
          uint32_t base = ext.pc;
          uint32_t w = ext.word();
          return f(PcIdx(base + sext<1>(w), index_of(w)));
        }
        case 4: return f(Imm(ext.imm<S>()));
      }
  }
  return skip("not a 68000 instruction (addressing mode)");
}

// ---------------------------------------------------------------------------------------------------
// Which forms the kit has. Each rule answers nullptr for a form the kit compiles, else why not; they
// follow the kit's static checks, so a disagreement shows up as a compile error here.

using tx::Ea;

constexpr bool data_alterable(Ea k) { return k == Ea::Dn || tx::is_alterable_memory(k); }

constexpr const char* move_rule(int s, Ea src, Ea dst) {
  if (!data_alterable(dst)) return "MOVE needs an alterable destination";
  if (s == 1 && src == Ea::An) return "byte operation on An";
  return nullptr;
}

constexpr const char* sr_source_rule(Ea src) { return src == Ea::An ? "MOVE An,SR does not exist" : nullptr; }

constexpr const char* alu_rule(tx::Alu op, int s, Ea src, Ea dst) {
  if (dst == Ea::Dn) {
    if (op == tx::Alu::Eor) return src == Ea::Dn && s != 4 ? nullptr : "no cost row: EOR.L Dn,Dn";
    if ((op == tx::Alu::And || op == tx::Alu::Or) && src == Ea::An) return "AND/OR from An does not exist";
    if (s == 1 && src == Ea::An) return "byte operation on An";
    return nullptr;
  }
  if (op == tx::Alu::Cmp || src != Ea::Dn || !tx::is_alterable_memory(dst)) return "no such ALU form";
  return nullptr;
}

constexpr const char* imm_rule(tx::Alu op, Ea dst) {
  if (dst == Ea::Dn) return nullptr;
  if (op == tx::Alu::Cmp) return tx::is_memory(dst) ? nullptr : "CMPI needs Dn or memory";
  return tx::is_alterable_memory(dst) ? nullptr : "not an alterable destination";
}

constexpr const char* quick_rule(int s, Ea dst) {
  if (s == 1 && dst == Ea::An) return "byte operation on An";
  return dst == Ea::Dn || dst == Ea::An || tx::is_alterable_memory(dst) ? nullptr
                                                                        : "not an alterable destination";
}

constexpr const char* bit_rule(tx::BitOp op, Ea bit, Ea dst) {
  if (dst == Ea::Dn) return nullptr;
  if (!tx::is_memory(dst)) return "no cost row: bit operation on an immediate";
  if (op == tx::BitOp::Tst) return bit == Ea::Imm ? nullptr : "no cost row: BTST Dn,<memory>";
  return tx::is_alterable_memory(dst) ? nullptr : "not an alterable destination";
}

constexpr const char* source_rule(Ea src) {  // TST, MULU/MULS, DIVU/DIVS
  return src == Ea::An ? "no form from An (TST An, MUL/DIV An)" : nullptr;
}

}  // namespace kv
