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

// The sprite drawer's table of reversed bytes at $47DAB, an odd address: entry i is i with its eight bits
// in reverse order ($01 gives $80, $0F gives $F0). The drawer's word masks at $4ABDA and $4ABDC are zero.
TEST(Image, BitReverseTableAndWordMasks) {
  EXPECT_EQ(addr::g_bit_reverse, 0x47DABu);
  EXPECT_EQ(image_byte(0x47DAB + 0x01), 0x80u);
  EXPECT_EQ(image_byte(0x47DAB + 0x0F), 0xF0u);
  for (uint32_t i = 0; i < 256; i++) {
    uint32_t reversed = 0;
    for (int bit = 0; bit < 8; bit++)
      if (i >> bit & 1) reversed |= 0x80u >> bit;
    EXPECT_EQ(image_byte(0x47DAB + i), reversed) << i;
  }
  EXPECT_EQ(addr::g_first_word_mask, 0x4ABDAu);
  EXPECT_EQ(addr::g_last_word_mask, 0x4ABDCu);
  EXPECT_EQ(image_long(0x4ABDA), 0u);
}

// The drawing back end's routines start where the game's other code calls and branches to them; the
// flush's row blits are an entry inside the copy's region, and the sprite drawer's region is the last,
// ending at $4ACFE.
TEST(Image, DrawingRoutinesLieAtTheirAddresses) {
  tx_init();
  const uint32_t starts[] = {0x49A6A, 0x49D48, 0x49E32, 0x49F48, 0x4A306, 0x4A410, 0x4A66A, 0x4AA18, 0x4ABDE};
  for (uint32_t a : starts) {
    bool found = false;
    for (int k = 0; k < tx_region_count; k++) found = found || tx_regions[k].start == a;
    EXPECT_TRUE(found) << std::hex << a;
  }
  EXPECT_EQ(addr::E_049bcc, 0x49BCCu);
  for (int k = 0; k < tx_region_count; k++) {
    if (tx_regions[k].start == 0x49A6A) { EXPECT_GT(tx_regions[k].end, 0x49BCCu); }
  }
  EXPECT_EQ(tx_regions[tx_region_count - 1].start, 0x4ABDEu);
  EXPECT_EQ(tx_regions[tx_region_count - 1].end, 0x4ACFEu);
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
  EXPECT_NE(map.find("$47DAB-$47EAB    256  g_bit_reverse"), std::string::npos) << map;
  EXPECT_NE(map.find("$4ABDA-$4ABDC      2  g_first_word_mask"), std::string::npos) << map;
}

}  // namespace
