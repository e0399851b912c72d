// The top of the decoder: the opcode's first four bits pick the family.
#include "tests/kit_vectors/execute.h"

namespace kv {

Outcome execute(uint16_t op, uint32_t at) {
  Ext ext{at + 2};
  switch (op >> 12) {
    case 0x0: return execute_immediate(op, ext);
    case 0x1:
    case 0x2:
    case 0x3:
    case 0x7: return execute_move(op, ext);
    case 0x4:
    case 0x5:
    case 0x6: return execute_misc(op, ext);
    case 0x8:
    case 0x9:
    case 0xB:
    case 0xC:
    case 0xD: return execute_alu(op, ext);
    case 0xE: return execute_shift(op);
  }
  return skip("no template for this opcode line");
}

}  // namespace kv
