// dos.library against a hostile save folder and a failing disk: planted links never lead a write, a copy
// or a delete outside the save folder (nor into the game folder), a full disk never passes for a stored
// write, and positions stay within the game's signed 32 bits.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <functional>
#include <vector>

#include "machine/runtime.h"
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
using dos_calls::read_text;
using dos_calls::seek;
using dos_calls::write;
using dos_calls::write_text;

// ---- Planted links ----

struct LinkCase {
  const char* what;
  // Plants links (and files) in the folders: saves, game, and the outside folder.
  std::function<void(const fs::path& saves, const fs::path& game, const fs::path& out)> plant;
  // The calls, each answer in order.
  std::function<std::vector<uint32_t>()> calls;
  std::vector<uint32_t> expect;
};

TEST_F(DosTest, PlantedLinksNeverLeadOutOfTheSaveFolder) {
  const fs::path out = root / "outside";
  auto link = [](const fs::path& target, const fs::path& at) {
    fs::create_directories(at.parent_path());
    fs::create_symlink(target, at);
  };
  const LinkCase cases[] = {
      {"a link to an outside file, opened as a new file",
       [&](auto& s, auto&, auto& o) { link(o / "victim", s / "LNK"); },
       [] { return std::vector{open("LNK", 1006)}; },
       {0}},
      {"the same link reached through the case correction",
       [&](auto& s, auto&, auto& o) { link(o / "victim", s / "LNK"); },
       [] { return std::vector{open("sys:lnk", 1006)}; },
       {0}},
      {"a link to an outside file, opened for update: missing in both folders",
       [&](auto& s, auto&, auto& o) { link(o / "victim", s / "LNK"); },
       [] {
         return std::vector{open("LNK", 1004), open("LNK", 1005)};
       },
       {0, 0}},
      {"a dangling link never creates its target",
       [&](auto& s, auto&, auto& o) { link(o / "created", s / "DANGLE"); },
       [] {
         return std::vector{open("DANGLE", 1006), open("dangle", 1006)};
       },
       {0, 0}},
      {"a linked sub-folder takes no new file",
       [&](auto& s, auto&, auto& o) { link(o / "dir", s / "SUB"); },
       [] {
         return std::vector{open("SUB/x", 1006), open("SUB/deeper/x", 1006)};
       },
       {0, 0}},
      {"a linked sub-folder loses no file",
       [&](auto& s, auto&, auto& o) { link(o / "dir", s / "SUB"); },
       [] {
         return std::vector{delete_file("SUB/victim"), delete_file("sub/victim")};
       },
       {0, 0}},
      {"a link deeper down the way",
       [&](auto& s, auto&, auto& o) {
         fs::create_directories(s / "a");
         link(o / "dir", s / "a" / "b");
       },
       [] {
         return std::vector{open("a/b/x", 1006), delete_file("a/b/victim"), lock("a/b/victim")};
       },
       {0, 0, 0}},
      {"a link to the save folder's parent",
       [&](auto& s, auto&, auto&) { link("..", s / "UP"); },
       [] {
         return std::vector{open("UP/game/MAIN.CO", 1006), delete_file("UP/game/MAIN.CO")};
       },
       {0, 0}},
      {"a link itself is not deleted, and is no file to lock",
       [&](auto& s, auto&, auto& o) { link(o / "victim", s / "LNK"); },
       [] {
         return std::vector{delete_file("LNK"), lock("LNK")};
       },
       {0, 0}},
      {"a save-folder link to a game file: read from the game folder, never written",
       [&](auto& s, auto& g, auto&) { link(g / "GAMEF", s / "GAMEF"); },
       [] {
         uint32_t h = open("GAMEF", 1004);
         std::vector<uint32_t> r{h, uint32_t(dos_file(h) ? dos_file(h)->cow_pending : -1)};
         r.push_back(write_text(h, "XX"));
         close(h);
         r.push_back(open("GAMEF", 1006));
         return r;
       },
       {256, 1, FAIL, 0}},
      {"copy-on-write onto a planted link",
       [&](auto& s, auto&, auto& o) { link(o / "victim", s / "DATA"); },
       [] {
         uint32_t h = open("DATA", 1005);
         return std::vector{h, write_text(h, "XX"), write_text(h, "XX")};
       },
       {256, FAIL, FAIL}},
      {"copy-on-write through a linked sub-folder",
       [&](auto& s, auto&, auto& o) { link(o / "dir", s / "SUB"); },
       [] {
         uint32_t h = open("SUB/F", 1004);
         return std::vector{h, write_text(h, "XX")};
       },
       {256, FAIL}},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    dos_close_all();
    fs::remove_all(saves);
    fs::remove_all(out);
    fs::remove_all(game);
    write_file(game / "MAIN.CO", "main");
    write_file(game / "GAMEF", "game file");
    write_file(game / "DATA", "game data");
    write_file(game / "SUB" / "F", "game sub file");
    write_file(out / "victim", "outside");
    write_file(out / "dir" / "victim", "outside too");
    fs::create_directories(saves);
    c.plant(saves, game, out);
    auto out_before = snapshot(out), game_before = snapshot(game);
    EXPECT_EQ(c.calls(), c.expect);
    dos_close_all();
    EXPECT_EQ(snapshot(out), out_before);
    EXPECT_EQ(snapshot(game), game_before);
    // Nothing new beside the three folders.
    EXPECT_EQ(entries(root), (std::vector<std::string>{"game", "outside", "saves"}));
  }
}

