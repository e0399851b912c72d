// Where the window gets its picture: the presenter lays it out (whole multiples or fit, the 4:3 shape,
// CRT scanlines) and the window's drawing area shows the result.
#pragma once

// Presents the machine's last finished picture in the window's drawing area. The layout used is kept in
// g_layout (app/present/present.h), through which the mouse is mapped.
void present_now();
