// noxa_tx: the build's translator of the game's assembly.
//
//   noxa_tx top ROOT OUT.s INCLUDES... -- SOURCES...
//       writes the top assembly file: every include file, then every source file in address order
//   noxa_tx translate ROOT LISTING ELF BINARY OUTDIR SOURCES...
//       writes OUTDIR/gen/<file>.cpp per source file, OUTDIR/gen/image.cpp, OUTDIR/game/addresses.h and
//       OUTDIR/game/address_map.txt
//   noxa_tx forms OUTDIR PARTS
//       writes OUTDIR/forms_<n>.cpp and OUTDIR/forms_index.cpp for the reference-vector tests
//
// Files are rewritten only when their contents change, so that an edit of one routine recompiles one file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/translator/translate.h"

namespace fs = std::filesystem;

namespace {

bool read(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Leaves a file whose text is unchanged untouched, so its timestamp stays and nothing that depends
// on it rebuilds; creates missing directories first and answers whether the write succeeded.
bool write_if_changed(const fs::path& p, const std::string& text) {
  std::string old;
  if (read(p, old) && old == text) return true;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << text;
  return bool(out);
}

// Splits on '\n'; a final newline adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream ss(text);
  std::string l;
  while (std::getline(ss, l)) v.push_back(l);
  return v;
}

int usage() {
  fprintf(stderr,
          "usage: noxa_tx top ROOT OUT.s INCLUDES... -- SOURCES...\n"
          "       noxa_tx translate ROOT LISTING ELF BINARY OUTDIR SOURCES...\n"
          "       noxa_tx forms OUTDIR PARTS\n");
  // Exit status 2 for a command line that matches no mode, as against 1 for a failure.
  return 2;
}

int fail(const std::vector<std::string>& errors) {
  for (const std::string& e : errors) fprintf(stderr, "%s\n", e.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.empty()) return usage();
  // Arguments after OUT.s and before "--" are include files, those after it source files; without
  // "--" all of them are includes.
  if (a[0] == "top" && a.size() >= 3) {
    std::vector<std::string> includes, sources;
    bool after = false;
    for (size_t k = 3; k < a.size(); k++) {
      if (a[k] == "--")
        after = true;
      else
        (after ? sources : includes).push_back(a[k]);
    }
    std::vector<std::string> errors;
    std::string top = txl::top_file(a[1], includes, sources, errors);
    if (!errors.empty()) return fail(errors);
    return write_if_changed(a[2], top) ? 0 : 1;
  }
  if (a[0] == "translate" && a.size() >= 6) {
    txl::Input in;
    fs::path root = a[1], outdir = a[5];
    std::string elf, bin;
    if (!read(a[2], in.listing) || !read(a[3], elf) || !read(a[4], bin)) {
      fprintf(stderr, "noxa_tx: cannot read the assembler's output\n");
      return 1;
    }
    // The listing's path with its extension replaced by .s names the top file: build/game.lst
    // gives "game.s", the name parse_listing gives to lines outside any included file.
    in.top_name = fs::path(a[2]).replace_extension(".s").filename().string();
    in.binary.assign(bin.begin(), bin.end());
    std::string error;
    if (!txl::read_elf_symbols(std::vector<uint8_t>(elf.begin(), elf.end()), in.symbols, error)) {
      fprintf(stderr, "noxa_tx: %s: %s\n", a[3].c_str(), error.c_str());
      return 1;
    }
    std::vector<std::string> sources(a.begin() + 6, a.end());
    for (const std::string& f : sources) {
      std::string text;
      // Read under ROOT but keyed by the path as given, which parse_listing matches against the
      // names in .include lines.
      if (!read(root / f, text)) {
        fprintf(stderr, "noxa_tx: cannot read %s\n", f.c_str());
        return 1;
      }
      in.files[f] = lines_of(text);
    }
    txl::Output out = txl::translate(in);
    if (!out.errors.empty()) return fail(out.errors);
    bool ok = true;
    for (const std::string& f : sources) {
      // Only sources ending in .s get a routine file; the others are read only to follow the
      // listing.
      if (f.size() < 2 || f.compare(f.size() - 2, 2, ".s") != 0) continue;
      fs::path p = outdir / "gen" / fs::path(f).replace_extension(".cpp");
      // The write comes before `&& ok` so that every file is still written after one of them
      // fails.
      ok = write_if_changed(p, out.routines[f]) && ok;
    }
    ok = write_if_changed(outdir / "gen" / "image.cpp", out.image_cpp) && ok;
    ok = write_if_changed(outdir / "game" / "addresses.h", out.addresses_h) && ok;
    ok = write_if_changed(outdir / "game" / "address_map.txt", out.address_map) && ok;
    return ok ? 0 : 1;
  }
  if (a[0] == "forms" && a.size() == 3) {
    int parts = std::stoi(a[2]);
    if (parts < 1) return usage();
    // form_files answers parts + 1 texts: one per part, then the index.
    std::vector<std::string> files = txl::form_files(parts);
    bool ok = true;
    for (int p = 0; p < parts; p++)
      ok = write_if_changed(fs::path(a[1]) / ("forms_" + std::to_string(p) + ".cpp"), files[size_t(p)]) && ok;
    ok = write_if_changed(fs::path(a[1]) / "forms_index.cpp", files[size_t(parts)]) && ok;
    return ok ? 0 : 1;
  }
  return usage();
}
