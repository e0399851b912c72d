// The custom registers: what each read returns, what each write does, and the set/clear rule.
#include <cstring>
#include <functional>

#include "chips/paula.h"
#include "tests/chips/chip_test.h"

namespace {

using CustomTest = ChipTest;

TEST_F(CustomTest, ReadTable) {
  H.dmacon = 0x03F0;
  // With the blitter-zero flag cleared, DMACONR reads DMACON alone (0x03F0). After reset the flag
  // is set and the same read would give 0x23F0.
  H.blit_zero = 0;
  H.joy0dat = 0x1234;
  H.joy1dat = 0x0301;
  H.adkcon = 0x1100;
  H.intena = 0x6028;
  H.intreq = 0x0020;
  struct Case {
    uint32_t reg;
    uint16_t value;
  };
  // Each entry pairs a register offset with the word its read must return. Named registers return
  // their field. Every register the read table does not name returns 0xFFFF, whatever its shadow
  // holds.
  const Case cases[] = {
      {0x002, 0x03F0},
      {0x00A, 0x1234},
      {0x00C, 0x0301},
      {0x010, 0x1100},
      {0x012, 0x0000},
      {0x014, 0x0000},
      {0x016, 0xFF00},
      {0x018, 0x0000},
      {0x01A, 0x0000},
      {0x01C, 0x6028},
      {0x01E, 0x0020},
      // Registers the table does not name, including readable ones of the real chips.
      {0x000, 0xFFFF},
      {0x008, 0xFFFF},
      {0x00E, 0xFFFF},
      {0x020, 0xFFFF},
      {0x096, 0xFFFF},
      {0x180, 0xFFFF},
      {0x1FE, 0xFFFF},
  };
  // The register offset is streamed in hex into each failure message, so a wrong case can be told
  // apart from the others.
  for (const auto& c : cases) EXPECT_EQ(custom_read(c.reg), c.value) << std::hex << c.reg;
}

// Reset leaves DMACON at 0 and the blitter-zero flag set, so DMACONR reads 0x2000. Setting DMACON
// to 0x07FF ORs in to give 0x27FF, and no busy bit ever appears.
TEST_F(CustomTest, ReadsAfterResetAndButtons) {
  EXPECT_EQ(custom_read(0x002), 0x2000);  // blitter-zero flag, no DMA
  H.dmacon = 0x07FF;
  EXPECT_EQ(custom_read(0x002), 0x27FF);  // never busy
  EXPECT_EQ(custom_read(0x016), 0xFF00);
  H.mouse_buttons = 2;
  // Button value 2 clears bits 14 and 10 of the 0x016 read: 0xFF00 becomes 0xBB00. Value 1 leaves
  // this register at 0xFF00.
  EXPECT_EQ(custom_read(0x016), 0xBB00);
  H.mouse_buttons = 1;
  EXPECT_EQ(custom_read(0x016), 0xFF00);
}

// A write to an unnamed register still lands in the shadow word H.regs[reg / 2]. Reading that
// register back returns 0xFFFF, not the stored 0x1234.
TEST_F(CustomTest, ReadsNeverReturnTheShadow) {
  for (uint32_t reg : {0x000u, 0x008u, 0x00Eu, 0x020u, 0x180u}) {
    custom_write(reg, 0x1234);
    EXPECT_EQ(H.regs[reg / 2], 0x1234);
    EXPECT_EQ(custom_read(reg), 0xFFFF) << std::hex << reg;
  }
}

// Each write updates both the decoded field and the raw shadow word. Pointer high halves keep only
// their low 5 bits (0x00E5 gives 0x05 << 16), pointer low halves and modulos clear bit 0 (0xFFFF
// gives 0xFFFE), DDFSTRT/DDFSTOP keep 0x00FC, colours keep 0x0FFF, and the danger flag follows bit
// 1.
TEST_F(CustomTest, WriteTable) {
  struct Case {
    uint32_t reg;
    uint16_t value;
    // The field is read through a lambda after the write. This lets one table cover fields of
    // different types and array elements.
    std::function<uint32_t()> field;
    uint32_t expected;
  };
  const Case cases[] = {
      {0x02E, 0x0002, [] { return H.copcon_danger; }, 1},
      {0x02E, 0xFFFD, [] { return H.copcon_danger; }, 0},
      {0x036, 0x1234, [] { return H.joy0dat; }, 0x1234},
      {0x036, 0x1234, [] { return H.joy1dat; }, 0x1234},
      {0x040, 0x09F0, [] { return H.bltcon0; }, 0x09F0},
      {0x042, 0x0002, [] { return H.bltcon1; }, 0x0002},
      {0x044, 0x8001, [] { return H.bltafwm; }, 0x8001},
      {0x046, 0x7FFE, [] { return H.bltalwm; }, 0x7FFE},
      {0x048, 0xFFFF, [] { return H.bltpt[2]; }, 0x1F0000},
      {0x04A, 0xFFFF, [] { return H.bltpt[2]; }, 0x00FFFE},
      {0x04C, 0x0003, [] { return H.bltpt[1]; }, 0x030000},
      {0x04E, 0x1235, [] { return H.bltpt[1]; }, 0x001234},
      {0x050, 0x0021, [] { return H.bltpt[0]; }, 0x010000},
      {0x052, 0x8000, [] { return H.bltpt[0]; }, 0x008000},
      {0x054, 0x0007, [] { return H.bltpt[3]; }, 0x070000},
      {0x056, 0x4443, [] { return H.bltpt[3]; }, 0x004442},
      {0x060, 0xFFFF, [] { return H.bltmod[2]; }, 0xFFFE},
      {0x062, 0x0029, [] { return H.bltmod[1]; }, 0x0028},
      {0x064, 0x8001, [] { return H.bltmod[0]; }, 0x8000},
      {0x066, 0x0026, [] { return H.bltmod[3]; }, 0x0026},
      {0x070, 0x1111, [] { return H.bltdat[2]; }, 0x1111},
      {0x072, 0x2222, [] { return H.bltdat[1]; }, 0x2222},
      {0x074, 0x3333, [] { return H.bltdat[0]; }, 0x3333},
      {0x080, 0x00E5, [] { return H.cop1lc; }, 0x050000},
      {0x082, 0x5001, [] { return H.cop1lc; }, 0x005000},
      {0x084, 0x0001, [] { return H.cop2lc; }, 0x010000},
      {0x086, 0xABCD, [] { return H.cop2lc; }, 0x00ABCC},
      {0x08E, 0x3D81, [] { return H.diwstrt; }, 0x3D81},
      {0x090, 0x05C1, [] { return H.diwstop; }, 0x05C1},
      {0x092, 0x003B, [] { return H.ddfstrt; }, 0x0038},
      {0x092, 0xFFFF, [] { return H.ddfstrt; }, 0x00FC},
      {0x094, 0x00D3, [] { return H.ddfstop; }, 0x00D0},
      {0x0E0, 0x0006, [] { return H.bplpt[0]; }, 0x060000},
      {0x0E2, 0x0001, [] { return H.bplpt[0]; }, 0x000000},
      {0x0E4, 0xFFE1, [] { return H.bplpt[1]; }, 0x010000},
      {0x0E6, 0x1F40, [] { return H.bplpt[1]; }, 0x001F40},
      {0x0EA, 0x3E80, [] { return H.bplpt[2]; }, 0x003E80},
      {0x0EE, 0x5DC0, [] { return H.bplpt[3]; }, 0x005DC0},
      {0x0F0, 0x0002, [] { return H.bplpt[4]; }, 0x020000},
      {0x0F6, 0x9C40, [] { return H.bplpt[5]; }, 0x009C40},
      {0x100, 0x5200, [] { return H.bplcon0; }, 0x5200},
      {0x102, 0x0031, [] { return H.bplcon1; }, 0x0031},
      {0x104, 0x0024, [] { return H.bplcon2; }, 0x0024},
      {0x108, 0x0051, [] { return H.bplmod[0]; }, 0x0050},
      {0x10A, 0xFFD8, [] { return H.bplmod[1]; }, 0xFFD8},
      {0x180, 0xFABC, [] { return H.color[0]; }, 0x0ABC},
      {0x18E, 0xFABC, [] { return H.color[7]; }, 0x0ABC},
      {0x1BE, 0x0F80, [] { return H.color[31]; }, 0x0F80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.reg) + " <- " + std::to_string(c.value));
    // Resetting before each case keeps the other half of a pointer at zero. The expected value is
    // therefore this half alone, for example 0x04E written with 0x1235 gives 0x001234.
    SetUp();
    custom_write(c.reg, c.value);
    EXPECT_EQ(c.field(), c.expected);
    EXPECT_EQ(H.regs[c.reg / 2], c.value);  // the shadow keeps the word as written
  }
}

