// The translator's checks, each shown by a small source that breaks one rule, and what a sound source
// turns into (regions, hunks, the image, the address header and map).
#include <gtest/gtest.h>

#include <string>

#include "tests/translator/assemble.h"

namespace {

// The first error that contains `what`, or "".
std::string error_with(const txl::Output& out, const std::string& what) {
  // Scans the errors in order, so when several errors contain the text, the earliest one is
  // returned.
  for (const std::string& e : out.errors)
    if (e.find(what) != std::string::npos) return e;
  // An empty answer means no error matched; the broken-rule test relies on this with
  // ASSERT_FALSE(e.empty()).
  return "";
}

// Joins every error, one per line, so a failed assertion prints all of them and not only the
// missing one.
std::string all(const txl::Output& out) {
  std::string s;
  for (const std::string& e : out.errors) s += e + "\n";
  return s;
}

// A sound three-file source (globals, code and data) must translate with no errors, and each kind
// of output is checked against the addresses the source fixes.
TEST(Translator, ASoundSourceBecomesRegionsHunksAndNames) {
  std::map<std::string, std::string> files;
  // Each global line gives a name, an address and a byte count; g_ram_word lies below the placed
  // code and data, and g_table is also placed by data.s.
  files["game/t/globals.inc"] = "\tglobal\tg_table, 0x41000, 4\n\tglobal\tg_ram_word, 0x1000, 2\n";
  // Two placements in one file make two regions; E_040012 is an inner label, reached by the JSR in
  // the second routine.
  files["game/t/code.s"] =
      "\tat\t0x40008\nR_040008:\n\tmove.w g_table.l,d0\n\tbra.w R_040008\nE_040012:\n\trts\n"
      "\tat\t0x40100\nR_040100:\n\tjsr E_040012.l\n\trts\n";
  // data.s is placed after the code, so its placement is what ends the second region.
  files["game/t/data.s"] = "\tat\t0x41000\ng_table:\n\t.long 0x12345678\nother:\n\t.byte 1,2\n";
  txl::Output out = tt::assemble(files);
  ASSERT_TRUE(out.errors.empty()) << all(out);
  // Only code placements make regions; the data placement at $41000 does not add one.
  ASSERT_EQ(out.regions.size(), 2u);
  EXPECT_EQ(out.regions[0].start, 0x40008u);
  // The region runs move.w abs.l,d0 (6 bytes, to $4000E), bra.w (4 bytes, to $40012, where
  // E_040012 sits) and rts (2 bytes), giving $40014.
  EXPECT_EQ(out.regions[0].end, 0x40014u);  // up to the placement directive
  EXPECT_EQ(out.regions[1].start, 0x40100u);
  // jsr abs.l takes 6 bytes and rts 2, so $40100 + 8 gives $40108.
  EXPECT_EQ(out.regions[1].end, 0x40108u);  // up to the next file's placement
  ASSERT_EQ(out.hunks.size(), 1u);
  EXPECT_EQ(out.hunks[0].start, 0x40008u);
  // With no hunk directive, one hunk starts at the first region and reaches $4AD00, a size of
  // $ACF8.
  EXPECT_EQ(out.hunks[0].size, 0x4AD00u - 0x40008u);
  EXPECT_NE(out.addresses_h.find("constexpr uint32_t E_040012 = 0x40012;"), std::string::npos);
  EXPECT_NE(out.addresses_h.find("constexpr uint32_t g_table = 0x41000;"), std::string::npos);
  // Addresses in the header are written with at least five hex digits, so $1000 appears as
  // 0x01000.
  EXPECT_NE(out.addresses_h.find("constexpr uint32_t g_ram_word = 0x01000;"), std::string::npos);
  // The same name appears a second time with the byte count 4 declared in globals.inc.
  EXPECT_NE(out.addresses_h.find("constexpr uint32_t g_table = 4;"), std::string::npos);
  EXPECT_NE(out.addresses_h.find("void R_040100();"), std::string::npos);
  // The address map lists each name as its start, its exclusive end and its size in bytes.
  EXPECT_NE(out.address_map.find("$01000-$01002      2  g_ram_word"), std::string::npos) << out.address_map;
  EXPECT_NE(out.address_map.find("$41000-$41004      4  g_table"), std::string::npos) << out.address_map;
  // A label that no global declares is still mapped: it covers the two bytes of .byte 1,2 that
  // follow the 4-byte long.
  EXPECT_NE(out.address_map.find("$41004-$41006      2  other"), std::string::npos) << out.address_map;
  // Each region is listed in the image source by its start, its end and the routine that runs it.
  EXPECT_NE(out.image_cpp.find("{0x40100, 0x40108, R_040100}"), std::string::npos);
  // Bytes of the image: the segment header and the long at $41000.
  EXPECT_NE(out.image_cpp.find("0x00, 0x00, 0xAD, 0x00,"), std::string::npos);  // size: $ACF8 + 8
  // 40106 is the address right after the six-byte JSR at $40100. The operand names the label
  // through addr:: rather than as a bare number.
  EXPECT_NE(out.routines["game/t/code.s"].find("JSR(AbsL(addr::E_040012), 40106);"), std::string::npos)
      << out.routines["game/t/code.s"];
  EXPECT_NE(out.routines["game/t/code.s"].find("MOVE<W>(AbsL(addr::g_table), Dn(0));"), std::string::npos);
}

// A global in zero bytes of the image needs no data file: the build defines it by its address, and code
// and the address map name it.
TEST(Translator, AZeroGlobalNeedsNoPlacement) {
  // Here g_flag is declared in globals.inc but no data file defines it; only code uses it.
  std::map<std::string, std::string> files;
  files["game/t/globals.inc"] = "\tglobal\tg_flag, 0x41001, 1\n";
  // Both the absolute and the PC-relative operand must resolve to the declared address $41001.
  files["game/t/code.s"] = "\tat\t0x40008\nR_040008:\n\tmove.b g_flag.l,d0\n\tlea g_flag(pc),a0\n\trts\n";
  txl::Output out = tt::assemble(files);
  ASSERT_TRUE(out.errors.empty()) << all(out);
  EXPECT_NE(out.addresses_h.find("constexpr uint32_t g_flag = 0x41001;"), std::string::npos);
  // The map entry comes from the declared size alone, 1 byte from $41001.
  EXPECT_NE(out.address_map.find("$41001-$41002      1  g_flag"), std::string::npos) << out.address_map;
  EXPECT_NE(out.routines["game/t/code.s"].find("MOVE<B>(AbsL(addr::g_flag), Dn(0));"), std::string::npos)
      << out.routines["game/t/code.s"];
  // PC-relative, it reaches the same address, and it does not end the routine's region.
  EXPECT_NE(out.routines["game/t/code.s"].find("LEA(PcD16(addr::g_flag), An(0));"), std::string::npos)
      << out.routines["game/t/code.s"];
  ASSERT_EQ(out.regions.size(), 1u);
  // move.b abs.l,d0 (6), lea d16(pc),a0 (4) and rts (2) take the region from $40008 to $40014, so
  // the PC-relative reference did not cut it short.
  EXPECT_EQ(out.regions[0].end, 0x40014u);
}

// A dispatch table may name handlers written after it, in a later file, as well as by number.
TEST(Translator, DispatchTablesNameHandlersDefinedAfterThem) {
  // The table at $41000 has three entries: a label defined in b.s, a raw address, and 0.
  std::map<std::string, std::string> files;
  files["game/t/a.s"] =
      "\tat\t0x40008\nR_040008:\n\trts\n\tat\t0x41000\n\tdispatch_table tbl, 3\n"
      "\thandler R_042000\n\thandler 0x40008\n\thandler 0\n";
  files["game/t/b.s"] = "\tat\t0x42000\nR_042000:\n\trts\n";
  std::string as_error;
  // Passing as_error collects the assembler's own complaint, so an assembler failure is told apart
  // from a translator error.
  txl::Output out = tt::assemble(files, &as_error);
  ASSERT_TRUE(as_error.empty()) << as_error;
  ASSERT_TRUE(out.errors.empty()) << all(out);
  // $42000 - $41000 and $40008 - $41000: $1000 and $F008.
  EXPECT_NE(out.image_cpp.find("0x10, 0x00, 0xF0, 0x08, 0x00, 0x00,"), std::string::npos);
}

// One rule-breaking case: a code.s body, optional globals, the text its error must contain, and
// the line it must be reported on.
struct Broken {
  const char* what;
  const char* code;     // game/t/code.s
  const char* globals;  // game/t/globals.inc, or nullptr
  const char* message;  // part of the error expected
  const char* where;    // "code.s:N", or "" where no line is to blame
};

// Each case breaks exactly one rule; most are otherwise a minimal placed routine at $40008.
const Broken kBroken[] = {
    {"a named label at another address", "\tat\t0x40008\nR_040010:\n\trts\n", nullptr,
     "R_040010 is at $40008, not at the address its name gives", "code.s:2"},
    {"an inner label inside data", "\tat\t0x40008\nR_040008:\n\trts\nE_04000a:\n\tdc.w 0\n", nullptr,
     "E_04000a is inside a region but not at an instruction start", "code.s:4"},
    {"an upper-case address in a name", "\tat\t0x40008\nR_040008:\n\trts\n\tnop\nE_04000A:\n\trts\n", nullptr,
     "lower-case", "code.s:5"},
    {"an instruction outside every region", "\tat\t0x40008\nR_040008:\n\trts\ntable:\n\tdc.w 1\n\tnop\n",
     nullptr, "instruction outside every region", "code.s:6"},
    {"a form the machine has no row for", "\tat\t0x40008\nR_040008:\n\tlink a6,#-4\n\trts\n", nullptr,
     "the machine has no form for it", "code.s:3"},
    {"NEG on memory", "\tat\t0x40008\nR_040008:\n\tneg.w (a0)\n\trts\n", nullptr, "NEG/NOT on memory",
     "code.s:3"},
    {"BTST Dn,<memory>", "\tat\t0x40008\nR_040008:\n\tbtst d0,(a0)\n\trts\n", nullptr, "BTST Dn,<memory>",
     "code.s:3"},
    {"a bit number beyond the byte", "\tat\t0x40008\nR_040008:\n\tbset #9,(a0)\n\trts\n", nullptr,
     "bit number 9 out of range", "code.s:3"},
    {"an immediate form written as another", "\tat\t0x40008\nR_040008:\n\tadd.l #1,d0\n\trts\n", nullptr,
     "assembles as addi: write addi", "code.s:3"},
    {"an undeclared hook", "\tat\t0x40008\nR_040008:\n\tnop\n|@ call system\n\trts\n", nullptr,
     "the hook system is not declared", "code.s:4"},
    {"a hook outside a region", "\tat\t0x40008\nR_040008:\n\trts\nt:\n|@ call hook_fix_l6\n", nullptr,
     "a hook call belongs after an instruction of a region", "code.s:5"},
    {"a check called as a call", "\tat\t0x40008\nR_040008:\n\tnop\n|@ call check_eval_pop\n\trts\n", nullptr,
     "the hook check_eval_pop is a check: write |@ check check_eval_pop", "code.s:4"},
    {"a call written as a check", "\tat\t0x40008\nR_040008:\n|@ check hook_fix_l6\n\trts\n", nullptr,
     "the hook hook_fix_l6 is a call: write |@ call hook_fix_l6", "code.s:3"},
    {"a directive of no known verb", "\tat\t0x40008\nR_040008:\n\tnop\n|@ run check_eval_pop\n\trts\n",
     nullptr, "unknown directive", "code.s:4"},
    {"a chips directive before data", "\tat\t0x40008\nR_040008:\n\trts\n|@ chips a0\n\tdc.w 0\n", nullptr,
     "a chips directive belongs right before an instruction of a region", "code.s:4"},
    {"a chips directive naming a data register", "\tat\t0x40008\nR_040008:\n|@ chips d0\n\trts\n", nullptr,
     "unknown directive", "code.s:3"},
    {"a check with no instruction after it", "\tat\t0x40008\nR_040008:\n\trts\n|@ check check_eval_pop\n",
     nullptr, "a check belongs right before an instruction of a region", "code.s:4"},
    {"a check before data", "\tat\t0x40008\nR_040008:\n\trts\n|@ check check_eval_pop\n\tdc.w 0\n", nullptr,
     "a check belongs right before an instruction of a region", "code.s:4"},
    {"a check before a placement",
     "\tat\t0x40008\nR_040008:\n\trts\n|@ check check_eval_push\n\tat\t0x40010\nR_040010:\n\trts\n", nullptr,
     "a check belongs right before an instruction of a region", "code.s:4"},
    {"data reached by falling through", "\tat\t0x40008\nR_040008:\n\tnop\n\tdc.w 0\n", nullptr,
     "runs on into it", "code.s:4"},
    {"a region that starts with data", "\tat\t0x40008\nR_040008:\n\tdc.w 0\n\trts\n", nullptr,
     "does not start with an instruction", "code.s:2"},
    {"a global over code that nobody places", "\tat\t0x40008\nR_040008:\n\tnop\n\trts\n",
     "\tglobal\tg_x, 0x4000a, 2\n",
     "g_x is declared at $4000A in the image, where no data file places it and its bytes are not free", ""},
    {"a global over data that nobody places", "\tat\t0x40008\nR_040008:\n\trts\n\tat\t0x41000\n\t.word 5\n",
     "\tglobal\tg_x, 0x41000, 2\n",
     "g_x is declared at $41000 in the image, where no data file places it and its bytes are not free", ""},
    {"a global placed elsewhere", "\tat\t0x40008\nR_040008:\n\trts\n\tat\t0x41002\ng_x:\n\t.word 0\n",
     "\tglobal\tg_x, 0x41000, 2\n", "g_x is placed at $41002 but declared at $41000", "code.s:5"},
    {"a global wider than its data",
     "\tat\t0x40008\nR_040008:\n\trts\n\tat\t0x41000\ng_x:\n\t.word 0\ng_y:\n", "\tglobal\tg_x, 0x41000, 4\n",
     "g_x is declared with 4 bytes but only 2 are placed", "code.s:5"},
    {"a dispatch handler inside an instruction",
     "\tat\t0x40008\nR_040008:\n\tjsr 0x42000\n\trts\n\tat\t0x41000\n\tdispatch_table tbl, 2\n\thandler "
     "R_040008\n\thandler 0x4000a\n",
     nullptr, "tbl entry 1: handler $4000A is not an instruction start", "code.s:6"},
    {"a dispatch handler outside the code",
     "\tat\t0x40008\nR_040008:\n\trts\n\tat\t0x41000\n\tdispatch_table tbl, 1\n\thandler 0x40009\n", nullptr,
     "tbl entry 0: handler $40009 is not in the code", "code.s:5"},
    {"a dispatch table longer than its room",
     "\tat\t0x40008\nR_040008:\n\trts\n\tat\t0x41000\n\tdispatch_table tbl, 2\n\thandler 0\nnext:\n\t.word "
     "0\n",
     nullptr, "tbl: its 2 entries run into the next label", "code.s:5"},
    {"a PC-relative operand the line does not write", "\tat\t0x40008\nR_040008:\n\tjsr R_040008\n", nullptr,
     "assembles with a PC-relative operand", "code.s:3"},
    {"a DBcc to a number the assembler cannot reach", "\tat\t0x40008\nR_040008:\n\tdbra d1,0x42000\n\trts\n",
     nullptr, "the branch reaches $4000A, not $42000 as written", "code.s:3"},
    {"a source file without its placement", "R_040008:\n\trts\n", nullptr,
     "a source file starts with its placement", "code.s:1"},
};

TEST(Translator, EachBrokenRuleIsAnErrorNamingItsLine) {
  for (const Broken& b : kBroken) {
    SCOPED_TRACE(b.what);
    std::map<std::string, std::string> files;
    files["game/t/code.s"] = b.code;
    // A null globals entry leaves globals.inc out of the source entirely.
    if (b.globals) files["game/t/globals.inc"] = b.globals;
    txl::Output out = tt::assemble(files);
    std::string e = error_with(out, b.message);
    ASSERT_FALSE(e.empty()) << all(out);
    // The trailing ": " keeps "code.s:3" from matching an error on code.s:30. An empty where skips
    // the line check, for errors that blame no line, such as a global nobody places.
    if (*b.where) { EXPECT_NE(e.find(std::string(b.where) + ": "), std::string::npos) << e; }
  }
}

TEST(Translator, HunksMustChainAndBlocksLieInsideOne) {
  std::map<std::string, std::string> files;
  // Hunk 1's segment starts 8 bytes past where hunk 0's ended (rounded to 8), and a label sits in the
  // pad between hunks 1 and 2.
  files["game/t/h0.s"] = "\tat\t0x40000\n\thunk\t0, 0, 1\nR_040008:\n\trts\n";
  // hunk_end 0 at $41004 closes hunk 0, then hunk 1 opens at $41010, and the test expects its
  // segment to be reported as not where hunk 0 ended.
  files["game/t/h1.s"] = "\tat\t0x41004\n\thunk_end 0\n\tat\t0x41010\n\thunk\t1, 0, 2\n";
  // The padding label sits at $42004, after hunk_end 1 and before hunk 2 opens, so it belongs to
  // no hunk.
  files["game/t/h2.s"] =
      "\tat\t0x42004\n\thunk_end 1\npadding:\n\t.long 0\n\thunk\t2, 0\n\tat\t0x4ad00\n\thunk_end 2\n";
  txl::Output out = tt::assemble(files, nullptr, false);
  EXPECT_FALSE(error_with(out, "the segment of the hunk at $41018 is not where the last ended").empty())
      << all(out);
  EXPECT_FALSE(error_with(out, "padding at $42004 lies outside one hunk").empty()) << all(out);
  // The hunks are still recorded despite the errors, so their bounds can be checked.
  ASSERT_EQ(out.hunks.size(), 3u);
  EXPECT_EQ(out.hunks[1].start, 0x41018u);
  // Hunk 1 runs from $41018 to its hunk_end at $42004, a size of $FEC.
  EXPECT_EQ(out.hunks[1].size, 0x42004u - 0x41018u);
}

TEST(Translator, TheAssemblerRefusesWhatDoesNotFit) {
  std::map<std::string, std::string> files;
  // An absolute short operand is a sign-extended 16-bit address, so $47C5B cannot be encoded as
  // .w.
  files["game/t/code.s"] = "\tat\t0x40008\nR_040008:\n\tmove.w 0x47c5b.w,d0\n\trts\n";
  std::string as_error;
  txl::Output out = tt::assemble(files, &as_error);
  // The assembler's refusal must also show up as a translator error, not only in as_error.
  EXPECT_FALSE(out.errors.empty());
  EXPECT_NE(as_error.find("doesn't fit"), std::string::npos) << as_error;
}

}  // namespace
