// The game's program image and region table, as the machine sees them. They are built by the game
// folder from declarations (tx_init), once, before the first boot uses them.
#pragma once

#include <cstdint>

constexpr uint32_t TX_IMAGE_BASE = 0x40000;
constexpr uint32_t TX_IMAGE_SIZE = 44288;
constexpr uint32_t TX_CODE_START = 0x40008;  // first instruction; first half-word of the region index
constexpr uint32_t TX_CODE_END = 0x4ACFE;    // end of the last region
constexpr uint32_t TX_INDEX_ENTRIES = (TX_CODE_END - TX_CODE_START) / 2 + 1;  // 22,140

struct TxHunk {
  uint32_t start, size, flag;
};

struct TxRegion {
  uint32_t start;  // inclusive
  uint32_t end;    // exclusive
  void (*routine)();
};

extern uint8_t tx_image[TX_IMAGE_SIZE];
extern const TxHunk tx_hunks[];
extern const int tx_hunk_count;
extern const TxRegion* tx_regions;  // ascending, non-overlapping
extern int tx_region_count;

// Builds tx_image and tx_regions on the first call; later calls do nothing.
void tx_init();
