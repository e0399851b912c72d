// The runtime interface (machine/noxa.h) and boot, over doubles of the chips, the OS and the image.
#include "machine/runtime.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "chips/hw.h"
#include "machine/cpu.h"
#include "machine/image.h"
#include "machine/noxa.h"
#include "os/hle.h"
#include "system/dispatch.h"
#include "tests/doubles/doubles.h"

namespace fs = std::filesystem;

namespace {

// Makes a unique folder under /tmp for one test and removes it with its contents when the object
// goes out of scope; touch makes a one-byte file.
struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/noxa-test-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
  void touch(const std::string& name) { std::ofstream(path / name) << "x"; }
};

// Each test starts from zeroed CPU and chip state, a running machine and an empty error text, with
// the doubles reset.
struct RuntimeTest : ::testing::Test {
  void SetUp() override {
    doubles::reset_chips();
    doubles::reset_os();
    doubles::reset_image();
    memset(&M, 0, sizeof M);
    memset(&H, 0, sizeof H);
    g_stop = 0;
    g_err[0] = 0;
  }
};

// SR is built from the fields: S gives $2000, imask 7 gives $0700 and Z gives $0004, which makes
// $2704.
TEST_F(RuntimeTest, FatalMessageCarriesTheRegisterDump) {
  M.PC = 0x41EE0;
  for (int i = 0; i < 8; i++) {
    M.D[i] = 0x11111111u * uint32_t(i);
    M.A[i] = 0xA0000000u + uint32_t(i);
  }
  M.S = 1;
  M.imask = 7;
  M.Z = 1;
  M.next_event = 999;
  rt_fatal("The game jumped to $%06X, which is not recompiled code.", 0x4ACFE);
  EXPECT_STREQ(g_err,
               "The game jumped to $04ACFE, which is not recompiled code.\n\n"
               "PC=$041EE0 SR=$2704\n"
               "D0-D7 00000000 11111111 22222222 33333333 44444444 55555555 66666666 77777777\n"
               "A0-A7 A0000000 A0000001 A0000002 A0000003 A0000004 A0000005 A0000006 A0000007");
  // next_event drops to 0, so a routine's next event test (cycles >= next_event) returns at once.
  EXPECT_EQ(g_stop, 2);
  EXPECT_EQ(M.next_event, 0);
  EXPECT_STREQ(noxa_error(), g_err);
}

// Key code k sets bit k % 8 of byte k / 8 in the 16-byte matrix, so 69 is byte 8, bit 5. Codes
// outside 0..127 leave the matrix as it was, and noxa_keys_release clears every bit.
TEST_F(RuntimeTest, KeysSetAndClearTheirMatrixBits) {
  noxa_keys_release();
  noxa_key(69, 1);
  EXPECT_EQ(g_keymatrix[8], 1 << 5);
  noxa_key(0, 1);
  noxa_key(127, 1);
  EXPECT_EQ(g_keymatrix[0], 1);
  EXPECT_EQ(g_keymatrix[15], 0x80);
  uint8_t before[16];
  memcpy(before, g_keymatrix, 16);
  noxa_key(200, 1);
  noxa_key(-1, 1);
  noxa_key(128, 0);
  EXPECT_EQ(memcmp(before, g_keymatrix, 16), 0);
  noxa_key(69, 0);
  EXPECT_EQ(g_keymatrix[8], 0);
  noxa_keys_release();
  for (uint8_t b : g_keymatrix) EXPECT_EQ(b, 0);
}

