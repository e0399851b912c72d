// Fuzzing the loader alone. The first input byte chooses the path:
// - even: the rest is MAIN.CO as it stands; the machine boots and runs the start-up load (the file
//   header, the partition header and its layout, the unpacker, registration and conversion of the master
//   program);
// - odd: a small valid MAIN.CO boots, then the rest, as a further resource file, is loaded by the load
//   routine with a resource id from the first byte (file header, unpacker, registration, the conversion
//   of its images and sounds).
// The machine stopping with a message is the expected end for bad data.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "game/addresses.h"
#include "tests/fixture/fixture_dir.h"
#include "tests/fixture/headless.h"
#include "tests/fixture/script_asm.h"
#include "tests/fuzz/fuzz_folders.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStartFrames = 3;  // the start-up load happens in the first frame
constexpr int64_t kLoadCycles = 40'000'000;

using fuzz::g_data;
using fuzz::g_save;
using fuzz::put;
fx::Bytes g_master;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::make_folders("loader");
  fx::Bytes blanc = fx::default_blanc();
  put(g_data / "BLANC.SND", blanc.data(), blanc.size());
  fx::Script s(0);
  fx::Label loop = s.here();
  s.yield().jump(loop);
  g_master = s.master().bytes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const bool resource = data[0] & 1;
  if (resource) {
    put(g_data / "MAIN.CO", g_master.data(), g_master.size());
    put(g_data / "F.CO", data + 1, size - 1);
  } else {
    put(g_data / "MAIN.CO", data + 1, size - 1);
  }
  fx::Headless m;
  if (!m.boot(g_data.string(), g_save.string())) return 0;
  m.run(kStartFrames);
  if (resource && !m.stopped()) {
    // The name in the second string buffer: the load routine rewrites the current one.
    uint32_t name = m.rl(addr::g_string_buffers + 4) & 0xFFFFFF;
    m.write(name, {'F', '.', 'A', 'O', 0});
    fx::Regs r;
    r.a[0] = name;
    r.d[2] = 1u + (data[0] >> 1);
    m.call(addr::R_046e64, r, kLoadCycles);
  }
  return 0;
}
