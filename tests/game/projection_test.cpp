// Projection of a sprite node through its View: the worked examples as a table, each checked against the
// values worked out by hand and against a plain model of the rules, and a sweep of mixed cases against the
// model alone.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/game/world_ram.h"

namespace {

using namespace world;

// A frame header as the projection reads it: the kind byte, the byte after it and the words at +2, +4
// and +6 (width - 1 and height - 1, or an alias's frame delta, dx and dy).
struct Frame {
  // Which words count depends on the kind. For an image (kind 0), w2 and w4 are width - 1 and
  // height - 1 and w6 is unused. For an alias (kind 3), b1 nonzero flips the mirror, w2 is the
  // step to the target entry, and w4 and w6 are the dx and dy added to the position.
  uint8_t kind = 0, b1 = 0;
  int16_t w2 = 0, w4 = 0, w6 = 0;
};
Frame image(int width_m1, int height_m1) { return {0, 0, int16_t(width_m1), int16_t(height_m1), 0}; }
Frame alias(int delta, int dx, int dy, bool toggle = false) {
  return {3, uint8_t(toggle ? 1 : 0), int16_t(delta), int16_t(dx), int16_t(dy)};
}

// rotate becomes bit 7 of MODE. A negative persp turns the divide off, and then the level stays 0.
struct ViewP {
  bool rotate = false;
  std::array<int8_t, 3> a{}, b{}, c{};
  std::array<int16_t, 3> camera{};
  int16_t centre_x = 0, centre_y = 0;
  uint8_t out_shift = 0;
  int8_t persp = -1, max_level = 0;
};

struct NodeP {
  std::array<int16_t, 3> w{};
  uint8_t mirror = 0;
  // Index into the frame table. The level found under perspective is added to it before the header
  // is read.
  int entry = 0;  // the frame table entry new_handle names
  int8_t level_shift = 0, level_bias = 0;
  uint8_t snap_shift = 0;
  int8_t snap_level = 0;
};

struct Result {
  int entry;  // of the frame drawn
  int16_t x, y, depth;
  uint8_t mirror;
};

constexpr int kEntries = 16;
// Each entry is a longword that holds the offset from itself to its 8-byte header. The headers
// start 0x100 past the table, so 16 entries of 4 bytes never reach them.
uint32_t entry_addr(int i) { return kFrames + 4u * uint32_t(i); }
uint32_t header_addr(int i) { return kFrames + 0x100 + 8u * uint32_t(i); }

// The rules of the projection, written out plainly.
int16_t asr16(int16_t v, unsigned count) { return int16_t(v >> (count % 64 > 15 ? 15 : count % 64)); }

Result model(const ViewP& v, const NodeP& n, const std::vector<Frame>& frames) {
  Result r{};
  r.mirror = n.mirror;
  int16_t vx = int16_t(n.w[0] - v.camera[0]), vy = int16_t(n.w[1] - v.camera[1]),
          vz = int16_t(n.w[2] - v.camera[2]);
  int16_t X, Y, D;
  auto dot = [&](const std::array<int8_t, 3>& row) {
    // Each product and the sum are cut to 16 bits, so large axes and vectors wrap rather than
    // saturate.
    return int16_t(uint16_t(row[0] * vx) + uint16_t(row[1] * vy) + uint16_t(row[2] * vz));
  };
  if (v.rotate) {
    X = dot(v.a), Y = dot(v.b), D = dot(v.c);
  } else {
    // Without rotation, X is the offset's x, depth is its y, and Y is y * B.y - z. For example,
    // B.y 2 and (10, 5, 3) give X 10, Y 7, depth 5.
    X = vx, Y = int16_t(uint16_t(vy * v.b[1]) - uint16_t(vz)), D = vy;
  }
  uint16_t L = 0;
  if (v.persp >= 0 && n.level_shift >= 0) {
    unsigned count = unsigned(v.persp) % 64;
    // The coordinate is sign-extended to 32 bits before the shift, and a count of 32 or more
    // leaves 0.
    auto shifted = [&](int16_t c) { return count >= 32 ? 0u : uint32_t(int32_t(c)) << count; };
    uint32_t xs = shifted(X), ys = shifted(Y);
    if (D == 0) D = 1;
    auto divide = [&](uint32_t s) {
      int64_t q = int64_t(int32_t(s)) / D;
      // A quotient outside 16 bits keeps the dividend's low word. For example, 1000 << 8 over
      // depth 1 is 256000, whose low word is -6144.
      return q < -32768 || q > 32767 ? int16_t(uint16_t(s)) : int16_t(q);
    };
    X = divide(xs), Y = divide(ys);
    uint16_t sum = uint16_t(asr16(D, uint8_t(n.level_shift)) + n.level_bias);
    uint16_t max = uint16_t(int16_t(v.max_level));
    // A sum with bit 15 set gives level 0. Otherwise the sum is capped at the highest level,
    // compared unsigned, so a highest level of -1 (0xFFFF) caps nothing. Depth 100, shift 3 and
    // bias 0 give 12.
    L = (sum & 0x8000) ? 0 : sum > max ? max : sum;
  }
  X = int16_t(asr16(X, v.out_shift) + v.centre_x);
  Y = int16_t(asr16(Y, v.out_shift) + v.centre_y);
  uint16_t four_l = uint16_t(L << 2);
  // The level is scaled by 4 in a 16-bit word and divided back as signed, so levels from 0x2000 up
  // step backwards through the table.
  int e = n.entry + int16_t(four_l) / 4;
  Frame h = frames.at(e);
  // Only one alias is followed. A header reached through an alias is read as an image even if its
  // kind is 3.
  if (h.kind == 3) {
    // A mirrored node moves by dx to the left, an unmirrored one to the right. The step to the
    // target wraps the same way as the level does.
    X = int16_t(n.mirror ? X - h.w4 : X + h.w4);
    Y = int16_t(Y + h.w6);
    if (h.b1) r.mirror ^= 1;
    e += int16_t(uint16_t(h.w2 << 2)) / 4;
    h = frames.at(e);
  }
  // The snap clears low bits of X. The count is snap_shift, sign-extended from its byte.
  if (n.snap_shift) {
    uint32_t s = uint16_t(int16_t(int8_t(n.snap_shift)));
    uint16_t level = four_l >> 2;
    int8_t k = int8_t(uint8_t(v.max_level - n.snap_level));
    // Above a nonnegative snap level, and when the highest level exceeds it, the count becomes
    // shift * (level - snap level) / (highest - snap level). With shift 4, snap level 2, highest 6
    // and level 3, that is 4 * 1 / 4 = 1 bit. A quotient over 16 bits keeps the product.
    if (n.snap_level >= 0 && uint8_t(level) > uint8_t(n.snap_level) && k > 0) {
      uint32_t product = s * uint16_t(int16_t(int8_t(uint8_t(level - n.snap_level))));
      uint32_t q = product / uint16_t(k);
      s = q > 0xFFFF ? product : q;
    }
    unsigned count = s % 64;
    // X is treated as unsigned, so -5 with 4 bits cleared is 0xFFF0, or -16. Counts of 16 and
    // above clear X entirely.
    X = count >= 16 ? 0 : int16_t(uint16_t(uint16_t(X) >> count << count));
  }
  r.entry = e;
  // The position moves back by half of the drawn frame's w2 and w4, taken unsigned. A 32 x 16
  // image (31, 15) moves 15 left and 7 up.
  r.x = int16_t(X - (uint16_t(h.w2) >> 1));
  r.y = int16_t(Y - (uint16_t(h.w4) >> 1));
  // Depth is the divisor, so a depth of 0 comes out as 1 only when perspective is on.
  r.depth = D;
  return r;
}

constexpr int kViewOff = 0x40;
// The node's VIEW word holds kViewOff, which is how the routine finds the View that was poked
// here.
constexpr int kNode = kFirstFree + 36 * 4;

// Pokes the View, the node and the frames, runs R_043082 and reads g_projection back. The registers
// the routine must keep are checked on the way.
Result project(WorldRam& w, const ViewP& v, const NodeP& n, const std::vector<Frame>& frames) {
  uint32_t va = w.view(kViewOff);
  w.m.wb(va + view::MODE, v.rotate ? 0x80 : 0x00);
  for (int k = 0; k < 3; k++) {
    w.m.wb(va + view::AXIS_A + k, uint8_t(v.a[k]));
    w.m.wb(va + view::AXIS_B + k, uint8_t(v.b[k]));
    w.m.wb(va + view::AXIS_C + k, uint8_t(v.c[k]));
    w.m.ww(va + view::CAMERA_X + 2 * k, uint16_t(v.camera[k]));
  }
  w.m.ww(va + view::CENTRE_X, uint16_t(v.centre_x));
  w.m.ww(va + view::CENTRE_Y, uint16_t(v.centre_y));
  w.m.wb(va + view::OUT_SHIFT, v.out_shift);
  w.m.wb(va + view::PERSP_SHIFT, uint8_t(v.persp));
  w.m.wb(va + view::MAX_LEVEL, uint8_t(v.max_level));
  for (int i = 0; i < int(frames.size()); i++) {
    // The table entry holds a relative offset, not an address.
    w.m.wl(entry_addr(i), header_addr(i) - entry_addr(i));
    const Frame& f = frames[i];
    w.m.wb(header_addr(i), f.kind);
    w.m.wb(header_addr(i) + 1, f.b1);
    w.m.ww(header_addr(i) + 2, uint16_t(f.w2));
    w.m.ww(header_addr(i) + 4, uint16_t(f.w4));
    w.m.ww(header_addr(i) + 6, uint16_t(f.w6));
  }
  uint32_t na = w.node(kNode);
  w.m.ww(na + node::VIEW, kViewOff);
  // The mirror goes in the handle's top byte and the entry's address in its low 24 bits.
  w.m.wl(na + node::NEW_HANDLE, uint32_t(n.mirror) << 24 | entry_addr(n.entry));
  for (int k = 0; k < 3; k++) w.m.ww(na + node::WX + 2 * k, uint16_t(n.w[k]));
  w.m.wb(na + node::LEVEL_SHIFT, uint8_t(n.level_shift));
  w.m.wb(na + node::LEVEL_BIAS, uint8_t(n.level_bias));
  w.m.wb(na + node::SNAP_SHIFT, n.snap_shift);
  w.m.wb(na + node::SNAP_LEVEL, uint8_t(n.snap_level));
  // The output record is filled with 0xA5 first, so a field the routine fails to write cannot pass
  // by matching stale zeros. Its 11 bytes are the handle, x, y, depth and the mirror byte.
  w.m.write(addr::g_projection, fx::Bytes(11, 0xA5));

  fx::Regs r;
  // Each data register gets its own value so that a changed register shows which one it was. D0 is
  // not checked afterwards.
  for (int i = 0; i < 8; i++) r.d[i] = 0x01010101u * uint32_t(i + 1);
  // The node offset sits in D1's low word, under a marker high word that must come back unchanged.
  r.d[1] = 0xABCD0000u | uint16_t(kNode);
  r.a[0] = 0x00123450;
  r.a[1] = w.node_table();
  r.a[2] = 0x00234560;
  fx::CallResult res = w.m.call(addr::R_043082, r);
  EXPECT_EQ(res.end, fx::CallEnd::Returned) << w.m.error();
  for (int i = 1; i < 8; i++) EXPECT_EQ(M.D[i], r.d[i]) << "D" << i;
  for (int i = 0; i < 3; i++) EXPECT_EQ(M.A[i], r.a[i]) << "A" << i;

  Result out;
  uint32_t handle = w.m.rl(addr::g_projection);
  // The drawn entry is worked back from the handle's address. Its top byte must be clear, because
  // the mirror is returned separately at byte 10.
  out.entry = int(int32_t(handle - kFrames) / 4);
  EXPECT_EQ(handle & 0xFF000000u, 0u);
  out.x = int16_t(w.m.rw(addr::g_projection + 4));
  out.y = int16_t(w.m.rw(addr::g_projection + 6));
  out.depth = int16_t(w.m.rw(addr::g_projection + 8));
  out.mirror = uint8_t(w.m.rb(addr::g_projection + 10));
  return out;
}

// Sixteen 1 x 1 images, whose halves are 0, so they add no centring shift.
std::vector<Frame> plain_frames() { return std::vector<Frame>(kEntries, image(0, 0)); }

struct Case {
  const char* what;
  ViewP v;
  NodeP n;
  std::vector<Frame> frames;
  Result want;
};

ViewP oblique(int by) {
  ViewP v;
  v.b = {0, int8_t(by), 0};
  return v;
}
ViewP rotation(std::array<int8_t, 3> a, std::array<int8_t, 3> b, std::array<int8_t, 3> c) {
  ViewP v;
  v.rotate = true, v.a = a, v.b = b, v.c = c;
  return v;
}
ViewP persp(ViewP v, int shift, int max_level) {
  v.persp = int8_t(shift), v.max_level = int8_t(max_level);
  return v;
}
NodeP at(int x, int y, int z) {
  NodeP n;
  n.w = {int16_t(x), int16_t(y), int16_t(z)};
  return n;
}
NodeP levels(NodeP n, int shift, int bias) {
  n.level_shift = int8_t(shift), n.level_bias = int8_t(bias);
  return n;
}
NodeP snap(NodeP n, int shift, int level) {
  n.snap_shift = uint8_t(shift), n.snap_level = int8_t(level);
  return n;
}
NodeP mirrored(NodeP n) {
  n.mirror = 1;
  return n;
}
std::vector<Frame> with(std::vector<Frame> f, int i, Frame h) {
  f.at(i) = h;
  return f;
}
ViewP camera(ViewP v, int x, int y, int z) {
  v.camera = {int16_t(x), int16_t(y), int16_t(z)};
  return v;
}
ViewP screen(ViewP v, int shift, int cx, int cy) {
  v.out_shift = uint8_t(shift), v.centre_x = int16_t(cx), v.centre_y = int16_t(cy);
  return v;
}

TEST(Projection, WorkedExamples) {
  const std::vector<Frame> F = plain_frames();
  const Case cases[] = {
      {"oblique, B.y 2, v (10, 5, 3)", oblique(2), at(10, 5, 3), F, {0, 10, 7, 5, 0}},
      {"rotation (1,0,0) (0,0,-1) (0,1,0)",
       rotation({1, 0, 0}, {0, 0, -1}, {0, 1, 0}),
       at(10, 5, 3),
       F,
       {0, 10, -3, 5, 0}},
      {"oblique with B.y 0 gives the same", oblique(0), at(10, 5, 3), F, {0, 10, -3, 5, 0}},
      {"camera taken off first", camera(oblique(3), 10, 20, 30), at(15, 25, 40), F, {0, 5, 5, 5, 0}},
      {"perspective 8 at depth 256 keeps x and y",
       persp(oblique(0), 8, 0),
       at(100, 256, -51),
       F,
       {0, 100, 51, 256, 0}},
      {"perspective 8 at depth 512 halves them",
       persp(oblique(0), 8, 0),
       at(100, 512, -51),
       F,
       {0, 50, 25, 512, 0}},
      {"halving goes toward zero", persp(oblique(0), 8, 0), at(-101, 512, 51), F, {0, -50, -25, 512, 0}},
      {"depth 0 under perspective divides by 1", persp(oblique(0), 0, 0), at(7, 0, -3), F, {0, 7, 3, 1, 0}},
      {"depth 0 without perspective stays 0", oblique(0), at(7, 0, -3), F, {0, 7, 3, 0, 0}},
      {"a quotient too large leaves the low word",
       persp(oblique(0), 8, 0),
       at(1000, 1, 0),
       F,
       {0, -6144, 0, 1, 0}},
      {"depth 100, level shift 3: level 12",
       persp(oblique(0), 0, 15),
       levels(at(0, 100, 0), 3, 0),
       F,
       {12, 0, 0, 100, 0}},
      {"highest level 7 clamps it",
       persp(oblique(0), 0, 7),
       levels(at(0, 100, 0), 3, 0),
       F,
       {7, 0, 0, 100, 0}},
      {"bias -20: the sum -8 gives level 0",
       persp(oblique(0), 0, 15),
       levels(at(0, 100, 0), 3, -20),
       F,
       {0, 0, 0, 100, 0}},
      {"highest level -1 clamps nothing",
       persp(oblique(0), 0, -1),
       levels(at(0, 100, 0), 3, 0),
       F,
       {12, 0, 0, 100, 0}},
      {"negative perspective shift: no divide",
       persp(oblique(0), -1, 15),
       at(10, -5, 0),
       F,
       {0, 10, 0, -5, 0}},
      {"negative level shift: no divide",
       persp(oblique(0), 8, 15),
       levels(at(10, -5, 0), -1, 3),
       F,
       {0, 10, 0, -5, 0}},
      {"alias dx 5, mirrored: 5 to the left",
       oblique(0),
       mirrored(at(100, 0, -7)),
       with(F, 0, alias(1, 5, 3)),
       {1, 95, 10, 0, 1}},
      {"alias dx 5, unmirrored: 5 to the right",
       oblique(0),
       at(100, 0, -7),
       with(F, 0, alias(1, 5, 3)),
       {1, 105, 10, 0, 0}},
      {"alias toggles the mirror",
       oblique(0),
       at(0, 0, 0),
       with(F, 0, alias(2, 0, 0, true)),
       {2, 0, 0, 0, 1}},
      {"alias from a size level, backwards",
       persp(oblique(0), 0, 15),
       levels(at(0, 3, 0), 0, 0),
       with(F, 3, alias(-2, 0, 0)),
       {1, 0, 0, 3, 0}},
      {"an alias reached by an alias is used as a frame",
       oblique(0),
       at(0, 0, 0),
       with(with(F, 0, alias(1, 0, 0)), 1, alias(4, 6, 9)),
       {1, -2, -3, 0, 0}},
      {"snap 4 from level -1: 37 gives 32", oblique(0), snap(at(37, 0, 0), 4, -1), F, {0, 32, 0, 0, 0}},
      {"snap 4 from level -1: -5 gives -16", oblique(0), snap(at(-5, 0, 0), 4, -1), F, {0, -16, 0, 0, 0}},
      {"snap at level 2 of snap level 2 clears 4 bits",
       persp(oblique(0), 0, 6),
       snap(at(62, 2, 0), 4, 2),
       F,
       {2, 16, 0, 2, 0}},
      {"level 3 clears 1 bit", persp(oblique(0), 0, 6), snap(at(93, 3, 0), 4, 2), F, {3, 30, 0, 3, 0}},
      {"level 4 clears 2 bits", persp(oblique(0), 0, 6), snap(at(124, 4, 0), 4, 2), F, {4, 28, 0, 4, 0}},
      {"level 5 clears 3 bits", persp(oblique(0), 0, 6), snap(at(155, 5, 0), 4, 2), F, {5, 24, 0, 5, 0}},
      {"level 6 clears 4 bits", persp(oblique(0), 0, 6), snap(at(186, 6, 0), 4, 2), F, {6, 16, 0, 6, 0}},
      {"a 32 x 16 frame moves 15 left and 7 up",
       oblique(0),
       at(100, 0, 50),
       with(F, 0, image(31, 15)),
       {0, 85, -57, 0, 0}},
      {"output shift and centre", screen(oblique(0), 1, 160, 100), at(101, 0, 7), F, {0, 210, 96, 0, 0}},
  };
  // A single machine serves every case. Each call to project rewrites the View, the node, the
  // whole table and the output record.
  WorldRam w;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Result m = model(c.v, c.n, c.frames);
    Result got = project(w, c.v, c.n, c.frames);
    // The model is held to the hand values for entry, x and y only. Depth and mirror are checked
    // against the routine alone.
    EXPECT_EQ(m.entry, c.want.entry);  // the model agrees with the hand values
    EXPECT_EQ(m.x, c.want.x);
    EXPECT_EQ(m.y, c.want.y);
    EXPECT_EQ(got.entry, c.want.entry);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.depth, c.want.depth);
    EXPECT_EQ(got.mirror, c.want.mirror);
  }
}

