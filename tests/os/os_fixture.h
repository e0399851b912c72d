// A booted OS emulation on a zeroed machine, with the chips replaced by their recording double, and
// helpers that call library functions the way the game does (a JSR to the base minus the offset).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chips/hw.h"
#include "machine/cpu.h"
#include "machine/runtime.h"
#include "os/hle.h"
#include "os/os_area.h"
#include "tests/doubles/doubles.h"

namespace os_test {

constexpr uint32_t RETURN_ADDR = 0x41000;  // where the calls of the tests return to

inline void fresh_machine() {
  doubles::reset_chips();
  memset(g_ram, 0, sizeof g_ram);
  memset(&M, 0, sizeof M);
  memset(&H, 0, sizeof H);
  memset(g_iopage, 0, sizeof g_iopage);
  g_iopage[0xBF] = g_iopage[0xDC] = g_iopage[0xDF] = 1;
  g_stop = 0;
  g_err[0] = 0;
}

// A JSR to base - lvo followed by the dispatcher's hand-over to hle_exec.
inline void call(uint32_t base, int lvo) {
  PUSH32(RETURN_ADDR);
  M.PC = base - uint32_t(lvo);
  hle_exec(M.PC);
}

inline void put_string(uint32_t addr, const std::string& s) {
  for (size_t i = 0; i <= s.size(); i++) g_ram[addr + i] = i < s.size() ? uint8_t(s[i]) : 0;
}

inline uint32_t peek_l(uint32_t a) {
  return uint32_t(g_ram[a]) << 24 | uint32_t(g_ram[a + 1]) << 16 | uint32_t(g_ram[a + 2]) << 8 | g_ram[a + 3];
}
inline uint32_t peek_w(uint32_t a) { return uint32_t(g_ram[a]) << 8 | g_ram[a + 1]; }

struct OsTest : ::testing::Test {
  void SetUp() override {
    fresh_machine();
    hle_boot();
    doubles::accesses.clear();
  }
};

}  // namespace os_test
