// The state of memory, registers and chips right after the OS emulation's boot.
#include "os/memlist.h"
#include "os/screens.h"
#include "tests/os/os_fixture.h"

namespace {
using namespace os_test;

// After boot the program starts in user mode with a zero interrupt mask. D0 is 1 and A0 points at
// the bytes 0x0A, 0x00 in structure space, and structure allocation resumes 8 bytes later at
// 0xF021F8.
TEST_F(OsTest, BootSetsTheRegistersTheProgramStartsWith) {
  EXPECT_EQ(M.PC, 0x40008u);
  EXPECT_EQ(M.S, 0);
  EXPECT_EQ(M.imask, 0);
  EXPECT_EQ(M.A[7], 0x1FFFECu);
  EXPECT_EQ(peek_l(0x1FFFEC), 0x00F00002u);
  EXPECT_EQ(M.alt_sp, 0x1F0000u);
  EXPECT_EQ(M.D[0], 1u);
  EXPECT_EQ(M.A[0], 0xF021F0u);
  EXPECT_EQ(g_ram[0xF021F0], 0x0A);
  EXPECT_EQ(g_ram[0xF021F1], 0x00);
  EXPECT_EQ(M.A[1], 0x40004u);
  for (int i = 1; i < 8; i++) EXPECT_EQ(M.D[i], 0u) << "D" << i;
  for (int i = 2; i < 7; i++) EXPECT_EQ(M.A[i], 0u) << "A" << i;
  EXPECT_EQ(hle_struct_top(), 0xF021F8u);
}

// A spot check of the vector table: most entries share 0xF00006, a run of entries from 0x064 to
// 0x07C rises by 2, and the long at 0x100 after the table is 0.
TEST_F(OsTest, BootWritesTheVectorTable) {
  struct Case {
    uint32_t addr, value;
  };
  const Case cases[] = {
      {0x000, 0},        {0x004, 0xF20000}, {0x008, 0xF00006}, {0x014, 0xF00006}, {0x060, 0xF00006},
      {0x064, 0xF00008}, {0x068, 0xF0000A}, {0x06C, 0xF0000C}, {0x070, 0xF0000E}, {0x074, 0xF00010},
      {0x078, 0xF00012}, {0x07C, 0xF00014}, {0x080, 0xF00006}, {0x0FC, 0xF00006}, {0x100, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(peek_l(c.addr), c.value) << std::hex << c.addr;
}

// All four library bases carry the same bytes at offsets 8, 20 and 22. The checks that follow are
// per library.
TEST_F(OsTest, BootBuildsTheLibraryBases) {
  for (uint32_t base : {0xF20000u, 0xF30000u, 0xF40000u, 0xF50000u}) {
    EXPECT_EQ(g_ram[base + 8], 9) << std::hex << base;
    EXPECT_EQ(peek_w(base + 20), 34u) << std::hex << base;
    EXPECT_EQ(peek_w(base + 22), 0u) << std::hex << base;
  }
  EXPECT_EQ(peek_w(0xF20000 + 34), 34u);
  EXPECT_EQ(peek_l(0xF20000 + 240), 0xF01000u);
  EXPECT_EQ(peek_l(0xF20000 + 276), 0xF02000u);
  EXPECT_EQ(peek_w(0xF20000 + 296), 0u);
  EXPECT_EQ(g_ram[0xF20000 + 530], 50);
  EXPECT_EQ(g_ram[0xF20000 + 531], 50);
  EXPECT_EQ(peek_w(0xF40000 + 206), 4u);
  EXPECT_EQ(peek_l(0xF50000 + 56), 0xF02060u);
  EXPECT_EQ(peek_l(0xF50000 + 60), 0xF02060u);
}

// The structure at 0xF02000 is 92 bytes, all zero except byte 8, which is 13.
TEST_F(OsTest, BootBuildsTheTaskAndTheLevel6Server) {
  EXPECT_EQ(g_ram[0xF02000 + 8], 13);
  for (uint32_t i = 0; i < 92; i++) {
    if (i == 8) continue;
    EXPECT_EQ(g_ram[0xF02000 + i], 0) << i;
  }
  EXPECT_EQ(g_ram[0xF01000 + 8], 2);
  EXPECT_EQ(peek_l(0xF01000 + 14), 0u);
  EXPECT_EQ(peek_l(0xF01000 + 18), 0xF00004u);
}

// The screen is at 0xF02060, its rastport at +84 and its bitmap at +184. 640 pixels make 80 bytes
// per row, and the second plane starts 80 × 256 = 0x5000 bytes after the first.
TEST_F(OsTest, BootBuildsTheDefaultScreenOnTheFirstFreeMemory) {
  const uint32_t s = 0xF02060, bm = s + 184, rp = s + 84;
  EXPECT_EQ(peek_w(s + 12), 640u);
  EXPECT_EQ(peek_w(s + 14), 256u);
  EXPECT_EQ(peek_l(rp + 4), bm);
  EXPECT_EQ(g_ram[rp + 25], 1);
  EXPECT_EQ(g_ram[rp + 28], 1);
  EXPECT_EQ(peek_w(bm + 0), 80u);
  EXPECT_EQ(peek_w(bm + 2), 256u);
  EXPECT_EQ(g_ram[bm + 5], 2);
  EXPECT_EQ(peek_l(bm + 8), 0x4B000u);
  EXPECT_EQ(peek_l(bm + 12), 0x50000u);  // 80 bytes x 256 rows later
  EXPECT_EQ(peek_l(bm + 16), 0u);
  EXPECT_EQ(hle_open_screen(), 0u);  // the default screen is not "the screen opened last"
}

// Both the copper start address and its program counter point at the list at 0x55000, whose first
// long is 0xFFFFFFFE.
TEST_F(OsTest, BootStartsTheCopperOnAWaitThatNeverEnds) {
  EXPECT_EQ(H.cop1lc, 0x55000u);
  EXPECT_EQ(H.cop_pc, 0x55000u);
  EXPECT_EQ(H.cop_halted, 0);
  EXPECT_EQ(peek_l(0x55000), 0xFFFFFFFEu);
  EXPECT_EQ(peek_l(0x55004), 0u);
  EXPECT_EQ(H.dmacon, 0x03F0);
  EXPECT_EQ(H.intena, 0x6028);
}

// The free block begins right after the 8-byte copper list at 0x55008 and ends at 0x1E0000.
TEST_F(OsTest, BootLeavesOneFreeBlockAfterTheScreenAndTheCopperList) {
  ASSERT_EQ(mem_block_count(), 1);
  EXPECT_EQ(mem_block(0).start, 0x55008u);
  EXPECT_EQ(mem_block(0).end, 0x1E0000u);
}

// Running hle_boot again clears the key matrix bytes set before it.
TEST_F(OsTest, BootReleasesEveryKey) {
  g_keymatrix[3] = 0x40;
  g_keymatrix[15] = 0x80;
  hle_boot();
  for (uint8_t b : g_keymatrix) EXPECT_EQ(b, 0);
}

// 0xF10000 − 0xF021F8 − 8 = 0xDE00 bytes brings the top to 0xF0FFF8, and 8 more reach the limit
// exactly. The next byte fails: the call answers 0xF02000, sets g_stop to 2 with the message, and
// leaves the top where it was.
TEST_F(OsTest, StructureSpaceRunsOutWithAFatalStop) {
  uint32_t a = hle_struct_alloc(0xF10000 - 0xF021F8 - 8);
  EXPECT_EQ(a, 0xF021F8u);
  EXPECT_EQ(hle_struct_top(), 0xF0FFF8u);
  EXPECT_EQ(g_stop, 0);
  EXPECT_EQ(hle_struct_alloc(8), 0xF0FFF8u);  // exactly up to the limit still fits
  uint32_t top = hle_struct_top();
  EXPECT_EQ(hle_struct_alloc(1), 0xF02000u);
  EXPECT_EQ(g_stop, 2);
  EXPECT_EQ(std::string(g_err).rfind("The OS emulation ran out of structure space.\n\n", 0), 0u);
  EXPECT_EQ(hle_struct_top(), top);
}

// A 3-byte request still moves the top by 8, from 0xF021F8 to 0xF02200.
TEST_F(OsTest, StructureSpaceKeepsItsTopAMultipleOf8) {
  uint32_t a = hle_struct_alloc(3);
  EXPECT_EQ(a, 0xF021F8u);
  EXPECT_EQ(hle_struct_top(), 0xF02200u);
  EXPECT_EQ(hle_struct_alloc(8), 0xF02200u);
  EXPECT_EQ(hle_struct_top(), 0xF02208u);
}

}  // namespace
