// The copper: MOVE, WAIT and SKIP, the masks, lines above 255, the danger bit, the per-line limit and
// when COPJMP takes effect.
#include <vector>

#include "chips/display.h"
#include "tests/chips/chip_test.h"

namespace {

constexpr uint32_t LIST = 0x1000;
constexpr uint16_t END1 = 0xFFFF, END2 = 0xFFFE;

struct CopperTest : ChipTest {
  void SetUp() override {
    ChipTest::SetUp();
    H.dmacon = 0x0280;  // DMAEN and COPEN
  }
  static void list_at(uint32_t a, std::vector<uint16_t> words) {
    for (uint16_t w : words) {
      put_word(a, w);
      a += 2;
    }
  }
  // Starts the copper at LIST as the CPU's COPJMP1 does (the CPU's time is 0 here).
  static void start(std::vector<uint16_t> words) {
    list_at(LIST, std::move(words));
    H.cop1lc = LIST;
    custom_write(0x088, 0);
  }
  static void line(uint32_t n) {
    H.vpos = n;
    copper_line();
  }
};

TEST_F(CopperTest, WaitTest) {
  struct Case {
    uint16_t ir1, ir2;
    uint32_t n;
    bool satisfied;
  };
  const Case cases[] = {
      {0x2C01, 0xFFFE, 20, false},
      {0x2C01, 0xFFFE, 43, false},
      {0x2C01, 0xFFFE, 44, true},
      {0x2C01, 0xFFFE, 45, true},
      {0x2C01, 0xFFFE, 255, true},
      {0x2C01, 0xFFFE, 256, false},
      {0x2C01, 0xFFFE, 299, false},
      {0x2C01, 0xFFFE, 300, true},  // 300 & $FF = 44
      {0x2CE5, 0xFFFE, 44, false},
      {0x2CE5, 0xFFFE, 45, true},  // horizontal 228: next line
      {0x2CE3, 0xFFFE, 44, true},  // horizontal 226: this line
      {0x2CE5, 0xFF00, 44, true},  // horizontal position masked out
      {0xFFDF, 0xFFFE, 254, false},
      {0xFFDF, 0xFFFE, 255, true},  // horizontal 222
      {0x8001, 0xFFFE, 127, false},
      {0x8001, 0xFFFE, 128, true},
      {0x8001, 0xFFFE, 300, false},
      {0x8001, 0xFFFE, 312, false},
      // Vertical mask $0F: bits 0-3 and bit 7 of the line compared.
      {0x0F01, 0x8FFE, 0x1E, false},
      {0x0F01, 0x8FFE, 0x1F, true},
      {0x0F01, 0x8FFE, 0x20, false},
      {0x0F01, 0x8FFE, 0x8F, true},
      // Bit 7 is compared even with the whole mask clear (IR2 bit 15 does not hide it).
      {0x8001, 0x0000, 0x7F, false},
      {0x8001, 0x0000, 0x80, true},
      {0x8001, 0x0000, 0xC0, true},
      {0x0001, 0x0000, 5, true},
      {0x0001, 0x0000, 0x85, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ir1) + "," + std::to_string(c.ir2) + " line " + std::to_string(c.n));
    SetUp();
    start({c.ir1, c.ir2, 0x0182, 0x0111, END1, END2});
    line(c.n);
    EXPECT_EQ(H.color[1], c.satisfied ? 0x0111 : 0x0000);
    EXPECT_EQ(H.cop_waiting, 1);
    EXPECT_EQ(H.cop_pc, LIST + (c.satisfied ? 12u : 4u));
  }
}

TEST_F(CopperTest, EndOfListNeverEnds) {
  start({END1, END2, 0x0180, 0x0FFF});
  for (uint32_t n = 0; n < 313; n++) line(n);
  EXPECT_EQ(H.color[0], 0);
  EXPECT_EQ(H.cop_waiting, 1);
  EXPECT_EQ(H.cop_wait_pos, END1);
  EXPECT_EQ(H.cop_wait_mask, END2);
  EXPECT_EQ(H.cop_pc, LIST + 4);
}

