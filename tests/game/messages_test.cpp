// Activation and messages on hand-built instances: STOP, WAKE and SLEEP; SEND into the ring of words
// below a receiver's header, MSGNEXT taking the words back in order, and the five statements on the own
// queue. Expected indices come from the ring's rule: a queue of Q bytes covers -$2E - Q up to -$2F, an
// index steps by 2 and goes back by Q when it reaches -$2E.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/game/values.h"

namespace {

using fx::E;
using it::hdr::kFlags;
using it::hdr::kMsgRead;
using it::hdr::kMsgWrite;
using it::hdr::kState;
using vt::kOther;
using vt::kOtherHandle;
using vt::kSelf;
using vt::kSelfHandle;

// A fourth instance (handle 18, in no active list) whose resource has a queue of the size a test needs.
constexpr uint32_t kSmall = 0x5E000, kSmallResource = 0x5D000;
constexpr int kSmallHandle = 18, kFreeHandle = 24;

constexpr int kPending = 0x80, kHeld = 0x02, kRefuse = 0x01;

struct Messages : vt::Values {
  // The receiver at kSmall with a queue of q bytes, both indices at its start.
  void small_queue(int q) {
    mc.resource(kSmallResource, fx::Script(3).queue_bytes(q).end());
    mc.instance(kSmall, kSmallResource, kSmallHandle, 0, q);
  }
  int16_t field(uint32_t base, int32_t f) const { return mc.w(base, f); }
  int flags(uint32_t base) const { return m.rb(base + uint32_t(kFlags)); }
  // The words of a queue from its first slot up.
  std::vector<int> slots(uint32_t base, int q) const {
    std::vector<int> v;
    for (int off = -0x2E - q; off < -0x2E; off += 2) v.push_back(w(base + uint32_t(off)));
    return v;
  }
  // MSGNEXT in the running instance: the word it answers, all 32 bits of D7.
  int32_t next() {
    EXPECT_TRUE(item(fx::msgnext(), 0x12345678));
    return int32_t(M.D[7]);
  }
};

TEST_F(Messages, ThreeWordsArriveInTheirOrderSignExtended) {
  fx::Script s;
  s.send(kSelfHandle, {7, -2, 0x1234});
  ASSERT_TRUE(run(s));
  // Queue of 16 bytes: -$3E up to -$2F; three words at -$3E, -$3C, -$3A.
  EXPECT_EQ(field(kSelf, kMsgRead), -0x3E);
  EXPECT_EQ(field(kSelf, kMsgWrite), -0x38);
  EXPECT_EQ(flags(kSelf), kPending | kHeld);
  EXPECT_EQ(w(kSelf - 0x3E), 7);
  EXPECT_EQ(w(kSelf - 0x3C), -2);
  EXPECT_EQ(w(kSelf - 0x3A), 0x1234);
  EXPECT_EQ(next(), 7);
  EXPECT_EQ(flags(kSelf) & kPending, kPending);
  EXPECT_EQ(next(), -2);
  EXPECT_EQ(next(), 0x1234);
  EXPECT_EQ(field(kSelf, kMsgRead), -0x38);
  EXPECT_EQ(flags(kSelf), kHeld);  // the last word taken clears the pending bit
  // Empty: -1 in all of D7, and the flags stay.
  m.wb(kSelf + uint32_t(kFlags), kHeld | kPending);
  EXPECT_EQ(next(), -1);
  EXPECT_EQ(flags(kSelf), kHeld | kPending);
  EXPECT_EQ(field(kSelf, kMsgRead), -0x38);
}

TEST_F(Messages, AQueuedMinusOneReadsLikeTheEmptyQueue) {
  fx::Script s;
  s.send(kSelfHandle, {-1});
  ASSERT_TRUE(run(s));
  EXPECT_EQ(next(), -1);
  EXPECT_EQ(flags(kSelf) & kPending, 0);
  EXPECT_EQ(next(), -1);
}

TEST_F(Messages, TheWordsAreEvaluatedInTheSendersContext) {
  // The word is the sender's own variable; the receiver's same variable differs.
  put_w(kSelf + 0x40, 111);
  put_w(kOther + 0x40, 222);
  fx::Script s;
  s.send(kOtherHandle, {fx::lvarw(0x40)});
  ASSERT_TRUE(run(s));
  EXPECT_EQ(w(kOther - 0x3E), 111);
  EXPECT_EQ(field(kOther, kMsgWrite), -0x3C);
  EXPECT_EQ(flags(kOther), kPending | kHeld);
  EXPECT_EQ(field(kSelf, kMsgWrite), -0x3E);  // nothing for the sender
}

// An 8-byte queue covers -$36 to -$2F and holds three words. A fourth word would bring the write index
// round to the read index; it is dropped, and the three queued words and the pending bit stay.
TEST_F(Messages, AFullQueueKeepsItsWordsAndDropsTheRest) {
  small_queue(8);
  fx::Script s;
  s.send(kSmallHandle, {1}).send(kSmallHandle, {2}).send(kSmallHandle, {3});
  ASSERT_TRUE(run(s));
  EXPECT_EQ(field(kSmall, kMsgRead), -0x36);
  EXPECT_EQ(field(kSmall, kMsgWrite), -0x30);
  EXPECT_EQ(slots(kSmall, 8), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(flags(kSmall), kPending | kHeld);

  fx::Script more;
  more.send(kSmallHandle, {4}).send(kSmallHandle, {5, 6});
  ASSERT_TRUE(run(more));
  EXPECT_EQ(field(kSmall, kMsgRead), -0x36);
  EXPECT_EQ(field(kSmall, kMsgWrite), -0x30);
  EXPECT_EQ(slots(kSmall, 8), (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(flags(kSmall), kPending | kHeld);
}

TEST_F(Messages, AMessageThatOverflowsKeepsTheWordsThatFit) {
  small_queue(8);
  m.ww(kSmall + uint32_t(kMsgRead), uint32_t(-0x34) & 0xFFFF);  // one word read: room for three
  m.ww(kSmall + uint32_t(kMsgWrite), uint32_t(-0x34) & 0xFFFF);
  fx::Script s;
  s.send(kSmallHandle, {10, 20, 30, 40});
  ASSERT_TRUE(run(s));
  // The write index goes -$34, -$32, -$30, wraps to -$36; a fourth word would meet the read index.
  EXPECT_EQ(slots(kSmall, 8), (std::vector<int>{0, 10, 20, 30}));
  EXPECT_EQ(field(kSmall, kMsgWrite), -0x36);
  EXPECT_EQ(flags(kSmall), kPending | kHeld);
}

TEST_F(Messages, TheRingWrapsForWritingAndReading) {
  small_queue(8);
  // Queue words from the receiver's own view: SEND to itself as handle 18 runs with A6 = the receiver.
  fx::Regs r = regs();
  r.a[6] = kSmall;
  r.d[5] = kSmallHandle;
  auto run_small = [&](fx::Script s) {
    fx::Label end = s.here();
    s.yield();
    m.write(vt::kCode, vt::code_of(s));
    ASSERT_TRUE(mc.run(r, true));
    ASSERT_EQ(M.A[3], vt::kCode + uint32_t(s.offset(end)) - 24 + 1);
  };
  auto take = [&] {
    m.write(vt::kCode, fx::msgnext().b);
    EXPECT_EQ(mc.call(addr::R_045eba, r, true).end, fx::CallEnd::Returned);
    return int32_t(M.D[7]);
  };
  fx::Script first, second;
  first.send(kSmallHandle, {1, 2, 3});
  second.send(kSmallHandle, {4, 5});
  run_small(first);
  EXPECT_EQ(take(), 1);
  EXPECT_EQ(take(), 2);
  run_small(second);
  EXPECT_EQ(field(kSmall, kMsgWrite), -0x34);  // -$30, then -$36 after the wrap, then -$34
  EXPECT_EQ(slots(kSmall, 8), (std::vector<int>{5, 2, 3, 4}));
  EXPECT_EQ(take(), 3);
  EXPECT_EQ(take(), 4);
  EXPECT_EQ(field(kSmall, kMsgRead), -0x36);
  EXPECT_EQ(take(), 5);
  EXPECT_EQ(field(kSmall, kMsgRead), -0x34);
  EXPECT_EQ(flags(kSmall) & kPending, 0);
  EXPECT_EQ(take(), -1);
}

// A queue of 0 or 2 bytes has no room for a word: every SEND to it is dropped, and nothing below the
// receiver's variables changes (0 bytes would otherwise write over its header).
TEST_F(Messages, QueuesUnderFourBytesAreAlwaysFull) {
  for (int q : {0, 2}) {
    SCOPED_TRACE(q);
    small_queue(q);
    fx::Bytes before = m.read(kSmall - 0x40, 0x40);
    fx::Script s;
    s.send(kSmallHandle, {0x5555, 0x6666});
    ASSERT_TRUE(run(s));
    EXPECT_EQ(m.read(kSmall - 0x40, 0x40), before);
    EXPECT_EQ(flags(kSmall), kHeld);
  }
}

TEST_F(Messages, DroppedMessagesStillEvaluateTheirWords) {
  // Each word is RND of 10: every evaluation steps the seed once.
  const E word = fx::expr({10, fx::rnd()});
  m.wl(it::kInstanceTable + kFreeHandle, 0);  // a free slot
  struct Case {
    const char* what;
    E target;
    std::function<void()> poke;
  };
  const Case cases[] = {
      {"handle -1", -1, [] {}},
      {"a free slot", kFreeHandle, [] {}},
      {"a receiver that refuses", kOtherHandle, [&] { m.wb(kOther + uint32_t(kFlags), kHeld | kRefuse); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.poke();
    m.ww(addr::g_random_seed, 0);
    fx::Bytes other = m.read(kOther - 0x40, 0x40);
    fx::Script s;
    s.send(c.target, {word, word, word});
    ASSERT_TRUE(run(s));
    EXPECT_EQ(m.rw(addr::g_random_seed), 58889u);  // three steps from 0: 63617, 5816, 58889
    EXPECT_EQ(m.read(kOther - 0x40, 0x40), other);
  }
}

TEST_F(Messages, RefuseFlushesAndAcceptTakesWordsAgain) {
  fx::Script s;
  s.send(kSelfHandle, {1, 2}).msgrefuse().send(kSelfHandle, {3});
  ASSERT_TRUE(run(s));
  EXPECT_EQ(field(kSelf, kMsgRead), field(kSelf, kMsgWrite));
  EXPECT_EQ(field(kSelf, kMsgWrite), -0x3A);
  EXPECT_EQ(flags(kSelf), kHeld | kRefuse);
  fx::Script t;
  t.msgaccept().send(kSelfHandle, {4});
  ASSERT_TRUE(run(t));
  EXPECT_EQ(flags(kSelf), kHeld | kPending);
  EXPECT_EQ(next(), 4);
}

TEST_F(Messages, FlushHoldAndRelease) {
  fx::Script s;
  s.send(kSelfHandle, {1, 2, 3}).msgflush();
  ASSERT_TRUE(run(s));
  EXPECT_EQ(field(kSelf, kMsgRead), -0x38);
  EXPECT_EQ(field(kSelf, kMsgWrite), -0x38);
  EXPECT_EQ(flags(kSelf), kHeld);
  EXPECT_EQ(next(), -1);
  fx::Script r;
  r.msgrelease();
  ASSERT_TRUE(run(r));
  EXPECT_EQ(flags(kSelf), 0);
  fx::Script h;
  h.msghold().msghold();
  ASSERT_TRUE(run(h));
  EXPECT_EQ(flags(kSelf), kHeld);
  // Each statement is its code byte alone: the run ends at the YIELD after them.
  fx::Script all;
  all.msgaccept().msgrefuse().msgrelease().msghold().msgflush();
  ASSERT_TRUE(run(all));
  EXPECT_EQ(a3(), vt::kCode + 6);
  EXPECT_EQ(flags(kSelf), kHeld | kRefuse);
}

TEST_F(Messages, StopAndWakeSetTheOtherMainThreadsState) {
  struct Case {
    const char* what;
    fx::Script s;
    int before, after;
  };
  fx::Script stop, wake, stop_neg, wake_neg;
  stop.stop(kOtherHandle);
  wake.wake(kOtherHandle);
  stop_neg.stop(-6);
  wake_neg.wake(fx::imm16(0x8000));
  const Case cases[] = {
      {"STOP of a running thread", stop, 1, 0},        {"STOP of a pending start", stop, 0xFF, 0},
      {"WAKE of a stopped thread", wake, 0, 1},        {"WAKE of a pending start", wake, 0xFF, 1},
      {"STOP with a negative handle", stop_neg, 1, 1}, {"WAKE with a negative handle", wake_neg, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.wb(kOther + uint32_t(kState), uint32_t(c.before));
    fx::Bytes header = m.read(kOther - 0x2E, 0x2E);
    ASSERT_TRUE(run(c.s));
    EXPECT_EQ(int(m.rb(kOther + uint32_t(kState))), c.after);
    header[0x2E + kState] = uint8_t(c.after);
    EXPECT_EQ(m.read(kOther - 0x2E, 0x2E), header);  // nothing else of the instance changes
  }
}

TEST_F(Messages, SleepEndsAMainThreadsRunButNotASection) {
  fx::Script s;
  s.sleep().eval(9).yield();
  m.write(vt::kCode, vt::code_of(s));
  m.wb(kSelf + uint32_t(kState), 1);
  ASSERT_TRUE(mc.run(regs(vt::kCode, 0), true));
  EXPECT_EQ(a3(), vt::kCode + 1);  // ended right after SLEEP
  EXPECT_EQ(d7(), 0);
  EXPECT_EQ(m.rb(kSelf + uint32_t(kState)), 0u);
  // In a section the statements after SLEEP run.
  m.wb(kSelf + uint32_t(kState), 1);
  ASSERT_TRUE(mc.run(regs(vt::kCode, 0), false));
  EXPECT_EQ(a3(), vt::kCode + 5);  // SLEEP, EVAL IMM8 9, then ended by the YIELD
  EXPECT_EQ(d7(), 9);
  EXPECT_EQ(m.rb(kSelf + uint32_t(kState)), 0u);
}

}  // namespace
