// Modal alerts counted in g_pause, so that the frame timer stands still while one is up. Every alert's
// text also goes to the standard error stream, for a user who started the program from a terminal.
#include "app/alerts.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/platform/platform.h"

int32_t g_pause;

std::string stderr_lines(const char* text) {
  std::string out;
  const size_t name_len = strlen(PRODUCT_NAME);
  for (const char* p = text; *p;) {
    const char* end = strchr(p, '\n');
    size_t len = end ? size_t(end - p) : strlen(p);
    std::string line(p, len);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) {
      // A text that begins with the program's name ("Vorkane Noxa 64bit needs ...") names it already.
      bool named = line.compare(0, name_len, PRODUCT_NAME) == 0 &&
                   (line.size() == name_len || line[name_len] == ' ' || line[name_len] == ':');
      if (!named) out += std::string(PRODUCT_NAME) + ": ";
      out += line + "\n";
    }
    p += end ? len + 1 : len;
  }
  return out;
}

size_t register_dump_at(const char* text) {
  const std::string t = text;
  const size_t at = t.rfind("\n\nPC=$");
  if (at == std::string::npos) return t.size();
  size_t p = at + 6;
  auto hex = [&] {
    const size_t from = p;
    while (p < t.size() && isxdigit(static_cast<unsigned char>(t[p]))) p++;
    return p > from;
  };
  auto text_is = [&](const char* s) {
    const size_t n = strlen(s);
    if (t.compare(p, n, s) != 0) return false;
    p += n;
    return true;
  };
  bool whole = hex() && text_is(" SR=$") && hex();
  for (const char* row : {"\nD0-D7", "\nA0-A7"}) {
    whole = whole && text_is(row);
    for (int i = 0; i < 8 && whole; i++) whole = text_is(" ") && hex();
  }
  return whole && p == t.size() ? at : t.size();
}

static void log_alert(const char* text) {
  std::string lines = stderr_lines(text);
  fputs(lines.c_str(), stderr);
  fflush(stderr);
}

void message(const char* text, int style) {
  log_alert(text);
  g_pause++;
  plat_alert(style, PRODUCT_NAME, text, "OK", nullptr);
  g_pause--;
}

int message_ask(int style, const char* text, const char* button1, const char* button2) {
  log_alert(text);
  g_pause++;
  int answer = plat_alert(style, PRODUCT_NAME, text, button1, button2);
  g_pause--;
  return answer;
}
