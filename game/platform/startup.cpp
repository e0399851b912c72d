// Start-up: the program's first instruction.
#include "game/platform/routines.h"
#include "machine/tx.h"

using namespace tx;

// $40008: the first instruction of the image, where the machine starts; it branches to the entry code
// at $41EE0 and never returns.
void R_040008() {
  ROUTINE(40008, 4000C)
  AT(40008) BRA(40008, 41EE0);  // bra.w $41ee0
  END_ROUTINE(4000C)
}
