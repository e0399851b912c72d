// The bit-plane line renderer: low resolution, up to five visible planes (32 colours), hardware scroll and
// modulos, drawn into g_frame one raster line at a time after the copper has run for that line.
//
// Each plane's words are fetched from chip memory and spread into a line of colour indices: a table turns
// each byte of plane data into eight index bytes at once, shifted to the plane's bit and OR-ed in. The
// index line has margins on both sides wide enough for any data-fetch window, so bits that fall outside
// the picture land in the margins and need no test. One pass through a 32-entry palette then makes the
// row's 0x00RRGGBB pixels. A sixth plane is fetched and its pointer advanced, but its bit does not count.
// High resolution, interlace, hold-and-modify, half-brite, dual playfield, priorities and sprites are not
// drawn.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "chips/display.h"
#include "chips/hw.h"
#include "machine/cpu.h"

namespace {

constexpr uint32_t CHIP_MASK = 0x1FFFFE;

// The first fetched pixel lies at most 238 pixels left of the picture (data fetch from $00, window from
// $FF); the last at most 551 pixels right of its left edge (a fetch that ends at $FC, scroll 15).
constexpr int MARGIN = 256;
constexpr int LINE_SPAN = 1088;
alignas(64) uint8_t line_buf[MARGIN + LINE_SPAN + 64];

// Byte b becomes eight bytes, the first (lowest address) holding b's bit 7, each 0 or 1.
constexpr std::array<uint64_t, 256> make_spread() {
  std::array<uint64_t, 256> t{};
  for (int b = 0; b < 256; b++) {
    uint64_t v = 0;
    for (int i = 0; i < 8; i++) {
      uint64_t bit = (b >> (7 - i)) & 1;
      int shift = std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i;
      v |= bit << shift;
    }
    t[b] = v;
  }
  return t;
}
constexpr std::array<uint64_t, 256> SPREAD = make_spread();

inline void or8(uint8_t* p, uint64_t v) {
  uint64_t cur;
  memcpy(&cur, p, 8);
  cur |= v;
  memcpy(p, &cur, 8);
}

// $RGB with every 4-bit component doubled into a byte: $0F80 becomes $00FF8800.
inline uint32_t rgb(uint16_t c) {
  return ((c >> 8) & 15) * 0x110000u | ((c >> 4) & 15) * 0x1100u | (c & 15) * 0x11u;
}

int stop_line(uint16_t diwstop) { return (diwstop & 0x8000) ? diwstop >> 8 : (diwstop >> 8) + 256; }

// A row of one colour, kept for the rows that show COLOR00 only: each is one copy of it.
uint32_t fill_row[FB_MAX_W];
uint32_t fill_colour = 0xFFFFFFFF;  // no colour: pixels never have a top byte

}  // namespace

uint64_t g_rows_drawn[(FB_MAX_H + 63) / 64];

void render_line(uint32_t line) {
  const int row = int(line) - int(g_fb_top);
  if (row < 0 || row >= g_frame->height) return;
  const int w = g_frame->width;
  uint32_t* out = g_frame->pixels + w * row;
  g_rows_drawn[row >> 6] |= uint64_t(1) << (row & 63);

  int planes = (H.bplcon0 >> 12) & 7;
  if (planes == 7) planes = 6;
  const bool drawn = (H.dmacon & 0x0300) == 0x0300 && planes > 0 && int(line) >= (H.diwstrt >> 8) &&
                     int(line) < stop_line(H.diwstop);
  if (!drawn) {
    const uint32_t c0 = rgb(H.color[0]);
    if (c0 != fill_colour) {
      for (uint32_t& px : fill_row) px = c0;
      fill_colour = c0;
    }
    memcpy(out, fill_row, size_t(w) * sizeof *out);
    return;
  }

  const int ddfstrt = H.ddfstrt & 0xFC, ddfstop = H.ddfstop & 0xFC;
  const int diff = (ddfstop - ddfstrt) >> 3;
  const int words = (diff > 0 ? diff : 0) + 1;
  const int x0 = ddfstrt * 2 - (H.diwstrt & 0xFF) + 17;

  uint8_t* const lb = line_buf + MARGIN;
  memset(lb, 0, size_t(w));
  for (int p = 0; p < planes; p++) {
    const int scroll = (p & 1) ? (H.bplcon1 >> 4) & 15 : H.bplcon1 & 15;
    const uint32_t base = H.bplpt[p] & CHIP_MASK;
    if (p < 5) {
      uint8_t* dst = lb + x0 + scroll;
      for (int k = 0; k < words; k++, dst += 16) {
        const uint32_t a = (base + 2 * uint32_t(k)) & CHIP_MASK;
        const uint8_t hi = g_ram[a], lo = g_ram[a + 1];
        if ((hi | lo) == 0) continue;
        or8(dst, SPREAD[hi] << p);
        or8(dst + 8, SPREAD[lo] << p);
      }
    }
    H.bplpt[p] = base + 2 * uint32_t(words) + uint32_t(int32_t(int16_t(H.bplmod[p & 1])));
  }

  uint32_t palette[32];
  for (int i = 0; i < 32; i++) palette[i] = rgb(H.color[i]);
  for (int x = 0; x < w; x++) out[x] = palette[lb[x] & 31];
}
