// The input readers through the machine's own input path: keys from noxa_key through keyboard.device's
// read-matrix request, the joystick from noxa_joystick through JOY1DAT and CIA-A, the mouse from
// noxa_mouse through the game screen's words, CIA-A and the JOY0DAT counters.
#include <gtest/gtest.h>

#include <vector>

#include "game/addresses.h"
#include "machine/noxa.h"
#include "tests/game/started.h"

namespace {

struct KeyStep {
  std::vector<int> down, up;  // raw key codes pressed and released before the read
  uint32_t key;               // the key code the reader answers
  uint32_t qualifiers;
};

// Each row follows from the one before: the matrix the reader saw last decides what is new. Key codes
// from the game's key map: raw $20 'a', $21 's', $10 'q', $35 'b', $45 Esc, $4C cursor up, $50 F1; raw
// $0E has no code.
const KeyStep kKeySteps[] = {
    {{0x20}, {}, 0x61, 0},                       // a key held when reading starts is reported
    {{}, {}, 0x61, 0},                           // and again while it is held
    {{0x21}, {}, 0x73, 0},                       // the lowest newly pressed bit of the first changed byte
    {{}, {0x21}, 0x61, 0},                       // a byte that only lost keys: cleared and read again
    {{}, {0x20}, 0, 0},                          // nothing held
    {{0x35, 0x10}, {}, 0x71, 0},                 // two new keys: the first changed byte wins (raw $10 < $35)
    {{}, {0x10}, 0x62, 0},                       // the other one, still held
    {{0x0E}, {}, 0, 0},                          // a raw key without a code
    {{}, {0x0E, 0x35}, 0, 0},                    //
    {{0x60}, {}, 0, 0x02},                       // left Shift alone gives no key
    {{0x61, 0x63}, {}, 0, 0x07},                 // right Shift, Ctrl
    {{0x45}, {}, 0x1B, 0x07},                    // qualifiers change no code
    {{0x64}, {0x60, 0x61, 0x63}, 0x1B, 0x08},    // only qualifiers changed: the key stays
    {{0x65, 0x62, 0x66, 0x67}, {}, 0x1B, 0x18},  // either Alt, Caps Lock; the Amiga keys count for nothing
    {{}, {0x45, 0x64, 0x65, 0x62, 0x66, 0x67}, 0, 0},
    {{0x4C}, {}, 0xC8, 0},
    {{0x50}, {}, 0xBB, 0},
    {{}, {0x4C, 0x50}, 0, 0},
};

TEST(KeyReader, ReportsTheKeyHeldNowThroughTheKeyMap) {
  Started s;
  fx::Headless& m = s.m;
  int row = 0;
  for (const KeyStep& step : kKeySteps) {
    SCOPED_TRACE(row++);
    for (int k : step.down) noxa_key(k, 1);
    for (int k : step.up) noxa_key(k, 0);
    fx::Regs r;
    r.d[1] = 0x11111111;
    r.d[4] = 0x44444444;
    r.a[0] = 0x00123456;
    ASSERT_EQ(m.call(addr::R_041310, r).end, fx::CallEnd::Returned) << m.error();
    EXPECT_EQ(M.D[0] & 0xFFFF, step.key);
    EXPECT_EQ(m.rb(addr::g_key), step.key);
    EXPECT_EQ(m.rb(addr::g_key_qualifiers), step.qualifiers);
    EXPECT_EQ(M.D[1], 0x11111111u);
    EXPECT_EQ(M.D[4], 0x44444444u);
    EXPECT_EQ(M.A[0], 0x00123456u);
    // The matrix as seen now: bytes 0-12 from the keys held, 13-15 zero.
    uint8_t want[16] = {};
    for (int c = 0; c < 104; c++)
      if (g_keymatrix[c / 8] >> (c % 8) & 1) want[c / 8] |= uint8_t(1 << (c % 8));
    EXPECT_EQ(m.read(addr::g_kbd_matrix_prev, 16), fx::Bytes(want, want + 16));
  }
}

// The qualifier reader alone (KEYMODS) refreshes the matrix and the qualifiers and leaves the key reader's
// state alone.
TEST(KeyReader, TheQualifierReaderLeavesTheKeyStateAlone) {
  Started s;
  fx::Headless& m = s.m;
  noxa_key(0x20, 1);
  ASSERT_EQ(m.call(addr::R_041310, {}).end, fx::CallEnd::Returned);
  noxa_key(0x20, 0);
  noxa_key(0x63, 1);
  fx::Regs r;
  r.a[0] = 0x1234;
  r.a[1] = 0x5678;
  ASSERT_EQ(m.call(addr::R_0413d4, r).end, fx::CallEnd::Returned);
  EXPECT_EQ(M.D[0] & 0xFFFF, 0x0004u);  // Ctrl
  EXPECT_EQ(M.A[0], 0x1234u);
  EXPECT_EQ(M.A[1], 0x5678u);
  EXPECT_EQ(m.rb(addr::g_kbd_matrix + 4), 0u);
  EXPECT_EQ(m.rb(addr::g_kbd_matrix + 12), 0x08u);
  EXPECT_EQ(m.rb(addr::g_kbd_matrix_prev + 4), 0x01u);
  EXPECT_EQ(m.rb(addr::g_key), 0x61u);
}

TEST(Joystick, DecodesTheSecondPortWhateverPortIsNamed) {
  struct Case {
    unsigned bits;  // JOY_ bits handed to noxa_joystick
    uint32_t byte;  // bit 0 up, 1 down, 2 left, 3 right, 7 fire
  };
  const Case cases[] = {{0, 0},
                        {JOY_UP, 0x01},
                        {JOY_DOWN, 0x02},
                        {JOY_LEFT, 0x04},
                        {JOY_RIGHT, 0x08},
                        {JOY_FIRE, 0x80},
                        {JOY_UP | JOY_LEFT, 0x05},
                        {JOY_DOWN | JOY_RIGHT, 0x0A},
                        {JOY_UP | JOY_RIGHT | JOY_FIRE, 0x89},
                        {JOY_DOWN | JOY_LEFT | JOY_FIRE, 0x86}};
  Started s;
  for (const Case& c : cases) {
    noxa_joystick(c.bits);
    for (uint32_t port = 0; port < 4; port++) {
      fx::Regs r;
      r.d[0] = 0xABCD0000 | port;
      r.d[1] = 0x11112222;
      r.d[2] = 0x33334444;
      ASSERT_EQ(s.m.call(addr::R_041456, r).end, fx::CallEnd::Returned);
      EXPECT_EQ(M.D[0], 0xABCD0000u | c.byte) << c.bits << " port " << port;
      EXPECT_EQ(M.D[1], 0x11112222u);
      EXPECT_EQ(M.D[2], 0x33334444u);
    }
  }
}

// The mouse position comes from the game screen's words, which the OS emulation writes at every frame
// end; the left button from CIA-A port A bit 6. Port A bit 5 always reads 1, so button bit 1 stays clear.
TEST(Mouse, PositionFromTheScreenButtonsFromCiaA) {
  struct Case {
    int x, y, buttons;
    uint32_t d2;
  };
  const Case cases[] = {{0, 0, 0, 0}, {123, 45, 1, 1}, {319, 199, 2, 0}, {7, 190, 3, 1}};
  Started s;
  for (const Case& c : cases) {
    noxa_mouse(c.x, c.y, c.buttons);
    trace::call(addr::R_041144, {}, {}, 142102);  // a frame passes while no key comes
    fx::Regs r;
    r.d[0] = 0x11110000;
    r.d[1] = 0x22220000;
    r.d[2] = 0x33330000;
    r.a[0] = 0xABCDE;
    ASSERT_EQ(s.m.call(addr::R_0412a6, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(M.D[0], 0x11110000u | uint32_t(c.x));
    EXPECT_EQ(M.D[1], 0x22220000u | uint32_t(c.y));
    EXPECT_EQ(M.D[2], 0x33330000u | c.d2);
    EXPECT_EQ(M.A[0], 0xABCDEu);
  }
}

// The counter reader sums the signed 8-bit changes of JOY0DAT's two counters.
TEST(Mouse, TheCounterReaderSumsSignedChanges) {
  struct Case {
    int x, y;        // the host's pointer position
    int16_t sx, sy;  // the sums afterwards
  };
  const Case cases[] = {
      {10, -5, 10, -5},
      {50, 20, 50, 20},
      {250, 20, -6, 20},     // +200 on the counter reads as -56
      {250, 150, -6, -106},  // +130 reads as -126
  };
  Booted b;
  for (const Case& c : cases) {
    noxa_mouse(c.x, c.y, 0);
    fx::Regs r;
    r.d[0] = 0x12345678;
    r.d[1] = 0x9ABCDEF0;
    ASSERT_EQ(b.m.call(addr::R_0412de, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(int16_t(b.m.rw(addr::g_mouse_x)), c.sx) << c.x;
    EXPECT_EQ(int16_t(b.m.rw(addr::g_mouse_y)), c.sy) << c.y;
    EXPECT_EQ(M.D[0], 0x12345678u);
    EXPECT_EQ(M.D[1], 0x9ABCDEF0u);
  }
}

}  // namespace
