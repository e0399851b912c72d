// One presentation: the picture from the machine, the presenter's layout and scanlines for the current
// view and settings, and the hand-over to the drawing area. Any early stop leaves the area showing what
// it showed before.
#include "app/picture.h"

#include "app/frame_loop.h"
#include "app/platform/platform.h"
#include "app/present/present.h"
#include "app/settings.h"
#include "machine/noxa.h"

void present_now() {
  if (!g_booted) return;
  PresentView v{};
  if (!plat_view_size(&v.width, &v.height, &v.scale)) return;
  v.has_screen = plat_screen_frame(&v.screen_w, &v.screen_h, &v.screen_scale);
  int w, h;
  const uint32_t* px = noxa_picture(&w, &h);
  PresentOptions opt{g_cfg.fit, g_cfg.aspect, g_cfg.crt};
  PresentImage img;
  if (!present_frame(px, w, h, v, opt, &img)) return;
  plat_view_show(img.pixels, img.width, img.height, g_layout.x_off, g_layout.y_off, g_layout.out_w,
                 g_layout.out_h);
}