// Mixed cases against the model: rotations with wrapping products, perspective with every shift, levels,
// aliases, mirrors and snapping together.
TEST(Projection, AgreesWithThePlainRulesOnMixedCases) {
  uint32_t seed = 0x2468ACE1;
  auto next = [&](int lo, int hi) {
    // A linear congruential generator with a fixed seed, so every run draws the same 300 cases.
    // Dropping the low 8 bits avoids the generator's short-period low bits.
    seed = seed * 1103515245u + 12345u;
    return lo + int((seed >> 8) % uint32_t(hi - lo + 1));
  };
  WorldRam w;
  for (int k = 0; k < 300; k++) {
    ViewP v;
    v.rotate = next(0, 1);
    for (int i = 0; i < 3; i++) {
      v.a[i] = int8_t(next(-128, 127));
      v.b[i] = int8_t(next(-128, 127));
      v.c[i] = int8_t(next(-128, 127));
      v.camera[i] = int16_t(next(-32768, 32767));
    }
    v.centre_x = int16_t(next(-400, 400)), v.centre_y = int16_t(next(-400, 400));
    // About one case in four takes any byte as the output shift, which covers counts of 16 and up
    // and the mod-64 wrap.
    v.out_shift = uint8_t(next(0, 3) == 0 ? next(0, 255) : next(0, 3));
    v.persp = int8_t(next(-128, 127));
    v.max_level = int8_t(next(0, 3) == 0 ? next(-128, 127) : next(0, 7));
    NodeP n;
    for (int i = 0; i < 3; i++) n.w[i] = int16_t(next(-32768, 32767));
    // Any nonzero mirror byte counts as mirrored, so the routine must keep the whole byte and not
    // a single bit.
    n.mirror = uint8_t(next(0, 2) == 0 ? next(1, 255) : 0);
    // The range runs past 63 to reach the mod-64 wrap, and below 0 to reach the no-divide branch.
    n.level_shift = int8_t(next(-20, 70));
    n.level_bias = int8_t(next(-128, 127));
    n.snap_shift = uint8_t(next(0, 4));
    n.snap_level = int8_t(next(-3, 9));
    // Keep the chosen entries inside the table: levels only where the highest level bounds them.
    bool bounded = v.max_level >= 0 && v.max_level <= 7;
    // Without perspective the level is 0. Otherwise the level is at most 7, so with entry 0 the
    // first header read lies in 0..7.
    if (!bounded) v.persp = -1;
    std::vector<Frame> frames = plain_frames();
    for (int i = 0; i < kEntries; i++) frames[i] = image(next(0, 80), next(0, 80));
    for (int i = 0; i < 8; i++)
      if (next(0, 2) == 0) frames[i] = alias(next(-i, 15 - i), next(-50, 50), next(-50, 50), next(0, 1));
    SCOPED_TRACE(k);
    Result m = model(v, n, frames);
    Result got = project(w, v, n, frames);
    EXPECT_EQ(got.entry, m.entry);
    EXPECT_EQ(got.x, m.x);
    EXPECT_EQ(got.y, m.y);
    EXPECT_EQ(got.depth, m.depth);
    EXPECT_EQ(got.mirror, m.mirror);
  }
}

