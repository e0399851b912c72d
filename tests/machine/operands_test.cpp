// Operands of the routine kit made at compile time and passed by value, as every translated routine
// passes them: each keeps its fields whatever the compiler.
#include <gtest/gtest.h>

#include <cstring>

#include "machine/tx.h"
#include "tests/doubles/doubles.h"

namespace {

using namespace tx;

struct OperandTest : ::testing::Test {
  void SetUp() override {
    doubles::reset_io();
    memset(g_ram, 0, 0x10000);
    memset(g_iopage, 0, sizeof g_iopage);
    memset(&M, 0, sizeof M);
  }
};

[[gnu::noinline]] void store_indexed() { MOVE<4>(An(0), Idx(0x0, 2, XDw(1))); }
[[gnu::noinline]] void store_indexed_long_negative() { MOVE<2>(Dn(3), Idx(-0x6, 7, XAl(4))); }

TEST_F(OperandTest, AnIndexedOperandKeepsItsDisplacementBaseAndIndex) {
  M.A[0] = 0x12345678;
  M.A[2] = 0x1000;
  M.D[1] = 0xFFFF0004;  // a word index: +4
  store_indexed();
  EXPECT_EQ(RL(0x1004), 0x12345678u);
  M.D[3] = 0xBEEF;
  M.A[7] = 0x2000;
  M.A[4] = 0x10;  // a long index
  store_indexed_long_negative();
  EXPECT_EQ(RW(0x2000 + 0x10 - 6), 0xBEEFu);
  constexpr Idx i(-0x6, 7, XAl(4));
  EXPECT_EQ(i.d, -6);
  EXPECT_EQ(i.r, 7);
  EXPECT_EQ(i.x.reg, 12);
  EXPECT_TRUE(i.x.is_long);
}

}  // namespace
