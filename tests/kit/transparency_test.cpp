// Exit transparency: every routine, entered at each of its instruction starts, ends in the same state
// whether it runs undisturbed or leaves to the dispatcher at every cycle test and is entered again.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/cpu.h"
#include "machine/image.h"
#include "machine/runtime.h"
#include "tests/doubles/doubles.h"

namespace {

// Routines reach chip RAM, the image and the OS area; those are the parts compared.
constexpr uint32_t LOW_END = 0x200000;
constexpr uint32_t OS_START = 0xF00000, OS_END = 0xF80000;
constexpr int64_t BOUND = 200000;  // cycles after which both runs stop at their next test

struct Snapshot {
  CpuState cpu;
  std::vector<uint8_t> low, os;
  int stop;
};

void prepare() {
  doubles::reset_chips();
  doubles::reset_os();
  memset(g_ram, 0, LOW_END);
  memset(g_ram + OS_START, 0, OS_END - OS_START);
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

Snapshot take() {
  Snapshot s{M, std::vector<uint8_t>(g_ram, g_ram + LOW_END),
             std::vector<uint8_t>(g_ram + OS_START, g_ram + OS_END), g_stop};
  s.cpu.next_event = 0;
  return s;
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
    // Is a an instruction start? Entering anywhere else stops the machine at once.
    prepare();
    M.PC = a;
    r.routine();
    if (g_stop == 2 && std::string(g_err).starts_with("The recompiled code was entered")) continue;
    entries++;

    prepare();
    run(r, a, false);
    Snapshot lazy = take();
    prepare();
    run(r, a, true);
    Snapshot eager = take();

    SCOPED_TRACE(testing::Message() << "routine $" << std::hex << r.start << " entered at $" << a);
    EXPECT_EQ(memcmp(&lazy.cpu, &eager.cpu, sizeof(CpuState)), 0)
        << "PC " << lazy.cpu.PC << " / " << eager.cpu.PC << ", cycles " << std::dec << lazy.cpu.cycles
        << " / " << eager.cpu.cycles;
    EXPECT_TRUE(lazy.low == eager.low);
    EXPECT_TRUE(lazy.os == eager.os);
    EXPECT_EQ(lazy.stop, eager.stop);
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
