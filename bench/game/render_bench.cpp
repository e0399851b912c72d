// A busy scene through the whole machine, run headless: three Views, forty sprites that all move every
// pass, painted by the frame renderer once a frame (FRAMERATE 1), single- and double-buffered, grouped
// redraws and one region a node. Measured in emulated frames per second of processor time; run it on one
// core (taskset -c 0). Sound joins the scene once the sound statements exist.
#include <benchmark/benchmark.h>

#include "tests/fixture/game.h"

namespace {

constexpr int kSprites = 40;
constexpr int kCounter = 0x10;  // the pass counter the sprites move by
constexpr int kViews[3] = {0x200, 0x240, 0x280};

fx::ViewBlock view_block(int left, int top, int right, int bottom) {
  fx::ViewBlock v;
  v.left = left;
  v.top = top;
  v.width = right - left;
  v.height = bottom - top;
  v.axis_b[1] = 0;
  return v;
}

// The scene: sprite k lives in View k % 3 under layer k + 1 and runs along its own line, wrapping across
// the screen, its depth changing so that the draw chains are sorted again every pass.
fx::Game busy(bool double_buffered, int group) {
  fx::Script s(0);
  s.var_bytes(0x400).setattr(group).framerate(1);
  if (double_buffered) s.redrawon();
  s.defview(kViews[0], 0, view_block(0, 0, 319, 199));
  s.defview(kViews[1], 0x40, view_block(32, 32, 159, 167));
  s.defview(kViews[2], 0x40, view_block(176, 16, 303, 183));
  for (int v : kViews) s.showview(v);
  fx::Label loop = s.here();
  s.addto(3, fx::gvarw(kCounter));
  for (int k = 0; k < kSprites; k++) {
    s.selview(kViews[k % 3]);
    const int phase = 37 * k;
    s.drawat(fx::expr({fx::gvarw(kCounter), fx::plus(phase), fx::mod(320), fx::minus(160)}),
             fx::expr({fx::gvarw(kCounter), fx::plus(phase), fx::mod(50)}),
             fx::expr({fx::imm(k * 9 % 180), fx::minus(90)}), k % 4, k + 1);
  }
  s.yield().jump(loop);
  s.bank().box(3, 24, 16);
  s.bank().box(5, 16, 24);
  s.bank().box(9, 32, 8);
  s.bank().box(12, 8, 8);
  return fx::Game(s);
}

void run_scene(benchmark::State& state, bool double_buffered, int group) {
  fx::Game g = busy(double_buffered, group);
  g.m.keep_audio(false);  // the sound is taken every frame and not kept: nothing here reads it
  g.run(10);
  const int before = g.m.global_w(kCounter);
  for (auto _ : state) {
    if (g.run(1) != 1) {
      state.SkipWithError(g.m.error().c_str());
      break;
    }
  }
  state.SetItemsProcessed(int64_t(state.iterations()));  // items: emulated frames
  // Scheduler passes a frame (the counter wraps at 16 bits, so only over short runs): 1 when paced.
  state.counters["passes_per_frame"] =
      double(uint16_t(g.m.global_w(kCounter) - before) / 3) / double(state.iterations());
}

void BM_BusySceneSingleBuffered(benchmark::State& state) { run_scene(state, false, -1); }
void BM_BusySceneDoubleBuffered(benchmark::State& state) { run_scene(state, true, -1); }
void BM_BusySceneOneRedrawGroup(benchmark::State& state) { run_scene(state, false, 1); }
BENCHMARK(BM_BusySceneSingleBuffered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusySceneDoubleBuffered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BusySceneOneRedrawGroup)->Unit(benchmark::kMillisecond);

}  // namespace
