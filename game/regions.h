// The region tables of the game folders; tx_regions is their sorted union.
#pragma once

#include <span>

#include "machine/image.h"

std::span<const TxRegion> regions_platform();
std::span<const TxRegion> regions_interpreter();
std::span<const TxRegion> regions_world();
std::span<const TxRegion> regions_graphics();
std::span<const TxRegion> regions_sound();

// The number of translated routines the whole game has.
constexpr int TX_ROUTINES_TOTAL = 578;
