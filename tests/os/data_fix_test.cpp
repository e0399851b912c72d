// The data fix after unpacking: the first "L6:" followed by $14 gets a line feed instead.
#include <vector>

#include "tests/os/os_fixture.h"

namespace {
using namespace os_test;

constexpr uint32_t SP = 0x1EFF00, DATA = 0x60000;

// The unpacker's saved registers on the stack: D1 (the length) at A7 + 4, A1 (the data) at A7 + 36.
void run_fix(uint32_t data, uint32_t length) {
  M.A[7] = SP;
  WL(SP + 4, length);
  WL(SP + 36, data);
  hook_fix_l6();
}

std::vector<uint8_t> bytes_at(uint32_t a, size_t n) { return std::vector<uint8_t>(g_ram + a, g_ram + a + n); }

void put(uint32_t a, std::vector<uint8_t> v) { memcpy(g_ram + a, v.data(), v.size()); }

TEST_F(OsTest, DataFixCases) {
  using V = std::vector<uint8_t>;
  struct Case {
    const char* what;
    V data;
    uint32_t length;
    V expect;
  };
  const Case cases[] = {
      {"the pattern", {0x78, 0x4C, 0x36, 0x3A, 0x14}, 5, {0x78, 0x4C, 0x36, 0x3A, 0x0A}},
      {"at offset 0", {0x4C, 0x36, 0x3A, 0x14, 0x00}, 4, {0x4C, 0x36, 0x3A, 0x14, 0x00}},
      {"two: only the first",
       {0x00, 0x4C, 0x36, 0x3A, 0x14, 0x4C, 0x36, 0x3A, 0x14},
       9,
       {0x00, 0x4C, 0x36, 0x3A, 0x0A, 0x4C, 0x36, 0x3A, 0x14}},
      {"another byte after, then the pattern",
       {0x00, 0x4C, 0x36, 0x3A, 0x15, 0x4C, 0x36, 0x3A, 0x14},
       9,
       {0x00, 0x4C, 0x36, 0x3A, 0x15, 0x4C, 0x36, 0x3A, 0x0A}},
      {"length 1", {0x00, 0x4C, 0x36, 0x3A, 0x14}, 1, {0x00, 0x4C, 0x36, 0x3A, 0x14}},
      {"length 2 reaches past the end", {0x00, 0x4C, 0x36, 0x3A, 0x14}, 2, {0x00, 0x4C, 0x36, 0x3A, 0x0A}},
      {"length 2 looks only at offset 1",
       {0x00, 0x00, 0x4C, 0x36, 0x3A, 0x14},
       2,
       {0x00, 0x00, 0x4C, 0x36, 0x3A, 0x14}},
      {"the 'L' must be at offset n - 1 at the latest",
       {0x00, 0x00, 0x00, 0x4C, 0x36, 0x3A, 0x14},
       3,
       {0x00, 0x00, 0x00, 0x4C, 0x36, 0x3A, 0x14}},
      {"lower case is no match", {0x00, 0x6C, 0x36, 0x3A, 0x14}, 5, {0x00, 0x6C, 0x36, 0x3A, 0x14}},
  };
  for (const Case& c : cases) {
    memset(g_ram + DATA, 0, 64);
    put(DATA, c.data);
    run_fix(DATA, c.length);
    EXPECT_EQ(bytes_at(DATA, c.expect.size()), c.expect) << c.what;
  }
}

TEST_F(OsTest, DataFixOfLengthZeroScansToTheAddressLimitWithoutTouchingTheChips) {
  // From below the chip pages up to $FFFFFC: the bytes behind the I/O pages are plain RAM to the scan.
  put(0xDFF100, {0x4C, 0x36, 0x3A, 0x15});
  put(0xFFFFFC, {0x4C, 0x36, 0x3A, 0x14});
  run_fix(0xBE0000, 0);
  EXPECT_TRUE(doubles::accesses.empty());
  EXPECT_EQ(g_ram[0xFFFFFF], 0x0A);
  EXPECT_EQ(g_ram[0xDFF103], 0x15);
}

TEST_F(OsTest, DataFixNeverLooksPastTheAddressLimit) {
  put(0xFFFFFD, {0x4C, 0x36, 0x3A});
  g_ram[0x1000000] = 0x14;  // the first spare byte
  run_fix(0xFFFF00, 0);
  EXPECT_EQ(g_ram[0x1000000], 0x14);
  // A start beyond the limit examines nothing; the address is taken to 24 bits.
  put(0x000010, {0x4C, 0x36, 0x3A, 0x14});
  run_fix(0x1FFFFFE, 100);
  EXPECT_EQ(g_ram[0x13], 0x14);
  run_fix(0x100000E, 100);  // $00000F: the search starts at $000010
  EXPECT_EQ(g_ram[0x13], 0x0A);
}

TEST_F(OsTest, DataFixReadsTheStackLongsThroughMemory) {
  put(DATA, {0x00, 0x4C, 0x36, 0x3A, 0x14});
  M.A[7] = 0x10FFFFF0;  // A7's high bits do not matter; the longs come from $FFFFF4 and $000014
  WL(0xFFFFF4, 5);
  WL(0x000014, DATA);
  hook_fix_l6();
  EXPECT_EQ(g_ram[DATA + 4], 0x0A);
}

}  // namespace
