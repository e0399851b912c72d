// The program image against what the frame renderer, the draw chains and regions, the drawing wrappers
// and the console, script text and line input, the pen statements and the paste own: their routines at
// their addresses with the inner entries others reach inside them, their initialised data, and their
// globals at their addresses and zero at load.
#include <gtest/gtest.h>

#include "game/addresses.h"
#include "machine/image.h"
#include "tests/kit/image_check.h"

namespace {

const TxRegion* region_at(uint32_t start) {
  for (int k = 0; k < tx_region_count; k++)
    if (tx_regions[k].start == start) return &tx_regions[k];
  return nullptr;
}

TEST(ImageRender, RoutinesStartAtTheirAddresses) {
  tx_init();
  const uint32_t starts[] = {
      // The drawing wrappers, the pens and the console.
      0x40FE8, 0x4100E, 0x4104A, 0x41070, 0x410C2, 0x410EA, 0x41112, 0x41162, 0x4125E, 0x4126C,
      // FONT, TEXTPOS, line input, the print statements, character output, LOCATE, LOCATEX, numbers.
      0x42350, 0x42384, 0x423AE, 0x423BE, 0x423CE, 0x42414, 0x42472, 0x42484, 0x42496, 0x424A8, 0x424BA,
      0x424CC, 0x424DC, 0x424F0, 0x42500, 0x4251C, 0x42524, 0x42542, 0x4256E, 0x426AC,
      // The renderer, its node states, the draw chains and the regions.
      0x43500, 0x43690, 0x4389C, 0x43914, 0x4394A, 0x43966, 0x439B0, 0x439D6, 0x43A92, 0x43AF4, 0x43C00,
      0x43C3C, 0x43C76, 0x43D2A, 0x43E20,
      // The bare return the paste calls, the pen statements and the paste's three routines.
      0x44478, 0x45986, 0x459A4, 0x459D2, 0x45A1E, 0x45A4C, 0x45A5E, 0x45A70, 0x45A86, 0x45A9C, 0x45AAE,
      0x45AC0, 0x45B04};
  for (uint32_t s : starts) EXPECT_NE(region_at(s), nullptr) << std::hex << s;
  EXPECT_EQ(addr::R_043500, 0x43500u);
  EXPECT_EQ(addr::R_044478, 0x44478u);
  EXPECT_EQ(image_word(0x44478), 0x4E75u);  // RTS
}

// The per-View update, the clip window and the region keep their stretches, each up to the next routine.
TEST(ImageRender, TheViewUpdateClipWindowAndRegionKeepTheirStretches) {
  tx_init();
  const Stretch stretches[] = {{0x43690, 0x4389C}, {0x43C76, 0x43D2A}, {0x43E20, 0x43F34}};
  expect_stretches(stretches);
}

// The inner entries: each an instruction start inside the stretch of the routine that holds it.
TEST(ImageRender, InnerEntriesLieInsideTheirRoutines) {
  tx_init();
  const struct {
    uint32_t entry, routine;
  } entries[] = {{addr::E_0435c4, 0x43500}, {addr::E_0436bc, 0x43690}, {addr::E_043886, 0x43690},
                 {addr::E_0438ba, 0x4389C}, {addr::E_0438d0, 0x4389C}, {addr::E_0438ec, 0x4389C},
                 {addr::E_0438fe, 0x4389C}, {addr::E_04396c, 0x43966}, {addr::E_043a3e, 0x439D6},
                 {addr::E_043a56, 0x439D6}, {addr::E_043a84, 0x439D6}, {addr::E_043ee0, 0x43E20}};
  const uint32_t want[] = {0x435C4, 0x436BC, 0x43886, 0x438BA, 0x438D0, 0x438EC,
                           0x438FE, 0x4396C, 0x43A3E, 0x43A56, 0x43A84, 0x43EE0};
  for (size_t i = 0; i < sizeof want / sizeof want[0]; i++) {
    EXPECT_EQ(entries[i].entry, want[i]);
    const TxRegion* r = region_at(entries[i].routine);
    ASSERT_NE(r, nullptr) << std::hex << entries[i].routine;
    EXPECT_GT(entries[i].entry, r->start) << std::hex << want[i];
    EXPECT_LT(entries[i].entry, r->end) << std::hex << want[i];
  }
}

TEST(ImageRender, InitialisedData) {
  // The foreground pen the wrappers last set: 1; the background pen and the mode: 0.
  EXPECT_EQ(addr::g_apen, 0x47AB2u);
  EXPECT_EQ(image_byte(0x47AB2), 1u);
  EXPECT_EQ(image_byte(0x47AB3), 0u);
  EXPECT_EQ(image_byte(0x47AB4), 0u);
  // No glyph font: the first glyph frame $FFFF, everything else 0.
  EXPECT_EQ(addr::g_glyph_font, 0x47C50u);
  EXPECT_EQ(image_word(0x47C50), 0xFFFFu);
  for (uint32_t a = 0x47C52; a < 0x47C5A; a++) EXPECT_EQ(image_byte(a), 0u) << std::hex << a;
  // The whole screen: 0, 0, 319, 199.
  EXPECT_EQ(addr::g_screen_box, 0x47C60u);
  EXPECT_EQ(image_word(0x47C60), 0u);
  EXPECT_EQ(image_word(0x47C62), 0u);
  EXPECT_EQ(image_word(0x47C64), 319u);
  EXPECT_EQ(image_word(0x47C66), 199u);
}

TEST(ImageRender, GlobalsAtTheirAddressesAndZeroAtLoad) {
  const Global globals[] = {
      {addr::g_console_x, 0x47AAE, width::g_console_x, 2},
      {addr::g_console_y, 0x47AB0, width::g_console_y, 2},
      {addr::g_bpen, 0x47AB3, width::g_bpen, 1},
      {addr::g_drmd, 0x47AB4, width::g_drmd, 1},
      {addr::g_console_char, 0x47AC6, width::g_console_char, 1},
      {addr::g_pen, 0x47C48, width::g_pen, 4},
      {addr::g_pen_colors, 0x47C4C, width::g_pen_colors, 3},
      {addr::g_text_mode, 0x47C5B, width::g_text_mode, 1},
      {addr::g_text_cursor, 0x47C6C, width::g_text_cursor, 2},
      {addr::g_paste_offset, 0x47CBC, width::g_paste_offset, 6},
      {addr::g_region_valid, 0x47CCE, width::g_region_valid, 1},
      {addr::g_region, 0x47CD0, width::g_region, 10},
      {addr::g_bbox, 0x47CDE, width::g_bbox, 8},
      {addr::g_clip_window, 0x47CEC, width::g_clip_window, 8},
      {addr::g_clip_nonempty, 0x47CF4, width::g_clip_nonempty, 1},
      {addr::g_rect_list_ptr, 0x47CF8, width::g_rect_list_ptr, 4},
  };
  expect_zero_globals(globals);
  // The rectangle list lies in the zero-filled data hunk, past the image's stored bytes.
  EXPECT_EQ(addr::g_rect_list, 0x485F8u);
  EXPECT_EQ(width::g_rect_list, 400u);
}

}  // namespace
