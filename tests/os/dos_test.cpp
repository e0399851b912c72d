// dos.library: the file calls over the game folder and the save folder, copy-on-write, and the names
// that must never lead out of the two folders.
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <vector>

#include "tests/os/dos_fixture.h"

namespace {
using namespace os_test;

using dos_calls::BUF;
using dos_calls::close;
using dos_calls::delete_file;
using dos_calls::FAIL;
using dos_calls::lock;
using dos_calls::open;
using dos_calls::pattern;
using dos_calls::read;
using dos_calls::read_text;
using dos_calls::seek;
using dos_calls::write;
using dos_calls::write_text;
// Library base for the entry points the dos_calls helpers do not wrap: UnLock (90), Info (114) and
// IoErr (132) below.
constexpr uint32_t DOS = dos_calls::DOS;

TEST_F(DosTest, OpenFindsAGameFileThroughCaseCorrection) {
  write_file(game / "main.co", "MAINDATA");
  // Mode 1005 opens an existing file only; the game folder holds main.co in lower case, and case
  // correction still finds it.
  uint32_t h = open("DF0:MAIN.CO", 1005);
  // Handles are slot numbers from 256 up; the first open takes the lowest, 256.
  ASSERT_EQ(h, 256u);
  ASSERT_NE(dos_file(h), nullptr);
  // A file found in the game folder starts with cow_pending 1: it has not yet been copied to the
  // save folder.
  EXPECT_EQ(dos_file(h)->cow_pending, 1);
  // The name is kept as the game wrote it, device and case included, not as it was found on disk.
  EXPECT_STREQ(dos_file(h)->name, "DF0:MAIN.CO");
  EXPECT_EQ(read_text(h, 100), "MAINDATA");
  EXPECT_EQ(read_text(h, 100), "");  // the end of the file
  // Back at RETURN_ADDR means the library call returned to its caller normally.
  EXPECT_EQ(M.PC, RETURN_ADDR);
}

TEST_F(DosTest, DevicePrefixesAndNames) {
  write_file(game / "MAIN.CO", "x");
  struct Case {
    const char* name;
    bool opens;
  };
  // Device prefixes match in any case. DF0:, SYS: and a bare colon name the game disk, and so does
  // no prefix at all. Other devices are refused. A device with nothing after it names the folder,
  // and a folder is no file.
  const Case cases[] = {
      {"MAIN.CO", true},      {"DF0:MAIN.CO", true}, {"df0:main.co", true},  {"SYS:MAIN.CO", true},
      {"sYs:MAIN.CO", true},  {":MAIN.CO", true},    {"DF1:MAIN.CO", false}, {"DH0:MAIN.CO", false},
      {"RAM:MAIN.CO", false}, {"DF0:NOPE", false},   {"DF0:", false},        {"", false},
      {"DF0:/MAIN.CO", true},
  };
  for (const Case& c : cases) {
    uint32_t h = open(c.name, 1005);
    EXPECT_EQ(h != 0, c.opens) << c.name;
    if (h) close(h);
  }
  // A prefix of more than 31 characters is invalid whatever it says.
  EXPECT_EQ(open(std::string(33, 'S') + ":MAIN.CO", 1005), 0u);
  // Also refused in mode 1006, so an over-long prefix creates nothing in the save folder.
  EXPECT_EQ(open(std::string(32, 'D') + ":MAIN.CO", 1006), 0u);
}

TEST_F(DosTest, NewFileGoesToTheSaveFolderAndIsFoundAgain) {
  // The save folder is made only when a save is first created.
  EXPECT_FALSE(fs::exists(saves));
  uint32_t h = open("sys:SAVE1", 1006);
  ASSERT_EQ(h, 256u);
  // A file created in the save folder is already the copy, so no copy is pending.
  EXPECT_EQ(dos_file(h)->cow_pending, 0);
  EXPECT_TRUE(fs::is_regular_file(saves / "SAVE1"));
  EXPECT_EQ(write_text(h, "hello"), 5u);
  EXPECT_EQ(close(h), FAIL);
  // The written bytes are in the host file once the handle is closed.
  EXPECT_EQ(read_file(saves / "SAVE1"), "hello");
  // The other case and the other device prefix still reach SAVE1. Mode 1004 on a save opens it
  // directly, with no copy.
  h = open("DF0:save1", 1004);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(dos_file(h)->cow_pending, 0);
  EXPECT_EQ(read_text(h, 10), "hello");
  // After reading all five bytes the position is 5, so this write appends.
  EXPECT_EQ(write_text(h, "!"), 1u);  // read and write on the same stream
  close(h);
  EXPECT_EQ(read_file(saves / "SAVE1"), "hello!");
}

TEST_F(DosTest, NewFileEmptiesAnExistingSave) {
  write_file(saves / "SAVE2", "old contents");
  // Mode 1006 on an existing save empties it rather than opening a new file beside it.
  uint32_t h = open("SAVE2", 1006);
  ASSERT_NE(h, 0u);
  close(h);
  EXPECT_EQ(read_file(saves / "SAVE2"), "");
}

TEST_F(DosTest, NewFileCreatesTheFoldersOnTheWay) {
  // Mode 1006 makes the missing folders slots and one inside the save folder.
  uint32_t h = open("SYS:slots/one/SAVE", 1006);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(write_text(h, "abc"), 3u);
  close(h);
  EXPECT_EQ(read_file(saves / "slots" / "one" / "SAVE"), "abc");
}

TEST_F(DosTest, EmptyNamesNeverOpen) {
  // A name with no last component never opens, whether it is read or created.
  EXPECT_EQ(open("", 1006), 0u);
  EXPECT_EQ(open("SYS:", 1006), 0u);
  EXPECT_EQ(open("", 1004), 0u);  // the game folder itself is no file
  EXPECT_EQ(open("DF0:", 1005), 0u);
}

TEST_F(DosTest, CopyOnWriteLeavesTheGameFolderUntouched) {
  const std::string original = pattern(5000);
  write_file(game / "DATA.BIN", original);
  write_file(game / "MAIN.CO", "m");
  auto before = snapshot(game);
  uint32_t h = open("DF0:DATA.BIN", 1004);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(dos_file(h)->cow_pending, 1);
  // Seek answers the position before the seek; mode -1 counts from the start.
  EXPECT_EQ(seek(h, 100, -1), 0u);
  // This first write copies all 5000 bytes into the save folder, then overwrites bytes 100 to 109
  // in the copy.
  EXPECT_EQ(write_text(h, "0123456789"), 10u);
  EXPECT_EQ(dos_file(h)->cow_pending, 0);
  // 100 + 10 = 110, the position after the write.
  EXPECT_EQ(seek(h, 0, 0), 110u);
  close(h);
  std::string expect = original;
  expect.replace(100, 10, "0123456789");
  EXPECT_EQ(read_file(saves / "DATA.BIN"), expect);
  EXPECT_EQ(snapshot(game), before);
  // Nothing else is left in the save folder (no temporary file).
  EXPECT_EQ(snapshot(saves).size(), 1u);
  // From now on the copy hides the game-folder file.
  h = open("DATA.BIN", 1005);
  // The save-folder copy is found before the game file, so no copy is pending.
  EXPECT_EQ(dos_file(h)->cow_pending, 0);
  EXPECT_EQ(seek(h, 100, -1), 0u);
  EXPECT_EQ(read_text(h, 10), "0123456789");
  close(h);
}

TEST_F(DosTest, SecondHandleOnAGameFileUsesTheExistingCopy) {
  write_file(game / "SCORES", std::string(20, '.'));
  auto before = snapshot(game);
  uint32_t a = open("SCORES", 1004);
  // The second handle opens while the first still has its copy pending; a differs from b only in
  // name case and prefix.
  uint32_t b = open("DF0:scores", 1004);
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(write_text(a, "AAAA"), 4u);
  EXPECT_EQ(seek(b, 10, -1), 0u);
  // b writes into the copy that a's write made, not into a fresh copy of the original. That is why
  // both "AAAA" at 0 and "BBBB" at 10 survive in the 20 dots.
  EXPECT_EQ(write_text(b, "BBBB"), 4u);
  EXPECT_EQ(seek(b, 0, 0), 14u);
  close(a);
  close(b);
  EXPECT_EQ(read_file(saves / "SCORES"), "AAAA......BBBB......");
  EXPECT_EQ(snapshot(game), before);
}

TEST_F(DosTest, FailedCopyAnswersMinusOneAndKeepsTheOriginal) {
  write_file(game / "LEVEL.DAT", "level data");
  auto before = snapshot(game);
  uint32_t h = open("LEVEL.DAT", 1004);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(read_text(h, 3), "lev");
  // Something that is not a file stands where the copy would go.
  fs::create_directories(saves / "LEVEL.DAT");
  EXPECT_EQ(write_text(h, "XY"), FAIL);
  // The handle stays on the read-only game stream with the copy still pending, and the position
  // stays at 3.
  EXPECT_EQ(dos_file(h)->cow_pending, 1);
  EXPECT_EQ(seek(h, 0, 0), 3u);  // the read-only stream where it was
  EXPECT_EQ(read_text(h, 2), "el");
  fs::remove(saves / "LEVEL.DAT");
  // The next write tries the copy again.
  EXPECT_EQ(write_text(h, "XY"), 2u);
  close(h);
  // After reading "lev" and "el" the position is 5, so "XY" replaces " d" in "level data".
  EXPECT_EQ(read_file(saves / "LEVEL.DAT"), "levelXYata");
  EXPECT_EQ(snapshot(game), before);
}

TEST_F(DosTest, FailedCopyIntoABlockedFolderLeavesNoTemporaryFile) {
  write_file(game / "sub" / "F", "0123");
  auto before = snapshot(game);
  // The copy needs a folder named sub, but a file stands there, so the folder cannot be made.
  write_file(saves / "sub", "a file where the folder would be");
  uint32_t h = open("sub/F", 1004);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(write_text(h, "Z"), FAIL);
  // The only entry is the blocking file; the failed copy left nothing behind.
  EXPECT_EQ(snapshot(saves).size(), 1u);
  // The failed write did not move the position, so reading starts at 0.
  EXPECT_EQ(read_text(h, 4), "0123");
  fs::remove(saves / "sub");
  // Reading four bytes left the position at 4, which seek answers while moving to 1.
  EXPECT_EQ(seek(h, 1, -1), 4u);
  EXPECT_EQ(write_text(h, "Z"), 1u);  // the folder is created as needed
  close(h);
  // The retried write copies "0123" and puts Z at position 1.
  EXPECT_EQ(read_file(saves / "sub" / "F"), "0Z23");
  EXPECT_EQ(snapshot(game), before);
}

TEST_F(DosTest, NamesWithDotComponentsNeverLeaveTheFolders) {
  write_file(root / "victim", "outside");
  write_file(game / "MAIN.CO", "m");
  write_file(saves / "inner" / "x", "s");
  auto game_before = snapshot(game);
  // Every name holds a "." or ".." component somewhere, after any device prefix or leading slash.
  // The last one would reach an existing save if it were followed.
  const char* names[] = {
      "../victim", "DF0:../victim", "SYS:../victim",           ":../victim",           "..",
      ".",         "./MAIN.CO",     "DF0:./MAIN.CO",           "inner/../../victim",   "SYS:inner/./x",
      "inner/..",  "/../victim",    "DF0:a/b/../../../victim", "SYS:../saves/inner/x",
  };
  for (const char* name : names) {
    // All five calls must refuse each name, so that none of them reads, creates, copies or removes
    // anything outside the two folders.
    EXPECT_EQ(open(name, 1006), 0u) << name;
    EXPECT_EQ(open(name, 1005), 0u) << name;
    EXPECT_EQ(open(name, 1004), 0u) << name;
    EXPECT_EQ(lock(name), 0u) << name;
    EXPECT_EQ(delete_file(name), 0u) << name;
  }
  EXPECT_EQ(read_file(root / "victim"), "outside");
  EXPECT_EQ(read_file(saves / "inner" / "x"), "s");
  EXPECT_EQ(snapshot(game), game_before);
  // Nothing was created beside the two folders, not even by mode 1006.
  EXPECT_EQ(entries(root), (std::vector<std::string>{"game", "saves", "victim"}));
}

TEST_F(DosTest, NamesThatOnlyLookLikeDotsAreOrdinary) {
  // Only whole "." or ".." components are refused; dots within a longer component are plain
  // letters.
  for (const char* name : {"SYS:...", "SYS:..x", "SYS:.hidden", "SYS:a./b"}) {
    uint32_t h = open(name, 1006);
    EXPECT_NE(h, 0u) << name;
    close(h);
  }
  EXPECT_TRUE(fs::exists(saves / "..."));
  EXPECT_TRUE(fs::exists(saves / "..x"));
  // The folder "a." is made on the way like any other folder.
  EXPECT_TRUE(fs::exists(saves / "a." / "b"));
}

TEST_F(DosTest, OnlyRegularFilesOpen) {
  fs::create_directory(game / "DIR");
  ASSERT_EQ(mkfifo((game / "PIPE").c_str(), 0644), 0);
  fs::create_directories(saves / "SAVEDIR");
  ASSERT_EQ(mkfifo((saves / "SAVEPIPE").c_str(), 0644), 0);
  EXPECT_EQ(open("DIR", 1005), 0u);
  // A fifo is refused before it is opened; opening it for reading would block until a writer came.
  EXPECT_EQ(open("PIPE", 1005), 0u);  // never waits for a writer
  EXPECT_EQ(open("PIPE", 1004), 0u);
  EXPECT_EQ(open("SAVEDIR", 1004), 0u);
  EXPECT_EQ(open("SAVEDIR", 1006), 0u);
  EXPECT_EQ(open("SAVEPIPE", 1006), 0u);  // never waits for a reader
  EXPECT_EQ(open("SAVEPIPE", 1004), 0u);
  // The refused 1006 opens did not replace the fifo or the folder with an empty file.
  EXPECT_TRUE(fs::is_fifo(saves / "SAVEPIPE"));
  EXPECT_TRUE(fs::is_directory(saves / "SAVEDIR"));
}

TEST_F(DosTest, AtMostSixteenFilesAreOpen) {
  write_file(game / "F", "f");
  std::vector<uint32_t> handles;
  // Sixteen slots, 256 to 271; a seventeenth open answers 0.
  for (int i = 0; i < 16; i++) handles.push_back(open("F", 1005));
  for (int i = 0; i < 16; i++) EXPECT_EQ(handles[size_t(i)], 256u + uint32_t(i));
  EXPECT_EQ(open("F", 1005), 0u);
  close(260);
  EXPECT_EQ(open("F", 1005), 260u);  // the lowest free slot
}

TEST_F(DosTest, SeekAnswersThePositionBeforeTheSeek) {
  write_file(game / "F", pattern(5000));
  uint32_t h = open("F", 1005);
  EXPECT_EQ(seek(h, 100, -1), 0u);
  // Mode 1 counts from the end and mode 0 from the current position. This call answers 100, the
  // position the last seek reached.
  EXPECT_EQ(seek(h, 0, 1), 100u);  // to the end
  EXPECT_EQ(seek(h, 0, -1), 5000u);
  // The previous call moved the position back to 0; -10 from the end is 4990.
  EXPECT_EQ(seek(h, -10, 1), 0u);   // ten before the end
  EXPECT_EQ(seek(h, 5, 0), 4990u);  // from the current position
  EXPECT_EQ(seek(h, 0, 0), 4995u);
  // The position becomes 6000, beyond the 5000 bytes, so the read below answers no bytes.
  EXPECT_EQ(seek(h, 6000, -1), 4995u);  // past the end is no error
  EXPECT_EQ(read_text(h, 10), "");
  EXPECT_EQ(seek(h, -1, -1), FAIL);  // before the start
  // 300 lies outside the slot range, while 257 lies inside it but is not open.
  EXPECT_EQ(seek(300, 0, 0), FAIL);
  EXPECT_EQ(seek(257, 0, 0), FAIL);
}

TEST_F(DosTest, InvalidHandles) {
  write_file(game / "F", "f");
  EXPECT_EQ(close(300), FAIL);
  EXPECT_EQ(close(256), FAIL);
  EXPECT_EQ(read(256, BUF, 10), FAIL);
  EXPECT_EQ(write(256, BUF, 10), FAIL);
  // 0 is below the first slot and 272 is one past the last.
  EXPECT_EQ(read(0, BUF, 10), FAIL);
  EXPECT_EQ(read(272, BUF, 10), FAIL);
  uint32_t h = open("F", 1005);
  // Close answers FAIL for an open handle just as it did for the invalid ones above; only the
  // failed read after it shows that the slot was freed.
  EXPECT_EQ(close(h), FAIL);
  EXPECT_EQ(read(h, BUF, 10), FAIL);  // closed
}

TEST_F(DosTest, ReadAndWriteStopAtTheEndOfTheAddressSpace) {
  write_file(game / "F", pattern(100));
  g_ram[0x1000000] = 0x55;
  uint32_t h = open("F", 1005);
  // Guest memory is 24 bits wide, so 0x1000000 - 0xFFFFF0 = 16 bytes fit. The read stops there; it
  // neither wraps to address 0 nor touches the byte at 0x1000000.
  EXPECT_EQ(read(h, 0xFFFFF0, 100), 16u);
  EXPECT_EQ(g_ram[0xFFFFF0], uint8_t(pattern(1)[0]));
  EXPECT_EQ(g_ram[0x1000000], 0x55);
  EXPECT_EQ(g_ram[0], 0);
  close(h);
  h = open("SYS:OUT", 1006);
  memset(g_ram + 0xFFFFF8, 'q', 8);
  // Likewise only the 8 bytes up to the end of guest memory are written.
  EXPECT_EQ(write(h, 0xFFFFF8, 100), 8u);
  EXPECT_EQ(write(h, 0x5FFFFF8, 4), 4u);  // only the low 24 bits of the address count
  close(h);
  // 8 + 4 = 12 bytes were written in all.
  EXPECT_EQ(read_file(saves / "OUT"), std::string(12, 'q'));
}

TEST_F(DosTest, ReadOfAHugeLengthReadsTheFile) {
  write_file(game / "F", pattern(300));
  uint32_t h = open("F", 1005);
  // A length of 0xFFFFFFFF does not overflow against the address; the read stops at the end of the
  // 300-byte file.
  EXPECT_EQ(read(h, 0x100000, 0xFFFFFFFF), 300u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(g_ram + 0x100000), 300), pattern(300));
}

