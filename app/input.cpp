// Keyboard and mouse: key positions to Amiga raw key codes, the keyboard joystick, and the pointer in
// picture pixels.
#include "app/input.h"

#include <cmath>
#include <cstring>

#include "app/frame_loop.h"
#include "app/platform/platform.h"
#include "app/present/present.h"
#include "machine/noxa.h"

uint8_t g_amiga[128];
uint8_t g_sent[128];
uint8_t g_jkey[128];
int32_t g_kjoy;
int32_t g_mbuttons;
double g_last_mouse;

namespace {

struct KeyPair {
  int32_t mac;
  uint8_t raw;
};

// Mac key code of each position and the Amiga key in the same place.
// clang-format off
constexpr KeyPair kKeyMap[] = {
    // Top row
    {50, 0x00}, {18, 0x01}, {19, 0x02}, {20, 0x03}, {21, 0x04}, {23, 0x05}, {22, 0x06}, {26, 0x07},
    {28, 0x08}, {25, 0x09}, {29, 0x0A}, {27, 0x0B}, {24, 0x0C}, {42, 0x0D}, {51, 0x41},
    // Second row
    {48, 0x42}, {12, 0x10}, {13, 0x11}, {14, 0x12}, {15, 0x13}, {17, 0x14}, {16, 0x15}, {32, 0x16},
    {34, 0x17}, {31, 0x18}, {35, 0x19}, {33, 0x1A}, {30, 0x1B}, {36, 0x44},
    // Third row
    {0, 0x20}, {1, 0x21}, {2, 0x22}, {3, 0x23}, {5, 0x24}, {4, 0x25}, {38, 0x26}, {40, 0x27}, {37, 0x28},
    {41, 0x29}, {39, 0x2A},
    // Fourth row
    {10, 0x30}, {6, 0x31}, {7, 0x32}, {8, 0x33}, {9, 0x34}, {11, 0x35}, {45, 0x36}, {46, 0x37}, {43, 0x38},
    {47, 0x39}, {44, 0x3A},
    // Space, Escape, Forward Delete, cursor keys
    {49, 0x40}, {53, 0x45}, {117, 0x46}, {126, 0x4C}, {125, 0x4D}, {124, 0x4E}, {123, 0x4F},
    // Function keys; F11, Help and Home all give Help
    {122, 0x50}, {120, 0x51}, {99, 0x52}, {118, 0x53}, {96, 0x54}, {97, 0x55}, {98, 0x56}, {100, 0x57},
    {101, 0x58}, {109, 0x59}, {103, 0x5F}, {114, 0x5F}, {115, 0x5F},
    // Keypad
    {82, 0x0F}, {83, 0x1D}, {84, 0x1E}, {85, 0x1F}, {86, 0x2D}, {87, 0x2E}, {88, 0x2F}, {89, 0x3D},
    {91, 0x3E}, {92, 0x3F}, {65, 0x3C}, {76, 0x43}, {78, 0x4A}, {69, 0x5E}, {67, 0x5D}, {75, 0x5C},
    // Modifiers
    {56, 0x60}, {60, 0x61}, {57, 0x62}, {59, 0x63}, {62, 0x63}, {58, 0x64}, {61, 0x65},
};
static_assert(sizeof kKeyMap / sizeof kKeyMap[0] == 94);

// Linux hardware key code (evdev + 8) to the Mac key code of the same position; 0xFF none, as is every
// code beyond the table.
constexpr uint8_t N = 0xFF;
constexpr uint8_t kHwToMac[] = {
    /*   0 */ N,   N,   N,   N,   N,   N,   N,   N,
    /*   8 */ N,   53,  18,  19,  20,  21,  23,  22,   // -, Esc, 1..6
    /*  16 */ 26,  28,  25,  29,  27,  24,  51,  48,   // 7 8 9 0 - = Backspace Tab
    /*  24 */ 12,  13,  14,  15,  17,  16,  32,  34,   // Q W E R T Y U I
    /*  32 */ 31,  35,  33,  30,  36,  59,  0,   1,    // O P [ ] Return LCtrl A S
    /*  40 */ 2,   3,   5,   4,   38,  40,  37,  41,   // D F G H J K L ;
    /*  48 */ 39,  50,  56,  42,  6,   7,   8,   9,    // ' ` LShift \ Z X C V
    /*  56 */ 11,  45,  46,  43,  47,  44,  60,  67,   // B N M , . / RShift KP*
    /*  64 */ 58,  49,  57,  122, 120, 99,  118, 96,   // LAlt Space Caps F1..F5
    /*  72 */ 97,  98,  100, 101, 109, 71,  N,   89,   // F6..F10 NumLock(Clear) ScrollLock KP7
    /*  80 */ 91,  92,  78,  86,  87,  88,  69,  83,   // KP8 KP9 KP- KP4 KP5 KP6 KP+ KP1
    /*  88 */ 84,  85,  82,  65,  N,   N,   10,  103,  // KP2 KP3 KP0 KP. - - ISO(102nd) F11
    /*  96 */ 111, N,   N,   N,   N,   N,   N,   N,    // F12
    /* 104 */ 76,  62,  75,  105, 61,  N,   115, 126,  // KPEnter RCtrl KP/ Print RAlt - Home Up
    /* 112 */ 116, 123, 124, 119, 125, 121, 114, 117,  // PgUp Left Right End Down PgDn Insert(Help) Delete
    /* 120 */ N,   N,   N,   N,   N,   81,  N,   113,  // KP= Pause(F15)
    /* 128 */ N,   N,   N,   N,   N,   55,  54,  N,    // LSuper RSuper (Command)
    /* 136 */ N,   N,   N,   N,   N,   N,   N,   N,
    /* 144 */ N,   N,   N,   N,   N,   N,   N,   N,
    /* 152 */ N,   N,   N,   N,   N,   N,   N,   N,
    /* 160 */ N,   N,   N,   N,   N,   N,   N,   N,
    /* 168 */ N,   N,   N,   N,   N,   N,   N,   N,
    /* 176 */ N,   N,   N,   N,   N,   N,   N,   N,
    /* 184 */ N,   N,   N,   N,   N,   N,   N,   105,  // F13
    /* 192 */ 107, 113, 106, 64,  79,  80,  90,  N,    // F14 F15 F16 F17 F18 F19 F20
};
// clang-format on

constexpr const char* kRow1 = "qwertyuiop";  // from $10
constexpr const char* kRow2 = "asdfghjkl";   // from $20
constexpr const char* kRow3 = "zxcvbnm";     // from $31

// The modifier keys and their device flag bits.
constexpr struct {
  int code;
  uint32_t flag;
} kModifiers[] = {
    {56, FLAG_LEFT_SHIFT},  {60, FLAG_RIGHT_SHIFT},  {59, FLAG_LEFT_CONTROL}, {62, FLAG_RIGHT_CONTROL},
    {58, FLAG_LEFT_OPTION}, {61, FLAG_RIGHT_OPTION}, {57, FLAG_CAPS_LOCK},
};

uint8_t joy_bits_of(int code) {
  switch (code) {
    case 126:
    case 91: return JOY_UP;
    case 125:
    case 84: return JOY_DOWN;
    case 123:
    case 86: return JOY_LEFT;
    case 124:
    case 88: return JOY_RIGHT;
    case 89: return JOY_UP | JOY_LEFT;
    case 92: return JOY_UP | JOY_RIGHT;
    case 83: return JOY_DOWN | JOY_LEFT;
    case 85: return JOY_DOWN | JOY_RIGHT;
    case 59:
    case 62:
    case 76:
    case 82: return JOY_FIRE;
    default: return 0;
  }
}

void recompute_kjoy() {
  int32_t bits = 0;
  for (uint8_t b : g_jkey) bits |= b;
  g_kjoy = bits;
}

}  // namespace