// Writing one half of a pointer replaces only that half. A high write of 0xFFFF (masked to 0x1F)
// and a low write of 0x1235 (masked to 0x1234) combine into 0x1F1234, and writing 0x0000 to either
// half zeroes only that half.
TEST_F(CustomTest, PointerHalvesCombine) {
  custom_write(0x050, 0xFFFF);
  custom_write(0x052, 0x1235);
  EXPECT_EQ(H.bltpt[0], 0x1F1234u);
  custom_write(0x052, 0x0000);
  EXPECT_EQ(H.bltpt[0], 0x1F0000u);
  custom_write(0x050, 0x0000);
  EXPECT_EQ(H.bltpt[0], 0x000000u);
  custom_write(0x0F4, 0x0012);
  custom_write(0x0F6, 0x3456);
  EXPECT_EQ(H.bplpt[5], 0x123456u);
  // Writes to the high and low words of bit-plane pointer 5 leave pointer 4 untouched.
  EXPECT_EQ(H.bplpt[4], 0u);
}

// Bit 15 of the written word chooses between setting and clearing the other bits that are 1. For
// example, DMACON 0x03F0 written with 0x0200 clears bit 9, giving 0x01F0. DMACON keeps only bits
// 0-10, so 0xE000 changes nothing and 0xFFFF from 0 gives 0x07FF. INTENA keeps bits 0-14, and a
// word with no bits besides 15 changes nothing.
TEST_F(CustomTest, SetClearRule) {
  struct Case {
    uint32_t reg;
    uint16_t before, value, after;
  };
  const Case cases[] = {
      {0x096, 0x0000, 0x8200, 0x0200}, {0x096, 0x03F0, 0x0200, 0x01F0}, {0x096, 0x07FF, 0x7FFF, 0x0000},
      {0x096, 0x0123, 0xE000, 0x0123}, {0x096, 0x0000, 0xFFFF, 0x07FF}, {0x096, 0x07FF, 0x0800, 0x07FF},
      {0x09A, 0x0000, 0xC020, 0x4020}, {0x09A, 0x6028, 0x4000, 0x2028}, {0x09A, 0x0000, 0xFFFF, 0x7FFF},
      {0x09A, 0x7FFF, 0x7FFF, 0x0000}, {0x09C, 0x0020, 0x0020, 0x0000}, {0x09C, 0x0000, 0x8044, 0x0044},
      {0x09C, 0x2020, 0x0000, 0x2020}, {0x09E, 0x0000, 0x9100, 0x1100}, {0x09E, 0x7FFF, 0x00FF, 0x7F00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.reg) + ": " + std::to_string(c.before) + " <- " + std::to_string(c.value));
    SetUp();
    // The register offset selects the field under test: 0x096 is DMACON, 0x09A is INTENA, 0x09C is
    // INTREQ, and anything else is ADKCON.
    uint16_t* field = c.reg == 0x096   ? &H.dmacon
                      : c.reg == 0x09A ? &H.intena
                      : c.reg == 0x09C ? &H.intreq
                                       : &H.adkcon;
    *field = c.before;
    custom_write(c.reg, c.value);
    EXPECT_EQ(*field, c.after);
  }
  // As the game reads them back.
  SetUp();
  // INTENAR and ADKCONR return the stored bits without the set/clear bit: 0xC020 reads back as
  // 0x4020.
  custom_write(0x09A, 0xC020);
  EXPECT_EQ(custom_read(0x01C), 0x4020);
  custom_write(0x09E, 0x8300);
  EXPECT_EQ(custom_read(0x010), 0x0300);
}