TEST_F(DosTest, TheSaveFolderItselfMayBeALink) {
  // The save folder's own path is the user's: a link there is followed, only names inside are walked.
  fs::create_directories(root / "real");
  fs::create_symlink(root / "real", saves);
  uint32_t h = open("SYS:dir/SAVE", 1006);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(write_text(h, "kept"), 4u);
  close(h);
  EXPECT_EQ(read_file(root / "real" / "dir" / "SAVE"), "kept");
}

// ---- A full disk ----

// Lifts the disk-room limit of the file layer whatever the test's outcome.
struct DiskRoom {
  explicit DiskRoom(int64_t bytes) { rt_limit_disk_room(bytes); }
  ~DiskRoom() { rt_limit_disk_room(-1); }
};

TEST_F(DosTest, AFullDiskIsNeverReportedAsAStoredWrite) {
  write_file(saves / "OLD", "hello");
  write_file(game / "LEVEL", pattern(3000));
  auto game_before = snapshot(game);
  {
    DiskRoom full(0);
    // A new save: nothing stored, -1, and the file stays empty.
    uint32_t h = open("SYS:NEW", 1006);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(write_text(h, pattern(100)), FAIL);
    EXPECT_EQ(seek(h, 0, 0), 0u);  // the position did not move
    close(h);
    EXPECT_EQ(read_file(saves / "NEW"), "");
    // An append leaves the file as it was.
    h = open("OLD", 1004);
    EXPECT_EQ(seek(h, 0, 1), 0u);
    EXPECT_EQ(write_text(h, "!!!"), FAIL);
    close(h);
    EXPECT_EQ(read_file(saves / "OLD"), "hello");
    // A copy-on-write that cannot be stored: -1, the file stays read-only, no copy is left behind.
    h = open("LEVEL", 1004);
    EXPECT_EQ(seek(h, 10, -1), 0u);
    EXPECT_EQ(write_text(h, "X"), FAIL);
    EXPECT_EQ(dos_file(h)->cow_pending, 1);
    EXPECT_EQ(seek(h, 0, 0), 10u);
    close(h);
    EXPECT_FALSE(fs::exists(saves / "LEVEL"));
  }
  {
    // Room for part of a write: the short count, and exactly those bytes stored.
    DiskRoom part(4);
    uint32_t h = open("OLD", 1004);
    EXPECT_EQ(seek(h, 3, -1), 0u);
    EXPECT_EQ(write_text(h, "ABCDEFG"), 4u);
    EXPECT_EQ(seek(h, 0, 0), 7u);
    close(h);
    EXPECT_EQ(read_file(saves / "OLD"), "helABCD");
  }
  // With room again, the copy-on-write goes through.
  uint32_t h = open("LEVEL", 1004);
  EXPECT_EQ(seek(h, 10, -1), 0u);
  EXPECT_EQ(write_text(h, "X"), 1u);
  close(h);
  std::string expect = pattern(3000);
  expect[10] = 'X';
  EXPECT_EQ(read_file(saves / "LEVEL"), expect);
  EXPECT_EQ(snapshot(game), game_before);
  EXPECT_EQ(snapshot(saves).size(), 3u);  // NEW, OLD, LEVEL: no temporary file
}

