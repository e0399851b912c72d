// The copper and the bit-plane line renderer; both run at the first colour clock of a raster line, the
// copper first, so every register it changes for a line is in force for the whole line.
#pragma once

#include <cstdint>

#include "chips/hw.h"

// Runs the copper for the line that has just started (H.vpos). The line start calls it only while DMACON
// has DMAEN and COPEN and the copper is not halted.
void copper_line();
// Draws raster line `line` into g_frame when it falls inside the picture (rows from g_fb_top).
void render_line(uint32_t line);

// The rows of g_frame that the line renderer has drawn since the last frame end, one bit per row.
extern uint64_t g_rows_drawn[(FB_MAX_H + 63) / 64];
