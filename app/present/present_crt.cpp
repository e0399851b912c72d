// CRT scanlines: the per-row level pattern, its lookup tables and its application to the scaled picture.
//
// A level is applied in linear light: each channel is decoded through the sRGB power curve to 16 bits,
// multiplied by a 16.16 factor that depends on the row's level and on the pixel's brightest channel, and
// encoded back. The factor L / (15/82 * max(lin(v) * L, 2^-24) + 67/82) lifts dark pixels on bright rows
// and leaves a white pixel on a full row alone.
#include "app/present/present_crt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

CrtPattern g_crt;
bool g_luts;
uint16_t g_dec[256];
uint8_t g_enc[65536];
uint32_t g_fac[256][256];

namespace {

// One turn of the scanline profile, a little short of 2 pi on purpose: the levels are defined with it.
constexpr double kTurn = 6.28318530717958;

void build_tables() {
  for (int i = 0; i < 256; ++i) {
    const double lin = std::pow((i / 255.0 + 0.055) / 1.055, 2.4);
    g_dec[i] = static_cast<uint16_t>(std::clamp(std::floor(lin * 65535.0 + 0.5), 0.0, 65535.0));
  }
  for (int i = 0; i < 65536; ++i) {
    const double v = std::pow(i / 65535.0, 0.4166666666666667) * 1.055 - 0.055;
    g_enc[i] = static_cast<uint8_t>(std::clamp(std::floor(v * 255.0 + 0.5), 0.0, 255.0));
  }
  for (int l = 0; l < 256; ++l) {
    const double L = l / 255.0;
    for (int v = 0; v < 256; ++v) {
      const double lit = std::max(g_dec[v] * L / 65535.0, 5.960464477539063e-08);
      const double f = L / (0.18292682926829268 * lit + 0.8170731707317073);
      g_fac[l][v] = static_cast<uint32_t>(std::floor(f * 65536.0 + 0.5));
    }
  }
}

// The level of a row whose centre lies m cells (0 to 0.5) from the centre of its scanline cell.
uint8_t level_at(double m) {
  const double a = 0.5 + 0.5 * std::cos(std::min(0.65 * m, 0.5) * kTurn);
  const double b = 0.5 + 0.5 * std::cos(std::min(0.65 * (1.0 - m), 0.5) * kTurn);
  return static_cast<uint8_t>(std::floor(std::min(1.0, a + b) * 255.0 + 0.5));
}

inline uint32_t crt_channel(uint32_t c, uint64_t f) {
  const uint64_t lin = (static_cast<uint64_t>(g_dec[c]) * f) >> 16;
  return g_enc[lin > 65535 ? 65535 : lin];
}

inline uint32_t crt_pixel(uint32_t p, const uint32_t* fac) {
  const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  const uint64_t f = fac[std::max(r, std::max(g, b))];
  return crt_channel(r, f) << 16 | crt_channel(g, f) << 8 | crt_channel(b, f);
}

}  // namespace

int present_crt_scanlines(int h) { return 2 * h; }

int present_crt_grid_rule(int64_t r, int64_t cells) {
  if (cells < 2) cells = 1;
  // In reference rows per picture line: alternate below 2.8 and from 3.5 to under 4.5; exact phase
  // from 2.8 to under 3.5 and from 4.5 up.
  if (4 * r >= 9 * cells) return 0;
  if (4 * r >= 7 * cells || 5 * r < 7 * cells) return 1;
  return 0;
}

int present_crt_matches(const CrtPattern* p, const PresentLayout* L, int r) {
  if (!p->valid) return 0;
  const PresentLayout& a = p->layout;
  if (a.dst_w != L->dst_w || a.dst_h != L->dst_h || a.src_w != L->src_w || a.src_h != L->src_h ||
      a.x_off != L->x_off || a.y_off != L->y_off || a.out_w != L->out_w || a.out_h != L->out_h)
    return 0;
  return p->ref_h == (r > 0 ? r : L->out_h) ? 1 : 0;
}

void present_crt_free(CrtPattern* p) {
  free(p->levels);
  memset(p, 0, sizeof *p);
}

void present_crt_set(CrtPattern* p, const PresentLayout* L, int w, int h, int r) {
  present_crt_free(p);
  if (!g_luts) {
    build_tables();
    g_luts = true;
  }
  p->layout = *L;
  p->src_w = w < 2 ? 1 : w;
  p->src_h = h < 2 ? 1 : h;
  p->ref_h = r > 0 ? r : L->out_h;
  const int64_t cells = present_crt_scanlines(p->src_h);
  p->grid = present_crt_grid_rule(p->ref_h, cells);

  const int32_t rows = L->out_h;
  p->levels = static_cast<uint8_t*>(present_malloc(rows > 1 ? static_cast<size_t>(rows) : 1));
  if (!p->levels) return;
  for (int32_t y = 0; y < rows; ++y) {
    double m;
    if (p->grid) {
      m = (y & 1) ? 0.5 : 0.0;
    } else {
      const double e = (y + 0.5) * static_cast<double>(cells) / p->ref_h;
      m = std::fabs(e - (std::floor(e) + 0.5));
    }
    p->levels[y] = level_at(m);
  }
  p->valid = 1;
}

void present_crt_row(const uint32_t* in, uint32_t* out, int32_t n, int level) {
  const uint32_t* fac = g_fac[level & 0xFF];
  // A run of equal source pixels is computed once and filled. The run is found before any of it is
  // written, so in place (out == in) each pixel is still compared with its neighbour as it was.
  for (int32_t x = 0; x < n;) {
    const uint32_t px = in[x];
    int32_t end = x + 1;
    while (end < n && in[end] == px) ++end;
    std::fill(out + x, out + end, crt_pixel(px, fac));
    x = end;
  }
}

void present_crt_apply(const CrtPattern* p, uint32_t* pixels) {
  const PresentLayout& L = p->layout;
  if (!p->valid || L.out_w <= 0 || L.out_h <= 0) return;
  const size_t stride = static_cast<size_t>(L.dst_w);
  uint32_t* row = pixels + static_cast<size_t>(L.y_off) * stride + static_cast<size_t>(L.x_off);
  for (int32_t y = 0; y < L.out_h; ++y, row += stride) present_crt_row(row, row, L.out_w, p->levels[y]);
}
