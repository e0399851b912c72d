// Keyboard and mouse input for the machine. Keys map to Amiga raw key codes by their position on the
// keyboard, named here by the Mac virtual key code of that position (the platform layer turns its own
// hardware key codes into these, so one table serves); only a key that types a letter, "/" or "?" follows
// the character it types, so that the game's letter keys work with any keyboard layout.
#pragma once

#include <cstdint>

constexpr uint8_t NO_AMIGA_KEY = 0xFF;

// Device flag bits of the modifier keys, and the Command (Super) flag.
enum : uint32_t {
  FLAG_LEFT_CONTROL = 0x0001,
  FLAG_LEFT_SHIFT = 0x0002,
  FLAG_RIGHT_SHIFT = 0x0004,
  FLAG_LEFT_OPTION = 0x0020,
  FLAG_RIGHT_OPTION = 0x0040,
  FLAG_RIGHT_CONTROL = 0x2000,
  FLAG_CAPS_LOCK = 0x10000,
  FLAG_COMMAND = 0x100000,
};

extern uint8_t g_amiga[128];  // raw code for each Mac key code; $FF none
extern uint8_t g_sent[128];   // raw code sent at press plus 1; 0 while not held
extern uint8_t g_jkey[128];   // JoyBits the key gives while held
// The keyboard joystick: the OR of the JoyBits of every held key.
extern int32_t g_kjoy;
// Mouse buttons held: bit 0 left, bit 1 right.
extern int32_t g_mbuttons;
// Media-clock time (seconds) of the last mouse event.
extern double g_last_mouse;

// Fills g_amiga from the key map.
void keymap_init();
// The Mac key code of a Linux hardware key code (evdev code + 8); -1 for a key the table does not know.
int mac_key_from_hw(unsigned hw);
// The raw code of a typed character: $3A for "/" and "?", the keyboard-row code of a letter (either
// case), else fallback.
uint8_t char_raw(uint32_t c, uint8_t fallback);
// True for the keypad keys, which never go through the typed character.
bool is_keypad(int code);

// Key handlers. chars is the text typed ignoring modifiers other than Shift (UTF-32, its length nchars).
void key_down_event(int code, const uint32_t* chars, int nchars, bool repeat, uint32_t flags);
void key_up_event(int code);
void flags_changed(uint32_t flags);
void key_down(int code, uint8_t raw);

// The pointer at (px, py) device pixels from the top left of the drawing area.
void mouse_at(double px, double py);
void mouse_button(int button, bool down, double px, double py);  // button 0 left, 1 right

// Forgets every held key and button and, once booted, releases them in the machine.
void input_drop_all();
