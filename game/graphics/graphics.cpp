// The graphics folder's region table and image data.
#include "game/image.h"
#include "game/regions.h"

std::span<const TxRegion> regions_graphics() { return {}; }
std::span<const DataBlock> data_graphics() { return {}; }
