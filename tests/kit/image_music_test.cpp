// The program image against what the music sequencer owns: its per-channel tables, the song command
// table and the note periods with their values, the running flags, the pause copy, the channel dispatch
// table and the player record zero at load, and its routines and inner entries at their addresses.
#include <gtest/gtest.h>

#include "game/addresses.h"
#include "machine/image.h"
#include "tests/kit/image_check.h"

namespace {

// Periods of notes 22-86 in twelve-tone equal temperament around note 69 = 358, as the game has them
// (entry 39 holds 2225).
const uint16_t kMiddle[65] = {5404, 5104, 4816, 4544, 4288, 4048, 3824, 3608, 3404, 3214, 3034, 2864, 2703,
                              2551, 2408, 2273, 2145, 2225, 1911, 1804, 1703, 1607, 1517, 1432, 1351, 1276,
                              1204, 1136, 1072, 1012, 956,  902,  851,  804,  758,  716,  676,  638,  602,
                              568,  536,  506,  478,  451,  426,  402,  379,  358,  338,  319,  301,  284,
                              268,  253,  239,  226,  213,  201,  190,  179,  169,  159,  150,  142,  134};

TEST(ImageMusic, TheNotePeriods) {
  EXPECT_EQ(addr::g_note_periods, 0x497DEu);
  EXPECT_EQ(width::g_note_periods, 256u);
  for (uint32_t n = 0; n < 128; n++) {
    uint16_t want = n < 22 ? 5728 : n > 86 ? 127 : kMiddle[n - 22];
    EXPECT_EQ(image_word(0x497DE + 2 * n), want) << n;
  }
  // The octaves of the middle: entry 57 = 716 and entry 45 = 1432, twice 358.
  EXPECT_EQ(image_word(0x497DE + 2 * 57), 2u * 358);
  EXPECT_EQ(image_word(0x497DE + 2 * 45), 4u * 358);
}

TEST(ImageMusic, ThePerChannelTablesAndTheCommandTable) {
  struct Table {
    uint32_t at, want_at, width;
    std::vector<uint32_t> words;  // each of `size` bytes
    int size;
  };
  const Table tables[] = {
      {addr::g_song_commands, 0x49620, width::g_song_commands, {0x495FC, 0x49710, 0x49630, 0x49654}, 4},
      {addr::g_music_int_off, 0x496C8, width::g_music_int_off, {0x0080, 0x0100, 0x0200}, 2},
      {addr::g_music_transposes, 0x496CE, width::g_music_transposes, {0, 0, 0}, 4},
      {addr::g_music_samples, 0x496DA, width::g_music_samples, {0, 0, 0}, 4},
      {addr::g_music_irq_entries, 0x496E6, width::g_music_irq_entries, {0x49518, 0x49520, 0x49528}, 4},
      {addr::g_music_dma_off, 0x496F2, width::g_music_dma_off, {0x0001, 0x0002, 0x0004}, 2},
      {addr::g_music_dma_on, 0x496F8, width::g_music_dma_on, {0x8201, 0x8202, 0x8204}, 2},
      {addr::g_music_int_on, 0x496FE, width::g_music_int_on, {0x8080, 0x8100, 0x8200}, 2},
      {addr::g_music_oneshot_handlers,
       0x49704,
       width::g_music_oneshot_handlers,
       {0x49918, 0x49980, 0x499E8},
       4},
      {addr::g_music_sustain_handlers,
       0x497D2,
       width::g_music_sustain_handlers,
       {0x498DE, 0x49946, 0x499AE},
       4},
  };
  for (const Table& t : tables) {
    SCOPED_TRACE(t.want_at);
    EXPECT_EQ(t.at, t.want_at);
    EXPECT_EQ(t.width, t.words.size() * t.size);
    for (size_t i = 0; i < t.words.size(); i++) {
      uint32_t a = t.want_at + uint32_t(i * t.size);
      EXPECT_EQ(t.size == 4 ? image_long(a) : image_word(a), t.words[i]) << i;
    }
  }
}

TEST(ImageMusic, FlagsAndRecordsAtTheirAddressesAndZeroAtLoad) {
  const Global globals[] = {
      {addr::g_channel3_running, 0x49450, width::g_channel3_running, 1},
      {addr::g_sequencer_running, 0x49451, width::g_sequencer_running, 1},
      {addr::g_pause_copy, 0x49494, width::g_pause_copy, 2},
      {addr::g_audio_irq_table, 0x49518, width::g_audio_irq_table, 32},
      {addr::g_music_player, 0x49A3C, width::g_music_player, 34},
  };
  expect_zero_globals(globals);
}

TEST(ImageMusic, RoutinesWhereTheGameReachesThem) {
  tx_init();
  const uint32_t starts[] = {
      0x454CA, 0x45510, 0x456D4, 0x456E0, 0x457D4,                                      // statements
      0x49180, 0x491A8, 0x491BA, 0x491CE, 0x491E0, 0x491EE,                             // interface
      0x49220, 0x49290, 0x49390, 0x49452, 0x49496, 0x49538, 0x49578, 0x49590,           // player
      0x495FC, 0x49630, 0x49654, 0x49710,                                               // commands
      0x498DE, 0x49918, 0x49932, 0x49946, 0x49980, 0x4999A, 0x499AE, 0x499E8, 0x49A02,  // channels
      0x49A16, 0x49A3A};
  for (uint32_t s : starts) {
    bool found = false;
    for (int k = 0; k < tx_region_count; k++) found |= tx_regions[k].start == s;
    EXPECT_TRUE(found) << std::hex << s;
  }
  // The inner entries: the reading loop, the delay path and the channel handlers' return point.
  EXPECT_EQ(addr::E_0495c6, 0x495C6u);
  EXPECT_EQ(addr::E_04960a, 0x4960Au);
  EXPECT_EQ(addr::E_049504, 0x49504u);
  // The start of a type-3 song is a lone RTS right before the player's record.
  EXPECT_EQ(image_word(0x49A3A), 0x4E75u);
  EXPECT_EQ(addr::R_049a3a + 2, addr::g_music_player);
  // Stage C runs on into the tick.
  EXPECT_EQ(addr::R_049578 + 24, addr::R_049590);
}

}  // namespace
