// The string items on hand-built instances: cuts of a text taken back from the evaluation stack (LEFT,
// RIGHT, MID), LEN, ASC, CHR, STR with the decimal formatting, VAL, the comparisons and CONCAT, SPUSH and
// SRECALL, and the small numeric items beside them (DRIVE, DRAWMODEQ, HOOKVAL1, HOOKVAL2, EXISTS).
// Expected texts and values come from the rules, several through a plain model in the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "os/os_area.h"
#include "tests/game/values.h"

namespace {

using fx::E;

struct Strings : vt::Values {
  // Evaluates one operand and answers the current text.
  std::string text_of(const E& e) {
    EXPECT_TRUE(item(e));
    return current();
  }
  int16_t value_of(const E& e, uint32_t in = 0) {
    EXPECT_TRUE(item(e, in));
    return int16_t(d7());
  }
};

// LEFT: the text pushed, then the count.
E left_of(const std::string& t, int n) { return fx::expr({fx::immstr(t), fx::spush(), n, fx::left()}); }
E right_of(const std::string& t, int n) { return fx::expr({fx::immstr(t), fx::spush(), n, fx::right()}); }
E mid_of(const std::string& t, int start, int n) {
  return fx::expr({fx::immstr(t), fx::spush(), start, fx::push(), n, fx::mid()});
}

TEST_F(Strings, LeftRightAndMid) {
  const struct {
    const char* what;
    E e;
    const char* want;
  } cases[] = {
      {"LEFT 2", left_of("HELLO", 2), "HE"},
      {"LEFT 0", left_of("HELLO", 0), ""},
      {"LEFT 256 counts modulo 256", left_of("HELLO", 256), ""},
      {"LEFT 258 is LEFT 2", left_of("HELLO", 258), "HE"},
      {"LEFT -1 is LEFT 255", left_of("HELLO", -1), "HELLO"},
      {"LEFT beyond the length", left_of("HELLO", 9), "HELLO"},
      {"RIGHT 2", right_of("HELLO", 2), "LO"},
      {"RIGHT 0", right_of("HELLO", 0), ""},
      {"RIGHT the length", right_of("HELLO", 5), "HELLO"},
      {"RIGHT beyond the length", right_of("HELLO", 300), "HELLO"},
      {"RIGHT of a negative count keeps nothing", right_of("HELLO", -3), ""},
      {"MID 2, 3", mid_of("ABCDEFG", 2, 3), "CDE"},
      {"MID 0, 1", mid_of("ABCDEFG", 0, 1), "A"},
      {"MID with count 0 takes the rest", mid_of("ABCDEFG", 2, 0), "CDEFG"},
      {"MID with a count past the end", mid_of("ABCDEFG", 4, 100), "EFG"},
      {"MID with count -1 (65,535)", mid_of("ABCDEFG", 1, -1), "BCDEFG"},
      {"MID from the NUL", mid_of("ABCDEFG", 7, 3), ""},
      {"MID of the empty text", mid_of("", 0, 0), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(text_of(c.e), c.want);
    EXPECT_EQ(a4(), addr::g_eval_stack);  // the text and the start were popped
  }
  // LEFT leaves the count AND $FF in D7; RIGHT leaves D7 as it was.
  EXPECT_EQ(value_of(left_of("ABC", 0x1302)), 2);
  EXPECT_EQ(value_of(right_of("ABC", 0x1302)), 0x1302);
}

// A start beyond the text reads whatever lies there; the result still stays inside its buffer, at most
// 255 characters and a NUL.
TEST_F(Strings, MidFromBeyondTheTextStaysInsideItsBuffer) {
  fx::Bytes after = m.read(vt::kBuf0 + 256, 512);
  m.write(vt::kBuf0 + 4096, fx::Bytes(600, 'z'));
  for (int start : {4096, 4200, -300}) {
    SCOPED_TRACE(start);
    ASSERT_TRUE(item(mid_of("ABC", start, 0)));
    uint32_t buf = m.rl(addr::g_string_buffers);
    EXPECT_LE(m.cstr(buf).size(), 255u);
    EXPECT_EQ(a4(), addr::g_eval_stack);
  }
  ASSERT_TRUE(item(mid_of("ABC", 4096, 10)));
  EXPECT_EQ(current(), "zzzzzzzzzz");
  ASSERT_TRUE(item(mid_of("ABC", 4096, 0)));
  EXPECT_EQ(current(), std::string(255, 'z'));
  EXPECT_EQ(m.read(vt::kBuf0 + 256, 512), after);  // the other two buffers
}

TEST_F(Strings, LenAscAndChr) {
  EXPECT_EQ(value_of(fx::expr({fx::immstr(""), fx::len()})), 0);
  EXPECT_EQ(value_of(fx::expr({fx::immstr("ABC"), fx::len()})), 3);
  EXPECT_EQ(value_of(fx::expr({fx::immstr(std::string(255, 'x')), fx::len()})), 255);
  EXPECT_EQ(value_of(fx::expr({fx::immstr(""), fx::asc()})), 0);
  EXPECT_EQ(value_of(fx::expr({fx::immstr("Az"), fx::asc()})), 'A');
  EXPECT_EQ(value_of(fx::expr({fx::immstr("\xC8!"), fx::asc()})), 200);  // zero-extended
  EXPECT_EQ(text_of(fx::expr({65, fx::chr()})), "A");
  EXPECT_EQ(text_of(fx::expr({0x142, fx::chr()})), "B");  // the low byte
  EXPECT_EQ(text_of(fx::expr({0, fx::chr()})), "");
  EXPECT_EQ(value_of(fx::expr({0x142, fx::chr()})), 0x142);  // D7 stays
}

TEST_F(Strings, StrWritesSignedDecimal) {
  for (int v : {0, 7, -7, 10, 100, 1000, 10000, 32767, -32768, -1, 12345, -9990}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(text_of(fx::expr({fx::imm(v), fx::str_()})), std::to_string(v));
    EXPECT_EQ(int16_t(d7()), v);
  }
  // -32768: six bytes and the NUL.
  ASSERT_TRUE(item(fx::expr({-32768, fx::str_()})));
  EXPECT_EQ(m.read(m.rl(addr::g_string_buffers), 7), (fx::Bytes{'-', '3', '2', '7', '6', '8', 0}));
}

TEST_F(Strings, TheDecimalFormattingKeepsEveryRegister) {
  const uint32_t kAt = 0x60000;
  for (int v : {0, 5, -32768, 32767, 400, -60}) {
    SCOPED_TRACE(v);
    fx::Regs r;
    for (int i = 0; i < 8; i++) r.d[i] = 0x01010101u * uint32_t(i + 1);
    for (int i = 0; i < 7; i++) r.a[i] = 0x00170000u + 0x100u * uint32_t(i);
    r.d[0] = 0xABCD0000u | (uint32_t(v) & 0xFFFF);
    r.a[0] = kAt;
    fx::Regs before = r;
    ASSERT_EQ(m.call(addr::R_0426cc, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(m.cstr(kAt), std::to_string(v));
    for (int i = 0; i < 8; i++) EXPECT_EQ(M.D[i], before.d[i]) << "D" << i;
    for (int i = 0; i < 7; i++) EXPECT_EQ(M.A[i], before.a[i]) << "A" << i;
  }
}

TEST_F(Strings, ValReadsSignedDecimalAndHexadecimal) {
  const struct {
    const char* text;
    int want;
  } cases[] = {
      {"", 0},      {"123", 123},      {"-123", -123},   {"$1F", 31},        {"-$1F", -31},
      {"$1f", 31},  {"$ABCD", -21555}, {"$", 0},         {"-", 0},           {" 12", 0},
      {"12AB", 12}, {"$fG", 15},       {"65537", 1},     {"40000", -25536},  {"$10005", 5},
      {"007", 7},   {"-0", 0},         {"32767", 32767}, {"-32768", -32768},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(value_of(fx::expr({fx::immstr(c.text), fx::val()}), 0x77770000), c.want);
  }
}

// The comparison as a plain model: walk both texts; equal when the left one ends (at the same place as
// the right one or before it); else the first differing bytes decide as signed bytes.
int compare(const std::string& l, const std::string& r) {
  for (size_t i = 0;; i++) {
    int a = i < l.size() ? int8_t(l[i]) : 0;
    int b = i < r.size() ? int8_t(r[i]) : 0;
    if (a == 0) return 0;
    if (a != b) return a - b;
  }
}

TEST_F(Strings, ComparisonsAgainstTheModel) {
  const char* texts[] = {"", "A", "AB", "ABC", "ABD", "B", "a", "\x80", "A\x80", "A\x01"};
  struct Op {
    const char* name;
    E (*make)(E);
    bool (*holds)(int);
  };
  const Op ops[] = {
      {"STREQ", fx::streq, [](int c) { return c == 0; }}, {"STRNE", fx::strne, [](int c) { return c != 0; }},
      {"STRLE", fx::strle, [](int c) { return c <= 0; }}, {"STRGE", fx::strge, [](int c) { return c >= 0; }},
      {"STRLT", fx::strlt, [](int c) { return c < 0; }},  {"STRGT", fx::strgt, [](int c) { return c > 0; }},
  };
  for (const Op& op : ops)
    for (const char* l : texts)
      for (const char* r : texts) {
        SCOPED_TRACE(std::string(op.name) + " \"" + l + "\" \"" + r + "\"");
        ASSERT_TRUE(item(fx::expr({fx::immstr(l), op.make(fx::immstr(r))}), 0x5555));
        EXPECT_EQ(M.D[7], op.holds(compare(l, r)) ? 0xFFFFFFFFu : 0u);
      }
}

TEST_F(Strings, WorkedComparisons) {
  auto eq = [&](const char* l, const char* r) {
    EXPECT_TRUE(item(fx::expr({fx::immstr(l), fx::streq(fx::immstr(r))})));
    return d7() == 0xFFFF;
  };
  EXPECT_TRUE(eq("AB", "ABC"));   // a left prefix counts as equal
  EXPECT_FALSE(eq("ABC", "AB"));  // not the other way round
  EXPECT_TRUE(eq("", "ANY"));
  auto lt = [&](const char* l, const char* r) {
    EXPECT_TRUE(item(fx::expr({fx::immstr(l), fx::strlt(fx::immstr(r))})));
    return d7() == 0xFFFF;
  };
  EXPECT_TRUE(lt("A\x80", "A"));    // going on with $80-$FF is less than its own beginning
  EXPECT_FALSE(lt("A\x01", "A"));   // with $01-$7F greater
  EXPECT_TRUE(lt("\xFF", "\x01"));  // a byte $80-$FF sorts below every byte $01-$7F
}

TEST_F(Strings, ConcatJoinsAndStopsAt255Characters) {
  EXPECT_EQ(text_of(fx::expr({fx::immstr("AB"), fx::concat(fx::immstr("CD"))})), "ABCD");
  EXPECT_EQ(second(), "CD");  // the right operand stays in the second buffer
  EXPECT_EQ(text_of(fx::expr({fx::immstr(""), fx::concat(fx::immstr("X"))})), "X");
  EXPECT_EQ(text_of(fx::expr({fx::immstr("X"), fx::concat(fx::immstr(""))})), "X");
  const std::string a(200, 'a'), b(100, 'b');
  EXPECT_EQ(text_of(fx::expr({fx::immstr(a), fx::concat(fx::immstr(b))})), a + std::string(55, 'b'));
  const std::string full(255, 'f');
  EXPECT_EQ(text_of(fx::expr({fx::immstr(full), fx::concat(fx::immstr("more"))})), full);
  // The three buffers stay three different ones.
  uint32_t p0 = m.rl(addr::g_string_buffers), p1 = m.rl(addr::g_string_buffers + 4),
           p2 = m.rl(addr::g_string_buffers + 8);
  EXPECT_NE(p0, p1);
  EXPECT_NE(p1, p2);
  EXPECT_NE(p0, p2);
}

TEST_F(Strings, SpushLayoutAndSrecall) {
  const struct {
    const char* text;
    uint32_t bytes;
  } cases[] = {{"", 2}, {"A", 2}, {"AB", 4}, {"ABC", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(item(fx::expr({fx::immstr(c.text), fx::spush()})));
    EXPECT_EQ(a4(), addr::g_eval_stack - c.bytes);
    fx::Bytes want(c.text, c.text + strlen(c.text));
    want.push_back(0);
    if (want.size() % 2) want.push_back(0);
    EXPECT_EQ(m.read(a4(), c.bytes), want);  // the first byte at A4, the NUL, the pad
    EXPECT_EQ(current(), c.text);            // SPUSH leaves the text current
  }
  // SRECALL as the right item: the saved text is the left operand, the text since the SPUSH the right.
  EXPECT_EQ(text_of(fx::expr({fx::immstr("AB"), fx::spush(), fx::immstr("X"), fx::concat(fx::immstr("Y")),
                              fx::concat(fx::srecall())})),
            "ABXY");
  EXPECT_EQ(a4(), addr::g_eval_stack);
  EXPECT_EQ(value_of(fx::expr({fx::immstr("B"), fx::spush(), fx::immstr("A"), fx::strlt(fx::srecall())})), 0);
  EXPECT_EQ(value_of(fx::expr({fx::immstr("B"), fx::spush(), fx::immstr("C"), fx::strlt(fx::srecall())})),
            -1);
  for (const char* t : {"", "A", "AB", "ABC"}) {
    SCOPED_TRACE(t);
    ASSERT_TRUE(item(fx::expr({fx::immstr(t), fx::spush(), fx::immstr("Z"), fx::streq(fx::srecall())})));
    EXPECT_EQ(a4(), addr::g_eval_stack);
  }
}

TEST_F(Strings, DriveDrawmodeqAndTheHookValues) {
  const struct {
    int in, out;
  } drives[] = {{'a', 'a'}, {'A', 'A'}, {'b', 'b'}, {'B', 'B'}, {'c', 'c'},
                {'C', 'C'}, {'?', 0},   {'d', 0},   {0, 0},     {0x141, 0}};
  for (const auto& d : drives) {
    SCOPED_TRACE(d.in);
    EXPECT_EQ(value_of(fx::drive(), uint32_t(d.in)), d.out);
  }
  EXPECT_EQ(value_of(fx::drawmodeq(), 0x1234), 0);
  m.wb(addr::g_pen_spare, 0xF3);
  EXPECT_EQ(value_of(fx::drawmodeq(), 0x1234), 0xF3);  // the byte, zero-extended
  EXPECT_EQ(value_of(fx::hookval1()), 3000);
  EXPECT_EQ(M.D[0] & 0xFFFF, 3000u);
  EXPECT_EQ(value_of(fx::hookval2()), 100);
  EXPECT_EQ(M.D[0] & 0xFFFF, 100u);
}

TEST_F(Strings, ExistsAsksDos) {
  m.wl(addr::g_dos_base, DOS_BASE);
  EXPECT_EQ(value_of(fx::expr({fx::immstr("MAIN.CO"), fx::exists()})), -1);
  EXPECT_EQ(value_of(fx::expr({fx::immstr("blanc.snd"), fx::exists()})), -1);  // dos matches the case
  EXPECT_EQ(value_of(fx::expr({fx::immstr("NOTHERE.DAT"), fx::exists()}), 0x1234), 0);
}

// A text that does not fit on the evaluation stack stops the machine before it is written, and a pop
// that finds no text stops it before it reads past the stack.
TEST_F(Strings, TheStackGuardsTexts) {
  a4_ = addr::g_eval_stack_area + 4;  // room for four bytes
  ASSERT_TRUE(item(fx::expr({fx::immstr("ABC"), fx::spush()})));
  EXPECT_EQ(a4(), addr::g_eval_stack_area);
  a4_ = addr::g_eval_stack_area + 4;
  fx::Bytes below = m.read(addr::g_eval_stack_area - 16, 16);
  m.write(vt::kCode, fx::expr({fx::immstr("ABCD"), fx::spush()}).b);
  EXPECT_EQ(mc.call(addr::R_045eba, regs(), true).end, fx::CallEnd::Stopped);
  EXPECT_EQ(m.message(), "The script's evaluation stack overflowed.");
  EXPECT_EQ(m.read(addr::g_eval_stack_area - 16, 16), below);
}

TEST_F(Strings, APopWithoutATextStops) {
  // Two words without a NUL byte between A4 and the stack's top.
  stack({0x4142, 0x4344});
  m.write(vt::kCode, fx::expr({3, fx::left()}).b);
  EXPECT_EQ(mc.call(addr::R_045eba, regs(), true).end, fx::CallEnd::Stopped);
  EXPECT_EQ(m.message(), "The script's evaluation stack underflowed.");
}

}  // namespace
