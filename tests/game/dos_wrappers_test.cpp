// The dos wrappers one by one: their answers, the registers each keeps, the condition codes of the
// existence test, the drive query and the free space from the InfoData dos fills, the drive hook, and
// the save-disk check with the save and restore of the top rows that its prompt uses.
#include <gtest/gtest.h>

#include <string>

#include "machine/cpu.h"
#include "os/screens.h"
#include "tests/fixture/game.h"
#include "tests/game/dos_machine.h"

namespace {

using namespace dostest;

struct Wrappers : ::testing::Test {
  DosMachine t;
  fx::Headless& m = t.m;
  void SetUp() override {
    t.dir.file("DATA.BIN", {1, 2, 3, 4, 5});
    t.boot();
  }
  fx::CallResult run(uint32_t routine, const fx::Regs& r) {
    fx::CallResult c = t.call(routine, r);
    EXPECT_EQ(c.end, fx::CallEnd::Returned) << m.error();
    return c;
  }
  void expect_kept(const fx::Regs& r, const std::string& which) {
    for (int i = 0; i < 8; i++) {
      if (which.find("d" + std::to_string(i)) != std::string::npos) { EXPECT_EQ(M.D[i], r.d[i]) << "D" << i; }
    }
    for (int i = 0; i < 7; i++) {
      if (which.find("a" + std::to_string(i)) != std::string::npos) { EXPECT_EQ(M.A[i], r.a[i]) << "A" << i; }
    }
  }
};

const std::string kAll = "d0 d1 d2 d3 d4 d5 d6 d7 a0 a1 a2 a3 a4 a5 a6";
const std::string kAllButD0 = "d1 d2 d3 d4 d5 d6 d7 a0 a1 a2 a3 a4 a5 a6";

// The open wrappers answer dos's handle, or -1 for dos's 0. Mode 1004 (R_0414ce and the entry R_0415ce
// that jumps to it) opens only a file that is there; mode 1006 (R_0415d2) makes one in the save folder.
TEST_F(Wrappers, OpensAnswerTheHandleOrMinusOne) {
  struct Case {
    uint32_t routine;
    const char* name;
    uint32_t want;
  };
  const Case cases[] = {
      {addr::R_0414ce, "DATA.BIN", 256},    {addr::R_0414ce, "df0:data.bin", 257},
      {addr::R_0414ce, "NONE.SAV", ~0u},    {addr::R_0415ce, "DATA.BIN", 258},
      {addr::R_0415ce, "NONE.SAV", ~0u},    {addr::R_0415d2, "NEW.SAV", 259},
      {addr::R_0415d2, "DH0:NEW.SAV", ~0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fx::Regs r = marked_regs();
    r.a[0] = t.name(c.name);
    run(c.routine, r);
    EXPECT_EQ(M.D[0], c.want);
    expect_kept(r, kAllButD0);
  }
  EXPECT_TRUE(t.dir.has_save("NEW.SAV"));
  EXPECT_FALSE(t.dir.has_save("DATA.BIN"));
  EXPECT_FALSE(t.dir.has_save("NONE.SAV"));
}

TEST_F(Wrappers, TheSeekHookAnswersZero) {
  fx::Regs r = marked_regs();
  run(addr::R_0414fe, r);
  EXPECT_EQ(M.D[0], 0u);
  expect_kept(r, kAllButD0);
}

// Z set and N clear for a file that exists, N set and Z clear for one that does not; V and C clear; no
// register changes. The file layer's existence test answers the same.
TEST_F(Wrappers, TheExistenceTestAnswersInTheConditionCodes) {
  struct Case {
    const char* name;
    bool exists;
  };
  const Case cases[] = {{"DATA.BIN", true},  {"data.bin", true},      {"SYS:BLANC.SND", true},
                        {"NONE.SAV", false}, {"DH0:DATA.BIN", false}, {"DF0:", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int sr : {0x0000, 0x001F})  // flags all clear, then all set
      for (uint32_t routine : {addr::R_041502, addr::R_047528}) {
        fx::Regs r = marked_regs();
        r.a[0] = t.name(c.name);
        r.sr = sr;
        run(routine, r);
        EXPECT_EQ(M.Z, c.exists ? 1 : 0);
        EXPECT_EQ(M.N, c.exists ? 0 : 1);
        EXPECT_EQ(M.V, 0);
        EXPECT_EQ(M.C, 0);
        expect_kept(r, kAll);
      }
  }
}

TEST_F(Wrappers, CloseAlwaysAnswersZeroAndWaitsOnlyAfterAWrite) {
  fx::Regs o;
  o.a[0] = t.name("DATA.BIN");
  run(addr::R_0414ce, o);
  const uint32_t open_handle = M.D[0];
  for (uint32_t h : {open_handle, open_handle, 300u, 0u}) {
    fx::Regs r = marked_regs();
    r.d[0] = h;
    fx::CallResult c = run(addr::R_04154e, r);
    EXPECT_EQ(M.D[0], 0u);
    expect_kept(r, kAllButD0);
    EXPECT_LT(c.cycles, kFrameCycles);
  }
  // The flag, not the file, makes the wait: here it follows no write of this file at all.
  t.count_ticks();
  m.wb(addr::g_write_flag, 1);
  fx::Regs r = marked_regs();
  r.d[0] = 300;
  fx::CallResult c = t.call(addr::R_04154e, r, 500 * kFrameCycles);
  ASSERT_EQ(c.end, fx::CallEnd::Returned) << m.error();
  EXPECT_EQ(M.D[0], 0u);
  EXPECT_EQ(M.D[2], 1004u);
  expect_kept(r, "d1 d3 d4 d5 d6 d7 a0 a1 a2 a3 a4 a5 a6");
  EXPECT_EQ(m.rw(addr::g_tick_count), 400u);
  EXPECT_EQ(m.rb(addr::g_write_flag), 0u);
  EXPECT_GE(t.ticks, 400);
  EXPECT_LE(t.ticks, 401);
}

// Deleted: 0. Not deleted (missing, or only in the game folder, which dos never deletes from): -1.
TEST_F(Wrappers, DeleteAnswersZeroForDeletedAndMinusOneForFailed) {
  t.dir.save_file("OLD.SAV", {1});
  struct Case {
    const char* name;
    uint32_t want;
  };
  const Case cases[] = {{"OLD.SAV", 0}, {"OLD.SAV", ~0u}, {"DATA.BIN", ~0u}, {"DH0:OLD.SAV", ~0u}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fx::Regs r = marked_regs();
    r.a[0] = t.name(c.name);
    run(addr::R_041602, r);
    EXPECT_EQ(M.D[0], c.want);
    expect_kept(r, kAllButD0);
  }
  EXPECT_FALSE(t.dir.has_save("OLD.SAV"));
  EXPECT_EQ(t.dir.read_data("DATA.BIN"), fx::Bytes({1, 2, 3, 4, 5}));
}

// Read and write hand on dos's count (-1 for a handle dos does not know), leave the handle in D1 and
// keep D2-D3 and A1. Every write sets the write flag, a failed one too.
TEST_F(Wrappers, ReadAndWriteHandOnDosCount) {
  fx::Regs o;
  o.a[0] = t.name("DATA.BIN");
  run(addr::R_0414ce, o);
  const uint32_t h = M.D[0];

  struct Case {
    uint32_t routine;
    uint32_t handle, length;
    uint32_t want;
  };
  const Case cases[] = {
      {addr::R_041620, h, 3, 3},      // 1, 2, 3
      {addr::R_041620, h, 10, 2},     // 4, 5: a short count
      {addr::R_041620, h, 10, 0},     // at the end
      {addr::R_041620, 999, 1, ~0u},  // a handle dos does not know
      {addr::R_041642, 999, 1, ~0u},  // the same for a write, which still sets the flag
      {addr::R_041642, h, 2, 2},      // written at the end, in the save folder's copy
  };
  for (const Case& c : cases) {
    m.wb(addr::g_write_flag, 0);
    m.write(kBuffer, {0xA1, 0xB2});
    fx::Regs r = marked_regs();
    r.d[0] = c.handle;
    r.d[1] = c.length;
    r.a[1] = kBuffer;
    run(c.routine, r);
    EXPECT_EQ(M.D[0], c.want);
    EXPECT_EQ(M.D[1], c.handle);
    expect_kept(r, "d2 d3 d4 d5 d6 d7 a0 a1 a2 a3 a4 a5 a6");
    EXPECT_EQ(m.rb(addr::g_write_flag), c.routine == addr::R_041642 ? 1u : 0u);
  }
  EXPECT_EQ(t.dir.read_save("DATA.BIN"), fx::Bytes({1, 2, 3, 4, 5, 0xA1, 0xB2}));
  EXPECT_EQ(t.dir.read_data("DATA.BIN"), fx::Bytes({1, 2, 3, 4, 5}));
}

// The InfoData record of a validated floppy in use, as dos fills it.
fx::Bytes floppy_info() {
  fx::Bytes b;
  for (uint32_t v : {0u, 0u, 82u, 1758u, 5u, 488u}) fx::put32(b, v);
  for (char c : {'D', 'O', 'S', '\0'}) b.push_back(uint8_t(c));
  fx::put32(b, 0);
  fx::put32(b, 1);
  return b;
}

// Drive 1 names DF1:, 2 DH0:, anything else DF0:; only DF0: can be locked. A query without a lock
// answers D0.w = -1 and leaves the record; one with a lock fills it and keeps the lock.
TEST_F(Wrappers, TheDriveQueryFillsTheInfoDataOfDf0Only) {
  const fx::Bytes before(36, 0x5A);
  struct Case {
    uint32_t d0;
    bool locks;
  };
  const Case cases[] = {{0x00000001, false}, {0x00000002, false}, {0xFFFFFF01, false},
                        {0x00000000, true},  {0x00000007, true},  {0x000001FF, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d0);
    m.write(addr::g_drive_info, before);
    m.wl(addr::g_drive_lock, 0xCAFE);
    fx::Regs r = marked_regs();
    r.d[0] = c.d0;
    run(addr::R_041866, r);
    expect_kept(r, "d1 d2 a0");
    if (c.locks) {
      EXPECT_EQ(m.read(addr::g_drive_info, 36), floppy_info());
      EXPECT_EQ(m.rl(addr::g_drive_lock), 512u);  // the emulation's lock of a whole disk
    } else {
      EXPECT_EQ(M.D[0], 0x0000FFFFu);
      EXPECT_EQ(m.read(addr::g_drive_info, 36), before);
      EXPECT_EQ(m.rl(addr::g_drive_lock), 0xCAFEu);
    }
  }
}

// Free space: (blocks - used) x bytes a block, divided by 1,000, remainder in the high word.
uint32_t free_space(uint32_t blocks, uint32_t used, uint32_t bytes_per_block) {
  uint32_t product = ((blocks - used) & 0xFFFF) * (bytes_per_block & 0xFFFF);
  return (product % 1000) << 16 | product / 1000;
}

TEST_F(Wrappers, FreeSpaceOfAFloppyIn1000s) {
  // DF1: before any query of DF0: measures the empty record.
  fx::Regs r = marked_regs();
  r.d[0] = 1;
  run(addr::R_04184a, r);
  EXPECT_EQ(M.D[0], 0u);
  expect_kept(r, kAllButD0);

  r.d[0] = 0;
  run(addr::R_04184a, r);
  EXPECT_EQ(M.D[0], free_space(1758, 5, 488));
  EXPECT_EQ(M.D[0], 0x01D00357u);  // 855 thousands, 464 left over
  expect_kept(r, kAllButD0);

  // DH0: cannot be locked: it gets what DF0: left in the record.
  r.d[0] = 2;
  run(addr::R_04184a, r);
  EXPECT_EQ(M.D[0], free_space(1758, 5, 488));
}

// A quotient above 65,535 overflows the division: D0 keeps the product, V set.
TEST_F(Wrappers, FreeSpaceTooLargeForAWordKeepsTheProduct) {
  // DF1: cannot be locked, so the record is measured as poked: 65,000 blocks of 2,000 bytes.
  fx::Bytes big;
  for (uint32_t v : {0u, 0u, 82u, 65000u, 0u, 2000u}) fx::put32(big, v);
  m.write(addr::g_drive_info, big);
  fx::Regs r;
  r.d[0] = 1;
  run(addr::R_04184a, r);
  EXPECT_EQ(M.D[0], 65000u * 2000u);
  EXPECT_EQ(M.V, 1);
}

TEST_F(Wrappers, TheDriveHookChangesNothing) {
  for (uint32_t d0 : {0u, 1u, 2u, 0xFFFFFFFFu}) {
    fx::Regs r = marked_regs();
    r.d[0] = d0;
    run(addr::R_041848, r);
    expect_kept(r, kAll);
  }
}

// Five planes of 8,000 bytes and the save area, in free memory, for the top-row routines.
struct Rows : Wrappers {
  static constexpr uint32_t kPlaneList = 0x120000;
  static constexpr uint32_t kSaveArea = 0x130000;
  uint32_t plane(int p) const { return 0x140000 + uint32_t(p) * 0x2000; }
  std::vector<fx::Bytes> planes;
  void SetUp() override {
    Wrappers::SetUp();
    for (int p = 0; p < 5; p++) {
      fx::Bytes b(8000);
      for (size_t i = 0; i < b.size(); i++) b[i] = uint8_t(i * 13 + uint32_t(p) * 71 + (i >> 8));
      planes.push_back(b);
      m.write(plane(p), b);
      m.wl(kPlaneList + 4 * uint32_t(p), plane(p));
    }
    m.wl(addr::g_front_planes, kPlaneList);
    m.wl(addr::g_mask_buffer, kSaveArea);
    m.write(kSaveArea, fx::Bytes(3700, 0x77));
  }
};

// The check finds DF0: validated and in use at once: no prompt, the picture and the save area as they
// were, every register kept.
TEST_F(Rows, TheSaveDiskCheckPassesAtOnce) {
  t.count_ticks();
  fx::Regs r = marked_regs();
  fx::CallResult c = run(addr::R_041672, r);
  expect_kept(r, kAll);
  EXPECT_EQ(t.ticks, 0);
  EXPECT_LT(c.cycles, kFrameCycles);
  for (int p = 0; p < 5; p++) EXPECT_EQ(m.read(plane(p), 8000), planes[size_t(p)]) << p;
  EXPECT_EQ(m.read(kSaveArea, 3700), fx::Bytes(3700, 0x77));
  EXPECT_EQ(m.read(addr::g_drive_info, 36), floppy_info());
}

// Save: word k of planes 0-4 goes to group k of five words, for the 360 words of the top 18 rows, and
// those rows are cleared; restore puts them back.
TEST_F(Rows, SaveInterleavesAndClearsTheTopRowsAndRestorePutsThemBack) {
  fx::Regs r = marked_regs();
  run(addr::R_0417c0, r);
  expect_kept(r, kAll);
  fx::Bytes want_area(3600);
  for (size_t k = 0; k < 360; k++)
    for (size_t p = 0; p < 5; p++) {
      want_area[(k * 5 + p) * 2] = planes[p][k * 2];
      want_area[(k * 5 + p) * 2 + 1] = planes[p][k * 2 + 1];
    }
  EXPECT_EQ(m.read(kSaveArea, 3600), want_area);
  EXPECT_EQ(m.read(kSaveArea + 3600, 100), fx::Bytes(100, 0x77));
  for (int p = 0; p < 5; p++) {
    fx::Bytes want = planes[size_t(p)];
    std::fill(want.begin(), want.begin() + 18 * 40, 0);
    EXPECT_EQ(m.read(plane(p), 8000), want) << p;
  }

  r = marked_regs();
  run(addr::R_04180e, r);
  expect_kept(r, kAll);
  for (int p = 0; p < 5; p++) EXPECT_EQ(m.read(plane(p), 8000), planes[size_t(p)]) << p;
  EXPECT_EQ(m.read(kSaveArea, 3600), want_area);
}

// The prompt of a write-protected disk, in a game that has started up: the top rows are saved and
// cleared, the cursor is put at the start of each of the two rows and the lines are printed, and the
// check waits for RETURN. Between the save and the lines nothing changes a pen: the console sets its own
// for every character it prints. With the two lines emptied, so that the console prints nothing, the
// graphics library's foreground pen, and the game's record of it, are those the scripts' drawing left.
// DF0: is made to show a write-protected disk in use by renaming the drive the check asks for to one
// dos cannot lock, so that the check reads the record as the test leaves it.
TEST(SaveDiskPrompt, ChangesNoPenOfItsOwn) {
  fx::Script s(0);
  fx::Label idle = s.here();
  s.yield().jump(idle);
  fx::Game g(s);
  g.run(3);
  ASSERT_FALSE(g.m.stopped()) << g.m.error();
  g.m.write(addr::drive_df0, {'D', 'F', '1', ':', 0});
  g.m.wl(addr::g_drive_info + 8, 80);           // id_DiskState: write-protected
  g.m.wl(addr::g_drive_info + 24, 0x444F5300);  // id_DiskType: "DOS", a disk is there
  g.m.wl(addr::g_drive_info + 32, 1);           // id_InUse
  g.m.wb(addr::prompt_unprotect, 0);
  g.m.wb(addr::prompt_return, 0);
  g.m.wb(addr::g_apen, 6);
  const uint32_t rastport = g.m.rl(addr::g_rastport);
  g.m.wb(rastport + RP_FG_PEN, 6);
  g.m.ww(addr::g_console_y, 0x55);
  const uint32_t plane0 = g.m.rl(g.m.rl(addr::g_front_planes));
  g.m.write(plane0, fx::Bytes(18 * 40, 0xFF));
  fx::CallResult c = g.m.call(addr::R_041672, {}, 5 * kFrameCycles);
  ASSERT_EQ(c.end, fx::CallEnd::OutOfCycles) << g.m.error();    // waiting for RETURN
  EXPECT_EQ(g.m.read(plane0, 18 * 40), fx::Bytes(18 * 40, 0));  // the rows saved and cleared
  EXPECT_EQ(g.m.rw(addr::g_console_y), 8u);                     // the cursor on row 1
  EXPECT_EQ(g.m.rb(addr::g_apen), 6u);
  EXPECT_EQ(g.m.rb(rastport + RP_FG_PEN), 6u);
}

}  // namespace