// The answers of the full-disk run in a small tmpfs, passed back from the child process that mounted it.
struct TmpfsRun {
  uint32_t big_written;
  int64_t big_size;
  uint32_t new_written;
  int64_t new_size;
  uint32_t append_written;
  int64_t old_size;
  uint32_t cow_written;
  int32_t cow_pending;
  int32_t entries;  // in the save folder after the run
};

// Mounts a 64 KB tmpfs at dir in a mount namespace of its own (as root, or in a new user namespace).
bool mount_small_tmpfs(const char* dir) {
  uid_t uid = getuid();
  gid_t gid = getgid();
  if (unshare(CLONE_NEWNS) != 0) {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    auto put = [](const char* file, const std::string& text) {
      int fd = ::open(file, O_WRONLY);
      if (fd < 0) return;
      if (::write(fd, text.data(), text.size()) < 0) {}
      ::close(fd);
    };
    put("/proc/self/setgroups", "deny");
    put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  return mount("tmpfs", dir, "tmpfs", 0, "size=64k") == 0;
}

TEST_F(DosTest, AFullTmpfsIsNeverReportedAsAStoredWrite) {
  fs::create_directories(saves);
  write_file(game / "LEVEL", pattern(20000));
  auto game_before = snapshot(game);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(fds[0]);
    if (!mount_small_tmpfs(saves.c_str())) _exit(77);
    TmpfsRun r{};
    uint32_t h = open("OLD", 1006);
    write_text(h, "hello");
    close(h);
    // Fill the disk with one big write.
    h = open("BIG", 1006);
    memset(g_ram + 0x100000, 'b', 0x40000);
    r.big_written = dos_calls::write(h, 0x100000, 0x40000);
    close(h);
    r.big_size = int64_t(fs::file_size(saves / "BIG"));
    h = open("NEW", 1006);
    r.new_written = write_text(h, pattern(5000));
    close(h);
    r.new_size = int64_t(fs::file_size(saves / "NEW"));
    h = open("OLD", 1004);
    seek(h, 0, 1);
    r.append_written = write_text(h, pattern(5000));
    close(h);
    r.old_size = int64_t(fs::file_size(saves / "OLD"));
    h = open("LEVEL", 1004);
    r.cow_written = write_text(h, "X");
    r.cow_pending = dos_file(h) ? dos_file(h)->cow_pending : -1;
    close(h);
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(saves)) r.entries++;
    bool sent = ::write(fds[1], &r, sizeof r) == ssize_t(sizeof r);
    _exit(sent ? 0 : 1);
  }
  ::close(fds[1]);
  TmpfsRun r{};
  ssize_t got = ::read(fds[0], &r, sizeof r);
  ::close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(got, ssize_t(sizeof r));
  // The big write stored part of its bytes and said how many.
  EXPECT_GT(r.big_written, 0u);
  EXPECT_LT(r.big_written, 0x40000u);
  EXPECT_EQ(int64_t(r.big_written), r.big_size);
  // Once full: -1 and the new save empty; the copy not made.
  EXPECT_EQ(r.new_written, FAIL);
  EXPECT_EQ(r.new_size, 0);
  // An append may still fill the old save's last block: then exactly the bytes it answers are stored.
  EXPECT_NE(r.append_written, 5000u);
  EXPECT_EQ(r.old_size, 5 + (r.append_written == FAIL ? 0 : int64_t(r.append_written)));
  EXPECT_EQ(r.cow_written, FAIL);
  EXPECT_EQ(r.cow_pending, 1);
  EXPECT_EQ(r.entries, 3);  // OLD, BIG, NEW: no copy, no temporary file
  EXPECT_EQ(snapshot(game), game_before);
}

