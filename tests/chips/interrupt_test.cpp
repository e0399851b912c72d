// The chips under the dispatcher: frames end on the beam, and interrupts that the chips request are
// entered through their vectors by priority. The routines here are written by hand in the shape of
// translated code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "chips/cia.h"
#include "chips/hw.h"
#include "machine/cpu.h"
#include "machine/noxa.h"
#include "machine/runtime.h"
#include "tests/doubles/doubles.h"

namespace {

constexpr int64_t FRAME_CYCLES = 2 * 313 * 227;  // 142,102

struct Entry {
  int level;
  int imask, s;
  uint32_t stacked_pc;
  int64_t cycles;
};
std::vector<Entry> entries;

// $41EE0: addq.l #1,d0 (8) / bra.b $41EE0 (10), with the backward-branch test.
void R_041ee0() {
  if ((M.PC & 0xFFFFFF) != 0x41EE0) return rt_bad_pc();
  for (;;) {
    M.cycles += 8;
    M.D[0] += 1;
    M.cycles += 10;
    if (M.cycles >= M.next_event) return;  // PC stays $41EE0
  }
}

// $41100: addq.l #1,d0 (8) / cmpi.l #6000,d0 (16) / bne.b $41100 (10) /
// $4110E: move.w #$2000,sr (8) / $41112: bra.b $41112 (10).
void R_041100() {
  switch (M.PC & 0xFFFFFF) {
    case 0x41100:
    top:
      M.cycles += 8;
      M.D[0] += 1;
      M.cycles += 16;
      M.cycles += 10;
      if (M.D[0] != 6000) {
        if (M.cycles >= M.next_event) {
          M.PC = 0x41100;
          return;
        }
        goto top;
      }
      [[fallthrough]];
    case 0x4110E:
      M.cycles += 8;
      SET_SR(0x2000);
      [[fallthrough]];
    case 0x41112:
      for (;;) {
        M.cycles += 10;
        if (M.cycles >= M.next_event) {
          M.PC = 0x41112;
          return;
        }
      }
    default: return rt_bad_pc();
  }
}

void record(int level) { entries.push_back({level, M.imask, M.S, RL(M.A[7] + 2), M.cycles}); }

// Level 3, $42000: move.w #$0020,$dff09c.l (20) / rte (20).
void R_042000() {
  switch (M.PC & 0xFFFFFF) {
    case 0x42000:
      record(3);
      M.cycles += 20;
      WW(0xDFF09C, 0x0020);
      M.cycles += 20;
      RTE();
      return;
    default: return rt_bad_pc();
  }
}

// Level 6, $42100: tst.b $bfdd00.l (16) / move.w #$2000,$dff09c.l (20) / rte (20).
void R_042100() {
  switch (M.PC & 0xFFFFFF) {
    case 0x42100:
      record(6);
      M.cycles += 16;
      RB(0xBFDD00);
      M.cycles += 20;
      WW(0xDFF09C, 0x2000);
      M.cycles += 20;
      RTE();
      return;
    default: return rt_bad_pc();
  }
}

struct InterruptTest : ::testing::Test {
  std::filesystem::path game;
  void SetUp() override {
    entries.clear();
    doubles::reset_os();
    doubles::reset_image();
    char tmpl[] = "/tmp/noxa-chips-XXXXXX";
    game = mkdtemp(tmpl);
    std::ofstream(game / "MAIN.CO") << "x";
    doubles::set_regions({{0x41100, 0x41114, R_041100},
                          {0x41EE0, 0x41EE4, R_041ee0},
                          {0x42000, 0x4200C, R_042000},
                          {0x42100, 0x42110, R_042100}});
    char msg[600];
    ASSERT_EQ(noxa_boot(game.c_str(), "/tmp", msg, sizeof msg), 0) << msg;
    WL(0x6C, 0x42000);
    WL(0x78, 0x42100);
    M.A[7] = 0x7F000;  // the supervisor stack after the double's boot is in alt_sp
  }
  void TearDown() override { std::filesystem::remove_all(game); }
};

TEST_F(InterruptTest, FrameEndsAfter313LinesOf227ColourClocks) {
  M.PC = 0x41EE0;
  ASSERT_EQ(noxa_run_frame(), 1);
  // The frame ends in the first service at or after cycle 142,102; the loop's turn is 18 cycles.
  EXPECT_GE(M.cycles, FRAME_CYCLES);
  EXPECT_LT(M.cycles, FRAME_CYCLES + 18);
  EXPECT_EQ(H.frame_count, 1u);
  EXPECT_EQ(H.line_start, 313 * 227);
  EXPECT_EQ(H.vpos, 0u);
  EXPECT_EQ(H.intreq & 0x0020, 0x0020);
  EXPECT_EQ(g_cia[1].tod, 313u);
  EXPECT_EQ(g_cia[0].tod, 1u);
  EXPECT_EQ(doubles::frames_seen, 1);
  EXPECT_TRUE(entries.empty());  // INTENA is 0
  ASSERT_EQ(noxa_run_frame(), 1);
  EXPECT_GE(M.cycles, 2 * FRAME_CYCLES);
  EXPECT_LT(M.cycles, 2 * FRAME_CYCLES + 18);
  EXPECT_EQ(H.frame_count, 2u);
}

TEST_F(InterruptTest, VerticalBlankIsEnteredThroughLevel3) {
  M.PC = 0x41EE0;
  custom_write(0x09A, 0xC020);
  ASSERT_EQ(noxa_run_frame(), 1);
  // Entered in the service step that ended the frame, before returning; the handler runs next call.
  EXPECT_EQ(M.PC, 0x42000u);
  EXPECT_EQ(M.imask, 3);
  EXPECT_EQ(M.S, 1);
  EXPECT_TRUE(entries.empty());
  int64_t entered = M.cycles;
  ASSERT_EQ(noxa_run_frame(), 1);
  ASSERT_GE(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, 3);
  EXPECT_EQ(entries[0].imask, 3);
  EXPECT_EQ(entries[0].stacked_pc, 0x41EE0u);
  EXPECT_EQ(entries[0].cycles, entered);
  EXPECT_EQ(entries.size(), 1u);  // acknowledged: not entered again until the next frame end
  EXPECT_EQ(M.PC, 0x42000u);
}

TEST_F(InterruptTest, CiaTimerIsEnteredThroughLevel6AtItsUnderflow) {
  M.PC = 0x41EE0;
  custom_write(0x09A, 0xE000);
  // CIA-B timer A, one-shot, 1000 ticks from colour clock 0: underflow on tick 1001, colour clock 5005.
  cia_write(1, 4, 1000 & 0xFF);
  cia_write(1, 5, 1000 >> 8);  // stopped and continuous: loads the counter
  cia_write(1, 13, 0x81);
  cia_write(1, 14, 0x19);
  ASSERT_EQ(noxa_run_frame(), 1);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].level, 6);
  EXPECT_EQ(entries[0].imask, 6);
  EXPECT_EQ(entries[0].s, 1);
  EXPECT_EQ(entries[0].stacked_pc, 0x41EE0u);
  // Serviced at the first loop exit at or after the underflow, then 44 cycles of entry.
  EXPECT_GE(entries[0].cycles, 2 * 5005 + 44);
  EXPECT_LT(entries[0].cycles, 2 * 5005 + 18 + 44);
  EXPECT_EQ(H.intreq & 0x2000, 0);  // acknowledged
  EXPECT_EQ(M.imask, 0);            // back from the handler
}

