// The blitter: a whole area or line blit, done at once when BLTSIZE is written.
#pragma once

void blitter_start();
