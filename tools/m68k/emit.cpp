// The kit call of every instruction the kit runs, in its literal and its run-time spelling.
#include "tools/m68k/emit.h"

#include <cstdio>
#include <map>

namespace m68k {
namespace {

// Indexed by the 4-bit condition field of Bcc and DBcc, so its order must follow the decoder's
// `cond` numbering; form_key and both branch spellings read it.
const char* const kCondToken[] = {"T",  "F",  "HI", "LS", "CC", "CS", "NE", "EQ",
                                  "VC", "VS", "PL", "MI", "GE", "LT", "GT", "LE"};

// Hexadecimal with a 0x prefix, as a C++ literal: hex(255) gives "0xFF".
std::string hex(uint32_t v) {
  char b[16];
  snprintf(b, sizeof b, "0x%X", v);
  return b;
}
// A code position as the kit's control macros take it: bare hexadecimal digits.
std::string pos(uint32_t v) {
  char b[16];
  // Only the low 24 bits are kept, the 68000's address width, so 0x00041144 and 0xFF041144 both
  // give "41144".
  snprintf(b, sizeof b, "%X", v & 0xFFFFFF);
  return b;
}
std::string dec(int32_t v) { return std::to_string(v); }
// A signed displacement, in hexadecimal as a listing writes it.
std::string sdisp(int32_t v) { return v < 0 ? "-" + hex(uint32_t(-int64_t(v))) : hex(uint32_t(v)); }

// Any size other than 1 or 2 gives L; call() turns a size of 0 into an empty letter instead of
// calling this.
const char* size_arg(int s) { return s == 1 ? "B" : s == 2 ? "W" : "L"; }

// Operand spelling. `f` is the field prefix for the run-time spelling ("i.src"), or nullptr for literals.
struct Spell {
  // When null or holding an empty function, address() writes every address as a number.
  const Namer* namer;
  // Set to "i" by form_call and replaced per operand by call() with "i.src" or "i.dst"; null
  // selects the literal spelling.
  const char* f;

  std::string field(const char* name) const { return std::string(f) + "." + name; }

  // Bits 0-2 of the index register give its number and bit 3 picks A over D: xreg 9 with xlong
  // gives "XAl(1)", xreg 2 without it "XDw(2)".
  std::string xi(const Operand& o) const {
    if (f) return "Xi::at(" + field("xreg") + ", " + field("xlong") + ")";
    bool a = o.xreg >= 8;
    return std::string("X") + (a ? "A" : "D") + (o.xlong ? "l" : "w") + "(" + dec(o.xreg & 7) + ")";
  }

  // Asks the namer first and falls back to hex when it answers "", so an unnamed 0x41144 gives
  // "0x41144".
  std::string address(uint32_t v) const {
    if (namer && *namer) {
      std::string n = (*namer)(v);
      if (!n.empty()) return n;
    }
    return hex(v);
  }

  std::string reg(const char* type, const Operand& o) const {
    if (f) return std::string(type) + "::at(" + field("reg") + ")";
    return std::string(type) + "(" + dec(o.reg) + ")";
  }

  // In the run-time spelling every field is read through `f`, so the operand's own values shape
  // only the literal spelling; Sr and None have no operand type here and come out as "?".
  std::string op(const Operand& o, int size) const {
    switch (o.mode) {
      case Mode::Dn: return reg("Dn", o);
      case Mode::An: return reg("An", o);
      case Mode::Ind: return reg("Ind", o);
      case Mode::Inc: return reg("Inc", o);
      case Mode::Dec: return reg("Dec", o);
      case Mode::D16:
        if (f) return "D16::at(" + field("disp") + ", " + field("reg") + ")";
        return "D16(" + sdisp(o.disp) + ", " + dec(o.reg) + ")";
      case Mode::Idx:
        if (f) return "Idx::at(" + field("disp") + ", " + field("reg") + ", " + xi(o) + ")";
        return "Idx(" + sdisp(o.disp) + ", " + dec(o.reg) + ", " + xi(o) + ")";
      case Mode::AbsW: return "AbsW(" + (f ? field("value") : address(o.value)) + ")";
      case Mode::AbsL: return "AbsL(" + (f ? field("value") : address(o.value)) + ")";
      case Mode::PcD16: return "PcD16(" + (f ? field("value") : address(o.value)) + ")";
      case Mode::PcIdx: return "PcIdx(" + (f ? field("value") : address(o.value)) + ", " + xi(o) + ")";
      case Mode::Imm:
        if (f) return "Imm(" + field("value") + ")";
        // Only long immediates from 0x40000 to 0xFFFFFF are offered to the namer, so a count such
        // as 0x10 or any word immediate stays a number.
        return "Imm(" +
               (size == 4 && o.value >= 0x40000 && o.value < 0x1000000 ? address(o.value) : hex(o.value)) +
               ")";
      case Mode::Sr:
      case Mode::None: break;
    }
    return "?";
  }

