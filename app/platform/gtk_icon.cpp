// The application's icon, drawn here rather than shipped as a file: a chunky amber "N" of 8 x 8 blocks
// on a dark blue ground, every other row dimmed like a monitor's scanlines.
#include <gtk/gtk.h>

#include "app/platform/gtk_shell.h"

GdkPixbuf* shell_icon(int size) {
  // 8 x 8 blocks; 1 marks the letter.
  static const char* kShape[8] = {
      "........", ".#....#.", ".##...#.", ".#.#..#.", ".#..#.#.", ".#...##.", ".#....#.", "........",
  };
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, size, size);
  if (!pb) return nullptr;
  int stride = gdk_pixbuf_get_rowstride(pb);
  guchar* px = gdk_pixbuf_get_pixels(pb);
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      bool on = kShape[y * 8 / size][x * 8 / size] == '#';
      int dim = (y % 2) ? 3 : 4;  // scanlines: odd rows at three quarters
      guchar* p = px + y * stride + x * 3;
      p[0] = guchar((on ? 255 : 16) * dim / 4);
      p[1] = guchar((on ? 176 : 24) * dim / 4);
      p[2] = guchar((on ? 32 : 64) * dim / 4);
    }
  return pb;
}
