// Scripted input: parsing and applying.
#include "tools/headless/input_script.h"

#include <cstdlib>
#include <sstream>

#include "machine/noxa.h"

namespace headless {

// Accepts an optional '-', then an optional '$' or 0x/0X prefix for hexadecimal. For example,
// "-$10" becomes -16.
bool parse_number(const std::string& s, long long* v) {
  if (s.empty()) return false;
  std::string digits = s;
  int base = 10;
  bool negative = false;
  if (digits[0] == '-') {
    negative = true;
    digits.erase(0, 1);
  }
  if (!digits.empty() && digits[0] == '$') {
    digits.erase(0, 1);
    base = 16;
  } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.erase(0, 2);
    base = 16;
  }
  // At most 12 digits keeps even 12 hex digits ($FFFFFFFFFFFF) well inside long long.
  if (digits.empty() || digits.size() > 12) return false;
  char* end = nullptr;
  long long r = strtoll(digits.c_str(), &end, base);
  // Rejects a second sign after the prefix, such as "--5" or "$-5", which strtoll would otherwise
  // accept.
  if (*end != 0 || digits[0] == '-' || digits[0] == '+') return false;
  *v = negative ? -r : r;
  return true;
}

// Lines are numbered from 1 by n, and fail() reports the current n. Events are appended in file
// order; main stable-sorts them by frame afterwards.
bool parse_input(const std::string& text, std::vector<InputEvent>* out, std::string* err, int* bad_line) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  auto fail = [&](const std::string& why) {
    if (err) *err = why;
    if (bad_line) *bad_line = n;
    return false;
  };
  while (std::getline(in, line)) {
    n++;
    // The '#' comment is cut before the words are split, so a comment can follow an event on the
    // same line.
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    InputEvent e;
    long long frame = 0;
    // Frame is range-checked as long long before narrowing to int.
    if (!parse_number(w[0], &frame) || frame < 0 || frame > 100000000) return fail("bad frame number");
    e.frame = int(frame);
    if (w.size() < 2) return fail("missing event");
    long long a = 0, b = 0, c = 0;
    if (w[1] == "key") {
      if (w.size() != 4) return fail("expected: FRAME key CODE down|up");
      if (!parse_number(w[2], &a) || a < 0 || a > 127) return fail("key code must be 0-127");
      if (w[3] != "down" && w[3] != "up") return fail("expected down or up");
      e.kind = InputEvent::Key;
      e.a = int(a);
      // b is 1 for down and 0 for up.
      e.b = w[3] == "down";
    } else if (w[1] == "joy") {
      if (w.size() != 3) return fail("expected: FRAME joy BITS");
      if (!parse_number(w[2], &a) || a < 0 || a > 31) return fail("joystick bits must be 0-31");
      e.kind = InputEvent::Joy;
      e.a = int(a);
    } else if (w[1] == "mouse") {
      if (w.size() != 5) return fail("expected: FRAME mouse X Y BUTTONS");
      if (!parse_number(w[2], &a) || !parse_number(w[3], &b) || a < -100000 || a > 100000 || b < -100000 ||
          b > 100000)
        return fail("bad mouse position");
      if (!parse_number(w[4], &c) || c < 0 || c > 3) return fail("mouse buttons must be 0-3");
      e.kind = InputEvent::Mouse;
      e.a = int(a);
      e.b = int(b);
      e.c = int(c);
    } else {
      return fail("unknown event \"" + w[1] + "\"");
    }
    out->push_back(e);
  }
  return true;
}

// Only the three Kind values exist, so every parsed event reaches exactly one machine call.
void apply_input(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Key: noxa_key(e.a, e.b); break;
    case InputEvent::Joy: noxa_joystick(JoyBits(e.a)); break;
    case InputEvent::Mouse: noxa_mouse(e.a, e.b, e.c); break;
  }
}

}  // namespace headless