// Any write to INTENA or INTREQ pulls M.next_event down to the current cycle (300), even a write
// that changes nothing such as 0x0000 or 0x8000. Writes to other registers leave it at 5000.
TEST_F(CustomTest, InterruptWritesMakeTheDispatcherLook) {
  struct Case {
    uint32_t reg;
    uint16_t value;
    bool looks;
  };
  const Case cases[] = {{0x09A, 0xC020, true},  {0x09A, 0x0000, true},  {0x09C, 0x0020, true},
                        {0x09C, 0x8000, true},  {0x096, 0x8200, false}, {0x09E, 0x8001, false},
                        {0x180, 0x0FFF, false}, {0x08E, 0x2C81, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reg);
    SetUp();
    M.cycles = 300;
    M.next_event = 5000;
    custom_write(c.reg, c.value);
    EXPECT_EQ(M.next_event, c.looks ? 300 : 5000);
  }
}

TEST_F(CustomTest, AssertingCiaKeepsItsRequest) {
  // CIA-A asserts through its timer-B bit; INTREQ bit 3 cannot be cleared until ICR is read.
  g_cia[0].icr = 0x02;
  // With timer-B bit 1 already pending, writing 0x82 enables it in the mask. The CIA line asserts
  // at once and raises INTREQ bit 3.
  cia_write(0, 13, 0x82);
  ASSERT_EQ(g_cia[0].irq, 1);
  EXPECT_EQ(H.intreq, 0x0008);
  custom_write(0x09C, 0x0008);
  EXPECT_EQ(H.intreq, 0x0008);
  // Even a clear of every bit leaves bit 3 set while the CIA line stays asserted.
  custom_write(0x09C, 0x7FFF);
  EXPECT_EQ(H.intreq, 0x0008);
  // Reading ICR returns the pending bits with bit 7, and that read releases the line.
  EXPECT_EQ(cia_read(0, 13), 0x82);
  custom_write(0x09C, 0x0008);
  EXPECT_EQ(H.intreq, 0x0000);
  // CIA-B keeps bit 13 the same way, and the write itself can set it too.
  g_cia[1].icr = 0x01;
  cia_write(1, 13, 0x81);
  EXPECT_EQ(H.intreq, 0x2000);
  custom_write(0x09C, 0x2000);
  EXPECT_EQ(H.intreq, 0x2000);
  cia_read(1, 13);
  custom_write(0x09C, 0x2000);
  EXPECT_EQ(H.intreq, 0x0000);
  // 0xA000 is the set bit plus bit 13, so bit 13 comes back with the CIA line released.
  custom_write(0x09C, 0xA000);
  EXPECT_EQ(H.intreq, 0x2000);
}

