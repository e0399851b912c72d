// The program image against the bytes the dos wrappers and the file layer own: the noise file's name,
// the save-disk prompt's lines, the drive names, the InfoData record and the globals, each at its address.
#include <gtest/gtest.h>

#include <string>

#include "game/addresses.h"
#include "machine/image.h"
#include "tests/kit/image_check.h"

namespace {

// The NUL-terminated text at addr, exactly: its bytes, then the NUL.
void expect_text(uint32_t addr, const std::string& text) {
  for (size_t i = 0; i < text.size(); i++)
    EXPECT_EQ(image_byte(addr + uint32_t(i)), uint8_t(text[i])) << std::hex << addr << "+" << i;
  EXPECT_EQ(image_byte(addr + uint32_t(text.size())), 0u) << std::hex << addr << ": no NUL";
}

TEST(ImageDos, TextsAndDriveNames) {
  expect_text(0x409A0, "BLANC.SND");
  expect_text(0x41732, "Please, unprotect the disk, then  ");
  expect_text(0x41755, "press RETURN.                     ");
  expect_text(0x41778, "Please wait...                    ");
  expect_text(0x4179B, std::string(34, ' '));
  expect_text(0x418F2, "DF0:");
  expect_text(0x418F7, "DF1:");
  expect_text(0x418FC, "DH0:");
  EXPECT_EQ(addr::blanc_snd_name, 0x409A0u);
  EXPECT_EQ(addr::drive_df0, 0x418F2u);
}

// The InfoData record lies on a long-word boundary right after the drive names, zero at load.
TEST(ImageDos, TheInfoDataRecordIsZeroAtLoad) {
  EXPECT_EQ(addr::g_drive_info, 0x41904u);
  EXPECT_EQ(width::g_drive_info, 36u);
  for (uint32_t a = 0x41901; a < 0x41928; a++) EXPECT_EQ(image_byte(a), 0u) << std::hex << a;
}

TEST(ImageDos, GlobalsAtTheirAddressesAndZeroAtLoad) {
  const Global globals[] = {
      {addr::g_front_planes, 0x4786C, width::g_front_planes, 4},
      {addr::g_mask_buffer, 0x47904, width::g_mask_buffer, 4},
      {addr::g_dos_base, 0x47930, width::g_dos_base, 4},
      {addr::g_drive_lock, 0x47AA6, width::g_drive_lock, 4},
      {addr::g_write_flag, 0x47AAA, width::g_write_flag, 1},
      {addr::g_tick_count, 0x47AAC, width::g_tick_count, 2},
      {addr::g_file_handle, 0x47C68, width::g_file_handle, 4},
  };
  expect_zero_globals(globals);
}

}  // namespace
