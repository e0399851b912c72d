// The dispatcher's cost per exit: a routine that leaves at once (one jump out, as a call or return does)
// against one that loops inside itself.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "machine/cpu.h"
#include "machine/noxa.h"
#include "machine/tx.h"
#include "tests/doubles/doubles.h"

using namespace tx;

namespace {

// $40008: addq.l #1,d0 / bra.w $40008 by way of the dispatcher (jmp $40008.l).
void R_exit() {
  ROUTINE(40008, 40010)
  AT(40008) ADDQ<L>(1, Dn(0));
  AT(4000A) JMP(AbsL(0x40008));
  END_ROUTINE(40010)
}

// $40010: addq.l #1,d0 / bra.b back, staying inside the routine until the next event.
void R_loop() {
  ROUTINE(40010, 40014)
  AT(40010) ADDQ<L>(1, Dn(0));
  AT(40012) BRA(40012, 40010);
  END_ROUTINE(40014)
}

void boot(uint32_t pc) {
  static std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / "noxa-bench-dispatch";
    std::filesystem::create_directories(d);
    std::ofstream(d / "MAIN.CO") << "x";
    return d;
  }();
  doubles::reset_chips();
  doubles::reset_os();
  doubles::set_regions({{0x40008, 0x40010, R_exit}, {0x40010, 0x40014, R_loop}});
  char msg[600];
  noxa_boot(dir.c_str(), dir.c_str(), msg, sizeof msg);
  M.PC = pc;
}

// Each frame is 142,102 cycles; the exiting loop returns to the dispatcher every 12 + 8 cycles.
void BM_FrameOfExits(benchmark::State& state) {
  boot(0x40008);
  doubles::next_event_step = 142102;
  for (auto _ : state) {
    doubles::frame_end_cycle = M.cycles + 142102;
    noxa_run_frame();
  }
  state.counters["exits/s"] = benchmark::Counter(double(M.D[0]), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameOfExits);

void BM_FrameOfInnerLoop(benchmark::State& state) {
  boot(0x40010);
  doubles::next_event_step = 142102;
  for (auto _ : state) {
    doubles::frame_end_cycle = M.cycles + 142102;
    noxa_run_frame();
  }
  state.counters["turns/s"] = benchmark::Counter(double(M.D[0]), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameOfInnerLoop);

}  // namespace
