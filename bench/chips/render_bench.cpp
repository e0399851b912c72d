// The cost of one frame of a five-plane 320×200 picture: the line renderer alone, and the whole catch-up
// of a frame (313 line starts with the copper list that sets the picture up, and the hand-over).
#include <benchmark/benchmark.h>

#include <cstring>

#include "chips/cia.h"
#include "chips/display.h"
#include "chips/hw.h"
#include "machine/cpu.h"

namespace {

constexpr uint32_t LIST = 0x1000;
constexpr uint32_t PLANES = 0x10000;  // five planes of 8000 bytes each, back to back

void put_word(uint32_t a, uint16_t v) {
  g_ram[a] = uint8_t(v >> 8);
  g_ram[a + 1] = uint8_t(v);
}

// The display the game sets up: five planes, 320×200 from line 61, 32 colours.
void set_up_machine() {
  memset(&M, 0, sizeof M);
  custom_reset();
  cia_reset();
  uint32_t seed = 1;
  for (uint32_t i = 0; i < 5 * 8000; i++) {
    seed = seed * 1103515245 + 12345;
    g_ram[PLANES + i] = uint8_t(seed >> 16);
  }
  uint32_t a = LIST;
  auto move = [&a](uint16_t reg, uint16_t value) {
    put_word(a, reg);
    put_word(a + 2, value);
    a += 4;
  };
  for (int p = 0; p < 5; p++) {
    uint32_t pt = PLANES + 8000 * uint32_t(p);
    move(uint16_t(0x0E0 + 4 * p), uint16_t(pt >> 16));
    move(uint16_t(0x0E2 + 4 * p), uint16_t(pt));
  }
  move(0x08E, 0x3D81);
  move(0x090, 0x05C1);
  move(0x092, 0x0038);
  move(0x094, 0x00D0);
  move(0x108, 0);
  move(0x10A, 0);
  move(0x100, 0x5200);
  for (int i = 0; i < 32; i++) move(uint16_t(0x180 + 2 * i), uint16_t(i * 0x111 & 0xFFF));
  put_word(a, 0xFFFF);
  put_word(a + 2, 0xFFFE);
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
