// Building the program image from declarations.
//
// The image is the game's six segments at $40000-$4ACFF: each segment is a size long, a link long and the
// hunk's contents. Code bytes are never read, so the image holds only the segment headers, the data
// blocks the game folders declare (strings, records, tables at their 68000 addresses), and the four
// dispatch tables of the interpreter, generated from handler addresses. Everything else is zero.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "machine/image.h"

// Big-endian bytes built with small helpers: Bytes().w(0x4E75).l(0x00F00002).str("dos.library").zeros(4).
struct Bytes {
  std::vector<uint8_t> v;
  Bytes& b(uint32_t x) {
    v.push_back(uint8_t(x));
    return *this;
  }
  Bytes& w(uint32_t x) { return b(x >> 8).b(x); }
  Bytes& l(uint32_t x) { return w(x >> 16).w(x); }
  Bytes& words(std::initializer_list<uint32_t> xs) {
    for (uint32_t x : xs) w(x);
    return *this;
  }
  Bytes& longs(std::initializer_list<uint32_t> xs) {
    for (uint32_t x : xs) l(x);
    return *this;
  }
  // The text and its NUL.
  Bytes& str(std::string_view s) {
    for (char c : s) b(uint8_t(c));
    return b(0);
  }
  // The text without a NUL.
  Bytes& text(std::string_view s) {
    for (char c : s) b(uint8_t(c));
    return *this;
  }
  Bytes& zeros(size_t n) {
    v.insert(v.end(), n, 0);
    return *this;
  }
  // n bytes computed from a rule: rule(i) for i = 0 .. n-1.
  template <class F>
  Bytes& table(size_t n, F rule) {
    for (size_t i = 0; i < n; i++) b(rule(i));
    return *this;
  }
};

struct DataBlock {
  uint32_t addr;
  std::vector<uint8_t> bytes;
  const char* name;
  // Set where the game's own layout makes two declarations share bytes; shared bytes must then agree.
  bool shared = false;
};

// A dispatch table of signed 16-bit offsets from its own start; entry n (at addr + n * 2) names the
// handler of code n * step. Codes without a handler hold 0.
struct DispatchTable {
  const char* name;
  uint32_t addr;
  int entries;
  int code_step;  // 1 for statement codes, 2 for the even operand and destination codes
  std::vector<std::pair<int, uint32_t>> handlers;  // {code, handler address}
};

// What each game folder contributes to the image.
std::span<const DataBlock> data_platform();
std::span<const DataBlock> data_interpreter();
std::span<const DataBlock> data_world();
std::span<const DataBlock> data_graphics();
std::span<const DataBlock> data_sound();
std::span<const DispatchTable> dispatch_tables();

// The segment headers of the hunk table, as data blocks.
std::vector<DataBlock> segment_headers(std::span<const TxHunk> hunks);
// A dispatch table as a data block; problems (odd or out-of-range handlers, codes out of range, twice
// named codes) are appended to `problems`.
DataBlock dispatch_block(const DispatchTable& t, std::vector<std::string>& problems);

// Lays the blocks into an image of TX_IMAGE_SIZE bytes at TX_IMAGE_BASE. Every block must lie inside one
// segment's header or contents, and blocks may not overlap unless both are shared and agree.
// Answers the problems found (empty when the image is sound).
std::vector<std::string> build_image(std::span<const DataBlock> blocks, std::span<const TxHunk> hunks,
                                     uint8_t* image);

// Checks a region table: ascending, non-overlapping, even bounds inside $40008-$4ACFE, the first start
// at $40008.
std::vector<std::string> check_regions(std::span<const TxRegion> regions);

// A listing of every block of the image: address, size and name, in address order.
std::string tx_address_map();
