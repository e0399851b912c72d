// The raster beam: the chips' own time, line starts and frame ends, and interrupt requests.
//
// The chips follow the CPU lazily. hw_sync walks the beam forward from where it stands to the time the
// CPU has reached, halting at every line start (where CIA-B's time-of-day counter ticks, the copper runs
// and the line is drawn) and at every CIA timer underflow, so that each underflow requests its interrupt
// at its own colour clock. Between those points Paula and the CIA timers advance in one step. After line
// 312 the frame ends: the picture is handed over, VERTB is requested, the copper restarts, the frame hook
// (the OS emulation's per-frame work) runs and the size of the next picture is taken from the display
// window.
#include <algorithm>
#include <cstring>
#include <utility>

#include "chips/cia.h"
#include "chips/display.h"
#include "chips/hw.h"
#include "chips/paula.h"
#include "machine/cpu.h"

namespace {

// Set while hw_sync runs: a catch-up asked for meanwhile (a copper write during a line start) returns at
// once, so each line start works on its own line.
bool in_sync;

FrameHook frame_hook;

// The stop line of the display window: bit 8 is the inverse of bit 7.
int diw_stop_line(uint16_t diwstop) { return (diwstop & 0x8000) ? diwstop >> 8 : (diwstop >> 8) + 256; }

// The size of the next picture and its first raster line, from the display window as it is now.
void latch_picture_size() {
  int width = ((H.diwstop & 0xFF) | 0x100) - (H.diwstrt & 0xFF);
  int height = diw_stop_line(H.diwstop) - (H.diwstrt >> 8);
  g_frame->width = std::clamp(width, 16, FB_MAX_W);
  g_frame->height = std::clamp(height, 16, FB_MAX_H);
  g_fb_top = H.diwstrt >> 8;
}

// The finished picture becomes the shown one by exchanging the two buffers. The picture being drawn
// must then go on as if it were the finished one, copied whole: rows a frame does not draw keep what
// they held. The drawing buffer is kept equal to that everywhere except in the cells of its own picture,
// which hold the picture before last; so at a frame end only the rows the frame left undrawn are
// copied in, from the shown picture, which is always whole. When the next picture has fewer cells, the
// cells it gives up are made whole as well.
void hand_over_picture() {
  FrameBuffer* done = g_frame;
  const int w = done->width;
  for (int row = 0; row < done->height; row++)
    if (!(g_rows_drawn[row >> 6] >> (row & 63) & 1))
      memcpy(done->pixels + w * row, g_shown->pixels + w * row, size_t(w) * sizeof(uint32_t));
  memset(g_rows_drawn, 0, sizeof g_rows_drawn);
  std::swap(g_frame, g_shown);
}

// After the next picture's size is set: the drawing buffer must be whole outside the new picture's cells.
void make_whole_outside_picture() {
  const int had = g_shown->width * g_shown->height, has = g_frame->width * g_frame->height;
  if (has < had) memcpy(g_frame->pixels + has, g_shown->pixels + has, size_t(had - has) * sizeof(uint32_t));
}

void frame_end() {
  hand_over_picture();
  H.frame_count += 1;
  H.frame_done = 1;
  intreq_set(0x0020);  // VERTB
  cia_tod_tick(0);
  H.cop_pc = H.cop1lc;
  H.cop_waiting = 0;
  H.cop_halted = 0;
  if (frame_hook) frame_hook();
  latch_picture_size();
  make_whole_outside_picture();
}

void line_start() {
  if (H.vpos >= FRAME_LINES - 1) {
    frame_end();
    H.vpos = 0;
  } else {
    H.vpos += 1;
  }
  H.line_start = H.beam;
  cia_tod_tick(1);
  if ((H.dmacon & 0x0280) == 0x0280 && !H.cop_halted) copper_line();
  render_line(H.vpos);
}

}  // namespace

void hw_set_frame_hook(FrameHook hook) { frame_hook = hook; }

void custom_reset() {
  memset(&H, 0, sizeof H);
  H.diwstrt = 0x2C81;
  H.diwstop = 0x2CC1;
  H.ddfstrt = 0x0038;
  H.ddfstop = 0x00D0;
  H.cop_halted = 1;
  H.blit_zero = 1;
  for (FrameBuffer* fb : {g_frame, g_shown}) {
    fb->width = 320;
    fb->height = 200;
    memset(fb->pixels, 0, sizeof fb->pixels);
  }
  memset(g_rows_drawn, 0, sizeof g_rows_drawn);
  in_sync = false;
}

void hw_sync(int64_t cycles) {
  int64_t target = cycles >> 1;
  if (in_sync || H.beam >= target) return;
  in_sync = true;
  do {
    int64_t b = std::min({H.line_start + LINE_CLOCKS, cia_next_event(), target});
    if (b < H.beam + 1) b = H.beam + 1;
    paula_run(b - H.beam);
    H.beam = b;
    cia_run(b);
    if (H.beam >= H.line_start + LINE_CLOCKS) line_start();
  } while (H.beam < target);
  in_sync = false;
}

int64_t hw_next_event() { return 2 * std::min(H.line_start + LINE_CLOCKS, cia_next_event()); }

void intreq_set(uint16_t bits) {
  bits &= 0x7FFF;
  if ((H.intreq & bits) == bits) return;
  H.intreq |= bits;
  request_service();
}
