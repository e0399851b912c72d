// exec's memory list: a first-fit allocator over one ordered list of free blocks.
#include "os/memlist.h"

#include "os/os_area.h"

namespace {
FreeBlock g_free[FREE_MAX];
int g_nfree;

// Sizes are rounded up to a multiple of 8. The sum is taken in 64 bits so that a size near 4 GB does not
// wrap around to a small one.
uint64_t round8(uint64_t size) { return (size + 7) & ~uint64_t(7); }

void remove_at(int i) {
  for (int k = i; k < g_nfree - 1; k++) g_free[k] = g_free[k + 1];
  g_nfree--;
}
}  // namespace

void mem_reset(uint32_t start, uint32_t end) {
  g_free[0] = {start, end};
  g_nfree = 1;
}

int mem_block_count() { return g_nfree; }

FreeBlock mem_block(int i) { return i >= 0 && i < g_nfree ? g_free[i] : FreeBlock{0, 0}; }

uint32_t mem_take(uint64_t size) {
  uint64_t n = round8(size);
  for (int i = 0; i < g_nfree; i++) {
    FreeBlock& b = g_free[i];
    if (uint64_t(b.end - b.start) < n) continue;
    uint32_t s = b.start;
    b.start = s + uint32_t(n);
    if (b.start == b.end) remove_at(i);
    return s;
  }
  return 0;
}

uint32_t hle_alloc_chip(uint32_t size, uint32_t requirements) {
  if (size == 0) return 0;
  uint32_t s = mem_take(size);
  if (s && (requirements & MEMF_CLEAR)) ram_fill(s, 0, uint32_t(round8(size)));
  return s;
}

void mem_free(uint32_t addr, uint32_t size) {
  uint64_t n = round8(size);
  // A block that would reach past the 32-bit address range is no block at all.
  if (n == 0 || addr == 0 || uint64_t(addr) + n > 0xFFFFFFFFull) return;
  int m = 0;
  while (m < g_nfree && g_free[m].start < addr) m++;
  if (g_nfree >= FREE_MAX) return;  // a full list drops the block
  for (int k = g_nfree; k > m; k--) g_free[k] = g_free[k - 1];
  g_free[m] = {addr, addr + uint32_t(n)};
  g_nfree++;
  if (m + 1 < g_nfree && g_free[m + 1].start == g_free[m].end) {
    g_free[m].end = g_free[m + 1].end;
    remove_at(m + 1);
  }
  if (m > 0 && g_free[m - 1].end == g_free[m].start) {
    g_free[m - 1].end = g_free[m].end;
    remove_at(m);
  }
}

uint32_t mem_avail(uint32_t requirements) {
  uint32_t total = 0, largest = 0;
  for (int i = 0; i < g_nfree; i++) {
    uint32_t size = g_free[i].end - g_free[i].start;
    total += size;
    if (size > largest) largest = size;
  }
  if (requirements & MEMF_LARGEST) return largest < AVAIL_LARGEST_CAP ? largest : AVAIL_LARGEST_CAP;
  return total;
}
