// The display the game sets up, for the benchmarks that draw it: five planes of pseudo-random bits and a
// copper list that shows them as a 320×200, 32-colour picture from line 61.
#pragma once

#include <cstdint>

#include "machine/cpu.h"

namespace bench {

// Fills five planes of 8000 bytes at `planes` and writes the copper list at `list`: plane pointers, the
// display window and data fetch, modulos, BPLCON0 $5200, 32 colours, then the end of the list.
inline void write_game_display(uint32_t list, uint32_t planes) {
  auto put_word = [](uint32_t a, uint16_t v) {
    g_ram[a] = uint8_t(v >> 8);
    g_ram[a + 1] = uint8_t(v);
  };
  uint32_t seed = 1;
  for (uint32_t i = 0; i < 5 * 8000; i++) {
    seed = seed * 1103515245 + 12345;
    g_ram[planes + i] = uint8_t(seed >> 16);
  }
  uint32_t a = list;
  auto move = [&](uint16_t reg, uint16_t value) {
    put_word(a, reg);
    put_word(a + 2, value);
    a += 4;
  };
  for (int p = 0; p < 5; p++) {
    uint32_t pt = planes + 8000 * uint32_t(p);
    move(uint16_t(0x0E0 + 4 * p), uint16_t(pt >> 16));
    move(uint16_t(0x0E2 + 4 * p), uint16_t(pt));
  }
  move(0x08E, 0x3D81);
  move(0x090, 0x05C1);
  move(0x092, 0x0038);
  move(0x094, 0x00D0);
  move(0x108, 0);
  move(0x10A, 0);
  move(0x100, 0x5200);
  for (int i = 0; i < 32; i++) move(uint16_t(0x180 + 2 * i), uint16_t(i * 0x111 & 0xFFF));
  put_word(a, 0xFFFF);
  put_word(a + 2, 0xFFFE);
}

}  // namespace bench