// Each call gives an absolute position, and the counters in joy0dat advance by the change since
// the last call: x in the low byte, y in the high byte, each wrapping alone. From (10,5) to (4,5),
// x moves by -6, so $0A - 6 = $04.
TEST_F(RuntimeTest, MouseCountersAdvanceByTheirDeltasAndWrapSeparately) {
  noxa_mouse(10, 5, 0);
  EXPECT_EQ(H.joy0dat, 0x050A);
  noxa_mouse(4, 5, 1);
  EXPECT_EQ(H.joy0dat, 0x0504);
  EXPECT_EQ(H.mouse_buttons, 1);
  EXPECT_EQ(H.mouse_x, 4);
  noxa_mouse(304, 5, 0);  // +300: the low byte advances by 44 and never carries into the high byte
  EXPECT_EQ(H.joy0dat, 0x0530);
  noxa_mouse(304, 4, 0);  // y - 1 wraps the high byte only
  EXPECT_EQ(H.joy0dat, 0x0430);
  // The full int range computes without overflow.
  noxa_mouse(INT32_MIN, INT32_MAX, 3);
  noxa_mouse(INT32_MAX, INT32_MIN, 3);
  EXPECT_EQ(H.mouse_x, INT32_MAX);
  EXPECT_EQ(H.mouse_y, INT32_MIN);
}

// Each of the four low bits alone sets one pattern in the high or low byte of joy1dat, and bit $10
// is fire. Bits 1 and 4 together give $0200, bits 2 and 8 give $0002, and $3F gives both of these
// plus fire.
TEST_F(RuntimeTest, JoystickBitsBecomeQuadratureLines) {
  struct Case {
    JoyBits bits;
    uint16_t joy1dat;
    int fire;
  };
  const Case cases[] = {{1, 0x0100, 0}, {2, 0x0001, 0},  {4, 0x0300, 0},    {8, 0x0003, 0}, {0x10, 0, 1},
                        {5, 0x0200, 0}, {10, 0x0002, 0}, {0x3F, 0x0202, 1}, {0, 0, 0}};
  for (const auto& c : cases) {
    noxa_joystick(c.bits);
    EXPECT_EQ(H.joy1dat, c.joy1dat) << c.bits;
    EXPECT_EQ(H.joy_fire, c.fire) << c.bits;
  }
}

// MAIN.CO is found in all capitals or all lower case but not in mixed case, and it must be a file.
// A missing folder or a 1,200-character path answers 0.
TEST_F(RuntimeTest, DataFolderNeedsMainCoAsAFile) {
  TempDir upper, lower, mixed, none, dir;
  upper.touch("MAIN.CO");
  lower.touch("main.co");
  mixed.touch("Main.co");
  fs::create_directory(dir.path / "MAIN.CO");
  EXPECT_EQ(noxa_is_data_dir(upper.path.c_str()), 1);
  EXPECT_EQ(noxa_is_data_dir(lower.path.c_str()), 1);
  EXPECT_EQ(noxa_is_data_dir(mixed.path.c_str()), 0);
  EXPECT_EQ(noxa_is_data_dir(none.path.c_str()), 0);
  EXPECT_EQ(noxa_is_data_dir(dir.path.c_str()), 0);
  EXPECT_EQ(noxa_is_data_dir("/nonexistent/folder"), 0);
  std::string too_long(1200, 'a');
  EXPECT_EQ(noxa_is_data_dir(too_long.c_str()), 0);
}

TEST_F(RuntimeTest, BootWithoutTheGameFilesChangesNothing) {
  TempDir none;
  char msg[600];
  g_ram[0x40000] = 0x77;
  int r = noxa_boot(none.path.c_str(), "/tmp", msg, sizeof msg);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(std::string(msg),
            "The folder \"" + none.path.string() + "\" does not hold the game's files (MAIN.CO not found).");
  // A refused boot must not clear RAM or reset a chip, so the machine stays as it was.
  EXPECT_EQ(g_ram[0x40000], 0x77);
  EXPECT_TRUE(doubles::calls.empty());
  // A short buffer gets a cut, terminated message.
  char small[8];
  memset(small, 'z', sizeof small);
  // The 8-byte buffer holds 7 characters plus the terminator.
  EXPECT_EQ(noxa_boot(none.path.c_str(), "/tmp", small, sizeof small), 1);
  EXPECT_STREQ(small, "The fol");
}