TEST_F(InterruptTest, Level6IsTakenBeforeLevel3) {
  // Interrupts are held off by the mask while both requests arrive; lowering the mask lets level 6 in
  // first, and level 3 as soon as the level-6 handler returns.
  M.PC = 0x41100;
  M.S = 1;
  std::swap(M.A[7], M.alt_sp);
  M.imask = 7;
  custom_write(0x09A, 0xE020);
  cia_write(1, 4, 1000 & 0xFF);
  cia_write(1, 5, 1000 >> 8);
  cia_write(1, 13, 0x81);
  cia_write(1, 14, 0x19);
  ASSERT_EQ(noxa_run_frame(), 1);
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(H.intreq & 0x2020, 0x2020);
  ASSERT_EQ(noxa_run_frame(), 1);
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[0].level, 6);
  EXPECT_EQ(entries[0].imask, 6);
  EXPECT_EQ(entries[0].stacked_pc, 0x41112u);
  EXPECT_EQ(entries[1].level, 3);
  EXPECT_EQ(entries[1].imask, 3);
  EXPECT_EQ(entries[1].stacked_pc, 0x41112u);
  // The level-3 entry follows the level-6 handler's 56 cycles and RTE at once.
  EXPECT_EQ(entries[1].cycles, entries[0].cycles + 56 + 44);
}

}  // namespace
