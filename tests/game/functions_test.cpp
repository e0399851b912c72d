// The built-in functions on hand-built instances: the arithmetic ones, RND and HASHRND against a plain
// model of the generator, RANDOMIZE, SYSINFO and the empty statement $D4. The input functions read the
// devices that the game's start-up opens; they are tested in the scenes.
#include <gtest/gtest.h>

#include <cstdint>

#include "chips/cia.h"
#include "os/os_area.h"
#include "tests/game/values.h"

namespace {

using fx::E;

// The generator: x' = x * 31415 + 63617 in 16 bits.
uint16_t step(uint16_t x) { return uint16_t(x * 31415u + 63617u); }
// The scaling of RND and HASHRND: the high word of the unsigned product.
uint16_t scale(uint16_t range, uint16_t x) { return uint16_t((uint32_t(range) * x) >> 16); }

struct Functions : vt::Values {
  int16_t value_of(const E& e, uint32_t in = 0) {
    EXPECT_TRUE(item(e, in));
    return int16_t(d7());
  }
};

TEST_F(Functions, TheArithmeticFunctions) {
  const struct {
    const char* what;
    E e;
    int in, out;
  } cases[] = {
      {"NEG 5", fx::neg(), 5, -5},        {"NEG -32768", fx::neg(), -32768, -32768},
      {"NEG 0", fx::neg(), 0, 0},         {"ABS -5", fx::abs_(), -5, 5},
      {"ABS 5", fx::abs_(), 5, 5},        {"ABS -32768", fx::abs_(), -32768, -32768},
      {"SGN 9", fx::sgn(), 9, 1},         {"SGN 0", fx::sgn(), 0, 0},
      {"SGN -9", fx::sgn(), -9, -1},      {"SGN $8000", fx::sgn(), -32768, -1},
      {"SGN $7FFF", fx::sgn(), 32767, 1}, {"NOT 1", fx::not_(), 1, -2},
      {"NOT $FFFF", fx::not_(), -1, 0},   {"NOT 0", fx::not_(), 0, -1},
      {"IDENT", fx::ident(), 1234, 1234},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(value_of(c.e, uint32_t(c.in) & 0xFFFF), c.out);
    EXPECT_EQ(a3(), vt::kCode + 1);  // no inline data
  }
  // As the right operand of an operator a function acts on the left operand: 7 PLUS IDENT is 14, 5 PLUS
  // NEG is 0.
  EXPECT_EQ(value_of(fx::expr({7, fx::plus(fx::ident())})), 14);
  EXPECT_EQ(value_of(fx::expr({5, fx::plus(fx::neg())})), 0);
}

TEST_F(Functions, RndStepsTheSeedAndScalesIt) {
  // From seed 0 the seeds are 63617, 5816, 58889, 45808, 16913, and RND 100 gives 97, 8, 89, 69, 25.
  const uint16_t seeds[] = {63617, 5816, 58889, 45808, 16913};
  const int results[] = {97, 8, 89, 69, 25};
  m.ww(addr::g_random_seed, 0);
  for (int k = 0; k < 5; k++) {
    EXPECT_EQ(value_of(fx::rnd(), 100), results[k]);
    EXPECT_EQ(m.rw(addr::g_random_seed), seeds[k]);
    EXPECT_EQ(M.D[7] >> 16, (100u * seeds[k]) & 0xFFFF);  // the product's low word in the high half
  }
  // Against the model for other ranges, every draw stepping the seed whatever D7 holds.
  uint16_t seed = m.rw(addr::g_random_seed);
  for (int range : {0, 1, 2, 7, 1000, 32767, 0xFFFF, 0x8000}) {
    SCOPED_TRACE(range);
    seed = step(seed);
    EXPECT_EQ(uint16_t(value_of(fx::rnd(), uint32_t(range))), scale(uint16_t(range), seed));
    EXPECT_EQ(m.rw(addr::g_random_seed), seed);
  }
}

TEST_F(Functions, TheSeedSequenceFromZeroRepeatsAfter16384Steps) {
  uint16_t x = 0;
  int n = 0;
  do {
    x = step(x);
    n++;
  } while (x != 0 && n < 70000);
  EXPECT_EQ(n, 16384);  // the model's period, which the routine's own steps follow
  m.ww(addr::g_random_seed, 0);
  uint16_t model = 0;
  for (int k = 0; k < 40; k++) {
    model = step(model);
    value_of(fx::rnd(), 1);
    ASSERT_EQ(m.rw(addr::g_random_seed), model) << k;
  }
}

TEST_F(Functions, HashrndRepeatsForAKeyAndLeavesTheSeed) {
  m.ww(addr::g_random_seed, 0x1357);
  // Key 1, range 100: rotated right by 6 bits $0400, stepped 54401, scaled 83.
  const E h = fx::expr({1, fx::push(), 100, fx::hashrnd()});
  EXPECT_EQ(value_of(h), 83);
  EXPECT_EQ(value_of(h), 83);
  EXPECT_EQ(m.rw(addr::g_random_seed), 0x1357u);
  EXPECT_EQ(a4(), addr::g_eval_stack);  // the key was popped
  for (int key : {0, 2, 0x40, -1, 0x1234, -32768}) {
    SCOPED_TRACE(key);
    uint16_t k = uint16_t(key);
    uint16_t y = step(uint16_t(k >> 6 | k << 10));
    EXPECT_EQ(uint16_t(value_of(fx::expr({key, fx::push(), 1000, fx::hashrnd()}))), scale(1000, y));
  }
}

TEST_F(Functions, RandomizeSetsTheSeed) {
  fx::Script s;
  s.randomize(5);
  ASSERT_TRUE(run(s));
  EXPECT_EQ(m.rw(addr::g_random_seed), 5u);
  fx::Script n;
  n.randomize(-2);
  ASSERT_TRUE(run(n));
  EXPECT_EQ(m.rw(addr::g_random_seed), 0xFFFEu);
  // 0 takes CIA-A's event counter: its low byte into the high byte of the seed, its middle byte into
  // the low byte. The counter is set, and the run repeated should a vertical blank move it meanwhile.
  fx::Script z;
  z.randomize(0);
  for (int attempt = 0; attempt < 3; attempt++) {
    g_cia[0].tod = 0xA1B2C3;
    ASSERT_TRUE(run(z));
    if (g_cia[0].tod == 0xA1B2C3) break;
  }
  ASSERT_EQ(g_cia[0].tod, 0xA1B2C3u);
  EXPECT_EQ(m.rw(addr::g_random_seed), 0xC3B2u);
}

TEST_F(Functions, SysinfoAnswersWhatTheSelectorNames) {
  m.wl(addr::g_heap_end, 0x90000);
  m.wl(addr::g_resource_heap_top, 0x90000 - 123456);
  m.wl(addr::g_instance_heap_end, 0xA0000);
  m.wl(addr::g_instance_heap_top, 0xA0000 - 999);
  m.ww(addr::g_resource_max, 40);
  m.ww(addr::g_resource_count, 13);
  m.ww(addr::g_instance_max, 20);
  m.ww(addr::g_instance_count, 21);  // over the top: the difference is negative
  // Three nodes on the free list, 36 bytes apart in a table at $60000 + $8000.
  const uint32_t kNodes = 0x68000;
  m.wl(addr::g_node_table, kNodes);
  m.ww(addr::g_node_free, 0x806C);
  m.ww(kNodes - 0x8000 + 0x6C + 4, 0x8090);
  m.ww(kNodes - 0x8000 + 0x90 + 4, 0x80FC);
  m.ww(kNodes - 0x8000 + 0xFC + 4, 0);
  m.wl(addr::g_dos_base, DOS_BASE);
  const struct {
    int selector, want;
  } cases[] = {
      {0, 123},
      {1, 0},
      {2, 27},
      {3, -1},
      {4, 3},
      {5, -1},
      {'d', -1},
      {-1, -1},
      {0x100, -1},
      // The drive: dos reports 1758 blocks of 488 bytes, 5 in use.
      {'a', (1758 - 5) * 488 / 1000},
      {'A', (1758 - 5) * 488 / 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selector);
    EXPECT_EQ(value_of(fx::sysinfo(), uint32_t(c.selector) & 0xFFFF), c.want);
  }
  // The remainder of the division stays in D7's high half.
  value_of(fx::sysinfo(), 0);
  EXPECT_EQ(M.D[7] >> 16, 123456u % 1000);
  // An empty free list.
  m.ww(addr::g_node_free, 0);
  EXPECT_EQ(value_of(fx::sysinfo(), 4), 0);
}

TEST_F(Functions, TheEmptyStatementTakesOnlyItsCode) {
  fx::Script s;
  s.stmt(0xD4).eval(3);
  ASSERT_TRUE(run(s, 0x1111, 0x2222));
  EXPECT_EQ(d7(), 3);
  EXPECT_EQ(d6(), 0x1111);
}

}  // namespace
