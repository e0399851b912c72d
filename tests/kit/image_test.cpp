// The assembled program image against every byte the game's description gives so far, and the region
// table the translator builds.
#include "machine/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game/addresses.h"
#include "tests/kit/image_check.h"
#include "tools/translator/translate.h"

namespace {

// The handler of every statement, operand and destination code as the bytecode's lists give it (0 where a
// code has none): statement codes $00-$D5, then the even operand codes $00-$A4, then the even destination
// codes $00-$3A of the store table and of the add table.
const uint32_t kStatementHandlers[214] = {
    0x42022, 0x42024, 0x42026, 0x42028, 0x4000C, 0x4202C, 0x4203A, 0x4204E, 0x42064, 0x4206C, 0x42076,
    0x42146, 0x42148, 0x4214A, 0x4214C, 0x4214E, 0x42150, 0x42152, 0x421EA, 0x421FC, 0x42210, 0x4222A,
    0x4223C, 0x42250, 0x4226A, 0x4227C, 0x42290, 0x422AA, 0x422BC, 0x422D0, 0x422EA, 0x42314, 0x4231A,
    0x42344, 0x4234C, 0x4234E, 0x424CC, 0x424DC, 0x424F0, 0x42524, 0x42542, 0x44AF8, 0x42558, 0x4217A,
    0x4219C, 0x421C0, 0x44B24, 0x44B58, 0x42086, 0x42090, 0x42100, 0x4210E, 0x45D6A, 0x44B8A, 0x42022,
    0x42022, 0x42948, 0x42976, 0x42940, 0x4292C, 0x42782, 0x42864, 0x44BB4, 0x44BA4, 0x42794, 0x4281E,
    0x4282E, 0x42832, 0x42842, 0x42852, 0x4286E, 0x429B4, 0x42C68, 0x42C92, 0x432A6, 0x43286, 0x4337A,
    0x43394, 0x42B60, 0x42B82, 0x432CA, 0x43F52, 0x43F66, 0x440C6, 0x441AA, 0x441E2, 0x44232, 0x44276,
    0x4428C, 0x44980, 0x44830, 0x44786, 0x44A48, 0x449FC, 0x449D0, 0x4341A, 0x442B0, 0x44BD0, 0x44CB4,
    0x44CAA, 0x44CC4, 0x44CBC, 0x44C9C, 0x44AEC, 0x44CF2, 0x44DC2, 0x44CCC, 0x451BA, 0x45210, 0x452FA,
    0x4527C, 0x44CD8, 0x458E4, 0x458F4, 0x458F8, 0x4590E, 0x45918, 0x4592E, 0x45946, 0x45956, 0x4596E,
    0x45986, 0x459A4, 0x459D2, 0x45A1E, 0x45A4C, 0x45A70, 0x45A86, 0x45A9C, 0x45AAE, 0x45D60, 0x4300A,
    0x45C48, 0x45C6C, 0x45C90, 0x45CB0, 0x45CF4, 0x45D24, 0x45D36, 0x42022, 0x45E32, 0x45E7C, 0x4410A,
    0x44154, 0x433AE, 0x45D42, 0x45D56, 0x4463A, 0x44682, 0x456E0, 0x457D4, 0x45510, 0x454CA, 0x42C60,
    0x42C52, 0x42C5A, 0x4470E, 0x45832, 0x458D0, 0x43026, 0x4302C, 0x458DC, 0x433CE, 0x44000, 0x4403E,
    0x44086, 0x42CD2, 0x42CEA, 0x42D00, 0x42D14, 0x42D42, 0x42D28, 0x456D4, 0x43F6E, 0x42748, 0x42768,
    0x423BE, 0x423AE, 0x42022, 0x42022, 0x42022, 0x42022, 0x42496, 0x42484, 0x424BA, 0x424A8, 0x42350,
    0x45A5E, 0x4509E, 0x44E14, 0x44F10, 0x42384, 0x429C8, 0x42A14, 0x429EE, 0x42A3A, 0x42A74, 0x42B04,
    0x42B3E, 0x43014, 0x42B5C, 0x42B5E, 0x446C8, 0x448D8, 0x44A22, 0x4556E, 0x45562, 0x43078, 0x43034,
    0x450F6, 0x45158, 0x452E8, 0x462D6, 0x45826,
};
const uint32_t kOperandHandlers[83] = {
    0x45EDE, 0x45EE4, 0x45EEC, 0x45EF8, 0x45F06, 0x45F12, 0x45F4A, 0x45F28, 0x45F3A, 0x45F64, 0x45F70,
    0x45F7A, 0x45FAC, 0x45F8E, 0x45F9E, 0x45FC4, 0x45FD8, 0x45FEA, 0x4603C, 0x46006, 0x46022, 0x46060,
    0x46082, 0x460A2, 0x4611E, 0x460CC, 0x460F6, 0x4678C, 0x46792, 0x46798, 0,       0,       0x46788,
    0x461B2, 0x461BA, 0x461C2, 0x461CA, 0x461D4, 0x461E8, 0x461FC, 0x46210, 0x46224, 0x46238, 0x4624C,
    0x46254, 0x4625E, 0x4626C, 0x46278, 0x46280, 0x46284, 0x4628E, 0x462B0, 0x462CA, 0x462CE, 0x462D8,
    0x462EC, 0x462F8, 0x44C5E, 0x462DA, 0x46304, 0x463E0, 0x462E4, 0x463E8, 0x463FC, 0x4642A, 0x4644E,
    0x464F8, 0x46504, 0x46756, 0x466D2, 0x466E8, 0x466FE, 0x46714, 0x4672A, 0x46740, 0x466B2, 0x466B8,
    0x46464, 0x4651E, 0x46512, 0x46536, 0x465D2, 0x465DC,
};
const uint32_t kStoreHandlers[30] = {
    0,       0,       0,       0x4679C, 0x467A8, 0x467B4, 0x467EE, 0x467CA, 0x467DC, 0x46808,
    0x46812, 0x4681C, 0x46850, 0x46830, 0x46840, 0x46868, 0x4687A, 0x4688C, 0x468E0, 0x468A8,
    0x468C4, 0x46904, 0x46924, 0x46944, 0x469C2, 0x4696E, 0x46998, 0x469F4, 0x469F8, 0x46798,
};
const uint32_t kAddHandlers[30] = {
    0,       0,       0,       0x46A0E, 0x46A1A, 0x46A26, 0x46A66, 0x46A42, 0x46A54, 0x46A86,
    0x46A90, 0x46A9A, 0x46AD4, 0x46AB4, 0x46AC4, 0x46AF2, 0x46B04, 0x46B16, 0x46B70, 0x46B38,
    0x46B54, 0x46B9A, 0x46BBA, 0x46BDA, 0x46C5E, 0x46C0A, 0x46C34, 0x469F4, 0x46C96, 0x46798,
};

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
}

