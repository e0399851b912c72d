// One presentation without the window system: the layout of the picture in the view and, with the CRT
// scanlines on, the scaled picture with the scanline pattern applied. The window hands the result to its
// drawing area, which scales it with nearest-neighbour filtering (a no-op scale on the scanline path).
#include <cstdlib>

#include "app/present/present.h"
#include "app/present/present_crt.h"

uint32_t* g_client;
size_t g_client_px;

int present_ref_height(const PresentView& view, int w, int h, const PresentOptions& opt) {
  if (!view.has_screen) return 0;
  PresentLayout full;
  present_layout(&full, present_device(view.screen_w, view.screen_scale),
                 present_device(view.screen_h, view.screen_scale), w, h, opt.fit, opt.aspect);
  return full.out_h;
}

int present_frame(const uint32_t* pix, int w, int h, const PresentView& view, const PresentOptions& opt,
                  PresentImage* out) {
  const double s = view.scale > 0 ? view.scale : 1.0;
  const int dst_w = present_device(view.width, s), dst_h = present_device(view.height, s);
  if (!pix || w <= 0 || h <= 0 || dst_w <= 0 || dst_h <= 0) return 0;

  present_layout(&g_layout, dst_w, dst_h, w, h, opt.fit, opt.aspect);
  if (g_layout.out_w <= 0 || g_layout.out_h <= 0) return 0;

  if (!opt.crt) {
    // The window enlarges the picture itself.
    out->pixels = pix;
    out->width = w;
    out->height = h;
  } else {
    // A buffer exactly the size of the placed picture.
    PresentLayout L = g_layout;
    L.dst_w = L.out_w;
    L.dst_h = L.out_h;
    L.x_off = 0;
    L.y_off = 0;
    const size_t need = static_cast<size_t>(L.out_w) * static_cast<size_t>(L.out_h);
    if (g_client_px < need) {
      free(g_client);
      g_client = static_cast<uint32_t*>(present_malloc(need * sizeof(uint32_t)));
      if (!g_client) {
        g_client_px = 0;
        return 0;
      }
      g_client_px = need;
    }
    const int r = present_ref_height(view, w, h, opt);
    if (!present_crt_matches(&g_crt, &L, r)) present_crt_set(&g_crt, &L, w, h, r);
    // Scaling and scanlines in one pass; an invalid pattern (its levels could not be allocated) leaves
    // the scaled picture as it is.
    if (!present_scale_crt(L, pix, g_client, &g_crt)) return 0;
    out->pixels = g_client;
    out->width = L.out_w;
    out->height = L.out_h;
  }
  out->x = g_layout.x_off / s;
  out->y = g_layout.y_off / s;
  out->w = g_layout.out_w / s;
  out->h = g_layout.out_h / s;
  return 1;
}