  // The small checked numbers: MOVEQ's byte, ADDQ/SUBQ and shift counts, bit numbers.
  std::string small(const char* type, const Operand& o, bool signed_byte) const {
    // The run-time spelling wraps the field in the type's at(), casting to int8_t for MOVEQ so
    // that a stored 0xFF arrives as -1.
    if (f)
      return std::string(type) + "::at(" +
             (signed_byte ? "int8_t(" + field("value") + ")" : "int(" + field("value") + ")") + ")";
    // A signed byte literal reinterprets the low eight bits: value 0xFF gives "-1", 0x7F gives
    // "127".
    return signed_byte ? dec(int8_t(uint8_t(o.value))) : dec(int32_t(o.value));
  }
};

// Walks bits 0 to 15 in order, so mask 0x8003 gives "REGS(D0, D1, A7)" and mask 0 gives "REGS()".
std::string regs_list(uint16_t m) {
  static const char* const names[] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7",
                                      "A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7"};
  std::string s = "REGS(";
  bool first = true;
  for (int n = 0; n < 16; n++)
    if (m & (1u << n)) {
      if (!first) s += ", ";
      s += names[n];
      first = false;
    }
  return s + ")";
}

// Spells these operations without a size; every other operation falls back to op_name.
const char* alu_name(Op op) {
  switch (op) {
    case Op::Add: return "ADD";
    case Op::Sub: return "SUB";
    case Op::And: return "AND";
    case Op::Or: return "OR";
    case Op::Eor: return "EOR";
    case Op::Cmp: return "CMP";
    case Op::Adda: return "ADDA";
    case Op::Suba: return "SUBA";
    case Op::Cmpa: return "CMPA";
    case Op::Addi: return "ADDI";
    case Op::Subi: return "SUBI";
    case Op::Andi: return "ANDI";
    case Op::Ori: return "ORI";
    case Op::Eori: return "EORI";
    case Op::Cmpi: return "CMPI";
    case Op::Addq: return "ADDQ";
    case Op::Subq: return "SUBQ";
    case Op::Clr: return "CLR";
    case Op::Neg: return "NEG";
    case Op::Not: return "NOT";
    case Op::Tst: return "TST";
    case Op::Asl: return "ASL";
    case Op::Asr: return "ASR";
    case Op::Lsl: return "LSL";
    case Op::Lsr: return "LSR";
    case Op::Rol: return "ROL";
    case Op::Ror: return "ROR";
    case Op::Roxl: return "ROXL";
    case Op::Roxr: return "ROXR";
    case Op::Btst: return "BTST";
    case Op::Bchg: return "BCHG";
    case Op::Bset: return "BSET";
    case Op::Bclr: return "BCLR";
    case Op::Mulu: return "MULU";
    case Op::Muls: return "MULS";
    default: return op_name(op);
  }
}

// The statement in either spelling. `rt` marks the run-time spelling, where addresses are fields of `i`.
std::string call(const Instr& i, const Spell& sp) {
  bool rt = sp.f != nullptr;
  // Copies of the spelling, so that at run time the source and destination operands read their
  // fields from i.src and i.dst, while the literal spelling keeps the namer for both.
  Spell src = sp, dst = sp;
  if (rt) {
    src.f = "i.src";
    dst.f = "i.dst";
  }
  // An instruction of size 0 gets an empty size letter.
  std::string S = i.size ? size_arg(i.size) : "";
  auto sized = [&](const char* name) { return std::string(name) + "<" + S + ">"; };
  // The fall-through address: in the literal spelling a 4-byte instruction at 0x41140 gives
  // "41144".
  std::string next = rt ? "i.address + uint32_t(i.length)" : pos(i.address + uint32_t(i.length));
  std::string at = rt ? "i.address" : pos(i.address);
  std::string target = rt ? "i.target" : pos(i.target);
  switch (i.op) {
    case Op::Move: return sized("MOVE") + "(" + src.op(i.src, i.size) + ", " + dst.op(i.dst, i.size) + ");";
    case Op::Movea: return sized("MOVEA") + "(" + src.op(i.src, i.size) + ", " + dst.op(i.dst, i.size) + ");";
    // MOVEQ's byte is signed and its destination is a whole data register, hence the fixed size 4.
    case Op::Moveq: return "MOVEQ(" + src.small("SByte", i.src, true) + ", " + dst.op(i.dst, 4) + ");";
    case Op::MoveToSr: return "MOVE_TO_SR(" + src.op(i.src, 2) + ");";
    case Op::MoveFromSr: return "MOVE_FROM_SR(" + dst.op(i.dst, 2) + ");";
    case Op::Lea: return "LEA(" + src.op(i.src, 4) + ", " + dst.op(i.dst, 4) + ");";
    case Op::Pea: return "PEA(" + src.op(i.src, 4) + ");";
    case Op::Exg: return "EXG(" + src.op(i.src, 4) + ", " + dst.op(i.dst, 4) + ");";
    case Op::MovemSt:
      // MOVEM names its memory side as the operand, the destination when storing and the source
      // when loading; the register mask is passed raw at run time and as REGS(...) in a literal.
      return sized("MOVEM_ST") + "(" + dst.op(i.dst, i.size) + ", " +
             (rt ? "i.reglist" : regs_list(i.reglist)) + ");";
    case Op::MovemLd:
      return sized("MOVEM_LD") + "(" + src.op(i.src, i.size) + ", " +
             (rt ? "i.reglist" : regs_list(i.reglist)) + ");";
    case Op::Add:
    case Op::Sub:
    case Op::And:
    case Op::Or:
    case Op::Eor:
    case Op::Cmp:
    case Op::Adda:
    case Op::Suba:
    case Op::Cmpa:
    case Op::Addi:
    case Op::Subi:
    case Op::Andi:
    case Op::Ori:
    case Op::Eori:
    case Op::Cmpi:
      return sized(alu_name(i.op)) + "(" + src.op(i.src, i.size) + ", " + dst.op(i.dst, i.size) + ");";
    case Op::Cmpm: return sized("CMPM") + "(" + src.op(i.src, i.size) + ", " + dst.op(i.dst, i.size) + ");";
    case Op::AndiSr:
    case Op::OriSr:
    case Op::EoriSr:
      // The SR operations take the raw immediate; the run-time spelling narrows it to 16 bits.
      return std::string(op_name(i.op)) + "(" + (rt ? "uint16_t(i.src.value)" : hex(i.src.value)) + ");";
    case Op::Addq:
    case Op::Subq:
      // ADDQ and SUBQ carry their count in src as an unsigned Count, not as an Imm operand.
      return sized(alu_name(i.op)) + "(" + src.small("Count", i.src, false) + ", " + dst.op(i.dst, i.size) +
             ");";
    case Op::Clr:
    case Op::Neg:
    case Op::Not:
    case Op::Tst:
    case Op::Ext: return sized(alu_name(i.op)) + "(" + dst.op(i.dst, i.size) + ");";
    case Op::Swap: return "SWAP(" + dst.op(i.dst, 4) + ");";
    case Op::Nop: return "NOP();";
    case Op::Mulu:
    case Op::Muls:
      return std::string(alu_name(i.op)) + "(" + src.op(i.src, 2) + ", " + dst.op(i.dst, 2) + ");";
    case Op::Divu:
    case Op::Divs:
      // DIVU and DIVS are the only arithmetic calls given the instruction's own address: i.address
      // at run time, `at` in a literal.
      if (rt)
        return std::string(op_name(i.op)) + "_TO(i.address, " + src.op(i.src, 2) + ", " + dst.op(i.dst, 2) +
               ");";
      return std::string(op_name(i.op)) + "(" + at + ", " + src.op(i.src, 2) + ", " + dst.op(i.dst, 2) + ");";
    case Op::Asl:
    case Op::Asr:
    case Op::Lsl:
    case Op::Lsr:
    case Op::Rol:
    case Op::Ror:
    case Op::Roxl:
    case Op::Roxr: {
      // A count held in a data register passes the register; an immediate count goes through
      // small() as a Count.
      std::string count = i.src.mode == Mode::Dn ? src.op(i.src, 4) : src.small("Count", i.src, false);
      return sized(alu_name(i.op)) + "(" + count + ", " + dst.op(i.dst, i.size) + ");";
    }
    case Op::Btst:
    case Op::Bchg:
    case Op::Bset:
    case Op::Bclr: {
      // A dynamic bit number is a data register and a static one is written as Bit; the
      // destination is always spelled at byte size.
      std::string bit = i.src.mode == Mode::Dn ? src.op(i.src, 4)
                        : rt                   ? "Bit::at(int(i.src.value))"
                                               : "Bit(" + dec(int32_t(i.src.value)) + ")";
      return std::string(alu_name(i.op)) + "(" + bit + ", " + dst.op(i.dst, 1) + ");";
    }
    case Op::Bcc:
      // The run-time Bcc and DBcc forms set M.PC to the fall-through address after the call, while
      // the literal forms instead pass the instruction's own position `at`.
      if (rt) return std::string("BCC_TO(") + kCondToken[i.cond] + ", i.target); M.PC = " + next + ";";
      return "BCC(" + at + ", " + kCondToken[i.cond] + ", " + target + ");";
    case Op::Bra:
      if (rt) return "BRA_TO(i.target);";
      return "BRA(" + at + ", " + target + ");";
    case Op::Dbcc:
      if (rt)
        return std::string("DBCC_TO(") + kCondToken[i.cond] + ", " + dst.op(i.dst, 2) +
               ", i.target); M.PC = " + next + ";";
      return std::string("DBCC(") + at + ", " + kCondToken[i.cond] + ", " + dst.op(i.dst, 2) + ", " + target +
             ");";
    case Op::Bsr:
      // BSR and JSR receive the fall-through address `next` as their last argument in both
      // spellings.
      if (rt) return "BSR_TO(i.target, " + next + ");";
      return "BSR(" + target + ", " + next + ");";
    case Op::Jsr:
      if (rt) return "JSR_TO(" + dst.op(i.dst, 4) + ", " + next + ");";
      return "JSR(" + dst.op(i.dst, 4) + ", " + next + ");";
    case Op::Jmp: return "JMP(" + dst.op(i.dst, 4) + ");";
    case Op::Rts: return "RTS();";
    case Op::Rte: return "RTE();";
    case Op::Invalid:
    case Op::Other: break;
  }
  // Invalid and Other reach this text instead of a call.
  return "/* no kit form */";
}

// None gives an empty key, so a single-operand instruction's key has an empty source part, as in
// "..._4__Dn".
const char* mode_key(Mode m) {
  switch (m) {
    case Mode::None: return "";
    case Mode::Dn: return "Dn";
    case Mode::An: return "An";
    case Mode::Ind: return "Ind";
    case Mode::Inc: return "Inc";
    case Mode::Dec: return "Dec";
    case Mode::D16: return "D16";
    case Mode::Idx: return "Idx";
    case Mode::AbsW: return "AbsW";
    case Mode::AbsL: return "AbsL";
    case Mode::PcD16: return "PcD16";
    case Mode::PcIdx: return "PcIdx";
    case Mode::Imm: return "Imm";
    case Mode::Sr: return "Sr";
  }
  return "";
}

}  // namespace

