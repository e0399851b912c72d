// The whole game on fixture scenes, in emulated frames per second on one core (run it under
// `taskset -c 0`): the idle scene (a master script that only counts its passes) and the busy scene (many
// sprites, the interpreter's flow, sound effects, and whatever else of tests/game/busy_scene.h runs: text,
// pen drawing, instances and messages, music once their routines exist). The label lists the activities
// the busy scene holds in this build.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "tests/game/busy_scene.h"

namespace {

constexpr int kSprites = 40;
constexpr int kWarmFrames = 300;  // the scene's first loads and placements

void run_frames(benchmark::State& state, busy::Run& r) {
  for (int f = 0; f < kWarmFrames; f++)
    if (!r.frame()) {
      state.SkipWithError(noxa_error());
      return;
    }
  for (auto _ : state)
    if (!r.frame()) {
      state.SkipWithError(noxa_error());
      break;
    }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_IdleScene(benchmark::State& state) {
  busy::Run r({});
  run_frames(state, r);
}
BENCHMARK(BM_IdleScene)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_BusyScene(benchmark::State& state) {
  static const std::vector<busy::Activity> all = busy::activities(kSprites);
  std::vector<const busy::Activity*> ready;
  std::string label;
  for (const busy::Activity& a : all)
    if (busy::try_alone(a, 200) == busy::Outcome::Runs) {
      ready.push_back(&a);
      label += (label.empty() ? "" : ", ") + a.name;
    }
  busy::Run r(ready);
  run_frames(state, r);
  state.SetLabel(label);
}
BENCHMARK(BM_BusyScene)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

}  // namespace
