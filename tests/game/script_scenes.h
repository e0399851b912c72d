// Scenes for the script statements that reach the world outside the script: a fixture game folder whose
// master script runs through the whole machine (start-up, the scheduler, the game's vertical-blank
// handler), checked from what it leaves in memory, in the save folder and in the picture.
//
// A scene's master script ends by setting the global word kDone to 1 and then yields for ever, so that a
// test runs frames until the script is through and the game does not shut down.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/fixture/game.h"
#include "tests/game/dos_machine.h"

namespace sc {

constexpr int kDone = 0x3FE;      // the global word the scene sets when it is through
constexpr int kVarBytes = 0x400;  // the master script's variables

// Ends a master script: kDone := 1, then YIELD for ever.
inline void finish(fx::Script& s) {
  s.let(1, fx::gvarw(kDone));
  fx::Label l = s.here();
  s.yield().jump(l);
}

struct Scene {
  fx::FixtureDir dir;
  fx::Headless m;
  std::map<std::string, fx::Bytes> game_folder;  // as it was at boot

  // The fixture folder with the master script, and further game-folder files, booted.
  explicit Scene(fx::Script s, const std::map<std::string, fx::Bytes>& files = {}) {
    s.var_bytes(kVarBytes);
    dir.main(s);
    for (const auto& [name, bytes] : files) dir.file(name, bytes);
    game_folder = dostest::folder_files(dir.data());
    std::string msg;
    if (!m.boot(dir.data(), dir.save(), &msg)) throw fx::AsmError("boot failed: " + msg);
  }
  bool done() const { return m.master() != 0 && m.global_w(kDone) == 1; }
  // Runs frames until the script is through; the frames it took.
  int run_to_end(int max_frames = 3000) {
    int n = m.run_until([this] { return done() || m.stopped(); }, max_frames);
    EXPECT_FALSE(m.stopped()) << m.error();
    EXPECT_TRUE(done()) << "the script did not finish in " << max_frames << " frames";
    return n;
  }
  // The game folder as at boot: the game never writes into it.
  void expect_game_folder_unchanged() const {
    EXPECT_EQ(dostest::folder_files(dir.data()), game_folder) << "the game folder changed";
  }
  std::map<std::string, fx::Bytes> saves() const { return dostest::folder_files(dir.save()); }
};

// Big-endian words as bytes.
inline fx::Bytes words(std::initializer_list<int> ws) {
  fx::Bytes b;
  for (int w : ws) {
    b.push_back(uint8_t(uint16_t(w) >> 8));
    b.push_back(uint8_t(w));
  }
  return b;
}

inline fx::Bytes text(const std::string& s, bool nul = true) {
  fx::Bytes b(s.begin(), s.end());
  if (nul) b.push_back(0);
  return b;
}

}  // namespace sc
