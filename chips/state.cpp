// The chip record and the two pictures.
#include "chips/hw.h"

HwState H;
FrameBuffer g_frame;
FrameBuffer g_shown;
uint32_t g_fb_top;
