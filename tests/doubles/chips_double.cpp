// Doubles of the chips for unit tests of the machine core.
#include <cstring>

#include "chips/cia.h"
#include "chips/hw.h"
#include "chips/paula.h"
#include "machine/cpu.h"
#include "tests/doubles/doubles.h"

namespace doubles {
std::vector<int64_t> syncs;
int64_t next_event_answer = INT64_MAX;
int64_t next_event_step;
int64_t frame_end_cycle = INT64_MAX;
std::vector<Access> accesses;
uint16_t custom_answer;
uint8_t cia_answer[2];
std::vector<uint32_t> audio;
std::vector<std::string> calls;
void (*frame_hook)();

void reset_chips() {
  syncs.clear();
  next_event_answer = INT64_MAX;
  next_event_step = 0;
  frame_end_cycle = INT64_MAX;
  accesses.clear();
  custom_answer = 0;
  cia_answer[0] = cia_answer[1] = 0;
  audio.clear();
  calls.clear();
  frame_hook = nullptr;
}
}  // namespace doubles

using namespace doubles;

HwState H;
static FrameBuffer g_pictures[2];
FrameBuffer* g_frame = &g_pictures[0];
FrameBuffer* g_shown = &g_pictures[1];
uint32_t g_fb_top;

void hw_set_frame_hook(FrameHook hook) { frame_hook = hook; }
void custom_reset() {
  calls.push_back("custom_reset");
  memset(&H, 0, sizeof H);
  g_shown->width = 320;
  g_shown->height = 200;
}
void hw_sync(int64_t cycles) {
  syncs.push_back(cycles);
  // A frame ends once only: with frame_end_cycle at 1000, hw_sync(999) does nothing, hw_sync(1000)
  // sets frame_done, and resetting to INT64_MAX keeps later syncs from ending another frame.
  if (cycles >= frame_end_cycle) {
    H.frame_done = 1;
    frame_end_cycle = INT64_MAX;
  }
}
// When next_event_step is positive the answer moves with the clock: at M.cycles 2000 with step 500
// it is 2500.
int64_t hw_next_event() { return next_event_step > 0 ? M.cycles + next_event_step : next_event_answer; }
// Bits accumulate; only custom_reset clears them.
void intreq_set(uint16_t bits) { H.intreq |= bits; }
uint16_t custom_read(uint32_t reg) {
  accesses.push_back({'R', -1, reg, 0});
  return custom_answer;
}
void custom_write(uint32_t reg, uint16_t value) { accesses.push_back({'W', -1, reg, value}); }

void cia_reset() { calls.push_back("cia_reset"); }
void cia_run(int64_t) {}
int64_t cia_next_event() { return INT64_MAX; }
void cia_tod_tick(int) {}
uint8_t cia_read(int which, int reg) {
  accesses.push_back({'R', which, uint32_t(reg), 0});
  return cia_answer[which];
}
void cia_write(int which, int reg, uint8_t value) { accesses.push_back({'W', which, uint32_t(reg), value}); }

void paula_reset() { calls.push_back("paula_reset"); }
void paula_run(int64_t) {}
// Hands out frames from the front of audio in queue order and returns how many: with three queued
// and max 2, it returns 2 and leaves one. It returns 0 when audio is empty or max is not positive.
int paula_take(StereoFrame* out, int max) {
  int n = 0;
  while (n < max && !audio.empty()) {
    out[n++] = audio.front();
    audio.erase(audio.begin());
  }
  return n;
}
