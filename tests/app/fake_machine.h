// A fake machine behind the runtime interface, for the frame-loop tests: frames end or the machine stops
// as the test says, each frame makes a set number of stereo frames, and every input call is recorded.
#pragma once

#include <string>
#include <vector>

#include "machine/noxa.h"

namespace fakem {

extern int frames_before_stop;  // noxa_run_frame answers 1 this many times, then 0 (-1: never stops)
extern int frames_run;
extern int audio_per_frame;  // stereo frames each frame makes
extern int audio_pending;    // stereo frames not yet taken with noxa_audio
extern int audio_taken_calls;
extern uint32_t next_sample;  // the value of the next stereo frame made (counts up)
extern std::string error;     // what noxa_error answers after the stop
extern std::vector<unsigned> joysticks;
extern std::vector<std::vector<int>> keys;  // {code, down}
extern std::vector<std::vector<int>> mice;  // {x, y, buttons}
extern int releases;
extern int data_dir_answer;       // what noxa_is_data_dir answers
extern int boot_answer;           // what noxa_boot answers
extern std::string boot_message;  // and the message it leaves
extern int boots;

void reset();

}  // namespace fakem