TEST_F(CopperTest, SkipTest) {
  struct Case {
    uint32_t n;
    bool skips;
  };
  const Case cases[] = {{0, false},   {43, false},  {44, true},  {100, true}, {255, true},
                        {256, false}, {299, false}, {300, true}, {312, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    SetUp();
    start({0x2C01, 0xFFFF, 0x0182, 0x0111, 0x0184, 0x0222, END1, END2});
    line(c.n);
    EXPECT_EQ(H.color[1], c.skips ? 0 : 0x0111);
    EXPECT_EQ(H.color[2], 0x0222);
    EXPECT_EQ(H.cop_waiting, 1);
  }
  // The horizontal position plays no part: $2CFF on line 44 still skips.
  SetUp();
  start({0x2CFF, 0xFFFF, 0x0182, 0x0111, END1, END2});
  line(44);
  EXPECT_EQ(H.color[1], 0);
}

TEST_F(CopperTest, PendingWaitHoldsUntilItsLine) {
  // Read on line 20, WAIT $2C01 holds until the start of line 44, where the MOVEs after it act before
  // the line is drawn.
  H.dmacon = 0x0380;
  H.bplcon0 = 0x1200;  // one plane of zeros: every pixel shows COLOR00
  H.diwstrt = 0x0081;
  H.diwstop = 0xF4C1;
  start({0x1401, 0xFFFE, 0x2C01, 0xFFFE, 0x0180, 0x0F00, END1, END2});
  run_to(227 * 20);
  EXPECT_EQ(H.cop_pc, LIST + 8);
  EXPECT_EQ(H.cop_waiting, 1);
  run_to(227 * 44 - 1);
  EXPECT_EQ(H.color[0], 0);
  EXPECT_EQ(g_frame->pixels[320 * 43], 0u);
  run_to(227 * 44);
  EXPECT_EQ(H.color[0], 0x0F00);
  EXPECT_EQ(g_frame->pixels[320 * 44], 0x00FF0000u);
  EXPECT_EQ(g_frame->pixels[320 * 44 + 319], 0x00FF0000u);
}

TEST_F(CopperTest, WaitsAroundLine255) {
  // WAIT $FFDF ends on line 255; WAIT $2C01 right after it is met on the same line (255 > 44).
  start({0xFFDF, 0xFFFE, 0x0180, 0x0111, 0x2C01, 0xFFFE, 0x0180, 0x0222, END1, END2});
  for (uint32_t n = 0; n < 255; n++) line(n);
  EXPECT_EQ(H.color[0], 0);
  line(255);
  EXPECT_EQ(H.color[0], 0x0222);
}

TEST_F(CopperTest, WaitsReadAboveLine255CompareTheLowEightBits) {
  // Read on line 256 (low bits 0), WAIT $3001 ends on line 304 (304 & $FF = 48).
  start({0x3001, 0xFFFE, 0x0180, 0x0111, END1, END2});
  for (uint32_t n = 256; n < 304; n++) line(n);
  EXPECT_EQ(H.color[0], 0);
  line(304);
  EXPECT_EQ(H.color[0], 0x0111);
}

TEST_F(CopperTest, WaitForALateLineNeverEndsBelowIt) {
  // WAIT $8001 read on line 300 is never satisfied before the frame ends; the copper restarts then.
  list_at(0x2000, {0x8001, 0xFFFE, 0x0180, 0x0F00, END1, END2});
  H.cop1lc = LIST;
  list_at(LIST, {0x0180, 0x000F, END1, END2});
  run_to(227 * 299);
  H.cop_pc = 0x2000;
  H.cop_waiting = 0;
  H.cop_halted = 0;
  run_to(227 * 313 - 1);
  EXPECT_EQ(H.color[0], 0);
  run_to(227 * 313);
  EXPECT_EQ(H.color[0], 0x000F);
}

TEST_F(CopperTest, ProtectedRegistersHaltTheCopper) {
  struct Case {
    uint16_t reg;
    bool danger, halts;
  };
  const Case cases[] = {{0x002E, false, true}, {0x002E, true, true},   {0x0020, true, true},
                        {0x003E, true, true},  {0x0040, false, true},  {0x0058, false, true},
                        {0x007E, false, true}, {0x0040, true, false},  {0x0058, true, false},
                        {0x007E, true, false}, {0x0080, false, false}, {0x0180, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.reg) + (c.danger ? " danger" : ""));
    SetUp();
    if (c.danger) custom_write(0x02E, 0x0002);
    start({c.reg, 0x0414, 0x0182, 0x0111, END1, END2});
    uint16_t before = H.regs[c.reg / 2];
    line(10);
    EXPECT_EQ(H.cop_halted, c.halts ? 1 : 0);
    EXPECT_EQ(H.regs[c.reg / 2], c.halts ? before : 0x0414);
    EXPECT_EQ(H.color[1], c.halts ? 0 : 0x0111);
    if (c.halts) {
      EXPECT_EQ(H.cop_pc, LIST + 4);  // the halting MOVE is consumed
    }
    // BLTSIZE from the copper performs the blit: BLIT is requested and the CPU is charged four cycles.
    const bool blits = c.reg == 0x0058 && !c.halts;
    EXPECT_EQ(H.intreq & 0x0040, blits ? 0x0040 : 0);
    EXPECT_EQ(M.cycles, blits ? 4 : 0);
  }
}

