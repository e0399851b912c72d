// The error stop: every error number ends the run with the unexpected-exception message, the stacked PC
// being the division inside the error stop, and the number in the low word of D0 of the register dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game/addresses.h"
#include "tests/fixture/headless.h"
#include "tests/fixture/script_asm.h"

namespace {

// A game folder to boot on; the routine runs without the game's own start-up.
void folder(fx::FixtureDir& dir) { dir.main(fx::Script(0).end()); }

struct Case {
  uint32_t d0, d1, d2;  // registers as the caller leaves them
};

TEST(ErrorStop, StopsWithTheStackedPcOfItsDivisionAndTheNumberInD0) {
  const Case cases[] = {
      {0x0000000D, 0x12345678, 0xCAFEBABE},  // FATAL_READ
      {0xABCD0001, 0, 0xFFFFFFFF},           // FATAL_OPEN: the high word of D0 is the caller's
      {0x00000016, 0x80000000, 0x00010000},  // FATAL_RECT_LIST
  };
  for (const Case& c : cases) {
    fx::FixtureDir dir;
    folder(dir);
    fx::Headless m(dir);
    fx::Regs r;
    r.d[0] = c.d0;
    r.d[1] = c.d1;
    r.d[2] = c.d2;
    fx::CallResult res = m.call(addr::R_047848, r);
    ASSERT_EQ(res.end, fx::CallEnd::Stopped);
    char pc[64];
    snprintf(pc, sizeof pc, "An unexpected CPU exception (stacked PC $%06X).", addr::E_04784e);
    EXPECT_EQ(m.message(), pc);
    // D0 unchanged; D1 and D2 keep their high words, with 5 and 0 in their low words.
    char regs[64];
    snprintf(regs, sizeof regs, "D0-D7 %08X %08X %08X", c.d0, (c.d1 & 0xFFFF0000u) | 5, c.d2 & 0xFFFF0000u);
    EXPECT_NE(m.error().find(regs), std::string::npos) << m.error();
    // The dump shows the OS area's exception entry as PC, in supervisor state.
    EXPECT_NE(m.error().find("PC=$F00006 SR=$2"), std::string::npos) << m.error();
  }
}

// Clearing D2 and loading D1 cost 4 + 8 cycles; the division 158, the exception entry 44.
TEST(ErrorStop, CostsWhatItsInstructionsCost) {
  fx::FixtureDir dir;
  folder(dir);
  fx::Headless m(dir);
  fx::CallResult res = m.call(addr::R_047848, {});
  ASSERT_EQ(res.end, fx::CallEnd::Stopped);
  EXPECT_GE(res.cycles, 4 + 8 + 158 + 44);
}

}  // namespace
