// The chip record and the two pictures.
#include "chips/hw.h"

HwState H;
namespace {
FrameBuffer g_pictures[2];
}
FrameBuffer* g_frame = &g_pictures[0];
FrameBuffer* g_shown = &g_pictures[1];
uint32_t g_fb_top;
