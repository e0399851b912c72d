// Temporary game and save folders for the dos tests: root/game (with the files a test puts there) and
// root/saves (created by the emulation when it first writes). A snapshot of the game folder tells
// whether it was ever changed.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "os/dos_files.h"
#include "tests/os/os_fixture.h"

namespace os_test {

namespace fs = std::filesystem;

inline std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void write_file(const fs::path& p, const std::string& data) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << data;
}

// Every entry below a folder with its content ("/" for folders) and modification time.
inline std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> m;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    struct stat st;
    lstat(e.path().c_str(), &st);
    std::string content = e.is_regular_file() ? read_file(e.path()) : "/";
    m[fs::relative(e.path(), dir).string()] =
        content + "|" + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
  }
  return m;
}

// The names in a folder, sorted.
inline std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The dos calls as the game makes them (a JSR to the library base minus the offset). Tests take them
// with using-declarations, so that the host's open, read, write and close never stand in their way.
namespace dos_calls {

constexpr uint32_t DOS = 0xF30000, NAME = 0x30000, BUF = 0x31000;
constexpr uint32_t FAIL = 0xFFFFFFFF;

inline uint32_t open(const std::string& name, uint32_t mode) {
  put_string(NAME, name);
  M.D[1] = NAME;
  M.D[2] = mode;
  call(DOS, 30);
  return M.D[0];
}

inline uint32_t close(uint32_t h) {
  M.D[1] = h;
  call(DOS, 36);
  return M.D[0];
}

inline uint32_t read(uint32_t h, uint32_t buf, uint32_t len) {
  M.D[1] = h;
  M.D[2] = buf;
  M.D[3] = len;
  call(DOS, 42);
  return M.D[0];
}

inline uint32_t write(uint32_t h, uint32_t buf, uint32_t len) {
  M.D[1] = h;
  M.D[2] = buf;
  M.D[3] = len;
  call(DOS, 48);
  return M.D[0];
}

inline uint32_t write_text(uint32_t h, const std::string& text) {
  memcpy(g_ram + BUF, text.data(), text.size());
  return write(h, BUF, uint32_t(text.size()));
}

inline std::string read_text(uint32_t h, uint32_t len) {
  uint32_t n = read(h, BUF, len);
  if (n == FAIL) return "(fail)";
  return std::string(reinterpret_cast<char*>(g_ram + BUF), n);
}

inline uint32_t seek(uint32_t h, int32_t offset, int32_t mode) {
  M.D[1] = h;
  M.D[2] = uint32_t(offset);
  M.D[3] = uint32_t(mode);
  call(DOS, 66);
  return M.D[0];
}

inline uint32_t delete_file(const std::string& name) {
  put_string(NAME, name);
  M.D[1] = NAME;
  call(DOS, 72);
  return M.D[0];
}

inline uint32_t lock(const std::string& name) {
  put_string(NAME, name);
  M.D[1] = NAME;
  M.D[2] = uint32_t(-2);
  call(DOS, 84);
  return M.D[0];
}

inline std::string pattern(size_t n) {
  std::string s(n, 0);
  for (size_t i = 0; i < n; i++) s[i] = char(i * 7 + 3);
  return s;
}

}  // namespace dos_calls

struct DosTest : OsTest {
  fs::path root, game, saves;
  void SetUp() override {
    OsTest::SetUp();
    char tmpl[] = "/tmp/noxa-os-XXXXXX";
    root = mkdtemp(tmpl);
    game = root / "game";
    saves = root / "saves";
    fs::create_directory(game);
    snprintf(g_datadir, sizeof g_datadir, "%s", game.c_str());
    snprintf(g_savedir, sizeof g_savedir, "%s", saves.c_str());
  }
  void TearDown() override {
    dos_close_all();
    fs::remove_all(root);
  }
};

}  // namespace os_test
