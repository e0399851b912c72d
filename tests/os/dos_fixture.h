// Temporary game and save folders for the dos tests: root/game (with the files a test puts there) and
// root/saves (created by the emulation when it first writes). A snapshot of the game folder tells
// whether it was ever changed.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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
