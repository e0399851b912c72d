// Fuzzing the mapping of Amiga names: whatever name the game passes, every dos call stays inside the game
// folder (read only) and the save folder, even with links planted in the save folder.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "machine/cpu.h"
#include "machine/runtime.h"
#include "os/dos_files.h"
#include "os/dos_paths.h"
#include "os/dos_save.h"
#include "os/os_area.h"

namespace fs = std::filesystem;

namespace {
fs::path g_root;
const std::set<std::string> kPlanted = {"SAVE1", "LNK", "SUB", "UP"};

void put(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

std::string content(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool starts_with_folder(const char* path, const char* folder) {
  size_t n = strlen(folder);
  return strncmp(path, folder, n) == 0 && path[n] == '/';
}

// No "." or ".." component in a relative name.
bool plain_components(const char* rel) {
  for (const char* p = rel;;) {
    const char* end = strchr(p, '/');
    size_t len = end ? size_t(end - p) : strlen(p);
    if ((len == 1 && p[0] == '.') || (len == 2 && p[0] == '.' && p[1] == '.')) return false;
    if (!end) return true;
    p = end + 1;
  }
}

void check_outside_untouched() {
  if (content(g_root / "outside" / "victim") != "outside") abort();
  if (content(g_root / "outside" / "dir" / "victim") != "outside too") abort();
  if (content(g_root / "game" / "MAIN.CO") != "main") abort();
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(g_root)) n++;
  if (n != 3) abort();
  n = 0;
  for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(g_root / "outside")) n++;
  if (n != 3) abort();
  n = 0;
  for ([[maybe_unused]] const auto& e : fs::recursive_directory_iterator(g_root / "game")) n++;
  if (n != 3) abort();
}

// Everything the run made in the save folder goes, the planted entries stay.
void clean_saves() {
  for (const auto& e : fs::directory_iterator(g_root / "saves")) {
    if (!kPlanted.count(e.path().filename().string())) fs::remove_all(e.path());
  }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char tmpl[] = "/tmp/noxa-fuzz-names-XXXXXX";
  if (!mkdtemp(tmpl)) abort();
  g_root = tmpl;
  atexit([] { fs::remove_all(g_root); });
  put(g_root / "game" / "MAIN.CO", "main");
  put(g_root / "game" / "Sub" / "File", "sub file");
  put(g_root / "outside" / "victim", "outside");
  put(g_root / "outside" / "dir" / "victim", "outside too");
  put(g_root / "saves" / "SAVE1", "save");
  fs::create_symlink(g_root / "outside" / "victim", g_root / "saves" / "LNK");
  fs::create_symlink(g_root / "outside" / "dir", g_root / "saves" / "SUB");
  fs::create_symlink("..", g_root / "saves" / "UP");
  snprintf(g_datadir, sizeof g_datadir, "%s", (g_root / "game").c_str());
  snprintf(g_savedir, sizeof g_savedir, "%s", (g_root / "saves").c_str());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A name as the game passes it: at most 255 characters, up to the first NUL byte.
  char name[DOS_NAME_MAX + 1];
  size_t n = 0;
  while (n < size && n < size_t(DOS_NAME_MAX) && data[n]) {
    name[n] = char(data[n]);
    n++;
  }
  name[n] = 0;

  const char* rel = dos_relative_name(name);
  if (rel && !plain_components(rel)) abort();
  char path[HOST_PATH_SIZE];
  if (read_path(name, path) && !starts_with_folder(path, g_datadir) && !starts_with_folder(path, g_savedir))
    abort();
  if (game_path(name, path) && !starts_with_folder(path, g_datadir)) abort();
  SaveEntry e;
  if (save_entry(name, SAVE_LOOKUP, &e)) save_entry_close(&e);

  uint32_t h = dos_open(name, MODE_NEWFILE);
  if (h) {
    memcpy(g_ram, "written", 7);
    dos_write(h, 0, 7);
    dos_close(h);
  }
  h = dos_open(name, MODE_READWRITE);
  if (h) {
    dos_read(h, 0x100, 16);
    dos_seek(h, 0, -1);
    dos_write(h, 0, 7);  // a game-folder file is copied into the save folder first
    dos_close(h);
  }
  dos_lock(name);
  dos_delete(name);
  dos_close_all();
  check_outside_untouched();
  clean_saves();
  return 0;
}
