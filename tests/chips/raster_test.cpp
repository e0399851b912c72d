// The raster beam: catch-up, line starts, frame ends, the picture size and the beam position registers.
#include "tests/chips/chip_test.h"

namespace {

constexpr int64_t FRAME = 313 * 227;  // 71,051 colour clocks

using RasterTest = ChipTest;

TEST_F(RasterTest, ResetValues) {
  H.vpos = 5;
  g_frame->pixels[7] = 0x123456;
  g_shown->pixels[9] = 0x654321;
  g_frame->width = 100;
  g_fb_top = 61;
  custom_reset();
  EXPECT_EQ(g_fb_top, 61u);  // the reset leaves it alone; only a frame end sets it
  EXPECT_EQ(H.vpos, 0u);
  EXPECT_EQ(H.diwstrt, 0x2C81);
  EXPECT_EQ(H.diwstop, 0x2CC1);
  EXPECT_EQ(H.ddfstrt, 0x0038);
  EXPECT_EQ(H.ddfstop, 0x00D0);
  EXPECT_EQ(H.cop_halted, 1);
  EXPECT_EQ(H.blit_zero, 1);
  EXPECT_EQ(H.intena, 0);
  EXPECT_EQ(g_frame->width, 320);
  EXPECT_EQ(g_frame->height, 200);
  EXPECT_EQ(g_shown->width, 320);
  EXPECT_EQ(g_shown->height, 200);
  EXPECT_EQ(g_frame->pixels[7], 0u);
  EXPECT_EQ(g_shown->pixels[9], 0u);
}

TEST_F(RasterTest, CatchUpMovesTheBeamToHalfTheCycleCount) {
  struct Case {
    int64_t cycles, beam;
  };
  // Each step follows the previous one.
  const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {-10, 1}, {2, 1}, {4, 2}, {1000, 500}, {999, 500}};
  for (const auto& c : cases) {
    hw_sync(c.cycles);
    EXPECT_EQ(H.beam, c.beam) << c.cycles;
  }
}

TEST_F(RasterTest, EveryLineStartHappensInOrder) {
  run_to(226);
  EXPECT_EQ(H.vpos, 0u);
  EXPECT_EQ(H.line_start, 0);
  EXPECT_EQ(g_cia[1].tod, 0u);
  run_to(227);
  EXPECT_EQ(H.vpos, 1u);
  EXPECT_EQ(H.line_start, 227);
  EXPECT_EQ(g_cia[1].tod, 1u);
  // Across many lines in one catch-up: each line start ticks CIA-B once.
  run_to(227 * 100 + 50);
  EXPECT_EQ(H.vpos, 100u);
  EXPECT_EQ(H.line_start, 227 * 100);
  EXPECT_EQ(H.beam, 227 * 100 + 50);
  EXPECT_EQ(g_cia[1].tod, 100u);
  EXPECT_EQ(g_cia[0].tod, 0u);
}

TEST_F(RasterTest, FrameEndsAfterLine312) {
  H.cop1lc = 0x1230;
  H.cop_pc = 0x4444;
  H.cop_waiting = 1;
  run_to(FRAME - 1);
  EXPECT_EQ(H.vpos, 312u);
  EXPECT_EQ(H.frame_count, 0u);
  EXPECT_EQ(H.frame_done, 0);
  EXPECT_EQ(H.intreq, 0);
  M.next_event = INT64_MAX;
  run_to(FRAME);
  EXPECT_EQ(H.vpos, 0u);
  EXPECT_EQ(H.line_start, FRAME);
  EXPECT_EQ(H.frame_count, 1u);
  EXPECT_EQ(H.frame_done, 1);
  EXPECT_EQ(H.intreq, 0x0020);
  EXPECT_EQ(M.next_event, M.cycles);  // VERTB makes the dispatcher look at interrupts
  EXPECT_EQ(g_cia[0].tod, 1u);
  EXPECT_EQ(g_cia[1].tod, 313u);  // 312 line starts and line 0 of the new frame
  EXPECT_EQ(H.cop_pc, 0x1230u);
  EXPECT_EQ(H.cop_waiting, 0);
  EXPECT_EQ(H.cop_halted, 0);
  EXPECT_EQ(doubles::frames_seen, 1);
  // The second frame ends exactly one frame later.
  H.frame_done = 0;
  run_to(2 * FRAME - 1);
  EXPECT_EQ(H.frame_count, 1u);
  run_to(2 * FRAME);
  EXPECT_EQ(H.frame_count, 2u);
  EXPECT_EQ(g_cia[0].tod, 2u);
  EXPECT_EQ(doubles::frames_seen, 2);
}

