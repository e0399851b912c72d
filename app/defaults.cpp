// User defaults kept in "<support folder>/defaults", one key=value a line.
#include "app/defaults.h"

#include <cstring>
#include <map>

#include "app/config_file.h"

namespace {
// Values read from the file or set since; the file is rewritten from this whole map, in key order.
std::map<std::string, std::string> g_saved;
// Fallbacks only, never written to the file.
std::map<std::string, bool> g_registered;
// Empty until defaults_load; while empty, set values live in memory only.
std::string g_file;
}  // namespace

void defaults_register_bool(const char* key, bool value) { g_registered[key] = value; }

bool defaults_bool(const char* key) {
  auto s = g_saved.find(key);
  // A saved value wins over the registered one, and only "1" is true: a saved "true" reads false.
  if (s != g_saved.end()) return s->second == "1";
  auto r = g_registered.find(key);
  return r != g_registered.end() && r->second;
}

void defaults_load(const char* folder) {
  g_file = std::string(folder) + "/defaults";
  std::string text;
  if (!config_read(g_file.c_str(), &text)) return;
  // A line longer than 1199 bytes splits, and its tail is parsed as a line of its own. A key that
  // appears twice keeps the later value.
  config_lines(text, 1200, [](const char* line) {
    const char* eq = strchr(line, '=');
    if (!eq) return;
    std::string value = eq + 1;
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.pop_back();
    g_saved[std::string(line, size_t(eq - line))] = value;
  });
}

std::string defaults_string(const char* key) {
  auto s = g_saved.find(key);
  return s == g_saved.end() ? std::string() : s->second;
}

void defaults_set_string(const char* key, const std::string& value) {
  // A key with '=' or a line break, or a value with a line break, would break the key=value line
  // format, so it is refused silently.
  if (strpbrk(key, "=\r\n") || value.find_first_of("\r\n") != std::string::npos) return;
  g_saved[key] = value;
  if (g_file.empty()) return;
  std::string text;
  for (const auto& [k, v] : g_saved) text += k + "=" + v + "\n";
  // A failed write is not reported; the value stays in memory.
  config_write(g_file.c_str(), text);
}

bool defaults_parse_frame(const std::string& text, int out[4]) {
  const char* p = text.c_str();
  for (int i = 0; i < 4; i++) {
    if (i > 0) {
      if (*p != ' ') return false;
      while (*p == ' ') p++;
    }
    bool neg = *p == '-';
    if (neg) p++;
    if (*p < '0' || *p > '9') return false;
    // Digits are added up only while the value stays in range, so no overflow can happen.
    long v = 0;
    for (; *p >= '0' && *p <= '9'; p++) {
      v = v * 10 + (*p - '0');
      // The check follows each digit: "100001" fails at its sixth digit, and "-100000" still
      // passes.
      if (v > 100000) return false;
    }
    out[i] = int(neg ? -v : v);
  }
  // Anything after the fourth number fails, a trailing space included: "1 2 3 4 " is refused.
  return *p == 0;
}

void defaults_clear() {
  g_saved.clear();
  g_registered.clear();
  g_file.clear();
}
