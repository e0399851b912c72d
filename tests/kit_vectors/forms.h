// The instruction forms of the routine kit as the translator emits them: one generated function per form
// (operation, size, operand kinds, condition), its operand fields read at run time from a decoded
// instruction. The reference-vector tests run every vector through the function of its form, so that the
// decoder, the translator's emitter and the kit are checked together.
#pragma once

#include "tools/m68k/decode.h"

struct Form {
  const char* key;  // m68k::form_key of the instructions it runs
  void (*run)(const m68k::Instr& i);
};

// Sorted by key.
extern const Form tx_forms[];
extern const int tx_form_count;

// The function of an instruction's form, or nullptr when the kit has none.
const Form* find_form(const m68k::Instr& i);
