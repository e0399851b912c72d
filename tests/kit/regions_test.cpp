// The region audit: the region table against the routine names, stretches, inner entries and return
// addresses the game is known to have. The table grows as routines are written; these tests hold at
// every stage: every region is ascending and apart from the others, every region is a known routine or
// one of the known unnamed ones, and every known entry that lies inside a written routine is one of its
// instruction starts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "machine/cpu.h"
#include "machine/image.h"
#include "machine/runtime.h"
#include "system/dispatch.h"
#include "tests/doubles/doubles.h"

namespace {

// The whole program: 578 regions, of which 558 are the routines named below and 20 are stretches no
// routine name covers.
constexpr int kRegions = 578;
constexpr int kNamed = 558;
// Derived as 578 - 558 = 20; TheNameListsAreSound only asks that kUnnamedRegions hold at most this
// many, so the list can grow as the routines around these stretches are written.
constexpr int kUnnamed = kRegions - kNamed;
// Data stretches between the regions of the complete program.
constexpr int kGaps = 38;

// Every routine the game's code is known by.
const char* const kNamedRoutines[] = {
    "R_040008", "R_04000c", "R_040010", "R_040384", "R_04054c", "R_040564", "R_040566", "R_040568",
    "R_040682", "R_0407fa", "R_04082c", "R_040850", "R_04085c", "R_0408be", "R_040906", "R_0409ac",
    "R_0409fe", "R_040a56", "R_040a94", "R_040abc", "R_040b7c", "R_040c86", "R_040c88", "R_040c8a",
    "R_040c9c", "R_040c9e", "R_040d76", "R_040f46", "R_040f4c", "R_040f52", "R_040f62", "R_040f64",
    "R_040f80", "R_040fe8", "R_04100e", "R_04104a", "R_041070", "R_0410c2", "R_0410ea", "R_041112",
    "R_041144", "R_041162", "R_04125e", "R_04126c", "R_0412a6", "R_0412de", "R_041310", "R_0413d4",
    "R_041456", "R_041466", "R_0414ce", "R_0414fe", "R_041502", "R_04154e", "R_0415ce", "R_0415d2",
    "R_041602", "R_041620", "R_041642", "R_041672", "R_0417c0", "R_04180e", "R_041848", "R_04184a",
    "R_041866", "R_04200a", "R_042022", "R_042024", "R_042026", "R_042028", "R_04202c", "R_04203a",
    "R_04204e", "R_042064", "R_04206c", "R_042076", "R_042086", "R_042090", "R_042100", "R_04210e",
    "R_042146", "R_042148", "R_04214a", "R_04214c", "R_04214e", "R_042150", "R_042152", "R_04217a",
    "R_04219c", "R_0421c0", "R_0421ea", "R_0421fc", "R_042210", "R_04222a", "R_04223c", "R_042250",
    "R_04226a", "R_04227c", "R_042290", "R_0422aa", "R_0422bc", "R_0422d0", "R_0422ea", "R_0422ee",
    "R_042314", "R_04231a", "R_04231e", "R_042344", "R_04234c", "R_04234e", "R_042350", "R_042384",
    "R_0423ae", "R_0423be", "R_0423ce", "R_042414", "R_042472", "R_042484", "R_042496", "R_0424a8",
    "R_0424ba", "R_0424cc", "R_0424dc", "R_0424f0", "R_042500", "R_04251c", "R_042524", "R_042542",
    "R_042558", "R_04256e", "R_0426ac", "R_0426cc", "R_042748", "R_042768", "R_042782", "R_042794",
    "R_04281e", "R_04282e", "R_042832", "R_042842", "R_042852", "R_042864", "R_04286e", "R_042912",
    "R_04292c", "R_042940", "R_042948", "R_042976", "R_0429b4", "R_0429c8", "R_0429ee", "R_042a14",
    "R_042a3a", "R_042a74", "R_042b04", "R_042b3e", "R_042b5c", "R_042b5e", "R_042b60", "R_042b82",
    "R_042b96", "R_042bba", "R_042bea", "R_042c52", "R_042c5a", "R_042c60", "R_042c68", "R_042c92",
    "R_042cd2", "R_042cea", "R_042d00", "R_042d14", "R_042d28", "R_042d42", "R_042d5c", "R_042d62",
    "R_042f10", "R_042f1a", "R_042f3c", "R_042f7a", "R_042fa8", "R_04300a", "R_043014", "R_043026",
    "R_04302c", "R_043034", "R_043078", "R_043082", "R_0431d6", "R_043240", "R_043242", "R_04324c",
    "R_043286", "R_0432a6", "R_0432ca", "R_0432e4", "R_043346", "R_04337a", "R_043394", "R_0433ae",
    "R_0433ce", "R_04341a", "R_043452", "R_043464", "R_0434ce", "R_043500", "R_043690", "R_04389c",
    "R_043914", "R_04394a", "R_043966", "R_0439b0", "R_0439d6", "R_043a92", "R_043af4", "R_043c00",
    "R_043c3c", "R_043c76", "R_043d2a", "R_043e20", "R_043f34", "R_043f52", "R_043f66", "R_043f6e",
    "R_043f78", "R_044000", "R_04403e", "R_044086", "R_0440ba", "R_0440c6", "R_04410a", "R_044154",
    "R_0441aa", "R_0441e2", "R_044232", "R_044276", "R_04428c", "R_0442b0", "R_0442bc", "R_044382",
    "R_0443ae", "R_0443be", "R_044478", "R_0444a6", "R_0445aa", "R_0445f8", "R_044624", "R_044630",
    "R_04463a", "R_044682", "R_0446c8", "R_04470e", "R_04473a", "R_044786", "R_044830", "R_0448d8",
    "R_044980", "R_0449d0", "R_0449fc", "R_044a22", "R_044a48", "R_044a6e", "R_044aec", "R_044af6",
    "R_044af8", "R_044b24", "R_044b58", "R_044b88", "R_044b8a", "R_044ba4", "R_044bb4", "R_044bd0",
    "R_044c5e", "R_044c9c", "R_044caa", "R_044cb4", "R_044cbc", "R_044cc4", "R_044ccc", "R_044cd8",
    "R_044cf2", "R_044db8", "R_044dc2", "R_044e14", "R_044ecc", "R_044eee", "R_044f10", "R_044ff4",
    "R_04509e", "R_0450e2", "R_0450ec", "R_0450f6", "R_045158", "R_0451ba", "R_045210", "R_04527c",
    "R_0452e8", "R_0452fa", "R_045366", "R_0454ca", "R_045510", "R_045526", "R_045530", "R_045562",
    "R_04556e", "R_0456d4", "R_0456e0", "R_0457d4", "R_045826", "R_045832", "R_0458d0", "R_0458dc",
    "R_0458e4", "R_0458f4", "R_0458f8", "R_04590e", "R_045918", "R_04592e", "R_045946", "R_045956",
    "R_04596e", "R_045986", "R_0459a4", "R_0459d2", "R_045a1e", "R_045a4c", "R_045a5e", "R_045a70",
    "R_045a86", "R_045a9c", "R_045aae", "R_045ac0", "R_045b04", "R_045c48", "R_045c6c", "R_045c90",
    "R_045cb0", "R_045cf4", "R_045d24", "R_045d36", "R_045d42", "R_045d56", "R_045d60", "R_045d6a",
    "R_045d7a", "R_045db8", "R_045e32", "R_045e7c", "R_045eac", "R_045eb8", "R_045eba", "R_045ec6",
    "R_045ede", "R_045ee4", "R_045eec", "R_045ef8", "R_045f06", "R_045f12", "R_045f28", "R_045f3a",
    "R_045f4a", "R_045f64", "R_045f70", "R_045f7a", "R_045f8e", "R_045f9e", "R_045fac", "R_045fc4",
    "R_045fd8", "R_045fea", "R_046006", "R_046022", "R_04603c", "R_046060", "R_046082", "R_0460a2",
    "R_0460cc", "R_0460f6", "R_04611e", "R_046150", "R_04616e", "R_04618e", "R_0461b2", "R_0461ba",
    "R_0461c2", "R_0461ca", "R_0461d4", "R_0461e8", "R_0461fc", "R_046210", "R_046224", "R_046238",
    "R_04624c", "R_046254", "R_04625e", "R_04626c", "R_046278", "R_046280", "R_046284", "R_04628e",
    "R_0462a4", "R_0462b0", "R_0462ca", "R_0462ce", "R_0462d6", "R_0462d8", "R_0462da", "R_0462e4",
    "R_0462ec", "R_0462f8", "R_046304", "R_0463e0", "R_0463e8", "R_0463fc", "R_04642a", "R_04644e",
    "R_046464", "R_0464f8", "R_046504", "R_046512", "R_04651e", "R_046536", "R_0465d2", "R_0465dc",
    "R_0465e4", "R_046616", "R_046646", "R_046696", "R_0466b2", "R_0466b8", "R_0466d2", "R_0466e8",
    "R_0466fe", "R_046714", "R_04672a", "R_046740", "R_046756", "R_046788", "R_04678c", "R_046792",
    "R_046798", "R_04679c", "R_0467a8", "R_0467b4", "R_0467ca", "R_0467dc", "R_0467ee", "R_046808",
    "R_046812", "R_04681c", "R_046830", "R_046840", "R_046850", "R_046868", "R_04687a", "R_04688c",
    "R_0468a8", "R_0468c4", "R_0468e0", "R_046904", "R_046924", "R_046944", "R_04696e", "R_046998",
    "R_0469c2", "R_0469f4", "R_0469f8", "R_046a0e", "R_046a1a", "R_046a26", "R_046a42", "R_046a54",
    "R_046a66", "R_046a86", "R_046a90", "R_046a9a", "R_046ab4", "R_046ac4", "R_046ad4", "R_046af2",
    "R_046b04", "R_046b16", "R_046b38", "R_046b54", "R_046b70", "R_046b9a", "R_046bba", "R_046bda",
    "R_046c0a", "R_046c34", "R_046c5e", "R_046c96", "R_046cac", "R_046dd6", "R_046e64", "R_046f28",
    "R_046fa0", "R_046fc2", "R_047198", "R_0471de", "R_04721a", "R_0472e2", "R_047318", "R_0473f8",
    "R_0474ae", "R_047528", "R_047538", "R_04755e", "R_047584", "R_0475c2", "R_0475e8", "R_04760e",
    "R_0476f2", "R_047750", "R_04777a", "R_047790", "R_047848", "R_048ed8", "R_048f92", "R_04905a",
    "R_049092", "R_04910c", "R_04913c", "R_049180", "R_0491a8", "R_0491ba", "R_0491ce", "R_0491e0",
    "R_0491ee", "R_049220", "R_049290", "R_049390", "R_049452", "R_049496", "R_049538", "R_049578",
    "R_049590", "R_0495fc", "R_049630", "R_049654", "R_049710", "R_0498de", "R_049918", "R_049932",
    "R_049946", "R_049980", "R_04999a", "R_0499ae", "R_0499e8", "R_049a02", "R_049a16", "R_049a3a",
    "R_049a6a", "R_049d48", "R_049e32", "R_04a306", "R_04a410", "R_04abde",
};

// The regions no routine name covers, each with what it is and why it has no name of its own. Still to
// come with the routines around them: the two callers of R_043240 that nothing reaches, and whatever else
// the layout of the code needs (the stretches $41928-$41C11 and $4715E-$47197 among the candidates).
struct Unnamed {
  // Spelled as region_name spells a start, "R_" and six lowercase hex digits, because every lookup
  // compares formatted strings rather than addresses.
  const char* name;
  // TheNameListsAreSound refuses any reason of 10 characters or fewer.
  const char* reason;
};
// No name here may also be in kNamedRoutines, and EveryRegionIsKnown fails when a listed name has
// no region in the table, so an entry belongs here only once its region is written.
const Unnamed kUnnamedRegions[] = {
    {"R_041edc",
     "the entry code: END's shutdown jump, the game's entry at $41EE0 and the scheduler's loop; "
     "reached only by branch and jump, so no caller names it"},
    {"R_049f48",
     "the sprite drawer's masked image path (kinds 0 and $10), entered only by R_04abde's branch"},
    {"R_04a66a",
     "the sprite drawer's opaque image path (kinds 2 and $12), entered only by R_04abde's branch"},
    {"R_04aa18", "the sprite drawer's filled-box path (kinds 1 and $13), entered only by R_04abde's branch"},
};

// Routine stretches whose end is known (end exclusive).
struct Stretch {
  const char* name;
  // Exclusive end; e.g. R_042782 ends at $42794, exactly where R_042794 begins.
  uint32_t end;
};
// Each name must also be in kNamedRoutines; the start is not stored but parsed from the name by
// address_of.
const Stretch kStretches[] = {
    {"R_042782", 0x42794}, {"R_042794", 0x4281E}, {"R_04281e", 0x4282E}, {"R_04282e", 0x42832},
    {"R_042832", 0x42842}, {"R_042842", 0x42852}, {"R_042852", 0x42864}, {"R_042864", 0x4286E},
    {"R_046cac", 0x46DD6}, {"R_046dd6", 0x46E64}, {"R_046e64", 0x46F26}, {"R_046f28", 0x46FA0},
    {"R_046fa0", 0x46FC2}, {"R_046fc2", 0x4715E}, {"R_047198", 0x471DE}, {"R_0471de", 0x4721A},
    {"R_04721a", 0x472E2}, {"R_0472e2", 0x47318}, {"R_047318", 0x473F8}, {"R_0473f8", 0x474AE},
};

// Inner entries, return addresses and other instruction starts the game relies on inside routines.
struct Entry {
  // Must be even and appear only once; an address that lies in no written region is counted as
  // waiting, not failed.
  uint32_t address;
  const char* what;
};
// Ordering carries no meaning; each address is looked up on its own through region_holding.
const Entry kEntries[] = {
    {0x40442, "game_shutdown inside R_040384, jumped to from the entry code"},
    {0x4114A, "the key wait: after its first call"},
    {0x4114C, "the key wait: its first loop branch"},
    {0x4114E, "the key wait: keeping the key"},
    {0x41152, "the key wait: its second call"},
    {0x41158, "the key wait: after its second call"},
    {0x4115A, "the key wait: its second loop branch"},
    {0x4115C, "the key wait: restoring the key"},
    {0x41160, "the key wait: its return"},
    {0x41472, "R_041466, continued by R_041456's branch"},
    {0x41EE0, "the game's entry, reached by the first instruction's branch"},
    {0x41F0E, "the entry code's call of the start-up"},
    {0x41F30, "the scheduler's step the kill routine continues at"},
    {0x41F44, "the entry code's unreached no-operation"},
    {0x41F46, "the entry code's unreached jump to the shutdown"},
    {0x4200A, "the statement loop, the return address of every statement handler"},
    {0x427AA, "SPAWN's code, continued by SPAWNAT"},
    {0x431C6, "R_043082's mapping, reached by R_0431d6's oblique branch"},
    {0x435C4, "R_043500's second entry, reached from the overlay handlers"},
    {0x436BC, "R_043690's walk, continued by the node paths"},
    {0x43886, "R_043690's ungrouped changed case"},
    {0x438BA, "R_04389c: a new node"},
    {0x438D0, "R_04389c: a changed node"},
    {0x438EC, "R_04389c: a released node"},
    {0x438FE, "R_04389c: the common end of the ungrouped new and released cases"},
    {0x4396C, "R_043966: the group scan"},
    {0x43A3E, "the first overlay handler"},
    {0x43A56, "the second overlay handler"},
    {0x43A84, "the third overlay handler"},
    {0x4447A, "the zone test of a group"},
    {0x444B2, "the zone test of any other zone"},
    {0x447A2, "AHEAD, continued inside R_044786"},
    {0x44846, "AHEADCLASS, continued inside R_044830"},
    {0x448EE, "AHEADTYPE, continued inside R_0448d8"},
    {0x44996, "AHEADONE, continued inside R_044980"},
    {0x44D6C, "the palette-frame load inside PALETTE, jumped to by sprite placement"},
    {0x45554, "the entry with the master instance's bank"},
    {0x45E62, "the shared tail of the facing step inside R_045e32"},
    {0x45E7A, "the -1 exit of R_045e32"},
    {0x46264, "MOD's divide, the stacked PC of a division by zero"},
    {0x46272, "DIV's divide, the stacked PC of a division by zero"},
    {0x46CC4, "the master path of the loader: open and read the file header"},
    {0x46CD8, "the master path of the loader: read the partition header"},
    {0x46F9A, "the closing movem of R_046f28, where the data fix runs"},
    {0x46FE6, "unload_resource, the second part of R_046fc2"},
    {0x475AA, "file_delete inside R_047584"},
    {0x4784E, "the error stop's divide, the stacked PC it reports"},
    {0x49BCC, "the row blits of the rectangle flush, inside R_049a6a"},
};

// Formats a start as the lists spell it, e.g. 0x41EDC gives "R_041edc"; the 16-byte buffer holds
// "R_", up to eight hex digits and the terminator.
std::string region_name(uint32_t start) {
  char n[16];
  snprintf(n, sizeof n, "R_%06x", start);
  return n;
}

// Linear search over the table, formatting each start and comparing strings; answers nullptr for a
// routine not yet in the table.
const TxRegion* find_region(const std::string& name) {
  for (int k = 0; k < tx_region_count; k++)
    if (region_name(tx_regions[k].start) == name) return &tx_regions[k];
  return nullptr;
}

// Start inclusive, end exclusive; since regions do not overlap at most one matches, and an address
// in a data gap or an unwritten routine gives nullptr.
const TxRegion* region_holding(uint32_t a) {
  for (int k = 0; k < tx_region_count; k++)
    if (tx_regions[k].start <= a && a < tx_regions[k].end) return &tx_regions[k];
  return nullptr;
}

// Drops the "R_" prefix and parses the rest as hex, so "R_042782" gives 0x42782; std::stoul throws
// on a name with no hex digits.
uint32_t address_of(const std::string& name) { return uint32_t(std::stoul(name.substr(2), nullptr, 16)); }

// tx_init must run before the table is read; the first start and last end are pinned to the code
// bounds even while the table is partial.
TEST(RegionTable, AscendingApartAndInsideTheCode) {
  tx_init();
  ASSERT_GT(tx_region_count, 0);
  // A partial table is allowed, one larger than the whole program is not.
  EXPECT_LE(tx_region_count, kRegions);
  EXPECT_EQ(tx_regions[0].start, TX_CODE_START);
  EXPECT_EQ(tx_regions[tx_region_count - 1].end, TX_CODE_END);
  // Counts every place where a region starts beyond the end of the one before; regions that touch
  // add nothing.
  int gaps = 0;
  for (int k = 0; k < tx_region_count; k++) {
    const TxRegion& r = tx_regions[k];
    SCOPED_TRACE(region_name(r.start));
    EXPECT_LT(r.start, r.end);
    EXPECT_EQ(r.start % 2, 0u);
    EXPECT_GE(r.start, TX_CODE_START);
    EXPECT_LE(r.end, TX_CODE_END);
    EXPECT_NE(r.routine, nullptr);
    if (k > 0) {
      // Equality is allowed: a region may begin exactly where the previous one ends.
      EXPECT_GE(r.start, tx_regions[k - 1].end) << "overlaps the region before it";
      if (r.start > tx_regions[k - 1].end) gaps++;
    }
  }
  // Complete, the regions leave exactly the data stretches between them.
  if (tx_region_count == kRegions) { EXPECT_EQ(gaps, kGaps); }
}

// Uses only the static lists, so no tx_init; the set drops repeats, which is how a name listed
// twice shows up as a set smaller than kNamed.
TEST(RegionTable, TheNameListsAreSound) {
  std::set<std::string> named(std::begin(kNamedRoutines), std::end(kNamedRoutines));
  EXPECT_EQ(named.size(), size_t(kNamed)) << "a name twice";
  // Together with the check above, this tells a wrong count apart from a duplicate.
  EXPECT_EQ(std::size(kNamedRoutines), size_t(kNamed));
  EXPECT_LE(std::size(kUnnamedRegions), size_t(kUnnamed));
  std::set<std::string> unnamed;
  for (const Unnamed& u : kUnnamedRegions) {
    // insert reports false in .second when the name is already present.
    EXPECT_TRUE(unnamed.insert(u.name).second) << u.name << " listed twice";
    EXPECT_FALSE(named.count(u.name)) << u.name << " has a name of its own";
    EXPECT_GT(strlen(u.reason), 10u) << u.name;
  }
  // A stretch must belong to a named routine; unnamed regions have no known ends here.
  for (const Stretch& s : kStretches) EXPECT_TRUE(named.count(s.name)) << s.name;
}

// Every region is a named routine or a known unnamed stretch; the counts show how far the program is.
TEST(RegionTable, EveryRegionIsKnown) {
  // Classifies every table region by its formatted start; anything in neither list fails on its
  // own line.
  tx_init();
  std::set<std::string> named(std::begin(kNamedRoutines), std::end(kNamedRoutines));
  std::set<std::string> unnamed;
  for (const Unnamed& u : kUnnamedRegions) unnamed.insert(u.name);
  int named_present = 0, unnamed_present = 0;
  for (int k = 0; k < tx_region_count; k++) {
    std::string n = region_name(tx_regions[k].start);
    if (named.count(n))
      named_present++;
    else if (unnamed.count(n))
      unnamed_present++;
    else
      ADD_FAILURE() << n
                    << " is neither a named routine nor listed among the unnamed regions with its reason";
  }
  // Unnamed names are distinct and starts ascend, so this equality means each listed unnamed
  // region is present in the table.
  EXPECT_EQ(unnamed_present, int(std::size(kUnnamedRegions))) << "an unnamed region listed but not written";
  // Progress report only; the figures do not affect the result.
  std::printf("regions: %d of %d (%d of %d named routines, %d of %d unnamed)\n", tx_region_count, kRegions,
              named_present, kNamed, unnamed_present, kUnnamed);
}

// A written stretch ends where the game says; one still shorter (its later part not written yet) has
// nothing else in the space it will fill.
TEST(RegionTable, StretchesEndWhereKnown) {
  // checked counts stretches already at their full length, waiting those still shorter than the
  // known end.
  tx_init();
  int checked = 0, waiting = 0;
  for (const Stretch& s : kStretches) {
    const TxRegion* r = find_region(s.name);
    // A stretch whose routine is not written yet is skipped without counting.
    if (!r) continue;
    SCOPED_TRACE(s.name);
    // The region found by name must really start at the address the name spells.
    EXPECT_EQ(r->start, address_of(s.name));
    if (r->end == s.end) {
      checked++;
      continue;
    }
    // Shorter is allowed, longer is not.
    EXPECT_LT(r->end, s.end) << "runs past its end";
    // The table ascends, so r + 1 is the region that follows; it must start at or after the known
    // end, e.g. nothing between R_046fc2's current end and $4715E.
    const TxRegion* next = r + 1;
    // Guards against reading past the last region.
    if (next < tx_regions + tx_region_count) { EXPECT_GE(next->start, s.end) << "another region inside it"; }
    waiting++;
  }
  std::printf("stretch ends: %d checked, %d waiting for their later part\n", checked, waiting);
}

// Each test gets a fresh table and region index; the ASSERT ends the test at once if the index
// cannot be built.
struct EntryTest : ::testing::Test {
  void SetUp() override {
    tx_init();
    ASSERT_TRUE(build_region_index());
  }
  // Dispatches once at pc, with the next event due at once so that the routine leaves at its first test.
  // Answers whether the routine accepted pc as one of its instruction starts.
  static bool dispatches(uint32_t pc) {
    // Resets everything a routine might read or write, so one entry's run cannot steer the next.
    doubles::reset_chips();
    doubles::reset_os();
    // The whole 2 MB low area is cleared before the image is copied over its part.
    memset(g_ram, 0, 0x200000);
    memcpy(g_ram + TX_IMAGE_BASE, tx_image, TX_IMAGE_SIZE);
    // Zeroing the record also leaves next_event at 0, which gives the immediate event the comment
    // above relies on.
    memset(&M, 0, sizeof M);
    M.S = 1;
    // Both stacks lie inside the cleared 2 MB, so pushes land in zeroed RAM.
    M.A[7] = 0x1FFF00;
    M.alt_sp = 0x1F0000;
    g_stop = 0;
    g_err[0] = 0;
    M.PC = pc;
    dispatch_step();
    // Only a stop with code 2 and this particular message counts as refusal; any other outcome
    // means the routine began running and so accepted pc.
    return !(g_stop == 2 && std::string(g_err).starts_with("The recompiled code was entered"));
  }
};

// Each entry is checked through dispatch_step rather than by calling the routine directly, so the
// index lookup is exercised too.
TEST_F(EntryTest, EveryKnownEntryIsAnInstructionStart) {
  int present = 0, waiting = 0;
  std::set<uint32_t> seen;
  for (const Entry& e : kEntries) {
    // The hex address and description are attached to every failure in this iteration.
    SCOPED_TRACE(testing::Message() << std::hex << "$" << e.address << " " << e.what);
    // insert's .second is false for an address seen before.
    EXPECT_TRUE(seen.insert(e.address).second) << "listed twice";
    EXPECT_EQ(e.address % 2, 0u);
    const TxRegion* r = region_holding(e.address);
    // An entry outside every written region is counted, not failed, until its routine exists.
    if (!r) {
      waiting++;
      continue;
    }
    present++;
    // g_err is printed so a refusal shows the dispatcher's own message.
    EXPECT_TRUE(dispatches(e.address)) << g_err;
  }
  std::printf("entries: %d checked, %d in routines not written yet\n", present, waiting);
  // At least one entry must lie in a written routine, so the test cannot pass with nothing
  // checked.
  EXPECT_GT(present, 0);
}

// The check itself: a word inside an instruction is refused, the first instruction is accepted.
TEST_F(EntryTest, TheCheckTellsAnInstructionStartFromTheMiddleOfOne) {
  // The start of the code must be accepted as an instruction start.
  EXPECT_TRUE(dispatches(TX_CODE_START));
  EXPECT_FALSE(dispatches(TX_CODE_START + 2));  // the second word of the first branch
}

}  // namespace
