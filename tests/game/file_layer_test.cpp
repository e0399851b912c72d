// The game's file layer on fixture folders: how the flags of the open choose between the plain open,
// create and open-existing; reads, writes and closes on the one open file with the wait after a write;
// deletes; and each failure ending in the error stop with its number. The game folder never changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>

#include "machine/cpu.h"
#include "tests/game/dos_machine.h"

namespace {

using namespace dostest;

fx::Bytes pattern(size_t n, uint8_t seed) {
  fx::Bytes b(n);
  for (size_t i = 0; i < n; i++) b[i] = uint8_t(seed + 7 * i);
  return b;
}

struct FileLayer : ::testing::Test {
  DosMachine t;
  fx::Headless& m = t.m;
  const fx::Bytes game_file = pattern(100, 0x30);  // DATA.BIN in the game folder
  std::map<std::string, fx::Bytes> game_folder;

  void SetUp() override {
    t.dir.file("DATA.BIN", game_file);
    game_folder = folder_files(t.dir.data());
    t.boot();
  }
  void TearDown() override {
    EXPECT_EQ(folder_files(t.dir.data()), game_folder) << "the game folder changed";
  }

  fx::CallResult open(const std::string& name, uint16_t flags) {
    fx::Regs r;
    r.a[0] = t.name(name);
    r.d[0] = flags;
    return t.call(addr::R_0474ae, r);
  }
  fx::CallResult read(uint32_t buffer, uint32_t n) {
    fx::Regs r;
    r.a[1] = buffer;
    r.d[1] = n;
    return t.call(addr::R_0475c2, r);
  }
  fx::CallResult write(const fx::Bytes& bytes) {
    m.write(kBuffer, bytes);
    fx::Regs r;
    r.a[1] = kBuffer;
    r.d[1] = uint32_t(bytes.size());
    return t.call(addr::R_0475e8, r);
  }
  fx::CallResult close() { return t.call(addr::R_047538, {}, 500 * kFrameCycles); }
  fx::CallResult remove(const std::string& name) {
    fx::Regs r;
    r.a[0] = t.name(name);
    return t.call(addr::E_0475aa, r);
  }
  // Opens as many files as dos allows at once (16), so that any further open fails.
  void fill_the_file_table() {
    for (int i = 0; i < 16; i++) {
      fx::Regs r;
      r.a[0] = t.name("BLANC.SND");
      ASSERT_EQ(t.call(addr::R_0414ce, r).end, fx::CallEnd::Returned);
      ASSERT_EQ(M.D[0], 256u + uint32_t(i));
    }
  }
  uint32_t handle() const { return m.rl(addr::g_file_handle); }
  bool is_handle(uint32_t h) const { return h >= 256 && h < 272; }
};

// Where the file named by a case lies before the open.
enum class Where { Missing, GameFolder, SaveFolder };
// What the open does: opens the file that is there, creates an empty one in the save folder, or stops.
enum class Outcome { Opens, Creates, Stops };

struct FlagCase {
  const char* what;
  uint16_t flags;
  Where where;
  bool table_full;  // dos has no free slot: every open fails, and the error number tells the path
  Outcome outcome;
  int error;
};

void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.what; }

class OpenFlags : public FileLayer, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(OpenFlags, ChooseThePathAndItsErrorNumber) {
  const FlagCase& c = GetParam();
  const fx::Bytes saved = pattern(40, 0x90);
  std::string name = "GAME.SAV";
  if (c.where == Where::GameFolder) name = "DATA.BIN";
  if (c.where == Where::SaveFolder) t.dir.save_file(name, saved);
  if (c.table_full) fill_the_file_table();

  fx::Regs r;
  r.a[0] = t.name(name);
  r.d[0] = 0xABCD0000u | c.flags;
  r.d[2] = 0x22223333;
  fx::CallResult res = t.call(addr::R_0474ae, r);
  switch (c.outcome) {
    case Outcome::Stops:
      expect_error_stop(m, res, c.error);
      EXPECT_EQ(handle(), 0xFFFFFFFFu);  // the failed open's -1 stays
      break;
    case Outcome::Creates:
      ASSERT_EQ(res.end, fx::CallEnd::Returned) << m.error();
      EXPECT_TRUE(is_handle(handle())) << handle();
      EXPECT_EQ(M.D[2], 0x22223333u);
      ASSERT_TRUE(t.dir.has_save(name));
      EXPECT_TRUE(t.dir.read_save(name).empty());
      break;
    case Outcome::Opens: {
      ASSERT_EQ(res.end, fx::CallEnd::Returned) << m.error();
      EXPECT_TRUE(is_handle(handle())) << handle();
      EXPECT_EQ(M.D[2], 0x22223333u);
      // The file opened is the one that was there, whole: the save folder's copy before the game's.
      const fx::Bytes& want = c.where == Where::SaveFolder ? saved : game_file;
      ASSERT_EQ(read(kBuffer, 200).end, fx::CallEnd::Returned) << m.error();
      EXPECT_EQ(m.read(kBuffer, want.size()), want);
      if (c.where == Where::SaveFolder) {
        EXPECT_EQ(t.dir.read_save(name), saved);
      } else {
        EXPECT_FALSE(t.dir.has_save(name));
      }
      break;
    }
  }
}

