// Placing the picture: whole multiples of its size when one fits, else as large as fits, with the 4:3
// monitor shape stretching its height by 6/5; centred in the drawable area.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/present/present.h"

PresentLayout g_layout;

void present_layout(PresentLayout* out, int dst_w, int dst_h, int src_w, int src_h, int fit, int aspect) {
  PresentLayout L;
  memset(&L, 0, sizeof L);
  L.dst_w = dst_w < 2 ? 1 : dst_w;
  L.dst_h = dst_h < 2 ? 1 : dst_h;
  L.src_w = src_w < 2 ? 1 : src_w;
  L.src_h = src_h < 2 ? 1 : src_h;
  // The placed height of a picture of height h at width factor f is f * num * h / den.
  const int64_t num = aspect ? 6 : 1, den = aspect ? 5 : 1;
  const int64_t dw = L.dst_w, dh = L.dst_h, sw = L.src_w, sh = L.src_h;

  bool placed = false;
  if (!fit && sw <= dw) {
    for (int64_t n = dw / sw; n >= 1; --n) {
      const int64_t height = n * num * sh / den;
      if (height <= dh) {
        L.out_w = static_cast<int32_t>(n * sw);
        L.out_h = static_cast<int32_t>(height);
        placed = true;
        break;
      }
    }
  }
  if (!placed) {
    // As large as fits: the full width when the area is relatively taller than the picture, else the
    // full height; the other side rounded to nearest.
    int64_t ow, oh;
    if (dw * num * sh <= dh * den * sw) {
      ow = dw;
      oh = (dw * num * sh + den * sw / 2) / (den * sw);
    } else {
      oh = dh;
      ow = (dh * den * sw + num * sh / 2) / (num * sh);
    }
    L.out_w = static_cast<int32_t>(ow < 2 ? 1 : ow);
    L.out_h = static_cast<int32_t>(oh < 2 ? 1 : oh);
  }
  L.x_off = (L.dst_w - L.out_w) / 2;
  L.y_off = (L.dst_h - L.out_h) / 2;
  *out = L;
}

int present_device(double points, double scale) {
  const double v = points * scale;
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -2147483648.0, 2147483647.0)));
}
