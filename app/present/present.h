// The presenter: where and how large the machine's picture appears in the window, and the scaled
// picture that the CRT scanlines are drawn on.
//
// Everything here is in device pixels (points times the backing scale) and free of any window system.
// The picture is shown in whole multiples of its size, or as large as fits, optionally stretched to the
// 4:3 shape of a monitor (6/5 taller: 200 lines become 240), always centred. Without the scanlines the
// window scales the picture itself with nearest-neighbour filtering; with them the presenter samples the
// picture at pixel centres into a buffer of the final size, and the scanline pattern is applied to that.
#pragma once

#include <cstddef>
#include <cstdint>

// Where a picture of src_w x src_h sits in a drawable area of dst_w x dst_h: top-left margins and the
// placed size. After present_layout every field is at least 1 except the margins, out <= dst, and the
// margins are (dst - out) / 2 rounded down.
struct PresentLayout {
  int32_t dst_w, dst_h;
  int32_t src_w, src_h;
  int32_t x_off, y_off;
  int32_t out_w, out_h;
};

// The layout of the last presentation in the view; the mouse is mapped through it.
extern PresentLayout g_layout;

// The buffer of the scaled picture on the scanline path and its capacity in pixels. It only grows.
extern uint32_t* g_client;
extern size_t g_client_px;

// Every buffer of the presenter is allocated through this (malloc by default; tests make it fail).
extern void* (*present_malloc)(size_t bytes);

// Fills *out for a picture of src_w x src_h in an area of dst_w x dst_h: whole multiples unless fit is
// non-zero (or no multiple fits), the 4:3 shape when aspect is non-zero.
void present_layout(PresentLayout* out, int dst_w, int dst_h, int src_w, int src_h, int fit, int aspect);

// Nearest-neighbour scaling of the src_w x src_h picture src (rows packed) into the dst_w x dst_h buffer
// dst (rows packed) as L says, each output pixel taking the source pixel under its centre; the margins
// are cleared to 0. Answers 0, drawing nothing, when the column map cannot be allocated.
int present_scale(const PresentLayout& L, const uint32_t* src, uint32_t* dst);

// A length in points as whole device pixels: times the scale, rounded to nearest, halves away from zero.
int present_device(double points, double scale);

// The presentation settings (the live values of the View menu).
struct PresentOptions {
  int fit;     // 0 whole multiples, 1 fit to the window
  int aspect;  // 0 square pixels, 1 the 4:3 monitor shape
  int crt;     // 0 plain, 1 CRT scanlines
};

// What the window system tells the presenter for one presentation.
struct PresentView {
  double width, height;  // the drawing area in points
  double scale;          // device pixels per point; 1 is used when it is not above 0
  int has_screen;        // 0: the window is on no screen at all
  double screen_w;       // the whole frame of the window's screen in points, less any top inset
  double screen_h;
  double screen_scale;  // device pixels per point of that screen
};

// What to hand to the window: an image of width x height pixels (rows packed, 0x00RRGGBB) and the
// rectangle of the view it fills, in points with the origin at the top left.
struct PresentImage {
  const uint32_t* pixels;
  int32_t width, height;
  double x, y, w, h;
};

// The height the picture would have in full screen on the window's screen: the reference height of the
// scanline pattern, so that the scanlines keep their size in a smaller window. 0 without a screen.
int present_ref_height(const PresentView& view, int w, int h, const PresentOptions& opt);

// One presentation of the w x h picture pix, without the window system: sets g_layout and, with the
// scanlines on, scales the picture into g_client and applies the pattern (rebuilt when the layout or the
// reference height changed). Answers 1 with *out filled, or 0 when nothing is to be drawn this time (no
// picture or area, or an allocation failed); the window then keeps what it showed.
int present_frame(const uint32_t* pix, int w, int h, const PresentView& view, const PresentOptions& opt,
                  PresentImage* out);
