// The host audio ring: what one game frame costs the main thread (about 961 stereo frames appended)
// and what one device buffer costs the audio thread (512 frames taken under the lock).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/audio_out.h"

static void BM_AppendOneFrameOfSound(benchmark::State& state) {
  ring_reset();
  std::vector<StereoFrame> chunk(961, 0x12345678u);
  uint8_t buf[2048];
  for (auto _ : state) {
    ring_append(chunk.data(), int(chunk.size()));
    // Keep the ring from filling: the device takes about as much as a frame makes.
    aq_callback(buf, sizeof buf);
    aq_callback(buf, sizeof buf);
    benchmark::DoNotOptimize(buf);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 961);
}
BENCHMARK(BM_AppendOneFrameOfSound);

static void BM_DeviceBuffer(benchmark::State& state) {
  ring_reset();
  std::vector<StereoFrame> chunk(4096, 0x12345678u);
  uint8_t buf[2048];
  for (auto _ : state) {
    if (ring_count() < 512) ring_append(chunk.data(), int(chunk.size()));
    aq_callback(buf, sizeof buf);
    benchmark::DoNotOptimize(buf);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 512);
}
BENCHMARK(BM_DeviceBuffer);
