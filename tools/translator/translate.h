// The translator: from the assembled game (listing, image bytes, symbols) to kit routines, the region
// table, the image, the hunk table, the address header and the address map.
//
// Conventions of the assembly source that it reads and checks:
// - A region starts at each label `R_xxxxxx` (six lower-case hex digits of its address) and runs to its
//   stretch end: the next `R_` label, any other label that carries no address in its name (a data label,
//   a hunk label), the address a placement directive (`at`) places the next bytes at, or the end of the
//   code. The filler after its last instruction is its own and holds no entry; the last instruction must
//   not run on into it (a call may stand last). Data directives inside a region are allowed; they are
//   never entries. Every instruction must lie inside a region.
// - Every label whose name ends in `_0xxxxx` (`R_041144`, `E_046cc4`, a return point) must have exactly
//   that value; those other than `R_` labels are inner labels and, inside a region, must be instruction
//   starts.
// - `global NAME, ADDRESS, WIDTH` (game/macros.inc) declares a named game address; inside the image a
//   data label of that name must sit at ADDRESS and hold WIDTH bytes.
// - `dispatch_table NAME, ENTRIES` starts a table of signed word offsets from its own start; every
//   non-zero entry must reach an even address in the code and, inside a region, an instruction start.
// - `hunk N, FLAG, NEXT` / `hunk_end N` write the segment headers; the hunk table comes from them.
// - `|@ call NAME` on its own line after an instruction calls the declared hook NAME as part of that
//   instruction, before its effect (a hook reads no time).
// - `|@ check NAME` on its own line before an instruction runs the declared check NAME each time that
//   instruction starts, before it; a check that fails has stopped the machine, and the routine leaves
//   with PC at the instruction, which does not run.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/translator/inputs.h"

namespace txl {

constexpr uint32_t kImageBase = 0x40000;
constexpr uint32_t kImageEnd = 0x4AD00;
constexpr uint32_t kCodeStart = 0x40008;
constexpr uint32_t kCodeEnd = 0x4ACFE;

// The functions a routine may call besides the machine's own, and the header that declares each. A call
// is `void NAME()`, run as part of the instruction it follows, before its effect. A check is
// `bool NAME(uint32_t pc)`, run before its instruction with that instruction's address: true lets the
// instruction run; false means the check has stopped the machine (rt_fatal, with pc as the PC of the
// register dump).
enum class HookKind { Call, Check };
struct Hook {
  const char* name;
  const char* header;
  HookKind kind;
};
const std::vector<Hook>& declared_hooks();

struct Input {
  std::string listing;
  std::string top_name;                                   // the top file's name as the listing gives it
  std::map<std::string, std::vector<std::string>> files;  // every included file's lines, by its name
  std::vector<uint8_t> binary;                            // the linked image from address 0
  std::vector<Symbol> symbols;
};

struct Hunk {
  uint32_t start, size, flag;
};

struct Region {
  uint32_t start, end;
  std::string name, file;
};

struct Output {
  std::map<std::string, std::string> routines;  // per source file (as named in the listing): its .cpp
  std::string image_cpp;                        // tx_image, tx_hunks, tx_regions, tx_address_map
  std::string addresses_h;                      // constexpr addresses of every name
  std::string address_map;                      // address, size and name of every named block
  std::vector<Region> regions;
  std::vector<Hunk> hunks;
  std::vector<std::string> errors;  // "file:line: what" where a line is to blame
};

Output translate(const Input& in);

// Checks of a region table: ascending, non-overlapping, even bounds inside $40008-$4ACFE, the first start
// at $40008, each with a routine.
struct RegionBounds {
  uint32_t start, end;
  bool has_routine;
};
std::vector<std::string> check_regions(const std::vector<RegionBounds>& regions);

// The top file: the macros, every include file, then every .s file sorted by its first placement
// directive (`at ADDRESS`). `sources` are paths relative to `root`; errors for a file without one.
std::string top_file(const std::string& root, const std::vector<std::string>& includes,
                     const std::vector<std::string>& sources, std::vector<std::string>& errors);

// One C++ file per part with a function per instruction form of the kit, and an index file
// (`tx_forms`, sorted by key), for the reference-vector tests.
std::vector<std::string> form_files(int parts);

}  // namespace txl
