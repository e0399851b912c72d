// User defaults kept in "<support folder>/defaults", one key=value a line.
#include "app/defaults.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>

namespace {
std::map<std::string, std::string> g_saved;
std::map<std::string, bool> g_registered;
std::string g_file;
}  // namespace

void defaults_register_bool(const char* key, bool value) { g_registered[key] = value; }

bool defaults_bool(const char* key) {
  auto s = g_saved.find(key);
  if (s != g_saved.end()) return s->second == "1";
  auto r = g_registered.find(key);
  return r != g_registered.end() && r->second;
}

void defaults_load(const char* folder) {
  g_file = std::string(folder) + "/defaults";
  FILE* f = fopen(g_file.c_str(), "rb");
  if (!f) return;
  char line[1200];
  while (fgets(line, sizeof line, f)) {
    char* eq = strchr(line, '=');
    if (!eq) continue;
    size_t n = strlen(eq + 1);
    while (n > 0 && (eq[n] == '\n' || eq[n] == '\r')) eq[n--] = 0;
    g_saved[std::string(line, size_t(eq - line))] = eq + 1;
  }
  fclose(f);
}

std::string defaults_string(const char* key) {
  auto s = g_saved.find(key);
  return s == g_saved.end() ? std::string() : s->second;
}

void defaults_set_string(const char* key, const std::string& value) {
  if (strpbrk(key, "=\r\n") || value.find_first_of("\r\n") != std::string::npos) return;
  g_saved[key] = value;
  if (g_file.empty()) return;
  std::string tmp = g_file + ".tmp";
  FILE* f = fopen(tmp.c_str(), "wb");
  if (!f) return;
  for (const auto& [k, v] : g_saved) fprintf(f, "%s=%s\n", k.c_str(), v.c_str());
  bool ok = fflush(f) == 0 && !ferror(f);
  if (fclose(f) != 0 || !ok || rename(tmp.c_str(), g_file.c_str()) != 0) unlink(tmp.c_str());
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
      if (v > 100000) return false;
    }
    out[i] = int(neg ? -v : v);
  }
  return *p == 0;
}

void defaults_clear() {
  g_saved.clear();
  g_registered.clear();
  g_file.clear();
}