TEST_F(RasterTest, FinishedPictureIsHandedOverWithItsSize) {
  // With bit-plane DMA off every drawn row shows COLOR00.
  custom_write(0x180, 0x0F80);
  custom_write(0x08E, 0x3D81);  // takes effect for the next picture
  custom_write(0x090, 0x05C1);
  run_to(FRAME);
  EXPECT_EQ(g_shown->width, 320);
  EXPECT_EQ(g_shown->height, 200);
  // Line 0 of the first frame has no line start of its own, so row 0 was never drawn.
  for (int i = 0; i < 320; i++) ASSERT_EQ(g_shown->pixels[i], 0u) << i;
  for (int i = 320; i < 320 * 200; i++) ASSERT_EQ(g_shown->pixels[i], 0x00FF8800u) << i;
  EXPECT_EQ(g_shown->pixels[320 * 200], 0u);  // beyond the picture: untouched
  EXPECT_EQ(g_frame->width, 320);
  EXPECT_EQ(g_frame->height, 200);
  EXPECT_EQ(g_fb_top, 61u);
  // The next picture is drawn from line 61; a smaller window for the frame after it.
  custom_write(0x180, 0x0123);
  custom_write(0x08E, 0x2C81);
  custom_write(0x090, 0x2CC1);
  run_to(2 * FRAME);
  EXPECT_EQ(g_shown->width, 320);
  EXPECT_EQ(g_shown->height, 200);
  EXPECT_EQ(g_shown->pixels[0], 0x00112233u);
  EXPECT_EQ(g_shown->pixels[320 * 200 - 1], 0x00112233u);
  EXPECT_EQ(g_frame->height, 256);
  EXPECT_EQ(g_fb_top, 44u);
}

// A picture that reaches below line 312 leaves its lowest rows undrawn: they keep what the picture buffer
// held, the same cells of the pictures before, as if each finished picture were copied whole.
TEST_F(RasterTest, RowsAFrameDoesNotDrawKeepWhatTheyHeld) {
  auto colour = [](uint16_t c) { custom_write(0x180, c); };
  auto row_is = [](int row, int width, uint32_t pixel) {
    for (int x = 0; x < width; x++)
      if (g_shown->pixels[width * row + x] != pixel) return false;
    return true;
  };
  // Frame 1: the reset picture, 320 x 200 from line 0; rows 1-199 red. The next picture is 320 wide from
  // line 200 and stops at line 383: rows 0-112 (lines 200-312) are drawn, rows 113-182 never.
  colour(0x0F00);
  custom_write(0x08E, 0xC881);
  custom_write(0x090, 0x7FC1);
  run_to(FRAME);
  ASSERT_EQ(g_frame->height, 183);
  // Frames 2 and 3: green, then blue.
  colour(0x00F0);
  run_to(2 * FRAME);
  ASSERT_EQ(g_shown->height, 183);
  EXPECT_TRUE(row_is(0, 320, 0x0000FF00));
  EXPECT_TRUE(row_is(112, 320, 0x0000FF00));
  EXPECT_TRUE(row_is(113, 320, 0x00FF0000));
  EXPECT_TRUE(row_is(182, 320, 0x00FF0000));
  colour(0x000F);
  run_to(3 * FRAME);
  EXPECT_TRUE(row_is(0, 320, 0x000000FF));
  EXPECT_TRUE(row_is(112, 320, 0x000000FF));
  EXPECT_TRUE(row_is(113, 320, 0x00FF0000));
  EXPECT_TRUE(row_is(182, 320, 0x00FF0000));
  // Frame 4: yellow. Frame 5: a 16 x 16 picture from line 200 (white). Frame 6: 16 pixels wide from line
  // 255 to line 383 (grey): rows 0-57 are drawn, rows 58-127 show cells 928-2047, which frame 4 drew last.
  colour(0x0FF0);
  custom_write(0x08E, 0xC8F1);
  custom_write(0x090, 0x9001);
  run_to(4 * FRAME);
  colour(0x0FFF);
  custom_write(0x08E, 0xFFF1);
  custom_write(0x090, 0x7F01);
  run_to(5 * FRAME);
  ASSERT_EQ(g_shown->width, 16);
  ASSERT_EQ(g_shown->height, 16);
  EXPECT_TRUE(row_is(0, 16, 0x00FFFFFF));
  colour(0x0888);
  run_to(6 * FRAME);
  ASSERT_EQ(g_shown->width, 16);
  ASSERT_EQ(g_shown->height, 128);
  EXPECT_TRUE(row_is(57, 16, 0x00888888));
  EXPECT_TRUE(row_is(58, 16, 0x00FFFF00));
  EXPECT_TRUE(row_is(127, 16, 0x00FFFF00));
}

