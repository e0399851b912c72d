// The settings file: read line by line into bounded buffers, written whole to a temporary file that is
// then renamed over the old one, so that a crash while writing never leaves a half-written file.
#include "app/settings.h"

#include <cstring>
#include <string>

#include "app/config_file.h"

AppSettings g_cfg;
int32_t g_aspect_file = -1;
int32_t g_crt_file = -1;

static bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool settings_number_nonzero(const char* text) {
  const char* p = text;
  while (is_space(*p)) p++;
  if (*p == '+' || *p == '-') p++;
  for (; *p >= '0' && *p <= '9'; p++)
    if (*p != '0') return true;
  return false;
}

static void copy_cut(char* dst, size_t size, const char* src) {
  size_t n = strnlen(src, size - 1);
  memcpy(dst, src, n);
  dst[n] = 0;
}

void settings_apply_line(const char* line, AppSettings* cfg) {
  const char* eq = strchr(line, '=');
  if (!eq) return;
  char key[1200];
  size_t klen = size_t(eq - line);
  if (klen >= sizeof key) return;
  memcpy(key, line, klen);
  key[klen] = 0;
  char value[1200];
  copy_cut(value, sizeof value, eq + 1);
  size_t vlen = strlen(value);
  while (vlen > 0 && (value[vlen - 1] == '\r' || value[vlen - 1] == '\n')) value[--vlen] = 0;

  if (strcmp(key, "data") == 0)
    copy_cut(cfg->data, sizeof cfg->data, value);
  else if (strcmp(key, "fullscreen") == 0)
    cfg->fullscreen = settings_number_nonzero(value);
  else if (strcmp(key, "scale") == 0)
    cfg->fit = strcmp(value, "fit") == 0;
  else if (strcmp(key, "aspect") == 0)
    cfg->aspect = strcmp(value, "4:3") == 0;
  else if (strcmp(key, "crt") == 0)
    cfg->crt = settings_number_nonzero(value);
}

void settings_parse(const std::string& text, AppSettings* cfg) {
  // Lines of at most 1,199 bytes; a longer line arrives in pieces, each taken as a line.
  config_lines(text, 1200, [cfg](const char* line) { settings_apply_line(line, cfg); });
}

bool settings_read(const char* path, AppSettings* cfg) {
  std::string text;
  if (!config_read(path, &text)) return false;
  settings_parse(text, cfg);
  return true;
}

std::string settings_text(const AppSettings& cfg, bool full, int32_t aspect_file, int32_t crt_file) {
  // A folder whose name holds a line break would read back as another line: it is not remembered.
  const char* data = strpbrk(cfg.data, "\r\n") ? "" : cfg.data;
  int aspect = aspect_file >= 0 ? aspect_file : cfg.aspect;
  int crt = crt_file >= 0 ? crt_file : cfg.crt;
  std::string text = "# Vorkane Noxa 64bit 1.0.0 settings\n";
  text += "data=" + std::string(data) + "\n";
  text += "fullscreen=" + std::to_string(full ? 1 : 0) + "\n";
  text += std::string("scale=") + (cfg.fit ? "fit" : "integer") + "\n";
  text += std::string("aspect=") + (aspect ? "4:3" : "square") + "\n";
  text += "crt=" + std::to_string(crt) + "\n";
  return text;
}

bool settings_write(const char* path, const AppSettings& cfg, bool full, int32_t aspect_file,
                    int32_t crt_file) {
  return config_write(path, settings_text(cfg, full, aspect_file, crt_file));
}

CommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine cl{nullptr, -1, -1};
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    bool has_value = i + 1 < argc;
    if (strcmp(a, "--data") == 0 && has_value) {
      cl.data = argv[++i];
    } else if (strcmp(a, "--crt") == 0 && has_value) {
      cl.crt = settings_number_nonzero(argv[++i]) ? 1 : 0;
    } else if (strcmp(a, "--aspect") == 0 && has_value) {
      cl.aspect = strcmp(argv[++i], "4:3") == 0 ? 1 : 0;
    }
  }
  return cl;
}

void apply_overrides(const CommandLine& cl) {
  if (cl.aspect == 0 || cl.aspect == 1) {
    g_aspect_file = g_cfg.aspect;
    g_cfg.aspect = cl.aspect;
  }
  if (cl.crt == 0 || cl.crt == 1) {
    g_crt_file = g_cfg.crt;
    g_cfg.crt = cl.crt;
  }
}
