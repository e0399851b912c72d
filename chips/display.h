// The copper and the bit-plane line renderer; both run at the first colour clock of a raster line.
#pragma once

#include <cstdint>

// Runs the copper for the current line (when DMACON has DMAEN and COPEN and the copper is not halted).
void copper_line();
// Draws raster line `line` into g_frame when it falls inside the picture.
void render_line(uint32_t line);
