// Reading the listing and the ELF symbol table.
#include "tools/translator/inputs.h"

#include <cctype>
#include <cstring>

namespace txl {
namespace {

// Strips trailing spaces, tabs, carriage returns and form feeds, so a listed line compares equal
// to its source line whatever its line ending.
std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\f'))
    s.pop_back();
  return s;
}

// The file an .include line names, or "".
std::string included(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
  // The directive must start the line after blanks; the name lies between the first two double
  // quotes after it: `  .include "game/x.s"` gives "game/x.s".
  if (text.compare(i, 8, ".include") != 0) return "";
  size_t q = text.find('"', i);
  if (q == std::string::npos) return "";
  size_t e = text.find('"', q + 1);
  if (e == std::string::npos) return "";
  return text.substr(q + 1, e - q - 1);
}

bool is_hex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::vector<ListedLine> parse_listing(const std::string& listing, const std::string& top_name,
                                      const std::map<std::string, std::vector<std::string>>& files,
                                      std::vector<std::string>& errors) {
  // A file being followed through the listing and the last of its line numbers seen; the bottom
  // entry is the top file and is never popped.
  struct Open {
    std::string name;
    int last = 0;
  };
  std::vector<Open> stack{{top_name, 0}};
  std::vector<ListedLine> out;
  auto lines_of = [&](const std::string& f) -> const std::vector<std::string>* {
    auto it = files.find(f);
    return it == files.end() ? nullptr : &it->second;
  };

  size_t pos = 0;
  while (pos < listing.size()) {
    size_t nl = listing.find('\n', pos);
    std::string raw = listing.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? listing.size() : nl + 1;
    // "  12 0004 4E75      \t\trts": the line number, the address and bytes up to the first tab, the source.
    size_t i = 0;
    while (i < raw.size() && raw[i] == ' ') i++;
    size_t d = i;
    while (i < raw.size() && std::isdigit(static_cast<unsigned char>(raw[i]))) i++;
    // A listed line starts with its line number followed by a space; anything else is skipped.
    if (i == d || i >= raw.size() || raw[i] != ' ') continue;  // page headers, blank lines
    int number = std::stoi(raw.substr(d, i - d));
    size_t tab = raw.find('\t', i);
    std::string lhs = raw.substr(i + 1, tab == std::string::npos ? std::string::npos : tab - i - 1);
    // A line with no tab carries only further bytes of an earlier line.
    bool continuation = tab == std::string::npos;
    std::string text = continuation ? "" : rtrim(raw.substr(tab + 1));

    // Bytes: hex groups after the address (a continuation line has no address).
    std::optional<uint32_t> address;
    int bytes = 0;
    size_t k = 0;
    bool first = true;
    // Byte groups on a continuation line are indented past the address column, so none of them is
    // taken as an address.
    if (!lhs.empty() && lhs[0] == ' ') first = false;  // continuation: no address column
    while (k < lhs.size()) {
      while (k < lhs.size() && lhs[k] == ' ') k++;
      size_t s = k;
      while (k < lhs.size() && lhs[k] != ' ') k++;
      if (k == s) break;
      std::string group = lhs.substr(s, k - s);
      // A group with '?' has no known address; it is reported, and any groups after it count as
      // bytes.
      if (group.find('?') != std::string::npos) {
        errors.push_back("listing line " + std::to_string(number) + " has no address: " + text);
        first = false;
        continue;
      }
      bool hex = true;
      for (char c : group) hex = hex && is_hex(c);
      // The first group that is not all hex digits ends the byte columns.
      if (!hex) break;
      if (first) {
        address = uint32_t(std::stoul(group, nullptr, 16));
        first = false;
      } else {
        // Each pair of hex digits is one byte: "4E75" adds 2.
        bytes += int(group.size() / 2);
      }
    }

    if (continuation) {
      // Added only to the entry with the same line number, so a line's bytes are summed across its
      // continuation lines.
      if (!out.empty() && out.back().line == number) out.back().bytes += bytes;
      continue;
    }

    // Which file: the innermost open file whose next line this is and whose text matches.
    while (stack.size() > 1) {
      const std::vector<std::string>* fl = lines_of(stack.back().name);
      Open& top = stack.back();
      bool next = number == top.last + 1 && fl && size_t(number) <= fl->size() &&
                  rtrim((*fl)[size_t(number) - 1]).compare(0, text.size(), text) == 0;
      if (next) break;
      stack.pop_back();
    }
    Open& top = stack.back();
    // Records the number so that only the following line can match this file next.
    top.last = number;
    out.push_back({top.name, number, text, address, bytes});
    std::string inc = included(text);
    if (!inc.empty()) {
      if (!lines_of(inc))
        errors.push_back("listing includes " + inc + ", which the translator was not given");
      stack.push_back({inc, 0});
    }
  }
  return out;
}

bool read_elf_symbols(const std::vector<uint8_t>& e, std::vector<Symbol>& out, std::string& error) {
  // Big-endian readers that answer 0 instead of reading past the end.
  auto u16 = [&](size_t o) -> uint32_t { return o + 2 <= e.size() ? uint32_t(e[o]) << 8 | e[o + 1] : 0; };
  auto u32 = [&](size_t o) -> uint32_t { return o + 4 <= e.size() ? u16(o) << 16 | u16(o + 2) : 0; };
  // Checks the ELF32 header's size, its magic, class 1 (32-bit) and data encoding 2 (big-endian).
  if (e.size() < 52 ||
      std::memcmp(e.data(),
                  "\x7f"
                  "ELF",
                  4) != 0 ||
      e[4] != 1 || e[5] != 2) {
    error = "not a big-endian 32-bit ELF file";
    return false;
  }
  // e_shoff, e_shentsize and e_shnum at their ELF32 header offsets.
  uint32_t shoff = u32(32), shentsize = u16(46), shnum = u16(48);
  if (shentsize < 40 || shoff + uint64_t(shnum) * shentsize > e.size()) {
    error = "ELF section table out of bounds";
    return false;
  }
  for (uint32_t s = 0; s < shnum; s++) {
    size_t h = shoff + s * shentsize;
    // Only the first SHT_SYMTAB section is read; the function returns after it.
    if (u32(h + 4) != 2) continue;  // SHT_SYMTAB
    // sh_offset, sh_size, sh_link (the section of the symbol names) and sh_entsize.
    uint32_t off = u32(h + 16), size = u32(h + 20), link = u32(h + 24), entsize = u32(h + 36);
    if (link >= shnum || entsize < 16 || uint64_t(off) + size > e.size()) {
      error = "ELF symbol table out of bounds";
      return false;
    }
    size_t sh = shoff + link * shentsize;
    uint32_t stroff = u32(sh + 16), strsize = u32(sh + 20);
    if (uint64_t(stroff) + strsize > e.size()) {
      error = "ELF string table out of bounds";
      return false;
    }
    // Starts at the second entry, skipping the null symbol at index 0.
    for (uint32_t k = entsize; k + entsize <= size; k += entsize) {
      size_t sym = off + k;
      uint32_t name = u32(sym), value = u32(sym + 4), info = e[sym + 12], shndx = u16(sym + 14);
      // STT_SECTION and STT_FILE symbols name no place in the program.
      if ((info & 0xF) == 3 || (info & 0xF) == 4) continue;  // sections and files
      if (name >= strsize || shndx == 0) continue;           // undefined
      const char* str = reinterpret_cast<const char*>(e.data() + stroff + name);
      size_t len = strnlen(str, strsize - name);
      if (len == 0) continue;
      // SHN_ABS (0xFFF1) marks an absolute symbol.
      out.push_back({std::string(str, len), value, shndx == 0xFFF1});
    }
    return true;
  }
  error = "the ELF file has no symbol table";
  return false;
}

}  // namespace txl