// Bit 8: a missing file is created; an existing one is opened plainly unless bit 9 is set too. Bit 9: a
// missing file is created, an existing one opened by open-existing. No other bit means anything. The
// plain open fails with FATAL_OPEN, create and open-existing with FATAL_CREATE.
const FlagCase kFlagCases[] = {
    {"plain, missing", 0x0002, Where::Missing, false, Outcome::Stops, FATAL_OPEN},
    {"plain, game folder", 0x0000, Where::GameFolder, false, Outcome::Opens, 0},
    {"plain, save folder", 0x0002, Where::SaveFolder, false, Outcome::Opens, 0},
    {"plain, no slot", 0x0002, Where::GameFolder, true, Outcome::Stops, FATAL_OPEN},
    {"every other bit, missing", 0xFCFF, Where::Missing, false, Outcome::Stops, FATAL_OPEN},
    {"bit 10, missing", 0x0400, Where::Missing, false, Outcome::Stops, FATAL_OPEN},
    {"bit 10, game folder", 0x0400, Where::GameFolder, false, Outcome::Opens, 0},
    {"bit 8, missing", 0x0100, Where::Missing, false, Outcome::Creates, 0},
    {"bit 8, missing, no slot", 0x0100, Where::Missing, true, Outcome::Stops, FATAL_CREATE},
    {"bit 8, game folder", 0x0100, Where::GameFolder, false, Outcome::Opens, 0},
    {"bit 8, save folder", 0x0100, Where::SaveFolder, false, Outcome::Opens, 0},
    {"bit 8, game folder, no slot", 0x0100, Where::GameFolder, true, Outcome::Stops, FATAL_OPEN},
    {"bit 9, missing", 0x0200, Where::Missing, false, Outcome::Creates, 0},
    {"bit 9, game folder", 0x0200, Where::GameFolder, false, Outcome::Opens, 0},
    {"bit 9, save folder", 0x0200, Where::SaveFolder, false, Outcome::Opens, 0},
    {"bit 9, game folder, no slot", 0x0200, Where::GameFolder, true, Outcome::Stops, FATAL_CREATE},
    {"bits 8 and 9, missing", 0x0300, Where::Missing, false, Outcome::Creates, 0},
    {"bits 8 and 9, save folder", 0x0300, Where::SaveFolder, false, Outcome::Opens, 0},
    {"bits 8 and 9, game folder, no slot", 0x0300, Where::GameFolder, true, Outcome::Stops, FATAL_CREATE},
};

INSTANTIATE_TEST_SUITE_P(FileLayer, OpenFlags, ::testing::ValuesIn(kFlagCases),
                         [](const ::testing::TestParamInfo<FlagCase>& i) {
                           std::string n;
                           for (const char* p = i.param.what; *p; p++)
                             n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return n;
                         });

// A name with a device dos does not know cannot be created: create's failure is FATAL_CREATE.
TEST_F(FileLayer, CreateThatDosRefusesStops) {
  expect_error_stop(m, open("DH0:GAME.SAV", 0x0100), FATAL_CREATE);
}