TEST_F(CopperTest, HaltedCopperWaitsForCopjmpOrTheFrameEnd) {
  start({0x0180, 0x0001, 0x0020, 0x0000, 0x0180, 0x0002, END1, END2});
  run_to(227 * 5);
  EXPECT_EQ(H.color[0], 0x0001);
  EXPECT_EQ(H.cop_halted, 1);
  EXPECT_EQ(H.cop_pc, LIST + 8);
  // A CPU COPJMP1 in the middle of line 100 restarts it at the start of line 101.
  run_to(227 * 100 + 10);
  EXPECT_EQ(H.color[0], 0x0001);
  custom_write(0x180, 0x0000);
  custom_write(0x088, 0);
  EXPECT_EQ(H.cop_halted, 0);
  run_to(227 * 101 - 1);
  EXPECT_EQ(H.color[0], 0x0000);
  run_to(227 * 101);
  EXPECT_EQ(H.color[0], 0x0001);
  EXPECT_EQ(H.cop_halted, 1);
  // The frame end restarts it too; line 0 runs it.
  custom_write(0x180, 0x0000);
  run_to(227 * 313 - 1);
  EXPECT_EQ(H.color[0], 0x0000);
  run_to(227 * 313);
  EXPECT_EQ(H.color[0], 0x0001);
  EXPECT_EQ(H.cop_halted, 1);
}

TEST_F(CopperTest, CopperRunsOnlyWithDmaEnAndCopEn) {
  for (uint16_t dmacon : {0x0080, 0x0200, 0x0000}) {
    SetUp();
    H.dmacon = dmacon;
    start({0x0180, 0x0123, END1, END2});
    run_to(227 * 3);
    EXPECT_EQ(H.color[0], 0) << dmacon;
  }
  SetUp();
  start({0x0180, 0x0123, END1, END2});
  run_to(227);
  EXPECT_EQ(H.color[0], 0x0123);
}

TEST_F(CopperTest, AtMost512InstructionsPerLine) {
  // A list that never waits: two MOVEs and a jump back to its start.
  start({0x0182, 0x0001, 0x0184, 0x0002, 0x0088, 0x0000});
  line(7);
  // 512 = 3 × 170 + 2: the line ends after the second MOVE of round 171.
  EXPECT_EQ(H.cop_pc, LIST + 8);
  EXPECT_EQ(H.cop_waiting, 0);
  EXPECT_EQ(H.cop_halted, 0);
  // The next line carries on from there: the jump, then 511 more, the last a first MOVE (511 = 3 × 170 + 1).
  line(8);
  EXPECT_EQ(H.cop_pc, LIST + 4);
  // A long run of MOVEs: instruction 513 waits for the next line.
  std::vector<uint16_t> words;
  for (int i = 0; i < 600; i++) {
    words.push_back(0x0180);
    words.push_back(uint16_t(i));
  }
  words.push_back(END1);
  words.push_back(END2);
  SetUp();
  start(words);
  line(0);
  EXPECT_EQ(H.color[0], 511);
  EXPECT_EQ(H.cop_pc, LIST + 512 * 4);
  line(1);
  EXPECT_EQ(H.color[0], 599);
  EXPECT_EQ(H.cop_waiting, 1);
}

TEST_F(CopperTest, JumpsByTheCopperContinueInTheSameLine) {
  list_at(0x3000, {0x0180, 0x0ABC, END1, END2});
  start({0x0086, 0x3000, 0x0084, 0x0000, 0x008A, 0x0000, 0x0180, 0x0FFF});
  line(3);
  EXPECT_EQ(H.cop2lc, 0x3000u);
  EXPECT_EQ(H.color[0], 0x0ABC);
  EXPECT_EQ(H.cop_pc, 0x3008u);
}

TEST_F(CopperTest, CpuJumpTakesEffectAtTheNextLineStart) {
  list_at(0x3000, {0x0180, 0x0ABC, END1, END2});
  H.cop2lc = 0x3000;
  start({END1, END2});
  run_to(227 * 10 + 100);
  custom_write(0x08A, 0);
  EXPECT_EQ(H.cop_pc, 0x3000u);
  run_to(227 * 11 - 1);
  EXPECT_EQ(H.color[0], 0);
  run_to(227 * 11);
  EXPECT_EQ(H.color[0], 0x0ABC);
}

TEST_F(CopperTest, CopperWritesActLikeCpuWrites) {
  // INTREQ from the copper requests an interrupt; DMACON and pointers act as usual.
  M.next_event = 1000000;
  start({0x009C, 0x8010, 0x0096, 0x8100, 0x00E0, 0x0001, 0x00E2, 0x2345, END1, END2});
  line(1);
  EXPECT_EQ(H.intreq, 0x0010);
  EXPECT_EQ(M.next_event, M.cycles);
  EXPECT_EQ(H.dmacon, 0x0380);
  EXPECT_EQ(H.bplpt[0], 0x012344u);
}

TEST_F(CopperTest, AddressesStayInChipMemory) {
  // The copper's program counter is masked to $1FFFFE: $3FF000 reads at $1FF000.
  list_at(0x1FF000, {0x0180, 0x0456, END1, END2});
  H.cop_pc = 0x3FF001;
  line(2);
  EXPECT_EQ(H.color[0], 0x0456);
}

}  // namespace
