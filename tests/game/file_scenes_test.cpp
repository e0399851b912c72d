// Scenes of the file statements through the whole machine: what master scripts write into the save
// folder, byte for byte, with the game folder left as it was. Expression and function results written
// with FWRITEW; string results saved as a block; a saved game written, read back and written again;
// the end of a file; files that are never cut short; FTOUCH and FDELETE; the wait of the first close
// after a write; and the stops of failed file operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/script_scenes.h"

namespace {

using fx::E;
using sc::Scene;
using sc::text;
using sc::words;

// The generator of RND: x' = x * 31415 + 63617, and the scaling: the high word of range * x'.
uint16_t step(uint16_t x) { return uint16_t(x * 31415u + 63617u); }
int16_t scale(uint16_t range, uint16_t x) { return int16_t((uint32_t(range) * x) >> 16); }

TEST(FileScenes, ExpressionAndFunctionResultsWrittenWithFwritew) {
  fx::MasterHeader h;
  struct Case {
    E e;
    int want;
  };
  uint16_t seed = 0;
  seed = step(seed);
  const int rnd1 = scale(100, seed);
  seed = step(seed);
  const int rnd2 = scale(1000, seed);
  const int rnd5 = scale(100, step(5));
  const Case cases[] = {
      {fx::expr({3, fx::plus(4), fx::mul(5)}), 35},
      {fx::expr({100, fx::rnd()}), rnd1},
      {fx::expr({1000, fx::rnd()}), rnd2},
      {fx::expr({1, fx::push(), 100, fx::hashrnd()}), 83},
      {fx::expr({-9, fx::sgn()}), -1},
      {fx::expr({-32768, fx::neg()}), -32768},
      {fx::expr({-32768, fx::abs_()}), -32768},
      {fx::expr({1, fx::not_()}), -2},
      {fx::expr({fx::immstr("HELLO"), fx::len()}), 5},
      {fx::expr({fx::immstr("-$1F"), fx::val()}), -31},
      {fx::expr({fx::immstr("40000"), fx::val()}), -25536},
      {fx::expr({fx::immstr("65537"), fx::val()}), 1},
      {fx::expr({fx::immstr("\xC8"), fx::asc()}), 200},
      {fx::expr({fx::immstr("AB"), fx::streq(fx::immstr("ABC"))}), -1},
      {fx::expr({fx::immstr("ABC"), fx::streq(fx::immstr("AB"))}), 0},
      {fx::expr({fx::immstr("A\x80"), fx::strlt(fx::immstr("A"))}), -1},
      {fx::expr({fx::immstr("MAIN.CO"), fx::exists()}), -1},
      {fx::expr({fx::immstr("NONE.DAT"), fx::exists()}), 0},
      {fx::hookval1(), 3000},
      {fx::hookval2(), 100},
      {fx::expr({'b', fx::drive()}), 'b'},
      {fx::expr({'?', fx::drive()}), 0},
      {fx::drawmodeq(), 0},
      {fx::expr({2, fx::sysinfo()}), h.max_resources - 1},  // the main file is registered
      {fx::expr({3, fx::sysinfo()}), h.max_instances - 1},  // the master instance lives
      {fx::expr({9, fx::sysinfo()}), -1},
  };
  fx::Script s(0);
  s.fopen("RESULTS.DAT", 0x0100);  // created in the save folder
  fx::Bytes want;
  for (const Case& c : cases) {
    s.fwritew(c.e);
    fx::Bytes w = words({c.want});
    want.insert(want.end(), w.begin(), w.end());
  }
  s.randomize(5).fwritew(fx::expr({100, fx::rnd()}));
  fx::Bytes w = words({rnd5});
  want.insert(want.end(), w.begin(), w.end());
  s.fclose();
  sc::finish(s);
  Scene scene(s);
  scene.run_to_end();
  EXPECT_EQ(scene.saves(), (std::map<std::string, fx::Bytes>{{"RESULTS.DAT", want}}));
  scene.expect_game_folder_unchanged();
}

// String results stored into 16-byte slots of the variables, which start zero, and saved as one block.
TEST(FileScenes, StringEdgeCasesSavedAsABlock) {
  const int kSlots = 0x100;
  struct Case {
    E e;
    std::string want;
  };
  const Case cases[] = {
      {fx::expr({fx::immstr("HELLO"), fx::spush(), 2, fx::left()}), "HE"},
      {fx::expr({fx::immstr("HELLO"), fx::spush(), 256, fx::left()}), ""},
      {fx::expr({fx::immstr("HELLO"), fx::spush(), 2, fx::right()}), "LO"},
      {fx::expr({fx::immstr("HELLO"), fx::spush(), 0, fx::right()}), ""},
      {fx::expr({fx::immstr("ABCDEFG"), fx::spush(), 2, fx::push(), 3, fx::mid()}), "CDE"},
      {fx::expr({fx::immstr("ABCDEFG"), fx::spush(), 2, fx::push(), 0, fx::mid()}), "CDEFG"},
      {fx::expr({fx::immstr("ABCDEFG"), fx::spush(), 7, fx::push(), 3, fx::mid()}), ""},
      {fx::expr({fx::immstr("AB"), fx::concat(fx::immstr("CD"))}), "ABCD"},
      {fx::expr({-32768, fx::str_()}), "-32768"},
      {fx::expr({0, fx::str_()}), "0"},
      {fx::expr({65, fx::chr()}), "A"},
      {fx::expr({fx::immstr("AB"), fx::spush(), fx::immstr("X"), fx::concat(fx::immstr("Y")),
                 fx::concat(fx::srecall())}),
       "ABXY"},
  };
  fx::Script s(0);
  fx::Bytes want;
  int slot = kSlots;
  for (const Case& c : cases) {
    s.let(c.e, fx::lvars(slot));
    fx::Bytes b = text(c.want);
    b.resize(16, 0);
    want.insert(want.end(), b.begin(), b.end());
    slot += 16;
  }
  // LEN of a string variable, and an append to one.
  s.let(fx::immstr("SAVE"), fx::lvars(slot)).addto(fx::immstr("D!"), fx::lvars(slot));
  fx::Bytes b = text("SAVED!");
  b.resize(16, 0);
  want.insert(want.end(), b.begin(), b.end());
  slot += 16;
  s.fopen("STRINGS.DAT", 0x0100).fwritev(kSlots, slot - kSlots);
  s.fwritew(fx::expr({fx::lvars(slot - 16), fx::len()})).fclose();
  fx::Bytes len = words({6});
  want.insert(want.end(), len.begin(), len.end());
  sc::finish(s);
  Scene scene(s);
  scene.run_to_end();
  EXPECT_EQ(scene.dir.read_save("STRINGS.DAT"), want);
  scene.expect_game_folder_unchanged();
}

// A saved game: a word, an inline string and a block of variables written to one file; the block
// cleared; the file read back item by item; a second file written from what was read, which must equal
// the first. Reading past the end keeps what the places held.
TEST(FileScenes, ASavedGameRoundTrip) {
  fx::Script s(0);
  const int kBlock = 0x100, kBlockBytes = 0x40, kHdr = 0x184, kStale = 0x1C0;
  s.let(1234, fx::lvarw(kBlock))
      .let(-2, fx::lvarw(kBlock + 2))
      .let(7, fx::lvarb(kBlock + 4))
      .let(fx::immstr("PLAYER ONE"), fx::lvars(kBlock + 0x10))
      .let(0x7A7A, fx::lvarw(kBlock + 0x3E));
  s.pokedata(kStale, fx::Bytes(8, 0xEE));
  s.fopen("GAME1.SAV", 0x0100).fwritew(0x55AA).fwrites("HDR").fwritev(kBlock, kBlockBytes).fclose();
  s.pokedata(kBlock, fx::Bytes(kBlockBytes, 0));
  s.fopen("GAME1.SAV", 0x0002)
      .freadw(fx::lvarw(0x180))
      .freadv(kHdr, 4)
      .freadv(kBlock, kBlockBytes)
      .freadw(fx::lvarw(0x182))  // at the end: the word the buffer held, 0x55AA
      .freadv(kStale, 8)         // at the end: nothing read
      .fclose();
  s.fopen("GAME2.SAV", 0x0100)
      .fwritew(fx::lvarw(0x180))
      .fwritev(kHdr, 4)
      .fwritev(kBlock, kBlockBytes)
      .fclose();
  sc::finish(s);
  Scene scene(s);
  scene.run_to_end();

  fx::Bytes block(kBlockBytes, 0);
  block[0] = 0x04, block[1] = 0xD2;  // 1234
  block[2] = 0xFF, block[3] = 0xFE;  // -2
  block[4] = 7;
  fx::Bytes name = text("PLAYER ONE");
  std::copy(name.begin(), name.end(), block.begin() + 0x10);
  block[0x3E] = 0x7A, block[0x3F] = 0x7A;
  fx::Bytes want = words({0x55AA});
  fx::Bytes hdr = text("HDR");
  want.insert(want.end(), hdr.begin(), hdr.end());
  want.insert(want.end(), block.begin(), block.end());
  EXPECT_EQ(scene.dir.read_save("GAME1.SAV"), want);
  EXPECT_EQ(scene.dir.read_save("GAME2.SAV"), want);
  EXPECT_EQ(scene.m.read(scene.m.master() + kBlock, kBlockBytes), block);
  EXPECT_EQ(uint16_t(scene.m.global_w(0x182)), 0x55AA);
  EXPECT_EQ(scene.m.read(scene.m.master() + kStale, 8), fx::Bytes(8, 0xEE));
  scene.expect_game_folder_unchanged();
}

// The end of a file: FREADW with one byte left takes a new high byte and keeps the buffer's low byte;
// at the end it stores the buffer's word as it stands; FREADV fills only what remains. Reading a
// game-folder file copies nothing into the save folder.
TEST(FileScenes, TheEndOfAFileKeepsWhatWasThere) {
  fx::Script s(0);
  s.pokedata(0x100, fx::Bytes(6, 0xEE));
  s.fopen("ODD.DAT", 0x0002)
      .freadw(fx::lvarw(0x80))  // $1122
      .freadw(fx::lvarw(0x82))  // $33, then the old $22
      .freadw(fx::lvarw(0x84))  // nothing: $3322 again
      .freadv(0x100, 6)         // nothing
      .fclose();
  s.fopen("ODD.DAT", 0x0002).freadv(0x100, 6).fclose();  // three bytes, then the old ones
  sc::finish(s);
  Scene scene(s, {{"ODD.DAT", {0x11, 0x22, 0x33}}});
  scene.run_to_end();
  uint32_t base = scene.m.master();
  EXPECT_EQ(scene.m.rw(base + 0x80), 0x1122u);
  EXPECT_EQ(scene.m.rw(base + 0x82), 0x3322u);
  EXPECT_EQ(scene.m.rw(base + 0x84), 0x3322u);
  EXPECT_EQ(scene.m.read(base + 0x100, 6), (fx::Bytes{0x11, 0x22, 0x33, 0xEE, 0xEE, 0xEE}));
  EXPECT_TRUE(scene.saves().empty());
  scene.expect_game_folder_unchanged();
}

// Rewriting the start of a file keeps the rest of it; FTOUCH creates an empty file and leaves an existing
// one alone, whatever its word; FDELETE removes a saved file; a write to a game-folder file goes to its
// copy in the save folder.
TEST(FileScenes, FilesAreNeverCutShortTouchAndDelete) {
  fx::Script s(0);
  s.pokedata(0x100, {1, 2, 3, 4, 5, 6, 7, 8});
  s.fopen("LONG.DAT", 0x0100).fwritev(0x100, 8).fclose();
  s.fopen("LONG.DAT", 0x0200).fwritew(0xABCD).fclose();  // open-existing: the rest stays
  s.ftouch("EMPTY.DAT", 0x0000).ftouch("LONG.DAT", 0x0300).ftouch("GONE.DAT", 0x1234);
  s.fdelete("GONE.DAT");
  s.fopen("DATA.BIN", 0x0000).fwritew(0x0102).fclose();
  sc::finish(s);
  Scene scene(s, {{"DATA.BIN", {9, 9, 9, 9}}});
  scene.run_to_end(4000);
  EXPECT_EQ(scene.saves(), (std::map<std::string, fx::Bytes>{{"LONG.DAT", {0xAB, 0xCD, 3, 4, 5, 6, 7, 8}},
                                                             {"EMPTY.DAT", {}},
                                                             {"DATA.BIN", {1, 2, 9, 9}}}));
  scene.expect_game_folder_unchanged();
}

// The first close after a write waits until the vertical-blank handler has counted 400 ticks; a close
// with no write before it does not, and a write of no bytes counts as a write.
TEST(FileScenes, TheFirstCloseAfterAWriteWaits400Ticks) {
  const int kMark = 0x200;
  fx::Script s(0);
  auto mark = [&](int k) { s.let(1, fx::gvarw(kMark + 2 * k)); };
  s.fopen("T.DAT", 0x0100).fwritew(1);
  mark(0);
  s.fclose();
  mark(1);
  s.fopen("T.DAT", 0x0002).freadw(fx::lvarw(0x80));
  mark(2);
  s.fclose();
  mark(3);
  s.fopen("T.DAT", 0x0002).fwritev(0, 0);
  mark(4);
  s.fclose();
  mark(5);
  s.fclose();  // a second close
  mark(6);
  sc::finish(s);
  Scene scene(s);
  int frame[7];
  for (int k = 0; k < 7; k++) {
    scene.m.run_until([&] { return scene.m.master() && scene.m.global_w(kMark + 2 * k) == 1; }, 2000);
    ASSERT_FALSE(scene.m.stopped()) << scene.m.error();
    frame[k] = scene.m.frames();
  }
  EXPECT_GE(frame[1] - frame[0], 400);
  EXPECT_LE(frame[1] - frame[0], 402);
  EXPECT_LE(frame[3] - frame[2], 1);
  EXPECT_GE(frame[5] - frame[4], 400);
  EXPECT_LE(frame[5] - frame[4], 402);
  EXPECT_LE(frame[6] - frame[5], 1);
  EXPECT_EQ(scene.dir.read_save("T.DAT"), words({1}));
}

// Failed file operations stop the game through the error stop, the number in the low word of D0.
TEST(FileScenes, FailuresStopTheGameWithTheirNumbers) {
  const struct {
    const char* what;
    void (*build)(fx::Script&);
    int number;
  } cases[] = {
      {"FOPEN of a missing file, plainly", [](fx::Script& s) { s.fopen("MISSING.DAT", 0x0002); }, 1},
      {"FDELETE of a missing file", [](fx::Script& s) { s.fdelete("MISSING.DAT"); }, 9},
      {"FREADW after the close",
       [](fx::Script& s) { s.fopen("MAIN.CO", 0x0002).fclose().freadw(fx::lvarw(0x80)); }, 13},
      {"FWRITEW after the close", [](fx::Script& s) { s.fopen("MAIN.CO", 0x0002).fclose().fwritew(5); }, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fx::Script s(0);
    c.build(s);
    sc::finish(s);
    Scene scene(s);
    scene.m.run_until([&] { return scene.m.stopped(); }, 100);
    ASSERT_TRUE(scene.m.fatal());
    EXPECT_EQ(scene.m.message(), "An unexpected CPU exception (stacked PC $04784E).");
    std::string dump = scene.m.error();
    size_t at = dump.find("D0-D7 ");
    ASSERT_NE(at, std::string::npos) << dump;
    EXPECT_EQ(std::stoul(dump.substr(at + 6, 8), nullptr, 16) & 0xFFFF, unsigned(c.number)) << dump;
    scene.expect_game_folder_unchanged();
  }
}

}  // namespace
