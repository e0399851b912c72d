// PNG through libpng, WAV by hand (a 44-byte RIFF header and the samples, little-endian).
#include "tools/headless/media.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace headless {

namespace {

// Deleter for the File handle, so the path-taking writers close their stream on every return,
// early ones included.
struct FileCloser {
  void operator()(FILE* f) const { fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Appends the low byte first. le32 does this as two le16 calls, so 0x12345678 becomes 78 56 34 12.
void le16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void le32(std::vector<uint8_t>& b, uint32_t v) {
  le16(b, v);
  le16(b, v >> 16);
}

}  // namespace

// The picture is checked before fopen so that an empty picture does not leave an empty or
// truncated file at path.
bool write_png(const std::string& path, const uint32_t* pixels, int width, int height, std::string* err) {
  if (!pixels || width <= 0 || height <= 0) {
    if (err) *err = "the picture is empty";
    return false;
  }
  File f(fopen(path.c_str(), "wb"));
  if (!f) {
    if (err) *err = "cannot create " + path;
    return false;
  }
  // The FILE* overload flushes and checks the stream. File then closes it here, and the fclose
  // result is not looked at.
  return write_png(f.get(), path, pixels, width, height, err);
}

bool write_png(FILE* f, const std::string& path, const uint32_t* pixels, int width, int height,
               std::string* err) {
  // Checked again because the FILE* overload can be called on its own.
  if (!pixels || width <= 0 || height <= 0) {
    if (err) *err = "the picture is empty";
    return false;
  }
  // With no error callbacks given, a libpng error jumps back to the setjmp below. info stays null
  // when png could not be made, so one test covers both failures.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    if (err) *err = "libpng could not start";
    return false;
  }
  // Holds one RGB row of width*3 bytes. It is made before setjmp, so a jump back from libpng skips
  // the construction of no C++ object.
  std::vector<uint8_t> row(size_t(width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    if (err) *err = "libpng failed writing " + path;
    return false;
  }
  png_init_io(png, f);
  // 8 bits a channel, RGB without alpha. The unused top byte of each 0x00RRGGBB pixel is dropped.
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; y++) {
    // Pixels are row-major with width pixels a row. The size_t casts keep y*width from overflowing
    // int.
    const uint32_t* src = pixels + size_t(y) * size_t(width);
    for (int x = 0; x < width; x++) {
      // Splits a pixel into bytes, for example 0x00FF8000 into FF 80 00.
      row[size_t(x) * 3 + 0] = uint8_t(src[x] >> 16);
      row[size_t(x) * 3 + 1] = uint8_t(src[x] >> 8);
      row[size_t(x) * 3 + 2] = uint8_t(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Stream errors are caught here, since libpng's writes go through stdio buffering.
  if (fflush(f) != 0 || ferror(f)) {
    if (err) *err = "cannot write " + path;
    return false;
  }
  return true;
}

bool read_png(const std::string& path, int* width, int* height, std::vector<uint32_t>* pixels) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  // Asks libpng to convert whatever the file holds to 3-byte RGB. PNG_IMAGE_SIZE is taken after
  // this so the buffer fits that format.
  img.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
  // A row stride of 0 means packed rows. There is no background and no colormap.
  if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return false;
  *width = int(img.width);
  *height = int(img.height);
  pixels->clear();
  // Packs 3 bytes back into 0x00RRGGBB. The i + 2 bound stops a partial pixel from being read.
  for (size_t i = 0; i + 2 < buf.size(); i += 3)
    pixels->push_back(uint32_t(buf[i]) << 16 | uint32_t(buf[i + 1]) << 8 | buf[i + 2]);
  return true;
}

bool write_wav(FILE* f, const std::string& path, const std::vector<StereoFrame>& frames, std::string* err) {
  // Each frame is two 16-bit samples, so 4 bytes. For example, 1000 frames give 4000 data bytes.
  const uint32_t data_bytes = uint32_t(frames.size() * 4);
  std::vector<uint8_t> b;
  b.reserve(44 + data_bytes);
  for (char c : std::string("RIFF")) b.push_back(uint8_t(c));
  // The RIFF size counts everything after this field: "WAVE", the 24-byte fmt chunk, the 8-byte
  // data header and the data. That is 36 + data, so 4036 for 1000 frames.
  le32(b, 36 + data_bytes);
  for (char c : std::string("WAVEfmt ")) b.push_back(uint8_t(c));
  le32(b, 16);         // format chunk size
  le16(b, 1);          // PCM
  le16(b, 2);          // channels
  le32(b, 48000);      // frames a second
  le32(b, 48000 * 4);  // bytes a second
  le16(b, 4);          // bytes a frame
  le16(b, 16);         // bits a sample
  for (char c : std::string("data")) b.push_back(uint8_t(c));
  le32(b, data_bytes);
  // A StereoFrame holds the left sample in its low half: little-endian order is left, then right.
  for (StereoFrame s : frames) le32(b, s);
  // The whole file goes out in one fwrite.
  if (fwrite(b.data(), 1, b.size(), f) != b.size() || fflush(f) != 0) {
    if (err) *err = "cannot write " + path;
    return false;
  }
  return true;
}

// Unlike write_png there is no emptiness check: no frames give a 44-byte file of header only.
bool write_wav(const std::string& path, const std::vector<StereoFrame>& frames, std::string* err) {
  File f(fopen(path.c_str(), "wb"));
  if (!f) {
    if (err) *err = "cannot write " + path;
    return false;
  }
  return write_wav(f.get(), path, frames, err);
}

}  // namespace headless