TEST_F(DosTest, DeleteFileRemovesOnlySaves) {
  write_file(game / "MAIN.CO", "m");
  write_file(saves / "SAVE1", "s");
  // Deleting an existing save answers FAIL and removes the file, found here through case
  // correction.
  EXPECT_EQ(delete_file("DF0:save1"), FAIL);
  EXPECT_FALSE(fs::exists(saves / "SAVE1"));
  // An answer of 0 goes with nothing removed: a missing save, a game-folder file, another device
  // or the bare disk.
  EXPECT_EQ(delete_file("DF0:SAVE1"), 0u);  // already gone
  EXPECT_EQ(delete_file("MAIN.CO"), 0u);    // only in the game folder
  EXPECT_TRUE(fs::exists(game / "MAIN.CO"));
  write_file(saves / "X", "s");
  EXPECT_EQ(delete_file("DF1:X"), 0u);
  EXPECT_EQ(delete_file("SYS:"), 0u);
  EXPECT_TRUE(fs::exists(saves / "X"));
}

TEST_F(DosTest, LockAnswersForDisksAndFilesThatExist) {
  write_file(game / "main.co", "m");
  write_file(saves / "SAVE1", "s");
  struct Case {
    const char* name;
    uint32_t lock;
  };
  // A lock of 512 answers for the disk itself and 513 for a file found in either folder. 0 answers
  // for a missing file or another device.
  const Case cases[] = {
      {"DF0:", 512},        {"SYS:", 512},    {":", 512},         {"", 512},       {"DF1:", 0},
      {"DF0:MAIN.CO", 513}, {"main.co", 513}, {"SYS:save1", 513}, {"DF0:NOPE", 0}, {"DH0:SAVE1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(lock(c.name), c.lock) << c.name;
  M.D[0] = 0x777;
  M.D[1] = 513;
  call(DOS, 90);  // UnLock
  // UnLock leaves D0 as it was.
  EXPECT_EQ(M.D[0], 0x777u);
}

TEST_F(DosTest, InfoDescribesAValidatedDiskInUse) {
  // The 0xEE bytes guard the area just before and just after the nine longwords that Info writes.
  memset(g_ram + 0x41900, 0xEE, 0x30);
  M.D[1] = 512;
  M.D[2] = 0x41904;
  call(DOS, 114);
  EXPECT_EQ(M.D[0], FAIL);
  EXPECT_EQ(peek_l(0x41900), 0xEEEEEEEEu);
  const uint32_t expect[9] = {0, 0, 82, 1758, 5, 488, 0x444F5300, 0, 1};
  // Info writes exactly nine longwords (36 bytes) from the address in D2.
  for (uint32_t i = 0; i < 9; i++) EXPECT_EQ(peek_l(0x41904 + 4 * i), expect[i]) << i;
  EXPECT_EQ(peek_l(0x41928), 0xEEEEEEEEu);
}

TEST_F(DosTest, InfoWrapsAtTheEndOfTheAddressSpace) {
  g_ram[0x1000000] = 0x55;
  M.D[2] = 0xFFFFF0;
  call(DOS, 114);
  // Unlike read and write, Info wraps at 24 bits: longword 2 lands at 0xFFFFF8, and longword 6 at
  // 0x1000008, which wraps to 0x000008.
  EXPECT_EQ(peek_l(0xFFFFF8), 82u);
  EXPECT_EQ(peek_l(0xFFFFFC), 1758u);
  EXPECT_EQ(peek_l(0x000008), 0x444F5300u);
  EXPECT_EQ(peek_l(0x000010), 1u);
  EXPECT_EQ(g_ram[0x1000000], 0x55);
  EXPECT_EQ(peek_l(0x000014), 0xF00006u);  // the vector after the 36 bytes
}

TEST_F(DosTest, IoErrAnswersZero) {
  M.D[0] = 5;
  call(DOS, 132);
  // IoErr answers 0 whatever D0 held before.
  EXPECT_EQ(M.D[0], 0u);
}

TEST_F(DosTest, LongNamesAreCutTo255Characters) {
  std::string name = "SYS:" + std::string(300, 'a');
  uint32_t h = open(name, 1006);
  ASSERT_NE(h, 0u);
  // 300 characters plus the 4-character prefix are cut to 255 in the stored name.
  EXPECT_EQ(strlen(dos_file(h)->name), 255u);
  close(h);
  // The host file gets the 251 characters left after "SYS:".
  EXPECT_TRUE(fs::exists(saves / std::string(251, 'a')));
}

TEST_F(DosTest, BootClosesEveryFile) {
  write_file(game / "F", "f");
  uint32_t h = open("F", 1005);
  ASSERT_NE(h, 0u);
  hle_boot();
  // After hle_boot the slot is empty, and the next open starts again at 256.
  EXPECT_EQ(dos_file(h), nullptr);
  EXPECT_EQ(open("F", 1005), 256u);
}

}  // namespace
