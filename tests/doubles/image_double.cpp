// Doubles of the program image and region table: a zeroed image with marker bytes, and the regions a
// test sets.
#include "machine/image.h"
#include "tests/doubles/doubles.h"

namespace doubles {
static std::vector<TxRegion> g_regions;

void set_regions(std::vector<TxRegion> regions) {
  g_regions = std::move(regions);
  tx_regions = g_regions.data();
  tx_region_count = int(g_regions.size());
}

void reset_image() { set_regions({}); }
}  // namespace doubles

uint8_t tx_image[TX_IMAGE_SIZE];
const TxHunk tx_hunks[] = {{0x40008, 0x784C, 0}};
const int tx_hunk_count = 1;
const TxRegion* tx_regions;
int tx_region_count;
void tx_init() {
  tx_image[0] = 0x12;
  tx_image[TX_IMAGE_SIZE - 1] = 0x34;
}
