// The 68000 opcode map, line by line (the top four bits of the opcode word).
#include "tools/m68k/decode.h"

namespace m68k {
namespace {

// The instruction stream: the opcode word, then extension words. Reading past the end marks the
// instruction as cut short.
struct Stream {
  // Start of the bytes given. The opcode word is at offset 0.
  const uint8_t* bytes;
  // Byte count that may be read. A read beyond it sets short_read instead of touching memory.
  size_t avail;
  uint32_t address;
  size_t at = 0;
  bool short_read = false;

  // Address of the next unread byte, which PC-relative modes and branches use as their base.
  uint32_t pc() const { return address + uint32_t(at); }
  // Big-endian word. On a short read it returns 0 but still advances at, so pc() and later reads
  // stay consistent and every further read also fails.
  uint32_t word() {
    if (at + 2 > avail) {
      short_read = true;
      at += 2;
      return 0;
    }
    uint32_t w = uint32_t(bytes[at]) << 8 | bytes[at + 1];
    at += 2;
    return w;
  }
  // The high word is read into its own variable because the two operands of | are unsequenced.
  uint32_t lng() {
    uint32_t hi = word();
    return hi << 16 | word();
  }
};

// Sign-extends the low byte, for example 0xFE to 0xFFFFFFFE. sext16 turns 0x8000 into 0xFFFF8000.
uint32_t sext8(uint32_t v) { return uint32_t(int32_t(int8_t(uint8_t(v)))); }
uint32_t sext16(uint32_t v) { return uint32_t(int32_t(int16_t(uint16_t(v)))); }

// Memory modes include PC-relative ones. is_alterable_memory then removes those two.
bool is_memory(Mode m) {
  return m != Mode::Dn && m != Mode::An && m != Mode::Imm && m != Mode::Sr && m != Mode::None;
}
bool is_alterable_memory(Mode m) { return is_memory(m) && m != Mode::PcD16 && m != Mode::PcIdx; }
bool data_alterable(Mode m) { return m == Mode::Dn || is_alterable_memory(m); }
// Control modes are memory modes with a fixed address, so (An)+ and -(An) are left out.
bool is_control(Mode m) {
  return m == Mode::Ind || m == Mode::D16 || m == Mode::Idx || m == Mode::AbsW || m == Mode::AbsL ||
         m == Mode::PcD16 || m == Mode::PcIdx;
}

// Reads the operand of effective-address mode/register at size `size` (which matters for #imm only).
// Answers false for a mode/register pair that is no addressing mode.
bool ea(Stream& s, int mode, int reg, int size, Operand& o) {
  o = Operand{};
  o.reg = uint8_t(reg);
  // Address of the first extension word of this operand, which is any word it reads next.
  o.ext_at = s.pc();
  // Brief extension word: bits 14-12 hold the register number, bit 15 selects An (8+n), bit 11
  // selects a long index, and the low byte is a signed displacement. For example, 0x9804 gives
  // xreg 9, long, disp 4.
  auto index = [&](uint32_t w) {
    o.xreg = uint8_t(((w >> 12) & 7) + ((w & 0x8000) ? 8 : 0));
    o.xlong = (w & 0x800) != 0;
    o.disp = int8_t(uint8_t(w));
  };
  // Modes 0-6 use reg as a register. Mode 7 uses reg to choose among the modes below.
  switch (mode) {
    case 0: o.mode = Mode::Dn; return true;
    case 1: o.mode = Mode::An; return true;
    case 2: o.mode = Mode::Ind; return true;
    case 3: o.mode = Mode::Inc; return true;
    case 4: o.mode = Mode::Dec; return true;
    case 5:
      o.mode = Mode::D16;
      o.disp = int16_t(uint16_t(s.word()));
      return true;
    case 6:
      o.mode = Mode::Idx;
      index(s.word());
      return true;
  }
  // Under mode 7 the reg field is no register, so it is not kept.
  o.reg = 0;
  switch (reg) {
    case 0:
      o.mode = Mode::AbsW;
      o.value = sext16(s.word());
      return true;
    case 1:
      o.mode = Mode::AbsL;
      o.value = s.lng();
      return true;
    case 2: {
      // The base is the address of the extension word. Opcode at 0x1000 with disp 0x0010 gives
      // 0x1012.
      uint32_t base = s.pc();
      o.mode = Mode::PcD16;
      o.disp = int16_t(uint16_t(s.word()));
      o.value = base + uint32_t(o.disp);
      return true;
    }
    case 3: {
      uint32_t base = s.pc();
      o.mode = Mode::PcIdx;
      index(s.word());
      o.value = base + uint32_t(o.disp);
      return true;
    }
    case 4:
      o.mode = Mode::Imm;
      // A byte immediate still takes a whole word, of which only the low byte counts.
      o.value = size == 4 ? s.lng() : size == 2 ? s.word() : (s.word() & 0xFF);
      return true;
  }
  return false;
}

// Indexed by size in bytes (1, 2, 4). Indexes 0 and 3 are unused.
const char* const kSuffix[] = {"", ".b", ".w", "", ".l"};
const char* const kCond[] = {"t",  "f",  "hi", "ls", "cc", "cs", "ne", "eq",
                             "vc", "vs", "pl", "mi", "ge", "lt", "gt", "le"};

// A field of 3 gives 0. Callers read 0 as "no sized form" and mark it invalid or decode it
// otherwise.
int size_field(int code) { return code == 0 ? 1 : code == 1 ? 2 : code == 2 ? 4 : 0; }

// The stream and the result. decode makes one, calls run once and returns i.
struct Decoder {
  Stream s;
  Instr i;

