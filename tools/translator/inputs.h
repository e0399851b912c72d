// The translator's inputs: the assembler's listing and the linked program's symbols.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace txl {

// One source line of the listing, placed in its file by following the .include lines.
struct ListedLine {
  std::string file;  // as the .include line names it ("game/platform/input.s"); the top file's own name
  int line = 0;      // 1-based line in that file
  std::string text;  // the source text as listed
  std::optional<uint32_t> address;  // where its bytes start, when it emitted any
  int bytes = 0;                    // bytes listed for it (a long fill is listed only in part)
};

// Parses the listing `as -al` writes. `read_file` answers the lines of an included file (to tell where an
// included file ends); problems are appended to `errors`.
std::vector<ListedLine> parse_listing(const std::string& listing, const std::string& top_name,
                                      const std::map<std::string, std::vector<std::string>>& files,
                                      std::vector<std::string>& errors);

struct Symbol {
  std::string name;
  uint32_t value = 0;
  bool absolute = false;  // set with .set to a number, not a place in the image
};

// The symbols of a linked big-endian ELF32 file (the assembled game). Answers false with the reason in
// `error` on a file that is not one.
bool read_elf_symbols(const std::vector<uint8_t>& elf, std::vector<Symbol>& out, std::string& error);

}  // namespace txl
