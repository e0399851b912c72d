// A plain model of collision zones for the tests: the zones of one bank as the test describes them, built
// into a fx::Bank and expanded into boxes, boxes placed at an owner's position with its mirror, and the
// overlap of two zones as the collision query decides it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tests/fixture/bank.h"

namespace zm {

enum class Kind { ByteBox, WordBox, Point, Group, Raw };

struct Zone {
  Kind kind = Kind::ByteBox;
  uint16_t mask = 0;
  std::array<int, 6> v{};    // x, y, z, dx, dy, dz (a point: x, y, z)
  std::vector<int> members;  // a group's
  uint16_t kind_word = 0;    // Raw: the kind word, then mask and six bytes as a byte box would have them
};

inline Zone byte_box(uint16_t mask, int x, int y, int z, int dx, int dy, int dz) {
  return {Kind::ByteBox, mask, {x, y, z, dx, dy, dz}, {}, 0};
}
inline Zone word_box(uint16_t mask, int x, int y, int z, int dx, int dy, int dz) {
  return {Kind::WordBox, mask, {x, y, z, dx, dy, dz}, {}, 0x0100};
}
inline Zone point(int x, int y, int z) { return {Kind::Point, 0, {x, y, z, 0, 0, 0}, {}, 0x0200}; }
inline Zone group(std::vector<int> members) { return {Kind::Group, 0, {}, std::move(members), 0x8000}; }
// A zone of kind word $0001-$00FF laid out like a box of bytes: no box for a collision.
inline Zone odd_kind(uint16_t kind_word, uint16_t mask, int x, int y, int z, int dx, int dy, int dz) {
  return {Kind::Raw, mask, {x, y, z, dx, dy, dz}, {}, kind_word};
}

// The bank of a list of zones (zone i is entry i).
inline fx::Bank bank_of(const std::vector<Zone>& zones) {
  fx::Bank b;
  for (const Zone& z : zones) {
    switch (z.kind) {
      case Kind::ByteBox: b.byte_box(z.mask, z.v[0], z.v[1], z.v[2], z.v[3], z.v[4], z.v[5]); break;
      case Kind::WordBox: b.word_box(z.mask, z.v[0], z.v[1], z.v[2], z.v[3], z.v[4], z.v[5]); break;
      case Kind::Point: b.point(z.v[0], z.v[1], z.v[2]); break;
      case Kind::Group: b.group(z.members); break;
      case Kind::Raw: {
        fx::Bytes r;
        fx::put16(r, z.kind_word);
        fx::put16(r, z.mask);
        for (int v : z.v) fx::put8(r, uint32_t(v));
        b.raw_zone(r);
        break;
      }
    }
  }
  return b;
}

struct Box {
  uint16_t mask;
  std::array<int, 6> v;
};

// The boxes a zone stands for, in order: a box is one, a group its members' (a negative member skipped),
// anything else none.
inline void boxes(const std::vector<Zone>& zones, int n, std::vector<Box>& out) {
  const Zone& z = zones.at(size_t(n));
  if (z.kind == Kind::ByteBox || z.kind == Kind::WordBox) out.push_back({z.mask, z.v});
  if (z.kind == Kind::Group)
    for (int m : z.members)
      if (m >= 0) boxes(zones, m, out);
}

inline int16_t wrap(int v) { return int16_t(uint16_t(v)); }

// A box placed at an owner's position: the lower and upper bound of each axis.
struct Placed {
  std::array<int, 3> lo, hi;
};
inline Placed place(const Box& b, int ox, int oy, int oz, bool mirror) {
  int x = mirror ? -b.v[0] : b.v[0], dx = mirror ? -b.v[3] : b.v[3];
  const int o[3] = {ox, oy, oz}, off[3] = {x, b.v[1], b.v[2]}, ext[3] = {dx, b.v[4], b.v[5]};
  Placed p;
  for (int a = 0; a < 3; a++) {
    int c = wrap(o[a] + off[a]), f = wrap(c + ext[a]);
    p.lo[a] = f > c ? c : f;
    p.hi[a] = f > c ? f : c;
  }
  return p;
}

struct Owner {
  int x, y, z;
  bool mirror;
};

// Whether zone `mine` of the caller's zones, placed at the probe, overlaps zone `theirs` of the other's,
// counting only the other's boxes that share a bit with the probe mask.
inline bool collide(const std::vector<Zone>& my_zones, int mine, const Owner& probe,
                    const std::vector<Zone>& their_zones, int theirs, const Owner& other,
                    uint16_t probe_mask) {
  std::vector<Box> a, b;
  boxes(my_zones, mine, a);
  boxes(their_zones, theirs, b);
  for (const Box& p : a) {
    Placed s = place(p, probe.x, probe.y, probe.z, probe.mirror);
    for (const Box& q : b) {
      if (!(q.mask & probe_mask)) continue;
      Placed o = place(q, other.x, other.y, other.z, other.mirror);
      bool hit = true;
      for (int k = 0; k < 3; k++) hit = hit && !(o.hi[k] < s.lo[k] || o.lo[k] > s.hi[k]);
      if (hit) return true;
    }
  }
  return false;
}

}  // namespace zm