// The transform alone: the oblique branch leaves through the inner entry and returns behind the call,
// the rotation keeps D0-D3.
TEST(Projection, TransformKeepsItsRegisters) {
  WorldRam w;
  uint32_t va = w.view(kViewOff);
  // Small axes keep the expected sums clear of the 16-bit wrap.
  const int8_t a[3] = {2, -3, 4}, b[3] = {-5, 6, 7}, c[3] = {1, 1, -1};
  for (int k = 0; k < 3; k++) {
    w.m.wb(va + view::AXIS_A + k, uint8_t(a[k]));
    w.m.wb(va + view::AXIS_B + k, uint8_t(b[k]));
    w.m.wb(va + view::AXIS_C + k, uint8_t(c[k]));
  }
  fx::Regs r;
  r.d[0] = 0x11111111, r.d[1] = 0x22222222, r.d[2] = 0x33333333, r.d[3] = 0x44444444;
  // A0 points at the View. D4, D5 and D6 carry the vector in, and they carry X, Y and depth out.
  r.d[4] = 10, r.d[5] = 20, r.d[6] = 30, r.a[0] = va;
  w.m.wb(va + view::MODE, 0x80);
  ASSERT_EQ(w.m.call(addr::R_0431d6, r).end, fx::CallEnd::Returned);
  EXPECT_EQ(int16_t(M.D[4]), 2 * 10 - 3 * 20 + 4 * 30);
  EXPECT_EQ(int16_t(M.D[5]), -5 * 10 + 6 * 20 + 7 * 30);
  EXPECT_EQ(int16_t(M.D[6]), 10 + 20 - 30);
  // The rotation branch must keep D0 through D3.
  for (int i = 0; i < 4; i++) EXPECT_EQ(M.D[i], r.d[i]);
  // Only bit 7 picks the branch. The other bits are set here to show that they are ignored.
  w.m.wb(va + view::MODE, 0x7F);  // bit 7 clear: oblique
  ASSERT_EQ(w.m.call(addr::R_0431d6, r).end, fx::CallEnd::Returned);
  EXPECT_EQ(int16_t(M.D[4]), 10);
  EXPECT_EQ(int16_t(M.D[5]), 20 * 6 - 30);
  EXPECT_EQ(int16_t(M.D[6]), 20);
  // D0 is not checked after the oblique branch.
  for (int i = 1; i < 4; i++) EXPECT_EQ(M.D[i], r.d[i]);
}

TEST(Projection, TheBareReturnChangesNothing) {
  WorldRam w;
  fx::Regs r;
  for (int i = 0; i < 8; i++) r.d[i] = 0x10203040u + uint32_t(i);
  fx::CallResult res = w.m.call(addr::R_043240, r);
  ASSERT_EQ(res.end, fx::CallEnd::Returned);
  // The routine returns with all eight data registers unchanged.
  for (int i = 0; i < 8; i++) EXPECT_EQ(M.D[i], r.d[i]);
  EXPECT_EQ(res.cycles, 16);  // the rts alone
}

}  // namespace