TEST_F(FileLayer, ReadsKeepEveryRegisterAndAShortReadIsNoFailure) {
  ASSERT_EQ(open("DATA.BIN", 2).end, fx::CallEnd::Returned) << m.error();
  const uint32_t h = handle();
  m.write(kBuffer, fx::Bytes(200, 0xEE));
  fx::Regs r = marked_regs();
  r.a[1] = kBuffer;
  r.d[1] = 10;
  ASSERT_EQ(t.call(addr::R_0475c2, r).end, fx::CallEnd::Returned) << m.error();
  for (int i = 0; i < 8; i++) EXPECT_EQ(M.D[i], r.d[i]) << "D" << i;
  for (int i = 0; i < 7; i++) EXPECT_EQ(M.A[i], r.a[i]) << "A" << i;
  EXPECT_EQ(m.read(kBuffer, 10), fx::Bytes(game_file.begin(), game_file.begin() + 10));
  EXPECT_EQ(m.rb(kBuffer + 10), 0xEEu);

  // 200 asked, 90 left: the rest of the buffer keeps what it held.
  m.write(kBuffer, fx::Bytes(200, 0xEE));
  ASSERT_EQ(read(kBuffer, 200).end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(m.read(kBuffer, 90), fx::Bytes(game_file.begin() + 10, game_file.end()));
  EXPECT_EQ(m.read(kBuffer + 90, 110), fx::Bytes(110, 0xEE));
  // Past the end nothing is read, and nothing stops.
  ASSERT_EQ(read(kBuffer + 300, 4).end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(m.read(kBuffer + 300, 4), fx::Bytes(4, 0));
  EXPECT_EQ(handle(), h);
}

TEST_F(FileLayer, WriteGoesToTheSaveFolderAndTheFirstCloseAfterItWaits400Ticks) {
  t.count_ticks();
  ASSERT_EQ(open("DATA.BIN", 2).end, fx::CallEnd::Returned) << m.error();
  const uint32_t h = handle();

  const fx::Bytes wxyz = {'W', 'X', 'Y', 'Z'};
  m.write(kBuffer, wxyz);
  fx::Regs r = marked_regs();
  r.a[1] = kBuffer;
  r.d[1] = 4;
  ASSERT_EQ(t.call(addr::R_0475e8, r).end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(M.D[0], r.d[0]);
  EXPECT_EQ(M.D[1], h);
  EXPECT_EQ(M.D[2], r.d[2]);
  EXPECT_EQ(M.D[3], r.d[3]);
  EXPECT_EQ(M.A[1], r.a[1]);
  EXPECT_EQ(m.rb(addr::g_write_flag), 1u);
  // The game-folder file was copied into the save folder before the write.
  fx::Bytes want = game_file;
  std::copy(wxyz.begin(), wxyz.end(), want.begin());
  EXPECT_EQ(t.dir.read_save("DATA.BIN"), want);

  // The close waits until the vertical-blank count has gone from 0 to 400.
  fx::Regs c = marked_regs();
  t.ticks = 0;
  fx::CallResult res = t.call(addr::R_047538, c, 500 * kFrameCycles);
  ASSERT_EQ(res.end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(m.rw(addr::g_tick_count), 400u);
  EXPECT_GE(t.ticks, 400);
  EXPECT_LE(t.ticks, 401);
  EXPECT_GE(res.cycles, 399 * kFrameCycles);
  EXPECT_LE(res.cycles, 401 * kFrameCycles);
  EXPECT_EQ(m.rb(addr::g_write_flag), 0u);
  EXPECT_EQ(M.D[0], c.d[0]);
  EXPECT_EQ(M.D[2], 1004u);
  EXPECT_EQ(handle(), h);  // a close leaves the handle

  // A second close, with no write since the first, does not wait (dos ignores the closed handle).
  t.ticks = 0;
  res = t.call(addr::R_047538, c);
  ASSERT_EQ(res.end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(t.ticks, 0);
  EXPECT_LT(res.cycles, kFrameCycles);
  EXPECT_EQ(M.D[2], c.d[2]);
  EXPECT_EQ(t.dir.read_save("DATA.BIN"), want);
}

// A write of no bytes is no failure, but it still makes the next close wait; the close of any file does.
TEST_F(FileLayer, AWriteOfNoBytesStillMakesTheNextCloseWait) {
  t.count_ticks();
  ASSERT_EQ(open("DATA.BIN", 2).end, fx::CallEnd::Returned) << m.error();
  ASSERT_EQ(write({}).end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(m.rb(addr::g_write_flag), 1u);
  ASSERT_EQ(open("BLANC.SND", 2).end, fx::CallEnd::Returned) << m.error();
  t.ticks = 0;
  ASSERT_EQ(close().end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(m.rw(addr::g_tick_count), 400u);
  EXPECT_GE(t.ticks, 400);
  EXPECT_EQ(m.rb(addr::g_write_flag), 0u);
  EXPECT_EQ(t.dir.read_save("DATA.BIN"), game_file);  // copied by dos on the write, nothing changed
}

TEST_F(FileLayer, CreateMakesANewSaveFileThatTakesWrites) {
  t.count_ticks();
  ASSERT_EQ(open("SYS:SAVE1", 0x0100).end, fx::CallEnd::Returned) << m.error();
  ASSERT_EQ(write({1, 2, 3}).end, fx::CallEnd::Returned) << m.error();
  ASSERT_EQ(close().end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(t.dir.read_save("SAVE1"), fx::Bytes({1, 2, 3}));
  // Opening it again with the create flags finds it there and empties nothing.
  ASSERT_EQ(open("SAVE1", 0x0300).end, fx::CallEnd::Returned) << m.error();
  ASSERT_EQ(read(kBuffer, 3).end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(m.read(kBuffer, 3), fx::Bytes({1, 2, 3}));
  EXPECT_EQ(t.dir.read_save("SAVE1"), fx::Bytes({1, 2, 3}));
}

// Create and open-existing keep D0 (the flags), and set the handle; create makes the file it is given.
TEST_F(FileLayer, CreateAndOpenExistingKeepD0) {
  for (uint32_t routine : {addr::R_04755e, addr::R_047584}) {
    fx::Regs r = marked_regs();
    r.a[0] = t.name(routine == addr::R_04755e ? "NEW.SAV" : "DATA.BIN");
    ASSERT_EQ(t.call(routine, r).end, fx::CallEnd::Returned) << m.error();
    EXPECT_EQ(M.D[0], r.d[0]);
    EXPECT_TRUE(is_handle(handle())) << handle();
  }
  EXPECT_TRUE(t.dir.read_save("NEW.SAV").empty());
  EXPECT_FALSE(t.dir.has_save("DATA.BIN"));
}

// The post-write step opens and closes "BLANC.SND"; when it cannot be opened the wait runs all the same.
TEST(FileLayerAlone, TheWaitAfterAWriteNeedsNoBlancSnd) {
  DosMachine t;
  t.dir.remove("BLANC.SND");
  t.dir.save_file("GAME.SAV", {9, 9});
  t.boot();
  t.count_ticks();
  fx::Regs r;
  r.a[0] = t.name("GAME.SAV");
  r.d[0] = 2;
  ASSERT_EQ(t.call(addr::R_0474ae, r).end, fx::CallEnd::Returned) << t.m.error();
  t.m.write(kBuffer, {7});
  r = {};
  r.a[1] = kBuffer;
  r.d[1] = 1;
  ASSERT_EQ(t.call(addr::R_0475e8, r).end, fx::CallEnd::Returned) << t.m.error();
  fx::CallResult res = t.call(addr::R_047538, {}, 500 * kFrameCycles);
  ASSERT_EQ(res.end, fx::CallEnd::Returned) << t.m.error();
  EXPECT_EQ(t.m.rw(addr::g_tick_count), 400u);
  EXPECT_GE(res.cycles, 399 * kFrameCycles);
  EXPECT_EQ(t.dir.read_save("GAME.SAV"), fx::Bytes({7, 9}));
}

TEST_F(FileLayer, ADeleteThatDosCarriesOutGoesOn) {
  t.dir.save_file("OLD.SAV", {1});
  fx::Regs r = marked_regs();
  r.a[0] = t.name("OLD.SAV");
  ASSERT_EQ(t.call(addr::E_0475aa, r).end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(M.D[0], 0u);
  EXPECT_FALSE(t.dir.has_save("OLD.SAV"));
}

// Every failure ends in the error stop with the layer's number for it; nothing after it runs.
TEST_F(FileLayer, ADeleteOfAMissingFileStops) { expect_error_stop(m, remove("NONE.SAV"), FATAL_DELETE); }

TEST_F(FileLayer, ADeleteOfAGameFolderFileStopsAndLeavesIt) {
  expect_error_stop(m, remove("DATA.BIN"), FATAL_DELETE);
}

TEST_F(FileLayer, AReadAfterTheCloseStops) {
  ASSERT_EQ(open("DATA.BIN", 2).end, fx::CallEnd::Returned) << m.error();
  ASSERT_EQ(close().end, fx::CallEnd::Returned) << m.error();
  expect_error_stop(m, read(kBuffer, 2), FATAL_READ);
}

TEST_F(FileLayer, AWriteAfterTheCloseStops) {
  ASSERT_EQ(open("DATA.BIN", 2).end, fx::CallEnd::Returned) << m.error();
  ASSERT_EQ(close().end, fx::CallEnd::Returned) << m.error();
  expect_error_stop(m, write({1, 2}), FATAL_WRITE);
  EXPECT_FALSE(t.dir.has_save("DATA.BIN"));
}

// The close wrapper answers 0 whatever dos says, so no close stops the game.
TEST_F(FileLayer, ACloseOfAHandleDosDoesNotKnowGoesOn) {
  m.wl(addr::g_file_handle, 0x12345);
  fx::Regs r = marked_regs();
  fx::CallResult res = t.call(addr::R_047538, r);
  ASSERT_EQ(res.end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(M.D[0], r.d[0]);
  EXPECT_EQ(handle(), 0x12345u);
}

}  // namespace
