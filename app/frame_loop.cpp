// The frame timer and one frame of the machine.
#include "app/frame_loop.h"

#include <string>

#include "app/alerts.h"
#include "app/audio_out.h"
#include "app/input.h"
#include "app/launch.h"
#include "app/picture.h"
#include "app/platform/platform.h"
#include "app/window.h"

bool g_booted;
bool g_ended;
uint64_t g_next;
int32_t g_pjoy;

int32_t read_controller() {
  PadState p;
  if (!plat_pad_read(&p)) return 0;
  int32_t bits = 0;
  // The stick counts for a direction only when the pad's button for it is not pressed.
  if (p.up || p.stick_y > STICK_THRESHOLD) bits |= JOY_UP;
  if (p.down || p.stick_y < -STICK_THRESHOLD) bits |= JOY_DOWN;
  if (p.left || p.stick_x < -STICK_THRESHOLD) bits |= JOY_LEFT;
  if (p.right || p.stick_x > STICK_THRESHOLD) bits |= JOY_RIGHT;
  if (p.a || p.b) bits |= JOY_FIRE;
  return bits;
}

int run_one() {
  noxa_joystick(JoyBits(g_pjoy | g_kjoy));
  if (noxa_run_frame() == 1) {
    static StereoFrame buf[CHUNK_FRAMES];
    for (;;) {
      int n = noxa_audio(buf, CHUNK_FRAMES);
      if (n <= 0) break;
      // Without a sound device the chunks are dropped, so that Paula's ring never fills.
      if (g_audio) ring_append(buf, n);
    }
    return 1;
  }
  const char* err = noxa_error();
  g_ended = true;
  if (err && err[0]) {
    std::string text = std::string("The game stopped:\n\n") + err;
    message(text.c_str(), ALERT_CRITICAL);
  }
  app_terminate();
  return 0;
}

void tick() {
  if (g_pause > 0 || g_minimized || g_ended || !g_booted) return;
  g_pjoy = read_controller();
  uint64_t now = plat_clock_ns();
  int n = 0;
  if (g_audio && !audio_stalled(now)) {
    for (;;) {
      if (ring_count() > RING_PACE_LIMIT || n == FRAMES_PER_TICK) break;
      if (run_one() == 0) return;
      n++;
      if (g_ended) return;
    }
    // Clock pacing resumes from here should the device stall.
    g_next = now;
  } else {
    if (now > g_next + BACKLOG_NS) g_next = now;  // the backlog is dropped
    const uint64_t period = uint64_t(FRAME_NS);
    for (;;) {
      if (now < g_next || n == FRAMES_PER_TICK) break;
      if (run_one() == 0) return;
      g_next += period;
      n++;
      if (g_ended) return;
    }
  }
  if (n > 0 && !g_ended) present_now();
}

void cursor_tick() {
  if (!g_full || g_pause != 0) return;
  double now = double(plat_clock_ns()) / 1e9;
  if (now - g_last_mouse > 2.0 && plat_app_active()) plat_pointer_hide();
}
