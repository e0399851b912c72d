// exec.library: libraries, the memory list, supervisor state and the task.
#include <vector>

#include "os/memlist.h"
#include "tests/os/os_fixture.h"

namespace {
using namespace os_test;

// The same base that OpenLibrary answers for exec.library. AllocMem, FreeMem and AvailMem are
// reached by the offsets below.
constexpr uint32_t EXEC = 0xF20000;
constexpr int ALLOC_MEM = 198, FREE_MEM = 210, AVAIL_MEM = 216;

// Each helper loads the registers the call reads (size in D0, requirements in D1, address in A1)
// and returns what the call leaves in D0.
uint32_t alloc_mem(uint32_t size, uint32_t req) {
  M.D[0] = size;
  M.D[1] = req;
  call(EXEC, ALLOC_MEM);
  return M.D[0];
}

void free_mem(uint32_t addr, uint32_t size) {
  M.A[1] = addr;
  M.D[0] = size;
  call(EXEC, FREE_MEM);
}

uint32_t avail_mem(uint32_t req) {
  M.D[1] = req;
  call(EXEC, AVAIL_MEM);
  return M.D[0];
}

// Lists the free list in its own order as [start, end) pairs, which is ascending address in every
// case below.
std::vector<std::pair<uint32_t, uint32_t>> blocks() {
  std::vector<std::pair<uint32_t, uint32_t>> v;
  for (int i = 0; i < mem_block_count(); i++) v.push_back({mem_block(i).start, mem_block(i).end});
  return v;
}

using Blocks = std::vector<std::pair<uint32_t, uint32_t>>;

TEST_F(OsTest, AllocMemTakesFirstFitAndClearsOnRequest) {
  memset(g_ram + 0x55008, 0xAA, 200);
  // Requirement 0x10000 asks for cleared memory. 100 rounds up to a multiple of 8, giving 104
  // (0x68), which is taken from the start of the first block.
  EXPECT_EQ(alloc_mem(100, 0x10000), 0x55008u);
  for (uint32_t a = 0x55008; a < 0x55070; a++) ASSERT_EQ(g_ram[a], 0) << std::hex << a;
  EXPECT_EQ(g_ram[0x55070], 0xAA);  // 104 bytes, no more
  EXPECT_EQ(blocks(), (Blocks{{0x55070, 0x1E0000}}));
  // With 0x20000 AvailMem answers the largest block, capped at 0x80000, although 0x18AF90 is free.
  EXPECT_EQ(avail_mem(0x20000), 0x80000u);
  // With 0 it answers all free memory: 0x1E0000 - 0x55070 = 0x18AF90.
  EXPECT_EQ(avail_mem(0), 0x18AF90u);
  EXPECT_EQ(M.PC, RETURN_ADDR);
}

TEST_F(OsTest, AllocMemWithoutClearLeavesTheBytes) {
  memset(g_ram + 0x55008, 0xAA, 16);
  EXPECT_EQ(alloc_mem(9, 0x2), 0x55008u);
  EXPECT_EQ(g_ram[0x55008], 0xAA);
  EXPECT_EQ(blocks(), (Blocks{{0x55018, 0x1E0000}}));  // 9 rounds up to 16
}

TEST_F(OsTest, FreeMemMergesBackIntoOneBlock) {
  uint32_t a = alloc_mem(100, 0x10000);
  free_mem(a, 100);
  EXPECT_EQ(blocks(), (Blocks{{0x55008, 0x1E0000}}));
}

TEST_F(OsTest, FreeMemAddsAndMergesBlocks) {
  uint32_t a = alloc_mem(64, 0);  // $55008
  uint32_t b = alloc_mem(64, 0);  // $55048
  uint32_t c = alloc_mem(64, 0);  // $55088
  ASSERT_EQ(c, 0x55088u);
  free_mem(a, 64);  // touches no neighbour: a new entry
  EXPECT_EQ(blocks(), (Blocks{{0x55008, 0x55048}, {0x550C8, 0x1E0000}}));
  free_mem(c, 64);  // merges with the block after it
  EXPECT_EQ(blocks(), (Blocks{{0x55008, 0x55048}, {0x55088, 0x1E0000}}));
  free_mem(b, 64);  // fills the gap: all three become one
  EXPECT_EQ(blocks(), (Blocks{{0x55008, 0x1E0000}}));
}

TEST_F(OsTest, AllocMemTakesTheFirstBlockThatIsLargeEnough) {
  // Resets the list to one block at 0x100000; the two frees add smaller blocks at lower addresses.
  mem_reset(0x100000, 0x100000 + 0x800);
  mem_free(0x20000, 0x10);
  mem_free(0x30000, 0x100);
  // 0x20 bytes do not fit the 0x10 block at 0x20000, so the first block large enough is the one at
  // 0x30000.
  EXPECT_EQ(alloc_mem(0x20, 0), 0x30000u);
  EXPECT_EQ(alloc_mem(0x10, 0), 0x20000u);  // a block taken whole leaves the list
  EXPECT_EQ(blocks(), (Blocks{{0x30020, 0x30100}, {0x100000, 0x100800}}));
  // 0x801 bytes exceed the largest block, 0x800.
  EXPECT_EQ(alloc_mem(0x801, 0), 0u);
  EXPECT_EQ(avail_mem(0x20000), 0x800u);  // the largest block, below the cap
}

TEST_F(OsTest, AllocMemOfNothingOrOfTooMuchAnswersZero) {
  // 0 is refused. The three huge sizes would overflow when rounded up to 8 or exceed all memory.
  // 0x18AFF9 rounds to 0x18B000, which is 8 more than the 0x18AFF8-byte block.
  const uint32_t sizes[] = {0, 0xFFFFFFF9, 0xFFFFFFFF, 0x80000000, 0x18AFF9};
  for (uint32_t size : sizes) {
    EXPECT_EQ(alloc_mem(size, 0x10000), 0u) << std::hex << size;
    EXPECT_EQ(blocks(), (Blocks{{0x55008, 0x1E0000}})) << std::hex << size;
  }
  // A size that exactly fits takes the whole block, and the list is left empty.
  EXPECT_EQ(alloc_mem(0x18AFF8, 0), 0x55008u);  // the whole block
  EXPECT_EQ(mem_block_count(), 0);
  EXPECT_EQ(avail_mem(0), 0u);
  EXPECT_EQ(alloc_mem(8, 0), 0u);
}

TEST_F(OsTest, FreeMemOfNothingChangesNothing) {
  free_mem(0, 64);
  free_mem(0x20000, 0);
  // 0xFFFFFFF0 + 0x100 passes 2^32, so the block is ignored rather than wrapped.
  free_mem(0xFFFFFFF0, 0x100);  // would reach past the 32-bit range
  EXPECT_EQ(blocks(), (Blocks{{0x55008, 0x1E0000}}));
}

TEST_F(OsTest, AFullFreeListDropsFreedBlocks) {
  mem_reset(0x100000, 0x100008);
  // The blocks sit 16 bytes apart, so none merge. Together with the reset block they make 1024
  // entries, the most the list holds.
  for (uint32_t i = 0; i < 1023; i++) mem_free(0x1000 + i * 16, 8);
  ASSERT_EQ(mem_block_count(), 1024);
  // A free into a full list is dropped silently; the count and the total stay the same.
  mem_free(0x80000, 8);
  EXPECT_EQ(mem_block_count(), 1024);
  EXPECT_EQ(avail_mem(0), 1024u * 8);
}

TEST_F(OsTest, OpenLibraryComparesTheWholeNameExactly) {
  struct Case {
    const char* name;
    uint32_t base;
  };
  const Case cases[] = {
      {"exec.library", 0xF20000},
      {"dos.library", 0xF30000},
      {"graphics.library", 0xF40000},
      {"intuition.library", 0xF50000},
      {"Dos.library", 0},
      {"dos.library ", 0},
      {"dos", 0},
      {"keyboard.device", 0},
      {"", 0},
  };
  // The same cases go through both OpenLibrary (552) and OldOpenLibrary (408). D0 is preset so
  // that an answer of 0 shows the call really wrote it.
  for (int lvo : {552, 408}) {
    for (const Case& c : cases) {
      put_string(0x30000, c.name);
      M.A[1] = 0x30000;
      M.D[0] = 0x1234;
      call(EXEC, lvo);
      EXPECT_EQ(M.D[0], c.base) << c.name << " " << lvo;
    }
  }
}

TEST_F(OsTest, FindTaskAnswersTheTask) {
  M.A[1] = 0;
  call(EXEC, 294);
  EXPECT_EQ(M.D[0], 0xF02000u);
  // Without a task FindTask answers 0.
  exec_set_task(false);
  call(EXEC, 294);
  EXPECT_EQ(M.D[0], 0u);
}

TEST_F(OsTest, SuperStateAndUserStateKeepTheStackInUse) {
  M.A[7] = 0x1FFFE0;
  call(EXEC, 150);
  // From user mode SuperState answers the old supervisor stack pointer, 0x1F0000, in D0. A7 keeps
  // the user stack, whose value is also kept in alt_sp.
  EXPECT_EQ(M.D[0], 0x1F0000u);
  EXPECT_EQ(M.A[7], 0x1FFFE0u);
  EXPECT_EQ(M.alt_sp, 0x1FFFE0u);
  EXPECT_EQ(M.S, 1);
  // Again in supervisor mode: nothing but D0 = 0.
  call(EXEC, 150);
  EXPECT_EQ(M.D[0], 0u);
  EXPECT_EQ(M.S, 1);
  EXPECT_EQ(M.alt_sp, 0x1FFFE0u);
  M.cycles = 5000;
  M.next_event = 99999;
  M.D[0] = 0x1F0000;
  // UserState takes the supervisor stack from D0 and keeps it in alt_sp. It returns to user mode
  // on the same A7.
  call(EXEC, 156);
  EXPECT_EQ(M.S, 0);
  EXPECT_EQ(M.alt_sp, 0x1F0000u);
  EXPECT_EQ(M.A[7], 0x1FFFE0u);
  // next_event is pulled back to the current cycle count, so the event check comes due at once
  // after the switch.
  EXPECT_EQ(M.next_event, M.cycles);
  // UserState in user mode changes nothing.
  M.D[0] = 0x12345;
  call(EXEC, 156);
  EXPECT_EQ(M.alt_sp, 0x1F0000u);
  EXPECT_EQ(M.S, 0);
}

TEST_F(OsTest, CallsWithoutEffectLeaveTheRegistersAlone) {
  // Each of these calls must return without stopping the emulator or touching D0-D7, A1 or the
  // stack pointer.
  for (int lvo : {120, 126, 132, 138, 168, 354, 360, 414, 450}) {
    for (int i = 0; i < 8; i++) M.D[i] = 0x100u + uint32_t(i);
    M.A[1] = 0x7777;
    uint32_t sp = M.A[7];
    call(EXEC, lvo);
    EXPECT_EQ(g_stop, 0) << lvo;
    for (int i = 0; i < 8; i++) EXPECT_EQ(M.D[i], 0x100u + uint32_t(i)) << lvo;
    EXPECT_EQ(M.A[1], 0x7777u);
    EXPECT_EQ(M.A[7], sp);
    EXPECT_EQ(M.PC, RETURN_ADDR);
  }
}

}  // namespace
