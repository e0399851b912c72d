// Turns a decoded 68000 instruction into its call of the routine kit (machine/tx.h).
//
// Two spellings of the same call:
// - in a routine, every field is a literal (`MOVE<L>(Dn(0), Dec(7));`, `BCC(4114C, EQ, 41144);`), and an
//   address that has a name is written by its name from the generated address header;
// - as a *form*, every operand field is read at run time from a decoded instruction `i`
//   (`MOVE<L>(Dn::at(i.src.reg), Dec::at(i.dst.reg));`), so that one function runs every instruction of
//   that form. The reference-vector tests run every form the decoder knows through such functions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/m68k/decode.h"

namespace m68k {

// Answers the name to write for an address (for abs.W/abs.L/PC-relative operands, long immediates and
// call targets), or "" to write the number.
using Namer = std::function<std::string(uint32_t)>;

// The kit statement of an instruction inside a routine, without its AT/ATIO prefix. The instruction must
// be one the kit has a form for (`unsupported` == nullptr).
std::string kit_call(const Instr& i, const Namer& namer);

// The form of an instruction: operation, size, operand kinds and, for branches, the condition. Every
// instruction of one form runs through the same kit template.
std::string form_key(const Instr& i);

// The statement of the instruction's form with its fields read from `i` at run time; control-flow forms
// leave the next PC in M.PC.
std::string form_call(const Instr& i);

// Every form the decoder can produce that the kit runs, one instruction of each (decoded from every
// opcode word with zero extension words), in a fixed order.
std::vector<Instr> all_forms();

// "$%06X" of an address, for messages.
std::string hex6(uint32_t a);

}  // namespace m68k
