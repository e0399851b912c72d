// Assembling small game sources the way the build does (top file, as, ld, objcopy) and translating them.
#pragma once

#include <map>
#include <string>

#include "tools/translator/translate.h"

namespace tt {

// Source files by name ("game/t/code.s"); game/macros.inc is the project's own. Adds a single hunk over
// the whole image unless `with_hunks` is false. Answers the translation, or an error from the assembler
// in `as_error`.
txl::Output assemble(std::map<std::string, std::string> files, std::string* as_error = nullptr,
                     bool with_hunks = true);

// The statement the translator made of the line `line` of `file` ("AT(40008) MOVEQ(1, Dn(0));"), or "".
std::string statement(const txl::Output& out, const std::string& file, int line);

}  // namespace tt
