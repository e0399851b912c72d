// The platform folder's region table and image data.
#include "game/image.h"
#include "game/platform/routines.h"
#include "game/regions.h"

std::span<const TxRegion> regions_platform() {
  static const TxRegion table[] = {
      {0x40008, 0x4000C, R_040008},
      {0x41144, 0x41162, R_041144},
  };
  return table;
}

std::span<const DataBlock> data_platform() { return {}; }
