// The checks of the script's evaluation stack (eval_stack.h).
#include "game/interpreter/eval_stack.h"

#include "game/addresses.h"
#include "machine/cpu.h"
#include "machine/runtime.h"

namespace {

// A4 grows downward from kTop toward kBottom. An empty stack has A4 == kTop.
constexpr uint32_t kBottom = addr::g_eval_stack_area;
constexpr uint32_t kTop = addr::g_eval_stack;
static_assert(kTop - kBottom == width::g_eval_stack_area, "the stack's room lies right below its top");

// PC is set first so the fatal report names the instruction that faulted. The false return lets
// callers return the result directly.
bool stop(uint32_t pc, bool overflow) {
  M.PC = pc;
  rt_fatal(overflow ? "The script's evaluation stack overflowed."
                    : "The script's evaluation stack underflowed.");
  return false;
}

}  // namespace

bool eval_stack_room(uint32_t pc, uint32_t bytes) {
  uint32_t sp = M.A[4];
  // An A4 above the top means more has been popped than pushed. Below kBottom + bytes, the push
  // would cross the bottom: with A4 = kBottom + 1, a 2-byte push overflows.
  if (sp > kTop) return stop(pc, false);
  if (sp < kBottom + bytes) return stop(pc, true);
  return true;
}

bool eval_stack_holds(uint32_t pc, uint32_t bytes) {
  uint32_t sp = M.A[4];
  if (sp < kBottom) return stop(pc, true);
  // More than kTop - bytes means fewer than that many bytes are held.
  if (sp > kTop - bytes) return stop(pc, false);
  return true;
}

bool check_eval_push(uint32_t pc) { return eval_stack_room(pc, 2); }
bool check_eval_pop(uint32_t pc) { return eval_stack_holds(pc, 2); }