  void set(Op op, const char* mnemonic, int size) {
    i.op = op;
    i.size = size;
    // Size 0 leaves the name without a suffix. Several callers then set i.size themselves.
    i.name = std::string(mnemonic) + (size ? kSuffix[size] : "");
  }
  void other(const char* mnemonic, const char* why) {
    i.op = Op::Other;
    i.name = mnemonic;
    i.unsupported = why;
  }
  void invalid() {
    i.op = Op::Invalid;
    i.name = "dc.w";
    i.unsupported = "not a 68000 instruction";
  }
  // Keeps the first reason given.
  void no(const char* why) {
    if (!i.unsupported) i.unsupported = why;
  }
  // Any operand that is not an addressing mode makes the whole instruction invalid.
  bool operand(int mode, int reg, int size, Operand& o) {
    if (ea(s, mode, reg, size, o)) return true;
    invalid();
    return false;
  }

  void move(uint16_t op) {
    if (op >> 12 == 7) {
      if (op & 0x100) return invalid();
      set(Op::Moveq, "moveq", 0);
      i.size = 4;
      i.src.mode = Mode::Imm;
      i.src.value = sext8(op & 0xFF);
      i.dst.mode = Mode::Dn;
      i.dst.reg = uint8_t((op >> 9) & 7);
      return;
    }
    int field = (op >> 12) & 3;
    int size = field == 1 ? 1 : field == 3 ? 2 : 4;
    // The destination's register and mode fields sit in reverse order: reg in bits 11-9, mode in
    // 8-6.
    int dmode = (op >> 6) & 7, dreg = (op >> 9) & 7;
    // The source is decoded first because its extension words come before the destination's.
    if (!operand((op >> 3) & 7, op & 7, size, i.src)) return;
    if (dmode == 1) {
      set(Op::Movea, "movea", size);
      i.dst.mode = Mode::An;
      i.dst.reg = uint8_t(dreg);
      // MOVEA.B does not exist. The source was already read, so length still covers its words.
      if (size == 1) invalid();
      return;
    }
    set(Op::Move, "move", size);
    if (!operand(dmode, dreg, size, i.dst)) return;
    if (!data_alterable(i.dst.mode)) return invalid();
    if (size == 1 && i.src.mode == Mode::An) no("byte operation on An");
  }

