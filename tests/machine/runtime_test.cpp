// The machine's runtime state: the fatal-error report with its register dump, and the host services.
#include "machine/runtime.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "machine/cpu.h"
#include "tests/app/test_util.h"
#include "tests/doubles/doubles.h"

namespace fs = std::filesystem;

namespace {

// Clearing g_stop and g_err makes each test see no earlier fatal error, since only the first one
// is kept.
struct RuntimeTest : ::testing::Test {
  void SetUp() override {
    doubles::reset_io();
    memset(&M, 0, sizeof M);
    g_stop = 0;
    g_err[0] = 0;
  }
};

// The message is followed by a blank line, then PC as eight hex digits and SR as four.
TEST_F(RuntimeTest, FatalDumpPrintsTheWholePcField) {
  M.PC = 0x12345678;
  rt_fatal("x");
  EXPECT_TRUE(std::string(g_err).starts_with("x\n\nPC=$12345678 SR=$0000\n")) << g_err;
}

TEST_F(RuntimeTest, OnlyTheFirstFatalErrorIsKept) {
  M.D[0] = 1;
  rt_fatal("first %d", 1);
  std::string first = g_err;
  M.D[0] = 2;
  rt_fatal("second %d", 2);
  EXPECT_EQ(std::string(g_err), first);
  // The kept dump shows the D0 value from the first call, 1, not the later 2.
  EXPECT_NE(first.find("D0-D7 00000001"), std::string::npos);
}

// A g_stop of 1 before the call still becomes 2, and the message is written.
TEST_F(RuntimeTest, FatalAfterAQuietEndIsStillRecorded) {
  g_stop = 1;
  rt_fatal("late");
  EXPECT_EQ(g_stop, 2);
  EXPECT_TRUE(std::string(g_err).starts_with("late\n\nPC=$"));
}

// g_err holds 1,023 characters plus the terminator. A 900-character message plus the 177-character
// dump would make 1,077, so only the first 123 dump characters stay.
TEST_F(RuntimeTest, FatalDumpStaysInsideTheBuffer) {
  struct Case {
    size_t length;
    bool dump;
  };
  // The dump is 177 characters; a long message keeps as much of it as fits; 1,023 or more: none.
  for (Case c : {Case{10, true}, Case{900, true}, Case{1000, true}, Case{1022, true}, Case{1023, false},
                 Case{1024, false}, Case{5000, false}}) {
    g_stop = 0;
    // Filling with 0x55 first makes a missing terminator show as a length of the whole buffer.
    memset(g_err, 0x55, sizeof g_err);
    std::string msg(c.length, 'm');
    rt_fatal("%s", msg.c_str());
    size_t len = strnlen(g_err, sizeof g_err);
    ASSERT_LT(len, sizeof g_err) << c.length;  // always terminated inside the buffer
    std::string text(g_err);
    size_t kept = std::min<size_t>(c.length, 1023);
    EXPECT_EQ(text.substr(0, kept), msg.substr(0, kept));
    if (c.dump) {
      // Only as much of the dump's start is compared as fits after the message, e.g. 1 character
      // for a 1,022-character message.
      EXPECT_EQ(text.substr(kept, 6), std::string("\n\nPC=$").substr(0, std::min<size_t>(6, 1023 - kept)));
      EXPECT_EQ(len, std::min<size_t>(1023, kept + 177));
    } else {
      EXPECT_EQ(len, 1023u);
    }
  }
}

TEST_F(RuntimeTest, HostServices) {
  testutil::TempDir t;
  t.file("f");
  int is_dir = 7;
  // rt_exists answers 1 or 0. It writes is_dir only when the path exists, so the miss below leaves
  // the 7, and a null is_dir is accepted.
  EXPECT_EQ(rt_exists((t.path / "f").c_str(), &is_dir), 1);
  EXPECT_EQ(is_dir, 0);
  EXPECT_EQ(rt_exists(t.path.c_str(), &is_dir), 1);
  EXPECT_EQ(is_dir, 1);
  is_dir = 7;
  EXPECT_EQ(rt_exists((t.path / "nope").c_str(), &is_dir), 0);
  EXPECT_EQ(is_dir, 7);
  EXPECT_EQ(rt_exists((t.path / "f").c_str(), nullptr), 1);
  rt_mkdir((t.path / "d").c_str());
  EXPECT_TRUE(fs::is_directory(t.path / "d"));
  FILE* f = rt_fopen((t.path / "f").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fgetc(f), 'x');
  fclose(f);
  EXPECT_EQ(rt_remove((t.path / "f").c_str()), 0);
  EXPECT_FALSE(fs::exists(t.path / "f"));
  // Removing a file that is already gone answers nonzero.
  EXPECT_NE(rt_remove((t.path / "f").c_str()), 0);
  rt_log("ignored %d", 1);
}

// rt_write answers what was stored; the disk-room seam makes it fail part-way as a full disk does.
TEST_F(RuntimeTest, WriteAnswersTheBytesStored) {
  testutil::TempDir t;
  std::string path = (t.path / "w").string();
  int fd = open(path.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(rt_write(fd, "abcdef", 6), 6u);
  // From here on only 4 more bytes may be stored: "ghi" uses 3, so just 1 byte of "jklmn" fits and
  // the next write stores nothing.
  rt_limit_disk_room(4);
  EXPECT_EQ(rt_write(fd, "ghi", 3), 3u);
  errno = 0;
  EXPECT_EQ(rt_write(fd, "jklmn", 5), 1u);  // one byte of room left
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(rt_write(fd, "o", 1), 0u);
  // -1 lifts the limit again.
  rt_limit_disk_room(-1);
  EXPECT_EQ(rt_write(fd, "pq", 2), 2u);
  EXPECT_EQ(rt_write(fd, "", 0), 0u);
  close(fd);
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "abcdefghijpq");
  EXPECT_EQ(rt_write(fd, "x", 1), 0u);  // a closed file stores nothing
}

}  // namespace
