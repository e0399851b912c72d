// The program image against what the sound effects own: the sample rates' period table, the instrument
// table, the sound request's fields, each at its address and zero at load, and the routines of the
// effect statements, the voice allocator, the sound lookup, the sample statements and the sample player
// where the game's code and the dispatch tables expect them.
#include <gtest/gtest.h>

#include "game/addresses.h"
#include "machine/image.h"
#include "tests/kit/image_check.h"

namespace {

TEST(ImageSound, ThePeriodOfEachSampleRate) {
  const uint16_t periods[20] = {3580, 3580, 1790, 1193, 895, 716, 596, 511, 447, 397,
                                358,  325,  298,  275,  255, 238, 210, 198, 188, 179};
  EXPECT_EQ(addr::g_effect_periods, 0x48F6Au);
  EXPECT_EQ(width::g_effect_periods, 40u);
  for (uint32_t i = 0; i < 20; i++) EXPECT_EQ(image_word(0x48F6A + 2 * i), periods[i]) << i;
}

TEST(ImageSound, GlobalsAtTheirAddressesAndZeroAtLoad) {
  const Global globals[] = {
      {addr::g_instruments, 0x455D4, width::g_instruments, 256},
      {addr::g_request_priority, 0x47D5E, width::g_request_priority, 1},
      {addr::g_request_mode, 0x47D5F, width::g_request_mode, 1},
      {addr::g_request_ticks, 0x47D60, width::g_request_ticks, 2},
      {addr::g_request_pitch, 0x47D62, width::g_request_pitch, 2},
      {addr::g_request_pitch_step, 0x47D64, width::g_request_pitch_step, 2},
      {addr::g_request_volume, 0x47D66, width::g_request_volume, 1},
      {addr::g_request_volume_step, 0x47D68, width::g_request_volume_step, 2},
      {addr::g_request_owner, 0x47D6A, width::g_request_owner, 2},
      {addr::g_request_rate, 0x47D9F, width::g_request_rate, 1},
      {addr::g_request_repeats, 0x47DA0, width::g_request_repeats, 2},
      {addr::g_request_data, 0x47DA2, width::g_request_data, 4},
      {addr::g_request_length, 0x47DA6, width::g_request_length, 4},
  };
  expect_zero_globals(globals);
}

TEST(ImageSound, RoutinesWhereTheGameReachesThem) {
  tx_init();
  // Statement handlers, the allocator, the lookup with its inner entry, and the sample player.
  const uint32_t starts[] = {0x451BA, 0x45210, 0x4527C, 0x452FA, 0x45366, 0x45526, 0x45530,
                             0x45562, 0x4556E, 0x45826, 0x45832, 0x458D0, 0x458DC, 0x48ED8,
                             0x48F92, 0x4905A, 0x49092, 0x4910C, 0x4913C};
  for (uint32_t s : starts) {
    bool found = false;
    for (int k = 0; k < tx_region_count; k++) found |= tx_regions[k].start == s;
    EXPECT_TRUE(found) << std::hex << s;
  }
  EXPECT_EQ(addr::E_045554, 0x45554u);
  // The sound set-up puts the level-4 handler into vector $70: move.l #$00049092,$70.
  EXPECT_EQ(addr::R_049092, 0x49092u);
  // The instrument table lies between the instrument statements and MUSICG's handler at $456D4.
  EXPECT_EQ(addr::g_instruments + width::g_instruments, 0x456D4u);
  // The period table ends where the channel programming begins.
  EXPECT_EQ(addr::g_effect_periods + width::g_effect_periods, addr::R_048f92);
}

}  // namespace
