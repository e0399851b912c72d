// The program image against what the string items, the built-in functions, the message statements, the
// file statements and the palette statements own: the powers-of-ten table of the decimal formatting,
// their globals at their addresses and zero at load, and their routines over the stretches the bytecode's
// lists and the descriptions give them, with the inner entries others reach.
#include <gtest/gtest.h>

#include "game/addresses.h"
#include "machine/image.h"
#include "tests/kit/image_check.h"

namespace {

TEST(ImageScriptIo, ThePowersOfTenOfTheDecimalFormatting) {
  EXPECT_EQ(addr::powers_of_ten, 0x42720u);
  uint32_t p = 1000000000;
  for (uint32_t k = 0; k < 10; k++, p /= 10) EXPECT_EQ(image_long(0x42720 + 4 * k), p) << k;
}

TEST(ImageScriptIo, GlobalsAtTheirAddressesAndZeroAtLoad) {
  const Global globals[] = {
      {addr::g_random_seed, 0x47CFE, width::g_random_seed, 2},
      {addr::g_pen_spare, 0x47C4F, width::g_pen_spare, 1},
      {addr::g_palette_fade, 0x47D50, width::g_palette_fade, 4},
      {addr::g_frame_period, 0x47D4E, width::g_frame_period, 1},
  };
  expect_zero_globals(globals);
}

TEST(ImageScriptIo, RoutinesOverTheirStretches) {
  tx_init();
  const Stretch stretches[] = {
      // RANDOMIZE, the decimal formatting up to its table.
      {0x42558, 0x4256E},
      {0x426CC, 0x42720},
      // STOP, SLEEP, WAKE, SEND, MSGNEXT, MSGFLUSH, MSGREFUSE, MSGACCEPT, MSGHOLD, MSGRELEASE, FRAMERATE.
      {0x44B8A, 0x44BA4},
      {0x44BA4, 0x44BB4},
      {0x44BB4, 0x44BD0},
      {0x44BD0, 0x44C5E},
      {0x44C5E, 0x44C9C},
      {0x44C9C, 0x44CAA},
      {0x44CAA, 0x44CB4},
      {0x44CB4, 0x44CBC},
      {0x44CBC, 0x44CC4},
      {0x44CC4, 0x44CCC},
      {0x44CCC, 0x44CD8},
      // PALETTE with its load, SETCOLOR, ADJCOLOR, FADETO, FADEOUT.
      {0x44CF2, 0x44DB8},
      {0x44DC2, 0x44E14},
      {0x44E14, 0x44ECC},
      {0x44F10, 0x44FF4},
      {0x4509E, 0x450E2},
      // The file statements.
      {0x458E4, 0x458F4},
      {0x458F4, 0x458F8},
      {0x458F8, 0x4590E},
      {0x4590E, 0x45918},
      {0x45918, 0x4592E},
      {0x4592E, 0x45946},
      {0x45946, 0x45956},
      {0x45956, 0x4596E},
      {0x4596E, 0x45986},
      // MOUSE.
      {0x45C90, 0x45CB0},
      // The functions: NEG, ABS, RND, the generator step, SGN, NOT, INKEY, $D4, IDENT, KEYMODS, WAITKEY,
      // JOY, HASHRND, SYSINFO.
      {0x46280, 0x46284},
      {0x46284, 0x4628E},
      {0x4628E, 0x462A4},
      {0x462A4, 0x462B0},
      {0x462B0, 0x462CA},
      {0x462CA, 0x462CE},
      {0x462CE, 0x462D6},
      {0x462D6, 0x462D8},
      {0x462D8, 0x462DA},
      {0x462DA, 0x462E4},
      {0x462E4, 0x462EC},
      {0x462EC, 0x462F8},
      {0x462F8, 0x46304},
      {0x46304, 0x463E0},
      // The string items and their helpers.
      {0x463E0, 0x463E8},
      {0x463E8, 0x463FC},
      {0x463FC, 0x4642A},
      {0x4642A, 0x4644E},
      {0x4644E, 0x46464},
      {0x46464, 0x464F8},
      {0x464F8, 0x46504},
      {0x46504, 0x46512},
      {0x46512, 0x4651E},
      {0x4651E, 0x46536},
      {0x46536, 0x465D2},
      {0x465D2, 0x465DC},
      {0x465DC, 0x465E4},
      {0x465E4, 0x46616},
      {0x46616, 0x46646},
      {0x46646, 0x46696},
      {0x46696, 0x466B2},
      {0x466B2, 0x466B8},
      {0x466B8, 0x466D2},
      {0x466D2, 0x466E8},
      {0x466E8, 0x466FE},
      {0x466FE, 0x46714},
      {0x46714, 0x4672A},
      {0x4672A, 0x46740},
      {0x46740, 0x46756},
      {0x46756, 0x46788},
  };
  expect_stretches(stretches);
  // The palette-frame load that the placement and the paste branch to.
  EXPECT_EQ(addr::E_044d6c, 0x44D6Cu);
}

}  // namespace
