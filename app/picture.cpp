// The picture for the window. Until the presenter is wired in, the picture is shown at its own size,
// centred in the drawing area.
#include "app/picture.h"

#include "app/frame_loop.h"
#include "app/platform/platform.h"
#include "machine/noxa.h"

static PictureLayout g_shown_layout;

const PictureLayout& picture_layout() { return g_shown_layout; }
void picture_reset() { g_shown_layout = PictureLayout{}; }

void present_picture() {
  if (!g_booted) return;
  int dst_w, dst_h;
  double scale;
  if (!plat_view_size(&dst_w, &dst_h, &scale)) return;
  int w, h;
  const uint32_t* px = noxa_picture(&w, &h);
  if (!px || w <= 0 || h <= 0 || dst_w <= 0 || dst_h <= 0) return;
  PictureLayout l{dst_w, dst_h, w, h, dst_w > w ? (dst_w - w) / 2 : 0, dst_h > h ? (dst_h - h) / 2 : 0, w, h};
  g_shown_layout = l;
  plat_view_show(px, w, h, l.x_off, l.y_off, l.out_w, l.out_h);
}
