// The blitter: the game's kind of blit, a masked and shifted cookie-cut of a 160 × 100 pixel image into a
// 320-pixel-wide plane (A mask, B image, C and D background), once per plane of a five-plane picture.
#include <benchmark/benchmark.h>

#include <cstring>

#include "chips/blitter.h"
#include "chips/hw.h"
#include "machine/cpu.h"

namespace {

void BM_BlitterCookieCutFivePlanes(benchmark::State& state) {
  memset(&H, 0, sizeof H);
  for (uint32_t i = 0; i < 0x40000; i++) g_ram[i] = uint8_t(i * 37 + (i >> 9));
  for (auto _ : state) {
    for (int plane = 0; plane < 5; plane++) {
      H.bltcon0 = 0x7FCA;  // ASH 7, USEA-D, D = B where A else C
      H.bltcon1 = 0x7000;  // BSH 7
      H.bltafwm = 0xFFFF;
      H.bltalwm = 0x0000;  // the extra word of a shifted row
      H.bltmod[0] = H.bltmod[1] = uint16_t(-2);
      H.bltmod[2] = H.bltmod[3] = 40 - 22;
      H.bltpt[0] = 0x10000;
      H.bltpt[1] = 0x12000 + 0x800 * uint32_t(plane);
      H.bltpt[2] = H.bltpt[3] = 0x20000 + 8000 * uint32_t(plane);
      H.regs[0x058 / 2] = uint16_t(100 << 6 | 11);
      blitter_start();
    }
    H.intreq = 0;
    benchmark::DoNotOptimize(g_ram[0x20000]);
  }
}
BENCHMARK(BM_BlitterCookieCutFivePlanes)->Unit(benchmark::kMicrosecond);

}  // namespace