// A write to 0x088 or 0x08A copies the matching location pointer into the copper program counter
// and clears the waiting and halted flags. The written value (0xFFFF or 0) plays no part.
TEST_F(CustomTest, CopperJumpsOnlyMoveTheProgramCounter) {
  custom_write(0x080, 0x0001);
  custom_write(0x082, 0x2000);
  custom_write(0x084, 0x0000);
  custom_write(0x086, 0x3000);
  H.cop_pc = 0x5550;
  H.cop_waiting = 1;
  H.cop_halted = 1;
  custom_write(0x088, 0xFFFF);
  EXPECT_EQ(H.cop_pc, 0x012000u);
  EXPECT_EQ(H.cop_waiting, 0);
  EXPECT_EQ(H.cop_halted, 0);
  H.cop_waiting = 1;
  H.cop_halted = 1;
  custom_write(0x08A, 0);
  EXPECT_EQ(H.cop_pc, 0x003000u);
  EXPECT_EQ(H.cop_waiting, 0);
  EXPECT_EQ(H.cop_halted, 0);
}

TEST_F(CustomTest, BlitSizeIsInTheShadowWhenTheBlitStarts) {
  // The shadow holds two words from an earlier write; the blit must take the new size, one word.
  H.regs[0x058 / 2] = 0x0042;
  H.bltcon0 = 0x01FF;  // USED, LF $FF: every written word is $FFFF
  H.bltpt[3] = 0x2000;
  // 0x0041 asks for one row of one word. The blit writes two bytes at 0x2000, advances pointer D
  // by 2 and requests BLIT (INTREQ 0x0040), which shows the size is taken from the new shadow
  // word.
  custom_write(0x058, 0x0041);
  EXPECT_EQ(H.regs[0x058 / 2], 0x0041);
  EXPECT_EQ(g_ram[0x2000], 0xFF);
  EXPECT_EQ(g_ram[0x2001], 0xFF);
  EXPECT_EQ(g_ram[0x2002], 0x00);
  EXPECT_EQ(H.bltpt[3], 0x2002u);
  EXPECT_EQ(H.intreq, 0x0040);
}

