// The dispatcher's parts that boot and the headless routine call share: the region index and its
// allocation, the service step and the dispatch step.
#pragma once

#include <cstddef>
#include <cstdint>

// One entry per half-word address from $40008 to $4ACFE: region number + 1, or 0 where no region is.
// Null before the first successful boot.
extern uint16_t* g_index;

// The allocator of the region index; tests replace it to make the allocation fail.
extern void* (*g_index_calloc)(size_t count, size_t size);

// Allocates a new zeroed index (freeing the old one) and fills it from tx_regions; false when out of memory.
bool build_region_index();

// The service step: the chips catch up to the cycle counter, the highest enabled interrupt above the CPU's
// mask is entered, and the next event is computed.
void service_chips();

// The dispatch step: runs the translated routine that holds the PC, or the OS emulation for a PC in the OS
// area, or stops the machine at a PC that is neither.
void dispatch_step();
