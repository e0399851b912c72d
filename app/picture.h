// Where the window gets its picture. The presenter (scaling, 4:3 shape, CRT) plugs in here.
#pragma once

#include <cstdint>

// Where the last picture was placed in the drawing area, in device pixels: the area, the picture's
// size, its margins and its placed size. The mouse is mapped through it.
struct PictureLayout {
  int32_t dst_w, dst_h, src_w, src_h, x_off, y_off, out_w, out_h;
};

// Shows the machine's last finished picture in the window's drawing area.
void present_picture();
// The layout of the last picture shown (all zero before the first).
const PictureLayout& picture_layout();
// Forgets the layout (tests).
void picture_reset();
