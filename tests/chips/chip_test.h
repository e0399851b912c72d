// A fixture for chip tests: the CPU record and chip memory cleared, the chips, CIAs and Paula reset, the
// frame hook leading to the OS double's per-frame work (as boot installs the real one), and a way to move
// the CPU's time forward in colour clocks and let the chips catch up.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "chips/cia.h"
#include "chips/hw.h"
#include "chips/paula.h"
#include "machine/cpu.h"
#include "os/hle.h"
#include "tests/doubles/doubles.h"

struct ChipTest : ::testing::Test {
  void SetUp() override {
    memset(&M, 0, sizeof M);
    memset(g_ram, 0, 0x200000);
    memset(g_iopage, 0, sizeof g_iopage);
    g_iopage[0xBF] = g_iopage[0xDC] = g_iopage[0xDF] = 1;
    g_fb_top = 0;
    doubles::reset_os();
    hw_set_frame_hook(hle_frame);
    custom_reset();
    cia_reset();
    paula_reset();
  }
  // The CPU's cycle counter stands at colour clock cc; the chips catch up to it.
  static void run_to(int64_t cc) {
    M.cycles = 2 * cc;
    hw_sync(M.cycles);
  }
  static void put_word(uint32_t a, uint16_t v) {
    g_ram[a] = uint8_t(v >> 8);
    g_ram[a + 1] = uint8_t(v);
  }
};