  // Lines 8, 9, B, C, D.
  void alu(uint16_t op) {
    int line = op >> 12, reg = (op >> 9) & 7, opmode = (op >> 6) & 7, mode = (op >> 3) & 7, ea_reg = op & 7;
    Op which = line == 8     ? Op::Or
               : line == 9   ? Op::Sub
               : line == 0xB ? Op::Cmp
               : line == 0xC ? Op::And
                             : Op::Add;
    const char* names[] = {"or", "sub", "cmp", "and", "add"};
    const char* nm = names[line == 8 ? 0 : line == 9 ? 1 : line == 0xB ? 2 : line == 0xC ? 3 : 4];
    if ((line == 8 || line == 0xC) && (opmode == 3 || opmode == 7)) {  // MULU/MULS, DIVU/DIVS
      bool is_signed = opmode == 7;
      if (line == 8)
        set(is_signed ? Op::Divs : Op::Divu, is_signed ? "divs" : "divu", 2);
      else
        set(is_signed ? Op::Muls : Op::Mulu, is_signed ? "muls" : "mulu", 2);
      i.dst.mode = Mode::Dn;
      i.dst.reg = uint8_t(reg);
      if (!operand(mode, ea_reg, 2, i.src)) return;
      if (i.src.mode == Mode::An) invalid();
      return;
    }
    // EXG forms: opmode 5 with mode 0 is Dx,Dy, opmode 5 with mode 1 is Ax,Ay, and opmode 6 with
    // mode 1 is Dx,Ay.
    if (line == 0xC && ((opmode == 5 && mode < 2) || (opmode == 6 && mode == 1))) {
      set(Op::Exg, "exg", 0);
      i.size = 4;
      i.src.mode = opmode == 5 && mode == 0 ? Mode::Dn : opmode == 5 ? Mode::An : Mode::Dn;
      i.dst.mode = opmode == 5 && mode == 0 ? Mode::Dn : Mode::An;
      i.src.reg = uint8_t(reg);
      i.dst.reg = uint8_t(ea_reg);
      return;
    }
    if (opmode < 3) {  // <ea>,Dn
      int size = size_field(opmode);
      set(which, nm, size);
      i.dst.mode = Mode::Dn;
      i.dst.reg = uint8_t(reg);
      if (!operand(mode, ea_reg, size, i.src)) return;
      // AND and OR take no An source, and no operation reads a byte from An.
      if (i.src.mode == Mode::An && (which == Op::And || which == Op::Or)) return invalid();
      if (i.src.mode == Mode::An && size == 1) return invalid();
      return;
    }
    // A failed operand has already marked the instruction invalid. Every other mode, An included,
    // is accepted as source.
    if (opmode == 3 || opmode == 7) {  // ADDA, SUBA, CMPA (AND/OR were MUL/DIV above)
      int size = opmode == 3 ? 2 : 4;
      Op a = which == Op::Add ? Op::Adda : which == Op::Sub ? Op::Suba : Op::Cmpa;
      set(a, which == Op::Add ? "adda" : which == Op::Sub ? "suba" : "cmpa", size);
      i.dst.mode = Mode::An;
      i.dst.reg = uint8_t(reg);
      operand(mode, ea_reg, size, i.src);
      return;
    }
    // Opmodes 4-6 are the Dn,<ea> direction with sizes 1, 2 and 4.
    int size = size_field(opmode - 4);
    // On line B this direction is EOR, except mode 1, which is CMPM: Ay from bits 2-0, Ax from
    // bits 11-9.
    if (which == Op::Cmp) {  // EOR Dn,<ea>, or CMPM (Ay)+,(Ax)+
      if (mode == 1) {
        set(Op::Cmpm, "cmpm", size);
        i.src.mode = i.dst.mode = Mode::Inc;
        i.src.reg = uint8_t(ea_reg);
        i.dst.reg = uint8_t(reg);
        return;
      }
      set(Op::Eor, "eor", size);
    } else {
      // Modes 0 and 1 in this direction are not Dn,<ea> forms, so they are reported as other.
      if (mode < 2) {
        const char* n = line == 8     ? (opmode == 4 ? "sbcd" : "pack")
                        : line == 0xC ? "abcd"
                        : line == 9   ? "subx"
                                      : "addx";
        return other(n, "no form in the kit: SBCD/ABCD/SUBX/ADDX");
      }
      set(which, nm, size);
    }
    i.src.mode = Mode::Dn;
    i.src.reg = uint8_t(reg);
    if (!operand(mode, ea_reg, size, i.dst)) return;
    // which is still Cmp here, so this is EOR. EOR Dn,Dn is kept; every other Dn,<ea> form needs
    // alterable memory.
    if (which == Op::Cmp && i.dst.mode == Mode::Dn) {
      if (size == 4) no("no cost row: EOR.L Dn,Dn");
      return;
    }
    if (!is_alterable_memory(i.dst.mode)) invalid();
  }

