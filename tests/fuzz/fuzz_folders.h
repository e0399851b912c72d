// The game and save folders a fuzz target writes its inputs into: made once under /tmp when the target
// starts, removed when it exits.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

namespace fs = std::filesystem;

inline fs::path g_root, g_data, g_save;

// Makes /tmp/noxa-fuzz-NAME-XXXXXX with its data/ and save/ folders.
inline void make_folders(const std::string& name) {
  std::string tmpl = "/tmp/noxa-fuzz-" + name + "-XXXXXX";
  if (!mkdtemp(tmpl.data())) abort();
  g_root = tmpl;
  g_data = g_root / "data";
  g_save = g_root / "save";
  fs::create_directories(g_data);
  fs::create_directories(g_save);
  atexit([] { fs::remove_all(g_root); });
}

// Writes a file of exactly these bytes.
inline void put(const fs::path& p, const uint8_t* b, size_t n) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b), std::streamsize(n));
}

}  // namespace fuzz
