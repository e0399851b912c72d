// Amiga names onto host paths: devices, case correction, and the save folder before the game folder.
#include "os/dos_paths.h"

#include "tests/os/dos_fixture.h"

namespace {
using namespace os_test;

TEST_F(DosTest, RelativeNamesOfValidNames) {
  struct Case {
    const char* name;
    const char* rel;  // null: invalid
  };
  const Case cases[] = {
      {"MAIN.CO", "MAIN.CO"}, {"DF0:MAIN.CO", "MAIN.CO"}, {"sys:a/b", "a/b"}, {":x", "x"},
      {"DF0:", ""},           {"DF0:a:b", "a:b"},         {"DF1:x", nullptr}, {"dh0:x", nullptr},
      {"SYSX:x", nullptr},    {"../x", nullptr},          {"a/./b", nullptr}, {"a/..", nullptr},
      {"..x/y..", "..x/y.."}, {"a//b", "a//b"},
  };
  for (const Case& c : cases) {
    const char* rel = dos_relative_name(c.name);
    if (!c.rel)
      EXPECT_EQ(rel, nullptr) << c.name;
    else
      EXPECT_STREQ(rel, c.rel) << c.name;
  }
}

TEST_F(DosTest, FixCaseTakesTheEntrysOwnLetters) {
  write_file(game / "Hello.TXT", "h");
  fs::create_directory(game / "Sub");
  struct Case {
    std::string in, out;
  };
  const std::string g = game.string();
  const Case cases[] = {
      {g + "/HELLO.txt", g + "/Hello.TXT"},  // corrected
      {g + "/Hello.TXT", g + "/Hello.TXT"},  // exists as written
      {g + "/HELLO.tx", g + "/HELLO.tx"},    // no entry matches
      {g + "/sub", g + "/Sub"},              // folders are entries too
      {g + "/sub/x", g + "/sub/x"},          // only the last component is corrected
      {g + "/nofolder/X", g + "/nofolder/X"},
      {"HELLO.TXT", "HELLO.TXT"},  // no folder part
      {"/TMP", "/TMP"},            // an empty folder part names no folder, not the root
  };
  for (const Case& c : cases) {
    char path[HOST_PATH_SIZE];
    snprintf(path, sizeof path, "%s", c.in.c_str());
    fix_case(path);
    EXPECT_EQ(std::string(path), c.out) << c.in;
  }
}

TEST_F(DosTest, WritePathCreatesTheSaveFolderAndCorrectsCase) {
  char path[HOST_PATH_SIZE];
  EXPECT_EQ(write_path("SYS:", path), 0);
  EXPECT_EQ(write_path("DF1:X", path), 0);
  EXPECT_FALSE(fs::exists(saves));
  ASSERT_EQ(write_path("DF0:save1", path), 1);
  EXPECT_TRUE(fs::is_directory(saves));
  EXPECT_EQ(std::string(path), (saves / "save1").string());
  write_file(saves / "SAVE1", "s");
  ASSERT_EQ(write_path("DF0:save1", path), 1);
  EXPECT_EQ(std::string(path), (saves / "SAVE1").string());
}

TEST_F(DosTest, ReadPathPrefersTheSaveFolder) {
  write_file(game / "A", "g");
  write_file(game / "B", "g");
  write_file(saves / "b", "s");
  char path[HOST_PATH_SIZE];
  ASSERT_EQ(read_path("DF0:A", path), 1);
  EXPECT_EQ(std::string(path), (game / "A").string());
  ASSERT_EQ(read_path("B", path), 1);
  EXPECT_EQ(std::string(path), (saves / "b").string());
  ASSERT_EQ(read_path("C", path), 1);  // answered whether it exists or not
  EXPECT_EQ(std::string(path), (game / "C").string());
  ASSERT_EQ(read_path("DF0:", path), 1);
  EXPECT_EQ(std::string(path), game.string() + "/");
  EXPECT_EQ(read_path("DH0:A", path), 0);
  EXPECT_EQ(read_path("../A", path), 0);
}

TEST_F(DosTest, PathsThatDoNotFitAreRefused) {
  // A cut path would name a different file, possibly with a ".." made by the cut.
  std::string deep = std::string(1090, 'd') + "/" + std::string(200, 'e') + "/..x";
  char path[HOST_PATH_SIZE];
  EXPECT_EQ(write_path(("SYS:" + deep).c_str(), path), 0);
  EXPECT_EQ(read_path(("SYS:" + deep).c_str(), path), 0);
  g_savedir[0] = 0;  // no save folder: nothing is ever written
  EXPECT_EQ(write_path("SYS:X", path), 0);
}

}  // namespace
