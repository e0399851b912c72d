// intuition's screens and windows. A Screen carries its RastPort and BitMap inside it; the window has no
// RastPort of its own and uses its screen's. Nothing here displays anything: the picture comes from the
// game's own copper list. The open screen's mouse words are refreshed at every frame end.
#include "os/screens.h"

#include "chips/hw.h"
#include "machine/cpu.h"
#include "os/hle.h"
#include "os/memlist.h"
#include "os/os_area.h"

namespace {
uint32_t g_screen;  // the screen the last OpenScreen built, 0 for none

uint32_t open_screen(uint32_t ns) {
  int16_t w = int16_t(RW(ns + NS_WIDTH)), h = int16_t(RW(ns + NS_HEIGHT)), d = int16_t(RW(ns + NS_DEPTH));
  int width = w > 0 ? w : 320;
  int height = h > 0 ? h : 200;
  int depth = d >= 1 && d <= 6 ? d : 4;
  uint32_t s = make_screen(width, height, depth, 0, false);
  if (!s) return 0;  // no memory for the planes: the game stops with its own message
  g_screen = s;
  WW(s + SC_LEFT_EDGE, RW(ns + NS_LEFT_EDGE));
  WW(s + SC_TOP_EDGE, RW(ns + NS_TOP_EDGE));
  return s;
}

uint32_t open_window(uint32_t nw) {
  uint32_t w = hle_struct_alloc(WINDOW_SIZE);
  WW(w + WIN_WIDTH, RW(nw + NW_WIDTH));
  WW(w + WIN_HEIGHT, RW(nw + NW_HEIGHT));
  WL(w + WIN_SCREEN, g_screen);
  WL(w + WIN_RPORT, g_screen + SC_RASTPORT);
  return w;
}

void move_screen(uint32_t s, uint32_t dx, uint32_t dy) {
  WW(s + SC_LEFT_EDGE, RW(s + SC_LEFT_EDGE) + dx);
  WW(s + SC_TOP_EDGE, RW(s + SC_TOP_EDGE) + dy);
}
}  // namespace

uint32_t hle_open_screen() { return g_screen; }

void screens_reset() { g_screen = 0; }

uint32_t make_screen(int width, int height, int depth, uint32_t planes, bool planes_given) {
  uint32_t bytes_per_row = uint32_t((width + 15) / 16 * 2);
  uint64_t plane_size = uint64_t(bytes_per_row & 0xFFFF) * uint32_t(height);
  int nplanes = depth < 0 ? 0 : depth < BM_MAX_PLANES ? depth : BM_MAX_PLANES;
  // Every plane's memory first: a screen whose planes do not all fit is not built, and the planes
  // already taken go back to the free list.
  uint32_t plane[BM_MAX_PLANES];
  for (int i = 0; i < nplanes; i++) {
    if (planes_given) {
      plane[i] = planes + uint32_t(i) * uint32_t(plane_size);
      continue;
    }
    plane[i] = mem_take(plane_size);
    if (!plane[i]) {
      while (i-- > 0) mem_free(plane[i], uint32_t(plane_size));
      return 0;
    }
    ram_fill(plane[i], 0, uint32_t(plane_size));
  }
  uint32_t s = hle_struct_alloc(SCREEN_SIZE);
  uint32_t rp = s + SC_RASTPORT, bm = s + SC_BITMAP;
  WW(s + SC_WIDTH, uint32_t(width));
  WW(s + SC_HEIGHT, uint32_t(height));
  WL(rp + RP_BITMAP, bm);
  WB(rp + RP_FG_PEN, 1);
  WB(rp + RP_DRAW_MODE, 1);
  WW(bm + BM_BYTES_PER_ROW, bytes_per_row);
  WW(bm + BM_ROWS, uint32_t(height));
  WB(bm + BM_DEPTH, uint32_t(depth));
  for (int i = 0; i < nplanes; i++) WL(bm + BM_PLANES + 4 * uint32_t(i), plane[i]);
  return s;
}

bool intuition_call(int offset) {
  switch (offset) {
    case -60:   // ClearPointer
    case -66:   // CloseScreen
    case -72:   // CloseWindow
    case -270:  // SetPointer
      return true;
    case -162: move_screen(M.A[0], M.D[0], M.D[1]); return true;
    case -198: M.D[0] = open_screen(M.A[0]); return true;
    case -204: M.D[0] = open_window(M.A[0]); return true;
    default: return false;
  }
}

void hle_frame() {
  if (!g_screen) return;
  WW(g_screen + SC_MOUSE_Y, uint32_t(H.mouse_y));
  WW(g_screen + SC_MOUSE_X, uint32_t(H.mouse_x));
  WW(g_screen + SC_MOUSE_Y2, uint32_t(H.mouse_y));
}
