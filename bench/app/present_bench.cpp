// The presenter's per-frame work at common window sizes: scaling the 320 x 200 picture to its placed size
// and applying the CRT scanlines, next to a plain copy of the same number of pixels.
//
// BM_PlainCopy: memcpy of the placed size. BM_Scale: scaling alone. BM_ScaleThenCrt: scaling, then the
// scanlines over the scaled buffer in a second pass. BM_PresentFrameCrt: a whole scanline presentation
// as the window asks for it (one pass, pattern kept between frames). Without the scanlines a
// presentation does no pixel work at all: the window scales the picture.
//
// Each benchmark takes the window size in device pixels and whether the picture fits the window (1) or
// is shown in whole multiples (0); the work is on the placed picture, as on the scanline path.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "app/present/present.h"
#include "app/present/present_crt.h"

namespace {

// A game-like picture: horizontal runs of 1 to 24 pixels in 32 colours.
std::vector<uint32_t> game_picture() {
  std::vector<uint32_t> pic(320 * 200);
  uint32_t palette[32];
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (uint32_t& c : palette) c = next() & 0xFFFFFF;
  for (size_t i = 0; i < pic.size();) {
    const uint32_t colour = palette[next() & 31];
    for (uint32_t run = 1 + next() % 24; run && i < pic.size(); --run) pic[i++] = colour;
  }
  return pic;
}

PresentLayout placed(const benchmark::State& state) {
  PresentLayout L;
  present_layout(&L, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 320, 200,
                 static_cast<int>(state.range(2)), 0);
  L.dst_w = L.out_w;
  L.dst_h = L.out_h;
  L.x_off = L.y_off = 0;
  return L;
}

void report(benchmark::State& state, const PresentLayout& L) {
  const int64_t px = int64_t{L.out_w} * L.out_h;
  state.SetBytesProcessed(state.iterations() * px * 4);
  state.counters["out_w"] = L.out_w;
  state.counters["out_h"] = L.out_h;
  state.counters["Mpx/s"] =
      benchmark::Counter(static_cast<double>(px) * 1e-6, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PlainCopy(benchmark::State& state) {
  const PresentLayout L = placed(state);
  const size_t n = size_t(L.out_w) * L.out_h;
  std::vector<uint32_t> a(n, 0x123456), b(n);
  for (auto _ : state) {
    memcpy(b.data(), a.data(), n * 4);
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  report(state, L);
}

void BM_Scale(benchmark::State& state) {
  const PresentLayout L = placed(state);
  const std::vector<uint32_t> pic = game_picture();
  std::vector<uint32_t> out(size_t(L.out_w) * L.out_h);
  for (auto _ : state) {
    present_scale(L, pic.data(), out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  report(state, L);
}

void BM_ScaleThenCrt(benchmark::State& state) {
  const PresentLayout L = placed(state);
  const std::vector<uint32_t> pic = game_picture();
  std::vector<uint32_t> out(size_t(L.out_w) * L.out_h);
  CrtPattern p{};
  present_crt_set(&p, &L, 320, 200, 0);
  for (auto _ : state) {
    present_scale(L, pic.data(), out.data());
    present_crt_apply(&p, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  present_crt_free(&p);
  report(state, L);
}

// The whole scanline presentation as the window asks for it, pattern kept between frames.
void BM_PresentFrameCrt(benchmark::State& state) {
  const std::vector<uint32_t> pic = game_picture();
  const PresentView view = {double(state.range(0)), double(state.range(1)), 1, 1, 3840, 2160, 1};
  const PresentOptions opt = {static_cast<int>(state.range(2)), 0, 1};
  PresentImage img;
  for (auto _ : state) {
    present_frame(pic.data(), 320, 200, view, opt, &img);
    benchmark::DoNotOptimize(img.pixels);
    benchmark::ClobberMemory();
  }
  report(state, placed(state));
}

void sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"w", "h", "fit"});
  const int windows[][2] = {{320, 200},   {640, 400},   {960, 600},  {1280, 800},
                            {1600, 1000}, {1920, 1200}, {3840, 2160}};
  for (const auto& w : windows) b->Args({w[0], w[1], 0});
  b->Args({1920, 1080, 1});
  b->Args({3840, 2160, 1});
}

BENCHMARK(BM_PlainCopy)->Apply(sizes);
BENCHMARK(BM_Scale)->Apply(sizes);
BENCHMARK(BM_ScaleThenCrt)->Apply(sizes);
BENCHMARK(BM_PresentFrameCrt)->Apply(sizes);

}  // namespace
