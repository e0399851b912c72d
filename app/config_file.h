// The application's own small text files (the settings file and the defaults file): read without ever
// waiting on something that is not a regular file, and written whole through a temporary file that no
// link planted under its name can redirect.
#pragma once

#include <cstddef>
#include <string>

// At most this many bytes of a file are read: the files are a few lines long.
constexpr size_t CONFIG_READ_MAX = 64 * 1024;

// The first CONFIG_READ_MAX bytes of a regular file (a link to one is followed). False when the path does
// not open or is not a regular file: a FIFO, a device or a folder is refused without waiting on it.
bool config_read(const char* path, std::string* text);

// Hands on the lines that fgets would read with a buffer of `size` bytes: pieces that end after a line
// feed or at size - 1 bytes, each as a C string (so it ends at any NUL byte inside it).
template <class Each>
void config_lines(const std::string& text, size_t size, Each each) {
  std::string piece;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = at;
    while (end < text.size() && end - at < size - 1 && text[end] != '\n') end++;
    if (end < text.size() && end - at < size - 1) end++;  // the line feed belongs to its line
    piece.assign(text, at, end - at);
    each(piece.c_str());
    at = end;
  }
}

// Writes text to path: into "<path>.tmp", created anew with O_CREAT | O_EXCL | O_NOFOLLOW after whatever
// stood under that name (a link included) is removed without being followed, then renamed over path.
// False when the file could not be written whole; the old file then stays as it was.
bool config_write(const char* path, const std::string& text);
