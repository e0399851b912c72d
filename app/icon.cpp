// The application's icon.
#include "app/icon.h"

void icon_pixels(int size, uint32_t* out) {
  // 8 x 8 blocks; '#' marks the letter.
  static const char* kShape[8] = {
      "........", ".#....#.", ".##...#.", ".#.#..#.", ".#..#.#.", ".#...##.", ".#....#.", "........",
  };
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      bool on = kShape[y * 8 / size][x * 8 / size] == '#';
      uint32_t dim = (y % 2) ? 3 : 4;  // scanlines: odd rows at three quarters
      uint32_t r = (on ? 255 : 16) * dim / 4, g = (on ? 176 : 24) * dim / 4, b = (on ? 32 : 64) * dim / 4;
      out[y * size + x] = r << 16 | g << 8 | b;
    }
}
