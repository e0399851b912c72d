// Motion and directions: SETPOS, MOVEPOS, STEP and MOVEBYZONE on the position, SETDIR from the built-in
// table and from a resource's own, DIRTABLE and USEDIRS, and FACETO and FACEAWAY against a plain model of
// the choice (the first entry of the greatest, or least, dot product).
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "tests/game/zone_world.h"

namespace {

using namespace zw;

using Dir = std::array<int, 3>;

// The built-in table as its description lists it.
std::vector<Dir> builtin() {
  std::vector<Dir> t;
  const int plane[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  for (int dz : {0, 1, -1}) {
    for (const auto& d : plane) t.push_back({d[0], d[1], dz});
    if (dz != 0) t.push_back({0, 0, dz});
  }
  return t;
}

// A direction table as a script carries it behind its DIRTABLE code: N, then the entries.
fx::Bytes dirtable(const std::vector<Dir>& t) {
  fx::Bytes b{0x89, uint8_t(t.size() - 1)};
  for (const Dir& d : t)
    for (int v : d) b.push_back(uint8_t(v));
  return b;
}

// The model: the first entry whose dot product with the differences is the greatest (towards) or the
// least (away).
int choose(const std::vector<Dir>& t, int dx, int dy, int dz, bool towards) {
  int best = 0;
  int64_t best_dot = towards ? INT64_MIN : INT64_MAX;
  for (size_t i = 0; i < t.size(); i++) {
    int64_t dot = int64_t(t[i][0]) * dx + int64_t(t[i][1]) * dy + int64_t(t[i][2]) * dz;
    if (towards ? dot > best_dot : dot < best_dot) best_dot = dot, best = int(i);
  }
  return best;
}

Dir direction(const ZoneWorld& w, uint32_t b) {
  return {w.sb(b, inst::DX), w.sb(b, inst::DY), w.sb(b, inst::DZ)};
}

TEST(Position, SetPosAndMovePosStoreEachOperandAsItIsEvaluated) {
  struct Case {
    uint32_t handler;
    fx::E e1, e2, e3;
    int x0, y0, z0;
    int x, y, z;
  };
  const Case cases[] = {
      {addr::R_04337a, 7, -300, 32767, 1, 2, 3, 7, -300, 32767},
      {addr::R_04337a, 7, fx::lvarw(inst::X), fx::lvarw(inst::Y), 1, 2, 3, 7, 7, 7},  // the new x into y
      {addr::R_043394, 1, 0, -1, 32767, 5, -32768, -32768, 5, 32767},                 // wraps both ways
      {addr::R_043394, 10, fx::lvarw(inst::X), 0, 5, 100, 0, 15, 115, 0},             // y += the new x
      {addr::R_043394, -20, 300, 4000, -5, 0, 1, -25, 300, 4001},
  };
  for (const Case& c : cases) {
    ZoneWorld w;
    uint32_t b = w.instance(handle(1), {.x = c.x0, .y = c.y0, .z = c.z0, .dx = 1, .dy = 1}, 0);
    w.statement(c.handler, code({c.e1, c.e2, c.e3}), b);
    EXPECT_EQ(w.w(b, inst::X), c.x);
    EXPECT_EQ(w.w(b, inst::Y), c.y);
    EXPECT_EQ(w.w(b, inst::Z), c.z);
    EXPECT_EQ(w.w(b, inst::ROOM), 0);
    EXPECT_EQ(direction(w, b), (Dir{1, 1, 0}));
  }
}

TEST(Position, StepMovesByTheDirectionBytesSignExtended) {
  struct Case {
    int x0, y0, z0, dx, dy, dz, x, y, z;
  };
  const Case cases[] = {
      {0, 0, 0, 1, 0, 0, 1, 0, 0},
      {0, 32767, -32768, -1, 2, -128, -1, -32767, 32640},
      {10, 10, 10, 127, -128, 0, 137, -118, 10},
      {5, 6, 7, 0, 0, 0, 5, 6, 7},  // a new instance's direction does not move it
  };
  for (const Case& c : cases) {
    ZoneWorld w;
    uint32_t b =
        w.instance(handle(1), {.x = c.x0, .y = c.y0, .z = c.z0, .dx = c.dx, .dy = c.dy, .dz = c.dz}, 0);
    w.m.wb(b + inst::DIR_INDEX, 9);
    w.statement(addr::R_0433ae, {}, b);
    EXPECT_EQ(w.w(b, inst::X), c.x);
    EXPECT_EQ(w.w(b, inst::Y), c.y);
    EXPECT_EQ(w.w(b, inst::Z), c.z);
    EXPECT_EQ(direction(w, b), (Dir{c.dx, c.dy, c.dz}));
    EXPECT_EQ(w.m.rb(b + inst::DIR_INDEX), 9u);
  }
}

TEST(Position, MoveByZoneAddsTheZonePoint) {
  fx::Bank bank;
  const int box = bank.word_box(1, 10, 300, -1000, -7, 1001, -1);  // point (6, 800, -1001)
  const int pt = bank.point(-5, 0, 32767);
  struct Case {
    int zone, format;
    bool mirror;
    int x, y, z;  // from (100, 200, 1)
  };
  const Case cases[] = {
      {box, 0, false, 106, 1000, -1000},
      {box, 21, true, 94, 1000, -1000},
      {box, 20, true, 106, 1000, -1000},
      {pt, 0, false, 95, 200, -32768},
  };
  for (const Case& c : cases) {
    ZoneWorld w;
    uint32_t b = w.instance(handle(1), {.x = 100, .y = 200, .z = 1, .mirror = c.mirror, .format = c.format},
                            w.resource(0, bank));
    w.statement(addr::R_0433ce, code({fx::imm(c.zone)}), b);
    EXPECT_EQ(w.w(b, inst::X), c.x);
    EXPECT_EQ(w.w(b, inst::Y), c.y);
    EXPECT_EQ(w.w(b, inst::Z), c.z);
  }
}

TEST(Directions, DirTableStepsOverAnyLastIndexUpTo255) {
  for (int n : {0, 1, 84, 85, 86, 200, 255}) {
    SCOPED_TRACE(n);
    ZoneWorld w;
    fx::Bytes bytes{uint8_t(n)};
    for (int k = 0; k < 3 * (n + 1); k++) bytes.push_back(uint8_t(k * 7));
    uint32_t b = w.instance(handle(1), {}, 0);
    w.statement(addr::R_045d24, bytes, b, kCode + 1);  // 3N + 4 bytes after the code byte
    EXPECT_EQ(bytes.size(), size_t(3 * n + 4));
    EXPECT_EQ(w.w(b, inst::DIR_TABLE), 0);
  }
}

TEST(Directions, UseDirsStoresItsWordUnchecked) {
  for (int v : {0, 0x1234, 0x7FFF, -2}) {
    ZoneWorld w;
    uint32_t b = w.instance(handle(1), {}, 0);
    w.statement(addr::R_045d36, {uint8_t(v >> 8), uint8_t(v)}, b, kCode + 1);
    EXPECT_EQ(w.w(b, inst::DIR_TABLE), v);
  }
}

TEST(Directions, SetDirCopiesAnEntryAndLeavesTheIndex) {
  const std::vector<Dir> own = {{5, 6, 7}, {-1, -2, -3}, {127, -128, 0}, {0, 9, 0}};
  struct Case {
    bool own_table;
    int entry;
  };
  const Case cases[] = {{false, 0},  {false, 1}, {false, 13}, {false, 16},
                        {false, 25}, {true, 0},  {true, 2},   {true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.own_table << " " << c.entry);
    ZoneWorld w;
    fx::Bank bank;
    uint32_t at = 0;
    uint32_t res = w.resource(0, bank, dirtable(own), &at);
    uint32_t b = w.instance(handle(1), {.dx = 9, .dy = 9, .dz = 9}, res);
    if (c.own_table) w.set_w(b, inst::DIR_TABLE, int(at + 1));  // the N byte, behind the DIRTABLE code
    w.m.wb(b + inst::DIR_INDEX, 5);
    w.statement(addr::R_04341a, code({fx::imm(c.entry)}), b);
    const std::vector<Dir>& t = c.own_table ? own : builtin();
    EXPECT_EQ(direction(w, b), t[size_t(c.entry)]);
    EXPECT_EQ(w.m.rb(b + inst::DIR_INDEX), 5u);
  }
}

// The Part's worked cases with the built-in table, then a sweep of positions against the model.
TEST(Facing, FaceToAndFaceAwayWithTheBuiltInTable) {
  struct Case {
    int dx, dy, dz;
    bool towards;
    int entry;  // worked by hand
  };
  const Case cases[] = {
      {0, 0, 0, true, 0},   {0, 0, 0, false, 0},   {10, 0, 0, true, 0},  {10, 0, 0, false, 3},
      {10, 1, 0, true, 1},  {0, 0, 10, true, 8},   {0, 10, 0, true, 1},  {0, 0, 10, false, 17},
      {-3, -3, 0, true, 5}, {-3, -3, 0, false, 1}, {0, 0, -5, true, 17},
  };
  const std::vector<Dir> t = builtin();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << "," << c.dz << " " << c.towards);
    ASSERT_EQ(choose(t, c.dx, c.dy, c.dz, c.towards), c.entry);  // the model agrees with the hand
    ZoneWorld w;
    uint32_t me = w.instance(handle(2), {.x = 100, .y = -50, .z = 7, .room = 1}, 0);
    w.instance(handle(3), {.x = 100 + c.dx, .y = -50 + c.dy, .z = 7 + c.dz, .room = 2},
               0);  // rooms play no part
    fx::Regs r = w.statement(c.towards ? addr::R_045e32 : addr::R_045e7c, code({fx::imm(handle(3))}), me);
    EXPECT_EQ(w.m.rb(me + inst::DIR_INDEX), uint32_t(c.entry));
    EXPECT_EQ(direction(w, me), t[size_t(c.entry)]);
    EXPECT_EQ(M.D[6], r.d[6]);
  }
  for (int k = 0; k < 40; k++) {
    int dx = (k * 37) % 61 - 30, dy = (k * 53) % 41 - 20, dz = (k * 29) % 13 - 6;
    for (bool towards : {true, false}) {
      SCOPED_TRACE(testing::Message() << dx << "," << dy << "," << dz << " " << towards);
      ZoneWorld w;
      uint32_t me = w.instance(handle(0), {.x = -1000, .y = 32000, .z = 0}, 0);
      w.instance(handle(5), {.x = -1000 + dx, .y = 32000 + dy, .z = dz}, 0);
      w.statement(towards ? addr::R_045e32 : addr::R_045e7c, code({fx::imm(handle(5))}), me);
      int want = choose(t, dx, int16_t(32000 + dy) - 32000, dz, towards);
      EXPECT_EQ(w.m.rb(me + inst::DIR_INDEX), uint32_t(want));
      EXPECT_EQ(direction(w, me), t[size_t(want)]);
    }
  }
}

