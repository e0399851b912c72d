// Keyboard and mouse input into the real machine: hardware key codes through the Mac key positions to
// Amiga raw key codes, typed letters, modifiers, the keyboard joystick, and the mouse in picture pixels.
#include "app/input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/frame_loop.h"
#include "app/launch.h"
#include "app/present/present.h"
#include "chips/hw.h"
#include "machine/noxa.h"
#include "machine/runtime.h"
#include "tests/app/booted_app.h"
#include "tests/app/fake_platform.h"
#include "tests/app/test_util.h"

namespace {

bool held(int raw) { return (g_keymatrix[raw / 8] >> (raw & 7)) & 1; }

int held_count() {
  int n = 0;
  for (int r = 0; r < 128; r++) n += held(r);
  return n;
}

struct Input : BootedApp {
  void SetUp() override {
    BootedApp::SetUp();
    input_drop_all();
  }
  // Presses the key at a hardware code, typing text (UTF-32, may be empty), with the given flags.
  void press(unsigned hw, std::u32string text = U"", uint32_t flags = 0, bool repeat = false) {
    key_down_event(mac_key_from_hw(hw), reinterpret_cast<const uint32_t*>(text.data()), int(text.size()),
                   repeat, flags);
  }
  void release(unsigned hw) { key_up_event(mac_key_from_hw(hw)); }
};

struct HwCase {
  unsigned hw;         // Linux hardware key code (evdev + 8)
  const char32_t* us;  // what the key types on a US keyboard (without Shift)
  int raw;             // the Amiga raw key code
};

// The full keyboard, row by row, as a US keyboard types it.
const HwCase kRows[] = {
    // Top row: ` 1 2 3 4 5 6 7 8 9 0 - = \ Backspace
    {49, U"`", 0x00},
    {10, U"1", 0x01},
    {11, U"2", 0x02},
    {12, U"3", 0x03},
    {13, U"4", 0x04},
    {14, U"5", 0x05},
    {15, U"6", 0x06},
    {16, U"7", 0x07},
    {17, U"8", 0x08},
    {18, U"9", 0x09},
    {19, U"0", 0x0A},
    {20, U"-", 0x0B},
    {21, U"=", 0x0C},
    {51, U"\\", 0x0D},
    {22, U"\b", 0x41},
    // Second row: Tab Q W E R T Y U I O P [ ] Return
    {23, U"\t", 0x42},
    {24, U"q", 0x10},
    {25, U"w", 0x11},
    {26, U"e", 0x12},
    {27, U"r", 0x13},
    {28, U"t", 0x14},
    {29, U"y", 0x15},
    {30, U"u", 0x16},
    {31, U"i", 0x17},
    {32, U"o", 0x18},
    {33, U"p", 0x19},
    {34, U"[", 0x1A},
    {35, U"]", 0x1B},
    {36, U"\r", 0x44},
    // Third row: A S D F G H J K L ; '
    {38, U"a", 0x20},
    {39, U"s", 0x21},
    {40, U"d", 0x22},
    {41, U"f", 0x23},
    {42, U"g", 0x24},
    {43, U"h", 0x25},
    {44, U"j", 0x26},
    {45, U"k", 0x27},
    {46, U"l", 0x28},
    {47, U";", 0x29},
    {48, U"'", 0x2A},
    // Fourth row: the ISO key left of Z, Z X C V B N M , . /
    {94, U"<", 0x30},
    {52, U"z", 0x31},
    {53, U"x", 0x32},
    {54, U"c", 0x33},
    {55, U"v", 0x34},
    {56, U"b", 0x35},
    {57, U"n", 0x36},
    {58, U"m", 0x37},
    {59, U",", 0x38},
    {60, U".", 0x39},
    {61, U"/", 0x3A},
    // Space, Escape, Delete, the cursor keys
    {65, U" ", 0x40},
    {9, U"\x1b", 0x45},
    {119, U"\x7f", 0x46},
    {111, U"", 0x4C},
    {116, U"", 0x4D},
    {114, U"", 0x4E},
    {113, U"", 0x4F},
    // F1-F10, F11, Insert (where Help sits) and Home give Help
    {67, U"", 0x50},
    {68, U"", 0x51},
    {69, U"", 0x52},
    {70, U"", 0x53},
    {71, U"", 0x54},
    {72, U"", 0x55},
    {73, U"", 0x56},
    {74, U"", 0x57},
    {75, U"", 0x58},
    {76, U"", 0x59},
    {95, U"", 0x5F},
    {118, U"", 0x5F},
    {110, U"", 0x5F},
    // Keypad: 0-9 . Enter - + * /
    {90, U"0", 0x0F},
    {87, U"1", 0x1D},
    {88, U"2", 0x1E},
    {89, U"3", 0x1F},
    {83, U"4", 0x2D},
    {84, U"5", 0x2E},
    {85, U"6", 0x2F},
    {79, U"7", 0x3D},
    {80, U"8", 0x3E},
    {81, U"9", 0x3F},
    {91, U".", 0x3C},
    {104, U"\r", 0x43},
    {82, U"-", 0x4A},
    {86, U"+", 0x5E},
    {63, U"*", 0x5D},
    {106, U"/", 0x5C},
};

TEST_F(Input, TheWholeKeyboardRowByRow) {
  for (const HwCase& c : kRows) {
    press(c.hw, c.us);
    EXPECT_TRUE(held(c.raw)) << "hw " << c.hw;
    EXPECT_EQ(held_count(), 1) << "hw " << c.hw;
    release(c.hw);
    EXPECT_EQ(held_count(), 0) << "hw " << c.hw;
    // The same by position alone, with nothing typed.
    press(c.hw);
    EXPECT_TRUE(held(c.raw)) << "hw " << c.hw;
    release(c.hw);
  }
}

TEST_F(Input, KeysWithoutAnAmigaKeySendNothing) {
  for (unsigned hw : {96u /* F12 */, 77u /* Num Lock: the keypad's Clear */, 125u /* keypad = */, 133u, 134u,
                      112u /* Page Up */, 115u /* End */, 200u, 300u, 0u}) {
    press(hw);
    EXPECT_EQ(held_count(), 0) << hw;
    release(hw);
  }
}

TEST_F(Input, TheSuperKeysAreTheCommandKeys) {
  EXPECT_EQ(mac_key_from_hw(133), 55);
  EXPECT_EQ(mac_key_from_hw(134), 54);
}

TEST_F(Input, LettersFollowTheLayout) {
  struct Case {
    unsigned hw;
    const char32_t* typed;
    int raw;
  } cases[] = {
      {24, U"a", 0x20},                                           // AZERTY: the key in the place of Q types a
      {38, U"q", 0x10},                                           // ... and the key in the place of A types q
      {25, U"z", 0x31},      {52, U"w", 0x11}, {47, U"m", 0x37},  // AZERTY's M sits where US has ";"
      {58, U",", 0x37},  // and the key in the place of M types ",": a punctuation key keeps its place
      {29, U"z", 0x31},  // QWERTZ: the key in the place of Y types z
      {52, U"y", 0x15},      {10, U"&", 0x01},  // a digit key keeps its place whatever it types
      {16, U"/", 0x3A},                         // German Shift+7 types "/"
      {61, U"?", 0x3A},                         // US Shift with the "/" key
      {24, U"A", 0x20},                         // upper case folds
      {24, U"\u00e9", 0x10},                    // a letter beyond a-z keeps the position
      {80, U"k", 0x3E},                         // the keypad never goes through the typed character
  };
  for (const auto& c : cases) {
    press(c.hw, c.typed);
    EXPECT_TRUE(held(c.raw)) << "hw " << c.hw;
    EXPECT_EQ(held_count(), 1) << "hw " << c.hw;
    release(c.hw);
    EXPECT_EQ(held_count(), 0);
  }
}

TEST_F(Input, TwoCharactersKeepThePosition) {
  press(24, U"ab");
  EXPECT_TRUE(held(0x10));
}

TEST_F(Input, TheReleaseIsTheCodeSentAtThePress) {
  press(24, U"a");  // sent $20
  EXPECT_TRUE(held(0x20));
  release(24);
  EXPECT_EQ(held_count(), 0);
}

TEST_F(Input, AnAutoRepeatSendsNothingNew) {
  press(38, U"a");
  release(38);
  press(38, U"a", 0, true);
  EXPECT_EQ(held_count(), 0);
  press(38, U"a");
  press(24, U"q", 0, true);  // a repeat of another key
  EXPECT_EQ(held_count(), 1);
}

TEST_F(Input, CommandCombinationsNeverReachTheGame) {
  press(24, U"q", FLAG_COMMAND);
  EXPECT_EQ(held_count(), 0);
  // A key held before Command went down is still released.
  press(38, U"a");
  press(24, U"q", FLAG_COMMAND);
  release(38);
  EXPECT_EQ(held_count(), 0);
}

TEST_F(Input, TheKeyboardJoystick) {
  struct Case {
    std::vector<unsigned> hw;
    int bits;
  } cases[] = {
      {{111}, JOY_UP},
      {{116}, JOY_DOWN},
      {{113}, JOY_LEFT},
      {{114}, JOY_RIGHT},
      {{80}, JOY_UP},
      {{88}, JOY_DOWN},
      {{83}, JOY_LEFT},
      {{85}, JOY_RIGHT},
      {{79}, JOY_UP | JOY_LEFT},
      {{81}, JOY_UP | JOY_RIGHT},
      {{87}, JOY_DOWN | JOY_LEFT},
      {{89}, JOY_DOWN | JOY_RIGHT},
      {{104}, JOY_FIRE},
      {{90}, JOY_FIRE},
      {{84}, 0},
      {{113, 111}, JOY_LEFT | JOY_UP},
      {{38}, 0},
  };
  for (const auto& c : cases) {
    for (unsigned hw : c.hw) press(hw);
    EXPECT_EQ(g_kjoy, c.bits);
    for (unsigned hw : c.hw) release(hw);
    EXPECT_EQ(g_kjoy, 0);
  }
}

TEST_F(Input, ReleasingOneDirectionLeavesTheOther) {
  press(113);  // Left
  press(111);  // Up
  release(113);
  EXPECT_EQ(g_kjoy, JOY_UP);
  press(79);  // keypad 7: up and left
  release(79);
  EXPECT_EQ(g_kjoy, JOY_UP);  // Up is still held
  EXPECT_TRUE(held(0x4C));
  EXPECT_FALSE(held(0x3D));
}

TEST_F(Input, TheJoystickReachesTheMachineWithTheNextFrame) {
  press(113);
  press(90);  // keypad 0: fire
  g_pjoy = JOY_DOWN;
  noxa_joystick(JoyBits(g_pjoy | g_kjoy));
  EXPECT_EQ(H.joy_fire, 1);
  // left and down: left << 9 | (up ^ left) << 8 | (down ^ right)
  EXPECT_EQ(H.joy1dat, 0x0301);
}

TEST_F(Input, ModifiersAreHeldWhileTheirFlagIsSet) {
  struct Case {
    uint32_t flags;
    std::vector<int> raws;
  } cases[] = {
      {FLAG_LEFT_SHIFT, {0x60}},    {FLAG_RIGHT_SHIFT, {0x61}},
      {FLAG_CAPS_LOCK, {0x62}},     {FLAG_LEFT_CONTROL, {0x63}},
      {FLAG_RIGHT_CONTROL, {0x63}}, {FLAG_LEFT_OPTION, {0x64}},
      {FLAG_RIGHT_OPTION, {0x65}},  {FLAG_LEFT_SHIFT | FLAG_LEFT_OPTION, {0x60, 0x64}},
      {FLAG_COMMAND, {}},
  };
  for (const auto& c : cases) {
    flags_changed(c.flags);
    EXPECT_EQ(held_count(), int(c.raws.size())) << c.flags;
    for (int r : c.raws) EXPECT_TRUE(held(r)) << c.flags;
    flags_changed(0);
    EXPECT_EQ(held_count(), 0);
  }
}

TEST_F(Input, BothControlKeysGiveOneCodeAndFireStaysWhileEitherIsHeld) {
  flags_changed(FLAG_LEFT_CONTROL);
  flags_changed(FLAG_LEFT_CONTROL | FLAG_RIGHT_CONTROL);
  EXPECT_TRUE(held(0x63));
  EXPECT_EQ(g_kjoy, JOY_FIRE);
  flags_changed(FLAG_RIGHT_CONTROL);
  EXPECT_FALSE(held(0x63));  // the release of one clears $63
  EXPECT_EQ(g_kjoy, JOY_FIRE);
  flags_changed(0);
  EXPECT_EQ(g_kjoy, 0);
}

TEST_F(Input, CapsLockIsHeldWhileTheLockIsOn) {
  flags_changed(FLAG_CAPS_LOCK);
  flags_changed(FLAG_CAPS_LOCK | FLAG_LEFT_SHIFT);
  flags_changed(FLAG_CAPS_LOCK);
  EXPECT_TRUE(held(0x62));
  EXPECT_FALSE(held(0x60));
  flags_changed(0);
  EXPECT_FALSE(held(0x62));
}

TEST_F(Input, DroppingAllInputReleasesEverything) {
  press(38, U"a");
  press(113);
  flags_changed(FLAG_LEFT_SHIFT);
  g_mbuttons = 3;
  noxa_joystick(JoyBits(g_kjoy));
  input_drop_all();
  EXPECT_EQ(held_count(), 0);
  EXPECT_EQ(g_kjoy, 0);
  EXPECT_EQ(g_mbuttons, 0);
  EXPECT_EQ(H.joy1dat, 0);
  // The keys are forgotten: releasing them later sends nothing, pressing again works.
  release(38);
  press(38, U"a");
  EXPECT_TRUE(held(0x20));
}

// ---- Mouse ----

struct MouseCase {
  int dst_w, dst_h, fit, aspect;
  double px, py;  // device pixels from the top left of the drawing area
  int x, y;
};

TEST_F(Input, TheMouseInPicturePixels) {
  const MouseCase cases[] = {
      {1040, 600, 0, 0, 40, 0, 0, 0},   // 3x with a margin of 40 at the left
      {1040, 600, 0, 0, 39, 0, -1, 0},  // one device pixel into the margin
      {1040, 600, 0, 0, 42.9, 2.9, 0, 0},
      {1040, 600, 0, 0, 43, 3, 1, 1},
      {1040, 600, 0, 0, 999, 599, 319, 199},
      {1040, 600, 0, 0, 1000, 600, 320, 200},  // beyond the picture: sent as it is
      {1920, 1080, 0, 0, 160, 40, 0, 0},       // 1600 x 1000 at (160, 40)
      {1920, 1080, 0, 0, 1759, 1039, 319, 199},
      {1920, 1080, 1, 1, 240, 0, 0, 0},  // fit with the 4:3 shape: 1440 x 1080 at (240, 0)
      {1920, 1080, 1, 1, 1679, 1079, 319, 199},
      {1920, 1080, 1, 1, 244.5, 5.5, 1, 1},  // 4.5 device pixels a column, 5.4 a row
      {1920, 1080, 1, 1, 0, 0, -54, 0},
      {300, 180, 0, 0, 6, 0, 0, 0},          // too narrow: fit, 288 x 180 at (6, 0)
      {300, 180, 0, 0, 293, 179, 318, 198},  // 0.9 a device pixel
      {300, 180, 0, 0, 293.5, 179.5, 319, 199},
  };
  for (const MouseCase& c : cases) {
    present_layout(&g_layout, c.dst_w, c.dst_h, 320, 200, c.fit, c.aspect);
    mouse_at(c.px, c.py);
    EXPECT_EQ(H.mouse_x, c.x) << c.dst_w << " " << c.px;
    EXPECT_EQ(H.mouse_y, c.y) << c.dst_h << " " << c.py;
  }
}

TEST_F(Input, ButtonsAndTheLastMouseTime) {
  present_layout(&g_layout, 640, 400, 320, 200, 0, 0);
  fake::clock_ns = 7500000000;
  mouse_button(0, true, 20, 10);
  EXPECT_EQ(H.mouse_buttons, 1);
  EXPECT_EQ(H.mouse_x, 10);
  EXPECT_EQ(H.mouse_y, 5);
  EXPECT_DOUBLE_EQ(g_last_mouse, 7.5);
  mouse_button(1, true, 20, 10);
  EXPECT_EQ(H.mouse_buttons, 3);
  mouse_button(0, false, 20, 10);
  EXPECT_EQ(H.mouse_buttons, 2);
  mouse_button(1, false, 20, 10);
  EXPECT_EQ(H.mouse_buttons, 0);
}

TEST_F(Input, BeforeAPictureOrTheBootOnlyTheTimeChanges) {
  g_layout = PresentLayout{};
  fake::clock_ns = 3000000000;
  H.mouse_x = 77;
  mouse_at(100, 100);
  EXPECT_EQ(H.mouse_x, 77);
  EXPECT_DOUBLE_EQ(g_last_mouse, 3.0);
  present_layout(&g_layout, 640, 400, 320, 200, 0, 0);
  g_booted = false;
  mouse_at(100, 100);
  EXPECT_EQ(H.mouse_x, 77);
}

}  // namespace
