// The application's icon, drawn rather than shipped as a file: the window and the About panel draw it
// at run time, the build renders it to PNG files in the desktop's icon sizes for installing.
#pragma once

#include <cstdint>

// The sizes (in pixels, square) installed into the desktop's icon theme.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon at size x size pixels, 0x00RRGGBB, rows packed: a chunky amber "N" of 8 x 8 blocks on a dark
// blue ground, every other row dimmed like a monitor's scanlines.
void icon_pixels(int size, uint32_t* out);
