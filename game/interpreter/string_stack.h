// Guards of the texts that the string items keep on the script's evaluation stack. A text entry is the
// text, its NUL and a pad byte when those two are odd, with the first byte at A4. The game's own code
// never tests the stack, so the push and the pop of a text carry a check line and run these first: a
// text with no room left on the stack, or a pop that finds no NUL between A4 and the stack's top,
// stops the machine with the evaluation stack's message instead of writing over the image below the
// stack or reading past its top.
#pragma once

#include <cstdint>

// Before a push of the current text: room for the text, its NUL and the pad byte.
bool check_eval_push_text(uint32_t pc);
// Before a pop of a text: a NUL at or above A4 inside the stack, at most 256 bytes up.
bool check_eval_pop_text(uint32_t pc);
