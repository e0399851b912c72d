// The line renderer against a plain model written from its rules (every set bit placed and clipped one at a
// time, no tables, no margins), over many display settings drawn from a fixed seed: plane counts 0 to 7,
// any data fetch and display window, scroll, modulos, picture sizes and first rows, and stray pointers.
#include <random>
#include <vector>

#include "chips/display.h"
#include "tests/chips/chip_test.h"

namespace {

constexpr uint32_t SENTINEL = 0xDEADBEEF;

uint32_t rgb(uint16_t c) {
  uint32_t r = (c >> 8) & 15, g = (c >> 4) & 15, b = c & 15;
  return (r * 17) << 16 | (g * 17) << 8 | b * 17;
}

// One line as the rules describe it; writes the model's picture and plane pointers.
void model_line(uint32_t n, std::vector<uint32_t>& pixels, uint32_t (&bplpt)[6]) {
  const int row = int(n) - int(g_fb_top);
  if (row < 0 || row >= g_frame->height) return;
  const int w = g_frame->width;
  int planes = (H.bplcon0 >> 12) & 7;
  if (planes == 7) planes = 6;
  const int stop = (H.diwstop & 0x8000) ? H.diwstop >> 8 : (H.diwstop >> 8) + 256;
  const bool drawn =
      (H.dmacon & 0x0200) && (H.dmacon & 0x0100) && planes > 0 && int(n) >= (H.diwstrt >> 8) && int(n) < stop;
  if (!drawn) {
    for (int x = 0; x < w; x++) pixels[size_t(w * row + x)] = rgb(H.color[0]);
    return;
  }
  int diff = (H.ddfstop & 0xFC) - (H.ddfstrt & 0xFC);
  const int words = (diff >> 3 > 0 ? diff >> 3 : 0) + 1;
  const int x0 = (H.ddfstrt & 0xFC) * 2 - (H.diwstrt & 0xFF) + 17;
  uint8_t line[384] = {};
  for (int p = 0; p < planes; p++) {
    const int scroll = (p % 2 == 0) ? H.bplcon1 & 15 : (H.bplcon1 >> 4) & 15;
    for (int k = 0; k < words; k++) {
      const uint32_t a = (bplpt[p] + 2 * uint32_t(k)) & 0x1FFFFE;
      const uint16_t word = uint16_t(g_ram[a] << 8 | g_ram[a + 1]);
      for (int b = 0; b < 16; b++) {
        if (!(word >> b & 1)) continue;
        const int x = x0 + scroll + 16 * k + (15 - b);
        if (x >= 0 && x < w) line[x] |= uint8_t(1 << p);
      }
    }
    bplpt[p] = (bplpt[p] & 0x1FFFFE) + 2 * uint32_t(words) + uint32_t(int32_t(int16_t(H.bplmod[p & 1])));
  }
  for (int x = 0; x < w; x++) pixels[size_t(w * row + x)] = rgb(H.color[line[x] & 31]);
}

using RenderModel = ChipTest;

TEST_F(RenderModel, LinesMatchTheModel) {
  std::mt19937 rng(1217);
  for (uint32_t a = 0; a < 0x200000; a++) g_ram[a] = uint8_t(rng() & rng());  // sparse bits: zero words too
  std::vector<uint32_t> expect(FB_MAX_W * FB_MAX_H);
  for (int n = 0; n < 4000; n++) {
    g_frame->width = 16 + int(rng() % (FB_MAX_W - 15));
    g_frame->height = 16 + int(rng() % (FB_MAX_H - 15));
    g_fb_top = rng() % 256;
    H.dmacon = uint16_t(rng() % 8 ? 0x0300 : rng() & 0x07FF);
    H.bplcon0 = uint16_t(rng());
    H.bplcon1 = uint16_t(rng());
    H.ddfstrt = uint16_t(rng());
    H.ddfstop = uint16_t(rng());
    if (n % 2) H.ddfstrt = 0x38, H.ddfstop = 0xD0;
    H.diwstrt = uint16_t(rng());
    H.diwstop = uint16_t(rng());
    for (uint16_t& m : H.bplmod) m = uint16_t(rng() & 0xFFFE);
    for (uint16_t& c : H.color) c = uint16_t(rng() & 0x0FFF);
    uint32_t model_pt[6];
    for (int p = 0; p < 6; p++) model_pt[p] = H.bplpt[p] = uint32_t(rng() & 0x1FFFFE);
    // A line inside the picture most of the time, and one that is drawn from planes often.
    uint32_t line = (g_fb_top + rng() % uint32_t(g_frame->height + 8)) % 313;
    if (n % 3 == 0) H.diwstrt = uint16_t((H.diwstrt & 0x00FF) | (line & 0xFF) << 8);
    for (uint32_t& px : g_frame->pixels) px = SENTINEL;
    std::fill(expect.begin(), expect.end(), SENTINEL);
    model_line(line, expect, model_pt);
    render_line(line);
    SCOPED_TRACE("case " + std::to_string(n) + " line " + std::to_string(line));
    for (int p = 0; p < 6; p++) EXPECT_EQ(H.bplpt[p], model_pt[p]) << "plane " << p;
    ASSERT_EQ(0, memcmp(g_frame->pixels, expect.data(), sizeof g_frame->pixels));
    if (HasFailure()) return;  // the first case that differs tells enough
  }
}

}  // namespace