// Facing itself (or an instance at the same place) gives entry 0; -1 changes nothing; a resource's own
// table with unnormalised entries is taken as it stands, ties to the lowest index; SETDIR afterwards
// leaves the index FACETO chose.
TEST(Facing, OwnTablesTiesNoInstanceAndSetDirAfterwards) {
  const std::vector<Dir> own = {{0, 0, 0}, {1, 0, 0}, {100, 0, 0}, {100, 1, 0}, {-100, 0, 0}, {0, -100, 0}};
  struct Case {
    int dx, dy, dz;
    bool towards;
    int entry;
  };
  const Case cases[] = {
      {10, 0, 0, true, 2}, {10, 0, 0, false, 4}, {0, 10, 0, true, 3},   {0, 10, 0, false, 5},
      {0, 0, 10, true, 0}, {0, 0, 10, false, 0}, {5, 500, 0, false, 5}, {-1, 0, 0, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << "," << c.dz << " " << c.towards);
    ASSERT_EQ(choose(own, c.dx, c.dy, c.dz, c.towards), c.entry);
    ZoneWorld w;
    fx::Bank bank;
    uint32_t at = 0;
    uint32_t res = w.resource(1, bank, dirtable(own), &at);
    uint32_t me = w.instance(handle(1), {.x = 3, .y = 4, .z = 5}, res);
    w.set_w(me, inst::DIR_TABLE, int(at + 1));
    w.instance(handle(4), {.x = 3 + c.dx, .y = 4 + c.dy, .z = 5 + c.dz}, 0);
    w.statement(c.towards ? addr::R_045e32 : addr::R_045e7c, code({fx::imm(handle(4))}), me);
    EXPECT_EQ(w.m.rb(me + inst::DIR_INDEX), uint32_t(c.entry));
    EXPECT_EQ(direction(w, me), own[size_t(c.entry)]);
  }

  ZoneWorld w;
  uint32_t me = w.instance(handle(1), {.x = 3, .y = 4, .z = 5, .dx = -7, .dy = 8, .dz = 9}, 0);
  w.m.wb(me + inst::DIR_INDEX, 77);
  for (uint32_t handler : {addr::R_045e32, addr::R_045e7c}) {
    w.statement(handler, code({fx::imm(-1)}), me);
    EXPECT_EQ(w.m.rb(me + inst::DIR_INDEX), 77u);
    EXPECT_EQ(direction(w, me), (Dir{-7, 8, 9}));
  }
  w.statement(addr::R_045e32, code({fx::imm(handle(1))}), me);  // itself: every product is 0
  EXPECT_EQ(w.m.rb(me + inst::DIR_INDEX), 0u);
  EXPECT_EQ(direction(w, me), (Dir{1, 0, 0}));

  w.instance(handle(2), {.x = 0, .y = 1, .z = 5}, 0);  // (-3, -3, 0) away: entry 5
  w.statement(addr::R_045e32, code({fx::imm(handle(2))}), me);
  EXPECT_EQ(w.m.rb(me + inst::DIR_INDEX), 5u);
  w.statement(addr::R_04341a, code({fx::imm(0)}), me);
  EXPECT_EQ(direction(w, me), (Dir{1, 0, 0}));
  EXPECT_EQ(w.m.rb(me + inst::DIR_INDEX), 5u);
}

}  // namespace
