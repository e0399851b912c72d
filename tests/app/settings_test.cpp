// The settings file and the command line.
#include "app/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/defaults.h"
#include "app/menus.h"
#include "tests/app/fake_platform.h"
#include "tests/app/test_util.h"

using testutil::TempDir;
namespace fs = std::filesystem;

namespace {

// Writes the text into a fresh temporary file, reads it into a zeroed record and returns that
// record; a failed read fails the calling test through EXPECT_TRUE but still returns the record.
AppSettings read_text(const std::string& text) {
  TempDir d;
  std::string p = d.file("noxa64.cfg", text);
  AppSettings c;
  // c has no initializer, so it is zeroed to make fields absent from the text read as 0 or "".
  memset(&c, 0, sizeof c);
  EXPECT_TRUE(settings_read(p.c_str(), &c));
  return c;
}

TEST(Settings, WrittenFileHasExactlyTheSixLines) {
  TempDir d;
  std::string p = d.str() + "/noxa64.cfg";
  AppSettings c{};
  strcpy(c.data, "/games/Vorkane Noxa/data");
  c.fit = 1;
  c.aspect = 1;
  c.crt = 1;
  // The last two arguments are the file's aspect and CRT values that a command-line option
  // overrode; -1 for both writes the record's own values. Fullscreen is passed separately, here
  // true.
  ASSERT_TRUE(settings_write(p.c_str(), c, true, -1, -1));
  EXPECT_EQ(testutil::read_file(p),
            "# Vorkane Noxa 64bit 1.0.0 settings\n"
            "data=/games/Vorkane Noxa/data\n"
            "fullscreen=1\n"
            "scale=fit\n"
            "aspect=4:3\n"
            "crt=1\n");
  // No file is left at the name with ".tmp" added once the write succeeds.
  EXPECT_FALSE(testutil::exists(p + ".tmp"));
}

TEST(Settings, DefaultsWriteIntegerSquareAndZero) {
  TempDir d;
  std::string p = d.str() + "/noxa64.cfg";
  AppSettings c{};
  ASSERT_TRUE(settings_write(p.c_str(), c, false, -1, -1));
  // A zero record writes an empty data line and the words "integer" and "square".
  EXPECT_EQ(
      testutil::read_file(p),
      "# Vorkane Noxa 64bit 1.0.0 settings\ndata=\nfullscreen=0\nscale=integer\naspect=square\ncrt=0\n");
}

TEST(Settings, RoundTrip) {
  struct Case {
    const char* data;
    int full, fit, aspect, crt;
  } cases[] = {{"/a", 0, 0, 0, 0}, {"/b/c d", 1, 1, 1, 1}, {"/x=y", 0, 1, 0, 1}, {"", 1, 0, 1, 0}};
  // Each record is written and read back; a path with a space, one with "=", and an empty one all
  // come back unchanged.
  for (const Case& k : cases) {
    TempDir d;
    std::string p = d.str() + "/noxa64.cfg";
    AppSettings c{};
    strcpy(c.data, k.data);
    c.fit = k.fit;
    c.aspect = k.aspect;
    c.crt = k.crt;
    ASSERT_TRUE(settings_write(p.c_str(), c, k.full, -1, -1));
    AppSettings r;
    memset(&r, 0, sizeof r);
    ASSERT_TRUE(settings_read(p.c_str(), &r));
    EXPECT_STREQ(r.data, k.data);
    EXPECT_EQ(r.fullscreen, k.full);
    EXPECT_EQ(r.fit, k.fit);
    EXPECT_EQ(r.aspect, k.aspect);
    EXPECT_EQ(r.crt, k.crt);
  }
}

TEST(Settings, ForcedValuesAreNotStored) {
  TempDir d;
  std::string p = d.str() + "/noxa64.cfg";
  AppSettings c{};
  c.aspect = 1;  // forced by --aspect 4:3 over a file value of square
  c.crt = 0;     // forced by --crt 0 over a file value of 1
  // 0 and 1 are the file's values for aspect and CRT, and they are written in place of the
  // record's forced 1 and 0.
  ASSERT_TRUE(settings_write(p.c_str(), c, false, 0, 1));
  std::string t = testutil::read_file(p);
  EXPECT_NE(t.find("aspect=square\n"), std::string::npos);
  EXPECT_NE(t.find("crt=1\n"), std::string::npos);
}

TEST(Settings, AFolderWithALineBreakIsNotRemembered) {
  // After a round trip the data is empty and fullscreen stays 0, so a line break in the folder
  // never turns into a setting of its own.
  for (const char* bad : {"/games/a\nfullscreen=1", "/games/b\r", "\n"}) {
    TempDir d;
    std::string p = d.str() + "/noxa64.cfg";
    AppSettings c{};
    strcpy(c.data, bad);
    ASSERT_TRUE(settings_write(p.c_str(), c, false, -1, -1));
    AppSettings r;
    memset(&r, 0, sizeof r);
    settings_read(p.c_str(), &r);
    EXPECT_STREQ(r.data, "");
    EXPECT_EQ(r.fullscreen, 0);
  }
}

TEST(Settings, WritingReplacesTheOldFileWhole) {
  TempDir d;
  // The old file of 5000 bytes is longer than the new text, and no byte of it may remain.
  std::string p = d.file("noxa64.cfg", std::string(5000, 'z'));
  AppSettings c{};
  strcpy(c.data, "/g");
  ASSERT_TRUE(settings_write(p.c_str(), c, false, -1, -1));
  EXPECT_EQ(testutil::read_file(p).find('z'), std::string::npos);
}

TEST(Settings, AnUnwritableFolderWritesNothing) {
  TempDir d;
  std::string p = d.str() + "/missing/noxa64.cfg";
  AppSettings c{};
  // A missing folder can't receive the file, and an empty path fails too.
  EXPECT_FALSE(settings_write(p.c_str(), c, false, -1, -1));
  EXPECT_FALSE(settings_write("", c, false, -1, -1));
}

TEST(Settings, AMissingFileLeavesTheRecordZero) {
  AppSettings c;
  memset(&c, 0, sizeof c);
  // On failure the record is left as it was, here all zero.
  EXPECT_FALSE(settings_read("/nonexistent/noxa64.cfg", &c));
  EXPECT_STREQ(c.data, "");
  EXPECT_EQ(c.fit | c.aspect | c.crt | c.fullscreen, 0);
}

struct LineCase {
  const char* text;
  const char* data;
  int full, fit, aspect, crt;
};

TEST(Settings, LinesAreReadByTheRules) {
  const LineCase cases[] = {
      {"data=/a=b\n", "/a=b", 0, 0, 0, 0},  // everything after the first "="
      {"scale =fit\n", "", 0, 0, 0, 0},     // the key keeps its space: no match
      {"scale=fit\r\n", "", 0, 1, 0, 0},    // CR LF read as if neither were there
      {"scale=fit \n", "", 0, 0, 0, 0},     // values are not trimmed
      {"scale=FIT\n", "", 0, 0, 0, 0},      // case counts
      {"scale=integer\n", "", 0, 0, 0, 0},
      {"aspect=4:3\n", "", 0, 0, 1, 0},
      {"aspect=square\n", "", 0, 0, 0, 0},
      {"aspect=4:3x\n", "", 0, 0, 0, 0},
      {"fullscreen=  7\n", "", 1, 0, 0, 0},  // leading space skipped as atoi does
      {"fullscreen=1abc\n", "", 1, 0, 0, 0},
      {"fullscreen=abc\n", "", 0, 0, 0, 0},
      {"crt=-0\n", "", 0, 0, 0, 0},
      {"crt=-3\n", "", 0, 0, 0, 1},
      {"crt=000\n", "", 0, 0, 0, 0},
      {"crt=99999999999999999999999999\n", "", 0, 0, 0, 1},  // too large for an int: still non-zero
      {"crt\n", "", 0, 0, 0, 0},                             // no "=": skipped
      {" crt=1\n", "", 0, 0, 0, 0},
      {"CRT=1\n", "", 0, 0, 0, 0},
      {"crt=1\ncrt=0\n", "", 0, 0, 0, 0},  // a later line wins
      {"crt=0\ncrt=1", "", 0, 0, 0, 1},    // the last line needs no line feed
      {"# comment=1\nunknown=5\n", "", 0, 0, 0, 0},
      {"data=\n", "", 0, 0, 0, 0},
  };
  // The cases show the rules: a line splits at its first "=", key and value are compared exactly
  // (no trimming, case counts), a CR before the LF is dropped, a numeric value is on when it reads
  // as non-zero with leading spaces skipped and trailing text ignored, lines without "=" or with a
  // leading space match nothing, and a later line overrides an earlier one.
  for (const LineCase& k : cases) {
    AppSettings c = read_text(k.text);
    EXPECT_STREQ(c.data, k.data) << k.text;
    EXPECT_EQ(c.fullscreen, k.full) << k.text;
    EXPECT_EQ(c.fit, k.fit) << k.text;
    EXPECT_EQ(c.aspect, k.aspect) << k.text;
    EXPECT_EQ(c.crt, k.crt) << k.text;
  }
}

TEST(Settings, ALongDataLineIsCutTo1023Bytes) {
  std::string path(2000, 'a');
  AppSettings c = read_text("data=" + path + "\ncrt=1\n");
  // The data field holds at most 1023 bytes plus its terminator; the rest of that long line is
  // dropped, and the next line, crt=1, is still read.
  EXPECT_EQ(strlen(c.data), 1023u);
  EXPECT_EQ(std::string(c.data), path.substr(0, 1023));
  EXPECT_EQ(c.crt, 1);
}

TEST(Settings, ALongLineIsReadInPiecesOf1199Bytes) {
  // The first piece is "x=" and 1,197 more bytes; the rest of the line, "crt=1", is a line of its own.
  AppSettings c = read_text("x=" + std::string(1197, 'q') + "crt=1\n");
  EXPECT_EQ(c.crt, 1);
  // One byte longer and the piece boundary falls inside "crt", which then matches nothing.
  AppSettings d = read_text("x=" + std::string(1198, 'q') + "crt=1\n");
  EXPECT_EQ(d.crt, 0);
}

TEST(Settings, BinaryJunkReadsSafely) {
  // The explicit length 17 keeps the NUL inside the string; the first line reads as "crt=1" and
  // aspect=4:3 after the NUL is never taken. Then come runs of NULs, a line with bytes above 0x7F,
  // a 1500-byte line of "=" read in pieces, and a last line with no line feed, which is still
  // read.
  std::string text("crt=1\0aspect=4:3\n", 17);
  text += std::string(3000, '\0') + "\xff\xfe=\x01\n" + std::string(1500, '=') + "\nscale=fit";
  AppSettings c = read_text(text);
  EXPECT_EQ(c.crt, 1);
  EXPECT_EQ(c.aspect, 0);
  EXPECT_EQ(c.fit, 1);
}

// ---- Files that are not what they seem ----

// A FIFO, a link to /dev/zero and a folder in place of the settings file: refused at once, never read.
TEST(Settings, OnlyRegularFilesAreRead) {
  TempDir d;
  // Opening a FIFO for reading waits for a writer and /dev/zero never ends, so any attempt to read
  // either would hang the test instead of failing it.
  std::string fifo = d.str() + "/fifo.cfg", zero = d.str() + "/zero.cfg", folder = d.dir("folder.cfg");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", zero);
  for (const std::string& p : {fifo, zero, folder}) {
    AppSettings c;
    memset(&c, 0, sizeof c);
    EXPECT_FALSE(settings_read(p.c_str(), &c)) << p;
    EXPECT_STREQ(c.data, "") << p;
  }
  // A link to a regular file is read through.
  std::string real = d.file("real.cfg", "crt=1\n"), link = d.str() + "/link.cfg";
  // The target of the link is what counts, so a link to a regular file reads normally.
  fs::create_symlink(real, link);
  AppSettings c;
  memset(&c, 0, sizeof c);
  EXPECT_TRUE(settings_read(link.c_str(), &c));
  EXPECT_EQ(c.crt, 1);
}

TEST(Settings, OnlyTheFirst64KilobytesAreRead) {
  // A line that ends exactly at 64 KB is read; one that starts after it is not.
  std::string head = "crt=1\n";
  std::string filler = "#" + std::string(1000, 'f') + "\n";
  std::string text = head;
  while (text.size() + filler.size() <= 65536 - 12) text += filler;
  text += std::string(65536 - 12 - text.size(), '\n');
  text += "scale=fit\n";  // 10 bytes, then "x\n" to reach 64 KB exactly
  text += "x\n";
  ASSERT_EQ(text.size(), 65536u);
  text += "aspect=4:3\n";
  AppSettings c = read_text(text);
  EXPECT_EQ(c.crt, 1);
  EXPECT_EQ(c.fit, 1);
  EXPECT_EQ(c.aspect, 0);
}

// A link planted where the writer puts its temporary file is removed, never written through.
TEST(Settings, ALinkAtTheTemporaryNameIsNeverFollowed) {
  TempDir d;
  std::string victim = d.file("victim", "keep me"), p = d.str() + "/noxa64.cfg";
  // Run twice, with the link pointing at an existing file and then at a name that doesn't exist.
  // Each time the victim keeps its text, nothing appears at the dangling target, the settings land
  // in a regular file at p, and the .tmp name is gone; symlink_status makes even a dangling link
  // count as present.
  for (const std::string& target : {victim, d.str() + "/created-by-dangling-link"}) {
    fs::remove(p + ".tmp");
    fs::create_symlink(target, p + ".tmp");
    AppSettings c{};
    c.crt = 1;
    ASSERT_TRUE(settings_write(p.c_str(), c, false, -1, -1));
    EXPECT_EQ(testutil::read_file(victim), "keep me");
    EXPECT_FALSE(testutil::exists(d.str() + "/created-by-dangling-link"));
    EXPECT_NE(testutil::read_file(p).find("crt=1\n"), std::string::npos);
    EXPECT_FALSE(fs::is_symlink(p));
    EXPECT_FALSE(fs::exists(fs::symlink_status(p + ".tmp")));
  }
}

TEST(Settings, ALeftoverTemporaryFileDoesNotStopTheWriting) {
  TempDir d;
  std::string p = d.str() + "/noxa64.cfg";
  // A regular file already at the temporary name doesn't make the write fail and is gone
  // afterwards.
  d.file("noxa64.cfg.tmp", "half-written");
  AppSettings c{};
  ASSERT_TRUE(settings_write(p.c_str(), c, true, -1, -1));
  EXPECT_NE(testutil::read_file(p).find("fullscreen=1\n"), std::string::npos);
  EXPECT_FALSE(testutil::exists(p + ".tmp"));
}

TEST(Defaults, TheKeyFileIsReadOnlyWhenItIsARegularFile) {
  // defaults_load reads the file named "defaults" in the folder given; as a FIFO or a link to
  // /dev/zero it is passed over and the store stays empty. defaults_clear empties the shared store
  // so earlier runs leave no values behind.
  for (const char* kind : {"fifo", "zero"}) {
    TempDir d;
    std::string p = d.str() + "/defaults";
    if (std::string(kind) == "fifo")
      ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
    else
      fs::create_symlink("/dev/zero", p);
    defaults_clear();
    defaults_load(d.str().c_str());  // returns at once, with nothing read
    EXPECT_EQ(defaults_string("NoxaWindow"), "") << kind;
  }
  TempDir d;
  // A value is everything after the first "=", with the CR before the LF dropped.
  d.file("defaults", "NoxaWindow=1 2 3 4\r\nother=x=y\n");
  defaults_clear();
  defaults_load(d.str().c_str());
  EXPECT_EQ(defaults_string("NoxaWindow"), "1 2 3 4");
  EXPECT_EQ(defaults_string("other"), "x=y");
  defaults_clear();
}

TEST(Defaults, ALinkAtTheTemporaryNameIsNeverFollowed) {
  TempDir d;
  std::string victim = d.file("victim", "keep me");
  // The folder has no defaults file, so the store starts empty; setting one value writes the file
  // at once with just that line, never through the link at the temporary name, which is then gone.
  fs::create_symlink(victim, d.str() + "/defaults.tmp");
  defaults_clear();
  defaults_load(d.str().c_str());
  defaults_set_string("NoxaWindow", "10 20 960 648");
  EXPECT_EQ(testutil::read_file(victim), "keep me");
  EXPECT_EQ(testutil::read_file(d.str() + "/defaults"), "NoxaWindow=10 20 960 648\n");
  EXPECT_FALSE(fs::exists(fs::symlink_status(d.str() + "/defaults.tmp")));
  defaults_clear();
}

// ---- Command line ----

CommandLine parse(std::vector<const char*> args) {
  // args is taken by value, so the program name goes in front of this copy as argv[0].
  args.insert(args.begin(), "noxa");
  return parse_command_line(int(args.size()), args.data());
}

TEST(CommandLine, OptionsByTheRules) {
  struct Case {
    std::vector<const char*> args;
    const char* data;
    int crt, aspect;
  } cases[] = {
      {{}, nullptr, -1, -1},
      {{"--data", "/g"}, "/g", -1, -1},
      {{"--data", "/a", "--data", "/b"}, "/b", -1, -1},
      {{"--crt", "1"}, nullptr, 1, -1},
      {{"--crt", "0"}, nullptr, 0, -1},
      {{"--crt", " 12"}, nullptr, 1, -1},
      {{"--crt", "on"}, nullptr, 0, -1},
      {{"--crt", "99999999999999999999"}, nullptr, 1, -1},
      {{"--aspect", "4:3"}, nullptr, -1, 1},
      {{"--aspect", "16:9"}, nullptr, -1, 0},
      {{"--aspect", "4:3 "}, nullptr, -1, 0},
      {{"--aspect"}, nullptr, -1, -1},  // last, without a value: no effect
      {{"--crt", "1", "--crt"}, nullptr, 1, -1},
      {{"--crt", "--aspect", "4:3"}, nullptr, 0, -1},  // --crt takes "--aspect" as its value
      {{"--DATA", "/g", "-crt", "1", "extra"}, nullptr, -1, -1},
      {{"x", "--data", "/g", "--aspect", "4:3", "--crt", "2"}, "/g", 1, 1},
  };
  // The cases show the rules: a later --data wins; --crt is 1 when its value reads as a non-zero
  // number and 0 otherwise; --aspect is 1 only for exactly "4:3"; an option at the end without a
  // value changes nothing; an option takes the next argument whatever it is; names need two dashes
  // and lower case, and other arguments are ignored. -1 means not given.
  for (const auto& k : cases) {
    CommandLine cl = parse(k.args);
    if (k.data)
      EXPECT_STREQ(cl.data, k.data);
    else
      EXPECT_EQ(cl.data, nullptr);
    EXPECT_EQ(cl.crt, k.crt);
    EXPECT_EQ(cl.aspect, k.aspect);
  }
}

TEST(CommandLine, OverridesKeepTheFilesValue) {
  // The shared record is zeroed and both file markers set to -1, as if a file had just been read
  // with nothing overridden.
  memset(&g_cfg, 0, sizeof g_cfg);
  g_aspect_file = g_crt_file = -1;
  g_cfg.aspect = 0;
  g_cfg.crt = 1;
  // Each override replaces the setting and keeps the old value in the marker: aspect 0 goes to
  // g_aspect_file and crt 1 to g_crt_file, while "x" reads as 0.
  apply_overrides(parse({"--aspect", "4:3", "--crt", "x"}));
  EXPECT_EQ(g_cfg.aspect, 1);
  EXPECT_EQ(g_aspect_file, 0);
  EXPECT_EQ(g_cfg.crt, 0);
  EXPECT_EQ(g_crt_file, 1);

  memset(&g_cfg, 0, sizeof g_cfg);
  g_aspect_file = g_crt_file = -1;
  g_cfg.aspect = 1;
  // --aspect with no value is no override, so the setting and both markers stay as they were.
  apply_overrides(parse({"--aspect"}));
  EXPECT_EQ(g_cfg.aspect, 1);
  EXPECT_EQ(g_aspect_file, -1);
  EXPECT_EQ(g_crt_file, -1);
}

// ---- The saved window frame ----

TEST(Defaults, TheWindowFrameIsReadOnlyWhenItIsFourSmallNumbers) {
  struct Case {
    const char* text;
    bool ok;
    int x, y, w, h;
  } cases[] = {
      {"10 20 960 648", true, 10, 20, 960, 648},
      {"-5 -100000 320 100000", true, -5, -100000, 320, 100000},
      {"0  0   640 400", true, 0, 0, 640, 400},
      {"10 20 960", false, 0, 0, 0, 0},
      {"10 20 960 648 7", false, 0, 0, 0, 0},
      {"10 20 960 648 ", false, 0, 0, 0, 0},
      {" 10 20 960 648", false, 0, 0, 0, 0},
      {"10 20 960 100001", false, 0, 0, 0, 0},
      {"10 20 99999999999999999999 648", false, 0, 0, 0, 0},  // would overflow an int
      {"10 20 -2147483649 648", false, 0, 0, 0, 0},
      {"10 20 9x0 648", false, 0, 0, 0, 0},
      {"10 - 960 648", false, 0, 0, 0, 0},
      {"", false, 0, 0, 0, 0},
  };
  // A frame counts only as four whole numbers with one or more spaces between them and none before
  // or after; 100000 is accepted and 100001 is not, and a number too large for an int or a lone
  // "-" fails. f is compared only when parsing succeeds.
  for (const Case& k : cases) {
    int f[4] = {0, 0, 0, 0};
    EXPECT_EQ(defaults_parse_frame(k.text, f), k.ok) << k.text;
    if (k.ok) {
      EXPECT_EQ(f[0], k.x) << k.text;
      EXPECT_EQ(f[1], k.y) << k.text;
      EXPECT_EQ(f[2], k.w) << k.text;
      EXPECT_EQ(f[3], k.h) << k.text;
    }
  }
}

}  // namespace
