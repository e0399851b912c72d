#include "game/image.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/regions.h"
#include "machine/image.h"

namespace {

uint32_t image_long(uint32_t addr) {
  const uint8_t* p = tx_image + (addr - TX_IMAGE_BASE);
  return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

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
  EXPECT_EQ(tx_hunk_count, 6);
  EXPECT_EQ(tx_hunks[5].start + tx_hunks[5].size, 0x4AD00u);
}

TEST(Image, BuildingIsOnceAndTheTablesAreSound) {
  tx_init();
  const TxRegion* first = tx_regions;
  tx_init();
  EXPECT_EQ(tx_regions, first);
  EXPECT_TRUE(check_regions({tx_regions, size_t(tx_region_count)}).empty());
  ASSERT_GE(tx_region_count, 2);
  EXPECT_EQ(tx_regions[0].start, 0x40008u);
  std::printf("[ translated routines: %d of %d ]\n", tx_region_count, TX_ROUTINES_TOTAL);
  EXPECT_LE(tx_region_count, TX_ROUTINES_TOTAL);
}

TEST(Image, BlocksMustFitOneHunkAndNotOverlap) {
  static const TxHunk hunks[] = {{0x40008, 0x784C, 0}, {0x47860, 0x03D8, 1}, {0x47C40, 0x026C, 0},
                                 {0x47EB8, 0x1014, 0}, {0x48ED8, 0x0B88, 0}, {0x49A68, 0x1298, 0}};
  static uint8_t image[TX_IMAGE_SIZE];
  struct Case {
    std::vector<DataBlock> blocks;
    size_t problems;
  };
  std::vector<Case> cases = {
      {{{0x47C5B, Bytes().b(1).v, "a byte"}, {0x47D0E, Bytes().l(0x487C8).v, "a pointer"}}, 0},
      {{{0x47852, Bytes().l(1).v, "across the end of hunk 0"}}, 1},  // $47852-$47856 past $47854
      {{{0x47854, Bytes().w(1).v, "in the padding"}}, 1},
      {{{0x4ACFE, Bytes().l(1).v, "past the image"}}, 1},
      {{{0x41000, Bytes().l(1).v, "first"}, {0x41002, Bytes().l(2).v, "second"}}, 1},
      {{{0x41000, Bytes().l(7).v, "first", true}, {0x41000, Bytes().w(0).v, "second", true}}, 0},
      {{{0x41000, Bytes().l(7).v, "first", true}, {0x41002, Bytes().w(8).v, "second", true}}, 1},
      {{{0x41000, Bytes().l(7).v, "first", true}, {0x41000, Bytes().w(0).v, "undeclared"}}, 1},
  };
  for (auto& c : cases) {
    auto problems = build_image(c.blocks, hunks, image);
    EXPECT_EQ(problems.size(), c.problems)
        << c.blocks[0].name << (problems.empty() ? "" : ": " + problems[0]);
  }
  // Bytes land big-endian at their address; the rest is zero.
  std::vector<DataBlock> blocks = {{0x47C40, Bytes().w(0xABCD).str("ok").v, "text"}};
  ASSERT_TRUE(build_image(blocks, hunks, image).empty());
  EXPECT_EQ(image[0x7C40], 0xAB);
  EXPECT_EQ(image[0x7C41], 0xCD);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(image + 0x7C42)), "ok");
  EXPECT_EQ(image[0x7C3F], 0);
}

TEST(Image, HunkTableMustChainOnEightByteBoundaries) {
  static uint8_t image[TX_IMAGE_SIZE];
  const TxHunk gap[] = {{0x40008, 0x784C, 0}, {0x47868, 0x3490, 0}};
  EXPECT_FALSE(build_image({}, gap, image).empty());
}

TEST(Image, DispatchTablesAreOffsetsFromTheirStart) {
  std::vector<std::string> problems;
  DispatchTable t{
      "operand_table", 0x41DBE, 83, 2, {{0x00, 0x4A000}, {0x3A, 0x41DC0}, {0xA4, 0x3E000}, {0x3B, 0x41DC0}}};
  // $4A000 is out of reach of a 16-bit offset from $41DBE; $3E000 is not code; $3B is no operand code.
  DataBlock b = dispatch_block(t, problems);
  EXPECT_EQ(b.addr, 0x41DBEu);
  ASSERT_EQ(b.bytes.size(), 166u);
  EXPECT_EQ(b.bytes[0x3A], 0x00);
  EXPECT_EQ(b.bytes[0x3B], 0x02);  // $41DC0 - $41DBE
  EXPECT_EQ(problems.size(), 3u);

  problems.clear();
  DispatchTable s{
      "statement_table",
      0x41C12,
      214,
      1,
      {{0x04, 0x4000C}, {0x00, 0x41C00}, {0xD5, 0x41C14}, {0xD6, 0x41C14}, {0x04, 0x4000C}, {1, 0x41C13}}};
  b = dispatch_block(s, problems);
  ASSERT_EQ(b.bytes.size(), 428u);
  // $4000C - $41C12 = -$1C06 = $E3FA
  EXPECT_EQ(b.bytes[8], 0xE3);
  EXPECT_EQ(b.bytes[9], 0xFA);
  EXPECT_EQ(b.bytes[0], 0xFF);  // $41C00 - $41C12 = -$12
  EXPECT_EQ(b.bytes[1], 0xEE);
  EXPECT_EQ(b.bytes[0xD5 * 2 + 1], 0x02);
  // code $D6 does not exist, $04 is named twice, $41C13 is odd
  EXPECT_EQ(problems.size(), 3u);
}

TEST(Image, RegionChecksCatchBadTables) {
  auto r = [](uint32_t s, uint32_t e) { return TxRegion{s, e, [] {}}; };
  struct Case {
    std::vector<TxRegion> regions;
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
  };
  for (const auto& c : cases) EXPECT_EQ(check_regions(c.regions).empty(), c.sound);
}

TEST(Image, AddressMapListsEveryBlock) {
  std::string map = tx_address_map();
  EXPECT_NE(map.find("$40000-$40008      8  segment header"), std::string::npos) << map;
  EXPECT_NE(map.find("statement_table"), std::string::npos);
  EXPECT_NE(map.find("$41EA0-$41EDC     60  add_table"), std::string::npos) << map;
}

}  // namespace
