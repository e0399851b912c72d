// The display buffers and colours: handing a front buffer to the copper and waiting for it, loading
// colours into the copper list, the fade step and its nibble routines, REDRAWON/REDRAWOFF, the upload
// request, and the platform hooks.
#include <gtest/gtest.h>

#include "chips/cia.h"
#include "chips/hw.h"
#include "game/addresses.h"
#include "tests/game/started.h"

namespace {

using trace::GFX;

TEST(DisplayBuffers, TheFrontBufferGoesIntoTheListAndTheWaitEndsAtTheNextFrame) {
  Started s;
  fx::Headless& m = s.m;
  // The list's plane entries are read back below as ten words, four bytes apart, each at its
  // entry's offset 2.
  const uint32_t list = m.rl(addr::g_copper_list);
  // A made-up PlaneList as front, buffer B as back.
  const uint32_t front = 0x1000;
  // Five longword plane pointers whose high and low words all differ: pointer 0 is $00120002, so
  // list entry 0 must get $0012 and entry 1 $0002.
  for (uint32_t i = 0; i < 5; i++) m.wl(front + 4 * i, 0x00120000u + 0x2468 * i + 2);
  m.wl(addr::g_front_planes, front);
  m.wl(addr::g_back_planes, addr::g_planes_b);
  // The ten entries end at list + 40; the 164 bytes after them must stay as they were.
  const fx::Bytes rest_before = m.read(list + 40, 164);
  fx::Regs r;
  // A distinct value in every data and address register, so that any register the routine changes
  // shows.
  for (int i = 0; i < 8; i++) r.d[i] = 0x10101010u * uint32_t(i + 1);
  for (int i = 0; i < 7; i++) r.a[i] = 0x20000u + 0x100u * uint32_t(i);
  // Taken before either call, so that the wait below can be seen to last exactly one frame.
  const uint64_t frames = H.frame_count;
  ASSERT_EQ(m.call(addr::R_04085c, r).end, fx::CallEnd::Returned);
  for (int i = 0; i < 8; i++) EXPECT_EQ(M.D[i], r.d[i]) << i;
  for (int i = 0; i < 7; i++) EXPECT_EQ(M.A[i], r.a[i]) << i;
  // Entry k takes word k of the front PlaneList, high word of each pointer first.
  for (uint32_t k = 0; k < 10; k++) EXPECT_EQ(m.rw(list + 2 + 4 * k), m.rw(front + 2 * k)) << k;
  EXPECT_EQ(m.read(list + 40, 164), rest_before);
  // The back buffer's first plane pointer is copied to g_back_plane0 from g_planes_b.
  EXPECT_EQ(m.rl(addr::g_back_plane0), m.rl(addr::g_planes_b));
  EXPECT_EQ(H.intena & 0x10, 0);  // the marker is clear until the copper runs the list
  EXPECT_EQ(H.dmacon & 0x40, 0x40);

  ASSERT_EQ(m.call(addr::R_040850, {}).end, fx::CallEnd::Returned);
  EXPECT_EQ(H.frame_count, frames + 1);  // the copper ran the list at the top of the next frame
  EXPECT_EQ(H.intena & 0x10, 0x10);
  for (int p = 0; p < 5; p++) EXPECT_EQ(H.bplpt[p], m.rl(front + 4 * uint32_t(p))) << p;
  // A second wait straight after the first must return in the same frame, since the marker bit is
  // still set.
  fx::CallResult again = m.call(addr::R_040850, {});
  EXPECT_EQ(again.end, fx::CallEnd::Returned);
  EXPECT_EQ(H.frame_count, frames + 1);  // the marker was already set: no frame waited for
}

TEST(Colours, OneColourGoesIntoTheListAndToTheScreens) {
  Started s;
  fx::Headless& m = s.m;
  const uint32_t colors = m.rl(addr::g_copper_colors);
  struct Case {
    uint32_t n, rgb;
    size_t calls;  // SetRGB4 calls: colour 0 also on the start-up screen
  };
  // Colour 0 also goes to the start-up screen, so it makes two SetRGB4 calls; colour 31 with $FFFF
  // checks the last slot and that the whole word reaches the list.
  const Case cases[] = {{5, 0x0ABC, 1}, {0, 0x0123, 2}, {31, 0xFFFF, 1}};
  for (const Case& c : cases) {
    fx::Regs r;
    r.d[0] = c.n;
    r.d[1] = c.rgb;
    r.d[2] = 0x2222;
    r.d[3] = 0x3333;
    r.a[0] = 0x4444;
    trace::Run run = trace::call(addr::R_040f80, r);
    ASSERT_EQ(run.end, fx::CallEnd::Returned);
    EXPECT_EQ(m.rw(colors + 4 * c.n), c.rgb);
    // The graphics library's SetRGB4 entry, counted per case.
    auto set = run.calls(GFX, -288);
    ASSERT_EQ(set.size(), c.calls);
    EXPECT_EQ(set[0].a[0], m.rl(addr::g_viewport));
    if (c.calls == 2) { EXPECT_EQ(set[1].a[0], m.rl(addr::g_wb_viewport)); }
    for (const auto& call : set) {
      EXPECT_EQ(call.d[0], c.n);
      // Each component is passed as a word of 0-15: for $0ABC, red 10, green 11 and blue 12; bits
      // 12-15 of $FFFF reach none of them.
      EXPECT_EQ(call.d[1] & 0xFFFF, c.rgb >> 8 & 15);
      EXPECT_EQ(call.d[2] & 0xFFFF, c.rgb >> 4 & 15);
      EXPECT_EQ(call.d[3] & 0xFFFF, c.rgb & 15);
    }
    EXPECT_EQ(M.D[0], c.n);
    EXPECT_EQ(M.D[1], c.rgb);
    EXPECT_EQ(M.D[2], 0x2222u);
    EXPECT_EQ(M.D[3], 0x3333u);
    EXPECT_EQ(M.A[0], 0x4444u);
  }
}

TEST(Colours, TheWholePaletteLoadsInOrder) {
  Started s;
  fx::Headless& m = s.m;
  const uint32_t colors = m.rl(addr::g_copper_colors);
  // A palette of 32 words at $3000; word 7, for example, is $0F0F ^ $0777 = $0878.
  for (uint32_t i = 0; i < 32; i++) m.ww(0x3000 + 2 * i, 0x0F0F ^ (i * 0x111));
  fx::Regs r;
  r.a[0] = 0x3000;
  r.d[0] = 0xAAAA;
  r.d[1] = 0xBBBB;
  r.d[2] = 0xCCCC;
  r.d[3] = 0xDDDD;
  trace::Run run = trace::call(addr::R_040f64, r);
  ASSERT_EQ(run.end, fx::CallEnd::Returned);
  // A0 comes back past the 32 words it read: $3000 + 64 = $3040.
  EXPECT_EQ(M.A[0], 0x3040u);
  EXPECT_EQ(M.D[0], 0xAAAAu);
  EXPECT_EQ(M.D[1], 0xBBBBu);
  EXPECT_EQ(M.D[2], 0xCCCCu);
  EXPECT_EQ(M.D[3], 0xDDDDu);
  for (uint32_t i = 0; i < 32; i++) EXPECT_EQ(m.rw(colors + 4 * i), 0x0F0F ^ (i * 0x111)) << i;
  // Thirty-three calls for 32 colours, one more than one a colour.
  EXPECT_EQ(run.calls(GFX, -288).size(), 33u);
  // The colour shows from the copper's next pass: after a frame the chips hold it.
  trace::call(addr::R_041144, {}, {}, 142102);
  trace::leave_interrupts();
  EXPECT_EQ(H.color[7], (0x0F0F ^ 0x777) & 0xFFF);
}

TEST(Palette, NibbleRoutinesStayWithin0To15) {
  struct Case {
    uint32_t routine, d0, d1, d0_after, d1_after;
  };
  // Each row gives D0 and D1 before and after one routine; every after value lies within 0-15, and
  // $FFFF000F in both registers comes back as 15 and 15.
  const Case cases[] = {
      {addr::R_044ecc, 0x05, 0x0C, 5, 15},
      {addr::R_044ecc, 0x22, 0x13, 2, 5},
      {addr::R_044ecc, 0xFFFF000F, 0xFFFF000F, 15, 15},
      {addr::R_044eee, 0x05, 0x03, 5, 0},
      {addr::R_044eee, 0x14, 0x29, 4, 5},
      {addr::R_0450e2, 0x99, 0x0F, 1, 15},
      {addr::R_0450e2, 0x99, 0x37, 1, 8},
      {addr::R_0450ec, 0x99, 0x00, 1, 0},
      {addr::R_0450ec, 0x99, 0x3A, 1, 9},
  };
  Booted b;
  for (const Case& c : cases) {
    fx::Regs r;
    r.d[0] = c.d0;
    r.d[1] = c.d1;
    r.d[2] = 0x2222;
    ASSERT_EQ(b.m.call(c.routine, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(M.D[0], c.d0_after) << std::hex << c.routine << " " << c.d1;
    EXPECT_EQ(M.D[1], c.d1_after) << std::hex << c.routine << " " << c.d1;
    EXPECT_EQ(M.D[2], 0x2222u);
  }
}

// A plain model of one fade step: each component one unit towards the target's, bits 12-15 cleared.
uint16_t fade_model(uint16_t c, uint16_t t) {
  // Starts from 0, so bits 12-15 of c never carry over.
  uint16_t out = 0;
  for (int shift : {0, 4, 8}) {
    int cv = c >> shift & 15, tv = t >> shift & 15;
    // Example: c = $0A35 and t = $0C31 give red $A to $B, green 3 kept and blue 5 to 4, so $0B34.
    cv += tv > cv ? 1 : tv < cv ? -1 : 0;
    out = uint16_t(out | cv << shift);
  }
  return out;
}

TEST(Palette, AFadeStepMovesEveryComponentOneUnitAndLoadsTheColours) {
  Started s;
  fx::Headless& m = s.m;
  const uint32_t colors = m.rl(addr::g_copper_colors);
  uint16_t c[32], t[32];
  uint32_t seed = 12345;
  // A fixed linear congruential seed makes the palette the same on every run; the words use all 16
  // bits, so bits 12-15 are set in many of them.
  for (int i = 0; i < 32; i++) {
    seed = seed * 1103515245 + 12345;
    c[i] = uint16_t(seed >> 8);
    seed = seed * 1103515245 + 12345;
    t[i] = uint16_t(seed >> 8);
    m.ww(addr::g_palette + 2 * uint32_t(i), c[i]);
    m.ww(addr::g_palette_target + 2 * uint32_t(i), t[i]);
  }
  // Entry 5 sits at byte 10; only its bits 12-15 differ from the target, so the step must leave
  // $0123.
  m.ww(addr::g_palette + 10, 0xF123);  // equal components: only bits 12-15 change
  m.ww(addr::g_palette_target + 10, 0x0123);
  c[5] = 0xF123;
  t[5] = 0x0123;
  ASSERT_EQ(trace::call(addr::R_044ff4, {}).end, fx::CallEnd::Returned);
  for (uint32_t i = 0; i < 32; i++) {
    EXPECT_EQ(m.rw(addr::g_palette + 2 * i), fade_model(c[i], t[i])) << i;
    // The copper list's colour words are four bytes apart, and they must match the stepped
    // palette.
    EXPECT_EQ(m.rw(colors + 4 * i), fade_model(c[i], t[i])) << i;
    // The step reads the target and never writes it.
    EXPECT_EQ(m.rw(addr::g_palette_target + 2 * i), t[i]) << i;
  }
  EXPECT_EQ(m.rw(addr::g_palette + 10), 0x0123u);
}

TEST(Palette, TheUploadRequestOnlySetsTheState) {
  Booted b;
  // Only the top byte changes: $01020304 becomes $FF020304, with the low three bytes kept.
  b.m.wl(addr::g_palette_fade, 0x01020304);
  fx::Regs r;
  r.d[0] = 0x5A5A5A5A;
  r.a[0] = 0x1234;
  ASSERT_EQ(b.m.call(addr::R_044db8, r).end, fx::CallEnd::Returned);
  EXPECT_EQ(b.m.rl(addr::g_palette_fade), 0xFF020304u);
  EXPECT_EQ(M.D[0], 0x5A5A5A5Au);
  EXPECT_EQ(M.A[0], 0x1234u);
}

TEST(Redraw, OnAndOffSetOnlyTheFlag) {
  Booted b;
  fx::Headless& m = b.m;
  m.wl(addr::g_front_planes, 0x111);
  m.wl(addr::g_back_planes, 0x222);
  const struct {
    uint32_t routine, flag;
  } steps[] = {{addr::R_04292c, 1}, {addr::R_04292c, 1}, {addr::R_042940, 0}, {addr::R_042940, 0}};
  for (const auto& st : steps) {
    fx::Regs r;
    r.d[7] = 0x77;
    ASSERT_EQ(m.call(st.routine, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(m.rb(addr::g_double_buffer), st.flag);
    EXPECT_EQ(M.D[7], 0x77u);
  }
  // Neither routine swaps or touches the plane pointers.
  EXPECT_EQ(m.rl(addr::g_front_planes), 0x111u);
  EXPECT_EQ(m.rl(addr::g_back_planes), 0x222u);
}

TEST(Hooks, AnswerTheirValuesAndChangeNothingElse) {
  Booted b;
  fx::Headless& m = b.m;
  struct Case {
    uint32_t routine, d0_after;
  };
  // The first five leave D0 as it was; the last two replace only its low word, with the high word
  // $ABCD kept.
  const Case cases[] = {{addr::R_04000c, 0xABCD1234}, {addr::R_040c86, 0xABCD1234},
                        {addr::R_040c88, 0xABCD1234}, {addr::R_040c9c, 0xABCD1234},
                        {addr::R_040f62, 0xABCD1234}, {addr::R_040f46, 0xABCD0BB8},
                        {addr::R_040f4c, 0xABCD0064}};
  for (const Case& c : cases) {
    fx::Regs r;
    r.d[0] = 0xABCD1234;
    r.d[1] = 6;
    r.d[2] = 7;
    r.a[0] = 0x8888;
    ASSERT_EQ(m.call(c.routine, r).end, fx::CallEnd::Returned);
    EXPECT_EQ(M.D[0], c.d0_after) << std::hex << c.routine;
    EXPECT_EQ(M.D[1], 6u);
    EXPECT_EQ(M.D[2], 7u);
    EXPECT_EQ(M.A[0], 0x8888u);
  }
  fx::Regs r;
  r.d[0] = 0x55;
  // This hook answers in A0 a pointer to the main file's name and keeps D0.
  ASSERT_EQ(m.call(addr::R_040c8a, r).end, fx::CallEnd::Returned);
  EXPECT_EQ(M.A[0], addr::main_file_name);
  EXPECT_EQ(m.cstr(M.A[0]), "MAIN.AO");
  EXPECT_EQ(M.D[0], 0x55u);
}

// The seed reads TODLO into the high byte of D0's low word and TODMID into its low byte.
TEST(Hooks, TheSeedComesFromCiaAsEventCounter) {
  Booted b;
  // TODLO is $34 and TODMID is $12, so D0's low word becomes $3412 while its high word $FEDC
  // stays.
  g_cia[0].tod = 0x001234;
  fx::Regs r;
  r.d[0] = 0xFEDC0000;
  ASSERT_EQ(b.m.call(addr::R_040f52, r).end, fx::CallEnd::Returned);
  EXPECT_EQ(M.D[0], 0xFEDC3412u);
}

}  // namespace
