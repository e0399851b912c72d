// A decoder of 68000 instructions into a structured form: operation, size, operands with their
// registers, displacements and values, and length. Shared by the translator, which turns each decoded
// instruction into a call of the routine kit, and by the reference-vector tests.
//
// The decoder knows the whole 68000 opcode map well enough to name every instruction; `unsupported`
// says why an instruction has no form in the routine kit (no row in the machine's cost table, or an
// instruction the game's code never uses). Everything else the kit can run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace m68k {

// Effective-address kinds, as the kit's operand types name them.
enum class Mode : uint8_t { None, Dn, An, Ind, Inc, Dec, D16, Idx, AbsW, AbsL, PcD16, PcIdx, Imm, Sr };

struct Operand {
  Mode mode = Mode::None;
  uint8_t reg = 0;      // Dn/An number (0-7) for register-based modes
  int32_t disp = 0;     // d16 or d8
  uint8_t xreg = 0;     // index register: 0-7 D0-D7, 8-15 A0-A7
  bool xlong = false;   // index register used as a long
  uint32_t value = 0;   // abs.W (sign-extended) / abs.L address, immediate, or the address a PC-relative
                        // operand reaches (PcIdx: PC + d8, without the index)
  uint32_t ext_at = 0;  // address of the operand's first extension word (where its value sits)
};

enum class Op : uint8_t {
  Invalid,
  // data movement
  Move,
  Movea,
  Moveq,
  MoveToSr,
  MoveFromSr,
  Lea,
  Pea,
  Exg,
  MovemSt,
  MovemLd,
  // arithmetic and logic
  Add,
  Sub,
  And,
  Or,
  Eor,
  Cmp,
  Adda,
  Suba,
  Cmpa,
  Cmpm,
  Addi,
  Subi,
  Andi,
  Ori,
  Eori,
  Cmpi,
  AndiSr,
  OriSr,
  EoriSr,
  Addq,
  Subq,
  Clr,
  Neg,
  Not,
  Tst,
  Ext,
  Swap,
  Nop,
  Mulu,
  Muls,
  Divu,
  Divs,
  Asl,
  Asr,
  Lsl,
  Lsr,
  Rol,
  Ror,
  Roxl,
  Roxr,
  Btst,
  Bchg,
  Bset,
  Bclr,
  // control
  Bcc,
  Bra,
  Bsr,
  Dbcc,
  Jmp,
  Jsr,
  Rts,
  Rte,
  // named only, so that an error can say what it is; the kit has no form for them
  Other,
};

struct Instr {
  Op op = Op::Invalid;
  int size = 0;          // 1, 2, 4; 0 where the instruction has none
  int cond = 0;          // Bcc/DBcc condition 0-15 (T F HI LS CC CS NE EQ VC VS PL MI GE LT GT LE)
  Operand src, dst;      // single-operand instructions use dst (TST, CLR, JMP ...), except PEA (src)
  uint16_t reglist = 0;  // MOVEM: bit n = Dn for n < 8, A(n-8) for 8-15, whatever the direction
  uint32_t target = 0;   // Bcc/BRA/BSR/DBcc: the branch target
  uint32_t address = 0;  // where the instruction starts
  int length = 0;        // in bytes; 0 when the bytes ran out or the opcode is not an instruction
  std::string name;      // the mnemonic as an assembler writes it ("move.l", "bsr.w", "movep.w")
  const char* unsupported = nullptr;  // why the kit has no form for it; nullptr when it has one
};

// Decodes the instruction at `address` from `bytes` (big-endian, `avail` bytes available).
Instr decode(const uint8_t* bytes, size_t avail, uint32_t address);

// "MOVE.L", "BTST" ...: the operation's name for messages.
const char* op_name(Op op);

}  // namespace m68k