TEST_F(RasterTest, PictureSizeFromTheDisplayWindow) {
  struct Case {
    uint16_t diwstrt, diwstop;
    int width, height;
    uint32_t top;
  };
  const Case cases[] = {
      {0x2C81, 0x2CC1, 320, 256, 44},  // the reset window
      {0x3D81, 0x05C1, 320, 200, 61},  // the game's window
      {0x2C81, 0xF0C1, 320, 196, 44},  // stop line 240 (bit 15 set)
      {0x2CF0, 0x2C00, 16, 256, 44},   // 16 pixels wide
      {0x2CFF, 0x2C00, 16, 256, 44},   // 1 pixel wide
      {0x2CEF, 0x2C00, 17, 256, 44},  {0x2C00, 0x2C7F, 383, 256, 44},
      {0x2C00, 0x2C80, 384, 256, 44}, {0x2C00, 0x2CFF, 384, 256, 44},  // 511 wide
      {0xA081, 0xA0C1, 320, 16, 160},                                  // stop line 160 = start line
      {0xF081, 0xA0C1, 320, 16, 240},                                  // stop line before the start line
      {0xA081, 0xB1C1, 320, 17, 160}, {0x0081, 0x2BC1, 320, 299, 0},
      {0x0081, 0x2CC1, 320, 300, 0},  {0x0081, 0x7FC1, 320, 300, 0},  // stop line 383
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.diwstrt) + "/" + std::to_string(c.diwstop));
    SetUp();
    H.diwstrt = c.diwstrt;
    H.diwstop = c.diwstop;
    run_to(FRAME);
    EXPECT_EQ(g_frame->width, c.width);
    EXPECT_EQ(g_frame->height, c.height);
    EXPECT_EQ(g_fb_top, c.top);
  }
}

TEST_F(RasterTest, BeamPositionRegisters) {
  struct Case {
    int64_t cc;
    uint16_t vposr, vhposr;
  };
  const Case cases[] = {
      // In increasing time.
      {0, 0x8000, 0x0000},
      {100 * 227, 0x8000, 0x6400},
      {255 * 227 + 226, 0x8000, 0xFFE2},
      {256 * 227 + 5, 0x8001, 0x0005},
      {300 * 227 + 100, 0x8001, 0x2C64},
      {312 * 227 + 226, 0x8001, 0x38E2},
      {FRAME + 3, 0x8000, 0x0003},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cc);
    run_to(c.cc);
    EXPECT_EQ(custom_read(0x004), c.vposr);
    EXPECT_EQ(custom_read(0x006), c.vhposr);
  }
}

TEST_F(RasterTest, RegisterReadsCatchUpFirst) {
  M.cycles = 2 * (2 * 227 + 46) + 1;
  EXPECT_EQ(custom_read(0x006), 0x022E);
  EXPECT_EQ(H.beam, 2 * 227 + 46);
}