  // Line 0.
  void immediate(uint16_t op) {
    int mode = (op >> 3) & 7, reg = op & 7;
    // Exact opcode words, each followed by one immediate word.
    if (op == 0x007C || op == 0x027C || op == 0x0A7C) {
      set(op == 0x007C   ? Op::OriSr
          : op == 0x027C ? Op::AndiSr
                         : Op::EoriSr,
          op == 0x007C   ? "ori"
          : op == 0x027C ? "andi"
                         : "eori",
          2);
      i.src.mode = Mode::Imm;
      i.src.ext_at = s.pc();
      i.src.value = s.word();
      i.dst.mode = Mode::Sr;
      i.name += " to sr";
      return;
    }
    if (op == 0x003C || op == 0x023C || op == 0x0A3C)
      return other("to ccr", "no form in the kit: ORI/ANDI/EORI to CCR");
    // With bit 8 set, this is a dynamic bit operation with the bit number in Dn, or MOVEP when
    // mode is 1.
    if (op & 0x100) {
      if (mode == 1) return other("movep", "no form in the kit: MOVEP");
      i.src.mode = Mode::Dn;
      i.src.reg = uint8_t((op >> 9) & 7);
      return bit(op, mode, reg);
    }
    // Static bit operations read their bit number from the low byte of an extension word, before
    // the operand's own words.
    if ((op & 0x0F00) == 0x0800) {
      i.src.mode = Mode::Imm;
      i.src.ext_at = s.pc();
      i.src.value = s.word() & 0xFF;
      return bit(op, mode, reg);
    }
    // Bits 11-9 choose the operation. Values 4 and 7 are no 68000 immediate operation here.
    int which = (op >> 9) & 7;
    static const Op ops[] = {Op::Ori,     Op::Andi, Op::Subi, Op::Addi,
                             Op::Invalid, Op::Eori, Op::Cmpi, Op::Invalid};
    static const char* const names[] = {"ori", "andi", "subi", "addi", "", "eori", "cmpi", ""};
    int size = size_field((op >> 6) & 3);
    if (ops[which] == Op::Invalid || size == 0) return invalid();
    set(ops[which], names[which], size);
    i.src.mode = Mode::Imm;
    i.src.ext_at = s.pc();
    // The immediate is read before the destination because its words come first.
    i.src.value = size == 4 ? s.lng() : size == 2 ? s.word() : (s.word() & 0xFF);
    if (!operand(mode, reg, size, i.dst)) return;
    if (i.dst.mode == Mode::Dn) return;
    // CMPI accepts any memory mode, PC-relative included. The other immediates need alterable
    // memory.
    if (ops[which] == Op::Cmpi) {
      if (!is_memory(i.dst.mode)) invalid();
      return;
    }
    if (!is_alterable_memory(i.dst.mode)) invalid();
  }

