// The free-memory list of exec: one list of free blocks in ascending address order, handed out first-fit.
// All memory is alike (chip, fast, public are all the same), and every size is a multiple of 8.
#pragma once

#include <cstdint>

struct FreeBlock {
  uint32_t start;
  uint32_t end;  // exclusive
};

constexpr int FREE_MAX = 1024;
constexpr uint32_t MEMF_CLEAR = 1u << 16;
constexpr uint32_t MEMF_LARGEST = 1u << 17;
constexpr uint32_t AVAIL_LARGEST_CAP = 0x80000;

// The list holds exactly one block, start-end.
void mem_reset(uint32_t start, uint32_t end);
int mem_block_count();
FreeBlock mem_block(int i);

// Takes n bytes (rounded up to a multiple of 8) first-fit: the block's address, or 0 when none fits.
// A size of 0 takes nothing and answers the first block's start.
uint32_t mem_take(uint64_t size);
// AllocMem: as mem_take, but a size of 0 answers 0; with MEMF_CLEAR the bytes are zeroed.
uint32_t hle_alloc_chip(uint32_t size, uint32_t requirements);
// FreeMem: the block returns to the list, merging with the neighbours it touches.
void mem_free(uint32_t addr, uint32_t size);
// AvailMem: the largest block (at most $80000) with MEMF_LARGEST, else the sum of all blocks.
uint32_t mem_avail(uint32_t requirements);
