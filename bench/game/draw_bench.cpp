// A screenful of 32x32 masked sprite frames drawn by the game's sprite drawer (R_04abde through the
// whole machine: dispatcher, translated routines, blitter), against a plain C++ loop that composites the
// same pixels into the same five planes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "game/addresses.h"
#include "tests/game/draw_scene.h"

namespace {

constexpr int kFrame = 32, kColumns = 10, kRows = 6;  // 60 frames cover the screen
constexpr uint32_t kNodeBytes = 36;

// Where frame n of the screenful goes: a grid a few pixels off the 16-pixel columns, so that every
// frame is shifted.
int frame_x(int n) { return (n % kColumns) * kFrame + 3; }
int frame_y(int n) { return (n / kColumns) * (kFrame + 1); }

draw::Frame sprite() { return draw::make_frame(0, 0, kFrame, kFrame, 1, 2); }

void BM_DrawScreenfulOfMaskedFrames(benchmark::State& state) {
  draw::Scene s;
  s.frame(sprite());
  s.put(draw::Scene::back, draw::pattern_picture(1));
  for (int n = 0; n < kColumns * kRows; n++) {
    uint32_t node = draw::Scene::kNode + kNodeBytes * uint32_t(n);
    s.m().wl(node + 8, draw::Scene::kFrameEntry);
    s.m().ww(node + 0xC, uint32_t(frame_x(n)));
    s.m().ww(node + 0xE, uint32_t(frame_y(n)));
  }
  for (auto _ : state) {
    for (int n = 0; n < kColumns * kRows; n++) {
      fx::Regs r;
      r.a[0] = draw::Scene::kNode + kNodeBytes * uint32_t(n);
      s.m().call(addr::R_04abde, r);
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kColumns * kRows);
}
BENCHMARK(BM_DrawScreenfulOfMaskedFrames);

void BM_PlainCompositeOfTheSamePixels(benchmark::State& state) {
  draw::Frame f = sprite();
  std::vector<uint8_t> planes(5 * draw::kPlaneBytes, 0);
  for (auto _ : state) {
    for (int n = 0; n < kColumns * kRows; n++)
      for (int y = 0; y < kFrame; y++) {
        int sy = frame_y(n) + y;
        if (sy >= draw::kHeight) continue;
        for (int x = 0; x < kFrame; x++) {
          int sx = frame_x(n) + x;
          uint8_t c = f.at(x, y);
          if (!c || sx >= draw::kWidth) continue;
          size_t at = size_t(sy) * 40 + size_t(sx) / 8;
          uint8_t bit = uint8_t(0x80 >> (sx % 8));
          for (int p = 0; p < 5; p++) {
            uint8_t& b = planes[size_t(p) * draw::kPlaneBytes + at];
            b = uint8_t((c >> p & 1) ? (b | bit) : (b & ~bit));
          }
        }
      }
    benchmark::DoNotOptimize(planes.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kColumns * kRows);
}
BENCHMARK(BM_PlainCompositeOfTheSamePixels);

}  // namespace
