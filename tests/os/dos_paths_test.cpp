// Amiga names onto host paths: devices, case correction, and the save folder before the game folder.
#include "os/dos_paths.h"

#include "os/dos_save.h"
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

TEST_F(DosTest, SaveEntryCreatesWhatItMayAndCorrectsCase) {
  SaveEntry e;
  EXPECT_FALSE(save_entry("SYS:", SAVE_FOLDERS, &e));
  EXPECT_FALSE(save_entry("DF1:X", SAVE_FOLDERS, &e));
  EXPECT_FALSE(save_entry("SYS:dir/", SAVE_FOLDERS, &e));  // no last component
  EXPECT_FALSE(save_entry("DF0:save1", SAVE_LOOKUP, &e));  // a lookup never creates the save folder
  EXPECT_FALSE(fs::exists(saves));
  ASSERT_TRUE(save_entry("DF0:save1", SAVE_ROOT, &e));
  EXPECT_TRUE(fs::is_directory(saves));
  EXPECT_STREQ(e.leaf, "save1");
  EXPECT_EQ(e.kind, SAVE_MISSING);
  save_entry_close(&e);
  EXPECT_EQ(e.dir, -1);
  write_file(saves / "SAVE1", "s");
  ASSERT_TRUE(save_entry("DF0:save1", SAVE_LOOKUP, &e));
  EXPECT_STREQ(e.leaf, "SAVE1");
  EXPECT_EQ(e.kind, SAVE_FILE);
  save_entry_close(&e);
  // Folders on the way are made only when asked for; only the last component is corrected.
  EXPECT_FALSE(save_entry("sub/deeper/x", SAVE_ROOT, &e));
  EXPECT_FALSE(fs::exists(saves / "sub"));
  ASSERT_TRUE(save_entry("sub/deeper/x", SAVE_FOLDERS, &e));
  EXPECT_TRUE(fs::is_directory(saves / "sub" / "deeper"));
  save_entry_close(&e);
  EXPECT_FALSE(save_entry("SUB/deeper/x", SAVE_LOOKUP, &e));
}

TEST_F(DosTest, SaveEntryTellsWhatStandsThere) {
  fs::create_directories(saves / "Folder");
  write_file(saves / "file", "f");
  ASSERT_EQ(mkfifo((saves / "pipe").c_str(), 0644), 0);
  fs::create_symlink(saves / "file", saves / "link");
  fs::create_symlink(saves / "Folder", saves / "linkdir");
  struct Case {
    const char* name;
    bool found;
    SaveKind kind;
    const char* leaf;
  };
  const Case cases[] = {
      {"FILE", true, SAVE_FILE, "file"},          {"folder", true, SAVE_FOLDER, "Folder"},
      {"pipe", true, SAVE_OTHER, "pipe"},         {"LINK", true, SAVE_LINK, "link"},
      {"nothing", true, SAVE_MISSING, "nothing"}, {"Folder/new", true, SAVE_MISSING, "new"},
      {"linkdir/file", false, SAVE_MISSING, ""},  // no way through a link
      {"file/x", false, SAVE_MISSING, ""},        // nor through a file
      {"a//b/", false, SAVE_MISSING, ""},
  };
  for (const Case& c : cases) {
    SaveEntry e;
    ASSERT_EQ(save_entry(c.name, SAVE_LOOKUP, &e), c.found) << c.name;
    if (!c.found) continue;
    EXPECT_EQ(e.kind, c.kind) << c.name;
    EXPECT_STREQ(e.leaf, c.leaf) << c.name;
    save_entry_close(&e);
  }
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
  // A link in the save folder counts as missing there; a save in a sub-folder is found with its letters.
  fs::create_symlink(saves / "b", saves / "A");
  ASSERT_EQ(read_path("A", path), 1);
  EXPECT_EQ(std::string(path), (game / "A").string());
  write_file(saves / "sub" / "Deep", "s");
  ASSERT_EQ(read_path("SYS:sub//DEEP", path), 1);
  EXPECT_EQ(std::string(path), saves.string() + "/sub//Deep");
}

TEST_F(DosTest, PathsThatDoNotFitAreRefused) {
  // A cut path would name a different file, possibly with a ".." made by the cut.
  std::string deep = std::string(1090, 'd') + "/" + std::string(200, 'e') + "/..x";
  char path[HOST_PATH_SIZE];
  SaveEntry e;
  EXPECT_FALSE(save_entry(("SYS:" + deep).c_str(), SAVE_FOLDERS, &e));
  EXPECT_TRUE(!fs::exists(saves) || fs::is_empty(saves));
  EXPECT_EQ(read_path(("SYS:" + deep).c_str(), path), 0);
  g_savedir[0] = 0;  // no save folder: nothing is ever written
  EXPECT_FALSE(save_entry("SYS:X", SAVE_FOLDERS, &e));
}

}  // namespace