// The literal spelling, with addresses offered to `namer`.
std::string kit_call(const Instr& i, const Namer& namer) { return call(i, Spell{&namer, nullptr}); }

// The "i" is only a marker that selects the run-time spelling: call() replaces it with "i.src" and
// "i.dst" for operands, and writes addresses and targets as fields of i.
std::string form_call(const Instr& i) { return call(i, Spell{nullptr, "i"}); }

// Joins the operation name, the size and both mode keys with underscores, adding the condition for
// Bcc and DBcc only; a long MOVE from a data register to a predecrement operand ends in
// "_4_Dn_Dec".
std::string form_key(const Instr& i) {
  std::string k = op_name(i.op);
  k += "_";
  k += std::to_string(i.size);
  k += "_";
  k += mode_key(i.src.mode);
  k += "_";
  k += mode_key(i.dst.mode);
  if (i.op == Op::Bcc || i.op == Op::Dbcc) k += std::string("_") + kCondToken[i.cond];
  return k;
}

std::vector<Instr> all_forms() {
  std::map<std::string, Instr> forms;
  // The opcode word and up to eight bytes of extension words, all zero, so displacements,
  // immediates and absolute addresses decode from zero words.
  uint8_t bytes[10] = {};
  for (uint32_t w = 0; w < 0x10000; w++) {
    bytes[0] = uint8_t(w >> 8);
    bytes[1] = uint8_t(w);
    // Decoded at 0x1000, so PC-relative values and branch targets are reckoned from there.
    Instr i = decode(bytes, sizeof bytes, 0x1000);
    if (i.unsupported || i.op == Op::Invalid || i.op == Op::Other) continue;
    // emplace keeps the first instruction seen for a key, so each form is represented by its
    // lowest opcode word.
    forms.emplace(form_key(i), i);
  }
  std::vector<Instr> out;
  // The map's sorted keys give the fixed output order.
  for (auto& [k, i] : forms) out.push_back(i);
  return out;
}

std::string hex6(uint32_t a) {
  char b[16];
  // The same 24-bit mask as pos(), padded to six digits after a "$": 0x1234 gives "$001234".
  snprintf(b, sizeof b, "$%06X", a & 0xFFFFFF);
  return b;
}

}  // namespace m68k
