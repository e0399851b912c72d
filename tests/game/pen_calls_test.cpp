// The pen statements as the graphics library sees them: each handler run on a started game with its
// operands poked after it, every library call recorded with its registers. BOX draws its four edges
// from where the last one ended, so that each corner is drawn twice; the wrappers pass the colour and the
// mode words on as the statements give them and keep the low bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/game/started.h"
#include "tests/game/world_ram.h"

namespace {

constexpr int kMove = -240, kDraw = -246, kRectFill = -306, kWritePixel = -324, kSetAPen = -342,
              kSetDrMd = -354;

// A started game with a bare instance for the operands to run in.
struct PenRig : Started {
  static constexpr uint32_t kInstance = 0x110000, kCode = 0x160000;
  trace::Run run(uint32_t handler, std::initializer_list<fx::E> operands) {
    fx::Bytes code;
    for (const fx::E& e : operands) fx::put(code, e.b);
    m.write(kCode, code);
    fx::Regs r = world::statement_regs(kInstance, kCode);
    trace::Run t = trace::call(handler, r);
    EXPECT_EQ(t.end, fx::CallEnd::Returned) << m.error();
    EXPECT_EQ(M.A[3], kCode + code.size());
    EXPECT_EQ(M.A[2], addr::statement_table);
    return t;
  }
  void pen(int x, int y) {
    m.ww(addr::g_pen, uint16_t(x));
    m.ww(addr::g_pen + 2, uint16_t(y));
  }
};

struct Line {
  int x1, y1, x2, y2;
  bool operator==(const Line&) const = default;
};

std::vector<Line> lines(const trace::Run& t) {
  std::vector<trace::OsCall> moves = t.calls(trace::GFX, kMove), draws = t.calls(trace::GFX, kDraw);
  std::vector<Line> out;
  EXPECT_EQ(moves.size(), draws.size());
  for (size_t i = 0; i < moves.size() && i < draws.size(); i++)
    out.push_back(
        {int16_t(moves[i].d[0]), int16_t(moves[i].d[1]), int16_t(draws[i].d[0]), int16_t(draws[i].d[1])});
  return out;
}

TEST(PenCalls, BoxDrawsFourEdgesEachFromTheLastEnd) {
  const struct {
    int x, y, dx, dy;
    std::vector<Line> want;
  } cases[] = {
      {10, 10, 20, 5, {{10, 10, 30, 10}, {30, 10, 30, 15}, {30, 15, 10, 15}, {10, 15, 10, 10}}},
      {10, 10, -5, -5, {{10, 10, 5, 10}, {5, 10, 5, 5}, {5, 5, 10, 5}, {10, 5, 10, 10}}},
      {7, 9, 0, 0, {{7, 9, 7, 9}, {7, 9, 7, 9}, {7, 9, 7, 9}, {7, 9, 7, 9}}},
      {310,
       190,
       20,
       20,
       {{310, 190, 319, 190}, {319, 190, 319, 199}, {319, 199, 310, 199}, {310, 199, 310, 190}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    PenRig rig;
    rig.pen(c.x, c.y);
    trace::Run t = rig.run(addr::R_0459d2, {fx::imm(c.dx), fx::imm(c.dy)});
    EXPECT_EQ(lines(t), c.want);
    EXPECT_EQ(int16_t(rig.m.rw(addr::g_pen)), c.x + c.dx);
    EXPECT_EQ(int16_t(rig.m.rw(addr::g_pen + 2)), c.y + c.dy);
  }
}

TEST(PenCalls, LinePlotAndBarClampWhatTheyPass) {
  PenRig rig;
  rig.pen(-10, 50);
  trace::Run t = rig.run(addr::R_0459a4, {fx::imm(510), fx::imm(0)});  // to (500, 50)
  EXPECT_EQ(lines(t), (std::vector<Line>{{0, 50, 319, 50}}));
  t = rig.run(addr::R_045986, {fx::imm(-3), fx::imm(250)});
  ASSERT_EQ(t.calls(trace::GFX, kWritePixel).size(), 1u);
  EXPECT_EQ(int16_t(t.calls(trace::GFX, kWritePixel)[0].d[0]), 0);
  EXPECT_EQ(int16_t(t.calls(trace::GFX, kWritePixel)[0].d[1]), 199);
  EXPECT_EQ(int16_t(rig.m.rw(addr::g_pen)), -3);  // the pen is never limited
  rig.pen(300, 150);
  t = rig.run(addr::R_045a1e, {fx::imm(-290), fx::imm(-130)});
  ASSERT_EQ(t.calls(trace::GFX, kRectFill).size(), 1u);
  const trace::OsCall f = t.calls(trace::GFX, kRectFill)[0];
  EXPECT_EQ((Line{int16_t(f.d[0]), int16_t(f.d[1]), int16_t(f.d[2]), int16_t(f.d[3])}),
            (Line{10, 20, 300, 150}));
}

TEST(PenCalls, InkAndDrawModePassTheWordAndKeepTheLowByte) {
  PenRig rig;
  trace::Run t = rig.run(addr::R_045a4c, {fx::imm(300)});
  ASSERT_EQ(t.calls(trace::GFX, kSetAPen).size(), 1u);
  EXPECT_EQ(t.calls(trace::GFX, kSetAPen)[0].d[0] & 0xFFFF, 300u);
  EXPECT_EQ(rig.m.rb(addr::g_pen_colors), 44u);
  EXPECT_EQ(rig.m.rb(addr::g_apen), 44u);
  const struct {
    int given, passed, kept;
  } modes[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 4, 3}, {4, 4, 4}, {259, 259, 3}};
  for (const auto& c : modes) {
    t = rig.run(addr::R_045a9c, {fx::imm(c.given)});
    ASSERT_EQ(t.calls(trace::GFX, kSetDrMd).size(), 1u);
    EXPECT_EQ(t.calls(trace::GFX, kSetDrMd)[0].d[0] & 0xFFFF, uint32_t(c.passed)) << c.given;
    EXPECT_EQ(rig.m.rb(addr::g_pen_colors + 2), uint32_t(c.kept)) << c.given;
    EXPECT_EQ(rig.m.rb(addr::g_drmd), uint32_t(c.passed & 0xFF)) << c.given;
  }
}

}  // namespace
