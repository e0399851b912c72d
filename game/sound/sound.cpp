// The sound folder's region table and image data.
#include "game/image.h"
#include "game/regions.h"

std::span<const TxRegion> regions_sound() { return {}; }
std::span<const DataBlock> data_sound() { return {}; }
