// Guards of the script's evaluation stack. The stack owns the 126 words from g_eval_stack_area up to
// g_eval_stack, the value A4 has when it is empty; pushes go down from there. The game's own code never
// tests it, so an instruction that pushes or pops carries a check line (`|@ check check_eval_push`) and
// the translated routine runs the check first: a push with no room left or a pop from the empty stack
// stops the machine with a message instead of writing over the image data below the stack or reading
// past its top.
#pragma once

#include <cstdint>

// True when `bytes` more bytes fit below A4 inside the stack. Otherwise the machine stops with the
// overflow message (the underflow message when A4 already lies above the stack), the register dump
// showing pc, and the answer is false.
bool eval_stack_room(uint32_t pc, uint32_t bytes);
// True when the stack holds at least `bytes` bytes from A4 up. Otherwise the machine stops with the
// underflow message (the overflow message when A4 lies below the stack), and the answer is false.
bool eval_stack_holds(uint32_t pc, uint32_t bytes);

// The check hooks of the translated routines: before a word is pushed, and before a word is popped.
bool check_eval_push(uint32_t pc);
bool check_eval_pop(uint32_t pc);
