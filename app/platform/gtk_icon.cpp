// The application's icon as a GdkPixbuf for the window and the About panel.
#include <gtk/gtk.h>

#include <vector>

#include "app/icon.h"
#include "app/platform/gtk_shell.h"

// Null for a size of zero or less or a failed pixbuf; the caller owns the returned reference.
GdkPixbuf* shell_icon(int size) {
  if (size <= 0) return nullptr;
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, size, size);
  if (!pb) return nullptr;
  std::vector<uint32_t> px(size_t(size) * size_t(size));
  icon_pixels(size, px.data());
  int stride = gdk_pixbuf_get_rowstride(pb);
  guchar* dst = gdk_pixbuf_get_pixels(pb);
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      uint32_t c = px[size_t(y) * size_t(size) + size_t(x)];
      // RGB without alpha: each value's top byte is dropped, and rows step by the pixbuf's stride,
      // not size * 3.
      guchar* p = dst + y * stride + x * 3;
      p[0] = guchar(c >> 16);
      p[1] = guchar(c >> 8);
      p[2] = guchar(c);
    }
  return pb;
}
