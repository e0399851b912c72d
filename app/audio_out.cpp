// The host audio ring. The main thread appends what the machine produced after each frame; the sound
// device's thread takes what it plays. Frame k of the content sits at (head + k) mod 16,384.
#include "app/audio_out.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "app/platform/platform.h"

bool g_audio;

namespace {
StereoFrame g_ring[RING_FRAMES];
uint64_t g_rhead;
uint64_t g_rcount;
std::mutex g_rlock;
// Number of device callbacks so far, and the main thread's view of when it last moved.
std::atomic<uint64_t> g_rcalls;
uint64_t g_seen_calls;
uint64_t g_seen_at;
bool g_seen_valid;
}  // namespace

void ring_append(const StereoFrame* frames, int n) {
  std::lock_guard<std::mutex> hold(g_rlock);
  for (int i = 0; i < n; i++) {
    if (g_rcount == RING_FRAMES) {
      g_rhead = (g_rhead + 1) % RING_FRAMES;
      g_rcount = RING_FRAMES - 1;
    }
    g_ring[(g_rhead + g_rcount) % RING_FRAMES] = frames[i];
    g_rcount++;
  }
}

uint64_t ring_count() {
  std::lock_guard<std::mutex> hold(g_rlock);
  return g_rcount;
}

void ring_reset() {
  std::lock_guard<std::mutex> hold(g_rlock);
  g_rhead = g_rcount = 0;
  g_rcalls = 0;
  g_seen_valid = false;
}

void aq_callback(uint8_t* buf, int len) {
  if (len <= 0) return;
  uint64_t want = uint64_t(len) / 4;
  uint64_t n;
  {
    std::lock_guard<std::mutex> hold(g_rlock);
    n = g_rcount < want ? g_rcount : want;
    uint64_t first = n;
    if (g_rhead + first > RING_FRAMES) first = RING_FRAMES - g_rhead;
    memcpy(buf, &g_ring[g_rhead], first * 4);
    memcpy(buf + first * 4, &g_ring[0], (n - first) * 4);
    g_rhead = (g_rhead + n) % RING_FRAMES;
    g_rcount -= n;
  }
  // Whatever the ring could not give is silence, after the frames it had.
  memset(buf + n * 4, 0, size_t(len) - n * 4);
  g_rcalls.fetch_add(1, std::memory_order_relaxed);
}

void audio_setup() {
  ring_reset();
  g_audio = plat_audio_open(aq_callback);
}

void audio_stop() {
  if (!g_audio) return;
  plat_audio_close();
  g_audio = false;
}

bool audio_stalled(uint64_t now) {
  uint64_t calls = g_rcalls.load(std::memory_order_relaxed);
  if (!g_seen_valid || calls != g_seen_calls) {
    g_seen_valid = true;
    g_seen_calls = calls;
    g_seen_at = now;
    return false;
  }
  return now - g_seen_at > AUDIO_STALL_NS;
}
