// The routines of the game's platform layer: start-up and shutdown, resources, instances, files, input.
#pragma once

void R_040008();  // the program's first instruction: branches to the entry code
void R_041144();  // waits for a key press and its release