  void bit(uint16_t op, int mode, int reg) {
    static const Op ops[] = {Op::Btst, Op::Bchg, Op::Bclr, Op::Bset};
    static const char* const names[] = {"btst", "bchg", "bclr", "bset"};
    int k = (op >> 6) & 3;
    set(ops[k], names[k], 0);
    if (!operand(mode, reg, 1, i.dst)) return;
    // A bit operation on Dn works on the long. In memory it works on a byte.
    i.size = i.dst.mode == Mode::Dn ? 4 : 1;
    if (i.dst.mode == Mode::Dn) return;
    if (i.dst.mode == Mode::An) return invalid();
    // Dn and An returned above, and ea gives no Sr or None, so only an immediate reaches this
    // line.
    if (!is_memory(i.dst.mode)) return no("no cost row: bit operation on an immediate");
    if (ops[k] == Op::Btst) {
      if (i.src.mode != Mode::Imm) no("no cost row: BTST Dn,<memory>");
      return;
    }
    if (!is_alterable_memory(i.dst.mode)) invalid();
  }

  void one_operand(Op which, const char* nm, uint16_t op) {
    // A size field of 3 is some other instruction in this range. The exact ones were matched first
    // in line4.
    int size = size_field((op >> 6) & 3);
    if (size == 0) return invalid();
    set(which, nm, size);
    if (!operand((op >> 3) & 7, op & 7, size, i.dst)) return;
    Mode m = i.dst.mode;
    // TST flags only An. Any other mode, PC-relative and immediate included, passes.
    if (which == Op::Tst) {
      if (m == Mode::An) no("TST An does not exist on the 68000");
      return;
    }
    if (!data_alterable(m)) return invalid();
    if (which != Op::Clr && m != Mode::Dn) no("NEG/NOT on memory: the game's code has none");
  }

  bool control(uint16_t op, Operand& o) {
    // The size matters only for an immediate, which fails is_control anyway.
    if (!operand((op >> 3) & 7, op & 7, 4, o)) return false;
    if (!is_control(o.mode)) {
      invalid();
      return false;
    }
    return true;
  }

