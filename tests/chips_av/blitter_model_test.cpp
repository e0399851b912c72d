// The blitter against a plain model written step by step from its rules (one bit at a time for the
// minterm and the fills, no tables, no specialised loops), over many register settings drawn from a fixed
// seed: every channel combination, both directions, shifts, masks, modulos, fills and all line octants.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "chips/blitter.h"
#include "chips/hw.h"
#include "machine/cpu.h"

namespace {

// Every address of these blits stays inside this window of chip memory.
constexpr uint32_t WINDOW = 0x1E000, WINDOW_END = 0x32000;

// Register values shared by the model and the chip. `dat` is ordered A, B, C; `mod` and `pt` are
// ordered A, B, C, D. `zero` receives the zero flag after the blit.
struct Regs {
  uint16_t con0, con1, afwm, alwm, size;
  uint16_t dat[3];  // A, B, C
  uint16_t mod[4];  // A, B, C, D
  uint32_t pt[4];   // A, B, C, D
  int zero;
};

struct Model {
  // The model keeps its own 2 MB memory. Only the window is compared, so memory outside it may
  // differ.
  std::vector<uint8_t> mem = std::vector<uint8_t>(0x200000);
  Regs r{};

  uint16_t rd(uint32_t a) const {
    // Addresses are forced even and wrapped inside 2 MB, so odd or stray pointers stay in range.
    // Words are read big-endian.
    a &= 0x1FFFFE;
    return uint16_t(mem[a] << 8 | mem[a + 1]);
  }
  void wr(uint32_t a, uint16_t v) {
    a &= 0x1FFFFE;
    mem[a] = uint8_t(v >> 8);
    mem[a + 1] = uint8_t(v);
  }
  // Bit `a<<2|b<<1|c` of LF picks each result bit. For example, LF $F0 sets exactly the bits where
  // `a` is 1.
  static uint16_t minterm(uint8_t lf, uint16_t a, uint16_t b, uint16_t c) {
    uint16_t d = 0;
    for (int bit = 0; bit < 16; bit++) {
      int index = (a >> bit & 1) << 2 | (b >> bit & 1) << 1 | (c >> bit & 1);
      d |= uint16_t((lf >> index & 1) << bit);
    }
    return d;
  }

  void area(int h, int w) {
    const bool desc = r.con1 & 2;
    const int step = desc ? -2 : 2;
    const int ash = r.con0 >> 12, bsh = r.con1 >> 12;
    // Descending mode joins the previous word below the current one and shifts right by 16 minus
    // the shift. With a shift of 0 that is 16, so the current word passes through unchanged.
    const int a_shift = desc ? 16 - ash : ash, b_shift = desc ? 16 - bsh : bsh;
    const bool use[4] = {bool(r.con0 & 0x800), bool(r.con0 & 0x400), bool(r.con0 & 0x200),
                         bool(r.con0 & 0x100)};
    int row_add[4];
    for (int ch = 0; ch < 4; ch++)
      row_add[ch] = use[ch] ? (desc ? -int16_t(r.mod[ch]) : int16_t(r.mod[ch])) : 0;
    // These start at zero once per blit, not per row, so bits shifted out of one row enter the
    // next row's first word.
    uint32_t prev_a = 0, prev_b = 0;
    int all_zero = 1;
    uint16_t data[3] = {r.dat[0], r.dat[1], r.dat[2]};
    for (int row = 0; row < h; row++) {
      // The fill carry restarts from FCI at every row but runs across all words of the row.
      int carry = r.con1 >> 2 & 1;
      for (int k = 0; k < w; k++) {
        for (int ch = 0; ch < 3; ch++)
          if (use[ch]) data[ch] = rd(r.pt[ch]), r.pt[ch] += uint32_t(step);
        uint32_t masked_a = data[0];
        // The masks apply to A only. A one-word row gets both masks.
        if (k == 0) masked_a &= r.afwm;
        if (k == w - 1) masked_a &= r.alwm;
        uint16_t a, b;
        if (!desc) {
          // Worked example with a shift of 4, previous word $9ABC and current word $DEF0:
          // $9ABCDEF0 >> 4 gives $CDEF.
          a = uint16_t(((prev_a << 16) | masked_a) >> a_shift);
          b = uint16_t(((prev_b << 16) | data[1]) >> b_shift);
        } else {
          a = uint16_t(((masked_a << 16) | prev_a) >> a_shift);
          b = uint16_t(((uint32_t(data[1]) << 16) | prev_b) >> b_shift);
        }
        uint16_t d = minterm(uint8_t(r.con0), a, b, data[2]);
        if (r.con1 & 0x18) {
          uint16_t filled = 0;
          // Bits are filled from bit 0 leftwards, and each set bit toggles the carry. Exclusive
          // mode wins when both fill bits are set. For $0810 exclusive, bit 4 outputs 1, bits 5 to
          // 10 output carry 1, and bit 11 outputs 0, giving $07F0.
          for (int bit = 0; bit < 16; bit++) {
            int x = d >> bit & 1;
            int out = (r.con1 & 0x10) ? (carry ^ x) : (x | carry);
            filled |= uint16_t(out << bit);
            carry ^= x;
          }
          d = filled;
        }
        // The zero flag looks at every result word, including words not written when D is off.
        if (d) all_zero = 0;
        if (use[3]) wr(r.pt[3], d), r.pt[3] += uint32_t(step);
        // The masked A word is what shifts into the next word.
        prev_a = masked_a;
        prev_b = data[1];
      }
      for (int ch = 0; ch < 4; ch++) r.pt[ch] += uint32_t(row_add[ch]);
    }
    // Data registers end with the last unmasked word fetched. Unused channels keep their starting
    // value.
    for (int ch = 0; ch < 3; ch++) r.dat[ch] = data[ch];
    r.zero = all_zero;
  }

