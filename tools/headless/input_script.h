// Scripted input for the headless machine: one event a line, applied just before the frame it names
// (frames count from 0).
//   FRAME key CODE down|up     Amiga raw key code 0-127
//   FRAME joy BITS             bit 0 up, 1 down, 2 left, 3 right, 4 fire
//   FRAME mouse X Y BUTTONS    picture pixels; bit 0 left, bit 1 right
// Numbers are decimal, or hexadecimal with 0x or $. Blank lines and text after '#' are ignored.
#pragma once

#include <string>
#include <vector>

namespace headless {

struct InputEvent {
  enum Kind { Key, Joy, Mouse } kind = Key;
  int frame = 0;
  int a = 0, b = 0, c = 0;  // key: code, down; joy: bits; mouse: x, y, buttons
};

// Parses the text; false on the first bad line, with what is wrong with it in err and its number
// (from 1) in line.
bool parse_input(const std::string& text, std::vector<InputEvent>* out, std::string* err, int* line);
// Parses a number as the input lines and the command line write them (decimal, 0x.., $..).
bool parse_number(const std::string& s, long long* v);
// Hands the event to the machine (noxa_key, noxa_joystick, noxa_mouse).
void apply_input(const InputEvent& e);

}  // namespace headless
