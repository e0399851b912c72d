// The one change the runtime makes to the game's data. After every run-length unpacking, the first
// "L6:" in the unpacked bytes that is followed by the byte $14 gets a line feed ($0A) in place of that
// $14. The search begins at offset 1 of the data, and a match may end up to three bytes past its end.
//
// The unpacker calls this just before it restores its registers, so the stack still holds them as
// MOVEM.L D0-D7/A0-A6 left them: the saved D1 (the length) at A7 + 4 and the saved A1 (the address) at
// A7 + 36. The scan and the patch work on RAM directly: however far a scan runs, it never reaches the
// chip registers.
#include "machine/cpu.h"
#include "os/hle.h"

namespace {
constexpr uint32_t SCAN_LIMIT = 0xFFFFFC;  // the last address at which a pattern still fits
}

void hook_fix_l6() {
  uint32_t n = RL(M.A[7] + 4);
  uint32_t b = RL(M.A[7] + 36);
  if (n == 1) return;
  // A length of 0 runs the search up to the address limit.
  for (uint32_t k = 0; k <= n - 2; k++) {
    uint32_t a = (b + 1 + k) & ADDR_MASK;
    if (a > SCAN_LIMIT) return;
    if (g_ram[a] == 0x4C && g_ram[a + 1] == 0x36 && g_ram[a + 2] == 0x3A && g_ram[a + 3] == 0x14) {
      g_ram[a + 3] = 0x0A;
      return;
    }
  }
}
