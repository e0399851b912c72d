// The translator's passes: classify the listed lines, find the regions, check names, tables, globals and
// hunks, then write the routines and the tables.
#include "tools/translator/translate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tools/m68k/decode.h"
#include "tools/m68k/emit.h"

namespace txl {

// Built once on first use and shared by every later call. Each entry gives the hook's name, the
// header a generated routine file must include to reach it, and its kind. classify accepts a `|@
// call` or `|@ check` directive only when its verb matches that kind, and write_routines adds the
// header for each hook a file uses.
const std::vector<Hook>& declared_hooks() {
  static const std::vector<Hook> hooks = {
      // The data fix the run-length unpacker calls at the end of every unpacking.
      {"hook_fix_l6", "os/hle.h", HookKind::Call},
      // Room for one more word on the script's evaluation stack, before a push.
      {"check_eval_push", "game/interpreter/eval_stack.h", HookKind::Check},
      // One word held on the script's evaluation stack, before a pop.
      {"check_eval_pop", "game/interpreter/eval_stack.h", HookKind::Check},
      // Room for the current text on the evaluation stack, before it is pushed.
      {"check_eval_push_text", "game/interpreter/string_stack.h", HookKind::Check},
      // A whole text entry held on the evaluation stack, before it is popped.
      {"check_eval_pop_text", "game/interpreter/string_stack.h", HookKind::Check},
  };
  return hooks;
}

namespace {

// Searches by exact name and returns nullptr for an undeclared hook. write_routines dereferences
// the result without a test, so it must only be given names that classify has already accepted.
const Hook* find_hook(const std::string& name) {
  for (const Hook& h : declared_hooks())
    if (name == h.name) return &h;
  return nullptr;
}

// Writes "$" and at least five upper-case hex digits, padded with zeros, so 0x4A2 gives "$004A2".
// A larger value simply gets more digits. Used in messages and in the address map.
std::string hex5(uint32_t a) {
  char b[16];
  snprintf(b, sizeof b, "$%05X", a);
  return b;
}
// Bare upper-case hex with no prefix and no padding, as the ROUTINE, AT and END_ROUTINE arguments
// take it. write_routines adds "0x" where it needs a C++ literal.
std::string hexpos(uint32_t a) {
  char b[16];
  snprintf(b, sizeof b, "%X", a);
  return b;
}

// Strips whitespace from both ends; a string of only blanks gives the empty string.
std::string trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) a++;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) b--;
  return s.substr(a, b - a);
}

// The source text for a comment: tabs and runs of blanks as one space.
std::string squeeze(const std::string& s) {
  std::string out;
  for (char c : trim(s)) {
    if (c == '\t') c = ' ';
    // A blank is dropped only when the output already ends in one, so "a\t \tb" becomes "a b".
    // Leading and trailing blanks are already gone through trim.
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

// The text without its comment ("|" outside quotes starts one).
std::string code_part(const std::string& s) {
  // The quote flag flips at each double quote, so a "|" inside a string such as "a|b" stays part
  // of the code.
  bool q = false;
  for (size_t i = 0; i < s.size(); i++) {
    if (s[i] == '"') q = !q;
    if (s[i] == '|' && !q) return s.substr(0, i);
  }
  return s;
}

// The characters of a label or op token. '.' keeps "move.l" and local labels such as ".1" whole,
// and '$' is allowed as well.
bool ident_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '$';
}

struct Parsed {
  std::vector<std::string> labels;
  std::string op;    // first token after the labels, lower case
  std::string rest;  // its operands
};

// Takes leading "name:" tokens as labels, any number of them, and then the first token as op. For
// example, "loop: .x: Move.L d0,d1 | c" gives labels {"loop", ".x"}, op "move.l" and rest "d0,d1".
// When the text starts with something that is not a token character, op is empty and rest holds
// the remaining text.
Parsed parse_line(const std::string& text) {
  Parsed p;
  std::string s = code_part(text);
  size_t i = 0;
  for (;;) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) i++;
    size_t b = i;
    while (i < s.size() && ident_char(s[i])) i++;
    // The test i > b keeps a bare ':' from making an empty label; such a line ends up with an
    // empty op.
    if (i > b && i < s.size() && s[i] == ':') {
      p.labels.push_back(s.substr(b, i - b));
      i++;
      continue;
    }
    for (size_t k = b; k < i; k++) p.op += char(std::tolower(static_cast<unsigned char>(s[k])));
    p.rest = trim(s.substr(i));
    return p;
  }
}

// Drops the size suffix first, then accepts a base mnemonic or a prefix b, db, s, jb or j followed
// by one condition. For example, "bne.s" becomes "bne", which is "b" plus "ne", and "st" is "s"
// plus "t".
bool is_mnemonic(std::string op) {
  static const std::set<std::string> base = {
      "move",    "movea", "moveq", "movem", "movep", "lea",   "pea",  "exg",  "add",  "adda",  "addi",
      "addq",    "addx",  "sub",   "suba",  "subi",  "subq",  "subx", "and",  "andi", "or",    "ori",
      "eor",     "eori",  "cmp",   "cmpa",  "cmpi",  "cmpm",  "clr",  "neg",  "negx", "not",   "tst",
      "ext",     "swap",  "nop",   "mulu",  "muls",  "divu",  "divs", "asl",  "asr",  "lsl",   "lsr",
      "rol",     "ror",   "roxl",  "roxr",  "btst",  "bchg",  "bset", "bclr", "bra",  "bsr",   "jmp",
      "jsr",     "rts",   "rte",   "rtr",   "trap",  "trapv", "chk",  "link", "unlk", "reset", "stop",
      "illegal", "abcd",  "sbcd",  "nbcd",  "tas",   "dbra",  "jbsr", "jra",  "jbra"};
  static const std::set<std::string> conds = {"t",  "f",  "hi", "ls", "cc", "cs", "ne", "eq", "vc",
                                              "vs", "pl", "mi", "ge", "lt", "gt", "le", "hs", "lo"};
  size_t dot = op.find('.');
  if (dot != std::string::npos) op = op.substr(0, dot);
  if (base.count(op)) return true;
  // The prefix must be strictly shorter than op, so a bare "b" or "s" is never taken as a branch
  // or set.
  for (const char* p : {"b", "db", "s", "jb", "j"})
    if (op.size() > strlen(p) && op.compare(0, strlen(p), p) == 0 && conds.count(op.substr(strlen(p))))
      return true;
  return false;
}

// The operation a mnemonic names, without size and condition: "addi.l" -> "addi", "dbra" -> "db".
std::string base_op(std::string op) {
  size_t dot = op.find('.');
  if (dot != std::string::npos) op = op.substr(0, dot);
  if (op == "dbra") return "db";
  return op;
}

// The assembler picks another encoding for some forms (`add #x,d0` assembles as ADDI): such a line must
// name the instruction the machine runs, since its cost follows that instruction.
const char* assembled_as(const std::string& source_op, const m68k::Instr& i) {
  using m68k::Op;
  // Maps the decoder's operation for each immediate or quick encoding to the mnemonic a line must
  // write to get it. Operations not in the table never cause an error here.
  static const std::map<Op, const char*> immediate = {
      {Op::Addi, "addi"}, {Op::Subi, "subi"}, {Op::Andi, "andi"}, {Op::Ori, "ori"},    {Op::Eori, "eori"},
      {Op::Cmpi, "cmpi"}, {Op::Addq, "addq"}, {Op::Subq, "subq"}, {Op::Moveq, "moveq"}};
  auto it = immediate.find(i.op);
  if (it == immediate.end()) return nullptr;
  // Example: `add.l #1,d0` that decodes as Addq has base "add", which is not "addq", so it returns
  // "addq". `addq.l #1,d0` matches and gives nullptr.
  return base_op(source_op) == it->second ? nullptr : it->second;
}

