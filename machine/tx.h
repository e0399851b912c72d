// The kit every translated routine is written with.
//
// A routine is written as the 68000 instructions it stands for, one line per instruction:
//
//   void R_041144() {
//     ROUTINE(41144, 41162)
//     AT(41144) JSR(AbsL(0x41310), 4114A);       // jsr $41310.l
//     AT(4114A) TST<B>(Dn(0));                   // tst.b d0
//     AT(4114C) BCC(4114C, EQ, 41144);           // beq.b $41144
//     ...
//     AT(41160) RTS();                           // rts
//     END_ROUTINE(41162)
//   }
//
// Code positions in the control macros (AT, ATIO, branch sources and targets, return addresses,
// END_ROUTINE) are written as bare hexadecimal digits, like a listing; operand values are C++ values.
//
// The kit supplies what every routine must do:
// - Entry check: the routine switches on the 24-bit PC; every instruction start is a case, anything else
//   stops the machine through rt_bad_pc.
// - Costs: operands are typed (Dn, An, Ind, Inc, Dec, D16, Idx, AbsW, AbsL, PcD16, PcIdx, Imm) and know their
//   effective-address time; each instruction adds its cost, from one function per row of the machine's
//   cost table, before its effect. Forms the table has no row for do not compile.
// - Effects: every instruction does exactly what the 68000 does, with every condition code; memory goes
//   through RB..WL (24-bit masking and the I/O page test on every access); byte-size (A7)+ and -(A7) step
//   by 2; a read-modify-write resolves its address once.
// - Exits: a branch to a target inside the routine continues there (taken backward branches first run the
//   cycle test); one outside stores the target in PC and returns; JSR/BSR push the return address and
//   return; RTS/RTE/JMP return. ATIO marks an instruction that can reach the chips: it returns to the
//   dispatcher first when an event is due, with PC at that instruction.
// - No state crosses instructions: each instruction is one call or one block.
// - Checked numbers: register numbers (0-7), displacements, MOVEQ's byte (-128..127), ADDQ/SUBQ and shift
//   counts (1-8) and bit numbers (0-31) written as literals are checked at compile time: `Dn(8)`,
//   `MOVEQ(200, Dn(0))` or `ASL<W>(9, Dn(1))` do not compile. Code that has these numbers only at run time
//   (the reference-vector tests) builds its operands with the checked factories `Dn::at(n)`,
//   `SByte::at(v)`, `Count::at(n)` ... instead.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <type_traits>

#include "machine/costs.h"
#include "machine/cpu.h"
#include "machine/runtime.h"

