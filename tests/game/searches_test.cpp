// Instance searches: the FIND group by zone mask, class, type and all, the radius searches nearest first
// with their ties and sort, the ONE searches, the forward test of the AHEAD forms, ALLHITS and the bounded
// result list, with results worked out by hand or by a plain model of distances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/game/zone_world.h"

namespace {

using namespace zw;

constexpr int kDest = 0x30;  // the searcher's own word variable the destination stores into

// Runs a search statement for the searcher at `me` with its operands and the destination, with or
// without ALLHITS before it; checks the registers every search keeps and the end state every search
// leaves (collect-all clear, the cursor behind the first entry). Answers the destination's value.
int search(ZoneWorld& w, uint32_t me, uint32_t handler, std::vector<fx::E> es, bool all_hits) {
  w.m.wb(addr::g_collect_all, 0);
  if (all_hits) {
    w.statement(addr::R_044aec, {}, me);
    EXPECT_EQ(w.m.rb(addr::g_collect_all), 1u);
  }
  fx::Bytes bytes;
  for (const fx::E& e : es) fx::put(bytes, e.b);
  fx::put(bytes, fx::D(fx::lvarw(kDest)).b);
  w.set_w(me, kDest, 0x4444);
  fx::Regs r = w.statement(handler, bytes, me);
  EXPECT_EQ(M.D[3], r.d[3]);
  EXPECT_EQ(M.D[6], r.d[6]);
  EXPECT_EQ(w.m.rb(addr::g_collect_all), 0u);
  int first = int16_t(w.m.rw(addr::g_result_list));
  EXPECT_EQ(w.m.rl(addr::g_result_cursor), addr::g_result_list + (first >= 0 ? 2u : 0u));
  return w.w(me, kDest);
}

// The zone mask test on its own: the word after the kind word of every kind (a box's mask, a point's x,
// whatever follows a kind $0001-$00FF), groups through their members; never the caller nor an instance
// without a zone. Z clear is a pass; D1, A0, A1, A2 and A4 come back as they went in.
TEST(ZoneMask, EveryKindAndTheRegistersItKeeps) {
  fx::Bank bank;
  const int byte_box = bank.byte_box(0x0003, 0, 0, 0, 0, 0, 0);               // 0
  const int word_box = bank.word_box(0x0300, 0, 0, 0, 0, 0, 0);               // 1
  const int pt = bank.point(0x00C0, 0, 0);                                    // 2
  const int odd = bank.raw_zone({0x00, 0x7F, 0x0C, 0x00, 0, 0, 0, 0, 0, 0});  // 3: $0C00 after the kind
  const int empty = bank.group({});                                           // 4
  const int skipped = bank.group({-1, -300});                                 // 5
  const int nested = bank.group({-1, empty, bank.group({pt, odd})});          // 7 (6 is the inner one)
  struct Case {
    int zone;
    uint16_t mask;
    bool pass;
  };
  const Case cases[] = {
      {byte_box, 0x0001, true},  {byte_box, 0x0004, false}, {word_box, 0x0100, true},
      {word_box, 0x00FF, false}, {pt, 0x0040, true},        {pt, 0x0001, false},
      {odd, 0x0800, true},       {odd, 0x00FF, false},      {empty, 0xFFFF, false},
      {skipped, 0xFFFF, false},  {nested, 0x0080, true},    {nested, 0x0400, true},
      {nested, 0x0003, false},   {-1, 0xFFFF, false},
  };
  for (const Case& c : cases) {
    for (bool self : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << "zone " << c.zone << " mask " << std::hex << c.mask << " self " << self);
      ZoneWorld w;
      uint32_t res = w.resource(0, bank);
      uint32_t me = w.instance(handle(1), {.zone = c.zone}, res);
      uint32_t other = w.instance(handle(2), {.zone = c.zone}, res);
      w.m.ww(addr::g_probe_mask, c.mask);
      fx::Regs r = statement_regs(me, kCode);
      r.a[0] = 0x100, r.a[1] = self ? me : other, r.a[2] = 0x200, r.a[4] = 0x400, r.d[1] = 0x11111111;
      ASSERT_EQ(w.m.call(addr::R_0445aa, r).end, fx::CallEnd::Returned);
      EXPECT_EQ(M.Z == 0, c.pass && !self);
      for (int i : {0, 1, 2, 3, 4, 5, 6}) EXPECT_EQ(M.A[i], r.a[i]) << "A" << i;
      for (int i : {1, 2, 3, 4, 5, 6, 7}) EXPECT_EQ(M.D[i], r.d[i]) << "D" << i;
    }
  }
}

