// A booted machine for the tests of the dos wrappers and the file layer: a fixture folder, the dos base
// where start-up would put it, names and buffers in free memory, the error stop's message read back, and
// a stand-in for the vertical-blank handler's tick count.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "game/addresses.h"
#include "os/os_area.h"
#include "tests/fixture/headless.h"
#include "tests/fixture/script_asm.h"

namespace dostest {

// The error numbers of the file layer.
constexpr int FATAL_OPEN = 1;
constexpr int FATAL_WRITE = 7;
constexpr int FATAL_CREATE = 8;
constexpr int FATAL_DELETE = 9;
constexpr int FATAL_READ = 13;

// Free memory (above the boot structures, below the stacks) for names, buffers and records.
constexpr uint32_t kName = 0x100000;
constexpr uint32_t kBuffer = 0x110000;

// One frame: 313 lines of 227 colour clocks, two cycles each.
constexpr int64_t kFrameCycles = 313 * 227 * 2;

// Every file of a folder, by its path inside the folder, with its bytes.
inline std::map<std::string, fx::Bytes> folder_files(const std::string& root) {
  namespace fs = std::filesystem;
  std::map<std::string, fx::Bytes> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[fs::relative(e.path(), root).string()] =
        fx::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

// The machine booted on a game folder whose master script does nothing (the routines run without the
// game's own start-up); the dos base stands where start-up leaves it.
struct DosMachine {
  fx::FixtureDir dir;
  fx::Headless m;
  int ticks = 0;  // frame ends seen while the tick stand-in runs

  DosMachine() { dir.main(fx::Script(0).end()); }

  void boot() {
    std::string msg;
    if (!m.boot(dir.data(), dir.save(), &msg)) throw fx::AsmError("boot failed: " + msg);
    m.wl(addr::g_dos_base, DOS_BASE);
  }

  // The game's vertical-blank handler counts g_tick_count once a frame; this does the same at every frame
  // end, and counts the frames it saw.
  void count_ticks() {
    m.at_frame_end([this] {
      ticks++;
      m.ww(addr::g_tick_count, m.rw(addr::g_tick_count) + 1);
    });
  }

  uint32_t name(const std::string& s) {
    fx::Bytes b(s.begin(), s.end());
    b.push_back(0);
    m.write(kName, b);
    return kName;
  }

  fx::CallResult call(uint32_t routine, const fx::Regs& r, int64_t max_cycles = 20'000'000) {
    return m.call(routine, r, max_cycles);
  }
};

// Registers with a distinct value in each, to see which ones a routine keeps.
inline fx::Regs marked_regs() {
  fx::Regs r;
  for (int i = 0; i < 8; i++) r.d[i] = 0x11110000u * uint32_t(i + 1) + 0x0101u * uint32_t(i + 1);
  for (int i = 0; i < 7; i++) r.a[i] = 0x00150000u + 0x1000u * uint32_t(i);
  return r;
}

// The machine stopped in the error stop with the number in the low word of D0 of the register dump.
inline void expect_error_stop(const fx::Headless& m, const fx::CallResult& c, int number) {
  ASSERT_EQ(c.end, fx::CallEnd::Stopped) << "the call did not stop";
  char pc[64];
  snprintf(pc, sizeof pc, "An unexpected CPU exception (stacked PC $%06X).", addr::E_04784e);
  EXPECT_EQ(m.message(), pc);
  std::string dump = m.error();
  size_t at = dump.find("D0-D7 ");
  ASSERT_NE(at, std::string::npos) << dump;
  uint32_t d0 = uint32_t(std::stoul(dump.substr(at + 6, 8), nullptr, 16));
  EXPECT_EQ(d0 & 0xFFFF, uint32_t(number)) << dump;
}

}  // namespace dostest