  void line4(uint16_t op) {
    switch (op) {
      case 0x4E71: return set(Op::Nop, "nop", 0);
      case 0x4E73: return set(Op::Rte, "rte", 0);
      case 0x4E75: return set(Op::Rts, "rts", 0);
      case 0x4E70: return other("reset", "no form in the kit: RESET");
      case 0x4E72: return other("stop", "no form in the kit: STOP");
      case 0x4E76: return other("trapv", "no form in the kit: TRAPV");
      case 0x4E77: return other("rtr", "no form in the kit: RTR");
      case 0x4AFC: return other("illegal", "no form in the kit: ILLEGAL");
    }
    int reg = op & 7, mode = (op >> 3) & 7;
    // SWAP is mode 0 of PEA's range, so it must be tested before PEA.
    if ((op & 0xFFF8) == 0x4840) {
      set(Op::Swap, "swap", 0);
      i.size = 4;
      i.dst.mode = Mode::Dn;
      i.dst.reg = uint8_t(reg);
      return;
    }
    // EXT shares movem's pattern with mode 0, so it must be tested before movem. Bit 6 selects
    // long.
    if ((op & 0xFFB8) == 0x4880) {
      set(Op::Ext, "ext", op & 0x40 ? 4 : 2);
      i.dst.mode = Mode::Dn;
      i.dst.reg = uint8_t(reg);
      return;
    }
    if ((op & 0xFFC0) == 0x40C0) {
      set(Op::MoveFromSr, "move", 2);
      i.name = "move.w sr";
      i.src.mode = Mode::Sr;
      if (!operand(mode, reg, 2, i.dst)) return;
      if (!data_alterable(i.dst.mode)) invalid();
      return;
    }
    if ((op & 0xFFC0) == 0x46C0) {
      set(Op::MoveToSr, "move", 2);
      i.name = "move.w to sr";
      i.dst.mode = Mode::Sr;
      if (!operand(mode, reg, 2, i.src)) return;
      if (i.src.mode == Mode::An) invalid();
      return;
    }
    if ((op & 0xFFC0) == 0x44C0) return other("move to ccr", "no form in the kit: MOVE to CCR");
    if ((op & 0xFFF0) == 0x4E40) return other("trap", "no form in the kit: TRAP");
    if ((op & 0xFFF8) == 0x4E50) return other("link", "no form in the kit: LINK");
    if ((op & 0xFFF8) == 0x4E58) return other("unlk", "no form in the kit: UNLK");
    if ((op & 0xFFF0) == 0x4E60) return other("move usp", "no form in the kit: MOVE USP");
    if ((op & 0xFFC0) == 0x4800) return other("nbcd", "no form in the kit: NBCD");
    if ((op & 0xFFC0) == 0x4AC0) return other("tas", "no form in the kit: TAS");
    if ((op & 0xF140) == 0x4100) return other("chk", "no form in the kit: CHK");
    // The sized ranges below also cover size field 3. That is why MOVE from/to SR, MOVE to CCR,
    // TAS and NBCD are tested first.
    if ((op & 0xFF00) == 0x4000) return other("negx", "no form in the kit: NEGX");
    if ((op & 0xFF00) == 0x4200) return one_operand(Op::Clr, "clr", op);
    if ((op & 0xFF00) == 0x4400) return one_operand(Op::Neg, "neg", op);
    if ((op & 0xFF00) == 0x4600) return one_operand(Op::Not, "not", op);
    if ((op & 0xFF00) == 0x4A00) return one_operand(Op::Tst, "tst", op);
    if ((op & 0xFFC0) == 0x4840) {
      set(Op::Pea, "pea", 0);
      control(op, i.src);
      return;
    }
    if ((op & 0xFB80) == 0x4880) return movem(op);
    // LEA takes its register from bits 11-9, which is why its mask leaves them out.
    if ((op & 0xF1C0) == 0x41C0) {
      set(Op::Lea, "lea", 0);
      i.size = 4;
      i.dst.mode = Mode::An;
      i.dst.reg = uint8_t((op >> 9) & 7);
      control(op, i.src);
      return;
    }
    if ((op & 0xFFC0) == 0x4EC0) {
      set(Op::Jmp, "jmp", 0);
      control(op, i.dst);
      return;
    }
    if ((op & 0xFFC0) == 0x4E80) {
      set(Op::Jsr, "jsr", 0);
      control(op, i.dst);
      return;
    }
    invalid();
  }

  // The register mask comes first, then the operand's extension words. For -(An) the mask is written
  // backwards (bit 0 = A7 ... bit 15 = D0); the decoded list is always bit n = Dn, 8 + n = An.
  void movem(uint16_t op) {
    // Bit 10 set means memory to registers.
    bool load = op & 0x400;
    int size = op & 0x40 ? 4 : 2, mode = (op >> 3) & 7, reg = op & 7;
    set(load ? Op::MovemLd : Op::MovemSt, "movem", size);
    // The mask word comes before any extension words of the operand.
    uint16_t mask = uint16_t(s.word());
    // Reverses the predecrement mask. For example, 0x8000 (D0 in that order) becomes 0x0001.
    if (mode == 4) {
      uint16_t r = 0;
      for (int n = 0; n < 16; n++)
        if (mask & (1u << n)) r = uint16_t(r | 1u << (15 - n));
      mask = r;
    }
    i.reglist = mask;
    Operand& o = load ? i.src : i.dst;
    if (!operand(mode, reg, size, o)) return;
    // Loads allow (An)+ and control modes. Stores allow -(An) and control modes outside
    // PC-relative ones.
    bool ok = load ? (o.mode == Mode::Inc || is_control(o.mode))
                   : (o.mode == Mode::Dec || (is_control(o.mode) && is_alterable_memory(o.mode)));
    if (!ok) invalid();
  }

