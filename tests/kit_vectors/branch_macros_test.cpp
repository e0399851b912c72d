// The branch macros BCC and DBCC themselves, judged by the Bcc and DBcc reference vectors.
//
// The vectors put their branch anywhere in memory, while a routine's code positions are fixed when it
// is compiled. So a routine holds one branch per condition, each followed by a BRA to a marker address:
// a vector's condition codes and counter are loaded, the entry for its condition runs, and the routine
// must leave through the branch's own target exactly when the vector's branch was taken, with the same
// counter and condition codes as the vector.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "machine/cpu.h"
#include "machine/tx.h"
#include "tests/kit_vectors/harness.h"

namespace {

using namespace tx;

constexpr uint32_t kFellThrough = 0x4000;

// bcc.w <target> / bra.w $4000 for each condition: entry $2000 + 4c, target $3000 + 2c.
void R_002000() {
  ROUTINE(2000, 2040)
  AT(2000) BCC(2000, T, 3000);
  AT(2002) BRA(2002, 4000);
  AT(2004) BCC(2004, F, 3002);
  AT(2006) BRA(2006, 4000);
  AT(2008) BCC(2008, HI, 3004);
  AT(200A) BRA(200A, 4000);
  AT(200C) BCC(200C, LS, 3006);
  AT(200E) BRA(200E, 4000);
  AT(2010) BCC(2010, CC, 3008);
  AT(2012) BRA(2012, 4000);
  AT(2014) BCC(2014, CS, 300A);
  AT(2016) BRA(2016, 4000);
  AT(2018) BCC(2018, NE, 300C);
  AT(201A) BRA(201A, 4000);
  AT(201C) BCC(201C, EQ, 300E);
  AT(201E) BRA(201E, 4000);
  AT(2020) BCC(2020, VC, 3010);
  AT(2022) BRA(2022, 4000);
  AT(2024) BCC(2024, VS, 3012);
  AT(2026) BRA(2026, 4000);
  AT(2028) BCC(2028, PL, 3014);
  AT(202A) BRA(202A, 4000);
  AT(202C) BCC(202C, MI, 3016);
  AT(202E) BRA(202E, 4000);
  AT(2030) BCC(2030, GE, 3018);
  AT(2032) BRA(2032, 4000);
  AT(2034) BCC(2034, LT, 301A);
  AT(2036) BRA(2036, 4000);
  AT(2038) BCC(2038, GT, 301C);
  AT(203A) BRA(203A, 4000);
  AT(203C) BCC(203C, LE, 301E);
  AT(203E) BRA(203E, 4000);
  END_ROUTINE(2040)
}

int g_counter;  // the data register of the DBcc under test

// dbcc dn,<target> / bra.w $4000 for each condition: entry $2100 + 6c, target $3100 + 2c.
void R_002100() {
  ROUTINE(2100, 2160)
  AT(2100) DBCC(2100, T, Dn::at(g_counter), 3100);
  AT(2104) BRA(2104, 4000);
  AT(2106) DBCC(2106, F, Dn::at(g_counter), 3102);
  AT(210A) BRA(210A, 4000);
  AT(210C) DBCC(210C, HI, Dn::at(g_counter), 3104);
  AT(2110) BRA(2110, 4000);
  AT(2112) DBCC(2112, LS, Dn::at(g_counter), 3106);
  AT(2116) BRA(2116, 4000);
  AT(2118) DBCC(2118, CC, Dn::at(g_counter), 3108);
  AT(211C) BRA(211C, 4000);
  AT(211E) DBCC(211E, CS, Dn::at(g_counter), 310A);
  AT(2122) BRA(2122, 4000);
  AT(2124) DBCC(2124, NE, Dn::at(g_counter), 310C);
  AT(2128) BRA(2128, 4000);
  AT(212A) DBCC(212A, EQ, Dn::at(g_counter), 310E);
  AT(212E) BRA(212E, 4000);
  AT(2130) DBCC(2130, VC, Dn::at(g_counter), 3110);
  AT(2134) BRA(2134, 4000);
  AT(2136) DBCC(2136, VS, Dn::at(g_counter), 3112);
  AT(213A) BRA(213A, 4000);
  AT(213C) DBCC(213C, PL, Dn::at(g_counter), 3114);
  AT(2140) BRA(2140, 4000);
  AT(2142) DBCC(2142, MI, Dn::at(g_counter), 3116);
  AT(2146) BRA(2146, 4000);
  AT(2148) DBCC(2148, GE, Dn::at(g_counter), 3118);
  AT(214C) BRA(214C, 4000);
  AT(214E) DBCC(214E, LT, Dn::at(g_counter), 311A);
  AT(2152) BRA(2152, 4000);
  AT(2154) DBCC(2154, GT, Dn::at(g_counter), 311C);
  AT(2158) BRA(2158, 4000);
  AT(215A) DBCC(215A, LE, Dn::at(g_counter), 311E);
  AT(215E) BRA(215E, 4000);
  END_ROUTINE(2160)
}

// Runs every vector of a bucket through the routine; answers the number run and passed.
template <class Run>
void replay(const char* bucket, Run run) {
  std::vector<kv::Vector> vectors;
  std::string error;
  ASSERT_TRUE(kv::read_bucket(kv::bucket_path(bucket), &vectors, &error)) << error;
  std::memset(g_ram, 0, sizeof g_ram);
  std::memset(g_iopage, 0, sizeof g_iopage);
  int tested = 0, failures = 0;
  for (const kv::Vector& v : vectors) {
    kv::load(v.initial);
    uint16_t op = uint16_t(v.initial.prefetch[0]);
    uint32_t at = v.initial.pc - 4;
    uint32_t disp = (op >> 12) == 6 && (op & 0xFF) ? sext<1>(op & 0xFF) : sext<2>(v.initial.prefetch[1]);
    bool taken = v.final.pc - 4 == at + 2 + disp;
    int cond = (op >> 8) & 15;
    if (!run(op, cond)) continue;  // not a form this routine holds
    tested++;
    // The routine leaves through the condition's target or through the marker; everything else must be
    // as the vector says (a DBcc's counter, the condition codes, the stack).
    std::string diff = kv::differences(v.final, v.final.sr, false);
    bool at_target = (M.PC & 0xF0FF) == (0x3000 | uint32_t(cond) * 2);
    if (at_target != taken || (!taken && M.PC != kFellThrough)) diff += " wrong way";
    if (!diff.empty() && ++failures <= 5) ADD_FAILURE() << v.name << ":" << diff;
    kv::clear_ram(v.initial);
  }
  EXPECT_GT(tested, 0);
  EXPECT_EQ(failures, 0) << failures << " of " << tested << " vectors of " << bucket;
}

TEST(BranchMacros, BccTakesTheBranchExactlyWhenTheReferenceDoes) {
  replay("Bcc", [](uint16_t, int cond) {
    if (cond == 1) return false;  // BSR has its own bucket
    M.PC = 0x2000 + 4 * uint32_t(cond);
    R_002000();
    return true;
  });
}

TEST(BranchMacros, DbccCountsAndLoopsExactlyAsTheReferenceDoes) {
  replay("DBcc", [](uint16_t op, int cond) {
    g_counter = op & 7;
    M.PC = 0x2100 + 6 * uint32_t(cond);
    R_002100();
    return true;
  });
}

}  // namespace