TEST(Image, EachDispatchEntryIsItsHandlerLessItsTable) {
  struct Table {
    uint32_t at;
    const uint32_t* handlers;
    uint32_t entries;
  };
  const Table tables[] = {{0x41C12, kStatementHandlers, 214},
                          {0x41DBE, kOperandHandlers, 83},
                          {0x41E64, kStoreHandlers, 30},
                          {0x41EA0, kAddHandlers, 30}};
  for (const Table& t : tables)
    for (uint32_t k = 0; k < t.entries; k++) {
      uint32_t want = t.handlers[k] ? (t.handlers[k] - t.at) & 0xFFFF : 0;
      EXPECT_EQ(image_word(t.at + 2 * k), want) << std::hex << t.at << " entry " << std::dec << k;
    }
}

TEST(Image, DispatchSamplesOfTheBytecode) {
  // Statement code $06 (CALL rel16) is the word at byte offset 12: $4203A - $41C12.
  EXPECT_EQ(image_word(0x41C12 + 12), 0x0428u);
  // Operand code $06 (LVARB) is the word at byte offset 6 of the operand table: $45EF8 - $41DBE.
  EXPECT_EQ(image_word(0x41DBE + 6), 0x413Au);
  // No handler: operand codes $3C and $3E, destination codes $00, $02 and $04 of both tables.
  for (uint32_t a :
       {0x41DBEu + 0x3C, 0x41DBEu + 0x3E, 0x41E64u, 0x41E66u, 0x41E68u, 0x41EA0u, 0x41EA2u, 0x41EA4u})
    EXPECT_EQ(image_word(a), 0u) << std::hex << a;
  // A handler below its table gives a negative offset: NOP $04 at $4000C.
  EXPECT_EQ(image_word(0x41C12 + 8), uint32_t(0x4000C - 0x41C12) & 0xFFFF);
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

// The evaluation stack's 126 words lie zero below its top, and the script divisions sit at the
// addresses a division by zero reports: divs.w d7,d6 ($8DC7) in MOD and in DIV.
TEST(Image, EvaluationStackAndTheScriptDivisions) {
  EXPECT_EQ(addr::g_eval_stack, 0x47FB4u);
  EXPECT_EQ(addr::g_eval_stack_area, 0x47EB8u);
  for (uint32_t a = 0x47EB8; a < 0x47FB4; a++) EXPECT_EQ(image_byte(a), 0u) << std::hex << a;
  EXPECT_EQ(addr::E_046264, 0x46264u);
  EXPECT_EQ(addr::E_046272, 0x46272u);
  EXPECT_EQ(image_word(0x46264), 0x8DC7u);
  EXPECT_EQ(image_word(0x46272), 0x8DC7u);
}

// The built-in direction table: its last index 25, then dx, dy, dz of each entry (the eight directions
// of the x-y plane from +x towards +y, those eight rising, straight up, those eight falling, straight
// down), and a zero pad byte before the facing code.
TEST(Image, BuiltInDirectionTable) {
  const int8_t plane[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  std::vector<uint8_t> want = {25};
  for (int dz : {0, 1, -1}) {
    for (const auto& d : plane) {
      for (int v : {int(d[0]), int(d[1]), dz}) want.push_back(uint8_t(v));
    }
    if (dz != 0) {
      for (int v : {0, 0, dz}) want.push_back(uint8_t(v));
    }
  }
  want.push_back(0);
  ASSERT_EQ(want.size(), 80u);
  EXPECT_EQ(addr::g_builtin_directions, 0x45DE2u);
  EXPECT_EQ(image_bytes(0x45DE2, 80), want);
}

// The result list and the distance list of the collision and search statements lie zero in the data
// hunk, the distances right below the handles and the rectangle list right above them.
TEST(Image, ResultAndDistanceLists) {
  EXPECT_EQ(addr::g_distance_list, 0x47FF8u);
  EXPECT_EQ(addr::g_result_list, 0x483F8u);
  EXPECT_EQ(addr::g_rect_list, 0x485F8u);
  EXPECT_EQ(image_bytes(0x483F8, 512), std::vector<uint8_t>(512, 0));
}

// The world's inner entries: the facings' shared tail and their -1 return inside FACETO, the AHEAD forms'
// ways into the NEAR routines behind their operands, and the other's group walk and box test inside the
// routines before them.
TEST(Image, WorldInnerEntriesLieInsideTheirRoutines) {
  struct Case {
    uint32_t entry, want, routine;
  };
  const Case cases[] = {
      {addr::E_045e62, 0x45E62, 0x45E32}, {addr::E_045e7a, 0x45E7A, 0x45E32},
      {addr::E_0447a2, 0x447A2, 0x44786}, {addr::E_044846, 0x44846, 0x44830},
      {addr::E_0448ee, 0x448EE, 0x448D8}, {addr::E_044996, 0x44996, 0x44980},
      {addr::E_04447a, 0x4447A, 0x44478}, {addr::E_0444b2, 0x444B2, 0x444A6},
  };
  tx_init();
  for (const Case& c : cases) {
    EXPECT_EQ(c.entry, c.want);
    bool inside = false;
    for (int k = 0; k < tx_region_count; k++)
      inside = inside || (tx_regions[k].start == c.routine && c.want < tx_regions[k].end);
    EXPECT_TRUE(inside) << std::hex << c.want;
  }
}

// Every call of the error stop is `jsr $47848.l` with `move.w #number,d0` right before it, so that the
// high word of D0 in the dump is the caller's; between them the calls raise each of the game's numbers.
// The stops for a frame and for a sound that the lookups never test for stand directly after the
// lookups' returns ($4324C's at $43266, $45530's at $45546).
TEST(Image, EveryErrorStopIsCalledWithAWordMoveOfItsNumber) {
  const uint32_t jsr_stop[] = {0x4EB9, addr::R_047848 >> 16, addr::R_047848 & 0xFFFF};
  std::set<uint32_t> numbers;
  tx_init();
  for (int k = 0; k < tx_region_count; k++)
    for (uint32_t a = tx_regions[k].start; a + 6 <= tx_regions[k].end; a += 2) {
      if (image_word(a) != jsr_stop[0] || image_word(a + 2) != jsr_stop[1] ||
          image_word(a + 4) != jsr_stop[2])
        continue;
      EXPECT_EQ(image_word(a - 4), 0x303Cu) << std::hex << a;  // move.w #imm,d0
      numbers.insert(image_word(a - 2));
    }
  EXPECT_EQ(numbers, (std::set<uint32_t>{1, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 22}));
  struct Stop {
    uint32_t rts, number;
  };
  for (const Stop& s : {Stop{0x43266, 15}, Stop{0x45546, 17}}) {
    const std::vector<uint8_t> want = {0x4E, 0x75, 0x30, 0x3C, 0x00, uint8_t(s.number),
                                       0x4E, 0xB9, 0x00, 0x04, 0x78, 0x48};
    EXPECT_EQ(image_bytes(s.rts, want.size()), want) << std::hex << s.rts;
  }
}

// DINDEX of both tables in its 22 bytes: the value pushed, the index group called, the code after the
// group tested without being consumed, a jump to the table's dispatch for every code but a string-array
// kind, which is called instead so that the value word it leaves is dropped. The test lies in the filler
// after OARRS's store handler, whose stretch it keeps. DEFVIEW of a View on the list keeps its anchor
// only when that is not 0.
TEST(Image, DindexJumpsToTheCodeAfterItsGroup) {
  tx_init();
  const Stretch stretches[] = {{0x469C2, 0x469F4}, {0x469F8, 0x46A0E}, {0x46C96, 0x46CAC}};
  expect_stretches(stretches);
  // A bsr.w, beq.w or bra.w at `at`: its displacement word to `to`.
  auto disp = [](uint32_t at, uint32_t to) { return (to - (at + 2)) & 0xFFFF; };
  EXPECT_EQ(addr::E_0469dc, 0x469DCu);
  uint32_t mask = 0;
  for (uint32_t code : {0x0C, 0x18, 0x24, 0x30}) mask |= 1u << (code / 2);  // the string-array kinds
  // move.b (a3),d0; lsr.b #1,d0; move.l #mask,d1; btst d0,d1; rts
  const std::vector<uint32_t> test = {0x1013, 0xE208, 0x223C, mask >> 16, mask & 0xFFFF, 0x0101, 0x4E75};
  for (size_t i = 0; i < test.size(); i++) EXPECT_EQ(image_word(0x469DC + 2 * uint32_t(i)), test[i]) << i;
  EXPECT_EQ(addr::E_042300, 0x42300u);
  EXPECT_EQ(addr::E_042330, 0x42330u);
  for (uint32_t at : {0x469F8u, 0x46C96u}) {
    SCOPED_TRACE(at);
    const uint32_t dispatch = at == 0x469F8 ? 0x42300 : 0x42330;
    // move.w d7,-(a4); bsr.w the group; bsr.w the test; beq.w dispatch; bsr.w dispatch; addq.l #2,a4; rts
    const std::vector<uint32_t> want = {0x3907,
                                        0x6100,
                                        disp(at + 2, 0x46792),
                                        0x6100,
                                        disp(at + 6, 0x469DC),
                                        0x6700,
                                        disp(at + 10, dispatch),
                                        0x6100,
                                        disp(at + 14, dispatch),
                                        0x548C,
                                        0x4E75};
    for (size_t i = 0; i < want.size(); i++) EXPECT_EQ(image_word(at + 2 * uint32_t(i)), want[i]) << i;
  }
  // DEFVIEW: after the unlink, tst.w d1; beq.b to the free list; the anchor read; bne.b to the anchor's
  // box, else on into the free list's move.w g_node_free,d1.
  EXPECT_EQ(image_word(0x42894), 0x4A41u);
  EXPECT_EQ(image_word(0x42896), 0x6700u | (disp(0x42896, 0x428A2) & 0xFF));
  EXPECT_EQ(image_word(0x428A0), 0x6600u | (disp(0x428A0, 0x428CA) & 0xFF));
  EXPECT_EQ(image_word(0x428A2), 0x3239u);
  EXPECT_EQ(image_long(0x428A4), addr::g_node_free);
  EXPECT_EQ(image_word(0x428CA), 0x13B0u);  // move.b mode(a0,d0.w),layer(a1,d1.w)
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
  EXPECT_NE(map.find("$47DAB-$47EAB    256  g_bit_reverse"), std::string::npos) << map;
  EXPECT_NE(map.find("$4ABDA-$4ABDC      2  g_first_word_mask"), std::string::npos) << map;
}

}  // namespace
