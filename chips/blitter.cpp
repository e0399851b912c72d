// The blitter: combines up to three sources A, B and C into a destination D in chip memory, word by word,
// or draws a line. A blit is done completely on the host the moment BLTSIZE is written, so the blitter is
// never busy; it costs the CPU four cycles and requests the BLIT interrupt when it is done.
//
// Area mode walks h rows of w words, ascending or descending. A passes through the first and last word
// masks, A and B through their barrel shifters (the bits shifted out of one word enter the next), and the
// minterm LF picks, in every bit position, bit (a << 2 | b << 1 | c) of LF. The fill modes then fill the
// result from its right edge to the left, with a carry that runs along the row.
//
// Line mode draws one pixel per step with Bresenham's error term kept in the low half of the A pointer;
// BLTCON1 tells which of the eight octants the line runs in.
//
// Every address is masked into the first 2 MB; every pointer written back is an even address below
// $200000 as the registers hold it.
#include "chips/blitter.h"

#include <array>
#include <cstdint>

#include "chips/hw.h"
#include "machine/cpu.h"

namespace {

constexpr uint32_t CHIP_MASK = 0x1FFFFE;
enum { CH_A = 0, CH_B = 1, CH_C = 2, CH_D = 3 };

inline uint16_t chip_read(uint32_t a) {
  a &= CHIP_MASK;
  return uint16_t(g_ram[a] << 8 | g_ram[a + 1]);
}

inline void chip_write(uint32_t a, uint16_t v) {
  a &= CHIP_MASK;
  g_ram[a] = uint8_t(v >> 8);
  g_ram[a + 1] = uint8_t(v);
}

// The minterm as a sum of products: one all-ones or all-zero mask per LF bit, no branches per word.
struct Minterm {
  uint16_t m[8];
  explicit Minterm(uint8_t lf) {
    for (int i = 0; i < 8; i++) m[i] = (lf >> i & 1) ? 0xFFFF : 0;
  }
  uint16_t operator()(uint16_t a, uint16_t b, uint16_t c) const {
    uint16_t na = uint16_t(~a), nb = uint16_t(~b), nc = uint16_t(~c);
    return uint16_t((m[0] & na & nb & nc) | (m[1] & na & nb & c) | (m[2] & na & b & nc) |
                    (m[3] & na & b & c) | (m[4] & a & nb & nc) | (m[5] & a & nb & c) | (m[6] & a & b & nc) |
                    (m[7] & a & b & c));
  }
};

// Fill of one byte from its bit 0 up, for each carry in: the filled byte in bits 0-7, the carry out in bit 8.
struct FillTable {
  uint16_t exclusive[2][256];
  uint16_t inclusive[2][256];
};

constexpr FillTable make_fill_table() {
  FillTable t{};
  for (int cin = 0; cin < 2; cin++) {
    for (int byte = 0; byte < 256; byte++) {
      int ce = cin, ci = cin, oute = 0, outi = 0;
      for (int bit = 0; bit < 8; bit++) {
        int x = byte >> bit & 1;
        oute |= (ce ^ x) << bit;
        outi |= (ci | x) << bit;
        ce ^= x;
        ci ^= x;
      }
      t.exclusive[cin][byte] = uint16_t(oute | ce << 8);
      t.inclusive[cin][byte] = uint16_t(outi | ci << 8);
    }
  }
  return t;
}

constexpr FillTable FILL = make_fill_table();

// Fills one word with the carry that comes in from the word to its right; the carry is updated.
inline uint16_t fill_word(uint16_t d, const uint16_t (*table)[256], uint32_t& carry) {
  uint16_t lo = table[carry][d & 0xFF];
  uint16_t hi = table[lo >> 8][d >> 8];
  carry = hi >> 8;
  return uint16_t((hi & 0xFF) << 8 | (lo & 0xFF));
}

// Area blit of h rows of w words. Answers 1 when every result word was 0.
int area_blit(uint32_t h, uint32_t w) {
  const uint16_t con0 = H.bltcon0, con1 = H.bltcon1;
  const bool use[4] = {(con0 & 0x0800) != 0, (con0 & 0x0400) != 0, (con0 & 0x0200) != 0,
                       (con0 & 0x0100) != 0};
  const bool desc = (con1 & 0x0002) != 0;
  const bool efe = (con1 & 0x0010) != 0, ife = (con1 & 0x0008) != 0;
  const uint16_t(*fill)[256] = efe ? FILL.exclusive : ife ? FILL.inclusive : nullptr;
  const uint32_t fci = con1 >> 2 & 1;
  const uint32_t ash = con0 >> 12, bsh = con1 >> 12;
  const uint32_t a_shift = desc ? 16 - ash : ash, b_shift = desc ? 16 - bsh : bsh;
  const uint32_t step = desc ? uint32_t(-2) : 2u;
  const Minterm minterm(uint8_t(con0 & 0xFF));

  uint32_t ptr[4], row_add[4];
  for (int ch = 0; ch < 4; ch++) {
    ptr[ch] = H.bltpt[ch];
    int32_t mod = int16_t(H.bltmod[ch]);
    row_add[ch] = use[ch] ? uint32_t(desc ? -mod : mod) : 0;
  }
  uint16_t a_data = H.bltdat[CH_A], b_data = H.bltdat[CH_B], c_data = H.bltdat[CH_C];
  uint32_t prev_a = 0, prev_b = 0;
  uint16_t any = 0;

  for (uint32_t row = 0; row < h; row++) {
    uint32_t carry = fci;
    for (uint32_t k = 0; k < w; k++) {
      if (use[CH_A]) a_data = chip_read(ptr[CH_A]), ptr[CH_A] += step;
      if (use[CH_B]) b_data = chip_read(ptr[CH_B]), ptr[CH_B] += step;
      if (use[CH_C]) c_data = chip_read(ptr[CH_C]), ptr[CH_C] += step;
      uint32_t masked_a = a_data;
      if (k == 0) masked_a &= H.bltafwm;
      if (k == w - 1) masked_a &= H.bltalwm;
      uint16_t a, b;
      if (desc) {
        a = uint16_t((masked_a << 16 | prev_a) >> a_shift);
        b = uint16_t((uint32_t(b_data) << 16 | prev_b) >> b_shift);
      } else {
        a = uint16_t((prev_a << 16 | masked_a) >> a_shift);
        b = uint16_t((prev_b << 16 | b_data) >> b_shift);
      }
      uint16_t d = minterm(a, b, c_data);
      if (fill) d = fill_word(d, fill, carry);
      any |= d;
      if (use[CH_D]) chip_write(ptr[CH_D], d), ptr[CH_D] += step;
      prev_a = masked_a;
      prev_b = b_data;
    }
    for (int ch = 0; ch < 4; ch++) ptr[ch] += row_add[ch];
  }

  for (int ch = 0; ch < 4; ch++) H.bltpt[ch] = ptr[ch] & CHIP_MASK;
  H.bltdat[CH_A] = a_data;
  H.bltdat[CH_B] = b_data;
  H.bltdat[CH_C] = c_data;
  return any == 0;
}

inline uint16_t rotl16(uint16_t v, uint32_t n) {
  n &= 15;
  return n ? uint16_t(v << n | v >> (16 - n)) : v;
}

// Line of h pixels. Answers 1 when every word written was 0.
int line_blit(uint32_t h) {
  const uint16_t con1 = H.bltcon1;
  const bool sud = (con1 & 0x0010) != 0, sul = (con1 & 0x0008) != 0, aul = (con1 & 0x0004) != 0;
  const bool sing = (con1 & 0x0002) != 0;
  const Minterm minterm(uint8_t(H.bltcon0 & 0xFF));
  const uint32_t cmod = uint32_t(int32_t(int16_t(H.bltmod[CH_C])));

  uint32_t x = H.bltcon0 >> 12;
  uint32_t address = H.bltpt[CH_C];
  uint16_t error = uint16_t(H.bltpt[CH_A]);
  bool sign = (con1 & 0x0040) != 0;
  uint16_t texture = rotl16(H.bltdat[CH_B], con1 >> 12);
  bool on_row = false;
  uint16_t any = 0;

  auto x_step = [&](bool left) {
    if (left) {
      if (x == 0)
        x = 15, address -= 2;
      else
        x--;
    } else {
      if (x == 15)
        x = 0, address += 2;
      else
        x++;
    }
  };
  auto y_step = [&](bool up) { address += up ? uint32_t(0) - cmod : cmod; };

  for (uint32_t i = 0; i < h; i++) {
    uint16_t a = uint16_t(H.bltdat[CH_A] >> x);
    if (sing && on_row) a = 0;
    uint16_t b = (texture & 0x8000) ? 0xFFFF : 0;
    uint16_t d = minterm(a, b, chip_read(address));
    any |= d;
    chip_write(address, d);

    if (!sign) {
      if (sud)
        y_step(sul), x_step(aul);
      else
        x_step(sul), y_step(aul);
      on_row = false;
    } else if (sud) {
      x_step(aul);
      on_row = true;
    } else {
      y_step(aul);
      on_row = false;
    }
    error = uint16_t(error + (sign ? H.bltmod[CH_B] : H.bltmod[CH_A]));
    sign = (error & 0x8000) != 0;
    texture = rotl16(texture, 1);
  }

  H.bltpt[CH_A] = (H.bltpt[CH_A] & 0xFFFF0000u) | error;
  H.bltpt[CH_C] = H.bltpt[CH_D] = address & CHIP_MASK;
  H.bltcon0 = uint16_t((H.bltcon0 & 0x0FFF) | x << 12);
  H.bltcon1 = uint16_t((H.bltcon1 & ~0x0040) | (sign ? 0x0040 : 0));
  return any == 0;
}

}  // namespace

void blitter_start() {
  const uint16_t size = H.regs[0x058 / 2];
  uint32_t h = size >> 6, w = size & 0x3F;
  if (h == 0) h = 1024;
  if (w == 0) w = 64;
  H.blit_zero = (H.bltcon1 & 1) ? line_blit(h) : area_blit(h, w);
  M.cycles += 4;
  intreq_set(0x0040);
}
