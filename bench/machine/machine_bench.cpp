// The whole machine, frame by frame: the real chips and the OS emulation around a one-instruction busy loop
// at $40008 (bra.b to itself), as the host's frame loop drives it (noxa_run_frame, then noxa_audio).
// - Idle: the machine as the OS emulation boots it: no picture, silent Paula.
// - Picture and sound: a copper list sets up the game's display, a five-plane 320x200 picture, and all four
//   audio channels play looped samples.
// Reported as frames per second of emulated time (one frame is 1/50 s of the machine's time).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench/common/game_display.h"
#include "chips/hw.h"
#include "machine/cpu.h"
#include "machine/noxa.h"
#include "machine/tx.h"
#include "tests/doubles/doubles.h"

using namespace tx;

namespace {

// $40008: bra.b $40008, leaving at its backward-branch test whenever an event is due.
void R_040008() {
  ROUTINE(40008, 4000A)
  AT(40008) BRA(40008, 40008);
  END_ROUTINE(4000A)
}

void boot() {
  static std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / "noxa-bench-machine";
    std::filesystem::create_directories(d);
    std::ofstream(d / "MAIN.CO") << "x";
    return d;
  }();
  doubles::set_regions({{0x40008, 0x4000A, R_040008}});
  char msg[600];
  if (noxa_boot(dir.c_str(), dir.c_str(), msg, sizeof msg) != 0) {
    fprintf(stderr, "boot failed: %s\n", msg);
    std::abort();
  }
}

// Chip memory the picture and the sound use (the OS's free memory list is of no concern: the busy loop
// allocates nothing).
constexpr uint32_t LIST = 0x1000;
constexpr uint32_t PLANES = 0x20000;   // five planes of 8000 bytes
constexpr uint32_t SAMPLES = 0x30000;  // four samples

// The display the game sets up through its copper list, and four looped samples on all channels.
void picture_and_sound() {
  bench::write_game_display(LIST, PLANES);
  const uint16_t len[4] = {2000, 1500, 777, 64};
  const uint16_t per[4] = {124, 214, 320, 428};
  for (int x = 0; x < 4; x++) {
    uint32_t base = SAMPLES + 0x1000u * uint32_t(x);
    for (uint32_t i = 0; i < 2u * len[x]; i++) g_ram[base + i] = uint8_t(i * 7 + uint32_t(x) * 31);
    uint32_t r = 0xDFF0A0 + 16u * uint32_t(x);
    WW(r + 0, base >> 16);
    WW(r + 2, base);
    WW(r + 4, len[x]);
    WW(r + 6, per[x]);
    WW(r + 8, 48);
  }
  WW(0xDFF080, LIST >> 16);  // COP1LC
  WW(0xDFF082, LIST);
  WW(0xDFF096, 0x838F);  // DMACON: set DMAEN, BPLEN, COPEN and the four audio channels
}

void run_frames(benchmark::State& state) {
  static StereoFrame audio[4096];
  int64_t sound = 0;
  for (auto _ : state) {
    if (!noxa_run_frame()) {
      state.SkipWithError(noxa_error());
      return;
    }
    sound += noxa_audio(audio, 4096);
  }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["x real time"] =
      benchmark::Counter(double(state.iterations()) / 50.0, benchmark::Counter::kIsRate);
  state.counters["audio/frame"] = double(sound) / double(state.iterations());
}

void BM_IdleMachine(benchmark::State& state) {
  boot();
  run_frames(state);
}
BENCHMARK(BM_IdleMachine)->MinTime(1.0);

void BM_PictureAndSound(benchmark::State& state) {
  boot();
  picture_and_sound();
  run_frames(state);
}
BENCHMARK(BM_PictureAndSound)->MinTime(1.0);

}  // namespace
