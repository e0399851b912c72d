// The long run: the busy scene (tests/game/busy_scene.h) for one emulated hour, 180,000 frames, headless.
// Checked: the game runs the whole hour, the host's memory use stays flat, and the game's heap has the same
// layout at the start of every cycle of the scene.
//
// Before the run every activity of the scene is tried alone: one that reaches a routine not written yet
// waits and is left out (the list printed says which), so the run grows by itself as the game's routines
// are written. Any other stop of the machine is a fault.
//
// NOXA_SOAK_FRAMES shortens the run for a quick look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/addresses.h"
#include "machine/cpu.h"
#include "tests/game/busy_scene.h"

namespace {

constexpr int kHourFrames = 180'000;
constexpr int kProbeFrames = 400;  // an activity tried alone: more than three cycles of the scene

size_t rss_bytes() {
  std::ifstream f("/proc/self/statm");
  size_t pages = 0, resident = 0;
  f >> pages >> resident;
  return resident * size_t(sysconf(_SC_PAGESIZE));
}

// Straight from memory: the game's globals and heap lie in RAM, never on the chip pages.
uint32_t rd(uint32_t a, int width) {
  uint32_t v = 0;
  for (int i = 0; i < width; i++) v = v << 8 | g_ram[(a + uint32_t(i)) & ADDR_MASK];
  return v;
}

// The layout of the game's heap: the partition's tops and counts, the node free list, the registry and
// the first instance slots.
std::vector<uint32_t> heap_layout() {
  std::vector<uint32_t> v = {
      rd(addr::g_heap_end, 4),          rd(addr::g_resource_heap_top, 4), rd(addr::g_resource_count, 2),
      rd(addr::g_instance_heap_top, 4), rd(addr::g_instance_count, 2),    rd(addr::g_instance_free, 2),
      rd(addr::g_node_free, 2),
  };
  uint32_t reg = rd(addr::g_resource_registry, 4);
  for (uint32_t i = 0; i < rd(addr::g_resource_count, 2) && i < 64; i++) v.push_back(rd(reg + 4 * i, 4));
  uint32_t table = rd(addr::g_instance_table, 4);
  for (uint32_t i = 0; i < 8 * 6; i += 2) v.push_back(rd(table + i, 2));
  return v;
}

int soak_frames() {
  const char* e = getenv("NOXA_SOAK_FRAMES");
  return e && atoi(e) > 0 ? atoi(e) : kHourFrames;
}

TEST(Soak, OneHourOfEveryActivityThatRuns) {
  std::vector<busy::Activity> all = busy::activities();
  std::vector<const busy::Activity*> ready;
  std::string waiting;
  for (const busy::Activity& a : all) {
    std::string msg;
    switch (busy::try_alone(a, kProbeFrames, &msg)) {
      case busy::Outcome::Runs: ready.push_back(&a); break;
      case busy::Outcome::Waits: waiting += "  " + a.name + " (" + a.statements + "): " + msg + "\n"; break;
      case busy::Outcome::Fails: ADD_FAILURE() << a.name << " stopped the game: " << msg; break;
    }
  }
  std::printf("ready:");
  for (const busy::Activity* a : ready) std::printf(" %s;", a->name.c_str());
  std::printf("\nwaiting for routines not written yet:\n%s", waiting.c_str());
  ASSERT_FALSE(ready.empty());

  const int frames = soak_frames();
  busy::Run r(ready);
  size_t loud = 0;
  std::vector<uint32_t> first_layout;
  int layouts = 0, last_cycles = 0;
  const int warm = std::min(5000, frames / 4);
  size_t rss_warm = 0, rss_max = 0;
  auto t0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; f++) {
    ASSERT_TRUE(r.frame(&loud)) << "the game stopped at frame " << f << ": " << noxa_error();
    if (f == warm) rss_warm = rss_bytes();
    if (f > warm && f % 1000 == 0) rss_max = std::max(rss_max, rss_bytes());
    // At a frame end that finds the game at the start of a cycle, with the pass's statements all run: the
    // same heap every time, once the first cycle (which loads what the scene keeps) is over.
    int cycles = r.global_w(busy::kCycles);
    if (cycles != last_cycles && cycles >= 2 && r.global_w(busy::kPhase) == 0 &&
        r.global_w(busy::kDone) == 1) {
      std::vector<uint32_t> layout = heap_layout();
      if (first_layout.empty()) {
        first_layout = layout;
      } else {
        EXPECT_EQ(layout, first_layout) << "the heap's layout changed by cycle " << cycles;
      }
      layouts++;
      last_cycles = cycles;
    }
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  rss_max = std::max(rss_max, rss_bytes());
  const int passes = r.global_w(busy::kCycles) * busy::kCycle + r.global_w(busy::kPhase);
  std::printf(
      "%d frames in %.1f s (%.0f frames/s), %d passes, %d cycles compared, %zu sounding frames, "
      "host memory %.1f MiB after warming up, at most %.1f MiB later\n",
      frames, secs, frames / secs, passes, layouts, loud, rss_warm / 1048576.0, rss_max / 1048576.0);
  // The scene's pass is far shorter than a frame: at least one pass every four frames.
  EXPECT_GE(passes, frames / 4);
  // Passes are not tied to frames, so a frame ends at the start of a cycle only now and then: about once
  // in 2,000 frames while the scene runs several passes a frame.
  if (frames >= 20000) { EXPECT_GE(layouts, frames / 20000); }
  // Flat host memory: nothing grows with the frames (1 MiB of slack for the allocator's own bookkeeping).
  EXPECT_LE(rss_max, rss_warm + (1u << 20));
  for (const busy::Activity* a : ready)
    if (a->name == "sound effects") { EXPECT_GT(loud, 0u) << "the sound effects made no sound"; }
}

}  // namespace
