// Files for a person to check what the headless machine made: the picture as PNG (8-bit RGB, from
// 0x00RRGGBB pixels) and the sound as WAV (16-bit stereo at 48,000 frames a second, from StereoFrames).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/noxa.h"

namespace headless {

// false with a reason in err when the file cannot be written or the picture is empty.
bool write_png(const std::string& path, const uint32_t* pixels, int width, int height, std::string* err);
bool write_wav(const std::string& path, const std::vector<StereoFrame>& frames, std::string* err);

// Reads a PNG back as 0x00RRGGBB pixels (rows packed); false when libpng does not accept it. For tests.
bool read_png(const std::string& path, int* width, int* height, std::vector<uint32_t>* pixels);

// The same into a file opened beforehand (the runner opens its outputs before the run); name is the
// file's name for the messages. The caller closes f.
bool write_png(FILE* f, const std::string& name, const uint32_t* pixels, int width, int height,
               std::string* err);
bool write_wav(FILE* f, const std::string& name, const std::vector<StereoFrame>& frames, std::string* err);

}  // namespace headless
