// The dispatcher: alternates between letting the chips catch up (with interrupt entry) and calling the
// translated routine that holds the PC, until a frame ends or the machine stops.
#include "system/dispatch.h"

#include <bit>
#include <cstdlib>

#include "chips/hw.h"
#include "machine/cpu.h"
#include "machine/image.h"
#include "machine/noxa.h"
#include "machine/runtime.h"
#include "os/hle.h"

uint16_t* g_index;
void* (*g_index_calloc)(size_t, size_t) = calloc;

bool build_region_index() {
  free(g_index);
  g_index = static_cast<uint16_t*>(g_index_calloc(TX_INDEX_ENTRIES, sizeof(uint16_t)));
  if (!g_index) return false;
  for (int k = 0; k < tx_region_count; k++) {
    const TxRegion& r = tx_regions[k];
    for (uint32_t a = r.start; a < r.end; a += 2)
      if (a >= TX_CODE_START && a <= TX_CODE_END) g_index[(a - TX_CODE_START) / 2] = uint16_t(k + 1);
  }
  return true;
}

void service_chips() {
  hw_sync(M.cycles);
  int level = pending_level(H.intena, H.intreq);
  if (level > M.imask) take_exception(24 + level, level);
  M.next_event = hw_next_event();
}

namespace {

// A PC that no region holds: the OS area, or a stop.
[[gnu::noinline]] void dispatch_elsewhere(uint32_t pc) {
  const uint32_t e = pc & ADDR_MASK;
  if ((pc & 0xF80000) == OS_AREA)
    hle_exec(e);
  else
    rt_fatal("The game jumped to $%06X, which is not recompiled code.", e);
}

// One index lookup and one indirect call. The PC's offset from the first instruction, rotated right by
// one bit, is its half-word number for an even PC and too large for the index for an odd one (or one
// below the code), so that one comparison tests all three.
inline void dispatch_to(uint32_t pc) {
  const uint32_t half = std::rotr((pc & ADDR_MASK) - TX_CODE_START, 1);
  const uint16_t k = half < TX_INDEX_ENTRIES - 1 ? g_index[half] : 0;
  if (__builtin_expect(k != 0, 1))
    tx_regions[k - 1].routine();
  else
    dispatch_elsewhere(pc);
}

}  // namespace

void dispatch_step() {
  if (g_index)
    dispatch_to(M.PC);
  else
    dispatch_elsewhere(M.PC);
}

int noxa_run_frame(void) {
  H.frame_done = 0;
  if (g_stop != 0 || !g_index) return 0;
  for (;;) {
    while (M.cycles >= M.next_event) {
      service_chips();
      if (g_stop != 0 || H.frame_done != 0) return g_stop == 0;
    }
    dispatch_to(M.PC);
    if (g_stop != 0) return 0;
  }
}
