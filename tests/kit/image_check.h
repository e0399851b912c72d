// What the image tests share: the program image's bytes read big-endian, the regions over the stretches
// the game's code is known by, and the globals that lie in zero bytes of the image at their addresses.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "machine/image.h"

inline uint32_t image_byte(uint32_t addr) { return tx_image[addr - TX_IMAGE_BASE]; }
inline uint32_t image_word(uint32_t addr) { return image_byte(addr) << 8 | image_byte(addr + 1); }
inline uint32_t image_long(uint32_t addr) { return image_word(addr) << 16 | image_word(addr + 2); }

// A routine's stretch, end exclusive: a region starts at `start` and runs to `end`.
struct Stretch {
  uint32_t start, end;
};

template <size_t N>
void expect_stretches(const Stretch (&stretches)[N]) {
  for (const Stretch& s : stretches) {
    const TxRegion* found = nullptr;
    for (int k = 0; k < tx_region_count; k++)
      if (tx_regions[k].start == s.start) found = &tx_regions[k];
    ASSERT_NE(found, nullptr) << std::hex << s.start;
    EXPECT_EQ(found->end, s.end) << std::hex << s.start;
  }
}

// A global's address and width as the build placed them, against the ones the game's code is known by;
// its bytes are zero at load.
struct Global {
  uint32_t at, want_at, width, want_width;
};

template <size_t N>
void expect_zero_globals(const Global (&globals)[N]) {
  for (const Global& g : globals) {
    EXPECT_EQ(g.at, g.want_at);
    EXPECT_EQ(g.width, g.want_width) << std::hex << g.want_at;
    for (uint32_t i = 0; i < g.want_width; i++)
      EXPECT_EQ(image_byte(g.want_at + i), 0u) << std::hex << g.want_at;
  }
}
