// Nearest-neighbour scaling at pixel centres: output pixel i of a row takes source column
// floor((2i + 1) * src_w / (2 * out_w)), output row j source row floor((2j + 1) * src_h / (2 * out_h)).
// The column map is made once per call; each source row is sampled once and an output row that shows
// the same source row as the row above is copied whole.
//
// With the scanlines, scaling and the row levels are done in one pass (present_scale_crt): a pixel's
// scanline result depends only on the pixel and its row's level, so each needed source row is converted
// once at a level (a few hundred pixels) and then sampled like a plain row, and an output row with the
// same source row and level as one of the rows just above is copied from it. The pixels are those of
// scaling followed by the scanline pass over the whole buffer, without reading the large buffer twice.
#include <cstdlib>
#include <cstring>

#include "app/present/present.h"
#include "app/present/present_crt.h"

void* (*present_malloc)(size_t bytes) = malloc;

namespace {

int32_t* xmap;   // column map: source column of each output column
int32_t xmap_n;  // its capacity in entries; grows, never shrinks

// Walks floor((2k + 1) * a / (2 * b)) for k = 0, 1, 2, ... by adding, without a division per step.
struct CentreWalk {
  int64_t q, r;    // current quotient and remainder
  int64_t dq, dr;  // what one step (2a / 2b) adds
  int64_t d;       // the divisor 2b
  CentreWalk(int64_t a, int64_t b)
      : q(a / (2 * b)), r(a % (2 * b)), dq(a / b), dr((2 * a) % (2 * b)), d(2 * b) {}
  void next() {
    q += dq;
    r += dr;
    if (r >= d) {
      r -= d;
      ++q;
    }
  }
};

// The column map for L.out_w output columns; null when it cannot be grown.
const int32_t* column_map(const PresentLayout& L) {
  if (xmap_n < L.out_w) {
    free(xmap);
    xmap = static_cast<int32_t*>(present_malloc(sizeof(int32_t) * static_cast<size_t>(L.out_w)));
    if (!xmap) {
      xmap_n = 0;
      return nullptr;
    }
    xmap_n = L.out_w;
  }
  CentreWalk cx(L.src_w, L.out_w);
  for (int32_t i = 0; i < L.out_w; ++i, cx.next()) xmap[i] = static_cast<int32_t>(cx.q);
  return xmap;
}

// Clears the whole rows above and below the placed picture.
void clear_rows(const PresentLayout& L, uint32_t* dst) {
  const size_t stride = static_cast<size_t>(L.dst_w);
  const size_t below = static_cast<size_t>(L.y_off) + static_cast<size_t>(L.out_h);
  memset(dst, 0, sizeof(uint32_t) * stride * static_cast<size_t>(L.y_off));
  memset(dst + below * stride, 0, sizeof(uint32_t) * stride * (static_cast<size_t>(L.dst_h) - below));
}

// Clears the left and right margins of one destination row; answers where the picture starts in it.
uint32_t* clear_sides(const PresentLayout& L, uint32_t* row) {
  const size_t left = static_cast<size_t>(L.x_off);
  const size_t right = static_cast<size_t>(L.dst_w) - left - static_cast<size_t>(L.out_w);
  if (left) memset(row, 0, sizeof(uint32_t) * left);
  if (right) memset(row + left + L.out_w, 0, sizeof(uint32_t) * right);
  return row + left;
}

}  // namespace

int present_scale(const PresentLayout& L, const uint32_t* src, uint32_t* dst) {
  const int32_t* map = column_map(L);
  if (!map) return 0;
  clear_rows(L, dst);
  const size_t stride = static_cast<size_t>(L.dst_w);
  const int32_t out_w = L.out_w;
  CentreWalk cy(L.src_h, L.out_h);
  int64_t prev_sy = -1;
  uint32_t* row = dst + static_cast<size_t>(L.y_off) * stride;
  for (int32_t j = 0; j < L.out_h; ++j, cy.next(), row += stride) {
    uint32_t* out = clear_sides(L, row);
    if (cy.q == prev_sy) {
      memcpy(out, out - stride, sizeof(uint32_t) * static_cast<size_t>(out_w));
      continue;
    }
    prev_sy = cy.q;
    const uint32_t* s = src + static_cast<size_t>(cy.q) * static_cast<size_t>(L.src_w);
    for (int32_t i = 0; i < out_w; ++i) out[i] = s[map[i]];
  }
  return 1;
}

namespace {

uint32_t* conv;             // one source row converted at one level
int32_t conv_n;             // its capacity in pixels; grows, never shrinks
constexpr int kRecent = 8;  // how many rows back a row with the same source row and level is looked for

}  // namespace

int present_scale_crt(const PresentLayout& L, const uint32_t* src, uint32_t* dst, const CrtPattern* p) {
  if (!p->valid || p->layout.out_w != L.out_w || p->layout.out_h != L.out_h) {
    if (!present_scale(L, src, dst)) return 0;
    present_crt_apply(p, dst);
    return 1;
  }
  const int32_t* map = column_map(L);
  if (!map) return 0;
  if (conv_n < L.src_w) {
    free(conv);
    conv = static_cast<uint32_t*>(present_malloc(sizeof(uint32_t) * static_cast<size_t>(L.src_w)));
    if (!conv) {
      conv_n = 0;
      return 0;
    }
    conv_n = L.src_w;
  }
  clear_rows(L, dst);
  const size_t stride = static_cast<size_t>(L.dst_w);
  const size_t bytes = sizeof(uint32_t) * static_cast<size_t>(L.out_w);
  const int32_t out_w = L.out_w;
  // Source row and level of the last kRecent rows, indexed by output row modulo kRecent.
  int64_t recent_sy[kRecent];
  int recent_lv[kRecent];
  CentreWalk cy(L.src_h, L.out_h);
  int64_t conv_sy = -1;
  int conv_lv = -1;
  uint32_t* row = dst + static_cast<size_t>(L.y_off) * stride;
  for (int32_t j = 0; j < L.out_h; ++j, cy.next(), row += stride) {
    uint32_t* out = clear_sides(L, row);
    const int64_t sy = cy.q;
    const int lv = p->levels[j];
    recent_sy[j % kRecent] = sy;
    recent_lv[j % kRecent] = lv;
    int32_t back = 1;
    while (back <= kRecent - 1 && back <= j &&
           (recent_sy[(j - back) % kRecent] != sy || recent_lv[(j - back) % kRecent] != lv))
      ++back;
    if (back <= kRecent - 1 && back <= j) {
      memcpy(out, out - static_cast<size_t>(back) * stride, bytes);
      continue;
    }
    if (sy != conv_sy || lv != conv_lv) {
      present_crt_row(src + static_cast<size_t>(sy) * static_cast<size_t>(L.src_w), conv, L.src_w, lv);
      conv_sy = sy;
      conv_lv = lv;
    }
    for (int32_t i = 0; i < out_w; ++i) out[i] = conv[map[i]];
  }
  return 1;
}
