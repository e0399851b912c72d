// CRT scanlines: every row of the scaled picture gets a brightness level from a scanline profile, two
// scanline cells per picture line. Rows at the centre of a cell stay bright, rows at its edge are dimmed.
// The level is applied in linear light with a factor that also depends on the pixel's brightest channel,
// so that on a full-level row dark pixels are lifted (black by about 1.22) while white stays white.
//
// The cell pitch follows the height the picture would have in full screen on the window's screen (the
// reference height), so the scanlines keep their size when the window is smaller. The per-row levels
// are rebuilt only when the buffer's layout or the reference height changes; three tables built once
// turn the per-pixel arithmetic into table reads.
#pragma once

#include <cstdint>

#include "app/present/present.h"

struct CrtPattern {
  int32_t valid;         // 1 once built
  PresentLayout layout;  // the buffer it was built for
  int32_t src_w, src_h;  // the picture's size, each at least 1
  uint8_t* levels;       // one level 0-255 per buffer row (layout.out_h entries), owned
  int32_t grid;          // 1: rows simply alternate; 0: each row's exact phase in its cell is used
  int32_t ref_h;         // the reference height it was built for
};

extern CrtPattern g_crt;

// The tables, built at the first build of a pattern and kept for the whole run (g_luts once built).
extern bool g_luts;
extern uint16_t g_dec[256];       // 8-bit colour value -> 16-bit linear light
extern uint8_t g_enc[65536];      // 16-bit linear light -> 8-bit colour value
extern uint32_t g_fac[256][256];  // 16.16 factor by row level and brightest channel

// 1 when p is valid, built for exactly L (all eight fields) and for the reference height r (L.out_h
// when r is not above 0); else 0.
int present_crt_matches(const CrtPattern* p, const PresentLayout* L, int r);
// Rebuilds p for the buffer L, a picture of w x h and the reference height r (L.out_h when r is not above
// 0). A failed allocation of the levels leaves p invalid.
void present_crt_set(CrtPattern* p, const PresentLayout* L, int w, int h, int r);
// Applies the levels in place to the out_w x out_h pixels of the buffer described by p's layout.
void present_crt_apply(const CrtPattern* p, uint32_t* pixels);
// The n pixels of in at the row level `level` (0-255) into out; out may be in itself.
void present_crt_row(const uint32_t* in, uint32_t* out, int32_t n, int level);
// present_scale followed by present_crt_apply in one pass, with the same pixels: each output row is
// made from its source row converted at the row's level, or copied from a recent row that shows the
// same source row at the same level. p must be valid and built for L's out_w x out_h buffer; otherwise
// this is present_scale followed by present_crt_apply. Answers 0, drawing nothing, when a buffer could
// not be allocated.
int present_scale_crt(const PresentLayout& L, const uint32_t* src, uint32_t* dst, const CrtPattern* p);
// Frees the levels and clears the whole record.
void present_crt_free(CrtPattern* p);
// Number of scanline cells for a picture of h lines: two per line.
int present_crt_scanlines(int h);
// 1 when rows of the pattern simply alternate for a reference height r and this many cells, else 0.
int present_crt_grid_rule(int64_t r, int64_t cells);
