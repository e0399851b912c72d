// Temporary: the program image and the region table are being written. This file goes away when they land.
#include "machine/image.h"

uint8_t tx_image[TX_IMAGE_SIZE];
const TxHunk tx_hunks[] = {{0x40008, 0x784C, 0}, {0x47860, 0x03D8, 1}, {0x47C40, 0x026C, 0},
                           {0x47EB8, 0x1014, 0}, {0x48ED8, 0x0B88, 0}, {0x49A68, 0x1298, 0}};
const int tx_hunk_count = 6;
const TxRegion* tx_regions;
int tx_region_count;
void tx_init() {}
