/*
 * Checks how noxa_run_frame carries the game from routine to routine. Boot builds g_index, with
 * one entry per half-word from $40008 naming the 1-based region that covers it. A frame enters
 * routines through that index, runs a service step at each event time and ends in the step that
 * finishes the frame. Two hand-written routines play the part of translated code, while the chip,
 * OS and image doubles record each service step's cycle count and each address handed to hle_exec.
 * Every test but the first boots through the fixture before it runs a frame, since boot sets the
 * registers and builds the index.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "chips/hw.h"
#include "machine/cpu.h"
#include "machine/image.h"
#include "machine/noxa.h"
#include "machine/runtime.h"
#include "system/dispatch.h"
#include "tests/doubles/doubles.h"

namespace {

// Hand-written routines in the shape of translated code.

// $40008: bra $41EE0 (10 cycles).
void R_040008() {
  // Only the low 24 bits of PC are compared, so $FF040008 still enters here; any other entry
  // address goes to rt_bad_pc.
  if ((M.PC & 0xFFFFFF) != 0x40008) return rt_bad_pc();
  M.cycles += 10;
  // Setting PC and returning leaves it to the dispatcher to find the routine for $41EE0; with no
  // region there, the machine stops.
  M.PC = 0x41EE0;
}

// $41EE0: addq.l #1,d0 (8) / bra.b $41EE0 (10), with the backward-branch test.
void R_041ee0() {
  switch (M.PC & 0xFFFFFF) {
    case 0x41EE0:
    loop:
      M.cycles += 8;
      M.D[0] += 1;
      M.cycles += 10;
      // The backward branch is where the event time is tested: the loop leaves only once M.cycles
      // reaches M.next_event, and otherwise keeps turning without returning to the dispatcher.
      if (M.cycles >= M.next_event) {
        // PC is set to the loop head so that after the service step the dispatcher enters this
        // routine again at the addq.
        M.PC = 0x41EE0;
        return;
      }
      goto loop;
    default:
      return rt_bad_pc();
  }
}


// Every test gets a fresh temporary game folder holding a one-byte MAIN.CO, which is enough for
// noxa_boot to accept it; TearDown removes the folder with its contents.
struct DispatchTest : ::testing::Test {
  std::filesystem::path game;
  void SetUp() override {
    doubles::reset_chips();
    doubles::reset_os();
    doubles::reset_image();
    char tmpl[] = "/tmp/noxa-disp-XXXXXX";
    game = mkdtemp(tmpl);
    std::ofstream(game / "MAIN.CO") << "x";
  }
  void TearDown() override { std::filesystem::remove_all(game); }
  void boot(std::vector<TxRegion> regions) {
    doubles::set_regions(std::move(regions));
    char msg[600];
    ASSERT_EQ(noxa_boot(game.c_str(), "/tmp", msg, sizeof msg), 0) << msg;
  }
};

TEST_F(DispatchTest, RunFrameBeforeAnyBootAnswersZero) {
  // Frees the index an earlier test's boot left, so the frame sees a machine that never booted.
  free(g_index);
  g_index = nullptr;
  g_stop = 0;
  H.frame_done = 1;
  EXPECT_EQ(noxa_run_frame(), 0);
  EXPECT_EQ(H.frame_done, 0);
  EXPECT_TRUE(doubles::syncs.empty());
}

// Region 1 ($40008–$40010) covers entries 0 to 3, since its end is exclusive. Region 3 starts at
// entry (0x40020 - 0x40008) / 2 = 12, and $40030, its end, maps to 0.
TEST_F(DispatchTest, RegionIndexMapsHalfWordsToRegions) {
  boot({{0x40008, 0x40010, R_040008}, {0x40010, 0x40010, R_040008}, {0x40020, 0x40030, R_041ee0},
        {0x4ACF0, 0x4ACFE, R_040008}});
  EXPECT_EQ(g_index[0], 1);
  EXPECT_EQ(g_index[3], 1);
  EXPECT_EQ(g_index[4], 0);  // the empty region adds nothing
  EXPECT_EQ(g_index[(0x40020 - 0x40008) / 2], 3);
  EXPECT_EQ(g_index[(0x4002E - 0x40008) / 2], 3);
  EXPECT_EQ(g_index[(0x40030 - 0x40008) / 2], 0);
  EXPECT_EQ(g_index[(0x4ACFC - 0x40008) / 2], 4);
  EXPECT_EQ(g_index[TX_INDEX_ENTRIES - 1], 0);
}

TEST_F(DispatchTest, FirstInstructionBranchesToTheGameEntry) {
  boot({{0x40008, 0x4000C, R_040008}});
  // The hle_boot double leaves PC at $40008, so the frame runs a service step at cycle 0, spends
  // the branch's 10 cycles, then stops at $41EE0, which has no region.
  EXPECT_EQ(noxa_run_frame(), 0);
  // The first service happens before the first instruction.
  ASSERT_FALSE(doubles::syncs.empty());
  EXPECT_EQ(doubles::syncs[0], 0);
  EXPECT_EQ(M.cycles, 10);
  EXPECT_TRUE(std::string(g_err).starts_with("The game jumped to $041EE0, which is not recompiled code."))
      << g_err;
  EXPECT_EQ(noxa_run_frame(), 0);  // stays stopped
}

TEST_F(DispatchTest, PcsOutsideTheRegionsStopOrGoToTheOs) {
  struct Case {
    uint32_t pc;
    const char* message;  // null: hle_exec
  };
  // $4000A lies inside a region, but the routine there only knows $40008. $4ACFE is the second
  // region's exclusive end. $F00002 and $F7FFFE are handed to hle_exec.
  const Case cases[] = {
      {0x4000A, "The recompiled code was entered at $04000A, which is not an instruction start."},
      {0x40009, "The game jumped to $040009, which is not recompiled code."},
      {0x4ACFE, "The game jumped to $04ACFE, which is not recompiled code."},
      {0x4ACFD, "The game jumped to $04ACFD, which is not recompiled code."},
      {0xF80000, "The game jumped to $F80000, which is not recompiled code."},
      {0x000100, "The game jumped to $000100, which is not recompiled code."},
      {0x40000, "The game jumped to $040000, which is not recompiled code."},
      {0xFF040008, nullptr},  // the high byte is ignored: runs R_040008, then stops at $41EE0
      {0xF00002, nullptr},
      {0xF7FFFE, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pc));
    // Boots again for each case; the PC that boot set is then overridden.
    boot({{0x40008, 0x4000C, R_040008}, {0x4ACF0, 0x4ACFE, R_040008}});
    M.PC = c.pc;
    EXPECT_EQ(noxa_run_frame(), 0);
    if (c.message) {
      EXPECT_EQ(g_stop, 2);
      EXPECT_TRUE(std::string(g_err).starts_with(c.message)) << g_err;
      EXPECT_TRUE(doubles::hle_addresses.empty());
    } else if (c.pc == 0xFF040008) {
      EXPECT_TRUE(std::string(g_err).starts_with("The game jumped to $041EE0")) << g_err;
    } else {
      ASSERT_EQ(doubles::hle_addresses.size(), 1u);
      EXPECT_EQ(doubles::hle_addresses[0], c.pc & 0xFFFFFF);
      EXPECT_EQ(g_stop, 1);  // the double ends quietly
      EXPECT_STREQ(noxa_error(), "");
    }
    // Cleared so the next case's check sees only its own calls.
    doubles::hle_addresses.clear();
  }
}

TEST_F(DispatchTest, FrameEndsInTheServiceStepThatFinishesTheFrame) {
  boot({{0x40008, 0x4000C, R_040008}, {0x41EE0, 0x41EE4, R_041ee0}});
  // With events every 1,000 cycles and a frame ending at cycle 5,000, the service steps fall at 0,
  // 1000 and so on up to at least 5000.
  doubles::next_event_step = 1000;
  doubles::frame_end_cycle = 5000;
  EXPECT_EQ(noxa_run_frame(), 1);
  EXPECT_EQ(H.frame_done, 1);
  // Services at 0, then each time the loop reaches the next event (each turn is 18 cycles).
  ASSERT_GE(doubles::syncs.size(), 6u);
  EXPECT_EQ(doubles::syncs[0], 0);
  EXPECT_EQ(doubles::syncs[1], 1000);  // 10 + 55 turns of 18 reach 1000
  EXPECT_GE(doubles::syncs.back(), 5000);
  EXPECT_EQ(M.PC, 0x41EE0u);
  uint32_t turns = M.D[0];
  // Every cycle spent is the branch's 10 plus 18 per turn, and D0 counts the turns.
  EXPECT_EQ(M.cycles, 10 + 18 * int64_t(turns));
  // The next frame goes on from there.
  doubles::frame_end_cycle = M.cycles + 3000;
  EXPECT_EQ(noxa_run_frame(), 1);
  EXPECT_GT(M.D[0], turns);
}

TEST_F(DispatchTest, EnabledInterruptsAreEnteredByPriority) {
  boot({{0x41EE0, 0x41EE4, R_041ee0}});
  WL(0x6C, 0x41EE0);  // level 3
  WL(0x78, 0x41EE0);  // level 6
  struct Case {
    uint16_t intena, intreq;
    uint8_t imask;
    int entered;  // level entered, 0 none
  };
  // Bit 14 of intena is the master enable, bit 5 raises level 3 and bit 13 raises level 6. A level
  // is entered only when it is enabled, requested and above imask, and the higher of two wins. For
  // example, in {0x4020, 0x2020} bit 13 is requested but not enabled, so level 3 is entered.
  const Case cases[] = {
      {0x6028, 0x0020, 0, 3}, {0x6028, 0x0020, 3, 0}, {0x2028, 0x0020, 0, 0},
      {0x4020, 0x2020, 0, 3}, {0x4020, 0x2020, 3, 0}, {0x7FFF, 0x2020, 0, 6},
      {0x7FFF, 0x2020, 5, 6}, {0x7FFF, 0x2020, 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.intreq) + " mask " + std::to_string(c.imask));
    boot({{0x41EE0, 0x41EE4, R_041ee0}});
    // The vectors are written after boot, which clears RAM below the image; the distinct handler
    // addresses show which level was entered.
    WL(0x6C, 0xF00100);
    WL(0x78, 0xF00200);
    M.PC = 0x41EE0;
    M.imask = c.imask;
    // Supervisor mode with A7 at $1000 puts the pushed frame at a known place.
    M.S = 1;
    M.A[7] = 0x1000;
    H.intena = c.intena;
    H.intreq = c.intreq;
    doubles::frame_end_cycle = 0;  // the frame ends in the first service step
    EXPECT_EQ(noxa_run_frame(), 1);
    if (c.entered) {
      // Entered in the service step that ended the frame, before returning.
      EXPECT_EQ(M.PC, c.entered == 3 ? 0xF00100u : 0xF00200u);
      EXPECT_EQ(M.imask, c.entered);
      // The return address sits past the status word pushed at A7.
      EXPECT_EQ(RL(M.A[7] + 2), 0x41EE0u);
      EXPECT_EQ(M.cycles, 44);
    } else {
      EXPECT_EQ(M.PC, 0x41EE0u);
      EXPECT_EQ(M.imask, c.imask);
    }
  }
}

TEST_F(DispatchTest, StoppedMachineAnswersZeroAtOnce) {
  boot({{0x41EE0, 0x41EE4, R_041ee0}});
  // g_stop is set directly, as a quiet stop leaves it.
  g_stop = 1;
  H.frame_done = 1;
  EXPECT_EQ(noxa_run_frame(), 0);
  EXPECT_EQ(H.frame_done, 0);
  EXPECT_TRUE(doubles::syncs.empty());
}

}  // namespace
