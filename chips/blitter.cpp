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
#include <cstring>
#include <utility>

#include "chips/hw.h"
#include "machine/costs.h"
#include "machine/cpu.h"

namespace {

constexpr uint32_t CHIP_MASK = 0x1FFFFE;
enum { CH_A = 0, CH_B = 1, CH_C = 2, CH_D = 3 };

// Big-endian words of chip memory, one load or store each.
inline uint16_t chip_read(uint32_t a) {
  uint16_t v;
  memcpy(&v, g_ram + (a & CHIP_MASK), 2);
  return uint16_t(v << 8 | v >> 8);
}

inline void chip_write(uint32_t a, uint16_t v) {
  v = uint16_t(v << 8 | v >> 8);
  memcpy(g_ram + (a & CHIP_MASK), &v, 2);
}

// The minterm as a three-level multiplexer over the eight LF bits (each widened to a 16-bit mask): c picks
// within each pair of LF bits, then b within each pair of those, then a. q ^ (x & (p ^ q)) selects p where
// x is set and q elsewhere; with p ^ q prepared per blit the first level costs two operations a pair.
struct Minterm {
  uint16_t m0, m2, m4, m6;      // LF bits 0, 2, 4, 6 (c = 0)
  uint16_t x01, x23, x45, x67;  // LF bit pairs XORed: the change when c = 1
  explicit Minterm(uint8_t lf) {
    auto bit = [lf](int i) { return uint16_t((lf >> i & 1) ? 0xFFFF : 0); };
    m0 = bit(0), m2 = bit(2), m4 = bit(4), m6 = bit(6);
    x01 = uint16_t(bit(0) ^ bit(1)), x23 = uint16_t(bit(2) ^ bit(3));
    x45 = uint16_t(bit(4) ^ bit(5)), x67 = uint16_t(bit(6) ^ bit(7));
  }
  uint16_t operator()(uint16_t a, uint16_t b, uint16_t c) const {
    uint16_t f0 = m0 ^ (c & x01), f1 = m2 ^ (c & x23);  // a = 0: b = 0, b = 1
    uint16_t f2 = m4 ^ (c & x45), f3 = m6 ^ (c & x67);  // a = 1: b = 0, b = 1
    uint16_t g0 = f0 ^ (b & (f1 ^ f0)), g1 = f2 ^ (b & (f3 ^ f2));
    return uint16_t(g0 ^ (a & (g1 ^ g0)));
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

// Registers of an area blit, read once.
struct AreaSetup {
  uint32_t h, w;
  uint32_t a_shift, b_shift;
  const uint16_t (*fill)[256];  // the fill table, or null without fill
  uint32_t fci;
  uint16_t fwm, lwm;
  Minterm minterm;
};

// Area blit of h rows of w words, specialised on the channels in use (bits 3-0: A, B, C, D) and the
// direction, so that the word loop carries no tests for them. Answers 1 when every result word was 0.
template <int USE, bool DESC>
int area_blit(const AreaSetup& setup) {
  // A local copy: the byte stores into chip memory may alias anything reached through a reference, and
  // would make the compiler reload the setup after every word written.
  const AreaSetup s = setup;
  constexpr bool use_a = USE & 8, use_b = USE & 4, use_c = USE & 2, use_d = USE & 1;
  constexpr uint32_t step = DESC ? uint32_t(-2) : 2u;
  uint32_t pa = H.bltpt[CH_A], pb = H.bltpt[CH_B], pc = H.bltpt[CH_C], pd = H.bltpt[CH_D];
  auto row_add = [](int ch, bool used) {
    int32_t mod = int16_t(H.bltmod[ch]);
    return used ? uint32_t(DESC ? -mod : mod) : 0u;
  };
  const uint32_t add_a = row_add(CH_A, use_a), add_b = row_add(CH_B, use_b), add_c = row_add(CH_C, use_c),
                 add_d = row_add(CH_D, use_d);
  uint16_t a_data = H.bltdat[CH_A], b_data = H.bltdat[CH_B], c_data = H.bltdat[CH_C];
  uint32_t prev_a = 0, prev_b = 0;
  uint16_t any = 0;
  const uint32_t last = s.w - 1;

  for (uint32_t row = 0; row < s.h; row++) {
    uint32_t carry = s.fci;
    for (uint32_t k = 0; k < s.w; k++) {
      if constexpr (use_a) a_data = chip_read(pa), pa += step;
      if constexpr (use_b) b_data = chip_read(pb), pb += step;
      if constexpr (use_c) c_data = chip_read(pc), pc += step;
      uint32_t masked_a = a_data & (k == 0 ? s.fwm : 0xFFFF) & (k == last ? s.lwm : 0xFFFF);
      uint16_t a, b;
      if constexpr (DESC) {
        a = uint16_t((masked_a << 16 | prev_a) >> s.a_shift);
        b = uint16_t((uint32_t(b_data) << 16 | prev_b) >> s.b_shift);
      } else {
        a = uint16_t((prev_a << 16 | masked_a) >> s.a_shift);
        b = uint16_t((prev_b << 16 | b_data) >> s.b_shift);
      }
      uint16_t d = s.minterm(a, b, c_data);
      if (s.fill) d = fill_word(d, s.fill, carry);
      any |= d;
      if constexpr (use_d) chip_write(pd, d), pd += step;
      prev_a = masked_a;
      prev_b = b_data;
    }
    pa += add_a, pb += add_b, pc += add_c, pd += add_d;
  }

  H.bltpt[CH_A] = pa & CHIP_MASK;
  H.bltpt[CH_B] = pb & CHIP_MASK;
  H.bltpt[CH_C] = pc & CHIP_MASK;
  H.bltpt[CH_D] = pd & CHIP_MASK;
  H.bltdat[CH_A] = a_data;
  H.bltdat[CH_B] = b_data;
  H.bltdat[CH_C] = c_data;
  return any == 0;
}

using AreaFn = int (*)(const AreaSetup&);

template <int... I>
constexpr std::array<AreaFn, 32> make_area_table(std::integer_sequence<int, I...>) {
  return {(I < 16 ? &area_blit<I & 15, false> : &area_blit<I & 15, true>)...};
}

// Indexed by DESC << 4 | USEA << 3 | USEB << 2 | USEC << 1 | USED.
constexpr std::array<AreaFn, 32> AREA = make_area_table(std::make_integer_sequence<int, 32>());

int area_blit(uint32_t h, uint32_t w) {
  const uint16_t con0 = H.bltcon0, con1 = H.bltcon1;
  const bool desc = (con1 & 0x0002) != 0;
  const uint32_t ash = con0 >> 12, bsh = con1 >> 12;
  AreaSetup s{h,
              w,
              desc ? 16 - ash : ash,
              desc ? 16 - bsh : bsh,
              (con1 & 0x0010)   ? FILL.exclusive
              : (con1 & 0x0008) ? FILL.inclusive
                                : nullptr,
              uint32_t(con1 >> 2 & 1),
              H.bltafwm,
              H.bltalwm,
              Minterm(uint8_t(con0 & 0xFF))};
  return AREA[(desc ? 16 : 0) | (con0 >> 8 & 15)](s);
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
  M.cycles += tx::cost::BLIT;
  intreq_set(0x0040);
}