  void line5(uint16_t op) {
    int mode = (op >> 3) & 7, reg = op & 7;
    if (((op >> 6) & 3) == 3) {
      int cond = (op >> 8) & 15;
      if (mode != 1) return other("scc", "no form in the kit: Scc");
      set(Op::Dbcc, "db", 0);
      // Condition 1 (false) is named dbra.
      i.name = std::string("db") + (cond == 1 ? "ra" : kCond[cond]);
      i.cond = cond;
      i.size = 2;
      i.dst.mode = Mode::Dn;
      i.dst.reg = uint8_t(reg);
      // The displacement counts from the extension word: dbf at 0x1000 with 0xFFFC goes to 0x0FFE.
      uint32_t base = s.pc();
      i.target = base + sext16(s.word());
      return;
    }
    int size = size_field((op >> 6) & 3);
    bool sub = op & 0x100;
    set(sub ? Op::Subq : Op::Addq, sub ? "subq" : "addq", size);
    int n = (op >> 9) & 7;
    i.src.mode = Mode::Imm;
    // A data field of 0 stands for 8, so the counts run 1-8.
    i.src.value = uint32_t(n ? n : 8);
    if (!operand(mode, reg, size, i.dst)) return;
    // Word and long ADDQ/SUBQ may target An. A byte may not.
    if (size == 1 && i.dst.mode == Mode::An) return invalid();
    if (i.dst.mode != Mode::Dn && i.dst.mode != Mode::An && !is_alterable_memory(i.dst.mode)) invalid();
  }

  void branch(uint16_t op) {
    int cond = (op >> 8) & 15;
    // The base is the opcode address plus 2. For example, 0x6002 at 0x1000 goes to 0x1004.
    uint32_t base = s.pc();
    uint32_t disp = sext8(op & 0xFF);
    // A zero byte displacement means a 16-bit one follows, still counted from the same base.
    bool word = (op & 0xFF) == 0;
    if (word) disp = sext16(s.word());
    i.target = base + disp;
    i.cond = cond;
    const char* sfx = word ? ".w" : ".b";
    if (cond == 1)
      set(Op::Bsr, "bsr", 0);
    else if (cond == 0)
      set(Op::Bra, "bra", 0);
    else {
      set(Op::Bcc, "b", 0);
      i.name = std::string("b") + kCond[cond];
    }
    i.name += sfx;
  }

  void shift(uint16_t op) {
    static const Op left[] = {Op::Asl, Op::Lsl, Op::Roxl, Op::Rol};
    static const Op right[] = {Op::Asr, Op::Lsr, Op::Roxr, Op::Ror};
    static const char* const lnames[] = {"asl", "lsl", "roxl", "rol"};
    static const char* const rnames[] = {"asr", "lsr", "roxr", "ror"};
    bool is_left = op & 0x100;
    int size = size_field((op >> 6) & 3);
    // Size field 3 is the one-bit memory form. Bits 11-9 give the type, and a value above 3 is not
    // a shift.
    if (size == 0) {  // one-bit shift of a memory word
      int k = (op >> 9) & 7;
      if (k > 3) return invalid();
      set(is_left ? left[k] : right[k], is_left ? lnames[k] : rnames[k], 2);
      i.src.mode = Mode::Imm;
      i.src.value = 1;
      if (!operand((op >> 3) & 7, op & 7, 2, i.dst)) return;
      if (!is_alterable_memory(i.dst.mode)) return invalid();
      return no("shift or rotate on memory: the game's code has none");
    }
    // In the register form bits 4-3 give the type. Bit 5 set takes the count from Dn, otherwise
    // bits 11-9 hold 1-8 with 0 meaning 8.
    int k = (op >> 3) & 3, field = (op >> 9) & 7;
    set(is_left ? left[k] : right[k], is_left ? lnames[k] : rnames[k], size);
    if (op & 0x20) {
      i.src.mode = Mode::Dn;
      i.src.reg = uint8_t(field);
    } else {
      i.src.mode = Mode::Imm;
      i.src.value = uint32_t(field ? field : 8);
    }
    i.dst.mode = Mode::Dn;
    i.dst.reg = uint8_t(op & 7);
  }

