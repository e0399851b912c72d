// Scenes of the pen, the paste and script text through the whole machine: pen figures drawn through the
// graphics library into the shown screen, frames pasted at the pen into the bitmap being drawn, text on
// the console, as glyphs pasted at the pen and as glyph nodes in the world, and typed lines. Pictures are
// compared pixel for pixel with canvases this test paints from the scene's description.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/addresses.h"
#include "tests/game/canvas.h"
#include "tests/game/script_scenes.h"

namespace {

using fx::E;
using sc::Scene;
using namespace canvas;

void fill(Canvas& c, int x1, int y1, int x2, int y2, int colour) {
  for (int y = std::max(y1, 0); y <= std::min(y2, kH - 1); y++)
    for (int x = std::max(x1, 0); x <= std::min(x2, kW - 1); x++) c[size_t(y * kW + x)] = uint8_t(colour);
}

// A filled box of w x h centred on (px, py) as the paste and the projection centre frames.
void centred(Canvas& c, int px, int py, int w, int h, int colour) {
  int x = px - ((w - 1) >> 1), y = py - ((h - 1) >> 1);
  fill(c, x, y, x + w - 1, y + h - 1, colour);
}

int sw(uint32_t v) { return int16_t(uint16_t(v)); }

// --- Pen drawing.

// Points, lines, outlines and bars in several inks, lines clamped at the screen's edges, a diagonal; then
// DRAWMODE 3 and a pen moved past 32767. They draw into the screen on show (planes 0-3 of its buffer).
TEST(PenScenes, FiguresAppearInThePicture) {
  fx::Script s(0);
  s.ink(5).plot(10, 20).line(5, 0);                        // the pixel (10, 20), then to (15, 20)
  s.moveto(100, 100).box(20, 10);                          // the outline (100, 100)-(120, 110)
  s.moveto(60, 60).box(-5, -5);                            // the outline (55, 55)-(60, 60)
  s.moveto(200, 50).ink(9).bar(-10, -5);                   // the bar (190, 45)-(200, 50)
  s.line(-300, 0);                                         // (190, 45) to (-110, 45): clamped to x 0
  s.moveto(30, 190).ink(21).line(0, 50);                   // colour 21 draws 5; clamped to y 199
  s.moveto(300, 10).ink(2).line(10, 10);                   // a diagonal to (310, 20)
  s.moveto(250, 150).ink(12).bar(0, 0);                    // one pixel
  s.drawmode(3).paper(300).moveto(32767, 0).moveby(1, 1);  // the pen wraps to (-32768, 1)
  sc::finish(s);
  Scene sc(s);
  sc.run_to_end();
  sc.m.run(2);

  Canvas want = blank();
  fill(want, 10, 20, 15, 20, 5);
  fill(want, 100, 100, 120, 100, 5);
  fill(want, 100, 110, 120, 110, 5);
  fill(want, 100, 100, 100, 110, 5);
  fill(want, 120, 100, 120, 110, 5);
  fill(want, 55, 55, 60, 55, 5);
  fill(want, 55, 60, 60, 60, 5);
  fill(want, 55, 55, 55, 60, 5);
  fill(want, 60, 55, 60, 60, 5);
  fill(want, 190, 45, 200, 50, 9);
  fill(want, 0, 45, 190, 45, 9);
  fill(want, 30, 190, 30, 199, 5);
  for (int k = 0; k <= 10; k++) fill(want, 300 + k, 10 + k, 300 + k, 10 + k, 2);
  fill(want, 250, 150, 250, 150, 12);

  EXPECT_EQ(sc.m.rl(addr::g_front_planes), addr::g_planes_b);
  EXPECT_EQ(first_difference(planes_of(sc.m, addr::g_planes_b), want), "");
  EXPECT_EQ(first_difference(sc.m.picture(), colours_of(sc.m, want)), "");

  EXPECT_EQ(sw(sc.m.rw(addr::g_pen)), -32768);
  EXPECT_EQ(sw(sc.m.rw(addr::g_pen + 2)), 1);
  EXPECT_EQ(sc.m.rb(addr::g_pen_colors), 12u);      // ink
  EXPECT_EQ(sc.m.rb(addr::g_pen_colors + 1), 44u);  // paper: the low byte of 300
  EXPECT_EQ(sc.m.rb(addr::g_pen_colors + 2), 3u);   // draw mode as given
  EXPECT_EQ(sc.m.rb(addr::g_apen), 12u);
  EXPECT_EQ(sc.m.rb(addr::g_bpen), 44u);
  EXPECT_EQ(sc.m.rb(addr::g_drmd), 4u);  // 3 becomes INVERSVID
}

// --- Paste.

// Frames pasted at the pen land in the bitmap being drawn, centred on the pen: an odd and an even width,
// a mirrored composite (its parts' dx turned), a mirrored alias (its dx not turned), a frame wholly off
// the screen, and a palette frame, which loads its colours and draws nothing. Double-buffered, the same
// pixels go into the buffer being drawn (twice) and the other buffer gets none of them.
TEST(PasteScenes, FramesLandCentredOnThePen) {
  for (bool dbl : {false, true}) {
    SCOPED_TRACE(dbl ? "double-buffered" : "single-buffered");
    fx::Script s(0);
    fx::Bank& b = s.bank();
    const int odd = b.box(7, 31, 21), even = b.box(3, 32, 21);
    const int p1 = b.box(4, 5, 5), p2 = b.box(11, 7, 7);
    const int comp = b.composite({{p1, false, 10, 0, 0}, {p2, false, -10, 0, 0}});
    const int alias = b.alias(1, 4, 2);  // the next frame, moved by (4, 2)
    const int target = b.box(13, 3, 3);
    ASSERT_EQ(target, alias + 1);
    const int pal = b.palette({0x123});
    if (dbl) s.redrawon();
    s.moveto(160, 100).paste(odd);
    s.moveto(40, 40).paste(even);
    s.mirroron().moveto(250, 150).paste(comp);
    s.moveto(100, 180).paste(alias);
    s.mirroroff().moveto(-200, 50).paste(odd);
    s.paste(pal);
    sc::finish(s);
    Scene sc(s);
    sc.run_to_end();
    sc.m.run(3);
    ASSERT_FALSE(sc.m.stopped()) << sc.m.error();

    Canvas want = blank();
    fill(want, 145, 90, 175, 110, 7);  // width - 1 = 30: 15 either side
    fill(want, 25, 30, 56, 50, 3);     // width - 1 = 31: 15 left, 16 right
    centred(want, 240, 150, 5, 5, 4);  // dx 10 mirrored: left of the pen
    centred(want, 260, 150, 7, 7, 11);
    centred(want, 104, 182, 3, 3, 13);  // the alias's dx 4 as it stands
    // The buffer drawn into: A, the back buffer from start-up.
    EXPECT_EQ(first_difference(planes_of(sc.m, addr::g_planes_a), want), "");
    EXPECT_EQ(first_difference(planes_of(sc.m, addr::g_planes_b), blank()), "");
    EXPECT_EQ(sc.m.rw(addr::g_palette), 0x123u);
    EXPECT_EQ(sc.m.rl(addr::g_paste_offset), 0u);
    EXPECT_EQ(sw(sc.m.rw(addr::g_pen)), -200);  // the paste never moves the pen
  }
}

// --- Text.

// Mode 0: the console moves its cursor and draws nothing (Text leaves no mark); every character sets
// the pens to 1 and 0 and the mode to JAM2 and points the screen's planes at the front buffer.
TEST(TextScenes, ConsoleTextMovesTheCursorAndDrawsNothing) {
  fx::Script s(0);
  s.locate(45, 30);         // (351, 192); 45 and 30 kept
  s.locatex(2);             // column 2 of row 30: (18, 192)
  s.prints("AB\r");         // x 36, then y 200
  s.prints("\n");           // x 0
  s.ink(7).printn(-32768);  // six characters: x 54
  sc::finish(s);
  Scene sc(s);
  sc.run_to_end();
  sc.m.run(2);
  EXPECT_EQ(sc.m.rb(addr::g_text_cursor), 2u);  // LOCATEX's column; the row from LOCATE, unclamped
  EXPECT_EQ(sc.m.rb(addr::g_text_cursor + 1), 30u);
  EXPECT_EQ(sw(sc.m.rw(addr::g_console_x)), 54);
  EXPECT_EQ(sw(sc.m.rw(addr::g_console_y)), 200);
  // The digits were formatted in the current buffer, which the last store then made the third.
  EXPECT_EQ(sc.m.cstr(sc.m.rl(addr::g_string_buffers + 8)), "-32768");
  EXPECT_EQ(sc.m.rb(addr::g_apen), 1u);
  EXPECT_EQ(sc.m.rb(addr::g_bpen), 0u);
  EXPECT_EQ(sc.m.rb(addr::g_drmd), 1u);
  EXPECT_EQ(sc.m.rb(addr::g_pen_colors), 7u);  // the ink the script gave stays
  EXPECT_EQ(sc.m.rb(addr::g_text_mode), 0u);
  const uint32_t screen = sc.m.rl(addr::g_game_screen);
  const uint32_t front = sc.m.rl(addr::g_front_planes);
  for (uint32_t p = 0; p < 4; p++) EXPECT_EQ(sc.m.rl(screen + 0xC0 + 4 * p), sc.m.rl(front + 4 * p)) << p;
  EXPECT_EQ(first_difference(planes_of(sc.m, addr::g_planes_b), blank()), "");
  EXPECT_EQ(first_difference(planes_of(sc.m, addr::g_planes_a), blank()), "");
}

// The console wraps only when a character is printed at x = 360: forty characters leave the cursor
// there, the forty-first goes to column 0 of the next row; on row 24 it stays on row 24.
TEST(TextScenes, TheConsoleWrapsAtColumnForty) {
  const std::string forty(40, 'x');
  fx::Script t(0);
  t.locate(0, 3).prints(forty).prints("y").locate(0, 24).prints(forty).prints("z");
  sc::finish(t);
  Scene sc(t);
  sc.run_to_end();
  EXPECT_EQ(sw(sc.m.rw(addr::g_console_x)), 9);
  EXPECT_EQ(sw(sc.m.rw(addr::g_console_y)), 192);
}

// The glyph font of the text scenes: 'A', 'B', 'C' are boxes of three sizes and colours; the advance is
// 20 and the line step 30.
struct Glyph {
  int w, h, colour;
};
const Glyph kGlyphs[3] = {{9, 11, 2}, {13, 7, 4}, {6, 6, 6}};

int add_font(fx::Script& s) {
  int first = -1;
  for (const Glyph& g : kGlyphs) {
    int f = s.bank().box(g.colour, g.w, g.h);
    if (first < 0) first = f;
  }
  s.font('A', first, 20, 30, 3);
  return first;
}

// Mode 1: glyphs pasted at the pen, which moves right by the advance; a space only advances, a code
// outside the font advances without a glyph, a line feed moves the pen down by the line step and a
// return sets its x to the advance times 128. Before any FONT only the space (by 0) and the line
// feed and return act.
TEST(TextScenes, GlyphsArePastedAtThePen) {
  fx::Script s(0);
  s.moveto(50, 60).print1(fx::immstr("AB C\nZA"));  // before the font: nothing moves but the line feed
  s.moveto(50, 60);
  add_font(s);
  s.print1(fx::immstr("AB C\nZ@A"));  // 'Z' and '@' lie just outside the font
  sc::finish(s);
  Scene sc(s);
  sc.run_to_end();
  Canvas want = blank();
  centred(want, 50, 60, 9, 11, 2);
  centred(want, 70, 60, 13, 7, 4);
  centred(want, 110, 60, 6, 6, 6);
  centred(want, 170, 90, 9, 11, 2);
  EXPECT_EQ(first_difference(planes_of(sc.m, addr::g_planes_a), want), "");
  EXPECT_EQ(sw(sc.m.rw(addr::g_pen)), 190);
  EXPECT_EQ(sw(sc.m.rw(addr::g_pen + 2)), 90);
  EXPECT_EQ(sc.m.rb(addr::g_text_mode), 1u);
  EXPECT_EQ(sc.m.rb(addr::g_use_global_bank), 1u);
}

TEST(TextScenes, AReturnInModeOneSetsThePenToTheAdvanceTimes128) {
  fx::Script s(0);
  add_font(s);
  s.moveto(50, 60).print1(fx::immstr("\r")).printn1(-5);  // '-' and '5' are outside the font
  sc::finish(s);
  Scene sc(s);
  sc.run_to_end();
  EXPECT_EQ(sw(sc.m.rw(addr::g_pen)), 20 * 128 + 2 * 20);
  EXPECT_EQ(sw(sc.m.rw(addr::g_pen + 2)), 60);
  EXPECT_EQ(sc.m.cstr(sc.m.rl(addr::g_string_buffers + 8)), "-5");
}

// Mode 2: glyph nodes of the running instance in its View at its position plus the text position,
// which moves right by the advance; a line feed takes the line step from z and a return sets x to 0.
TEST(TextScenes, GlyphNodesAppearInTheirView) {
  constexpr int kView = 0x200;
  fx::Script s(0);
  s.framerate(1);
  fx::ViewBlock v;
  v.axis_b[1] = 0;  // screen y = 100 - z
  s.defview(kView, 0, v).showview(kView).selview(kView);
  add_font(s);
  s.textpos(-100, 10, 40, 3).print2(fx::immstr("AB C"));
  s.textpos(-30, 10, 0, 4).print2(fx::immstr("A\nB\rC"));
  sc::finish(s);
  Scene sc(s);
  sc.run_to_end();
  sc.m.run(6);
  ASSERT_FALSE(sc.m.stopped()) << sc.m.error();
  Canvas want = blank();
  centred(want, 160 - 100, 60, 9, 11, 2);
  centred(want, 160 - 80, 60, 13, 7, 4);
  centred(want, 160 - 40, 60, 6, 6, 6);
  centred(want, 160 - 30, 100, 9, 11, 2);
  centred(want, 160 - 10, 130, 13, 7, 4);  // after the line feed: z 0 - 30
  centred(want, 160 + 0, 130, 6, 6, 6);    // after the return: x 0
  EXPECT_EQ(first_difference(planes_of(sc.m, sc.m.rl(addr::g_front_planes)), want), "");
  EXPECT_EQ(first_difference(sc.m.picture(), colours_of(sc.m, want)), "");
  EXPECT_EQ(sw(sc.m.rw(addr::g_sprite_offset)), 20);
  EXPECT_EQ(sw(sc.m.rw(addr::g_sprite_offset + 2)), 10);
  EXPECT_EQ(sw(sc.m.rw(addr::g_sprite_offset + 4)), -30);
  EXPECT_EQ(sc.m.rb(addr::g_text_glyph_mode), 0u);
}

// --- Line input.

constexpr int kRawA = 0x20, kRawBackspace = 0x41, kRawReturn = 0x44;

// Presses and releases each raw key in turn, two frames a key, from frame `at` on; the next free frame.
int type(fx::Headless& m, int at, const std::vector<int>& keys) {
  for (int k : keys) {
    m.key(at, k, true).key(at + 2, k, false);
    at += 4;
  }
  return at;
}

// A line holds at most 255 characters: keys typed beyond are ignored (and not echoed); Backspace still
// takes one back, and Backspace on an empty line does nothing.
TEST(LineInput, StopsTakingKeysAt255Characters) {
  fx::Script s(0);
  s.inputs(fx::gvars(0x100));
  sc::finish(s);
  Scene sc(s);
  std::vector<int> keys = {kRawBackspace};
  keys.insert(keys.end(), 300, kRawA);
  keys.push_back(kRawBackspace);
  keys.push_back(kRawA);
  keys.push_back(kRawReturn);
  int end = type(sc.m, 5, keys);
  sc.run_to_end(end + 100);
  const std::string line = sc.m.cstr(sc.m.master() + 0x100, 400);
  ASSERT_EQ(line.size(), 255u);
  EXPECT_EQ(line, std::string(255, line[0]));
  // The echo: 255 characters, then Backspace's three, then one more, on the console's 40-column rows.
  EXPECT_EQ(sc.m.rb(addr::g_text_mode), 0u);
}

TEST(LineInput, AnEmptyLineStoresTheEmptyString) {
  fx::Script s(0);
  s.let(fx::immstr("old"), fx::gvars(0x100)).inputs(fx::gvars(0x100));
  sc::finish(s);
  Scene sc(s);
  int end = type(sc.m, 5, {kRawBackspace, kRawReturn});
  sc.run_to_end(end + 100);
  EXPECT_EQ(sc.m.global_s(0x100), "");
  EXPECT_EQ(sw(sc.m.rw(addr::g_console_x)), 0);  // nothing echoed
}

// Number input takes only '-' and the digits, without echoing anything else, and reads the line as VAL
// does: a leading '-' negates, the number ends at the first byte that is no digit.
TEST(LineInput, NumbersTakeOnlyTheMinusAndDigits) {
  // The game's key map gives the digits and '-' from the numeric keypad.
  constexpr int kRaw1 = 0x1D, kRaw2 = 0x1E, kRaw3 = 0x1F, kRaw5 = 0x2E, kRawMinus = 0x4A;
  const struct {
    std::vector<int> keys;
    int value;
  } cases[] = {
      {{kRaw1, kRawA, kRaw2, kRawMinus, kRaw3, kRawReturn}, 12},
      {{kRawMinus, kRawMinus, kRaw5, kRawReturn}, 0},
      {{kRawMinus, kRaw1, kRaw5, kRawBackspace, kRaw2, kRawReturn}, -12},
      {{kRawReturn}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    fx::Script s(0);
    s.let(99, fx::gvarw(0x10)).inputn(fx::gvarw(0x10));
    sc::finish(s);
    Scene sc(s);
    int end = type(sc.m, 5, c.keys);
    sc.run_to_end(end + 100);
    EXPECT_EQ(sc.m.global_w(0x10), c.value);
  }
}

}  // namespace
