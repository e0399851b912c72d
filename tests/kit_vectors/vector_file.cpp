// The vector files are little-endian: a file header, then records that each carry their own size and a
// magic number per part, which the reader checks so that a damaged file fails loudly.
#include "tests/kit_vectors/vector_file.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

namespace kv {
namespace {

constexpr uint32_t kFileMagic = 0x1A3F5D71, kTestMagic = 0xABC12367, kNameMagic = 0x89ABCDEF,
                   kStateMagic = 0x01234567;

struct Cursor {
  const std::vector<uint8_t>& bytes;
  size_t at;
  size_t end;
  bool ok = true;

  uint32_t u32() {
    if (at + 4 > end) {
      ok = false;
      return 0;
    }
    uint32_t v = uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
                 uint32_t(bytes[at + 3]) << 24;
    at += 4;
    return v;
  }
  uint16_t u16() {
    if (at + 2 > end) {
      ok = false;
      return 0;
    }
    uint16_t v = uint16_t(bytes[at] | bytes[at + 1] << 8);
    at += 2;
    return v;
  }
};

bool read_state(Cursor& c, State* s) {
  size_t start = c.at;
  uint32_t size = c.u32();
  if (c.u32() != kStateMagic) return false;
  uint32_t r[19];
  for (uint32_t& v : r) v = c.u32();
  for (int i = 0; i < 8; i++) s->d[i] = r[i];
  for (int i = 0; i < 7; i++) s->a[i] = r[8 + i];
  s->usp = r[15];
  s->ssp = r[16];
  s->sr = uint16_t(r[17]);
  s->pc = r[18];
  s->prefetch[0] = c.u32();
  s->prefetch[1] = c.u32();
  uint32_t n = c.u32();
  if (n > 4096) return false;
  s->ram.resize(n);
  for (RamWord& w : s->ram) {
    w.address = c.u32();
    w.value = c.u16();
  }
  if (!c.ok || c.at - start != size) return false;
  return true;
}

}  // namespace

bool read_bucket(const std::string& path, std::vector<Vector>* out, std::string* error) {
  // The files are gzip-compressed; zlib's gz reader inflates them (and would read a plain file as is).
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) {
    *error = "cannot open " + path;
    return false;
  }
  std::vector<uint8_t> bytes;
  uint8_t buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  bool damaged = n < 0;
  gzclose(f);
  if (damaged) {
    *error = path + ": damaged compressed file";
    return false;
  }

  Cursor c{bytes, 0, bytes.size()};
  if (c.u32() != kFileMagic) {
    *error = path + ": not a vector file";
    return false;
  }
  uint32_t count = c.u32();
  out->clear();
  out->reserve(count);
  for (uint32_t i = 0; i < count; i++) {
    size_t start = c.at;
    uint32_t size = c.u32();
    if (!c.ok || size < 8 || start + size > bytes.size() || c.u32() != kTestMagic) {
      *error = path + ": bad record " + std::to_string(i);
      return false;
    }
    Cursor r{bytes, c.at, start + size};
    Vector v;
    size_t name_start = r.at;
    uint32_t name_size = r.u32();
    if (r.u32() != kNameMagic) {
      *error = path + ": bad name in record " + std::to_string(i);
      return false;
    }
    uint32_t len = r.u32();
    if (!r.ok || r.at + len > r.end) {
      *error = path + ": bad name length in record " + std::to_string(i);
      return false;
    }
    v.name.assign(reinterpret_cast<const char*>(&bytes[r.at]), len);
    r.at = name_start + name_size;
    if (!read_state(r, &v.initial) || !read_state(r, &v.final)) {
      *error = path + ": bad state in record " + std::to_string(i) + " (" + v.name + ")";
      return false;
    }
    // The bus transactions follow; cycle counts are not compared, so they are skipped.
    out->push_back(std::move(v));
    c.at = start + size;
  }
  if (c.at != bytes.size()) {
    *error = path + ": trailing bytes";
    return false;
  }
  return true;
}

}  // namespace kv