void keymap_init() {
  memset(g_amiga, NO_AMIGA_KEY, sizeof g_amiga);
  for (const KeyPair& p : kKeyMap) g_amiga[p.mac] = p.raw;
}

int mac_key_from_hw(unsigned hw) {
  if (hw >= sizeof kHwToMac || kHwToMac[hw] == N) return -1;
  return kHwToMac[hw];
}

bool is_keypad(int code) {
  return code == 65 || code == 67 || code == 69 || code == 71 || code == 75 || code == 76 || code == 78 ||
         (code >= 81 && code <= 92);
}

uint8_t char_raw(uint32_t c, uint8_t fallback) {
  if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
  if (c == '/' || c == '?') return 0x3A;
  if (c < 'a' || c > 'z') return fallback;
  if (const char* p = strchr(kRow1, int(c))) return uint8_t(0x10 + (p - kRow1));
  if (const char* p = strchr(kRow2, int(c))) return uint8_t(0x20 + (p - kRow2));
  if (const char* p = strchr(kRow3, int(c))) return uint8_t(0x31 + (p - kRow3));
  return fallback;
}

void key_down(int code, uint8_t raw) {
  if (code < 0 || code > 127 || g_sent[code] != 0) return;
  g_jkey[code] = joy_bits_of(code);
  recompute_kjoy();
  if (raw != NO_AMIGA_KEY) {
    g_sent[code] = uint8_t(raw + 1);
    noxa_key(raw, 1);
  }
}

void key_down_event(int code, const uint32_t* chars, int nchars, bool repeat, uint32_t flags) {
  if (flags & FLAG_COMMAND) return;
  if (repeat || code < 0 || code > 127) return;
  uint8_t raw = g_amiga[code];
  if (!is_keypad(code) && nchars == 1) raw = char_raw(chars[0], raw);
  key_down(code, raw);
}

void key_up_event(int code) {
  if (code < 0 || code > 127) return;
  if (g_sent[code] != 0) noxa_key(g_sent[code] - 1, 0);
  g_sent[code] = 0;
  g_jkey[code] = 0;
  recompute_kjoy();
}

void flags_changed(uint32_t flags) {
  for (const auto& m : kModifiers) {
    if (flags & m.flag)
      key_down(m.code, g_amiga[m.code]);
    else
      key_up_event(m.code);
  }
}

void mouse_at(double px, double py) {
  g_last_mouse = double(plat_clock_ns()) / 1e9;
  const PresentLayout& l = g_layout;
  if (l.out_w < 1 || l.out_h < 1 || !g_booted) return;
  double x = std::floor(double(l.src_w) * (px - l.x_off) / l.out_w);
  double y = std::floor(double(l.src_h) * (py - l.y_off) / l.out_h);
  // Far outside the picture the position only needs to stay far outside: keep it within int.
  x = std::fmax(-1e9, std::fmin(1e9, x));
  y = std::fmax(-1e9, std::fmin(1e9, y));
  noxa_mouse(int(x), int(y), g_mbuttons);
}

void mouse_button(int button, bool down, double px, double py) {
  int32_t bit = button == 0 ? 1 : 2;
  if (down)
    g_mbuttons |= bit;
  else
    g_mbuttons &= ~bit;
  mouse_at(px, py);
}

void input_drop_all() {
  memset(g_sent, 0, sizeof g_sent);
  memset(g_jkey, 0, sizeof g_jkey);
  g_kjoy = 0;
  g_mbuttons = 0;
  if (g_booted) {
    noxa_keys_release();
    noxa_joystick(0);
  }
}
