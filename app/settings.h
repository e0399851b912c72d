// The settings record and the settings file "noxa64.cfg": text lines of a key, "=" and a value, with the
// keys data, fullscreen, scale, aspect and crt. Also the command line and its overrides.
#pragma once

#include <cstdint>
#include <string>

struct AppSettings {
  char data[1024];     // the game folder (the folder that holds MAIN.CO)
  int32_t fullscreen;  // enter full screen at launch
  int32_t fit;         // 0 integer scaling, 1 fit to window ("scale")
  int32_t aspect;      // 0 square pixels, 1 the 4:3 monitor shape
  int32_t crt;         // CRT scanlines off or on
};

extern AppSettings g_cfg;
// While "--aspect" or "--crt" overrides the file, the value the file gave; -1 otherwise.
extern int32_t g_aspect_file;
extern int32_t g_crt_file;

// The integer value of a text as atoi reads it (leading white space, sign, digits), answered only as
// zero or non-zero, so that no number is too large.
bool settings_number_nonzero(const char* text);

// Reads the settings file into cfg (which the caller zeroed): at most its first 64 KB, and only from a
// regular file (never waiting on a FIFO or a device). False when it does not open or is no such file.
bool settings_read(const char* path, AppSettings* cfg);
// Applies the text of a settings file to cfg, line by line.
void settings_parse(const std::string& text, AppSettings* cfg);
// Applies one line (without or with its line end) to cfg by the file's rules.
void settings_apply_line(const char* line, AppSettings* cfg);

// Writes the settings file: to a temporary file beside it (created anew, never through a link), renamed
// into place. A data path holding a line break is not remembered (written empty). False when nothing
// could be written.
bool settings_write(const char* path, const AppSettings& cfg, bool full, int32_t aspect_file,
                    int32_t crt_file);
// The text settings_write puts in the file.
std::string settings_text(const AppSettings& cfg, bool full, int32_t aspect_file, int32_t crt_file);

// The command line: --data PATH, --crt N, --aspect V. data is null when not given; crt and aspect -1.
struct CommandLine {
  const char* data;
  int crt;
  int aspect;
};
CommandLine parse_command_line(int argc, const char* const* argv);

// Applies the crt and aspect options to g_cfg, keeping the file's values in g_aspect_file/g_crt_file.
void apply_overrides(const CommandLine& cl);