// Writing 0xFFFF to each unnamed register must change nothing but its shadow word: no chip state,
// no CIA, no audio channel and no dispatcher deadline.
TEST_F(CustomTest, RegistersTheTableDoesNotNameKeepOnlyTheShadow) {
  // Neighbours of the named blocks included: past BPL6PTL, past COLOR31, the unused words of the audio
  // channels, and the read-only and sprite registers.
  const uint32_t regs[] = {0x000, 0x008, 0x00E, 0x020, 0x024, 0x034, 0x03E, 0x05A, 0x05C, 0x05E, 0x068,
                           0x06E, 0x076, 0x07E, 0x08C, 0x098, 0x0AC, 0x0AE, 0x0DC, 0x0DE, 0x0F8, 0x0FA,
                           0x0FC, 0x0FE, 0x106, 0x10C, 0x10E, 0x110, 0x140, 0x17E, 0x1C0, 0x1DC, 0x1FE};
  for (uint32_t reg : regs) {
    SCOPED_TRACE(reg);
    SetUp();
    M.next_event = 5000;
    // Byte-wise snapshots catch a change to any field, including fields no assertion names.
    HwState before;
    memcpy(&before, &H, sizeof H);
    CiaState cias[2];
    memcpy(cias, g_cia, sizeof cias);
    AudioChannel channels[4];
    for (int x = 0; x < 4; x++) memcpy(&channels[x], &paula_channel(x), sizeof(AudioChannel));
    custom_write(reg, 0xFFFF);
    // The expected snapshot gets the one shadow word the write may change, so the comparison
    // covers everything else.
    before.regs[reg / 2] = 0xFFFF;
    EXPECT_EQ(memcmp(&before, &H, sizeof H), 0);
    EXPECT_EQ(memcmp(cias, g_cia, sizeof cias), 0);
    for (int x = 0; x < 4; x++) EXPECT_EQ(memcmp(&channels[x], &paula_channel(x), sizeof(AudioChannel)), 0);
    EXPECT_EQ(M.next_event, 5000);
  }
}

// The custom registers sit at 0xDFF000 plus their offset. A word read of 0x4028 splits into 0x40
// at the even byte address and 0x28 at the odd one.
TEST_F(CustomTest, CpuAccessesReachTheRegisters) {
  // Through the address decoding: words, and bytes (high byte at the even address).
  WW(0xDFF180, 0x0F80);
  EXPECT_EQ(H.color[0], 0x0F80);
  WW(0xDFF09A, 0xC028);
  EXPECT_EQ(RW(0xDFF01C), 0x4028u);
  EXPECT_EQ(RB(0xDFF01C), 0x40u);
  EXPECT_EQ(RB(0xDFF01D), 0x28u);
  // After reset, DMACONR shows only the blitter-zero bit.
  EXPECT_EQ(RW(0xDFF002), 0x2000u);
  // JOYTEST makes both counters read back what was written.
  WW(0xDFF036, 0x1234);
  EXPECT_EQ(RW(0xDFF00A), 0x1234u);
  EXPECT_EQ(RW(0xDFF00C), 0x1234u);
}

}  // namespace