  void run() {
    uint16_t op = uint16_t(s.word());
    // The top four bits choose the line. Lines A and F are invalid.
    switch (op >> 12) {
      case 0x0: immediate(op); break;
      case 0x1:
      case 0x2:
      case 0x3:
      case 0x7: move(op); break;
      case 0x4: line4(op); break;
      case 0x5: line5(op); break;
      case 0x6: branch(op); break;
      case 0x8:
      case 0x9:
      case 0xB:
      case 0xC:
      case 0xD: alu(op); break;
      case 0xE: shift(op); break;
      default: invalid(); break;
    }
    // A short read overrides any other reason, and length 0 marks the instruction as cut short.
    if (s.short_read) {
      i.length = 0;
      i.unsupported = "the instruction runs past the bytes given";
    } else {
      i.length = int(s.at);
    }
  }
};

}  // namespace

// Decodes one instruction at address from at most avail bytes.
Instr decode(const uint8_t* bytes, size_t avail, uint32_t address) {
  Decoder d{Stream{bytes, avail, address}, Instr{}};
  d.i.address = address;
  d.run();
  return d.i;
}

// Upper-case names for each Op, and "?" for a value outside the enum's cases.
const char* op_name(Op op) {
  switch (op) {
    case Op::Invalid: return "invalid";
    case Op::Move: return "MOVE";
    case Op::Movea: return "MOVEA";
    case Op::Moveq: return "MOVEQ";
    case Op::MoveToSr: return "MOVE_TO_SR";
    case Op::MoveFromSr: return "MOVE_FROM_SR";
    case Op::Lea: return "LEA";
    case Op::Pea: return "PEA";
    case Op::Exg: return "EXG";
    case Op::MovemSt: return "MOVEM_ST";
    case Op::MovemLd: return "MOVEM_LD";
    case Op::Add: return "ADD";
    case Op::Sub: return "SUB";
    case Op::And: return "AND";
    case Op::Or: return "OR";
    case Op::Eor: return "EOR";
    case Op::Cmp: return "CMP";
    case Op::Adda: return "ADDA";
    case Op::Suba: return "SUBA";
    case Op::Cmpa: return "CMPA";
    case Op::Cmpm: return "CMPM";
    case Op::Addi: return "ADDI";
    case Op::Subi: return "SUBI";
    case Op::Andi: return "ANDI";
    case Op::Ori: return "ORI";
    case Op::Eori: return "EORI";
    case Op::Cmpi: return "CMPI";
    case Op::AndiSr: return "ANDI_SR";
    case Op::OriSr: return "ORI_SR";
    case Op::EoriSr: return "EORI_SR";
    case Op::Addq: return "ADDQ";
    case Op::Subq: return "SUBQ";
    case Op::Clr: return "CLR";
    case Op::Neg: return "NEG";
    case Op::Not: return "NOT";
    case Op::Tst: return "TST";
    case Op::Ext: return "EXT";
    case Op::Swap: return "SWAP";
    case Op::Nop: return "NOP";
    case Op::Mulu: return "MULU";
    case Op::Muls: return "MULS";
    case Op::Divu: return "DIVU";
    case Op::Divs: return "DIVS";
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
    case Op::Bcc: return "BCC";
    case Op::Bra: return "BRA";
    case Op::Bsr: return "BSR";
    case Op::Dbcc: return "DBCC";
    case Op::Jmp: return "JMP";
    case Op::Jsr: return "JSR";
    case Op::Rts: return "RTS";
    case Op::Rte: return "RTE";
    case Op::Other: return "other";
  }
  return "?";
}

}  // namespace m68k
