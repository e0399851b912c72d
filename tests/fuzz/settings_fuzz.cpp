// Fuzzing the settings file's reader: any text reads into a sound record, and a record written out reads
// back as itself. Also the saved window frame's parser.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/defaults.h"
#include "app/settings.h"

namespace {
bool is_flag(int32_t v) { return v == 0 || v == 1; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  AppSettings cfg;
  memset(&cfg, 0, sizeof cfg);
  settings_parse(text, &cfg);
  if (strnlen(cfg.data, sizeof cfg.data) >= sizeof cfg.data) abort();
  if (!is_flag(cfg.fullscreen) || !is_flag(cfg.fit) || !is_flag(cfg.aspect) || !is_flag(cfg.crt)) abort();

  // What is written reads back the same (a folder with a line break is written empty).
  AppSettings back;
  memset(&back, 0, sizeof back);
  settings_parse(settings_text(cfg, cfg.fullscreen, -1, -1), &back);
  const char* expect = strpbrk(cfg.data, "\r\n") ? "" : cfg.data;
  if (strcmp(back.data, expect) != 0 || back.fullscreen != cfg.fullscreen || back.fit != cfg.fit ||
      back.aspect != cfg.aspect || back.crt != cfg.crt)
    abort();

  int frame[4];
  if (defaults_parse_frame(text, frame))
    for (int v : frame)
      if (v < -100000 || v > 100000) abort();
  return 0;
}
