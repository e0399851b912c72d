// graphics.library drawing on a RastPort: pixels go straight into the bit-planes of its BitMap, each in
// the foreground pen in all planes (bit i of the pen in plane i). Coordinates are signed 16-bit values.
// The leftmost pixel of a byte is its most significant bit.
#include <cstdlib>

#include "machine/cpu.h"
#include "machine/runtime.h"
#include "os/os_area.h"
#include "os/screens.h"

namespace {
constexpr uint32_t CHIP_LIMIT = 0x200000;  // SetRast fills only planes inside the first 2 MB
constexpr uint32_t TEXT_MAX = 255;

uint8_t fg_pen(uint32_t rp) { return uint8_t(RB(rp + RP_FG_PEN)); }

void text(uint32_t rp, uint32_t str, uint32_t count) {
  uint32_t n = count & 0xFFFF;
  if (n > TEXT_MAX) n = TEXT_MAX;
  char buf[TEXT_MAX + 1];
  for (uint32_t i = 0; i < n; i++) buf[i] = char(g_ram[(str + i) & ADDR_MASK]);
  buf[n] = 0;
  rt_log("graphics Text \"%s\"", buf);
  WW(rp + RP_CP_X, RW(rp + RP_CP_X) + 8 * n);
}

void set_rast(uint32_t rp, uint32_t pen) {
  uint32_t bm = RL(rp + RP_BITMAP);
  if (!bm) return;
  uint32_t n = RW(bm + BM_BYTES_PER_ROW) * RW(bm + BM_ROWS);
  for (int i = 0; i < int(RB(bm + BM_DEPTH)) && i < BM_MAX_PLANES; i++) {
    uint32_t p = RL(bm + BM_PLANES + 4 * uint32_t(i));
    if (p == 0 || uint64_t(p) + n > CHIP_LIMIT) continue;
    ram_fill(p, (pen >> i) & 1 ? 0xFF : 0x00, n);
  }
}

void move_pen(uint32_t rp, uint32_t x, uint32_t y) {
  WW(rp + RP_CP_X, x);
  WW(rp + RP_CP_Y, y);
}

// A line from the pen position to (x1, y1) with both end points, by Bresenham's rule.
void draw(uint32_t rp, int x1, int y1) {
  int x = int16_t(RW(rp + RP_CP_X)), y = int16_t(RW(rp + RP_CP_Y));
  uint8_t pen = fg_pen(rp);
  rp_pixel(rp, x, y, pen);
  int dx = abs(x1 - x), dy = abs(y1 - y);
  int sx = x < x1 ? 1 : -1, sy = y < y1 ? 1 : -1;
  int err = dx - dy;
  while (x != x1 || y != y1) {
    int e = 2 * err;
    if (e >= -dy) err -= dy, x += sx;
    if (e <= dx) err += dx, y += sy;
    rp_pixel(rp, x, y, pen);
  }
  move_pen(rp, uint32_t(x1), uint32_t(y1));
}

// Every pixel of the box in the foreground pen, as rp_pixel would set them one by one, but a byte of
// eight pixels at a time: only the part of the box that lies on the BitMap's real pixels is walked, and
// only in the planes that exist.
void rect_fill(uint32_t rp, int xmin, int ymin, int xmax, int ymax) {
  if (xmax < xmin || ymax < ymin) return;
  uint32_t bm = RL(rp + RP_BITMAP);
  if (!bm) return;
  int bytes_per_row = int(RW(bm + BM_BYTES_PER_ROW)), rows = int(RW(bm + BM_ROWS));
  int depth = int(RB(bm + BM_DEPTH));
  if (depth > BM_MAX_PLANES) depth = BM_MAX_PLANES;
  uint32_t plane[BM_MAX_PLANES];
  int nplanes = 0;
  uint8_t pen = fg_pen(rp), bits = 0;
  for (int i = 0; i < depth; i++) {
    uint32_t p = RL(bm + BM_PLANES + 4 * uint32_t(i));
    if (!p) continue;
    if ((pen >> i) & 1) bits |= uint8_t(1u << nplanes);
    plane[nplanes++] = p;
  }
  if (xmin < 0) xmin = 0;
  if (ymin < 0) ymin = 0;
  if (xmax >= bytes_per_row * 8) xmax = bytes_per_row * 8 - 1;
  if (ymax >= rows) ymax = rows - 1;
  if (nplanes == 0 || xmax < xmin || ymax < ymin) return;
  for (int y = ymin; y <= ymax; y++) {
    uint32_t row = uint32_t(y) * uint32_t(bytes_per_row);
    if (row >= BM_PLANE_MAX) break;  // no plane reaches this far
    uint32_t first = row + uint32_t(xmin / 8), last = row + uint32_t(xmax / 8);
    uint8_t first_mask = uint8_t(0xFF >> (xmin & 7)), last_mask = uint8_t(0xFF << (7 - (xmax & 7)));
    if (last >= BM_PLANE_MAX) last = BM_PLANE_MAX - 1, last_mask = 0xFF;
    if (first == last) first_mask = last_mask = uint8_t(first_mask & last_mask);
    for (int i = 0; i < nplanes; i++) {
      bool set = (bits >> i) & 1;
      for (uint32_t offset = first; offset <= last; offset++) {
        uint8_t mask = offset == first ? first_mask : offset == last ? last_mask : 0xFF;
        uint8_t& b = g_ram[(plane[i] + offset) & ADDR_MASK];
        b = set ? uint8_t(b | mask) : uint8_t(b & ~mask);
      }
    }
  }
}

int s16(uint32_t v) { return int16_t(v); }
}  // namespace

