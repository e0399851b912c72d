// Loading a vector's state into the machine and comparing the machine with a vector's final state.
#include "tests/kit_vectors/harness.h"

#include <cstdio>
#include <cstring>

#include "machine/cpu.h"

namespace kv {

// For the bucket "ADD.w" this gives NOXA_M68K_TESTS/ADD.w.json.bin.gz.
std::string bucket_path(const std::string& bucket) {
  return std::string(NOXA_M68K_TESTS) + "/" + bucket + ".json.bin.gz";
}

void load(const State& s) {
  // Zeroing M first leaves every field the state does not set, such as the cycle count, at zero.
  std::memset(&M, 0, sizeof M);
  for (int i = 0; i < 8; i++) M.D[i] = s.d[i];
  for (int i = 0; i < 7; i++) M.A[i] = s.a[i];
  M.S = (s.sr >> 13) & 1;
  // SR bit 13 is S: the active stack pointer goes into A7 and the other into alt_sp, the same
  // split differences reads back for USP and SSP.
  M.A[7] = M.S ? s.ssp : s.usp;
  M.alt_sp = M.S ? s.usp : s.ssp;
  M.T = (s.sr >> 15) & 1;
  M.imask = (s.sr >> 8) & 7;
  M.X = (s.sr >> 4) & 1;
  M.N = (s.sr >> 3) & 1;
  M.Z = (s.sr >> 2) & 1;
  M.V = (s.sr >> 1) & 1;
  M.C = s.sr & 1;
  // The vector's pc is the opcode's address plus 4, so this points M.PC at the opcode.
  M.PC = s.pc - 4;
  M.next_event = INT64_MAX;
  for (const RamWord& w : s.ram) {
    // RAM words are big-endian, high byte at the lower address; both addresses wrap through
    // ADDR_MASK.
    g_ram[w.address & ADDR_MASK] = uint8_t(w.value >> 8);
    g_ram[(w.address + 1) & ADDR_MASK] = uint8_t(w.value);
  }
}

// Only the listed words are zeroed, so g_ram is all zero again afterwards only if the instruction
// wrote nowhere else.
void clear_ram(const State& s) {
  for (const RamWord& w : s.ram) {
    g_ram[w.address & ADDR_MASK] = 0;
    g_ram[(w.address + 1) & ADDR_MASK] = 0;
  }
}

static void compare(const char* what, uint32_t expected, uint32_t got, std::string* diff) {
  if (expected == got) return;
  char line[96];
  std::snprintf(line, sizeof line, " %s=$%08X (expected $%08X)", what, got, expected);
  *diff += line;
}

// Differences between the machine's state and the expected final state; empty when they agree.
std::string differences(const State& want, uint16_t want_sr, bool with_pc) {
  std::string diff;
  char what[16];
  for (int i = 0; i < 8; i++) {
    std::snprintf(what, sizeof what, "D%d", i);
    compare(what, want.d[i], M.D[i], &diff);
  }
  for (int i = 0; i < 7; i++) {
    std::snprintf(what, sizeof what, "A%d", i);
    compare(what, want.a[i], M.A[i], &diff);
  }
  // Which of A7 and alt_sp holds USP follows the machine's final S, as load set it up.
  compare("USP", want.usp, M.S ? M.alt_sp : M.A[7], &diff);
  compare("SSP", want.ssp, M.S ? M.A[7] : M.alt_sp, &diff);
  compare("SR", want_sr, GET_SR(), &diff);
  // The expected PC is taken back to the opcode form, pc minus 4, that M.PC uses.
  if (with_pc) compare("PC", want.pc - 4, M.PC, &diff);
  for (const RamWord& w : want.ram) {
    uint32_t a = w.address & ADDR_MASK;
    // Reassembled big-endian to compare with the vector's 16-bit value.
    uint32_t got = uint32_t(g_ram[a]) << 8 | g_ram[(a + 1) & ADDR_MASK];
    std::snprintf(what, sizeof what, "($%06X)", a);
    compare(what, w.value, got, &diff);
  }
  return diff;
}

}  // namespace kv
