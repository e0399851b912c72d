// Blitter: area blits (copy, modulos, shifts, descending mode, masks, fills, minterms, the zero flag, sizes)
// and line mode. Every expected word below was worked out by hand from the blitter's rules.
#include "chips/blitter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "chips/hw.h"
#include "machine/cpu.h"

namespace {

constexpr uint16_t USEA = 0x0800, USEB = 0x0400, USEC = 0x0200, USED = 0x0100;
constexpr uint16_t DESC = 0x0002, EFE = 0x0010, IFE = 0x0008, FCI = 0x0004;
constexpr uint16_t LINE = 0x0001, SING = 0x0002, AUL = 0x0004, SUL = 0x0008, SUD = 0x0010, SIGN = 0x0040;
enum { A = 0, B = 1, C = 2, D = 3 };

void put(uint32_t a, uint16_t v) {
  g_ram[a] = uint8_t(v >> 8);
  g_ram[a + 1] = uint8_t(v);
}
uint16_t get(uint32_t a) { return uint16_t(g_ram[a] << 8 | g_ram[a + 1]); }
void put_words(uint32_t a, std::vector<uint16_t> words) {
  for (uint16_t w : words) put(a, w), a += 2;
}

struct BlitterTest : ::testing::Test {
  void SetUp() override {
    memset(g_ram, 0, 0x200000);
    memset(&H, 0, sizeof H);
    memset(&M, 0, sizeof M);
    H.bltafwm = H.bltalwm = 0xFFFF;
    M.cycles = 1000;
    M.next_event = 99999;
  }
  void blit(uint16_t size) {
    H.regs[0x058 / 2] = size;
    blitter_start();
  }
  static uint16_t size(int rows, int words) { return uint16_t(rows << 6 | words); }
};

// USEA|USED, LF $F0, 2 rows of 3 words, modulos 4: the rows lie 10 bytes apart in both source and target.
void set_copy(uint16_t ash, bool desc) {
  H.bltcon0 = uint16_t(ash << 12 | USEA | USED | 0xF0);
  H.bltcon1 = desc ? DESC : 0;
  H.bltmod[A] = 4;
  H.bltmod[D] = 4;
  put_words(0x1000, {0x1234, 0x5678, 0x9ABC});
  put_words(0x100A, {0xDEF0, 0x1357, 0x2468});
  // Marks between and around the target rows that the blit must not touch.
  put_words(0x1FFC, {0xEEEE, 0xEEEE});
  put_words(0x2006, {0xEEEE, 0xEEEE});
  put_words(0x2010, {0xEEEE, 0xEEEE});
}

void expect_target(std::vector<uint16_t> row0, std::vector<uint16_t> row1) {
  for (int k = 0; k < 3; k++) {
    EXPECT_EQ(get(0x2000 + 2 * k), row0[k]) << "row 0 word " << k;
    EXPECT_EQ(get(0x200A + 2 * k), row1[k]) << "row 1 word " << k;
  }
  for (uint32_t a : {0x1FFCu, 0x1FFEu, 0x2006u, 0x2008u, 0x2010u, 0x2012u}) EXPECT_EQ(get(a), 0xEEEE) << a;
}

TEST_F(BlitterTest, CopyWithModuloCopiesSixWordsAndAdvancesThePointers) {
  set_copy(0, false);
  H.bltpt[A] = 0x1000;
  H.bltpt[D] = 0x2000;
  H.bltpt[B] = 0x5000;
  H.bltpt[C] = 0x6000;
  blit(size(2, 3));
  expect_target({0x1234, 0x5678, 0x9ABC}, {0xDEF0, 0x1357, 0x2468});
  EXPECT_EQ(H.bltpt[A], 0x1014u);
  EXPECT_EQ(H.bltpt[D], 0x2014u);
  // Disabled channels never move.
  EXPECT_EQ(H.bltpt[B], 0x5000u);
  EXPECT_EQ(H.bltpt[C], 0x6000u);
  EXPECT_EQ(H.bltdat[A], 0x2468);  // the last word fetched
  EXPECT_EQ(H.blit_zero, 0);
}

TEST_F(BlitterTest, ShiftOfFourMovesTheDataRightAcrossWordsAndRows) {
  set_copy(4, false);
  H.bltpt[A] = 0x1000;
  H.bltpt[D] = 0x2000;
  blit(size(2, 3));
  // Row 0 starts with four zero bits; row 1 starts with the last four bits of row 0 ($C of $9ABC).
  expect_target({0x0123, 0x4567, 0x89AB}, {0xCDEF, 0x0135, 0x7246});
}

TEST_F(BlitterTest, DescendingModeWalksDownAndShiftsLeft) {
  set_copy(4, true);
  H.bltpt[A] = 0x100E;  // last word of the last row
  H.bltpt[D] = 0x200E;
  blit(size(2, 3));
  expect_target({0x2345, 0x6789, 0xABCD}, {0xEF01, 0x3572, 0x4680});
  EXPECT_EQ(H.bltpt[A], 0x0FFAu);  // 20 bytes below the start
  EXPECT_EQ(H.bltpt[D], 0x1FFAu);
}

TEST_F(BlitterTest, DescendingModeWithoutShiftIsAPlainCopy) {
  set_copy(0, true);
  H.bltpt[A] = 0x100E;
  H.bltpt[D] = 0x200E;
  blit(size(2, 3));
  expect_target({0x1234, 0x5678, 0x9ABC}, {0xDEF0, 0x1357, 0x2468});
}

struct MaskCase {
  int words;
  uint16_t fwm, lwm;
  std::vector<uint16_t> expect;
};
void PrintTo(const MaskCase& c, std::ostream* os) {
  *os << "masks " << c.fwm << "/" << c.lwm << " on " << c.words << " words";
}

class BlitterMasks : public BlitterTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(BlitterMasks, FirstAndLastWordMasksApplyToA) {
  const MaskCase& m = GetParam();
  H.bltcon0 = USEA | USED | 0xF0;
  H.bltafwm = m.fwm;
  H.bltalwm = m.lwm;
  put_words(0x1000, {0xFFFF, 0xFFFF, 0xFFFF});
  H.bltpt[A] = 0x1000;
  H.bltpt[D] = 0x2000;
  blit(size(1, m.words));
  for (int k = 0; k < m.words; k++) EXPECT_EQ(get(0x2000 + 2 * k), m.expect[k]) << k;
  EXPECT_EQ(H.bltdat[A], 0xFFFF);  // the data register keeps the unmasked word
}

INSTANTIATE_TEST_SUITE_P(Cases, BlitterMasks,
                         ::testing::Values(MaskCase{3, 0x00FF, 0xFFFF, {0x00FF, 0xFFFF, 0xFFFF}},
                                           MaskCase{3, 0xFFFF, 0xF000, {0xFFFF, 0xFFFF, 0xF000}},
                                           MaskCase{3, 0x00FF, 0xF000, {0x00FF, 0xFFFF, 0xF000}},
                                           MaskCase{1, 0x00FF, 0x0FF0, {0x00F0}},
                                           MaskCase{2, 0x0F0F, 0x3C3C, {0x0F0F, 0x3C3C}}));

TEST_F(BlitterTest, TheMaskedWordIsWhatShiftsIntoTheNextRow) {
  H.bltcon0 = uint16_t(4 << 12 | USEA | USED | 0xF0);
  H.bltalwm = 0x0FF0;
  put_words(0x1000, {0xFFFF, 0x0000});
  H.bltpt[A] = 0x1000;
  H.bltpt[D] = 0x2000;
  blit(size(2, 1));
  EXPECT_EQ(get(0x2000), 0x00FF);  // $0FF0 >> 4
  EXPECT_EQ(get(0x2002), 0x0000);  // the low four bits of $0FF0 are zero (unmasked $FFFF would give $F000)
}

TEST_F(BlitterTest, BShiftsWithoutMasks) {
  H.bltcon0 = USEB | USED | 0xCC;  // D = B
  H.bltcon1 = 8 << 12;
  H.bltafwm = H.bltalwm = 0;
  put_words(0x1000, {0x1234, 0x5678});
  H.bltpt[B] = 0x1000;
  H.bltpt[D] = 0x2000;
  blit(size(1, 2));
  EXPECT_EQ(get(0x2000), 0x0012);
  EXPECT_EQ(get(0x2002), 0x3456);
  EXPECT_EQ(H.bltpt[B], 0x1004u);
  EXPECT_EQ(H.bltdat[B], 0x5678);
}

TEST_F(BlitterTest, CookieCutWithThreeSourcesAndAllModulos) {
  // D = B where A is set, else C ($CA), rows of 2 words with different modulos per channel.
  H.bltcon0 = USEA | USEB | USEC | USED | 0xCA;
  H.bltmod[A] = 2;
  H.bltmod[B] = 4;
  H.bltmod[C] = 6;
  H.bltmod[D] = 6;
  put_words(0x1000, {0xFF00, 0x0F0F, 0x0000, 0xF0F0, 0x00FF});          // mask rows at +0, +6
  put_words(0x2000, {0x1234, 0x5678, 0x0000, 0x0000, 0x9ABC, 0xDEF0});  // image rows at +0, +8
  put_words(0x3000, {0xAAAA, 0xBBBB, 0, 0, 0, 0xCCCC, 0xDDDD});         // background rows at +0, +10
  H.bltpt[A] = 0x1000;
  H.bltpt[B] = 0x2000;
  H.bltpt[C] = 0x3000;
  H.bltpt[D] = 0x3000;
  blit(size(2, 2));
  EXPECT_EQ(get(0x3000), 0x12AA);  // $FF00 picks $12 from B, $AA from C
  EXPECT_EQ(get(0x3002), 0xB6B8);  // $0F0F: B $5678 in the set nibbles, C $BBBB elsewhere
  EXPECT_EQ(get(0x300A), 0x9CBC);  // $F0F0 over B $9ABC, C $CCCC
  EXPECT_EQ(get(0x300C), 0xDDF0);  // $00FF over B $DEF0, C $DDDD
  EXPECT_EQ(H.bltpt[A], 0x100Cu);
  EXPECT_EQ(H.bltpt[B], 0x2010u);
  EXPECT_EQ(H.bltpt[C], 0x3014u);
  EXPECT_EQ(H.bltpt[D], 0x3014u);
  EXPECT_EQ(H.bltdat[A], 0x00FF);
  EXPECT_EQ(H.bltdat[B], 0xDEF0);
  EXPECT_EQ(H.bltdat[C], 0xDDDD);
}

TEST_F(BlitterTest, AnUnusedChannelSuppliesItsDataRegisterThroughTheShifter) {
  H.bltcon0 = uint16_t(4 << 12 | USED | 0xF0);
  H.bltdat[A] = 0x1357;
  H.bltpt[A] = 0x1000;
  H.bltpt[D] = 0x2000;
  blit(size(1, 3));
  EXPECT_EQ(get(0x2000), 0x0135);
  EXPECT_EQ(get(0x2002), 0x7135);
  EXPECT_EQ(get(0x2004), 0x7135);
  EXPECT_EQ(H.bltdat[A], 0x1357);
  EXPECT_EQ(H.bltpt[A], 0x1000u);
}

TEST_F(BlitterTest, NegativeModuloStepsBackBetweenRows) {
  // Each row of one word re-reads the same source word: the A modulo is -2.
  H.bltcon0 = USEA | USED | 0xF0;
  H.bltmod[A] = 0xFFFE;
  put(0x1000, 0xBEEF);
  H.bltpt[A] = 0x1000;
  H.bltpt[D] = 0x2000;
  blit(size(3, 1));
  EXPECT_EQ(get(0x2000), 0xBEEF);
  EXPECT_EQ(get(0x2002), 0xBEEF);
  EXPECT_EQ(get(0x2004), 0xBEEF);
  EXPECT_EQ(H.bltpt[A], 0x1000u);
  EXPECT_EQ(H.bltpt[D], 0x2006u);
}

TEST_F(BlitterTest, AddressesAreMaskedIntoTheFirstTwoMegabytes) {
  H.bltcon0 = USEA | USED | 0xF0;
  put(0x0000, 0x4242);
  H.bltpt[A] = 0x1FFFFE;
  put(0x1FFFFE, 0x1111);
  H.bltpt[D] = 0x1FFFFC;
  blit(size(1, 2));
  EXPECT_EQ(get(0x1FFFFC), 0x1111);
  EXPECT_EQ(get(0x1FFFFE), 0x4242);  // A wrapped round to address 0
  EXPECT_EQ(H.bltpt[A], 0x000002u);
  EXPECT_EQ(H.bltpt[D], 0x000000u);
}

struct ZeroCase {
  uint16_t con0;
  uint16_t adat;
  int zero;
};
void PrintTo(const ZeroCase& c, std::ostream* os) { *os << "BLTCON0 " << c.con0 << " A " << c.adat; }

class BlitterZero : public BlitterTest, public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(BlitterZero, TheFlagTellsWhetherEveryResultWordWasZero) {
  const ZeroCase& z = GetParam();
  H.bltcon0 = z.con0;
  H.bltdat[A] = z.adat;
  H.blit_zero = 1 - z.zero;
  put_words(0x2000, {0x5555, 0x5555});
  H.bltpt[D] = 0x2000;
  blit(size(1, 2));
  EXPECT_EQ(H.blit_zero, z.zero);
  uint16_t written = (z.con0 & USED) ? z.adat : 0x5555;
  EXPECT_EQ(get(0x2000), written);
  EXPECT_EQ(H.bltpt[D], (z.con0 & USED) ? 0x2004u : 0x2000u);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlitterZero,
                         ::testing::Values(ZeroCase{USED | 0xF0, 0x0000, 1}, ZeroCase{USED | 0xF0, 0x0001, 0},
                                           ZeroCase{0xF0, 0x8000, 0},  // D not written, flag still cleared
                                           ZeroCase{0xF0, 0x0000, 1}));

TEST_F(BlitterTest, SizeZeroBlits1024RowsOf64Words) {
  H.bltcon0 = USED | 0xFF;  // all ones
  H.bltpt[D] = 0x10000;
  put(0x10000 + 1024 * 128, 0x1234);
  blit(0x0000);
  EXPECT_EQ(get(0x10000), 0xFFFF);
  EXPECT_EQ(get(0x10000 + 1024 * 128 - 2), 0xFFFF);
  EXPECT_EQ(get(0x10000 + 1024 * 128), 0x1234);
  EXPECT_EQ(get(0xFFFE), 0x0000);
  EXPECT_EQ(H.bltpt[D], 0x10000u + 1024 * 128);
}

TEST_F(BlitterTest, Size0041BlitsOneWord) {
  H.bltcon0 = USED | 0xFF;
  H.bltpt[D] = 0x2000;
  blit(0x0041);
  EXPECT_EQ(get(0x2000), 0xFFFF);
  EXPECT_EQ(get(0x2002), 0x0000);
  EXPECT_EQ(H.bltpt[D], 0x2002u);
}

TEST_F(BlitterTest, ABlitCostsFourCyclesAndRequestsBlit) {
  H.bltcon0 = USED | 0x00;
  H.bltpt[D] = 0x2000;
  blit(size(10, 10));
  EXPECT_EQ(M.cycles, 1004);
  EXPECT_EQ(H.intreq & 0x0040, 0x0040);
  EXPECT_EQ(M.next_event, 1004);  // the dispatcher looks at the new request at once
}

TEST_F(BlitterTest, BlitDoesNotDependOnDmacon) {
  H.dmacon = 0;
  H.bltcon0 = USED | 0xFF;
  H.bltpt[D] = 0x2000;
  blit(size(1, 1));
  EXPECT_EQ(get(0x2000), 0xFFFF);
}

struct FillCase {
  const char* name;
  uint16_t con1;
  int rows, words;
  std::vector<uint16_t> in;   // source words in memory order
  std::vector<uint16_t> out;  // target words in memory order
};
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class BlitterFill : public BlitterTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(BlitterFill, FillsFromTheRightWithACarryAlongTheRow) {
  const FillCase& f = GetParam();
  H.bltcon0 = USEA | USED | 0xF0;
  H.bltcon1 = f.con1;
  put_words(0x1000, f.in);
  uint32_t last = uint32_t(2 * (f.in.size() - 1));
  H.bltpt[A] = (f.con1 & DESC) ? 0x1000 + last : 0x1000;
  H.bltpt[D] = (f.con1 & DESC) ? 0x2000 + last : 0x2000;
  blit(size(f.rows, f.words));
  for (size_t i = 0; i < f.out.size(); i++) EXPECT_EQ(get(0x2000 + 2 * uint32_t(i)), f.out[i]) << f.name << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BlitterFill,
    ::testing::Values(
        FillCase{"exclusive", EFE, 1, 1, {0x0810}, {0x07F0}},
        FillCase{"inclusive", IFE, 1, 1, {0x0810}, {0x0FF0}},
        FillCase{"both means exclusive", EFE | IFE, 1, 1, {0x0810}, {0x07F0}},
        FillCase{"exclusive open", EFE, 1, 1, {0x0100}, {0xFF00}},
        FillCase{"inclusive open", IFE, 1, 1, {0x0100}, {0xFF00}},
        FillCase{"carry in exclusive", EFE | FCI, 1, 1, {0x0000}, {0xFFFF}},
        FillCase{"carry in inclusive", IFE | FCI, 1, 1, {0x0810}, {0xF81F}},
        FillCase{"carry in three edges", EFE | FCI, 1, 1, {0x8421}, {0x83E0}},
        FillCase{"carry into the next word", EFE, 1, 2, {0x0100, 0x0000}, {0xFF00, 0xFFFF}},
        FillCase{"descending carries leftwards", EFE | DESC, 1, 2, {0x0000, 0x0100}, {0xFFFF, 0xFF00}},
        FillCase{"each row starts from the carry in", EFE, 2, 1, {0x0100, 0x0100}, {0xFF00, 0xFF00}},
        FillCase{"no fill", 0, 1, 1, {0x0810}, {0x0810}}),
    [](const auto& info) {
      std::string s = info.param.name;
      for (char& ch : s)
        if (!isalnum(uint8_t(ch))) ch = '_';
      return s;
    });

// The minterm rule computed bit by bit from its truth table: bit (a << 2 | b << 1 | c) of LF.
uint16_t truth_table(uint8_t lf, uint16_t a, uint16_t b, uint16_t c) {
  uint16_t d = 0;
  for (int bit = 0; bit < 16; bit++) {
    int index = (a >> bit & 1) << 2 | (b >> bit & 1) << 1 | (c >> bit & 1);
    d |= uint16_t((lf >> index & 1) << bit);
  }
  return d;
}

TEST(BlitterTruthTable, KnownMinterms) {
  EXPECT_EQ(truth_table(0xF0, 0x1234, 0x5678, 0x9ABC), 0x1234);
  EXPECT_EQ(truth_table(0xCC, 0x1234, 0x5678, 0x9ABC), 0x5678);
  EXPECT_EQ(truth_table(0xAA, 0x1234, 0x5678, 0x9ABC), 0x9ABC);
  EXPECT_EQ(truth_table(0xCA, 0xFF00, 0x1234, 0xABCD), 0x12CD);
}

TEST_F(BlitterTest, EveryMintermFollowsItsTruthTable) {
  // Data registers: every one of the eight input combinations appears in two bit positions.
  for (int lf = 0; lf < 256; lf++) {
    H.bltcon0 = uint16_t(USED | lf);
    H.bltdat[A] = 0xFF00;
    H.bltdat[B] = 0xF0F0;
    H.bltdat[C] = 0xCCCC;
    H.bltpt[D] = 0x2000;
    blit(size(1, 1));
    ASSERT_EQ(get(0x2000), truth_table(uint8_t(lf), 0xFF00, 0xF0F0, 0xCCCC)) << "LF " << lf;
  }
  // Sources from memory.
  const uint16_t a[4] = {0x1234, 0xFFFF, 0x0F0F, 0x8001}, b[4] = {0xABCD, 0x0000, 0x3C3C, 0x7FFE},
                 c[4] = {0x5A5A, 0x9999, 0xFFFF, 0x0000};
  for (int lf = 0; lf < 256; lf++) {
    for (int k = 0; k < 4; k++)
      put(0x1000 + 2 * k, a[k]), put(0x1100 + 2 * k, b[k]), put(0x1200 + 2 * k, c[k]);
    H.bltcon0 = uint16_t(USEA | USEB | USEC | USED | lf);
    H.bltpt[A] = 0x1000;
    H.bltpt[B] = 0x1100;
    H.bltpt[C] = 0x1200;
    H.bltpt[D] = 0x1300;
    blit(size(1, 4));
    for (int k = 0; k < 4; k++) {
      ASSERT_EQ(get(0x1300 + 2 * k), truth_table(uint8_t(lf), a[k], b[k], c[k]))
          << "LF " << lf << " word " << k;
    }
  }
}

// Line mode.

void set_line(uint16_t con0_x_lf, uint16_t con1, uint32_t address, uint32_t apt, uint16_t amod,
              uint16_t bmod) {
  H.bltcon0 = uint16_t(con0_x_lf | USEA | USEC | USED);
  H.bltcon1 = uint16_t(con1 | LINE);
  H.bltpt[C] = H.bltpt[D] = address;
  H.bltpt[A] = apt;
  H.bltmod[A] = amod;
  H.bltmod[B] = bmod;
  H.bltmod[C] = H.bltmod[D] = 40;
  H.bltdat[A] = 0x8000;
  H.bltdat[B] = 0xFFFF;
}

TEST_F(BlitterTest, LineDownRightMovesOnePixelRightAndOneRowDownPerPixel) {
  set_line(0 << 12 | 0xCA, 0, 0x4000, 0x00050010, 2, 0xFFFC);
  put(0x4050, 0x0001);  // what is there already stays ($CA keeps C where A is clear)
  blit(size(5, 2));
  EXPECT_EQ(get(0x4000), 0x8000);
  EXPECT_EQ(get(0x4028), 0x4000);
  EXPECT_EQ(get(0x4050), 0x2001);
  EXPECT_EQ(get(0x4078), 0x1000);
  EXPECT_EQ(get(0x40A0), 0x0800);
  EXPECT_EQ(get(0x40C8), 0x0000);
  EXPECT_EQ(get(0x4002), 0x0000);
  EXPECT_EQ(H.bltpt[C], 0x40C8u);
  EXPECT_EQ(H.bltpt[D], 0x40C8u);
  EXPECT_EQ(H.bltpt[A], 0x0005001Au);  // error $10 + 5 × 2; high half kept
  EXPECT_EQ(H.bltcon0, 0x5BCA);        // final x 5
  EXPECT_EQ(H.bltcon1 & SIGN, 0);
  EXPECT_EQ(H.bltdat[B], 0xFFFF);
  EXPECT_EQ(H.blit_zero, 0);
  EXPECT_EQ(H.intreq & 0x0040, 0x0040);
}

TEST_F(BlitterTest, LineUpLeftStepsAcrossAWordBoundary) {
  // Sign clear, SUD clear: an x step to the left (SUL) then a y step up (AUL).
  set_line(1 << 12 | 0xCA, SUL | AUL, 0x30C8, 0x0000, 2, 0);
  blit(size(3, 2));
  EXPECT_EQ(get(0x30C8), 0x4000);  // x 1
  EXPECT_EQ(get(0x30A0), 0x8000);  // x 0, one row up
  EXPECT_EQ(get(0x3076), 0x0001);  // x 15 of the word to the left, one more row up
  EXPECT_EQ(H.bltpt[C], 0x304Eu);
  EXPECT_EQ(H.bltcon0 >> 12, 14);
  EXPECT_EQ(H.bltpt[A], 0x0006u);
}

// Sign set, SUD set (x major): pixels stay on a row while the error is negative; the B modulo is added then.
void set_x_major(uint16_t lf, uint16_t extra) {
  set_line(15 << 12 | lf, SUD | SIGN | extra, 0x5000, 0x0000FFFC, 0xFFF0, 6);
}

TEST_F(BlitterTest, LineXMajorUsesBothModulosAndTracksTheSign) {
  set_x_major(0xCA, 0);
  blit(size(4, 2));
  EXPECT_EQ(get(0x5000), 0x0001);  // x 15
  EXPECT_EQ(get(0x5002), 0x8000);  // x step to the next word, same row
  EXPECT_EQ(get(0x502A), 0x6000);  // a row down, x 1 then x 2 on that row
  EXPECT_EQ(H.bltpt[C], 0x502Au);
  EXPECT_EQ(H.bltcon0 >> 12, 3);
  EXPECT_EQ(H.bltpt[A], 0x0000FFFEu);  // -4 +6 -16 +6 +6
  EXPECT_EQ(H.bltcon1 & SIGN, SIGN);
}

TEST_F(BlitterTest, LineSingleBitDrawsOnePixelPerRow) {
  // $4A is A XOR C where B is set: with A forced to 0 the word stays as it was.
  set_x_major(0x4A, SING);
  put(0x502A, 0x2000);  // pixel 3 would toggle this bit if it were drawn
  blit(size(4, 2));
  EXPECT_EQ(get(0x5000), 0x0001);  // first pixel is always drawn
  EXPECT_EQ(get(0x5002), 0x0000);  // second pixel on the same row: A = 0
  EXPECT_EQ(get(0x502A), 0x6000);  // first pixel of the new row toggles bit 14; the next leaves bit 13
}

TEST_F(BlitterTest, LineWithoutSingleBitTogglesEveryPixel) {
  set_x_major(0x4A, 0);
  put(0x502A, 0x2000);
  blit(size(4, 2));
  EXPECT_EQ(get(0x5002), 0x8000);
  EXPECT_EQ(get(0x502A), 0x4000);  // bit 13 toggled off
}

struct TextureCase {
  uint16_t bdat;
  uint16_t start;
  std::vector<uint16_t> expect;  // five rows
};
void PrintTo(const TextureCase& c, std::ostream* os) { *os << "texture " << c.bdat << " from " << c.start; }

class BlitterTexture : public BlitterTest, public ::testing::WithParamInterface<TextureCase> {};

TEST_P(BlitterTexture, TheTexturePatternRotatesOncePerPixel) {
  const TextureCase& t = GetParam();
  set_line(0xCA, uint16_t(t.start << 12), 0x4000, 0, 2, 0);
  H.bltdat[B] = t.bdat;
  blit(size(5, 2));
  for (int i = 0; i < 5; i++) EXPECT_EQ(get(0x4000 + 40 * i), t.expect[i]) << i;
  EXPECT_EQ(H.bltdat[B], t.bdat);  // the texture register is left as it was
}

INSTANTIATE_TEST_SUITE_P(Cases, BlitterTexture,
                         ::testing::Values(TextureCase{0xA000, 0, {0x8000, 0, 0x2000, 0, 0}},
                                           TextureCase{0xA000, 1, {0, 0x4000, 0, 0, 0}},
                                           TextureCase{0x0001, 15, {0x8000, 0, 0, 0, 0}},
                                           TextureCase{0xFFFF, 3, {0x8000, 0x4000, 0x2000, 0x1000, 0x0800}}));

TEST_F(BlitterTest, LineZeroFlag) {
  set_line(0x00, 0, 0x4000, 0, 2, 0);  // LF 0 writes zeros
  put(0x4000, 0xFFFF);
  H.blit_zero = 0;
  blit(size(3, 2));
  EXPECT_EQ(get(0x4000), 0x0000);
  EXPECT_EQ(H.blit_zero, 1);
}

}  // namespace
