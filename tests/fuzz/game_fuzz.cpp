// Fuzzing the whole game: the input is a game folder (a FolderPack: the main file, further resources, the
// save folder), booted and run for a bounded number of frames with a little joystick and keyboard input.
// The machine stopping with a message is the expected end for bad data; a crash, a hang or a sanitizer
// report is a fault.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "machine/noxa.h"
#include "tests/fixture/fixture_dir.h"
#include "tests/fixture/folder_pack.h"
#include "tests/fuzz/fuzz_folders.h"

namespace fs = std::filesystem;

namespace {

// One emulated second: every statement of a short scene runs, and an input stays fast to run.
constexpr int kFrames = 50;

void empty_folder(const fs::path& p) {
  for (const auto& e : fs::directory_iterator(p)) fs::remove_all(e.path());
}

using fuzz::g_data;
using fuzz::g_save;

void put(const fs::path& p, const fx::Bytes& b) { fuzz::put(p, b.data(), b.size()); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::make_folders("game");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  empty_folder(g_data);
  empty_folder(g_save);
  bool blanc = false;
  for (const fx::PackedFile& f : fx::unpack_folder(data, size)) {
    fx::Bytes contents;
    try {
      contents = f.contents();
    } catch (const fx::AsmError&) {
      continue;  // a payload the file format cannot carry (over 16 MB)
    }
    put((f.in_save ? g_save : g_data) / f.name, contents);
    blanc = blanc || (!f.in_save && f.name == "BLANC.SND");
  }
  if (!blanc) put(g_data / "BLANC.SND", fx::default_blanc());

  char msg[600];
  if (noxa_boot(g_data.c_str(), g_save.c_str(), msg, sizeof msg) != 0) return 0;
  // Input that changes with the data: the joystick from the bytes, one key held for a few frames.
  const int key = size ? data[size - 1] & 0x7F : 0x45;
  static StereoFrame audio[4096];
  for (int frame = 0; frame < kFrames; frame++) {
    noxa_joystick(size ? data[size_t(frame) % size] & 0x1F : 0);
    if (frame == 10 || frame == 20) noxa_key(key, frame == 10);
    if (!noxa_run_frame()) break;
    while (noxa_audio(audio, 4096) == 4096) {}
  }
  noxa_keys_release();
  return 0;
}
