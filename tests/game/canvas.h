// Pictures painted by a test as colour numbers, and the pictures the machine shows read back the same
// way: the bitmap of a PlaneList in RAM, and the finished picture in the copper list's colours.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/addresses.h"
#include "tests/fixture/headless.h"

namespace canvas {

constexpr int kW = 320, kH = 200;
using Canvas = std::vector<uint8_t>;  // colour numbers, rows packed

inline Canvas blank() { return Canvas(size_t(kW * kH), 0); }

// The colour numbers of the five planes of a PlaneList in RAM.
inline Canvas planes_of(const fx::Headless& m, uint32_t plane_list) {
  Canvas c = blank();
  for (uint32_t p = 0; p < 5; p++) {
    fx::Bytes plane = m.read(m.rl(plane_list + 4 * p), 8000);
    for (int y = 0; y < kH; y++)
      for (int x = 0; x < kW; x++)
        if (plane[size_t(y * 40 + x / 8)] & (0x80 >> (x & 7))) c[size_t(y * kW + x)] |= uint8_t(1 << p);
  }
  return c;
}

inline uint32_t rgb(uint16_t c) {
  return ((c >> 8) & 15) * 0x110000u | ((c >> 4) & 15) * 0x1100u | (c & 15) * 0x11u;
}

// The picture the copper list's colours make of a canvas.
inline std::vector<uint32_t> colours_of(const fx::Headless& m, const Canvas& c) {
  uint32_t list = m.rl(addr::g_copper_colors);
  std::vector<uint32_t> px(c.size());
  for (size_t i = 0; i < c.size(); i++) px[i] = rgb(uint16_t(m.rw(list + 4 * c[i])));
  return px;
}

// The first pixel where two pictures differ, as text, or "" when they agree.
template <typename T>
std::string first_difference(const std::vector<T>& got, const std::vector<T>& want) {
  if (got.size() != want.size()) return "sizes differ";
  for (size_t i = 0; i < got.size(); i++)
    if (got[i] != want[i])
      return "(" + std::to_string(i % kW) + ", " + std::to_string(i / kW) + "): " + std::to_string(got[i]) +
             " instead of " + std::to_string(want[i]);
  return "";
}

}  // namespace canvas