// Boot zeroes RAM, copies the image's TX_IMAGE_SIZE bytes to $40000, marks the three chip pages
// and clears the registers and cycle count. It then resets the custom chips, the CIAs and Paula in
// that order, calls hle_boot and builds the index.
TEST_F(RuntimeTest, BootPreparesTheMachine) {
  TempDir game;
  game.touch("MAIN.CO");
  memset(g_ram, 0xEE, sizeof g_ram);
  memset(g_keymatrix, 0, sizeof g_keymatrix);
  M.cycles = 12345;
  M.D[3] = 99;
  g_stop = 2;
  strcpy(g_err, "old");
  doubles::set_regions({{0x40008, 0x4000C, [] {}}});
  char msg[600] = "";
  ASSERT_EQ(noxa_boot(game.path.c_str(), "/saves/here", msg, sizeof msg), 0);
  EXPECT_STREQ(g_datadir, game.path.c_str());
  EXPECT_STREQ(g_savedir, "/saves/here");
  EXPECT_EQ(g_ram[0], 0);
  EXPECT_EQ(g_ram[0x3FFFF], 0);
  EXPECT_EQ(g_ram[0x40000], 0x12);  // the image's first byte
  EXPECT_EQ(g_ram[0x40000 + TX_IMAGE_SIZE - 1], 0x34);
  EXPECT_EQ(g_ram[0x40000 + TX_IMAGE_SIZE], 0);
  EXPECT_EQ(g_ram[0xFFFFFF + 16], 0);  // the spare bytes too
  for (int p = 0; p < 256; p++) EXPECT_EQ(g_iopage[p], p == 0xBF || p == 0xDC || p == 0xDF) << p;
  EXPECT_EQ(M.cycles, 0);
  EXPECT_EQ(M.D[3], 0u);
  EXPECT_EQ(M.next_event, 0);
  EXPECT_EQ(M.PC, 0x40008u);  // from hle_boot
  EXPECT_EQ(g_stop, 0);
  EXPECT_STREQ(noxa_error(), "");
  EXPECT_EQ(doubles::calls, (std::vector<std::string>{"custom_reset", "cia_reset", "paula_reset"}));
  EXPECT_EQ(doubles::os_calls, std::vector<std::string>{"hle_boot"});
  ASSERT_NE(g_index, nullptr);
  // The region $40008–$4000C covers index entries 0 and 1 only.
  EXPECT_EQ(g_index[0], 1);
  EXPECT_EQ(g_index[1], 1);
  EXPECT_EQ(g_index[2], 0);
}

// Boot connects the chips' frame end to the OS emulation's per-frame work, which the chips cannot name.
TEST_F(RuntimeTest, BootInstallsTheOsFrameWorkAsTheChipsFrameHook) {
  TempDir game;
  game.touch("MAIN.CO");
  char msg[600];
  ASSERT_EQ(doubles::frame_hook, nullptr);
  ASSERT_EQ(noxa_boot(game.path.c_str(), "/tmp", msg, sizeof msg), 0) << msg;
  // The hook is hle_frame itself, and calling it reaches the OS double's frame count.
  ASSERT_EQ(doubles::frame_hook, &hle_frame);
  doubles::frame_hook();
  EXPECT_EQ(doubles::frames_seen, 1);
}

