// Exit transparency: every routine, entered at each of its instruction starts, ends in the same state
// whether it runs undisturbed or leaves to the dispatcher at every cycle test and is entered again.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "machine/cpu.h"
#include "machine/image.h"
#include "machine/runtime.h"
#include "tests/doubles/doubles.h"

namespace {

// Routines reach chip RAM, the image and the OS area; those are the parts compared. So is the top of the
// address space, where a field at a negative offset from a register holding 0 lands (an instance base of 0
// reaches its countdown at $FFFFFF): it is reset before each run like the rest, else the first run's
// writes there would steer the second.
constexpr uint32_t LOW_END = 0x200000;
constexpr uint32_t OS_START = 0xF00000, OS_END = 0xF80000;
constexpr uint32_t HIGH_START = 0xFF0000, HIGH_END = RAM_SIZE + 16;
constexpr int64_t BOUND = 200000;  // cycles after which both runs stop at their next test

// The end state of the undisturbed run, kept in buffers of their own so that no entry allocates.
struct Snapshot {
  CpuState cpu;
  uint8_t low[LOW_END];
  uint8_t os[OS_END - OS_START];
  uint8_t high[HIGH_END - HIGH_START];
  int stop;
};
Snapshot g_lazy;

void prepare() {
  doubles::reset_chips();
  doubles::reset_os();
  memset(g_ram, 0, LOW_END);
  memset(g_ram + OS_START, 0, OS_END - OS_START);
  memset(g_ram + HIGH_START, 0, HIGH_END - HIGH_START);
  memcpy(g_ram + TX_IMAGE_BASE, tx_image, TX_IMAGE_SIZE);
  memset(g_iopage, 0, sizeof g_iopage);
  g_iopage[0xBF] = g_iopage[0xDC] = g_iopage[0xDF] = 1;
  memset(&M, 0, sizeof M);
  for (int i = 0; i < 8; i++) M.D[i] = uint32_t(i * 3);
  for (int i = 0; i < 7; i++) M.A[i] = 0x10000u + uint32_t(i) * 0x1000;
  M.A[7] = 0x1FFF00;
  M.alt_sp = 0x1F0000;
  g_stop = 0;
  g_err[0] = 0;
}

void take(Snapshot& s) {
  s.cpu = M;
  s.cpu.next_event = 0;
  memcpy(s.low, g_ram, LOW_END);
  memcpy(s.os, g_ram + OS_START, OS_END - OS_START);
  memcpy(s.high, g_ram + HIGH_START, HIGH_END - HIGH_START);
  s.stop = g_stop;
}

// Whether PC a is one of the routine's instruction starts: entering anywhere else stops the machine at
// once, before any instruction runs, so only the CPU record and the stop state need resetting.
bool is_entry(const TxRegion& r, uint32_t a) {
  memset(&M, 0, sizeof M);
  M.A[7] = 0x1FFF00;
  M.next_event = BOUND;
  g_stop = 0;
  g_err[0] = 0;
  M.PC = a;
  r.routine();
  return !(g_stop == 2 && std::string(g_err).starts_with("The recompiled code was entered"));
}

// Runs the region from `entry` until control leaves it, the machine stops, or BOUND is passed.
// Eager: every test point leaves, and the routine is entered again as the dispatcher would.
void run(const TxRegion& r, uint32_t entry, bool eager) {
  M.PC = entry;
  M.next_event = eager ? 0 : BOUND;
  for (int turns = 0; turns < 1000000; turns++) {
    r.routine();
    uint32_t pc = M.PC & ADDR_MASK;
    if (g_stop || pc < r.start || pc >= r.end || M.cycles >= BOUND) return;
    M.next_event = eager ? M.cycles + 1 : BOUND;
  }
  FAIL() << "routine at " << std::hex << r.start << " never left";
}

// Runs every entry of region k; answers the number of entries.
int check_region(int k) {
  const TxRegion& r = tx_regions[k];
  int entries = 0;
  for (uint32_t a = r.start; a < r.end; a += 2) {
    if (!is_entry(r, a)) continue;
    entries++;

    prepare();
    run(r, a, false);
    take(g_lazy);
    prepare();
    run(r, a, true);
    CpuState eager = M;
    eager.next_event = 0;

    SCOPED_TRACE(testing::Message() << "routine $" << std::hex << r.start << " entered at $" << a);
    EXPECT_EQ(memcmp(&g_lazy.cpu, &eager, sizeof(CpuState)), 0)
        << "PC " << g_lazy.cpu.PC << " / " << eager.PC << ", cycles " << std::dec << g_lazy.cpu.cycles << " / "
        << eager.cycles;
    EXPECT_EQ(memcmp(g_lazy.low, g_ram, LOW_END), 0);
    EXPECT_EQ(memcmp(g_lazy.os, g_ram + OS_START, OS_END - OS_START), 0);
    EXPECT_EQ(memcmp(g_lazy.high, g_ram + HIGH_START, HIGH_END - HIGH_START), 0);
    EXPECT_EQ(g_lazy.stop, g_stop);
  }
  return entries;
}

// The routines are split into shards so that ctest runs them side by side; shard n takes every
// kShards-th region from n.
constexpr int kShards = 16;

class ExitTransparency : public testing::TestWithParam<int> {};

TEST_P(ExitTransparency, EveryEntryOfEveryRoutine) {
  tx_init();
  ASSERT_GT(tx_region_count, 0);
  for (int k = GetParam(); k < tx_region_count; k += kShards) {
    // Every registered routine is covered: at least its first address is an entry.
    EXPECT_GT(check_region(k), 0) << "routine at $" << std::hex << tx_regions[k].start << " has no entry";
  }
}

INSTANTIATE_TEST_SUITE_P(Shard, ExitTransparency, testing::Range(0, kShards));

}  // namespace
