// The frame timer: every 4 ms it reads the game controller, runs as many frames as the pacing allows
// (at most four) and presents the last picture once. Paced by the fill of the audio ring, or, without a
// sound device (or with one that has stopped taking frames), by a clock of one PAL frame.
#pragma once

#include <cstdint>

#include "machine/noxa.h"

constexpr double FRAME_NS = 20031887.044866003;  // one PAL frame: 142,102 cycles of 7,093,790 Hz
constexpr uint64_t BACKLOG_NS = 200000000;       // largest backlog kept when paced by the clock
constexpr int FRAMES_PER_TICK = 4;
constexpr unsigned FRAME_TIMER_MS = 4;
constexpr unsigned POINTER_TIMER_MS = 500;
constexpr float STICK_THRESHOLD = 0.37f;

extern bool g_booted;    // set once noxa_boot has succeeded
extern bool g_ended;     // the machine has stopped; nothing more runs
extern uint64_t g_next;  // monotonic ns at which the next frame is due (clock pacing)
extern int32_t g_pjoy;   // the game controller's JoyBits, read every tick

// One tick of the frame timer.
void tick();
// Runs one frame: 1 when a frame ended, 0 when the machine stopped (the application then terminates).
int run_one();
// One tick of the pointer timer: hides the pointer in full screen after 2 s without mouse events.
void cursor_tick();
// The controller's JoyBits (0 without a controller).
int32_t read_controller();
