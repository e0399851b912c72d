// The checks of the text entries on the script's evaluation stack (string_stack.h).
#include "game/interpreter/string_stack.h"

#include "game/addresses.h"
#include "game/interpreter/eval_stack.h"
#include "machine/cpu.h"

namespace {

constexpr uint32_t kBufferBytes = 256;  // one string buffer: 255 characters and the NUL

}  // namespace

bool check_eval_push_text(uint32_t pc) {
  uint32_t text = RL(addr::g_string_buffers);
  uint32_t n = 0;
  while (n < kBufferBytes - 1 && RB(text + n) != 0) ++n;
  uint32_t bytes = (n + 2) & ~1u;  // the text, its NUL and the pad byte
  return eval_stack_room(pc, bytes);
}

bool check_eval_pop_text(uint32_t pc) {
  // The entry must lie inside the stack with its NUL; the stack's own test tells an overflowed A4 from
  // an empty stack.
  if (!eval_stack_holds(pc, 1)) return false;
  uint32_t top = addr::g_eval_stack;
  for (uint32_t a = M.A[4] & 0xFFFFFF, n = 0; a < top && n < kBufferBytes; ++a, ++n)
    if (RB(a) == 0) return true;
  return eval_stack_holds(pc, top - (M.A[4] & 0xFFFFFF) + 1);  // no NUL: the pop would pass the top
}