// A folder path that does not fit the machine's 1,024-byte copy is never cut into another folder's path,
// and the game never runs without a save folder: a long or missing save folder is refused with a message,
// as is a long game folder.
TEST_F(RuntimeTest, LongFolderPathsAreNeverCut) {
  TempDir game;
  game.touch("MAIN.CO");
  char msg[600];
  // 1,023 characters plus the terminator fill the 1,024-byte copy.
  std::string save(1023, 's');
  ASSERT_EQ(noxa_boot(game.path.c_str(), save.c_str(), msg, sizeof msg), 0);
  EXPECT_EQ(std::string(g_savedir), save);  // 1,023 characters still fit

  // 1,024 characters: refused before anything of the machine changes.
  save += 's';
  g_ram[0x40000] = 0x77;
  doubles::calls.clear();
  ASSERT_EQ(noxa_boot(game.path.c_str(), save.c_str(), msg, sizeof msg), 1);
  // A message longer than the buffer is cut to sizeof msg - 1 characters, while a 1,200-byte
  // buffer gets it whole.
  EXPECT_EQ(std::string(msg), ("The save folder's path is too long: " + save).substr(0, sizeof msg - 1));
  char whole[1200];
  ASSERT_EQ(noxa_boot(game.path.c_str(), save.c_str(), whole, sizeof whole), 1);
  EXPECT_EQ(std::string(whole), "The save folder's path is too long: " + save);
  EXPECT_EQ(g_ram[0x40000], 0x77);
  EXPECT_TRUE(doubles::calls.empty());
  EXPECT_EQ(std::string(g_savedir), save.substr(0, 1023));  // the last boot's folder, untouched

  // No save folder at all.
  for (const char* none : {"", static_cast<const char*>(nullptr)}) {
    ASSERT_EQ(noxa_boot(game.path.c_str(), none, msg, sizeof msg), 1);
    EXPECT_STREQ(msg, "The game has no save folder.");
  }
  EXPECT_EQ(g_ram[0x40000], 0x77);

  // A game folder of 1,030 characters: MAIN.CO opens through the 1,100-byte buffer, yet its path does not
  // fit the machine's copy.
  fs::path deep = game.path;
  // Builds a path of exactly 1,030 characters from parts of at most 200. From length s each step
  // adds 1 + min(200, 1030 - s - 1), where the 1 is the separator.
  while (deep.string().size() < 1030)
    deep /= std::string(std::min<size_t>(200, 1030 - deep.string().size() - 1), 'd');
  fs::create_directories(deep);
  std::ofstream(deep / "MAIN.CO") << "x";
  ASSERT_EQ(noxa_is_data_dir(deep.c_str()), 1);
  char long_msg[2000];
  EXPECT_EQ(noxa_boot(deep.c_str(), "/tmp", long_msg, sizeof long_msg), 1);
  // The game folder is refused with the not-found message, even though it holds MAIN.CO.
  EXPECT_TRUE(std::string(long_msg).ends_with("does not hold the game's files (MAIN.CO not found)."));
}

// Put in place of calloc through g_index_calloc, so the index allocation fails.
void* failing_calloc(size_t, size_t) { return nullptr; }

TEST_F(RuntimeTest, BootThatRunsOutOfMemoryLeavesAMachineThatDoesNotRun) {
  TempDir game;
  game.touch("MAIN.CO");
  char msg[600];
  g_index_calloc = failing_calloc;
  int r = noxa_boot(game.path.c_str(), "/tmp", msg, sizeof msg);
  // Restored before the checks, so later boots here and in other tests allocate normally.
  g_index_calloc = calloc;
  EXPECT_EQ(r, 1);
  EXPECT_STREQ(msg, "Out of memory.");
  EXPECT_EQ(g_index, nullptr);
  // With no index the machine does not run, and no service step happens.
  EXPECT_EQ(noxa_run_frame(), 0);
  EXPECT_TRUE(doubles::syncs.empty());
  // A later boot that succeeds runs again.
  doubles::set_regions({});
  ASSERT_EQ(noxa_boot(game.path.c_str(), "/tmp", msg, sizeof msg), 0);
  EXPECT_NE(g_index, nullptr);
}

TEST_F(RuntimeTest, PictureAndAudio) {
  g_shown->width = 320;
  g_shown->height = 200;
  g_shown->pixels[0] = 0x00FF00;
  int w = 0, h = 0;
  // noxa_picture answers the shown picture's pixels and size, and it accepts null for the size
  // pointers.
  const uint32_t* p = noxa_picture(&w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 200);
  EXPECT_EQ(p[0], 0x00FF00u);
  EXPECT_NE(noxa_picture(nullptr, nullptr), nullptr);

  // The audio double holds three frames. A count of zero or less copies nothing, a count of 2
  // copies the first two, and asking for 4 then gets only the one left.
  doubles::audio = {1, 2, 3};
  StereoFrame out[4] = {9, 9, 9, 9};
  EXPECT_EQ(noxa_audio(out, 0), 0);
  EXPECT_EQ(noxa_audio(out, -5), 0);
  EXPECT_EQ(out[0], 9u);
  EXPECT_EQ(noxa_audio(out, 2), 2);
  EXPECT_EQ(out[1], 2u);
  EXPECT_EQ(noxa_audio(out, 4), 1);
  EXPECT_EQ(out[0], 3u);
}

}  // namespace