  void line(int h) {
    const bool sud = r.con1 & 0x10, sul = r.con1 & 0x08, aul = r.con1 & 0x04, sing = r.con1 & 0x02;
    // X comes from BLTCON0's top nibble and the error from the low half of the A pointer. The
    // texture is pre-rotated by BLTCON1's top nibble.
    int x = r.con0 >> 12;
    uint32_t address = r.pt[2];
    uint16_t error = uint16_t(r.pt[0]);
    bool sign = r.con1 & 0x40;
    uint16_t texture = r.dat[1];
    for (int i = 0; i < (r.con1 >> 12); i++) texture = uint16_t(texture << 1 | texture >> 15);
    bool on_row = false;
    int all_zero = 1;
    auto x_step = [&](bool left) {
      if (left) {
        if (x == 0) {
          x = 15;
          address -= 2;
        } else {
          x--;
        }
      } else if (x == 15) {
        x = 0;
        address += 2;
      } else {
        x++;
      }
    };
    auto y_step = [&](bool up) {
      int32_t cmod = int16_t(r.mod[2]);
      address += uint32_t(up ? -cmod : cmod);
    };
    for (int i = 0; i < h; i++) {
      // With A data $8000, the pixel lands on bit 15 minus x.
      uint16_t a = uint16_t(r.dat[0] >> x);
      if (sing && on_row) a = 0;
      uint16_t b = (texture & 0x8000) ? 0xFFFF : 0;
      uint16_t d = minterm(uint8_t(r.con0), a, b, rd(address));
      if (d) all_zero = 0;
      wr(address, d);
      // Sign clear steps both axes: with SUD, SUL drives y and AUL drives x; without SUD, the
      // reverse. Sign set steps only one axis, x under SUD or y otherwise, and stays on the row
      // when it steps x.
      if (!sign && sud) {
        y_step(sul);
        x_step(aul);
        on_row = false;
      } else if (!sign) {
        x_step(sul);
        y_step(aul);
        on_row = false;
      } else if (sud) {
        x_step(aul);
        on_row = true;
      } else {
        y_step(aul);
        on_row = false;
      }
      // Worked example: error $FFFC with the sign set adds the B modulo 6 to give 2, which clears
      // the sign. The next step then adds the A modulo.
      error = uint16_t(error + (sign ? r.mod[1] : r.mod[0]));
      sign = error & 0x8000;
      texture = uint16_t(texture << 1 | texture >> 15);
    }
    // The high half of the A pointer is kept. C and D both end at the last address. The B data
    // register is left unchanged.
    r.pt[0] = (r.pt[0] & 0xFFFF0000u) | error;
    r.pt[2] = r.pt[3] = address;
    r.con0 = uint16_t((r.con0 & 0x0FFF) | x << 12);
    r.con1 = uint16_t((r.con1 & ~0x40) | (sign ? 0x40 : 0));
    r.zero = all_zero;
  }

