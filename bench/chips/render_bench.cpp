// The cost of one frame of a five-plane 320×200 picture: the line renderer alone, and the whole catch-up
// of a frame (313 line starts with the copper list that sets the picture up, and the hand-over).
#include <benchmark/benchmark.h>

#include <cstring>

#include "bench/common/game_display.h"
#include "chips/cia.h"
#include "chips/display.h"
#include "chips/hw.h"
#include "machine/cpu.h"

namespace {

constexpr uint32_t LIST = 0x1000;
constexpr uint32_t PLANES = 0x10000;  // five planes of 8000 bytes each, back to back

// The display the game sets up: five planes, 320×200 from line 61, 32 colours.
void set_up_machine() {
  memset(&M, 0, sizeof M);
  custom_reset();
  cia_reset();
  bench::write_game_display(LIST, PLANES);
  H.cop1lc = LIST;
  H.cop_pc = LIST;
  H.cop_halted = 0;
  H.dmacon = 0x0380;
}

void BM_RenderFrameFivePlanes(benchmark::State& state) {
  set_up_machine();
  H.diwstrt = 0x3D81;
  H.diwstop = 0x05C1;
  H.bplcon0 = 0x5200;
  g_frame->width = 320;
  g_frame->height = 200;
  g_fb_top = 61;
  for (auto _ : state) {
    for (int p = 0; p < 5; p++) H.bplpt[p] = PLANES + 8000 * uint32_t(p);
    for (uint32_t line = 0; line < 313; line++) render_line(line);
    benchmark::DoNotOptimize(g_frame->pixels[0]);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 320 * 200);
}
BENCHMARK(BM_RenderFrameFivePlanes);

void BM_CatchUpOneFrame(benchmark::State& state) {
  set_up_machine();
  int64_t cc = 0;
  for (auto _ : state) {
    cc += 313 * 227;
    M.cycles = 2 * cc;
    hw_sync(M.cycles);
    benchmark::DoNotOptimize(g_shown->pixels[0]);
  }
  state.SetItemsProcessed(state.iterations() * 320 * 200);
}
BENCHMARK(BM_CatchUpOneFrame);

}  // namespace
