// The dispatcher: alternates between letting the chips catch up (with interrupt entry) and calling the
// translated routine that holds the PC, until a frame ends or the machine stops.
#include "system/dispatch.h"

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

void dispatch_step() {
  uint32_t e = M.PC & ADDR_MASK;
  uint16_t k = 0;
  if (!(M.PC & 1) && e >= TX_CODE_START && e < TX_CODE_END && g_index) k = g_index[(e - TX_CODE_START) / 2];
  if (k)
    tx_regions[k - 1].routine();
  else if ((M.PC & 0xF80000) == OS_AREA)
    hle_exec(e);
  else
    rt_fatal("The game jumped to $%06X, which is not recompiled code.", e);
}

int noxa_run_frame(void) {
  H.frame_done = 0;
  if (g_stop != 0 || !g_index) return 0;
  for (;;) {
    while (M.cycles >= M.next_event) {
      service_chips();
      if (g_stop != 0 || H.frame_done != 0) return g_stop == 0;
    }
    dispatch_step();
    if (g_stop != 0) return 0;
  }
}