// The assembler turns a label operand into a PC-relative one; a line must write what the machine runs.
bool pc_relative_unwritten(const std::string& operands, const m68k::Instr& i) {
  using m68k::Mode;
  // True only when a decoded operand is PC-relative while the written operands, in lower case,
  // contain neither "pc)" nor "pc,". So "tab(pc)" and "0(pc,d0.w)" pass, but a bare "tab" does
  // not.
  bool pc = i.src.mode == Mode::PcD16 || i.src.mode == Mode::PcIdx || i.dst.mode == Mode::PcD16 ||
            i.dst.mode == Mode::PcIdx;
  if (!pc) return false;
  std::string lower;
  for (char c : operands) lower += char(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("pc)") == std::string::npos && lower.find("pc,") == std::string::npos;
}

// "_0xxxxx" at the end of a name: the address it claims, or -1.
int64_t claimed_address(const std::string& name) {
  // Needs at least eight characters whose last seven are '_', then '0', then five more hex digits,
  // so only values below 0x100000 are claimed. "draw_01a2b4" gives 0x01A2B4, and "x_1a2b4c" gives
  // -1. Upper-case digits are accepted here; read_symbols rejects them separately.
  if (name.size() < 8) return -1;
  std::string tail = name.substr(name.size() - 7);
  if (tail[0] != '_' || tail[1] != '0') return -1;
  for (size_t k = 1; k < 7; k++)
    if (!std::isxdigit(static_cast<unsigned char>(tail[k]))) return -1;
  return int64_t(std::stoul(tail.substr(1), nullptr, 16));
}

// Exactly "R_" and six hex digits starting with 0, as in "R_04a000", so the claimed address is
// always present.
bool is_region_label(const std::string& n) {
  return n.size() == 8 && n.compare(0, 2, "R_") == 0 && claimed_address(n) >= 0;
}

// Names the assembler's macros use for their own bookkeeping, and the linker's.
bool internal_name(const std::string& n) {
  // Covers the empty name, a leading '_' or '.', any name containing "__" (which includes the A__,
  // W__ and T__ partners), and the two fixed names.
  return n.empty() || n[0] == '_' || n[0] == '.' || n.find("__") != std::string::npos || n == "image_zero" ||
         n == "dispatch_base";
}

// Stricter than ident_char: '.' and '$' are rejected, so local labels never become C++ constants.
bool cpp_identifier(const std::string& n) {
  if (n.empty() || std::isdigit(static_cast<unsigned char>(n[0]))) return false;
  for (char c : n)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Base 0 reads "0x" as hex, a leading "0" as octal and anything else as decimal. ok is set only
// when the whole trimmed text was used, so "0x40" is accepted and "12abc" is not. Empty text, or
// text that stoul rejects or finds out of range (such as "$40"), gives 0 with ok false. The value
// is truncated to 32 bits.
uint32_t parse_number(const std::string& s, bool& ok) {
  std::string t = trim(s);
  ok = false;
  if (t.empty()) return 0;
  try {
    size_t used = 0;
    unsigned long v = std::stoul(t, &used, 0);
    ok = used == t.size();
    return uint32_t(v);
  } catch (...) { return 0; }
}

bool in_io_page(uint32_t a) {
  // Tests bits 16 to 23 against three page values; bits above 23 are ignored, so both 0xBF0000 and
  // 0x12BF0000 match.
  uint32_t page = (a >> 16) & 0xFF;
  return page == 0xBF || page == 0xDC || page == 0xDF;
}
// Bits 19 to 23 must be 11110, which within 24 bits is 0xF00000 through 0xF7FFFF.
bool in_os_area(uint32_t a) { return (a & 0xF80000) == 0xF00000; }

bool memory_based_on(const m68k::Operand& o, int reg) {
  using m68k::Mode;
  // True when the operand is in one of these five modes and uses register number reg.
  // Register-direct operands do not count, because they reach no memory.
  return (o.mode == Mode::Ind || o.mode == Mode::Inc || o.mode == Mode::Dec || o.mode == Mode::D16 ||
          o.mode == Mode::Idx) &&
         o.reg == reg;
}

bool falls_through(m68k::Op op) {
  using m68k::Op;
  // Only these four are treated as never going on to the next address. Conditional branches, Bsr
  // and Jsr count as falling through.
  return op != Op::Bra && op != Op::Jmp && op != Op::Rts && op != Op::Rte;
}

// One Item is made for each listed line, in listing order; line points into Translator::lines.
// instr is set only for Instruction items, by decode_instructions. hook holds the hook name, or
// for ChipBase the register token, such as "a3".
struct Item {
  const ListedLine* line;
  Parsed parsed;
  enum Kind { Other, Instruction, Data, Placement, HookCall, HookCheck, ChipBase } kind = Other;
  m68k::Instr instr;
  std::string hook;
};

// One object serves a single translate call. run calls the passes in a fixed order, and each pass
// reads fields that earlier passes filled. Problems go into out.errors instead of stopping the
// run, so every output is still written.
struct Translator {
  const Input& in;
  Output out;
  std::vector<ListedLine> lines;
  std::vector<Item> items;
  std::map<std::string, Symbol> syms;
  // For each value, the names are ordered by collect_names so that the first is the one name_for
  // uses.
  std::map<uint32_t, std::vector<std::string>> names_at;  // exported names by value
  std::set<uint32_t> labels_at;                           // labels that bound a block: regions, data, hunks
  std::set<uint32_t> boundaries;                          // where a data block ends
  std::set<uint32_t> region_ends;                         // where a region ends

  explicit Translator(const Input& i) : in(i) {}

  void error(const ListedLine* l, const std::string& what) {
    // Prefixes "file:line: " when the line is known, and otherwise gives the bare message.
    out.errors.push_back(l ? l->file + ":" + std::to_string(l->line) + ": " + what : what);
  }
  const Symbol* sym(const std::string& n) const {
    auto it = syms.find(n);
    return it == syms.end() ? nullptr : &it->second;
  }
  // Addresses past the binary read as zero, so the table and global checks on a short binary see
  // zero bytes instead of reading out of bounds.
  uint8_t byte(uint32_t a) const { return a < in.binary.size() ? in.binary[a] : 0; }

  // Where a label is defined in the source, for messages.
  // (a label line, or a macro line that names it first: `dispatch_table NAME, ...`).
  const ListedLine* defining_line(const std::string& name) const {
    for (const Item& it : items)
      for (const std::string& l : it.parsed.labels)
        if (l == name) return it.line;
    // Second try, used only when no label line names it. The name must be followed by the end of
    // the operands or a non-token character, so "TAB" does not match "TABLE, ...". nullptr makes
    // the message carry no position.
    for (const Item& it : items)
      if (it.parsed.op == "dispatch_table" && it.parsed.rest.compare(0, name.size(), name) == 0 &&
          (it.parsed.rest.size() == name.size() || !ident_char(it.parsed.rest[name.size()])))
        return it.line;
    return nullptr;
  }

  void classify() {
    std::vector<std::string> errs;
    // lines is filled once here; items then keep pointers into it, and RegionInfo keeps pointers
    // into items. Parse errors from the listing carry no position.
    lines = parse_listing(in.listing, in.top_name, in.files, errs);
    for (auto& e : errs) error(nullptr, e);
    items.reserve(lines.size());
    for (const ListedLine& l : lines) {
      Item it;
      it.line = &l;
      it.parsed = parse_line(l.text);
      std::string t = trim(l.text);
      // Directives are checked on the trimmed raw text. Because "|" starts a comment, parse_line
      // sees these lines as having no op.
      if (t.compare(0, 2, "|@") == 0) {
        std::istringstream ss(t.substr(2));
        std::string verb, name, extra;
        ss >> verb >> name >> extra;
        // Accepts a0 through a6 only; a7 and any third word fall through to the unknown-directive
        // error.
        if (verb == "chips" && extra.empty() && name.size() == 2 && name[0] == 'a' && name[1] >= '0' &&
            name[1] <= '6') {
          it.kind = Item::ChipBase;  // the register holds a chip address whenever the region is entered
          it.hook = name;
        } else if ((verb != "call" && verb != "check") || name.empty() || !extra.empty()) {
          error(&l, "unknown directive \"" + t + "\" (write |@ call NAME, |@ check NAME or |@ chips aN)");
        } else {
          HookKind want = verb == "call" ? HookKind::Call : HookKind::Check;
          const Hook* h = find_hook(name);
          if (!h) {
            error(&l, "the hook " + name + " is not declared");
          } else if (h->kind != want) {
            // For example, "|@ check hook_fix_l6" is rejected with "is a call: write |@ call
            // hook_fix_l6".
            error(&l, "the hook " + name + " is a " + (h->kind == HookKind::Call ? "call" : "check") +
                          ": write |@ " + (h->kind == HookKind::Call ? "call " : "check ") + name);
          } else {
            it.kind = want == HookKind::Call ? Item::HookCall : Item::HookCheck;
            it.hook = name;
          }
        }
      } else if (it.parsed.op == "at") {
        it.kind = Item::Placement;
      } else if (is_mnemonic(it.parsed.op)) {
        it.kind = Item::Instruction;
        // An instruction line without an address becomes Other, so later passes never dereference
        // a missing address.
        if (!l.address) {
          error(&l, "an instruction the listing gives no address");
          it.kind = Item::Other;
        }
      } else if (l.address && l.bytes > 0) {
        it.kind = Item::Data;
      }
      items.push_back(std::move(it));
    }
  }

  void read_symbols() {
    for (const Symbol& s : in.symbols) {
      // When a name appears twice, the first definition wins and later ones are dropped without a
      // message.
      if (syms.count(s.name)) continue;
      syms[s.name] = s;
    }
    // A declared global that no line of the source places is defined by the build against the section
    // (so that `name(pc)` reaches it); it is an address, not a label that bounds a block.
    for (auto& [n, s] : syms)
      if (!s.absolute && sym("A__" + n) && !defining_line(n)) s.absolute = true;
    for (auto& [n, s] : syms) {
      int64_t claim = claimed_address(n);
      if (claim >= 0) {
        // Checks the last six characters, so "draw_01A2B4" is reported for case and is still
        // compared against its value.
        std::string digits = n.substr(n.size() - 6);
        bool lower = true;
        for (char c : digits) lower = lower && !std::isupper(static_cast<unsigned char>(c));
        if (!lower) error(defining_line(n), n + ": the address in a name is written in lower-case hex");
        if (uint32_t(claim) != s.value)
          error(defining_line(n), n + " is at " + hex5(s.value) + ", not at the address its name gives");
      }
      if (!s.absolute && !internal_name(n)) {
        // The range is inclusive at kImageEnd, so a label may mark the very end of the image.
        if (s.value < kImageBase || s.value > kImageEnd)
          error(defining_line(n), n + " lies outside the image");
        // Only plain labels and region labels bound blocks. A name such as "loop_04a010", which
        // claims an address but is not a region label, does not.
        if (claim < 0 || is_region_label(n)) labels_at.insert(s.value);
      }
    }
  }

  // A data block runs to the next label or to where the bytes before a placement directive end. A region
  // runs to its stretch end: the next label (a region's or a data block's), the address a placement
  // directive places the next file at, or the end of the code. The bytes between a region's last
  // instruction and its end (filler) belong to it: they are no instruction starts, and the index sends a
  // jump there to the bad-PC stop like any other address inside an instruction.
  void placement_boundaries() {
    boundaries = labels_at;
    region_ends = labels_at;
    for (const Item& it : items) {
      if (it.kind != Item::Placement) continue;
      bool ok = false;
      uint32_t target = parse_number(it.parsed.rest, ok);
      if (!ok) {
        error(it.line, "a placement directive needs a number: at 0xADDRESS");
        continue;
      }
      // A data block ends at the placement line's own address if the listing gives one, and
      // otherwise at the target. The region always ends at the target. Example: a line at 0x41F00
      // that reads "at 0x42000" ends the data at 0x41F00 and the region at 0x42000, so the bytes
      // in between are filler.
      boundaries.insert(it.line->address ? *it.line->address : target);
      region_ends.insert(target);
    }
    // These entries give upper_bound an answer for every address below kImageEnd; kCodeEnd closes
    // the last region of the code.
    boundaries.insert(kImageEnd);
    region_ends.insert(kCodeEnd);
    region_ends.insert(kImageEnd);
  }

  // A branch must reach the target its line writes (a number or a label); the assembler does not always
  // say when it cannot encode a numeric target.
  void check_branch_target(const Item& it) {
    using m68k::Op;
    const m68k::Instr& i = it.instr;
    // Only relative branches are checked; jumps through jmp or jsr are not.
    if (i.op != Op::Bcc && i.op != Op::Bra && i.op != Op::Bsr && i.op != Op::Dbcc) return;
    std::string t = it.parsed.rest;
    // The target is what follows the last comma: "dbra d0,loop" gives "loop", and "bne.s 0x40100"
    // gives the number.
    size_t comma = t.rfind(',');
    if (comma != std::string::npos) t = t.substr(comma + 1);
    t = trim(t);
    bool ok = false;
    uint32_t want = parse_number(t, ok);
    if (!ok) {
      const Symbol* s = sym(t);
      if (!s) return;  // local labels and expressions: the assembler resolved them
      want = s->value;
    }
    // Only the low 24 bits are compared, so a target written with extra high bits still matches.
    if ((want & 0xFFFFFF) != (i.target & 0xFFFFFF))
      error(it.line, "the branch reaches " + hex5(i.target) + ", not " + hex5(want) + " as written");
  }

  void decode_instructions() {
    for (Item& it : items) {
      if (it.kind != Item::Instruction) continue;
      uint32_t a = *it.line->address;
      if (a + 10 > in.binary.size() && a >= in.binary.size()) {
        error(it.line, "instruction outside the assembled image");
        continue;
      }
      // The decoder gets every byte from the address to the end of the binary, together with the
      // address, so it can work out PC-relative targets.
      size_t avail = in.binary.size() - a;
      it.instr = m68k::decode(in.binary.data() + a, avail, a);
      // A length of zero marks a decode failure. The item keeps its Instruction kind, and
      // find_regions and attach_lines skip it.
      if (it.instr.length == 0) {
        error(it.line, std::string("cannot decode: ") + (it.instr.unsupported ? it.instr.unsupported : "?"));
        continue;
      }
      // The decoded length must equal the bytes the listing assembled for the line; if they
      // differ, the listing and the decoded instruction disagree.
      if (it.instr.length != it.line->bytes)
        error(it.line, "decoded as " + it.instr.name + " of " + std::to_string(it.instr.length) +
                           " bytes, but the line assembled " + std::to_string(it.line->bytes));
      // Of the remaining tests, only the first that applies is reported.
      if (it.instr.unsupported)
        error(it.line, it.instr.name + ": the machine has no form for it (" + it.instr.unsupported + ")");
      else if (check_branch_target(it), false) {
      } else if (pc_relative_unwritten(it.parsed.rest, it.instr))
        error(it.line,
              "assembles with a PC-relative operand: write label.l for the absolute address, or label(pc)");
      else if (const char* as = assembled_as(it.parsed.op, it.instr))
        error(it.line,
              "assembles as " + std::string(as) + ": write " + as + " (its cost is that of " + as + ")");
      else if ((it.instr.op == m68k::Op::Btst || it.instr.op == m68k::Op::Bchg ||
                it.instr.op == m68k::Op::Bset || it.instr.op == m68k::Op::Bclr) &&
               it.instr.src.mode == m68k::Mode::Imm && it.instr.src.value > (it.instr.size == 1 ? 7u : 31u))
        error(it.line,
              "bit number " + std::to_string(it.instr.src.value) + " out of range for " + it.instr.name);
    }
  }

  // The Item pointers point into items, which is not resized after classify, so they stay valid
  // for the rest of the run. Hooks and checks are keyed by the instruction they belong to.
  struct RegionInfo {
    Region r;
    std::vector<Item*> instrs;                         // in address order
    std::map<Item*, std::vector<std::string>> hooks;   // calls attached to an instruction
    std::map<Item*, std::vector<std::string>> checks;  // checks before an instruction
    std::set<int> chip_regs;                           // address registers that enter with a chip address
  };
  std::vector<RegionInfo> regions;

  void find_regions() {
    for (auto& [n, s] : syms) {
      // Region labels that no line places are skipped, so they get no region and no routine.
      if (!is_region_label(n) || s.absolute) continue;
      // The region ends at the first end strictly above its start. Example: R_040100 with the next
      // label at 0x40180 gives 0x40100-0x40180.
      auto next = region_ends.upper_bound(s.value);
      uint32_t end = next == region_ends.end() ? kImageEnd : *next;
      // file stays empty until the first instruction of the region is known.
      regions.push_back({{s.value, end, n, ""}, {}, {}, {}, {}});
    }
    std::sort(regions.begin(), regions.end(), [](auto& a, auto& b) { return a.r.start < b.r.start; });
    // Every instruction into its region.
    for (Item& it : items) {
      if (it.kind != Item::Instruction || it.instr.length == 0) continue;
      uint32_t a = it.instr.address;
      RegionInfo* home = nullptr;
      for (RegionInfo& r : regions)
        if (a >= r.r.start && a < r.r.end) home = &r;
      if (!home) {
        error(it.line, "instruction outside every region (a region starts at an R_xxxxxx label)");
        continue;
      }
      // Reports an instruction that starts inside the region but whose bytes reach past its end.
      if (a + uint32_t(it.instr.length) > home->r.end)
        error(it.line, "instruction runs past the end of " + home->r.name + " at " + hex5(home->r.end));
      home->instrs.push_back(&it);
    }
    for (RegionInfo& r : regions) {
      std::sort(r.instrs.begin(), r.instrs.end(),
                [](Item* a, Item* b) { return a->instr.address < b->instr.address; });
      const ListedLine* at = defining_line(r.r.name);
      // A region must begin with an instruction at its exact start. Regions that fail this get no
      // file, and write_routines leaves them out.
      if (r.instrs.empty() || r.instrs[0]->instr.address != r.r.start) {
        error(at, r.r.name + " does not start with an instruction");
        continue;
      }
      // The region belongs to the source file of its first instruction, and write_routines groups
      // the generated functions by that file.
      r.r.file = r.instrs[0]->line->file;
      for (size_t k = 1; k < r.instrs.size(); k++) {
        const Item* p = r.instrs[k - 1];
        // After sorting, each instruction may not start before the one before it ends.
        if (p->instr.address + uint32_t(p->instr.length) > r.instrs[k]->instr.address)
          error(r.instrs[k]->line, "instruction overlaps the one before");
      }
      // After the last instruction control goes on at the region's end, where the next region begins;
      // an instruction that runs on into filler before that end would go on at a bad PC instead. A call
      // leaves the region: its return address in the filler is a bad PC to return to, for a callee that
      // never returns (the error stop).
      const Item* last = r.instrs.back();
      uint32_t last_end = last->instr.address + uint32_t(last->instr.length);
      bool call = last->instr.op == m68k::Op::Jsr || last->instr.op == m68k::Op::Bsr;
      if (falls_through(last->instr.op) && !call && last_end < r.r.end)
        error(last->line, "the last instruction of " + r.r.name +
                              " runs on into the filler up to its end at " + hex5(r.r.end));
    }
  }

  // A linear search that returns the first region containing the address, or nullptr for code
  // outside every region and for data.
  RegionInfo* region_of(uint32_t a) {
    for (RegionInfo& r : regions)
      if (a >= r.r.start && a < r.r.end) return &r;
    return nullptr;
  }
  // True only when a decoded instruction of the region starts exactly at the address; addresses
  // inside an instruction or in filler do not count.
  bool instruction_start(uint32_t a) {
    RegionInfo* r = region_of(a);
    if (!r) return false;
    for (Item* it : r->instrs)
      if (it->instr.address == a) return true;
    return false;
  }

  // Calls follow their instruction and checks come before theirs (label lines may stand between a check
  // and its instruction); data inside a region must not be reached by falling through.
  void attach_lines() {
    Item* last_instr = nullptr;
    const std::string* file = nullptr;
    std::vector<Item*> checks;  // waiting for their instruction
    std::vector<Item*> bases;   // chips directives, likewise
    auto orphan_checks = [&] {
      for (Item* c : checks) error(c->line, "a check belongs right before an instruction of a region");
      checks.clear();
      for (Item* b : bases)
        error(b->line, "a chips directive belongs right before an instruction of a region");
      bases.clear();
    };
    for (Item& it : items) {
      // At a change of source file, waiting checks and chips directives are reported and the
      // previous instruction is forgotten, so no directive attaches across files.
      if (!file || *file != it.line->file) {
        last_instr = nullptr;
        orphan_checks();
      }
      file = &it.line->file;
      if (it.kind == Item::ChipBase) {
        bases.push_back(&it);
      } else if (it.kind == Item::Instruction && it.instr.length) {
        last_instr = &it;
        // Each waiting chips directive adds its register number (the digit in "a3" gives 3) to the
        // region of the next instruction. With no such region it is reported instead.
        RegionInfo* rb = bases.empty() ? nullptr : region_of(it.instr.address);
        for (Item* b : bases) {
          if (!rb)
            error(b->line, "a chips directive belongs right before an instruction of a region");
          else
            rb->chip_regs.insert(b->hook[1] - '0');
        }
        bases.clear();
        // Checks attach in directive order to this instruction. If it lies in no region they stay
        // pending, and the orphan_checks call that follows reports them.
        if (RegionInfo* r = checks.empty() ? nullptr : region_of(it.instr.address)) {
          for (Item* c : checks) r->checks[&it].push_back(c->hook);
          checks.clear();
        }
        orphan_checks();  // none left unless the instruction lies outside every region
      } else if (it.kind == Item::HookCheck) {
        checks.push_back(&it);
      } else if ((!checks.empty() || !bases.empty()) && (it.kind != Item::Other || !it.parsed.op.empty())) {
        orphan_checks();  // anything but a label or a comment between a check and its instruction
        if (it.kind == Item::Data || it.kind == Item::Placement) last_instr = nullptr;
      } else if (it.kind == Item::HookCall) {
        RegionInfo* r = last_instr ? region_of(last_instr->instr.address) : nullptr;
        if (!r)
          error(it.line, "a hook call belongs after an instruction of a region");
        else
          r->hooks[last_instr].push_back(it.hook);
      } else if (it.kind == Item::Data) {
        RegionInfo* r = region_of(*it.line->address);
        if (r && last_instr && region_of(last_instr->instr.address) == r &&
            falls_through(last_instr->instr.op) &&
            last_instr->instr.address + uint32_t(last_instr->instr.length) == *it.line->address)
          error(it.line, "data inside " + r->r.name + " right after an instruction that runs on into it");
        last_instr = nullptr;
      } else if (it.kind == Item::Placement || !it.parsed.labels.empty()) {
        last_instr = nullptr;
      }
    }
    // Checks and chips directives still waiting at the end of the listing are reported.
    orphan_checks();
  }

  void check_inner_labels() {
    for (auto& [n, s] : syms) {
      // Only names that claim an address and are not region labels are checked. Such a name must
      // sit on an instruction start if it falls in a region; outside regions it is not checked
      // here.
      if (s.absolute || is_region_label(n) || claimed_address(n) < 0) continue;
      if (region_of(s.value) && !instruction_start(s.value))
        error(defining_line(n), n + " is inside a region but not at an instruction start");
    }
  }

  // ---------------------------------------------------------------------------------------------
  // Hunks, globals, dispatch tables, blocks.

  struct Block {
    uint32_t start, end;
    std::string name;
  };
  std::vector<Block> blocks;

  // Reads hunk0, hunk1 and so on until a hunkN symbol is missing. Each hunk needs its _end, _flag
  // and _seg partners, and its size is end minus start. Eight bytes at _seg are recorded as a
  // segment header block.
  void read_hunks() {
    for (int n = 0;; n++) {
      std::string h = "hunk" + std::to_string(n);
      const Symbol *s = sym(h), *e = sym(h + "_end"), *f = sym(h + "_flag"), *seg = sym(h + "_seg");
      if (!s) break;
      if (!e || !f || !seg) {
        error(nullptr, h + ": the hunk needs its hunk and hunk_end lines");
        break;
      }
      out.hunks.push_back({s->value, e->value - s->value, f->value});
      blocks.push_back({seg->value, seg->value + 8, "segment header"});
    }
    if (out.hunks.empty()) error(nullptr, "the image declares no hunks");
    uint32_t expect = kImageBase;
    for (const Hunk& h : out.hunks) {
      // The first hunk starts 8 bytes above kImageBase, and each later one starts 8 bytes above
      // the end of the previous hunk rounded up to 8. Example: a hunk at 0x1008 of size 0x1234
      // ends at 0x223C, which rounds to 0x2240, so the next hunk must start at 0x2248.
      if (h.start - 8 != expect)
        error(nullptr, "the segment of the hunk at " + hex5(h.start) + " is not where the last ended");
      expect = (h.start + h.size + 7) & ~7u;
    }
    // The last hunk must end exactly at kImageEnd.
    if (!out.hunks.empty() && out.hunks.back().start + out.hunks.back().size != kImageEnd)
      error(nullptr, "the last hunk does not end the image at " + hex5(kImageEnd));
  }

  // The extent of a data label: up to the next boundary.
  uint32_t extent_end(uint32_t a) {
    // The boundary found is strictly above a, so a label that sits on a boundary extends to the
    // following one.
    auto next = boundaries.upper_bound(a);
    return next == boundaries.end() ? kImageEnd : *next;
  }

  void check_globals() {
    for (auto& [n, s] : syms) {
      // For each "A__name" symbol, the declared address is its value and the width comes from
      // "W__name", or 0 when there is none.
      if (n.compare(0, 3, "A__") != 0) continue;
      std::string name = n.substr(3);
      const Symbol* w = sym("W__" + name);
      uint32_t width = w ? w->value : 0;
      if (s.value >= kImageBase && s.value < kImageEnd) {
        const Symbol* placed = sym(name);
        if (!placed) {
          error(nullptr,
                name + " is declared at " + hex5(s.value) + " in the image, but no data file places it");
          continue;
        }
        // An absolute name here is one that read_symbols marked because no line places it. Its
        // max(width, 1) bytes must be zero and must lie outside every region; for an odd byte, the
        // region test uses the even address below it.
        if (placed->absolute) {
          // Not placed by a data file: its bytes must be zero bytes outside the code.
          bool clear = true;
          for (uint32_t a = s.value; a < s.value + std::max<uint32_t>(width, 1) && clear; a++)
            clear = a < kImageEnd && byte(a) == 0 && !region_of(a & ~1u);
          if (placed->value != s.value || !clear)
            error(nullptr, name + " is declared at " + hex5(s.value) +
                               " in the image, where no data file places it and its bytes are not free");
          // own_block puts the global on a line of its own in the address map, because no data
          // block names it.
          globals.push_back({name, s.value, width, true});
          continue;
        }
        if (placed->value != s.value) {
          error(defining_line(name),
                name + " is placed at " + hex5(placed->value) + " but declared at " + hex5(s.value));
          continue;
        }
        // room runs to the next boundary. Example: a global at 0x5000 with width 6 and the next
        // label at 0x5004 gives "declared with 6 bytes but only 4 are placed".
        uint32_t room = extent_end(s.value) - s.value;
        if (width > room)
          error(defining_line(name), name + " is declared with " + std::to_string(width) +
                                         " bytes but only " + std::to_string(room) + " are placed");
        globals.push_back({name, s.value, width});
      } else {
        // A global outside the image is recorded without any checks and listed on its own.
        globals.push_back({name, s.value, width, true});
      }
    }
  }
  struct Global {
    std::string name;
    uint32_t at, width;
    bool own_block = false;  // no data block names it: the address map lists it by itself
  };
  std::vector<Global> globals;

  void check_dispatch_tables() {
    for (auto& [n, s] : syms) {
      if (n.compare(0, 3, "T__") != 0) continue;
      std::string name = n.substr(3);
      const Symbol* t = sym(name);
      if (!t) continue;
      const ListedLine* where = defining_line(name);
      // The "T__name" symbol holds the entry count. The table needs 2 bytes per entry before the
      // next boundary, so 3 entries need 6 bytes.
      uint32_t count = s.value;
      if (extent_end(t->value) < t->value + count * 2)
        error(where, name + ": its " + std::to_string(count) + " entries run into the next label");
      for (uint32_t k = 0; k < count; k++) {
        uint32_t a = t->value + 2 * k;
        // Each entry is a big-endian signed 16-bit offset from the table's own start, and zero
        // marks an empty slot. Example: a table at 0x42000 with entry bytes 01 00 leads to
        // 0x42100, and FF 00 (-256) leads to 0x41F00.
        int16_t off = int16_t(uint16_t(byte(a) << 8 | byte(a + 1)));
        if (off == 0) continue;
        uint32_t h = t->value + uint32_t(int32_t(off));
        std::string what = name + " entry " + std::to_string(k) + ": handler " + hex5(h);
        // A handler must be even and inside the code. If it falls in a region it must be an
        // instruction start; a handler in code outside every region passes.
        if (h % 2 || h < kCodeStart || h >= kCodeEnd)
          error(where, what + " is not in the code");
        else if (region_of(h) && !instruction_start(h))
          error(where, what + " is not an instruction start");
      }
      tables.push_back({name, t->value, count});
    }
  }
  struct Table {
    std::string name;
    uint32_t at, entries;
  };
  std::vector<Table> tables;

  void collect_blocks() {
    // Segment headers are already in blocks from read_hunks, so that pass must run first. Regions
    // are added here, then named data labels.
    for (RegionInfo& r : regions) blocks.push_back({r.r.start, r.r.end, r.r.name});
    std::set<std::string> table_names;
    for (const Table& t : tables) table_names.insert(t.name);
    for (auto& [n, s] : syms) {
      // Unplaced names, internal names, names that claim an address (regions are added above and
      // inner labels are no blocks) and hunk symbols are skipped.
      if (s.absolute || internal_name(n) || claimed_address(n) >= 0) continue;
      if (n.compare(0, 4, "hunk") == 0) continue;
      bool global = false;
      for (const Global& g : globals) global = global || g.name == n;
      // A block ends at the next boundary, unless the name is a dispatch table (two bytes per
      // entry) or a global (its declared width).
      uint32_t end = extent_end(s.value);
      if (table_names.count(n)) {
        for (const Table& t : tables)
          if (t.name == n) end = t.at + 2 * t.entries;
      } else if (global) {
        for (const Global& g : globals)
          if (g.name == n) end = g.at + g.width;
      }
      blocks.push_back({s.value, end, n});
    }
    // Blocks are sorted by start, and at the same start the longer block comes first.
    std::sort(blocks.begin(), blocks.end(), [](const Block& a, const Block& b) {
      return a.start != b.start ? a.start < b.start : a.end > b.end;
    });
    for (const Block& b : blocks) {
      // Every block except the segment headers must fit inside one hunk.
      if (b.name == "segment header") continue;
      bool inside = false;
      for (const Hunk& h : out.hunks) inside = inside || (b.start >= h.start && b.end <= h.start + h.size);
      if (!inside) error(defining_line(b.name), b.name + " at " + hex5(b.start) + " lies outside one hunk");
    }
    // Only neighbours in sorted order are compared. Two blocks with the same start are reported
    // unless the longer one is empty.
    for (size_t k = 1; k < blocks.size(); k++)
      if (blocks[k].start < blocks[k - 1].end)
        error(defining_line(blocks[k].name), blocks[k].name + " at " + hex5(blocks[k].start) + " overlaps " +
                                                 blocks[k - 1].name + " at " + hex5(blocks[k - 1].start));
  }

  // ---------------------------------------------------------------------------------------------
  // Names for C++.

  void collect_names() {
    // Region labels come first, then names that claim an address, then the rest. The stable sort
    // keeps syms' alphabetical order within each rank.
    auto rank = [](const std::string& n) { return is_region_label(n) ? 0 : claimed_address(n) >= 0 ? 1 : 2; };
    for (auto& [n, s] : syms) {
      if (internal_name(n) || !cpp_identifier(n)) continue;
      // Unplaced symbols are kept only when they are declared globals.
      if (s.absolute && !sym("A__" + n)) continue;  // numbers the source sets for itself
      names_at[s.value].push_back(n);
    }
    // A global with no symbol of its own is named at its declared address.
    for (const Global& g : globals)
      if (!sym(g.name)) names_at[g.at].push_back(g.name);
    for (auto& [a, v] : names_at)
      std::stable_sort(v.begin(), v.end(),
                       [&](const std::string& x, const std::string& y) { return rank(x) < rank(y); });
  }

  std::string name_for(uint32_t a) const {
    auto it = names_at.find(a & 0xFFFFFF);
    // An address with any bit above 23 set gets no name. Otherwise the first name at that address
    // is used, and an empty string means it has no name.
    if (it == names_at.end() || (a & 0xFF000000)) return "";
    return "addr::" + it->second.front();
  }

  // ---------------------------------------------------------------------------------------------
  // Output.

  // Address registers the region anywhere loads with an address in the chip pages or the OS area.
  std::set<int> io_registers(const RegionInfo& r) {
    using m68k::Mode;
    using m68k::Op;
    std::set<int> regs = r.chip_regs;
    for (const Item* it : r.instrs) {
      const m68k::Instr& i = it->instr;
      if (i.dst.mode != Mode::An) continue;
      uint32_t v = 0;
      bool loads = false;
      // Two kinds of load are counted: lea from an absolute address, and movea of an immediate. A
      // word immediate is sign-extended first, so #0x8000 becomes 0xFFFF8000 and then 0xFF8000
      // after the mask.
      if (i.op == Op::Lea && (i.src.mode == Mode::AbsW || i.src.mode == Mode::AbsL)) {
        v = i.src.value;
        loads = true;
      } else if (i.op == Op::Movea && i.src.mode == Mode::Imm) {
        v = i.size == 2 ? uint32_t(int32_t(int16_t(uint16_t(i.src.value)))) : i.src.value;
        loads = true;
      }
      v &= 0xFFFFFF;
      // A register loaded anywhere in the region counts for every instruction of the region,
      // whatever the order.
      if (loads && (in_io_page(v) || in_os_area(v))) regs.insert(i.dst.reg);
    }
    return regs;
  }

  bool needs_io_test(const m68k::Instr& i, const std::set<int>& regs) {
    using m68k::Mode;
    for (const m68k::Operand* o : {&i.src, &i.dst}) {
      // lea only computes an address, so neither its absolute operand nor its base register counts
      // as an access.
      if ((o->mode == Mode::AbsW || o->mode == Mode::AbsL) && in_io_page(o->value) && i.op != m68k::Op::Lea)
        return true;
      if (i.op == m68k::Op::Lea) continue;
      // An access through a register from io_registers counts for both the chip pages and the OS
      // area; absolute operands count only for the chip pages.
      for (int r : regs)
        if (memory_based_on(*o, r)) return true;
    }
    return false;
  }

  void write_routines() {
    std::map<std::string, std::string> files;
    std::map<std::string, std::set<std::string>> headers;
    for (const auto& [name, lines_] : in.files) {
      // Every ".s" file gets an entry, so each gets a generated file even when it holds no region.
      if (name.size() > 2 && name.compare(name.size() - 2, 2, ".s") == 0) files[name];
    }
    for (RegionInfo& r : regions) {
      // Regions that find_regions found without an instruction at their start are left out of the
      // output and of out.regions.
      if (r.instrs.empty() || r.instrs[0]->instr.address != r.r.start) continue;
      std::set<int> regs = io_registers(r);
      std::string& f = files[r.r.file];
      f += "\n// " + r.r.name + ": " + hex5(r.r.start) + "-" + hex5(r.r.end) + "\n";
      f += "void " + r.r.name + "() {\n";
      f += "  ROUTINE(" + hexpos(r.r.start) + ", " + hexpos(r.r.end) + ")\n";
      m68k::Namer namer = [this](uint32_t a) { return name_for(a); };
      for (Item* it : r.instrs) {
        const m68k::Instr& i = it->instr;
        // Unsupported instructions produce no statement; decode_instructions has already reported
        // them.
        if (i.unsupported) continue;
        bool io = needs_io_test(i, regs);
        // Each statement starts with ATIO instead of AT when the instruction may touch a chip page
        // or the OS area.
        std::string stmt = (io ? "ATIO(" : "AT(") + hexpos(i.address) + ") ";
        for (const std::string& h : r.checks[it]) {
          std::string pc = "0x" + hexpos(i.address);
          // A check that returns false leaves through TX_LEAVE at the address of the instruction
          // it guards, before any of its effect.
          stmt += "if (!" + h + "(" + pc + ")) TX_LEAVE(" + pc + "); ";
          headers[r.r.file].insert(find_hook(h)->header);
        }
        // A hook runs as part of the instruction it follows in the source, before that instruction's
        // effect: the data fix reads the registers the closing MOVEM is about to restore from the stack.
        // Hooks read no time, so running them before the instruction's cost is added changes nothing.
        for (const std::string& h : r.hooks[it]) {
          stmt += h + "(); ";
          headers[r.r.file].insert(find_hook(h)->header);
        }
        stmt += m68k::kit_call(i, namer);
        std::string src = it->line->file;
        // The trailing comment shows only the base name of the source file and the line number,
        // followed by the squeezed source text without its comment.
        size_t slash = src.rfind('/');
        src =
            (slash == std::string::npos ? src : src.substr(slash + 1)) + ":" + std::to_string(it->line->line);
        f += "  " + stmt + "  // " + src + "  " + squeeze(code_part(it->line->text)) + "\n";
      }
      f += "  END_ROUTINE(" + hexpos(r.r.end) + ")\n}\n";
      out.regions.push_back(r.r);
    }
    for (auto& [file, body] : files) {
      std::string head =
          "// Generated from " + file + " by the translator (tools/translator); edit the assembly.\n";
      head += "#include \"game/addresses.h\"\n#include \"machine/tx.h\"\n";
      // The set makes each hook header appear once per file, in sorted order, after the two fixed
      // includes.
      for (const std::string& h : headers[file]) head += "#include \"" + h + "\"\n";
      head += "\nusing namespace tx;\n";
      out.routines[file] = head + body;
    }
  }

  void write_image() {
    std::string s = "// Generated by the translator (tools/translator) from the game's assembly.\n";
    s += "#include <cstdint>\n\n#include \"machine/image.h\"\n\n";
    s += "uint8_t tx_image[TX_IMAGE_SIZE] = {";
    // Every byte from kImageBase up to kImageEnd is written, 16 per row; bytes past the end of the
    // binary come out as zero through byte().
    for (uint32_t a = kImageBase; a < kImageEnd; a++) {
      if ((a - kImageBase) % 16 == 0) s += "\n   ";
      char b[8];
      snprintf(b, sizeof b, " 0x%02X,", byte(a));
      s += b;
    }
    s += "\n};\n\nconst TxHunk tx_hunks[] = {\n";
    for (const Hunk& h : out.hunks) {
      char b[80];
      snprintf(b, sizeof b, "    {0x%05X, 0x%04X, %u},\n", h.start, h.size, h.flag);
      s += b;
    }
    s += "};\nconst int tx_hunk_count = " + std::to_string(out.hunks.size()) + ";\n\n";
    for (const Region& r : out.regions) s += "void " + r.name + "();\n";
    s += "\nnamespace {\nconst TxRegion kRegions[] = {\n";
    for (const Region& r : out.regions) {
      char b[80];
      snprintf(b, sizeof b, "    {0x%05X, 0x%05X, ", r.start, r.end);
      s += b + r.name + "},\n";
    }
    // A placeholder entry keeps the array from being empty when there are no regions, while
    // tx_region_count stays 0.
    if (out.regions.empty()) s += "    {0, 0, nullptr},\n";
    s += "};\n}  // namespace\n\n";
    s += "const TxRegion* tx_regions = kRegions;\nint tx_region_count = " +
         std::to_string(out.regions.size()) + ";\n\n";
    s += "// The image and the region table are built by the translator; nothing is left to do at "
         "boot.\nvoid tx_init() {}\n\n";
    s += "const char* tx_address_map() {\n  return\n";
    // Embeds the address map one line per string literal, so write_map must run before this.
    std::istringstream map(out.address_map);
    std::string line;
    while (std::getline(map, line)) s += "      \"" + line + "\\n\"\n";
    s += "      \"\";\n}\n";
    out.image_cpp = s;
  }

  void write_addresses() {
    std::string s =
        "// Generated by the translator (tools/translator) from the game's assembly: every named address, "
        "the\n"
        "// widths of the declared globals, the routines and the address map.\n";
    s += "#pragma once\n\n#include <cstdint>\n\nnamespace addr {\n";
    std::map<std::string, uint32_t> all;
    // The std::map puts the constants in name order, one per name.
    for (auto& [a, v] : names_at)
      for (const std::string& n : v) all[n] = a;
    for (auto& [n, a] : all) {
      char b[32];
      snprintf(b, sizeof b, "0x%05X", a);
      s += "constexpr uint32_t " + n + " = " + b + ";\n";
    }
    s += "}  // namespace addr\n\n// The widths in bytes of the declared globals.\nnamespace width {\n";
    // Every global gets a width, which is 0 when it has no W__ partner.
    for (const Global& g : globals)
      s += "constexpr uint32_t " + g.name + " = " + std::to_string(g.width) + ";\n";
    s += "}  // namespace width\n\n// The translated routines (the dispatcher reaches them through "
         "tx_regions).\n";
    for (const Region& r : out.regions) s += "void " + r.name + "();\n";
    s += "\n// Address, size and name of every named block of the image, one per line in address order.\n";
    s += "const char* tx_address_map();\n";
    out.addresses_h = s;
  }

  void write_map() {
    std::vector<Block> all = blocks;
    for (const Global& g : globals)
      if (g.own_block) all.push_back({g.at, g.at + g.width, g.name});
    // blocks is already sorted and the own-block globals are appended after it, so the stable sort
    // keeps blocks ahead of globals that share a start.
    std::stable_sort(all.begin(), all.end(),
                     [](const Block& a, const Block& b) { return a.start < b.start; });
    std::string s;
    for (const Block& b : all) {
      char line[200];
      // Each line gives start, end, a size padded to six places, and the name; a 4-byte block at
      // 0x5000 gives "$05000-$05004      4  name".
      snprintf(line, sizeof line, "$%05X-$%05X %6u  %s\n", b.start, b.end, b.end - b.start, b.name.c_str());
      s += line;
    }
    out.address_map = s;
  }

  Output run() {
    // The binary must reach kImageEnd, and the bytes past it and below kImageBase must be zero.
    // Only the first stray byte on each side is reported.
    if (in.binary.size() < kImageEnd) error(nullptr, "the assembled image ends before " + hex5(kImageEnd));
    for (uint32_t a = kImageEnd; a < in.binary.size(); a++)
      if (in.binary[a]) {
        error(nullptr, "bytes past the end of the image at " + hex5(a));
        break;
      }
    for (uint32_t a = 0; a < kImageBase && a < in.binary.size(); a++)
      if (in.binary[a]) {
        error(nullptr, "bytes below the image at " + hex5(a));
        break;
      }
    // Order matters: read_hunks must come before collect_blocks, which needs its segment headers.
    // check_globals and check_dispatch_tables must come before collect_blocks and collect_names,
    // which read globals and tables. write_map must come before write_image.
    classify();
    read_symbols();
    placement_boundaries();
    decode_instructions();
    find_regions();
    attach_lines();
    check_inner_labels();
    read_hunks();
    check_globals();
    check_dispatch_tables();
    collect_blocks();
    collect_names();
    std::vector<RegionBounds> rb;
    // Each region found is passed as having a routine.
    for (const RegionInfo& r : regions) rb.push_back({r.r.start, r.r.end, true});
    for (const std::string& p : check_regions(rb)) error(nullptr, p);
    write_routines();
    write_map();
    write_image();
    write_addresses();
    return out;
  }
};

}  // namespace

// A fresh Translator is built for every call, so no state carries over between translations.
Output translate(const Input& in) { return Translator(in).run(); }

std::vector<std::string> check_regions(const std::vector<RegionBounds>& regions) {
  std::vector<std::string> problems;
  uint32_t last_end = 0;
  for (const RegionBounds& r : regions) {
    std::string what = "region " + hex5(r.start) + "-" + hex5(r.end);
    // The regions are checked in the order given, and run passes them sorted by start. Bounds must
    // be even, the range non-empty and inside the code, with no region starting before the
    // previous one ends.
    if (r.start % 2 || r.end % 2) problems.push_back(what + ": odd bound");
    if (r.start >= r.end) problems.push_back(what + ": empty");
    if (r.start < kCodeStart || r.end > kCodeEnd) problems.push_back(what + ": outside the code");
    if (r.start < last_end) problems.push_back(what + ": overlaps or precedes the one before");
    if (!r.has_routine) problems.push_back(what + ": no routine");
    last_end = r.end;
  }
  // An empty list yields no problems.
  if (!regions.empty() && regions[0].start != kCodeStart)
    problems.push_back("the first region is not at $40008");
  return problems;
}

std::string top_file(const std::string& root, const std::vector<std::string>& includes,
                     const std::vector<std::string>& sources, std::vector<std::string>& errors) {
  // Each source file's first line with an op or a label must be "at N". Files are then included in
  // order of address, and by name when two share an address.
  std::vector<std::pair<uint32_t, std::string>> placed;
  for (const std::string& f : sources) {
    std::ifstream in(root + "/" + f);
    if (!in) {
      errors.push_back(f + ": cannot read");
      continue;
    }
    std::string line;
    bool found = false;
    for (int n = 1; std::getline(in, line); n++) {
      Parsed p = parse_line(line);
      if (p.op.empty() && p.labels.empty()) continue;
      bool ok = false;
      // Any other op leaves ok false, so the file is reported and left out of placed.
      uint32_t a = p.op == "at" ? parse_number(p.rest, ok) : 0;
      if (!ok) {
        errors.push_back(f + ":" + std::to_string(n) +
                         ": a source file starts with its placement: at 0xADDRESS");
      } else {
        placed.push_back({a, f});
      }
      found = true;
      break;
    }
    if (!found) errors.push_back(f + ": empty source file");
  }
  std::sort(placed.begin(), placed.end());

  // A global of the image that no source file places with a label of its own lies in bytes that stay
  // zero: it is defined here by its address, so that it needs no data file just to name it.
  std::set<std::string> labels;
  // A second reading gathers every label of every source; a file that cannot be opened adds none
  // and was already reported above.
  for (const std::string& f : sources) {
    std::ifstream in(root + "/" + f);
    std::string line;
    while (std::getline(in, line))
      for (const std::string& l : parse_line(line).labels) labels.insert(l);
  }
  std::string unplaced;
  for (const std::string& f : includes) {
    std::ifstream in(root + "/" + f);
    std::string line;
    while (std::getline(in, line)) {
      Parsed p = parse_line(line);
      if (p.op != "global") continue;
      // Reads "global NAME, ADDR, ..." lines: the name is the text before the first comma and the
      // number is the text between the first and second commas, both trimmed. A line with no comma
      // is skipped.
      std::string name = p.rest.substr(0, p.rest.find(','));
      while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
      size_t c1 = p.rest.find(',');
      if (c1 == std::string::npos) continue;
      std::string num = p.rest.substr(c1 + 1, p.rest.find(',', c1 + 1) - c1 - 1);
      while (!num.empty() && std::isspace(static_cast<unsigned char>(num.front()))) num.erase(0, 1);
      while (!num.empty() && std::isspace(static_cast<unsigned char>(num.back()))) num.pop_back();
      bool ok = false;
      uint32_t a = parse_number(num, ok);
      // The .set uses the number as written, so "global score, 0x5000, 2" with no label "score"
      // gives "score, image_zero + 0x5000".
      if (ok && a >= kImageBase && a < kImageEnd && !labels.count(name))
        unplaced += "\t.set\t" + name + ", image_zero + " + num + "\n";
    }
  }

  std::string s = "| Generated by the translator: the game's assembly in address order.\n";
  s += "\t.include \"game/macros.inc\"\n";
  for (const std::string& f : includes) s += "\t.include \"" + f + "\"\n";
  s += "\t.text\nimage_zero:\n";
  // Defined against the section, like the labels of the image, so that `name(pc)` reaches them too.
  if (!unplaced.empty()) s += "| Globals in zero bytes of the image that no file places.\n" + unplaced;
  // The placement files are included after the fixed include, the included files and the
  // image_zero label.
  for (auto& [a, f] : placed) s += "\t.include \"" + f + "\"\n";
  return s;
}

std::vector<std::string> form_files(int parts) {
  std::vector<m68k::Instr> forms = m68k::all_forms();
  // Returns parts files of form functions followed by one index file. parts must be at least 1,
  // because it is used as the divisor below.
  std::vector<std::string> out(size_t(parts) + 1);
  const char* head =
      "// Generated by the translator (tools/translator): one function per instruction form of the kit, its\n"
      "// fields read from a decoded instruction.\n"
      "#include \"machine/tx.h\"\n#include \"tools/m68k/decode.h\"\n\nusing namespace tx;\n\n";
  for (int p = 0; p < parts; p++) out[size_t(p)] = head;
  std::string index =
      "// Generated by the translator (tools/translator): the instruction forms, sorted by key.\n";
  index += "#include \"tests/kit_vectors/forms.h\"\n\n";
  std::string decls, table;
  for (size_t k = 0; k < forms.size(); k++) {
    std::string fn = "form_" + m68k::form_key(forms[k]);
    // Forms are dealt out round-robin: with parts = 3, forms 0, 3, 6 and so on go to the first
    // file.
    std::string& part = out[k % size_t(parts)];
    // [[maybe_unused]] is there because some form calls do not read the instruction.
    part +=
        "void " + fn + "([[maybe_unused]] const m68k::Instr& i) {\n  " + m68k::form_call(forms[k]) + "\n}\n";
    decls += "void " + fn + "(const m68k::Instr& i);\n";
    table += "    {\"" + m68k::form_key(forms[k]) + "\", " + fn + "},\n";
  }
  // The table lists the forms in the order all_forms returns them, and the count matches its
  // length.
  index += decls + "\nconst Form tx_forms[] = {\n" + table +
           "};\nconst int tx_form_count = " + std::to_string(forms.size()) + ";\n";
  out[size_t(parts)] = index;
  return out;
}

}  // namespace txl
