// Division at the edges the reference vectors hardly reach (their dividends and divisors are random, so
// a quotient of 0 or one at the limit of 16 bits practically never occurs). Expected values worked out by
// hand: the destination becomes remainder << 16 | quotient, N is bit 15 of the quotient, Z is set for a
// zero quotient, V and C are cleared; a quotient beyond 16 bits (unsigned) or -32768..32767 (signed)
// sets N and V, clears C and changes neither the destination nor Z. The remainder has the dividend's sign.
#include <gtest/gtest.h>

#include <cstring>

#include "machine/cpu.h"
#include "machine/tx.h"

namespace {

using namespace tx;

struct Case {
  const char* what;
  bool is_signed;
  uint32_t dividend;
  uint16_t divisor;
  uint8_t z_before;
  uint32_t result;
  uint8_t n, z, v;
};

const Case kCases[] = {
    {"divu 5/7: quotient 0", false, 5, 7, 0, 0x00050000, 0, 1, 0},
    {"divu $2FFFD/3: quotient $FFFF", false, 0x2FFFD, 3, 1, 0x0000FFFF, 1, 0, 0},
    {"divu $30000/3: quotient $10000 overflows", false, 0x30000, 3, 1, 0x30000, 1, 1, 1},
    {"divu $FFFFFFFF/$FFFF: quotient $10001 overflows", false, 0xFFFFFFFF, 0xFFFF, 0, 0xFFFFFFFF, 1, 0, 1},
    {"divs -1/2: quotient 0, remainder -1", true, 0xFFFFFFFF, 2, 0, 0xFFFF0000, 0, 1, 0},
    {"divs 65535/2: quotient 32767", true, 0xFFFF, 2, 0, 0x00017FFF, 0, 0, 0},
    {"divs -65536/2: quotient -32768", true, 0xFFFF0000, 2, 0, 0x00008000, 1, 0, 0},
    {"divs 65536/2: quotient 32768 overflows", true, 0x10000, 2, 1, 0x10000, 1, 1, 1},
    {"divs 7/-2: quotient -3, remainder 1", true, 7, 0xFFFE, 0, 0x0001FFFD, 1, 0, 0},
    {"divs -7/-2: quotient 3, remainder -1", true, 0xFFFFFFF9, 0xFFFE, 0, 0xFFFF0003, 0, 0, 0},
};

TEST(DivisionEdges, QuotientsAtZeroAndAtTheLimits) {
  for (const Case& c : kCases) {
    std::memset(&M, 0, sizeof M);
    M.D[3] = c.dividend;
    M.D[4] = c.divisor;
    M.Z = c.z_before;
    M.C = 1;
    M.X = 1;
    bool ok = c.is_signed ? tx::divs(Dn(4), Dn(3)) : tx::divu(Dn(4), Dn(3));
    ASSERT_TRUE(ok) << c.what;
    EXPECT_EQ(M.D[3], c.result) << c.what;
    EXPECT_EQ(M.N, c.n) << c.what;
    EXPECT_EQ(M.Z, c.z) << c.what;
    EXPECT_EQ(M.V, c.v) << c.what;
    EXPECT_EQ(M.C, 0) << c.what;
    EXPECT_EQ(M.X, 1) << c.what << ": X is not touched";
  }
}

TEST(DivisionEdges, ZeroDivisorChangesNothingButTheCost) {
  std::memset(&M, 0, sizeof M);
  M.D[3] = 1234;
  M.N = M.V = 1;
  EXPECT_FALSE(tx::divu(Imm(0), Dn(3)));
  EXPECT_FALSE(tx::divs(Imm(0), Dn(3)));
  EXPECT_EQ(M.D[3], 1234u);
  EXPECT_EQ(M.N, 1);
  EXPECT_EQ(M.V, 1);
  EXPECT_EQ(M.cycles, (140 + 4) + (158 + 4));
}

}  // namespace