// Six instances in the active list's order 0, 5, 2, 1, 4, 3; the searcher is handle 6 (slot 1).
struct FindWorld {
  ZoneWorld w;
  uint32_t me;
  FindWorld() {
    fx::Bank bank;
    bank.byte_box(0x0001, 0, 0, 0, 1, 1, 1);                    // 0
    bank.point(6, 0x7FFF, 0x7FFF);                              // 1: its x tested as a mask
    bank.group({-1, 3});                                        // 2
    bank.byte_box(0x0010, 0, 0, 0, 1, 1, 1);                    // 3
    bank.raw_zone({0x00, 0x05, 0x01, 0x00, 0, 0, 0, 0, 0, 0});  // 4: the word after the kind
    uint32_t res = w.resource(0, bank);
    w.instance(handle(0), {.room = 1, .zone = 0, .type = 1, .cls = 0}, res);
    me = w.instance(handle(1), {.room = 1, .zone = 0, .type = 1, .cls = 7}, res);
    w.instance(handle(2), {.room = 2, .zone = 1, .type = 2, .cls = 7}, res);
    w.instance(handle(3), {.room = 1, .zone = 2, .type = 1, .cls = 8}, res);
    w.instance(handle(4), {.room = 1, .zone = -1, .type = 0x41, .cls = 7}, res);
    w.instance(handle(5), {.room = 1, .zone = 4, .type = 1, .cls = 0x107}, res);
    w.chain({0, handle(5), handle(2), handle(1), handle(4), handle(3)});
  }
};

TEST(Find, ZoneClassTypeAndAllInWalkOrder) {
  struct Case {
    uint32_t handler;
    int operand;
    std::vector<int> all;  // every match in walk order, worked by hand
  };
  const Case cases[] = {
      {addr::R_04463a, 0x0001, {handle(0)}},
      {addr::R_04463a, 0x0002, {handle(2)}},  // the point's x, 6
      {addr::R_04463a, 0x0100, {handle(5)}},  // the word after kind $0005
      {addr::R_04463a, 0x0010, {handle(3)}},  // through the group
      {addr::R_04463a, 0x0117, {handle(0), handle(5), handle(2), handle(3)}},
      {addr::R_04463a, 0x0000, {}},
      {addr::R_044682, 7, {handle(2), handle(4)}},  // not the searcher, any room, any zone
      {addr::R_044682, 0, {handle(0)}},             // the master's class
      {addr::R_044682, 0x107, {handle(5)}},         // the whole word
      {addr::R_044682, 9, {}},
      {addr::R_0446c8, 257, {handle(0), handle(5), handle(3)}},  // the low byte: type 1
      {addr::R_0446c8, 0x41, {handle(4)}},
      {addr::R_0446c8, 9, {}},
  };
  for (const Case& c : cases) {
    for (bool all_hits : {false, true}) {
      SCOPED_TRACE(testing::Message() << std::hex << c.handler << " " << c.operand << " all " << all_hits);
      FindWorld f;
      int got = search(f.w, f.me, c.handler, {c.operand}, all_hits);
      std::vector<int> want = c.all;
      if (!all_hits && want.size() > 1) want.resize(1);
      EXPECT_EQ(f.w.results(), want);
      EXPECT_EQ(got, want.empty() ? -1 : want[0]);
      if (c.handler == addr::R_04463a) { EXPECT_EQ(f.w.m.rw(addr::g_probe_mask), uint32_t(c.operand)); }
    }
  }
}

TEST(Find, FindAllListsEveryInstanceButTheMaster) {
  for (bool all_hits : {false, true}) {
    FindWorld f;
    EXPECT_EQ(search(f.w, f.me, addr::R_04470e, {}, all_hits), handle(5));
    EXPECT_EQ(f.w.results(), (std::vector<int>{handle(5), handle(2), handle(1), handle(4), handle(3)}));
  }
  ZoneWorld w;
  uint32_t me = w.instance(0, {}, 0);
  w.chain({0});
  EXPECT_EQ(search(w, me, addr::R_04470e, {}, true), -1);
  EXPECT_EQ(w.results(), std::vector<int>{});
}

