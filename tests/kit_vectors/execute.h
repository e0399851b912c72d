// Runs one 68000 instruction, given by its opcode word and address, with the routine kit's templates.
#pragma once

#include <cstdint>

#include "tests/kit_vectors/operands.h"

namespace kv {

// Decodes the opcode at `at` (its extension words are read from g_ram) into the kit's operand objects
// and template call, and runs it on M and g_ram. Control-flow instructions leave the next PC in M.PC.
Outcome execute(uint16_t opcode, uint32_t at);

// The families of the opcode map, one per file.
Outcome execute_move(uint16_t op, Ext& ext);       // MOVE, MOVEA (lines 1-3), MOVEQ (line 7)
Outcome execute_alu(uint16_t op, Ext& ext);        // lines 8, 9, B, C, D
Outcome execute_immediate(uint16_t op, Ext& ext);  // line 0: immediates, bit operations, to SR
Outcome execute_misc(uint16_t op, Ext& ext);       // line 4, ADDQ/SUBQ/DBcc, branches
Outcome execute_shift(uint16_t op);                // line E

}  // namespace kv
