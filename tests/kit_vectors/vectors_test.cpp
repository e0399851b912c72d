// Runs the routine kit's instruction templates against the 68000 single-step reference vectors.
//
// Each vector gives the registers, the status register and some RAM words before and after one
// instruction. The test loads the initial state into M and a zeroed g_ram, decodes the instruction with
// the translator's decoder, runs it through the function the translator emits for its form (the same kit
// call a translated routine makes, with the operand fields read at run time), and compares D0-D7, A0-A6, both
// stack pointers, SR, every listed RAM word, and the PC of control-flow instructions. Cycle counts are not
// compared: the machine follows its own cost table (checked in cost_test.cpp).
//
// Where the machine's rules differ from the chip the vector is skipped or its expectation adjusted, and
// counted: forms the kit has no template for, privileged instructions started in user mode (the machine
// has no privilege check), and on division overflow Z is unchanged with N = 1 (the chip clears Z).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "machine/cpu.h"
#include "tests/kit_vectors/forms.h"
#include "tests/kit_vectors/harness.h"
#include "tools/m68k/decode.h"

namespace {

using kv::bucket_path;
using kv::clear_ram;
using kv::differences;
using kv::load;

// Every bucket the reference folder holds; a missing file fails its test.
const char* const kBuckets[] = {
    "ADD.b",   "ADD.l",   "ADD.w",      "ADDA.l",   "ADDA.w", "AND.b",  "AND.l",  "AND.w",   "ANDItoSR",
    "ASL.b",   "ASL.l",   "ASL.w",      "ASR.b",    "ASR.l",  "ASR.w",  "BCHG",   "BCLR",    "BSET",
    "BSR",     "BTST",    "Bcc",        "CLR.b",    "CLR.l",  "CLR.w",  "CMP.b",  "CMP.l",   "CMP.w",
    "CMPA.l",  "CMPA.w",  "DBcc",       "DIVS",     "DIVU",   "EOR.b",  "EOR.l",  "EOR.w",   "EORItoSR",
    "EXG",     "EXT.l",   "EXT.w",      "JMP",      "JSR",    "LEA",    "LSL.b",  "LSL.l",   "LSL.w",
    "LSR.b",   "LSR.l",   "LSR.w",      "MOVE.b",   "MOVE.l", "MOVE.q", "MOVE.w", "MOVEA.l", "MOVEA.w",
    "MOVEM.l", "MOVEM.w", "MOVEfromSR", "MOVEtoSR", "MULS",   "MULU",   "NEG.b",  "NEG.l",   "NEG.w",
    "NOP",     "NOT.b",   "NOT.l",      "NOT.w",    "OR.b",   "OR.l",   "OR.w",   "ORItoSR", "PEA",
    "ROL.b",   "ROL.l",   "ROL.w",      "ROR.b",    "ROR.l",  "ROR.w",  "ROXL.b", "ROXL.l",  "ROXL.w",
    "ROXR.b",  "ROXR.l",  "ROXR.w",     "RTE",      "RTS",    "SUB.b",  "SUB.l",  "SUB.w",   "SUBA.l",
    "SUBA.w",  "SWAP",    "TST.b",      "TST.l",    "TST.w",
};

struct Tally {
  int run = 0, passed = 0, skipped = 0, adjusted = 0;
  std::map<std::string, int> skip_reasons, adjust_reasons;
  std::vector<std::string> failures;  // the first few
};

bool is_control(m68k::Op op) {
  using m68k::Op;
  return op == Op::Bcc || op == Op::Bra || op == Op::Bsr || op == Op::Dbcc || op == Op::Jmp ||
         op == Op::Jsr || op == Op::Rts || op == Op::Rte;
}

bool is_privileged(m68k::Op op) {
  using m68k::Op;
  return op == Op::MoveToSr || op == Op::AndiSr || op == Op::OriSr || op == Op::EoriSr || op == Op::Rte;
}

// Decodes the vector's instruction (the opcode word from the prefetch, its extension words from g_ram) and
// runs it through its form; answers why it was not run, or nullptr.
const char* execute(const kv::Vector& v, m68k::Instr& i) {
  uint32_t at = v.initial.pc - 4;
  uint8_t bytes[10];
  for (uint32_t k = 0; k < sizeof bytes; k++) bytes[k] = g_ram[(at + k) & ADDR_MASK];
  bytes[0] = uint8_t(v.initial.prefetch[0] >> 8);
  bytes[1] = uint8_t(v.initial.prefetch[0]);
  i = m68k::decode(bytes, sizeof bytes, at);
  if (i.unsupported) return i.unsupported;
  // The machine has no privilege check, so a vector that starts in user mode (where the chip takes a
  // privilege exception) says nothing about the kit.
  if (is_privileged(i.op) && !M.S) return "privileged instruction started in user mode";
  const Form* f = find_form(i);
  if (!f) return "no generated form (decoder and emitter disagree)";
  f->run(i);
  return nullptr;
}

Tally run_bucket(const std::vector<kv::Vector>& vectors) {
  Tally t;
  for (const kv::Vector& v : vectors) {
    load(v.initial);
    m68k::Instr i;
    const char* skipped = execute(v, i);
    if (skipped) {
      t.skipped++;
      t.skip_reasons[skipped]++;
      clear_ram(v.initial);
      continue;
    }
    t.run++;
    bool division = i.op == m68k::Op::Divu || i.op == m68k::Op::Divs;
    uint16_t want_sr = v.final.sr;
    if (division && (want_sr & 2)) {
      // Division overflow: the machine sets N and V, clears C and keeps Z (the chip clears Z).
      // Counted where that changes the expectation (Z was set before).
      want_sr = uint16_t((want_sr & ~0x0F) | 0x08 | (v.initial.sr & 0x04) | 0x02);
      if (want_sr != v.final.sr) {
        t.adjusted++;
        t.adjust_reasons["division overflow: Z unchanged, N=1, V=1, C=0"]++;
      }
    }
    std::string diff = differences(v.final, want_sr, is_control(i.op));
    if (diff.empty())
      t.passed++;
    else if (t.failures.size() < 5)
      t.failures.push_back(v.name + ":" + diff);
    clear_ram(v.initial);
    clear_ram(v.final);
  }
  return t;
}

// The first non-zero byte of g_ram, or -1: after a bucket every listed word has been cleared again, so
// anything left is a write the reference did not make.
int64_t first_stray_byte() {
  for (uint32_t a = 0; a < RAM_SIZE + 16; a++)
    if (g_ram[a]) return a;
  return -1;
}

class Bucket : public ::testing::TestWithParam<const char*> {};

TEST_P(Bucket, EveryVectorOfTheFormsTheGameUsesPasses) {
  std::string bucket = GetParam();
  std::vector<kv::Vector> vectors;
  std::string error;
  ASSERT_TRUE(kv::read_bucket(bucket_path(bucket), &vectors, &error)) << error;
  ASSERT_FALSE(vectors.empty());

  std::memset(g_ram, 0, sizeof g_ram);
  std::memset(g_iopage, 0, sizeof g_iopage);  // all of the address space is RAM here
  Tally t = run_bucket(vectors);

  std::string report = bucket + ": run " + std::to_string(t.run) + ", passed " + std::to_string(t.passed) +
                       ", skipped " + std::to_string(t.skipped);
  for (const auto& [why, n] : t.skip_reasons) report += "\n  skipped " + std::to_string(n) + ": " + why;
  for (const auto& [why, n] : t.adjust_reasons) report += "\n  adjusted " + std::to_string(n) + ": " + why;
  std::printf("%s\n", report.c_str());
  RecordProperty("run", t.run);
  RecordProperty("passed", t.passed);
  RecordProperty("skipped", t.skipped);

  EXPECT_EQ(t.run + t.skipped, int(vectors.size()));
  EXPECT_GT(t.run, 0) << report;
  EXPECT_EQ(t.passed, t.run) << report;
  for (const std::string& f : t.failures) ADD_FAILURE() << f;
  EXPECT_EQ(first_stray_byte(), -1) << "a write outside the words the reference lists";
}

INSTANTIATE_TEST_SUITE_P(Vectors, Bucket, ::testing::ValuesIn(kBuckets), [](const auto& info) {
  std::string name = info.param;
  for (char& c : name)
    if (c == '.') c = '_';
  return name;
});

TEST(VectorFolder, HoldsNoBucketThisTestDoesNotRun) {
  std::error_code ec;
  ASSERT_TRUE(std::filesystem::is_directory(NOXA_M68K_TESTS, ec)) << NOXA_M68K_TESTS << " is missing";
  std::set<std::string> known(std::begin(kBuckets), std::end(kBuckets));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(NOXA_M68K_TESTS)) {
    std::string name = e.path().filename().string();
    const std::string suffix = ".json.bin.gz";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
      continue;
    files++;
    EXPECT_TRUE(known.count(name.substr(0, name.size() - suffix.size()))) << name << " is not tested";
  }
  EXPECT_EQ(files, int(std::size(kBuckets)));
}

}  // namespace
