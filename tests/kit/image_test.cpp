// The assembled program image against every byte the game's description gives so far, and the region
// table the translator builds.
#include "machine/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/addresses.h"
#include "tools/translator/translate.h"

namespace {

uint32_t image_byte(uint32_t addr) { return tx_image[addr - TX_IMAGE_BASE]; }
uint32_t image_word(uint32_t addr) { return image_byte(addr) << 8 | image_byte(addr + 1); }
uint32_t image_long(uint32_t addr) { return image_word(addr) << 16 | image_word(addr + 2); }

TEST(Image, SegmentHeadersChainTheSixHunks) {
  tx_init();
  // {address of the segment's size long, size, link}
  struct Golden {
    uint32_t at, size, link;
  };
  const Golden golden[] = {
      {0x40000, 0x7854, 0x00011E17},  // link points at $4785C
      {0x47858, 0x03E0, 0x00011F0F},  // $47C3C
      {0x47C38, 0x0274, 0x00011FAD},  // $47EB4
      {0x47EB0, 0x101C, 0x000123B5},  // $48ED4
      {0x48ED0, 0x0B90, 0x00012699},  // $49A64
      {0x49A60, 0x12A0, 0x00000000},
  };
  for (const auto& g : golden) {
    EXPECT_EQ(image_long(g.at), g.size) << std::hex << g.at;
    EXPECT_EQ(image_long(g.at + 4), g.link) << std::hex << g.at;
  }
  const TxHunk hunks[] = {{0x40008, 0x784C, 0}, {0x47860, 0x03D8, 1}, {0x47C40, 0x026C, 0},
                          {0x47EB8, 0x1014, 0}, {0x48ED8, 0x0B88, 0}, {0x49A68, 0x1298, 0}};
  ASSERT_EQ(tx_hunk_count, 6);
  for (int k = 0; k < 6; k++) {
    EXPECT_EQ(tx_hunks[k].start, hunks[k].start) << k;
    EXPECT_EQ(tx_hunks[k].size, hunks[k].size) << k;
    EXPECT_EQ(tx_hunks[k].flag, hunks[k].flag) << k;
  }
  EXPECT_EQ(tx_hunks[5].start + tx_hunks[5].size, 0x4AD00u);
  // The pads between segments are zero.
  for (uint32_t a : {0x47854u, 0x47EACu, 0x48ECCu}) EXPECT_EQ(image_long(a), 0u) << std::hex << a;
}

TEST(Image, TheFirstRoutinesAreTheirInstructions) {
  // bra.w $41ee0 at $40008: $6000 and the displacement from $4000A.
  EXPECT_EQ(image_long(0x40008), 0x60000000u | (0x41EE0 - 0x4000A));
  // The key wait: jsr $41310.l; tst.b d0; beq.b $41144; movem.l d0,-(a7); jsr $41310.l; tst.b d0;
  // bne.b $41152; movem.l (a7)+,d0; rts. Encoded by hand: the branch bytes count from the word after.
  const uint16_t key_wait[] = {
      0x4EB9, 0x0004, 0x1310, 0x4A00, 0x6700 | uint8_t(0x41144 - 0x4114E), 0x48E7, 0x8000,
      0x4EB9, 0x0004, 0x1310, 0x4A00, 0x6600 | uint8_t(0x41152 - 0x4115C), 0x4CDF, 0x0001,
      0x4E75};
  for (size_t k = 0; k < std::size(key_wait); k++)
    EXPECT_EQ(image_word(0x41144 + 2 * uint32_t(k)), key_wait[k]) << std::hex << 0x41144 + 2 * k;
}

TEST(Image, DispatchTablesLieBackToBack) {
  EXPECT_EQ(addr::statement_table, 0x41C12u);
  EXPECT_EQ(addr::operand_table, 0x41C12u + 214 * 2);
  EXPECT_EQ(addr::operand_table, 0x41DBEu);
  EXPECT_EQ(addr::store_table, 0x41E64u);
  EXPECT_EQ(addr::add_table, 0x41EA0u);
  // No handler is written yet: every entry is 0, up to the entry code at $41EDC.
  for (uint32_t a = 0x41C12; a < 0x41EDC; a++) EXPECT_EQ(image_byte(a), 0u) << std::hex << a;
}

TEST(Image, TheRegionTableIsSound) {
  tx_init();
  const TxRegion* first = tx_regions;
  tx_init();
  EXPECT_EQ(tx_regions, first);
  std::vector<txl::RegionBounds> bounds;
  for (int k = 0; k < tx_region_count; k++)
    bounds.push_back({tx_regions[k].start, tx_regions[k].end, tx_regions[k].routine != nullptr});
  EXPECT_TRUE(txl::check_regions(bounds).empty());
  ASSERT_GE(tx_region_count, 2);
  EXPECT_EQ(tx_regions[0].start, 0x40008u);
  EXPECT_EQ(tx_regions[0].end, 0x4000Cu);
  EXPECT_EQ(tx_regions[0].routine, &R_040008);
  std::printf("[ translated routines: %d of 578 ]\n", tx_region_count);
  EXPECT_LE(tx_region_count, 578);
}

// The start-up texts and records, the copper template, the noise volumes, the key map, the palette and
// the main file's name, byte for byte as the game's description gives them.
std::vector<uint8_t> image_bytes(uint32_t addr, size_t n) {
  std::vector<uint8_t> v;
  for (size_t k = 0; k < n; k++) v.push_back(uint8_t(image_byte(addr + uint32_t(k))));
  return v;
}
std::vector<uint8_t> text(const char* s) { return std::vector<uint8_t>(s, s + strlen(s) + 1); }
std::vector<uint8_t> words(std::initializer_list<uint16_t> w) {
  std::vector<uint8_t> v;
  for (uint16_t x : w) {
    v.push_back(uint8_t(x >> 8));
    v.push_back(uint8_t(x));
  }
  return v;
}

TEST(Image, StartUpTextsAndRecords) {
  const struct {
    uint32_t at;
    const char* s;
  } texts[] = {{0x40302, "erreur openlib"},
               {0x40311, "Not enough memory.Please disconnect"},
               {0x40335, "the external drive and reboot."},
               {0x40354, "dos.library"},
               {0x40360, "graphics.library"},
               {0x40371, "intuition.library"},
               {0x40421, "keyboard.device"},
               {0x409A0, "BLANC.SND"},
               {0x40C92, "MAIN.AO"}};
  for (const auto& t : texts) EXPECT_EQ(image_bytes(t.at, strlen(t.s) + 1), text(t.s)) << t.s;
  EXPECT_EQ(image_word(0x40C9A), 0u);  // the two zero bytes after the main file's name
  EXPECT_EQ(addr::main_file_name, 0x40C92u);
  EXPECT_EQ(addr::new_screen, 0x47968u);
  EXPECT_EQ(addr::new_window, 0x4798Cu);
  EXPECT_EQ(addr::g_game_screen, 0x479AAu);

  // NewScreen: 0, 0, 320 x 200 x 4, pens 1 and 0, ViewModes 3, custom screen, no font, title, gadgets
  // or bitmap.
  std::vector<uint8_t> ns = words({0, 0, 320, 200, 4, 0x0100, 3, 0x000F, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(image_bytes(0x47968, 32), ns);
  // NewWindow: 0, 0, 320 x 200, pens 1 and 0, no IDCMP, flags $11A00, no gadget, checkmark or title,
  // the Screen field (0 until OpenScreen), no bitmap, limits 150 x 50 to 320 x 200, custom screen.
  std::vector<uint8_t> nw = words({0, 0, 320, 200, 0x0100, 0, 0, 0x0001, 0x1A00, 0,   0,   0,
                                   0, 0, 0,   0,   0,      0, 0, 150,    50,     320, 200, 0x000F});
  EXPECT_EQ(image_bytes(0x4798C, 48), nw);
}

TEST(Image, CopperTemplate) {
  std::vector<uint8_t> want =
      words({0xE0, 0,    0xE2, 0,    0xE4,  0, 0xE6,  0, 0xE8,  0,      0xEA, 0,
             0xEC, 0,    0xEE, 0,    0xF0,  0, 0xF2,  0, 0x8E,  0x2981, 0x90, 0xF1C1,
             0x92, 0x38, 0x94, 0xD0, 0x108, 0, 0x10A, 0, 0x100, 0x5200, 0x9A, 0x8010});
  for (int n = 0; n < 32; n++) {
    // Even colours black; odd ones $F00, $0F0, $00F in turn.
    const uint16_t odd[] = {0xF00, 0x0F0, 0x00F};
    std::vector<uint8_t> mv = words({uint16_t(0x180 + 2 * n), uint16_t(n % 2 ? odd[(n - 1) / 2 % 3] : 0)});
    want.insert(want.end(), mv.begin(), mv.end());
  }
  std::vector<uint8_t> end = words({0xFFFF, 0xFFFE});
  want.insert(want.end(), end.begin(), end.end());
  ASSERT_EQ(want.size(), 204u);
  EXPECT_EQ(image_bytes(0x4072C, 204), want);
}

TEST(Image, NoiseVolumesKeyMapAndPalette) {
  const std::vector<uint8_t> volumes = {0, 1, 1, 1, 1, 1, 1,  1,  2,  2,  2,  2,  3,  3,  3,  3,
                                        4, 4, 5, 6, 7, 9, 12, 16, 20, 25, 30, 38, 48, 53, 60, 64};
  EXPECT_EQ(image_bytes(0x40B3C, 32), volumes);
  const std::vector<uint8_t> keymap = {
      0x60, 0x26, 0x20, 0x22, 0x27, 0x28, 0x20, 0x20, 0x21, 0x20, 0x20, 0x29, 0x2D, 0x5C, 0,    0x30,
      0x71, 0x77, 0x65, 0x72, 0x74, 0x79, 0x75, 0x69, 0x6F, 0x70, 0,    0x24, 0,    0x31, 0x32, 0x33,
      0x61, 0x73, 0x64, 0x66, 0x67, 0x68, 0x6A, 0x6B, 0x6C, 0x3B, 0x25, 0x0D, 0,    0x34, 0x35, 0x36,
      0x3C, 0x7A, 0x78, 0x63, 0x76, 0x62, 0x6E, 0x6D, 0x2C, 0x2E, 0x2F, 0,    0x2E, 0x37, 0x38, 0x39,
      0x20, 0x08, 0x09, 0x0D, 0x0D, 0x1B, 0x7F, 0,    0,    0,    0x2D, 0,    0xC8, 0xD0, 0xCD, 0xCB,
      0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0,    0,    0,    0,    0,    0xE2};
  EXPECT_EQ(image_bytes(0x47AC8, 96), keymap);
  EXPECT_EQ(addr::g_keymap, 0x47AC8u);
  std::vector<uint8_t> palette =
      words({0x000, 0xE00, 0x0C0, 0x00E, 0x00A, 0xA40, 0x0A0, 0xCCC, 0xAAA, 0x444, 0x0EE,
             0x0AA, 0xE0E, 0xA0A, 0xAA0, 0x000, 0xEEE, 0xE00, 0x0C0, 0x00E, 0x00A, 0xA40,
             0x0A0, 0xCCC, 0xAAA, 0x444, 0x0EE, 0x0AA, 0xE0E, 0xA0A, 0xAA0, 0x000});
  EXPECT_EQ(image_bytes(0x47B38, 64), palette);
  EXPECT_EQ(image_bytes(0x47B78, 128), std::vector<uint8_t>(128, 0));  // target and black
}

TEST(Image, RegionChecksCatchBadTables) {
  auto r = [](uint32_t s, uint32_t e) { return txl::RegionBounds{s, e, true}; };
  struct Case {
    std::vector<txl::RegionBounds> regions;
    bool sound;
  };
  const Case cases[] = {
      {{r(0x40008, 0x4000C), r(0x4000C, 0x40010), r(0x4ACF0, 0x4ACFE)}, true},
      {{r(0x4000A, 0x4000C)}, false},                       // does not start at $40008
      {{r(0x40008, 0x4000D)}, false},                       // odd
      {{r(0x40008, 0x40010), r(0x4000C, 0x40020)}, false},  // overlap
      {{r(0x40008, 0x40010), r(0x40010, 0x40010)}, false},  // empty
      {{r(0x40008, 0x40010), r(0x4ACF0, 0x4AD00)}, false},  // past the code
      {{r(0x40008, 0x40010), r(0x40000, 0x40004)}, false},  // not ascending
      {{{0x40008, 0x40010, false}}, false},                 // no routine
  };
  for (const auto& c : cases) EXPECT_EQ(txl::check_regions(c.regions).empty(), c.sound);
}

TEST(Image, AddressMapListsEveryBlock) {
  std::string map = tx_address_map();
  EXPECT_NE(map.find("$40000-$40008      8  segment header"), std::string::npos) << map;
  EXPECT_NE(map.find("$40008-$4000C      4  R_040008"), std::string::npos) << map;
  EXPECT_NE(map.find("$41C12-$41DBE    428  statement_table"), std::string::npos) << map;
  EXPECT_NE(map.find("$41EA0-$41EDC     60  add_table"), std::string::npos) << map;
  EXPECT_NE(map.find("$47D0E-$47D1A     12  g_string_buffers"), std::string::npos) << map;
  EXPECT_NE(map.find("$4072C-$407F8    204  copper_template"), std::string::npos) << map;
  EXPECT_NE(map.find("$47968-$47988     32  new_screen"), std::string::npos) << map;
  EXPECT_NE(map.find("$47AC8-$47B28     96  g_keymap"), std::string::npos) << map;
  EXPECT_NE(map.find("$48788-$487C8     64  g_voices"), std::string::npos) << map;
}

}  // namespace