// After a search that found nothing, NEXTHIT and PREVHIT give -1.
TEST(Find, NothingFoundThenNextAndPrevGiveMinusOne) {
  FindWorld f;
  EXPECT_EQ(search(f.w, f.me, addr::R_044682, {99}, false), -1);
  for (uint32_t h : {addr::R_044276, addr::R_04428c, addr::R_044276}) {
    f.w.set_w(f.me, kDest, 5);
    f.w.statement(h, fx::D(fx::lvarw(kDest)).b, f.me);
    EXPECT_EQ(f.w.w(f.me, kDest), -1);
  }
}

// A candidate of a radius search, relative to the searcher at (1000, -2000, 30) in room 4.
struct Cand {
  int dx, dy, dz;
  int room = 4;
  int zone = 0;  // 0 passes mask 1, 1 does not
  int cls = 5, type = 3;
};

struct NearWorld {
  ZoneWorld w;
  uint32_t me;
  std::vector<int> handles;  // of the candidates, in walk order
  NearWorld(const std::vector<Cand>& cands, Inst self = {}) {
    fx::Bank bank;
    bank.byte_box(0x0001, 0, 0, 0, 0, 0, 0);
    bank.byte_box(0x0002, 0, 0, 0, 0, 0, 0);
    uint32_t res = w.resource(0, bank);
    w.instance(handle(0), {.x = 1000, .y = -2000, .z = 30, .room = 99, .zone = 0, .type = 3, .cls = 5}, res);
    self.x = 1000, self.y = -2000, self.z = 30, self.room = 4, self.zone = 0, self.type = 3, self.cls = 5;
    me = w.instance(handle(1), self, res);
    std::vector<int> order = {0};
    for (size_t k = 0; k < cands.size(); k++) {
      const Cand& c = cands[k];
      int h = handle(int(cands.size() + 1 - k));  // handles descend along the list
      w.instance(h,
                 {.x = 1000 + c.dx,
                  .y = -2000 + c.dy,
                  .z = 30 + c.dz,
                  .room = c.room,
                  .zone = c.zone,
                  .type = c.type,
                  .cls = c.cls},
                 res);
      handles.push_back(h);
      order.push_back(h);
      if (k == 1) order.push_back(handle(1));  // the searcher inside the list
    }
    if (cands.size() < 2) order.push_back(handle(1));
    w.chain(order);
  }
};

// NEAR, NEARCLASS and NEARTYPE: nearest first; equal distances keep walk order, with ALLHITS by a stable
// sort and without it by keeping the earlier one. The Part's example: A (50), B (10), C (50).
TEST(Near, NearestFirstTiesAndTheSort) {
  const std::vector<Cand> cands = {
      {5, 5, 0},               // A: 50
      {1, 3, 0},               // B: 10
      {-7, 1, 0},              // C: 50
      {1, 1, 0, 5},            // another room
      {0, 1, 0, 4, 1, 6, 9},   // 1: fails the mask, another class and type
      {0, 0, 9},               // 81: beyond the radius 8
      {-3, 1, 0, 4, 0, 5, 3},  // D: 10, after B
  };
  const uint32_t handlers[] = {addr::R_044786, addr::R_044830, addr::R_0448d8};
  for (uint32_t handler : handlers) {
    for (bool all_hits : {false, true}) {
      SCOPED_TRACE(testing::Message() << std::hex << handler << " all " << all_hits);
      NearWorld n(cands);
      int second = handler == addr::R_044786 ? 1 : handler == addr::R_044830 ? 5 : 3;
      int got = search(n.w, n.me, handler, {8, second}, all_hits);
      const std::vector<int>& h = n.handles;
      EXPECT_EQ(got, h[1]);
      if (all_hits) {
        EXPECT_EQ(n.w.results(), (std::vector<int>{h[1], h[6], h[0], h[2]}));
        EXPECT_EQ(n.w.distances(4), (std::vector<int32_t>{10, 10, 50, 50}));
      } else {
        EXPECT_EQ(n.w.results(), std::vector<int>{h[1]});
        EXPECT_EQ(n.w.distances(1), std::vector<int32_t>{10});
      }
      EXPECT_EQ(n.w.m.rl(addr::g_radius_sq), 64u);
      EXPECT_EQ(n.w.m.rb(addr::g_cone_on), 0u);
    }
  }
}