void rp_pixel(uint32_t rp, int x, int y, uint8_t pen) {
  uint32_t bm = RL(rp + RP_BITMAP);
  if (!bm || x < 0 || y < 0) return;
  uint32_t bytes_per_row = RW(bm + BM_BYTES_PER_ROW);
  if (uint32_t(x) >= bytes_per_row * 8 || uint32_t(y) >= RW(bm + BM_ROWS)) return;
  int depth = int(RB(bm + BM_DEPTH));
  if (depth > BM_MAX_PLANES) depth = BM_MAX_PLANES;
  uint32_t offset = uint32_t(y) * bytes_per_row + uint32_t(x) / 8;
  if (offset >= BM_PLANE_MAX) return;
  uint8_t mask = uint8_t(0x80 >> (x & 7));
  for (int i = 0; i < depth; i++) {
    uint32_t p = RL(bm + BM_PLANES + 4 * uint32_t(i));
    if (!p) continue;
    uint8_t& b = g_ram[(p + offset) & ADDR_MASK];
    if ((pen >> i) & 1)
      b |= mask;
    else
      b &= uint8_t(~mask);
  }
}

bool gfx_call(int offset) {
  uint32_t rp = M.A[1];
  switch (offset) {
    case -60: text(rp, M.A[0], M.D[0]); return true;
    case -234: set_rast(rp, M.D[0]); return true;
    case -240: move_pen(rp, M.D[0], M.D[1]); return true;
    case -246: draw(rp, s16(M.D[0]), s16(M.D[1])); return true;
    case -288: return true;  // SetRGB4: the game's copper list sets the colours
    case -306: rect_fill(rp, s16(M.D[0]), s16(M.D[1]), s16(M.D[2]), s16(M.D[3])); return true;
    case -324:
      rp_pixel(rp, s16(M.D[0]), s16(M.D[1]), fg_pen(rp));
      M.D[0] = 0;
      return true;
    case -342: WB(rp + RP_FG_PEN, M.D[0]); return true;
    case -348: WB(rp + RP_BG_PEN, M.D[0]); return true;
    case -354: WB(rp + RP_DRAW_MODE, M.D[0]); return true;
    default: return false;
  }
}