TEST_F(RasterTest, InterruptRequestsWakeTheDispatcherOnlyWhenNew) {
  M.cycles = 500;
  M.next_event = 9000;
  intreq_set(0x0040);
  EXPECT_EQ(H.intreq, 0x0040);
  EXPECT_EQ(M.next_event, 500);
  M.next_event = 9000;
  intreq_set(0x0040);
  EXPECT_EQ(M.next_event, 9000);
  intreq_set(0x0041);  // one of the bits is new
  EXPECT_EQ(H.intreq, 0x0041);
  EXPECT_EQ(M.next_event, 500);
}

TEST_F(RasterTest, NextEventIsTheNextLineStartOrTimerUnderflow) {
  EXPECT_EQ(hw_next_event(), 2 * 227);
  run_to(1000);
  EXPECT_EQ(hw_next_event(), 2 * (5 * 227));
  // CIA-A timer A, counter 9, started at colour clock 1000 (E tick 200): underflow at (200+9)*5+5 = 1050.
  cia_write(0, 4, 9);
  cia_write(0, 5, 0);
  cia_write(0, 14, 0x01);
  EXPECT_EQ(hw_next_event(), 2 * 1050);
  // A timer beyond the line start does not count.
  cia_write(0, 5, 0x10);  // latch $1009; running, so the counter stays
  run_to(1050);
  EXPECT_EQ(g_cia[0].ta, 0x1009);
  EXPECT_EQ(hw_next_event(), 2 * (5 * 227));
}

TEST_F(RasterTest, CatchUpHaltsAtEveryTimerUnderflow) {
  // Timer A of CIA-B with latch 0 underflows on every E-clock tick; the catch-up halts at each one, so
  // the counter never rests and the interrupt line asserts at the first underflow's colour clock.
  cia_write(1, 4, 0);
  cia_write(1, 5, 0);
  cia_write(1, 13, 0x81);
  cia_write(1, 14, 0x11);
  run_to(4);
  EXPECT_EQ(H.intreq, 0);
  run_to(5);
  EXPECT_EQ(H.intreq, 0x2000);
  EXPECT_EQ(g_cia[1].eclock, 1);
  run_to(227 * 3);
  EXPECT_EQ(g_cia[1].eclock, 227 * 3 / 5);
  EXPECT_EQ(H.vpos, 3u);
  EXPECT_EQ(g_cia[1].ta, 0);
}

TEST_F(RasterTest, CopperWritesDuringALineStartDoNotMoveTheChips) {
  // The CPU is far ahead when the frame ends; the copper's writes at the start of line 0 ask for a
  // catch-up, which must not run the following lines inside line 0's start. Line 0 is drawn red, line 1
  // too, line 2 green after the WAIT.
  put_word(0x1000, 0x0180);
  put_word(0x1002, 0x0F00);
  put_word(0x1004, 0x0201);
  put_word(0x1006, 0xFFFE);
  put_word(0x1008, 0x0180);
  put_word(0x100A, 0x00F0);
  put_word(0x100C, 0xFFFF);
  put_word(0x100E, 0xFFFE);
  H.cop1lc = 0x1000;
  H.dmacon = 0x0280;
  H.diwstrt = 0x0081;  // the next picture starts at line 0
  run_to(FRAME + 1000);
  EXPECT_EQ(H.beam, FRAME + 1000);
  EXPECT_EQ(H.vpos, 4u);
  EXPECT_EQ(g_cia[1].tod, 313u + 4u);
  EXPECT_EQ(g_fb_top, 0u);
  EXPECT_EQ(g_frame->pixels[0], 0x00FF0000u);
  EXPECT_EQ(g_frame->pixels[320 * 1 + 5], 0x00FF0000u);
  EXPECT_EQ(g_frame->pixels[320 * 2], 0x0000FF00u);
  EXPECT_EQ(g_frame->pixels[320 * 4 + 319], 0x0000FF00u);
  EXPECT_EQ(g_frame->pixels[320 * 5], 0u);  // line 5 not reached yet
}

}  // namespace
