// The world folder's region table and image data.
#include "game/image.h"
#include "game/regions.h"

std::span<const TxRegion> regions_world() { return {}; }
std::span<const DataBlock> data_world() { return {}; }