  void blit() {
    int h = r.size >> 6, w = r.size & 63;
    // Worked example: size $0041 gives one row of one word. Size 0 gives 1024 rows of 64 words.
    // Line mode uses only the row count.
    if (h == 0) h = 1024;
    if (w == 0) w = 64;
    if (r.con1 & 1)
      line(h);
    else
      area(h, w);
  }
};

void load(const Regs& r) {
  H.bltcon0 = r.con0;
  H.bltcon1 = r.con1;
  H.bltafwm = r.afwm;
  H.bltalwm = r.alwm;
  // The size goes into the raw register array at word index $058 / 2.
  H.regs[0x058 / 2] = r.size;
  for (int i = 0; i < 3; i++) H.bltdat[i] = r.dat[i];
  for (int i = 0; i < 4; i++) H.bltmod[i] = r.mod[i], H.bltpt[i] = r.pt[i];
}

void expect_same(const Model& m, int n) {
  SCOPED_TRACE("case " + std::to_string(n) + ": BLTCON0 " + std::to_string(m.r.con0) + " BLTCON1 " +
               std::to_string(m.r.con1));
  EXPECT_EQ(H.bltcon0, m.r.con0);
  EXPECT_EQ(H.bltcon1, m.r.con1);
  for (int i = 0; i < 3; i++) EXPECT_EQ(H.bltdat[i], m.r.dat[i]) << "data " << i;
  for (int i = 0; i < 4; i++) EXPECT_EQ(H.bltpt[i], m.r.pt[i]) << "pointer " << i;
  EXPECT_EQ(H.blit_zero, m.r.zero);
  ASSERT_EQ(memcmp(g_ram + WINDOW, m.mem.data() + WINDOW, WINDOW_END - WINDOW), 0);
}

struct BlitterModel : ::testing::Test {
  // `rng` must be declared before `pool` so that it is seeded when `make_pool` runs.
  std::mt19937 rng{20261217};
  Model model;
  void SetUp() override {
    memset(&H, 0, sizeof H);
    memset(&M, 0, sizeof M);
    memset(g_ram, 0, 0x200000);
  }
  uint32_t any(uint32_t n) { return rng() % n; }
  // Fresh contents for the window, in chip memory and in the model alike: a random stretch of a pool of
  // random bytes.
  std::vector<uint8_t> pool = make_pool();
  std::vector<uint8_t> make_pool() {
    // The pool is twice the window size, so every offset below the window size leaves a full
    // window of bytes to copy.
    std::vector<uint8_t> p(2 * (WINDOW_END - WINDOW));
    for (uint8_t& b : p) b = uint8_t(rng());
    return p;
  }
  void fill_window() {
    const uint8_t* from = pool.data() + any(WINDOW_END - WINDOW);
    memcpy(g_ram + WINDOW, from, WINDOW_END - WINDOW);
    memcpy(model.mem.data() + WINDOW, from, WINDOW_END - WINDOW);
  }
  // Returns an even value from -2 × reach to 2 × reach. For example, reach 32 gives -64 to 64.
  uint16_t even_modulo(int reach) { return uint16_t(2 * (int(any(2 * reach + 1)) - reach)); }
  void run(const Regs& r, int n) {
    model.r = r;
    load(r);
    // The model and the chip start from the same registers and the same window contents.
    model.blit();
    blitter_start();
    expect_same(model, n);
  }
};

TEST_F(BlitterModel, AreaBlitsMatchTheModel) {
  for (int n = 0; n < 3000; n++) {
    fill_window();
    Regs r{};
    r.con0 = uint16_t(rng());
    r.con1 = uint16_t(rng() & ~1u);
    if (n % 4 == 0) r.con1 &= ~0x18;  // more blits without fill
    r.afwm = uint16_t(rng());
    r.alwm = uint16_t(rng());
    if (n % 3 == 0) r.afwm = r.alwm = 0xFFFF;
    for (int i = 0; i < 3; i++) r.dat[i] = uint16_t(rng());
    // Pointers start between $24000 and $2BFFE. At most 8 rows of 8 words with modulos up to 64
    // bytes moves them by about 640 bytes either way, which stays inside the window.
    for (int i = 0; i < 4; i++) r.mod[i] = even_modulo(32), r.pt[i] = 0x24000 + 2 * any(0x4000);
    r.size = uint16_t((1 + any(8)) << 6 | (1 + any(8)));
    run(r, n);
    if (HasFailure()) return;  // the first case that differs tells enough
  }
}

TEST_F(BlitterModel, LineBlitsMatchTheModel) {
  for (int n = 0; n < 3000; n++) {
    fill_window();
    Regs r{};
    r.con0 = uint16_t(rng());
    r.con1 = uint16_t(rng() | 1u);
    for (int i = 0; i < 3; i++) r.dat[i] = uint16_t(rng());
    if (n % 2) r.dat[0] = 0x8000;
    r.mod[0] = even_modulo(64);
    r.mod[1] = even_modulo(64);
    // The C modulo is 40, 80 or 120. At most 64 y steps keeps the C address within the window.
    r.mod[2] = uint16_t(40 * (1 + any(3)));
    r.mod[3] = even_modulo(64);
    r.pt[0] = uint32_t(rng()) & 0x1FFFFE;
    r.pt[1] = 0x24000 + 2 * any(0x100);
    r.pt[2] = 0x28000 + 2 * any(0x800);
    r.pt[3] = 0x2C000 + 2 * any(0x100);
    // The word count may be 0, which line mode ignores.
    r.size = uint16_t((1 + any(64)) << 6 | any(64));
    run(r, n);
    if (HasFailure()) return;  // the first case that differs tells enough
  }
}

}  // namespace