// The sort of many candidates against a stable sort of the model's distances.
TEST(Near, AllHitsSortsByDistanceKeepingWalkOrder) {
  std::vector<Cand> cands;
  for (int k = 0; k < 23; k++) cands.push_back({(k * 7) % 11 - 5, (k * 5) % 9 - 4, (k * 3) % 5 - 2});
  NearWorld n(cands);
  search(n.w, n.me, addr::R_044786, {20, 1}, true);
  std::vector<std::pair<int32_t, int>> model;
  for (size_t k = 0; k < cands.size(); k++) {
    const Cand& c = cands[k];
    model.push_back({c.dx * c.dx + c.dy * c.dy + c.dz * c.dz, n.handles[k]});
  }
  std::stable_sort(model.begin(), model.end(), [](auto& a, auto& b) { return a.first < b.first; });
  std::vector<int> want_h;
  std::vector<int32_t> want_d;
  for (auto& [d, h] : model) want_d.push_back(d), want_h.push_back(h);
  EXPECT_EQ(n.w.results(), want_h);
  EXPECT_EQ(n.w.distances(want_d.size()), want_d);
}

// The radius: 0 finds only the searcher's own position; the boundary belongs to the ball; from 46,341 on
// (and for a negative radius, read unsigned) the square reads negative and nothing is found.
TEST(Near, RadiusLimits) {
  struct Case {
    int radius;
    Cand c;
    bool found;
  };
  const Case cases[] = {
      {0, {0, 0, 0}, true},      {0, {1, 0, 0}, false},        {10, {6, 8, 0}, true},
      {10, {6, 8, 1}, false},    {46340, {30000, 0, 0}, true}, {46341, {0, 0, 0}, false},
      {-1, {0, 0, 0}, false},    {-19195, {0, 0, 0}, false},   {-19196, {0, 0, 0}, true},
      {-32768, {1, 0, 0}, true}, {32767, {32767, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.radius);
    NearWorld n({c.c});
    int got = search(n.w, n.me, addr::R_044786, {c.radius, 1}, false);
    EXPECT_EQ(got, c.found ? n.handles[0] : -1);
    EXPECT_EQ(n.w.m.rl(addr::g_radius_sq), uint32_t(uint16_t(c.radius)) * uint16_t(c.radius));
  }
}

// No match: without ALLHITS the list is {-1, -1} and the first distance $7FFFFFFF; with ALLHITS the list
// is the terminator alone and the distances are not written.
TEST(Near, NoMatchWithAndWithoutAllHits) {
  for (bool all_hits : {false, true}) {
    NearWorld n({{50, 0, 0}});
    n.w.m.wl(addr::g_distance_list, 0x11223344);
    n.w.m.wl(addr::g_result_list, 0x00060006);
    EXPECT_EQ(search(n.w, n.me, addr::R_044786, {10, 1}, all_hits), -1);
    EXPECT_EQ(n.w.m.rw(addr::g_result_list), 0xFFFFu);
    EXPECT_EQ(n.w.m.rw(addr::g_result_list + 2), all_hits ? 0x0006u : 0xFFFFu);
    EXPECT_EQ(n.w.m.rl(addr::g_distance_list), all_hits ? 0x11223344u : 0x7FFFFFFFu);
  }
}

// The master is a candidate like any other when its room, place and filter qualify.
TEST(Near, TheMasterIsACandidate) {
  NearWorld n({{3, 0, 0}});
  n.w.set_w(ZoneWorld::base(0), inst::ROOM, 4);
  n.w.set_w(ZoneWorld::base(0), inst::X, 1001);
  EXPECT_EQ(search(n.w, n.me, addr::R_044786, {5, 1}, false), 0);
  EXPECT_EQ(search(n.w, n.me, addr::R_044830, {5, 5}, true), 0);
  EXPECT_EQ(n.w.results(), (std::vector<int>{0, n.handles[0]}));
}

// NEARONE tests the one instance it names for the room and the radius; the searcher may name itself.
TEST(Near, NearOne) {
  struct Case {
    Cand c;
    int radius;
    bool self, found;
  };
  const Case cases[] = {{{3, 4, 0}, 5, false, true},
                        {{3, 4, 0}, 4, false, false},
                        {{3, 4, 0, 5}, 99, false, false},
                        {{0, 0, 0}, 0, true, true},
                        {{0, 0, 0}, 46341, true, false}};
  for (const Case& c : cases) {
    for (bool all_hits : {false, true}) {
      NearWorld n({c.c});
      int h = c.self ? handle(1) : n.handles[0];
      n.w.m.wl(addr::g_distance_list, 0x11223344);
      EXPECT_EQ(search(n.w, n.me, addr::R_044980, {c.radius, h}, all_hits), c.found ? h : -1);
      EXPECT_EQ(n.w.results(), c.found ? std::vector<int>{h} : std::vector<int>{});
      EXPECT_EQ(n.w.m.rl(addr::g_distance_list), 0x11223344u);
    }
  }
}

// The forward test: with direction (1, 0, 0), factor 20 and radius 100, the Part's four cases; factor 0
// leaves only the searcher's place; the product takes the low word of the dot product, so a far target
// straight ahead can fail and one behind pass with a negative factor.
TEST(Ahead, TheForwardBallOfEveryForm) {
  struct Case {
    int dx, dy, dz;  // the searcher's direction
    int radius, factor;
    Cand c;
    bool found;
  };
  const Case cases[] = {
      {1, 0, 0, 100, 20, {15, 0, 0}, true},      {1, 0, 0, 100, 20, {25, 0, 0}, false},
      {1, 0, 0, 100, 20, {10, 10, 0}, true},     {1, 0, 0, 100, 20, {-5, 0, 0}, false},
      {1, 0, 0, 100, 20, {20, 0, 0}, true},      {1, 0, 0, 100, 20, {10, 11, 0}, false},
      {0, 0, -1, 100, 4, {0, 2, -2}, true},      {0, 0, -1, 100, 4, {0, 2, 2}, false},
      {1, 0, 0, 100, 0, {0, 0, 0}, true},        {1, 0, 0, 100, 0, {1, 0, 0}, false},
      {0, 0, 0, 100, 50, {1, 0, 0}, false},      {-1, 1, 0, 100, -8, {3, -3, 0}, true},
      {127, 0, 0, 1000, 10, {300, 0, 0}, false},  // dot 38,100 reads -27,436
      {127, 0, 0, 1000, -10, {300, 0, 0}, true}, {127, 0, 0, 1000, 10, {200, 0, 0}, true},  // dot 25,400 fits
  };
  const uint32_t handlers[] = {addr::R_0449d0, addr::R_0449fc, addr::R_044a22, addr::R_044a48};
  for (const Case& c : cases) {
    for (uint32_t handler : handlers) {
      SCOPED_TRACE(testing::Message() << c.c.dx << "," << c.c.dy << "," << c.c.dz << " k " << c.factor << " "
                                      << std::hex << handler);
      NearWorld n({c.c}, {.dx = c.dx, .dy = c.dy, .dz = c.dz});
      int third = handler == addr::R_0449d0   ? 1
                  : handler == addr::R_0449fc ? 5
                  : handler == addr::R_044a22 ? 3
                                              : n.handles[0];
      EXPECT_EQ(search(n.w, n.me, handler, {c.radius, c.factor, third}, false), c.found ? n.handles[0] : -1);
      EXPECT_EQ(n.w.m.rb(addr::g_cone_on), 1u);
      EXPECT_EQ(int16_t(n.w.m.rw(addr::g_cone_factor)), c.factor);
      EXPECT_EQ(n.w.m.rl(addr::g_radius_sq), uint32_t(c.radius * c.radius));
      if (handler == addr::R_0449d0) { EXPECT_EQ(n.w.m.rw(addr::g_probe_mask), 1u); }
    }
  }
}

// Every search that may list many stops at 255 handles and the terminator, so the rectangle list after
// the result list stays untouched; the radius searches sort what they listed.
TEST(Limits, SearchesListAtMost255Handles) {
  const int kCount = 300;
  std::vector<Cand> cands;
  for (int k = 0; k < kCount; k++) cands.push_back({k % 17, 0, 0});
  struct Case {
    uint32_t handler;
    std::vector<fx::E> es;
  };
  const Case cases[] = {{addr::R_04463a, {1}},      {addr::R_044682, {5}},         {addr::R_0446c8, {3}},
                        {addr::R_04470e, {}},       {addr::R_044786, {100, 1}},    {addr::R_044830, {100, 5}},
                        {addr::R_0448d8, {100, 3}}, {addr::R_0449d0, {100, 20, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.handler);
    NearWorld n(cands, {.dx = 1});
    n.w.m.wl(addr::g_rect_list, 0xA5A5A5A5);
    search(n.w, n.me, c.handler, c.es, true);
    std::vector<int> got = n.w.results();
    EXPECT_EQ(got.size(), 255u);
    EXPECT_EQ(n.w.m.rl(addr::g_rect_list), 0xA5A5A5A5u);
    if (c.handler == addr::R_044786) {
      std::vector<int32_t> d = n.w.distances(255);
      EXPECT_TRUE(std::is_sorted(d.begin(), d.end()));
      EXPECT_EQ(d.front(), 0);
    }
  }
}

}  // namespace
