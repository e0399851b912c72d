// Paula's mixer: one second of four-channel audio (3,546,895 colour clocks in raster-line steps, as the
// beam advances it), with the frames taken out as the host does.
#include <benchmark/benchmark.h>

#include <cstring>

#include "chips/hw.h"
#include "chips/paula.h"
#include "machine/cpu.h"

namespace {

void start_four_channels() {
  memset(&H, 0, sizeof H);
  paula_reset();
  // A different looped sample, length, period and volume on every channel.
  const uint16_t len[4] = {2000, 1500, 777, 64};
  const uint16_t per[4] = {124, 214, 320, 428};
  const uint16_t vol[4] = {64, 48, 32, 60};
  for (int x = 0; x < 4; x++) {
    uint32_t base = 0x10000u * uint32_t(x + 1);
    for (uint32_t i = 0; i < len[x]; i++) {
      g_ram[base + 2 * i] = uint8_t(i * 7 + uint32_t(x) * 31);
      g_ram[base + 2 * i + 1] = uint8_t(i * 13 + 5);
    }
    uint32_t r = 0x0A0 + 16u * uint32_t(x);
    paula_write(r + 0, uint16_t(base >> 16));
    paula_write(r + 2, uint16_t(base));
    paula_write(r + 4, len[x]);
    paula_write(r + 6, per[x]);
    paula_write(r + 8, vol[x]);
  }
  paula_dmacon(0, 0x020F);
}

void BM_PaulaOneSecondFourChannels(benchmark::State& state) {
  static StereoFrame out[4096];
  start_four_channels();
  int64_t frames = 0;
  for (auto _ : state) {
    for (int line = 0; line < 3546895 / 227; line++) {
      paula_run(227);
      if ((line & 63) == 63) frames += paula_take(out, 4096);
    }
    paula_run(3546895 % 227);
    frames += paula_take(out, 4096);
    H.intreq = 0;
    benchmark::DoNotOptimize(out[0]);
  }
  state.counters["frames/s of audio"] = double(frames) / double(state.iterations());
}
BENCHMARK(BM_PaulaOneSecondFourChannels)->Unit(benchmark::kMillisecond);

}  // namespace