namespace tx {

constexpr int B = 1, W = 2, L = 4;

template <int S>
constexpr uint32_t mask = S == 1   ? 0xFFu
                          : S == 2 ? 0xFFFFu
                                   : 0xFFFFFFFFu;
template <int S>
constexpr uint32_t sign = S == 1   ? 0x80u
                          : S == 2 ? 0x8000u
                                   : 0x80000000u;
template <int S>
constexpr int bits = S * 8;

// Sign-extends the low S bytes of v to 32 bits.
template <int S>
constexpr uint32_t sext(uint32_t v) {
  if constexpr (S == 1) return uint32_t(int32_t(int8_t(uint8_t(v))));
  if constexpr (S == 2) return uint32_t(int32_t(int16_t(uint16_t(v))));
  return v;
}

// ---------------------------------------------------------------------------------------------------
// Effective-address kinds and their times.

enum class Ea { Dn, An, Ind, Inc, Dec, D16, Idx, AbsW, AbsL, PcD16, PcIdx, Imm, Sr };

// Time of an operand: byte or word column for sizes 1 and 2, long column for 4.
constexpr int ea_time(Ea k, int size) {
  bool l = size == 4;
  switch (k) {
    case Ea::Dn:
    case Ea::An:
    case Ea::Sr: return 0;
    case Ea::Ind:
    case Ea::Inc: return l ? 8 : 4;
    case Ea::Dec: return l ? 10 : 6;
    case Ea::D16:
    case Ea::AbsW:
    case Ea::PcD16: return l ? 12 : 8;
    case Ea::Idx:
    case Ea::PcIdx: return l ? 14 : 10;
    case Ea::AbsL: return l ? 16 : 12;
    case Ea::Imm: return l ? 8 : 4;
  }
  return 0;
}

constexpr bool is_memory(Ea k) { return k != Ea::Dn && k != Ea::An && k != Ea::Imm && k != Ea::Sr; }
// Memory the instruction may write (PC-relative operands are read-only).
constexpr bool is_alterable_memory(Ea k) { return is_memory(k) && k != Ea::PcD16 && k != Ea::PcIdx; }
// Control addressing: the operands JMP, JSR, LEA and PEA take.
constexpr bool is_control(Ea k) {
  return k == Ea::Ind || k == Ea::D16 || k == Ea::Idx || k == Ea::AbsW || k == Ea::AbsL || k == Ea::PcD16 ||
         k == Ea::PcIdx;
}

// ---------------------------------------------------------------------------------------------------
// The cost table: one function per row. ea(x) is the time of x at the instruction's size, ea.w(x) the
// byte-or-word column and ea.l(x) the long column.

namespace cost {
constexpr int move(int s, Ea src, Ea dst) { return 4 + ea_time(src, s) + ea_time(dst, s); }  // also SR forms
constexpr int moveq() { return 4; }
constexpr int alu_to_dn(int s, Ea src) {
  return (s == 4 ? 6 : 4) + ea_time(src, s);
}  // ADD SUB AND OR CMP; CMPM
constexpr int alu_to_an(int s, Ea src) { return (s == 4 ? 6 : 4) + ea_time(src, s); }  // ADDA SUBA CMPA
constexpr int alu_to_mem(int s, Ea dst) { return 8 + ea_time(dst, s); }  // ADD SUB AND OR EOR to memory
constexpr int eor_dn_dn() { return 4; }                                  // byte or word only
constexpr int imm_to_dn(int s) { return s == 4 ? 16 : 8; }               // ADDI..CMPI to Dn or to SR
constexpr int imm_to_mem(int s, Ea dst) { return 12 + ea_time(dst, s); }
constexpr int quick(int s, Ea dst) {  // ADDQ SUBQ
  return dst == Ea::Dn ? (s == 4 ? 8 : 4) : dst == Ea::An ? 8 : 8 + ea_time(dst, s);
}
constexpr int clr_neg_not_dn(int s) { return s == 4 ? 6 : 4; }
constexpr int clr_mem(int s, Ea dst) { return 8 + ea_time(dst, s); }
constexpr int tst(int s, Ea op) { return 4 + ea_time(op, s); }
constexpr int shift_imm(int s, int n) { return (s == 4 ? 8 : 6) + 2 * n; }
constexpr int shift_reg(int s) { return s == 4 ? 16 : 14; }
constexpr int btst_imm_dn() { return 10; }
constexpr int btst_dn_dn() { return 6; }
constexpr int btst_imm_mem(Ea k) { return 8 + ea_time(k, 2); }
constexpr int bchg_imm_dn() { return 14; }  // BCHG BSET BCLR
constexpr int bchg_dn_dn() { return 8; }
constexpr int bchg_mem(Ea k) { return 12 + ea_time(k, 2); }
constexpr int branch() { return 10; }  // Bcc BRA, taken or not
constexpr int dbcc() { return 10; }
constexpr int bsr() { return 18; }
constexpr int jmp(Ea k) { return 4 + ea_time(k, 4); }
constexpr int jsr(Ea k) { return 12 + ea_time(k, 4); }
constexpr int lea(Ea k) { return ea_time(k, 2); }
constexpr int pea(Ea k) { return 12 + ea_time(k, 2); }
constexpr int rts() { return 16; }
constexpr int rte() { return 20; }
constexpr int movem(int s, Ea mem, int nregs) { return 8 + ea_time(mem, 2) + (s == 4 ? 8 : 4) * nregs; }
constexpr int mul(Ea src) { return 70 + ea_time(src, 2); }
constexpr int divu(Ea src) { return 140 + ea_time(src, 2); }
constexpr int divs(Ea src) { return 158 + ea_time(src, 2); }
constexpr int exg() { return 6; }
constexpr int ext_swap_nop() { return 4; }
}  // namespace cost

inline void charge(int c) { M.cycles += c; }

// ---------------------------------------------------------------------------------------------------
// Operands. Memory operands resolve their address once per instruction (with the (An)+ / -(An) step);
// an instruction then reads and writes that address.

template <int S>
inline uint32_t rd(uint32_t a) {
  if constexpr (S == 1) return RB(a);
  if constexpr (S == 2) return RW(a);
  return RL(a);
}

template <int S>
inline void wr(uint32_t a, uint32_t v) {
  if constexpr (S == 1) WB(a, v);
  if constexpr (S == 2) WW(a, v);
  if constexpr (S == 4) WL(a, v);
}

// Range checks of the numbers an instruction encodes. In a constant evaluation (the operand constructors
// are consteval) a failing check is a compile error that names the rule; the run-time factories `at`
// stop the program instead, since their callers decode the numbers from instruction words.
namespace check {
constexpr int in(int v, int lo, int hi, const char* rule) {
  if (v < lo || v > hi) throw rule;  // not a constant expression: the literal does not compile
  return v;
}
inline int at(int v, int lo, int hi) {
  if (v < lo || v > hi) std::abort();
  return v;
}
}  // namespace check

// Index register of d8(An,Xi) and d8(PC,Xi): register 0-7 D0-D7, 8-15 A0-A7, word (sign-extended) or long.
struct Xi {
  uint8_t reg;
  bool is_long;
  uint32_t value() const {
    uint32_t v = reg < 8 ? M.D[reg] : M.A[reg - 8];
    return is_long ? v : sext<2>(v);
  }
  // Register 0-15 (D0-D7, A0-A7).
  static Xi at(int reg, bool is_long) { return {uint8_t(check::at(reg, 0, 15)), is_long}; }
};
consteval Xi XDw(int n) { return {uint8_t(check::in(n, 0, 7, "index register 0-7")), false}; }
consteval Xi XDl(int n) { return {uint8_t(check::in(n, 0, 7, "index register 0-7")), true}; }
consteval Xi XAw(int n) { return {uint8_t(check::in(n, 0, 7, "index register 0-7") + 8), false}; }
consteval Xi XAl(int n) { return {uint8_t(check::in(n, 0, 7, "index register 0-7") + 8), true}; }

// The operand types built from a register number: a literal is checked at compile time, `at` at run time.
#define TX_REG_CTORS(T)                                                              \
  consteval explicit T(int n) : r(check::in(n, 0, 7, #T ": register number 0-7")) {} \
  static T at(int n) { return T(Raw{}, check::at(n, 0, 7)); }                        \
                                                                                     \
 private:                                                                            \
  struct Raw {};                                                                     \
  constexpr T(Raw, int n) : r(n) {}                                                  \
                                                                                     \
 public:

struct Dn {
  static constexpr Ea kind = Ea::Dn;
  int r;
  TX_REG_CTORS(Dn)
  template <int S>
  uint32_t read() const {
    return M.D[r] & mask<S>;
  }
  template <int S>
  void write(uint32_t v) const {
    M.D[r] = (M.D[r] & ~mask<S>) | (v & mask<S>);
  }
};

struct An {
  static constexpr Ea kind = Ea::An;
  int r;
  TX_REG_CTORS(An)
  template <int S>
  uint32_t read() const {
    return M.A[r] & mask<S>;
  }
};

struct Imm {
  static constexpr Ea kind = Ea::Imm;
  uint32_t v;
  constexpr explicit Imm(uint32_t value) : v(value) {}
  template <int S>
  uint32_t read() const {
    return v & mask<S>;
  }
};

// MOVEQ's signed byte, -128..127.
struct SByte {
  int32_t v;
  consteval SByte(int value) : v(check::in(value, -128, 127, "MOVEQ: value -128..127")) {}
  static SByte at(int value) { return SByte(Raw{}, check::at(value, -128, 127)); }

 private:
  struct Raw {};
  constexpr SByte(Raw, int value) : v(value) {}
};

// The count of ADDQ/SUBQ and of an immediate shift or rotate, 1-8.
struct Count {
  int n;
  consteval Count(int value) : n(check::in(value, 1, 8, "ADDQ/SUBQ/shift count 1-8")) {}
  static Count at(int value) { return Count(Raw{}, check::at(value, 1, 8)); }

 private:
  struct Raw {};
  constexpr Count(Raw, int value) : n(value) {}
};

// The immediate bit number of BTST/BCHG/BSET/BCLR: 0-31 as written (on memory the 68000 uses it modulo 8,
// on a data register modulo 32). `at` takes any number an instruction word can hold (0-255).
struct Bit {
  static constexpr Ea kind = Ea::Imm;
  uint32_t v;
  consteval explicit Bit(int n) : v(uint32_t(check::in(n, 0, 31, "bit number 0-31"))) {}
  static Bit at(int n) { return Bit(Raw{}, check::at(n, 0, 255)); }

 private:
  struct Raw {};
  constexpr Bit(Raw, int n) : v(uint32_t(n)) {}
};

// (An)
struct Ind {
  static constexpr Ea kind = Ea::Ind;
  int r;
  TX_REG_CTORS(Ind)
  template <int S>
  uint32_t addr() const {
    return M.A[r];
  }
};

// (An)+: a byte access through A7 steps by 2 to keep the stack even.
struct Inc {
  static constexpr Ea kind = Ea::Inc;
  int r;
  TX_REG_CTORS(Inc)
  template <int S>
  uint32_t addr() const {
    uint32_t a = M.A[r];
    M.A[r] += (S == 1 && r == 7) ? 2 : S;
    return a;
  }
};

// -(An)
struct Dec {
  static constexpr Ea kind = Ea::Dec;
  int r;
  TX_REG_CTORS(Dec)
#undef TX_REG_CTORS
  template <int S>
  uint32_t addr() const {
    M.A[r] -= (S == 1 && r == 7) ? 2 : S;
    return M.A[r];
  }
};

// d16(An)
struct D16 {
  static constexpr Ea kind = Ea::D16;
  int16_t d;
  int r;
  consteval D16(int disp, int n)
      : d(int16_t(check::in(disp, -32768, 32767, "d16: displacement -32768..32767"))),
        r(check::in(n, 0, 7, "D16: register number 0-7")) {}
  static D16 at(int disp, int n) { return D16(Raw{}, check::at(disp, -32768, 32767), check::at(n, 0, 7)); }

 private:
  struct Raw {};
  constexpr D16(Raw, int disp, int n) : d(int16_t(disp)), r(n) {}

 public:
  template <int S>
  uint32_t addr() const {
    return M.A[r] + uint32_t(int32_t(d));
  }
};

// d8(An,Xi). The register comes first: with the byte displacement first (padding before the register),
// clang 14 to 16 build the operand made by the consteval constructor with wrong fields when it is passed
// by value, the form every translated routine uses.
struct Idx {
  static constexpr Ea kind = Ea::Idx;
  int r;
  int8_t d;
  Xi x;
  consteval Idx(int disp, int n, Xi xi)
      : r(check::in(n, 0, 7, "Idx: register number 0-7")),
        d(int8_t(check::in(disp, -128, 127, "d8: displacement -128..127"))),
        x(xi) {}
  static Idx at(int disp, int n, Xi xi) {
    return Idx(Raw{}, check::at(disp, -128, 127), check::at(n, 0, 7), xi);
  }

 private:
  struct Raw {};
  constexpr Idx(Raw, int disp, int n, Xi xi) : r(n), d(int8_t(disp)), x(xi) {}

 public:
  template <int S>
  uint32_t addr() const {
    return M.A[r] + uint32_t(int32_t(d)) + x.value();
  }
};

// abs.W: the address as the sign-extended word gives it ($0004, $FFFF8000 ...). The operand is one
// extension word, so only its low 16 bits count: $8000.w and $FFFF8000 name the same address.
struct AbsW {
  static constexpr Ea kind = Ea::AbsW;
  uint32_t a;
  constexpr explicit AbsW(uint32_t address) : a(sext<2>(address)) {}
  template <int S>
  uint32_t addr() const {
    return a;
  }
};

struct AbsL {
  static constexpr Ea kind = Ea::AbsL;
  uint32_t a;
  constexpr explicit AbsL(uint32_t address) : a(address) {}
  template <int S>
  uint32_t addr() const {
    return a;
  }
};

// d16(PC), written with the address it reaches.
struct PcD16 {
  static constexpr Ea kind = Ea::PcD16;
  uint32_t a;
  constexpr explicit PcD16(uint32_t address) : a(address) {}
  template <int S>
  uint32_t addr() const {
    return a;
  }
};

// d8(PC,Xi), written with the address that PC + d8 reaches.
struct PcIdx {
  static constexpr Ea kind = Ea::PcIdx;
  uint32_t a;
  Xi x;
  constexpr PcIdx(uint32_t base, Xi xi) : a(base), x(xi) {}
  template <int S>
  uint32_t addr() const {
    return a + x.value();
  }
};

template <class Op>
constexpr Ea kind_of = Op::kind;
template <class Op>
constexpr bool mem_op = is_memory(Op::kind);

// Reads an operand (resolving a memory address, with its side effects).
template <int S, class Op>
inline uint32_t get(const Op& o) {
  if constexpr (mem_op<Op>)
    return rd<S>(o.template addr<S>());
  else
    return o.template read<S>();
}

// Writes a data register or alterable memory.
template <int S, class Op>
inline void put(const Op& o, uint32_t v) {
  static_assert(Op::kind == Ea::Dn || is_alterable_memory(Op::kind), "not a data-alterable operand");
  if constexpr (mem_op<Op>)
    wr<S>(o.template addr<S>(), v);
  else
    o.template write<S>(v);
}

// Read-modify-write with the address resolved once: f(old) gives the new value.
template <int S, class Op, class F>
inline void modify(const Op& o, F f) {
  static_assert(Op::kind == Ea::Dn || is_alterable_memory(Op::kind), "not a data-alterable operand");
  if constexpr (mem_op<Op>) {
    uint32_t a = o.template addr<S>();
    wr<S>(a, f(rd<S>(a)));
  } else {
    o.template write<S>(f(o.template read<S>()));
  }
}

// ---------------------------------------------------------------------------------------------------
// Condition codes.

template <int S>
inline void set_nz(uint32_t r) {
  M.N = (r & sign<S>) != 0;
  M.Z = (r & mask<S>) == 0;
}

// MOVE, AND, OR, EOR, NOT, TST...: N and Z from the result, V and C cleared, X unchanged.
template <int S>
inline void logic_flags(uint32_t r) {
  set_nz<S>(r);
  M.V = M.C = 0;
}

enum Cond { c_T, c_F, c_HI, c_LS, c_CC, c_CS, c_NE, c_EQ, c_VC, c_VS, c_PL, c_MI, c_GE, c_LT, c_GT, c_LE };
constexpr Cond c_HS = c_CC, c_LO = c_CS;

inline bool test(Cond c) {
  switch (c) {
    case c_T: return true;
    case c_F: return false;
    case c_HI: return !M.C && !M.Z;
    case c_LS: return M.C || M.Z;
    case c_CC: return !M.C;
    case c_CS: return M.C;
    case c_NE: return !M.Z;
    case c_EQ: return M.Z;
    case c_VC: return !M.V;
    case c_VS: return M.V;
    case c_PL: return !M.N;
    case c_MI: return M.N;
    case c_GE: return M.N == M.V;
    case c_LT: return M.N != M.V;
    case c_GT: return !M.Z && M.N == M.V;
    case c_LE: return M.Z || M.N != M.V;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------------
// Data movement.

template <int S, class Src, class Dst>
constexpr int c_MOVE() {
  static_assert(Dst::kind != Ea::An, "MOVE to An is MOVEA");
  static_assert(Dst::kind == Ea::Dn || is_alterable_memory(Dst::kind), "MOVE needs an alterable destination");
  static_assert(!(S == 1 && Src::kind == Ea::An), "MOVE.B from An does not exist");
  return cost::move(S, Src::kind, Dst::kind);
}
template <int S, class Src, class Dst>
inline void MOVE(Src s, Dst d) {
  charge(c_MOVE<S, Src, Dst>());
  uint32_t v = get<S>(s);
  put<S>(d, v);
  logic_flags<S>(v);
}

template <int S, class Src>
constexpr int c_MOVEA() {
  static_assert(S != 1, "MOVEA is word or long");
  return cost::move(S, Src::kind, Ea::An);
}
template <int S, class Src>
inline void MOVEA(Src s, An d) {
  charge(c_MOVEA<S, Src>());
  M.A[d.r] = sext<S>(get<S>(s));
}

inline void MOVEQ(SByte v, Dn d) {
  charge(cost::moveq());
  M.D[d.r] = sext<1>(uint32_t(v.v));
  logic_flags<4>(M.D[d.r]);
}

template <class Src>
constexpr int c_MOVE_TO_SR() {
  static_assert(Src::kind != Ea::An, "MOVE An,SR does not exist");
  return cost::move(2, Src::kind, Ea::Sr);
}
// move.w <ea>,sr: loads the status register; a newly allowed interrupt is taken at the next exit or test.
template <class Src>
inline void MOVE_TO_SR(Src s) {
  charge(c_MOVE_TO_SR<Src>());
  SET_SR(uint16_t(get<2>(s)));
}

template <class Dst>
constexpr int c_MOVE_FROM_SR() {
  static_assert(Dst::kind == Ea::Dn || is_alterable_memory(Dst::kind),
                "MOVE SR needs an alterable destination");
  return cost::move(2, Ea::Sr, Dst::kind);
}
template <class Dst>
inline void MOVE_FROM_SR(Dst d) {
  charge(c_MOVE_FROM_SR<Dst>());
  put<2>(d, GET_SR());
}

template <class Src>
constexpr int c_LEA() {
  static_assert(is_control(Src::kind), "LEA takes a control operand");
  return cost::lea(Src::kind);
}
template <class Src>
inline void LEA(Src s, An d) {
  charge(c_LEA<Src>());
  M.A[d.r] = s.template addr<4>();
}

template <class Src>
constexpr int c_PEA() {
  static_assert(is_control(Src::kind), "PEA takes a control operand");
  return cost::pea(Src::kind);
}
template <class Src>
inline void PEA(Src s) {
  charge(c_PEA<Src>());
  PUSH32(s.template addr<4>());
}

inline void EXG(Dn a, Dn b) {
  charge(cost::exg());
  uint32_t t = M.D[a.r];
  M.D[a.r] = M.D[b.r];
  M.D[b.r] = t;
}
inline void EXG(An a, An b) {
  charge(cost::exg());
  uint32_t t = M.A[a.r];
  M.A[a.r] = M.A[b.r];
  M.A[b.r] = t;
}
inline void EXG(Dn a, An b) {
  charge(cost::exg());
  uint32_t t = M.D[a.r];
  M.D[a.r] = M.A[b.r];
  M.A[b.r] = t;
}

// Register list of MOVEM: bit n is Dn for n < 8 and A(n-8) for 8-15.
enum Reg { D0, D1, D2, D3, D4, D5, D6, D7, A0, A1, A2, A3, A4, A5, A6, A7 };
constexpr uint16_t regs(std::initializer_list<Reg> list) {
  uint16_t m = 0;
  for (Reg r : list) m = uint16_t(m | 1u << r);
  return m;
}
#define REGS(...) ::tx::regs({__VA_ARGS__})
constexpr int count_regs(uint16_t m) {
  int n = 0;
  for (; m; m &= uint16_t(m - 1)) n++;
  return n;
}
inline uint32_t& reg_ref(int n) { return n < 8 ? M.D[n] : M.A[n - 8]; }

// movem <list>,<ea>: stores registers. To -(An) they go from A7 down to D0 at falling addresses, the
// values being those before the instruction; An ends at the lowest address.
template <int S, class Dst>
constexpr int c_MOVEM_ST(uint16_t list) {
  static_assert(S != 1, "MOVEM is word or long");
  static_assert(Dst::kind == Ea::Dec || (is_control(Dst::kind) && is_alterable_memory(Dst::kind)),
                "MOVEM stores to -(An) or a control operand");
  return cost::movem(S, Dst::kind, count_regs(list));
}
template <int S, class Dst>
inline void MOVEM_ST(Dst d, uint16_t list) {
  charge(c_MOVEM_ST<S, Dst>(list));
  if constexpr (Dst::kind == Ea::Dec) {
    uint32_t a = M.A[d.r];
    uint32_t start = a;
    for (int n = 15; n >= 0; n--)
      if (list & (1u << n)) {
        a -= S;
        wr<S>(a, n == 8 + d.r ? start : reg_ref(n));
      }
    M.A[d.r] = a;
  } else {
    uint32_t a = d.template addr<S>();
    for (int n = 0; n < 16; n++)
      if (list & (1u << n)) {
        wr<S>(a, reg_ref(n));
        a += S;
      }
  }
}

// movem <ea>,<list>: loads registers from D0 up to A7 at rising addresses; words are sign-extended to
// the whole register. From (An)+ the address register ends past the last word, whatever was loaded.
template <int S, class Src>
constexpr int c_MOVEM_LD(uint16_t list) {
  static_assert(S != 1, "MOVEM is word or long");
  static_assert(Src::kind == Ea::Inc || is_control(Src::kind), "MOVEM loads from (An)+ or a control operand");
  return cost::movem(S, Src::kind, count_regs(list));
}
template <int S, class Src>
inline void MOVEM_LD(Src s, uint16_t list) {
  charge(c_MOVEM_LD<S, Src>(list));
  uint32_t a;
  if constexpr (Src::kind == Ea::Inc)
    a = M.A[s.r];
  else
    a = s.template addr<S>();
  for (int n = 0; n < 16; n++)
    if (list & (1u << n)) {
      reg_ref(n) = sext<S>(rd<S>(a));
      a += S;
    }
  if constexpr (Src::kind == Ea::Inc) M.A[s.r] = a;
}

// ---------------------------------------------------------------------------------------------------
// Arithmetic and logic.

enum class Alu { Add, Sub, And, Or, Eor, Cmp };

template <int S>
inline uint32_t alu(Alu op, uint32_t src, uint32_t dst) {
  switch (op) {
    case Alu::Add: return ::ADD(src, dst, S);
    case Alu::Sub: return ::SUB(src, dst, S);
    case Alu::Cmp: ::CMP(src, dst, S); return dst;
    case Alu::And: dst &= src; break;
    case Alu::Or: dst |= src; break;
    case Alu::Eor: dst ^= src; break;
  }
  logic_flags<S>(dst);
  return dst & mask<S>;
}

// ADD/SUB/AND/OR/CMP <ea>,Dn, or ADD/SUB/AND/OR/EOR Dn,<memory>. The immediate source of "add #x,dn" costs
// its operand time; ADDI and friends are their own instructions below.
template <Alu Op, int S, class Src, class Dst>
constexpr int c_ALU() {
  if constexpr (Dst::kind == Ea::Dn) {
    static_assert(Op != Alu::Eor || (Src::kind == Ea::Dn && S != 4), "EOR.L Dn,Dn has no row");
    static_assert(!((Op == Alu::And || Op == Alu::Or) && Src::kind == Ea::An),
                  "AND/OR from An does not exist");
    static_assert(!(S == 1 && Src::kind == Ea::An), "byte operations from An do not exist");
    if constexpr (Op == Alu::Eor)
      return cost::eor_dn_dn();
    else
      return cost::alu_to_dn(S, Src::kind);
  } else {
    static_assert(Dst::kind != Ea::An, "to an address register use ADDA, SUBA or CMPA");
    static_assert(Op != Alu::Cmp, "CMP compares into a data register");
    static_assert(Src::kind == Ea::Dn, "to memory the source is a data register");
    static_assert(is_alterable_memory(Dst::kind), "not an alterable destination");
    return cost::alu_to_mem(S, Dst::kind);
  }
}
template <Alu Op, int S, class Src, class Dst>
inline void alu_op(Src s, Dst d) {
  charge(c_ALU<Op, S, Src, Dst>());
  uint32_t v = get<S>(s);
  if constexpr (Op == Alu::Cmp)
    ::CMP(v, get<S>(d), S);
  else
    modify<S>(d, [v](uint32_t old) { return alu<S>(Op, v, old); });
}
template <int S, class Src, class Dst>
inline void ADD(Src s, Dst d) {
  alu_op<Alu::Add, S>(s, d);
}
template <int S, class Src, class Dst>
inline void SUB(Src s, Dst d) {
  alu_op<Alu::Sub, S>(s, d);
}
template <int S, class Src, class Dst>
inline void AND(Src s, Dst d) {
  alu_op<Alu::And, S>(s, d);
}
template <int S, class Src, class Dst>
inline void OR(Src s, Dst d) {
  alu_op<Alu::Or, S>(s, d);
}
template <int S, class Src, class Dst>
inline void EOR(Src s, Dst d) {
  alu_op<Alu::Eor, S>(s, d);
}
template <int S, class Src, class Dst>
inline void CMP(Src s, Dst d) {
  alu_op<Alu::Cmp, S>(s, d);
}

// ADDA/SUBA/CMPA: a word source is sign-extended; ADDA and SUBA leave the flags alone.
template <int S, class Src>
constexpr int c_ADDR() {
  static_assert(S != 1, "address arithmetic is word or long");
  return cost::alu_to_an(S, Src::kind);
}
template <int S, class Src>
inline void ADDA(Src s, An d) {
  charge(c_ADDR<S, Src>());
  M.A[d.r] += sext<S>(get<S>(s));
}
template <int S, class Src>
inline void SUBA(Src s, An d) {
  charge(c_ADDR<S, Src>());
  M.A[d.r] -= sext<S>(get<S>(s));
}
template <int S, class Src>
inline void CMPA(Src s, An d) {
  charge(c_ADDR<S, Src>());
  ::CMP(sext<S>(get<S>(s)), M.A[d.r], 4);
}

// CMPM (Ay)+,(Ax)+
template <int S>
inline void CMPM(Inc src, Inc dst) {
  charge(cost::alu_to_dn(S, Ea::Inc));
  uint32_t s = get<S>(src);
  uint32_t d = get<S>(dst);
  ::CMP(s, d, S);
}

// ADDI/SUBI/ANDI/ORI/EORI/CMPI #x,<Dn or memory>.
template <int S, class Dst>
constexpr int c_IMM() {
  if constexpr (Dst::kind == Ea::Dn)
    return cost::imm_to_dn(S);
  else {
    static_assert(is_memory(Dst::kind), "immediate operations go to Dn or memory");
    return cost::imm_to_mem(S, Dst::kind);
  }
}
template <Alu Op, int S, class Dst>
inline void imm_op(uint32_t v, Dst d) {
  charge(c_IMM<S, Dst>());
  if constexpr (Op == Alu::Cmp) {
    ::CMP(v, get<S>(d), S);
  } else {
    static_assert(Dst::kind == Ea::Dn || is_alterable_memory(Dst::kind), "not an alterable destination");
    modify<S>(d, [v](uint32_t old) { return alu<S>(Op, v, old); });
  }
}
template <int S, class Dst>
inline void ADDI(Imm i, Dst d) {
  imm_op<Alu::Add, S>(i.v, d);
}
template <int S, class Dst>
inline void SUBI(Imm i, Dst d) {
  imm_op<Alu::Sub, S>(i.v, d);
}
template <int S, class Dst>
inline void ANDI(Imm i, Dst d) {
  imm_op<Alu::And, S>(i.v, d);
}
template <int S, class Dst>
inline void ORI(Imm i, Dst d) {
  imm_op<Alu::Or, S>(i.v, d);
}
template <int S, class Dst>
inline void EORI(Imm i, Dst d) {
  imm_op<Alu::Eor, S>(i.v, d);
}
template <int S, class Dst>
inline void CMPI(Imm i, Dst d) {
  imm_op<Alu::Cmp, S>(i.v, d);
}

// ANDI/ORI/EORI #x,SR
inline void ANDI_SR(uint16_t v) {
  charge(cost::imm_to_dn(2));
  SET_SR(uint16_t(GET_SR() & v));
}
inline void ORI_SR(uint16_t v) {
  charge(cost::imm_to_dn(2));
  SET_SR(uint16_t(GET_SR() | v));
}
inline void EORI_SR(uint16_t v) {
  charge(cost::imm_to_dn(2));
  SET_SR(uint16_t(GET_SR() ^ v));
}

// ADDQ/SUBQ #1-8: to an address register the whole register changes and the flags stay.
template <int S, class Dst>
constexpr int c_QUICK() {
  static_assert(!(S == 1 && Dst::kind == Ea::An), "byte ADDQ/SUBQ to An does not exist");
  static_assert(Dst::kind == Ea::Dn || Dst::kind == Ea::An || is_alterable_memory(Dst::kind),
                "not an alterable destination");
  return cost::quick(S, Dst::kind);
}
template <int S, class Dst>
inline void ADDQ(Count q, Dst d) {
  charge(c_QUICK<S, Dst>());
  int n = q.n;
  if constexpr (Dst::kind == Ea::An)
    M.A[d.r] += uint32_t(n);
  else
    modify<S>(d, [n](uint32_t old) { return ::ADD(uint32_t(n), old, S); });
}
template <int S, class Dst>
inline void SUBQ(Count q, Dst d) {
  charge(c_QUICK<S, Dst>());
  int n = q.n;
  if constexpr (Dst::kind == Ea::An)
    M.A[d.r] -= uint32_t(n);
  else
    modify<S>(d, [n](uint32_t old) { return ::SUB(uint32_t(n), old, S); });
}

template <int S, class Dst>
constexpr int c_CLR() {
  if constexpr (Dst::kind == Ea::Dn)
    return cost::clr_neg_not_dn(S);
  else {
    static_assert(is_alterable_memory(Dst::kind), "CLR needs a data register or memory");
    return cost::clr_mem(S, Dst::kind);
  }
}
// CLR writes without reading first, so that clearing a chip register has no read side effect.
template <int S, class Dst>
inline void CLR(Dst d) {
  charge(c_CLR<S, Dst>());
  put<S>(d, 0);
  M.N = M.V = M.C = 0;
  M.Z = 1;
}

template <int S>
inline void NEG(Dn d) {
  charge(cost::clr_neg_not_dn(S));
  d.write<S>(::SUB(d.read<S>(), 0, S));
}
template <int S>
inline void NOT(Dn d) {
  charge(cost::clr_neg_not_dn(S));
  uint32_t r = ~d.read<S>() & mask<S>;
  d.write<S>(r);
  logic_flags<S>(r);
}

template <int S, class Op>
constexpr int c_TST() {
  static_assert(Op::kind != Ea::An, "TST An does not exist on the 68000");
  return cost::tst(S, Op::kind);
}
template <int S, class Op>
inline void TST(Op o) {
  charge(c_TST<S, Op>());
  logic_flags<S>(get<S>(o));
}

template <int S>
inline void EXT(Dn d) {
  static_assert(S == 2 || S == 4, "EXT is .W (byte to word) or .L (word to long)");
  charge(cost::ext_swap_nop());
  uint32_t r = S == 2 ? sext<1>(M.D[d.r]) : sext<2>(M.D[d.r]);
  d.write<S>(r);
  logic_flags<S>(r);
}

inline void SWAP(Dn d) {
  charge(cost::ext_swap_nop());
  uint32_t v = M.D[d.r];
  M.D[d.r] = v << 16 | v >> 16;
  logic_flags<4>(M.D[d.r]);
}

inline void NOP() { charge(cost::ext_swap_nop()); }

template <class Src>
constexpr int c_MUL() {
  static_assert(Src::kind != Ea::An, "MULU/MULS from An does not exist");
  return cost::mul(Src::kind);
}
template <class Src>
inline void MULU(Src s, Dn d) {
  charge(c_MUL<Src>());
  uint32_t r = get<2>(s) * (M.D[d.r] & 0xFFFF);
  M.D[d.r] = r;
  logic_flags<4>(r);
}
template <class Src>
inline void MULS(Src s, Dn d) {
  charge(c_MUL<Src>());
  int32_t r = int32_t(int16_t(get<2>(s))) * int32_t(int16_t(M.D[d.r]));
  M.D[d.r] = uint32_t(r);
  logic_flags<4>(uint32_t(r));
}

// Division: false when the divisor is 0 (the caller raises the exception with PC at the instruction).
// An overflowing quotient sets N and V, clears C and changes neither the destination nor Z.
template <class Src>
inline bool divu(Src s, Dn d) {
  static_assert(Src::kind != Ea::An, "DIVU from An does not exist");
  charge(cost::divu(Src::kind));
  uint32_t divisor = get<2>(s);
  if (divisor == 0) return false;
  uint32_t dividend = M.D[d.r];
  uint32_t q = dividend / divisor, r = dividend % divisor;
  if (q > 0xFFFF) {
    M.V = M.N = 1;
    M.C = 0;
    return true;
  }
  M.D[d.r] = r << 16 | q;
  M.N = (q >> 15) & 1;
  M.Z = q == 0;
  M.V = M.C = 0;
  return true;
}
template <class Src>
inline bool divs(Src s, Dn d) {
  static_assert(Src::kind != Ea::An, "DIVS from An does not exist");
  charge(cost::divs(Src::kind));
  int64_t divisor = int16_t(get<2>(s));
  if (divisor == 0) return false;
  int64_t dividend = int32_t(M.D[d.r]);
  int64_t q = dividend / divisor, r = dividend % divisor;
  if (q < -32768 || q > 32767) {
    M.V = M.N = 1;
    M.C = 0;
    return true;
  }
  M.D[d.r] = (uint32_t(r) & 0xFFFF) << 16 | (uint32_t(q) & 0xFFFF);
  M.N = (q & 0x8000) != 0;
  M.Z = q == 0;
  M.V = M.C = 0;
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Shifts and rotates, on data registers only, by an immediate count 1-8 or by a register (mod 64).
// Every count 0-63 is computed without undefined behaviour.

enum class Shift { Asl, Asr, Lsl, Lsr, Rol, Ror, Roxl, Roxr };

template <int S>
inline uint32_t shift(Shift op, uint32_t value, int count) {
  constexpr int n = bits<S>;
  uint32_t v = value & mask<S>;
  bool top = (v & sign<S>) != 0;
  M.V = 0;
  switch (op) {
    case Shift::Asl: return ::ASL(v, count, S);
    case Shift::Lsr: return ::LSR(v, count, S);
    case Shift::Lsl: {
      uint32_t r = count >= n ? 0 : uint32_t(uint64_t(v) << count) & mask<S>;
      if (count == 0)
        M.C = 0;
      else
        M.X = M.C = count > n ? 0 : (v >> (n - count)) & 1;
      set_nz<S>(r);
      return r;
    }
    case Shift::Asr: {
      uint32_t r;
      if (count == 0) {
        r = v;
        M.C = 0;
      } else if (count >= n) {
        r = top ? mask<S> : 0;
        M.X = M.C = top;
      } else {
        r = (sext<S>(v) >> count | (top ? ~(0xFFFFFFFFu >> count) : 0)) & mask<S>;
        M.X = M.C = (v >> (count - 1)) & 1;
      }
      set_nz<S>(r);
      return r;
    }
    case Shift::Rol:
    case Shift::Ror: {
      uint32_t r = v;
      int k = count % n;
      if (k)
        r = op == Shift::Rol ? ((v << k) | (v >> (n - k))) & mask<S> : ((v >> k) | (v << (n - k))) & mask<S>;
      if (count == 0)
        M.C = 0;
      else
        M.C = op == Shift::Rol ? (r & 1) : (r & sign<S>) != 0;
      set_nz<S>(r);
      return r;
    }
    case Shift::Roxl:
    case Shift::Roxr: {
      // An (n+1)-bit rotation through X.
      uint64_t w = uint64_t(v) | uint64_t(M.X) << n;
      int k = count % (n + 1);
      uint64_t all = (uint64_t(1) << (n + 1)) - 1;
      if (k)
        w = op == Shift::Roxl ? ((w << k) | (w >> (n + 1 - k))) & all : ((w >> k) | (w << (n + 1 - k))) & all;
      M.X = uint8_t((w >> n) & 1);
      M.C = M.X;
      uint32_t r = uint32_t(w) & mask<S>;
      set_nz<S>(r);
      return r;
    }
  }
  return v;
}

template <Shift Op, int S>
inline void shift_imm(int n, Dn d) {
  charge(cost::shift_imm(S, n));
  d.write<S>(shift<S>(Op, d.read<S>(), n));
}
template <Shift Op, int S>
inline void shift_reg(Dn count, Dn d) {
  charge(cost::shift_reg(S));
  d.write<S>(shift<S>(Op, d.read<S>(), int(M.D[count.r] & 63)));
}

// asl.w #4,d1 is ASL<W>(4, Dn(1)); lsr.w d0,d4 is LSR<W>(Dn(0), Dn(4)).
#define TX_SHIFT(NAME, OP)             \
  template <int S>                     \
  inline void NAME(Count n, Dn d) {    \
    shift_imm<Shift::OP, S>(n.n, d);   \
  }                                    \
  template <int S>                     \
  inline void NAME(Dn count, Dn d) {   \
    shift_reg<Shift::OP, S>(count, d); \
  }
TX_SHIFT(ASL, Asl)
TX_SHIFT(ASR, Asr)
TX_SHIFT(LSL, Lsl)
TX_SHIFT(LSR, Lsr)
TX_SHIFT(ROL, Rol)
TX_SHIFT(ROR, Ror)
TX_SHIFT(ROXL, Roxl)
TX_SHIFT(ROXR, Roxr)
#undef TX_SHIFT

// ---------------------------------------------------------------------------------------------------
// Bit operations: on a data register the bit number is taken mod 32, on memory (one byte) mod 8.

enum class BitOp { Tst, Chg, Set, Clr };

inline uint32_t bit_apply(BitOp op, uint32_t v, uint32_t m) {
  M.Z = (v & m) == 0;
  switch (op) {
    case BitOp::Tst: return v;
    case BitOp::Chg: return v ^ m;
    case BitOp::Set: return v | m;
    case BitOp::Clr: return v & ~m;
  }
  return v;
}

template <BitOp Op, class BitNo, class Dst>
constexpr int c_BIT() {
  static_assert(std::is_same_v<BitNo, Bit> || std::is_same_v<BitNo, Dn>, "the bit number is Bit(n) or Dn");
  if constexpr (Dst::kind == Ea::Dn) {
    if constexpr (Op == BitOp::Tst)
      return BitNo::kind == Ea::Imm ? cost::btst_imm_dn() : cost::btst_dn_dn();
    else
      return BitNo::kind == Ea::Imm ? cost::bchg_imm_dn() : cost::bchg_dn_dn();
  } else {
    static_assert(is_memory(Dst::kind), "bit operations go to Dn or memory");
    if constexpr (Op == BitOp::Tst) {
      static_assert(BitNo::kind == Ea::Imm, "BTST Dn,<memory> has no row");
      return cost::btst_imm_mem(Dst::kind);
    } else {
      static_assert(is_alterable_memory(Dst::kind), "not an alterable destination");
      return cost::bchg_mem(Dst::kind);
    }
  }
}
template <BitOp Op, class BitNo, class Dst>
inline void bit_op(BitNo b, Dst d) {
  charge(c_BIT<Op, BitNo, Dst>());
  uint32_t n;
  if constexpr (BitNo::kind == Ea::Imm)
    n = b.v;
  else
    n = M.D[b.r];
  if constexpr (Dst::kind == Ea::Dn) {
    uint32_t r = bit_apply(Op, M.D[d.r], 1u << (n & 31));
    if constexpr (Op != BitOp::Tst) M.D[d.r] = r;
  } else if constexpr (Op == BitOp::Tst) {
    bit_apply(Op, get<1>(d), 1u << (n & 7));
  } else {
    modify<1>(d, [n](uint32_t old) { return bit_apply(Op, old, 1u << (n & 7)); });
  }
}
template <class BitNo, class Dst>
inline void BTST(BitNo b, Dst d) {
  bit_op<BitOp::Tst>(b, d);
}
template <class BitNo, class Dst>
inline void BCHG(BitNo b, Dst d) {
  bit_op<BitOp::Chg>(b, d);
}
template <class BitNo, class Dst>
inline void BSET(BitNo b, Dst d) {
  bit_op<BitOp::Set>(b, d);
}
template <class BitNo, class Dst>
inline void BCLR(BitNo b, Dst d) {
  bit_op<BitOp::Clr>(b, d);
}

// ---------------------------------------------------------------------------------------------------
// Control flow helpers used by the macros below.

constexpr bool inside(uint32_t target, uint32_t start, uint32_t end) {
  return target >= start && target < end;
}

// DBcc: false when the condition holds or the counter has run out (falls through).
inline bool dbcc_loops(Cond c, Dn d) {
  charge(cost::dbcc());
  if (test(c)) return false;
  uint16_t w = uint16_t(M.D[d.r] - 1);
  M.D[d.r] = (M.D[d.r] & 0xFFFF0000u) | w;
  return w != 0xFFFF;
}

template <class Target>
constexpr int c_JMP() {
  static_assert(is_control(Target::kind), "JMP takes a control operand");
  return cost::jmp(Target::kind);
}
template <class Target>
constexpr int c_JSR() {
  static_assert(is_control(Target::kind), "JSR takes a control operand");
  return cost::jsr(Target::kind);
}

// The status of the I/O-access check of the checked build.
struct RoutineGuard {
#ifdef NOXA_CHECKED_IO
  RoutineGuard() { g_tx_in_routine = 1; }
  ~RoutineGuard() { g_tx_in_routine = g_tx_io_ok = 0; }
#endif
};

}  // namespace tx

// ---------------------------------------------------------------------------------------------------
// Control macros. A routine is a switch on the PC; an in-routine branch sets the PC to dispatch on and
// jumps back to the switch (the compiler turns such constant dispatches into direct jumps).

#ifdef NOXA_CHECKED_IO
#define TX_IO_MARK(a, ok) \
  g_tx_io_ok = (ok);      \
  g_tx_at = 0x##a;
#else
#define TX_IO_MARK(a, ok)
#endif

#define ROUTINE(start, end)                                                                                 \
  constexpr uint32_t tx_start_ = 0x##start, tx_end_ = 0x##end;                                              \
  static_assert(tx_start_ % 2 == 0 && tx_end_ % 2 == 0 && tx_start_ < tx_end_, "a region has even bounds"); \
  [[maybe_unused]] ::tx::RoutineGuard tx_guard_;                                                            \
  uint32_t tx_pc_ = M.PC & ADDR_MASK;                                                                       \
  tx_dispatch_:                                                                                             \
  __attribute__((unused));                                                                                  \
  switch (tx_pc_) {                                                                                         \
    default:                                                                                                \
      rt_bad_pc();                                                                                          \
      return;

#define TX_CHECK_AT(a) \
  static_assert(0x##a % 2 == 0 && 0x##a >= tx_start_ && 0x##a < tx_end_, "instruction outside its region");

// An instruction start.
#define AT(a)      \
  [[fallthrough]]; \
  case 0x##a: TX_CHECK_AT(a) TX_IO_MARK(a, 0)

// An instruction start that can reach the chips: the I/O cycle test comes before its cost.
#define ATIO(a)                     \
  [[fallthrough]];                  \
  case 0x##a:                       \
    TX_CHECK_AT(a)                  \
    if (M.cycles >= M.next_event) { \
      M.PC = 0x##a;                 \
      return;                       \
    }                               \
    TX_IO_MARK(a, 1)

#define END_ROUTINE(end)                                                   \
  }                                                                        \
  static_assert(0x##end == tx_end_, "END_ROUTINE names the region's end"); \
  M.PC = tx_end_;                                                          \
  return;

// Leaves the routine with the next PC.
#define TX_LEAVE(pc) \
  do {               \
    M.PC = (pc);     \
    return;          \
  } while (0)

// Continues at a target: inside the routine (after the cycle test when the target lies at or before the
// branch), or leaves with the target in PC.
#define TX_GOTO(from, target)                                     \
  do {                                                            \
    if constexpr (::tx::inside(0x##target, tx_start_, tx_end_)) { \
      if constexpr (0x##target <= 0x##from) {                     \
        if (M.cycles >= M.next_event) TX_LEAVE(0x##target);       \
      }                                                           \
      tx_pc_ = 0x##target;                                        \
      goto tx_dispatch_;                                          \
    } else {                                                      \
      TX_LEAVE(0x##target);                                       \
    }                                                             \
  } while (0)

// bcc.x target (at = the branch's own address)
#define BCC(at, cond, target)                            \
  do {                                                   \
    ::tx::charge(::tx::cost::branch());                  \
    if (::tx::test(::tx::c_##cond)) TX_GOTO(at, target); \
  } while (0)
#define BRA(at, target)                 \
  do {                                  \
    ::tx::charge(::tx::cost::branch()); \
    TX_GOTO(at, target);                \
  } while (0)

// dbcc dn,target: DBCC(at, NE, Dn(7), target); DBRA is DBF.
#define DBCC(at, cond, dn, target)                                   \
  do {                                                               \
    if (::tx::dbcc_loops(::tx::c_##cond, (dn))) TX_GOTO(at, target); \
  } while (0)
#define DBRA(at, dn, target) DBCC(at, F, dn, target)

// bsr target with the return address ret. A target in the same routine lies before the BSR: it continues
// there after the cycle test.
#define BSR(target, ret)                                                                 \
  do {                                                                                   \
    ::tx::charge(::tx::cost::bsr());                                                     \
    PUSH32(0x##ret);                                                                     \
    static_assert(!::tx::inside(0x##target, tx_start_, tx_end_) || 0x##target < 0x##ret, \
                  "a BSR inside its routine goes backward");                             \
    TX_GOTO(ret, target);                                                                \
  } while (0)

// jsr <ea> with the return address ret: always leaves the routine.
#define JSR(op, ret) JSR_TO(op, 0x##ret)

#define JMP(op)                                    \
  do {                                             \
    auto tx_op_ = (op);                            \
    ::tx::charge(::tx::c_JMP<decltype(tx_op_)>()); \
    TX_LEAVE(tx_op_.template addr<4>());           \
  } while (0)

#define RTS()                        \
  do {                               \
    ::tx::charge(::tx::cost::rts()); \
    TX_LEAVE(POP32());               \
  } while (0)

#define RTE()                        \
  do {                               \
    ::tx::charge(::tx::cost::rte()); \
    (RTE)();                         \
    return;                          \
  } while (0)

// divu/divs <ea>,dn at address `at`: a zero divisor raises exception 5 with PC at the instruction.
#define DIVU(at, src, dn) DIVU_TO(0x##at, src, dn)
#define DIVS(at, src, dn) DIVS_TO(0x##at, src, dn)

// The same instructions with their addresses as C++ expressions computed at run time, for code that has
// no routine frame around it (the reference-vector tests run every instruction form through these). A
// branch taken always leaves: it stores its target in PC and returns. A conditional branch not taken
// falls through to the next statement.
#define BCC_TO(cond, target)                                    \
  do {                                                          \
    ::tx::charge(::tx::cost::branch());                         \
    if (::tx::test(::tx::c_##cond)) TX_LEAVE(uint32_t(target)); \
  } while (0)
#define BRA_TO(target)                  \
  do {                                  \
    ::tx::charge(::tx::cost::branch()); \
    TX_LEAVE(uint32_t(target));         \
  } while (0)
#define DBCC_TO(cond, dn, target)                                           \
  do {                                                                      \
    if (::tx::dbcc_loops(::tx::c_##cond, (dn))) TX_LEAVE(uint32_t(target)); \
  } while (0)
#define BSR_TO(target, ret)          \
  do {                               \
    ::tx::charge(::tx::cost::bsr()); \
    PUSH32(uint32_t(ret));           \
    TX_LEAVE(uint32_t(target));      \
  } while (0)
#define JSR_TO(op, ret)                              \
  do {                                               \
    auto tx_op_ = (op);                              \
    ::tx::charge(::tx::c_JSR<decltype(tx_op_)>());   \
    uint32_t tx_target_ = tx_op_.template addr<4>(); \
    PUSH32(uint32_t(ret));                           \
    TX_LEAVE(tx_target_);                            \
  } while (0)
#define DIVU_TO(at, src, dn)        \
  do {                              \
    if (!::tx::divu((src), (dn))) { \
      M.PC = uint32_t(at);          \
      rt_exception(5);              \
      return;                       \
    }                               \
  } while (0)
#define DIVS_TO(at, src, dn)        \
  do {                              \
    if (!::tx::divs((src), (dn))) { \
      M.PC = uint32_t(at);          \
      rt_exception(5);              \
      return;                       \
    }                               \
  } while (0)

// The worked examples of the machine's cost table, checked at compile time against the rows the
// instruction templates use.
namespace tx::cost_examples {
static_assert(c_MOVE<L, Dn, Dec>() == 14);          // move.l d0,-(a7)
static_assert(c_MOVEM_ST<L, Dec>(REGS(D0)) == 22);  // movem.l d0,-(a7)
static_assert(c_MOVEM_LD<L, Inc>(REGS(D0)) == 20);  // movem.l (a7)+,d0
static_assert(c_MOVEM_ST<L, Dec>(0x7FFF) == 134);   // movem.l d0-d7/a0-a6,-(a7)
static_assert(c_MOVEM_LD<L, Inc>(0x7FFF) == 132);   // movem.l (a7)+,d0-d7/a0-a6
static_assert(c_JSR<AbsL>() == 28);                 // jsr $41310.l
static_assert(c_JSR<D16>() == 24);                  // jsr -$198(a6)
static_assert(c_JMP<Ind>() == 12);                  // jmp (a5)
static_assert(c_LEA<Idx>() == 10);                  // lea (a0,d0.w),a1
static_assert(c_ALU<Alu::Add, L, Dn, Dn>() == 6);   // add.l d3,d2
static_assert(c_ADDR<W, Dn>() == 4);                // adda.w d0,a0
static_assert(c_IMM<B, AbsL>() == 24);              // cmpi.b #1,$47c5b.l
static_assert(c_IMM<L, AbsL>() == 28);              // addi.l #$30d40,$47c40.l
static_assert(cost::shift_imm(W, 4) == 14);         // asl.w #4,d1
static_assert(cost::shift_reg(W) == 14);            // lsr.w d0,d4
static_assert(c_MUL<Imm>() == 74);                  // mulu.w #7,d5
static_assert(c_MOVE_TO_SR<Imm>() == 8);            // move.w #$2700,sr
static_assert(c_MOVE_FROM_SR<Dec>() == 10);         // move.w sr,-(a7)
}  // namespace tx::cost_examples