// ---- Positions ----

TEST_F(DosTest, PositionsStayWithinSigned32Bits) {
  write_file(game / "F", pattern(100));
  uint32_t h = open("SYS:OUT", 1006);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(write_text(h, "0123456789"), 10u);
  struct Step {
    int32_t offset, mode;
    uint32_t answer;    // the position before, or -1
    uint32_t position;  // where the file stands afterwards
  };
  const Step steps[] = {
      {0x7FFFFFFF, -1, 10, 0x7FFFFFFF},  // the highest position
      {1, 0, FAIL, 0x7FFFFFFF},          // one past it: refused, unmoved
      {0x7FFFFFFF, 0, FAIL, 0x7FFFFFFF},
      {0, 0, 0x7FFFFFFF, 0x7FFFFFFF},   // the position is still answered
      {-0x7FFFFFFF, 0, 0x7FFFFFFF, 0},  // back to the start
      {-1, -1, FAIL, 0},                // before the start
      {int32_t(0x80000000), 0, FAIL, 0},
      {0x7FFFFFFF - 10, 1, 0, 0x7FFFFFFF},  // from the end of the 10 bytes
      {0x7FFFFFFF - 10, 1, 0x7FFFFFFF, 0x7FFFFFFF},
      {0x7FFFFFFF - 9, 1, FAIL, 0x7FFFFFFF},
      {-11, 1, FAIL, 0x7FFFFFFF},
      {-10, 1, 0x7FFFFFFF, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.offset) + " mode " + std::to_string(s.mode));
    EXPECT_EQ(seek(h, s.offset, s.mode), s.answer);
    EXPECT_EQ(seek(h, 0, 0), s.position);
  }
  // Nothing can be written at the highest position; just below it, only what fits.
  EXPECT_EQ(seek(h, 0x7FFFFFFF, -1), 0u);
  EXPECT_EQ(write_text(h, "X"), FAIL);
  EXPECT_EQ(seek(h, 0, 0), 0x7FFFFFFFu);
  EXPECT_EQ(seek(h, 0x7FFFFFFF - 2, -1), 0x7FFFFFFFu);
  EXPECT_EQ(write_text(h, "ABCD"), 2u);
  EXPECT_EQ(seek(h, 0, 0), 0x7FFFFFFFu);
  close(h);
  EXPECT_EQ(fs::file_size(saves / "OUT"), 0x7FFFFFFFu);  // sparse: never past the highest position
  // Reading stops at the highest position too.
  h = open("SYS:OUT", 1005);
  EXPECT_EQ(seek(h, 0x7FFFFFFF - 2, -1), 0u);
  EXPECT_EQ(read_text(h, 10), "AB");
  EXPECT_EQ(read_text(h, 10), "");
  close(h);
  fs::remove(saves / "OUT");
  // A read-only game file keeps the same rules.
  h = open("F", 1005);
  EXPECT_EQ(seek(h, -101, 1), FAIL);
  EXPECT_EQ(seek(h, -100, 1), 0u);
  EXPECT_EQ(seek(h, 0, 0), 0u);
  close(h);
}

}  // namespace
