// The chip-page decoding: accesses to $BFxxxx, $DCxxxx and $DFxxxx reach the CIAs and the custom registers
// (here their doubles) as the Amiga's address decoding routes them.
#include <gtest/gtest.h>

#include <cstring>

#include "machine/cpu.h"
#include "tests/doubles/doubles.h"

namespace {

// Only pages $BF, $DC and $DF are marked as chip pages, indexed by the address's top byte; RAM and
// the CPU state start zeroed for each test.
struct IoTest : ::testing::Test {
  void SetUp() override {
    doubles::reset_chips();
    doubles::reset_os();
    doubles::reset_image();
    memset(g_ram, 0, sizeof g_ram);
    memset(g_iopage, 0, sizeof g_iopage);
    g_iopage[0xBF] = g_iopage[0xDC] = g_iopage[0xDF] = 1;
    memset(&M, 0, sizeof M);
  }
};

// Lists one expected access per chip that is read: chip 0 is CIA-A, 1 is CIA-B and -1 is the
// custom registers. reg is the CIA register taken from address bits 8–11, or the custom register's
// offset.
struct IoReadCase {
  uint32_t addr;
  int size;
  uint32_t expect;
  std::vector<doubles::Access> reads;
};

// A CIA is selected when its line is low: A12 for CIA-A, A13 for CIA-B. $BFE001 has A13 high and
// A12 low, so only CIA-A is read. With both lines low both are read, and the byte lane picks the
// answer: odd for CIA-A, even for CIA-B. A lane with no chip selected reads $FF, and custom
// offsets repeat every $200.
TEST_F(IoTest, ChipPageReadsDecodeAsTheHardwareDoes) {
  const IoReadCase cases[] = {
      {0xBFE001, 1, 0xA1, {{'R', 0, 0, 0}}},                     // CIA-A only
      {0xBFD000, 1, 0xB2, {{'R', 1, 0, 0}}},                     // CIA-B only
      {0xBFC001, 1, 0xA1, {{'R', 0, 0, 0}, {'R', 1, 0, 0}}},     // both read, CIA-A's byte
      {0xBFC000, 1, 0xB2, {{'R', 0, 0, 0}, {'R', 1, 0, 0}}},     // both read, CIA-B's byte
      {0xBFF001, 1, 0xFF, {}},                                   // neither
      {0xBFCD00, 2, 0xB2A1, {{'R', 0, 13, 0}, {'R', 1, 13, 0}}},  // word: CIA-B high, CIA-A low
      {0xBFED01, 2, 0xFFA1, {{'R', 0, 13, 0}}},
      {0xDFF006, 1, 0x12, {{'R', -1, 0x006, 0}}},
      {0xDFF007, 1, 0x34, {{'R', -1, 0x006, 0}}},
      {0xDFF206, 2, 0x1234, {{'R', -1, 0x006, 0}}},  // the register block repeats
      {0xDFE000, 2, 0, {}},
      {0xDC1234, 1, 0, {}},
  };
  for (const auto& c : cases) {
    doubles::accesses.clear();
    doubles::cia_answer[0] = 0xA1;
    doubles::cia_answer[1] = 0xB2;
    doubles::custom_answer = 0x1234;
    uint32_t v = c.size == 1 ? RB(c.addr) : RW(c.addr);
    EXPECT_EQ(v, c.expect) << std::hex << c.addr;
    // Asserting on the count stops the case before the loop below can read past the recorded
    // accesses.
    ASSERT_EQ(doubles::accesses.size(), c.reads.size()) << std::hex << c.addr;
    for (size_t i = 0; i < c.reads.size(); i++) {
      EXPECT_EQ(doubles::accesses[i].chip, c.reads[i].chip) << std::hex << c.addr;
      EXPECT_EQ(doubles::accesses[i].reg, c.reads[i].reg) << std::hex << c.addr;
    }
  }
}

struct IoWriteCase {
  uint32_t addr;
  int size;
  uint32_t value;
  std::vector<doubles::Access> writes;
};

// A byte written to a custom register fills both halves of the word, so $12 at $DFF09D writes
// $1212 to $09C. A word written to the CIAs gives its low byte to CIA-A and its high byte to
// CIA-B, each only if that chip is selected.
TEST_F(IoTest, ChipPageWritesDecodeAsTheHardwareDoes) {
  const IoWriteCase cases[] = {
      {0xBFD100, 1, 0x5A, {{'W', 1, 1, 0x5A}}},
      {0xBFE101, 1, 0x5A, {{'W', 0, 1, 0x5A}}},
      {0xBFD101, 1, 0x5A, {}},  // odd address, CIA-A not selected: ignored
      {0xBFE000, 2, 0x1234, {{'W', 0, 0, 0x34}}},
      {0xBFC200, 2, 0x1234, {{'W', 0, 2, 0x34}, {'W', 1, 2, 0x12}}},
      {0xDFF09D, 1, 0x12, {{'W', -1, 0x09C, 0x1212}}},
      {0xDFF09C, 2, 0x8020, {{'W', -1, 0x09C, 0x8020}}},
      {0xDFE09C, 2, 0x8020, {}},
      {0xDC0000, 2, 0xFFFF, {}},
  };
  for (const auto& c : cases) {
    doubles::accesses.clear();
    if (c.size == 1)
      WB(c.addr, c.value);
    else
      WW(c.addr, c.value);
    ASSERT_EQ(doubles::accesses.size(), c.writes.size()) << std::hex << c.addr;
    for (size_t i = 0; i < c.writes.size(); i++) {
      EXPECT_EQ(doubles::accesses[i].chip, c.writes[i].chip) << std::hex << c.addr;
      EXPECT_EQ(doubles::accesses[i].reg, c.writes[i].reg) << std::hex << c.addr;
      EXPECT_EQ(doubles::accesses[i].value, c.writes[i].value) << std::hex << c.addr;
    }
  }
  // The RAM behind a chip page is never touched.
  EXPECT_EQ(g_ram[0xDFF09C], 0);
  EXPECT_EQ(g_ram[0xDC0000], 0);
}

// The high word goes first to the register at the long's address, then the low word to the one two
// bytes above.
TEST_F(IoTest, LongsOnChipPagesAreTwoWordAccessesHighFirst) {
  WL(0xDFF080, 0x00012345);
  ASSERT_EQ(doubles::accesses.size(), 2u);
  EXPECT_EQ(doubles::accesses[0].reg, 0x080u);
  EXPECT_EQ(doubles::accesses[0].value, 0x0001u);
  EXPECT_EQ(doubles::accesses[1].reg, 0x082u);
  EXPECT_EQ(doubles::accesses[1].value, 0x2345u);
}

}  // namespace
