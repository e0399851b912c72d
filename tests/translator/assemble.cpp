// Assembling small game sources in a scratch folder and translating them.
#include "tests/translator/assemble.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace tt {
namespace {

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream ss(text);
  std::string l;
  while (std::getline(ss, l)) v.push_back(l);
  return v;
}

}  // namespace

// files is taken by value, so the macros and hunk files added here never reach the caller's map.
txl::Output assemble(std::map<std::string, std::string> files, std::string* as_error, bool with_hunks) {
  // The process id and a counter give each call its own scratch folder, even when test processes
  // run side by side.
  static int serial = 0;
  fs::path dir = fs::temp_directory_path() /
                 ("noxa-tx-test-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
  // Clears anything left in the folder by an earlier run with the same id and counter.
  fs::remove_all(dir);
  fs::create_directories(dir / "game");
  // macros.inc is written like the other files but listed neither as an include nor as a source.
  files["game/macros.inc"] = slurp(NOXA_GAME_MACROS);
  if (with_hunks) {
    // hunk 0 opens at $40000 and hunk_end closes it at $4AD00, which gives one hunk over the whole
    // image.
    files["game/t/hunk0.s"] = "\tat\t0x40000\n\thunk\t0, 0\n";
    files["game/t/end.s"] = "\tat\t0x4ad00\n\thunk_end 0\n";
  }
  std::vector<std::string> includes, sources;
  for (auto& [name, text] : files) {
    fs::create_directories((dir / name).parent_path());
    std::ofstream(dir / name) << text;
    if (name == "game/macros.inc") continue;
    (name.ends_with(".s") ? sources : includes).push_back(name);
  }
  std::vector<std::string> errors;
  std::string top = txl::top_file(dir.string(), includes, sources, errors);
  txl::Output failed;
  if (!errors.empty()) {
    failed.errors = errors;
    return failed;
  }
  std::ofstream(dir / "game.s") << top;
  std::string d = dir.string();
  // Runs one shell line: as writes the listing to game.lst and its errors to as.err, ld links at
  // address 0 with entry 0, and objcopy makes the flat binary. && stops at the first step that
  // fails.
  std::string cmd = std::string(NOXA_M68K_AS) + " " + NOXA_M68K_AS_FLAGS + " -I " + d + " -al=" + d +
                    "/game.lst -o " + d + "/game.o " + d + "/game.s 2>" + d + "/as.err && " + NOXA_M68K_LD +
                    " -Ttext=0 -e 0 -o " + d + "/game.elf " + d + "/game.o && " + NOXA_M68K_OBJCOPY +
                    " -O binary " + d + "/game.elf " + d + "/game.bin";
  if (std::system(cmd.c_str()) != 0) {
    // Only the assembler's error output is captured in as.err.
    if (as_error) *as_error = slurp(dir / "as.err");
    failed.errors.push_back("assembler: " + slurp(dir / "as.err"));
    fs::remove_all(dir);
    return failed;
  }
  txl::Input in;
  in.listing = slurp(dir / "game.lst");
  in.top_name = "game.s";
  std::string bin = slurp(dir / "game.bin"), elf = slurp(dir / "game.elf");
  in.binary.assign(bin.begin(), bin.end());
  std::string error;
  if (!txl::read_elf_symbols(std::vector<uint8_t>(elf.begin(), elf.end()), in.symbols, error)) {
    failed.errors.push_back(error);
    return failed;
  }
  // The translator gets every file's lines, macros.inc included, along with the listing, the
  // binary and the symbols.
  for (auto& [name, text] : files) in.files[name] = lines_of(text);
  fs::remove_all(dir);
  return txl::translate(in);
}

std::string statement(const txl::Output& out, const std::string& file, int line) {
  auto it = out.routines.find(file);
  if (it == out.routines.end()) return "";
  // The translator follows each statement with a tag of the file's base name and line, such as "
  // // code.s:3  ". The statement is the text from the line's first non-blank up to that tag.
  std::string tag = "  // " + fs::path(file).filename().string() + ":" + std::to_string(line) + "  ";
  for (const std::string& l : lines_of(it->second)) {
    size_t at = l.find(tag);
    if (at != std::string::npos) {
      size_t b = l.find_first_not_of(' ');
      return l.substr(b, at - b);
    }
  }
  return "";
}

}  // namespace tt
