// The busy scene: a fixture game that does a little of everything the game can do, pass after pass, for
// the long run (tests/soak) and the benchmarks (bench/game). It loads, spawns, kills and unloads a child
// instance and sends it messages, draws sprites, prints text, draws with the pen, changes colours and plays
// tones, noise, samples and music.
//
// The scene is a list of activities, each a few statements run on some passes of a 120-pass cycle. An
// activity whose statements reach a routine that is not written yet stops the machine with "not recompiled
// code"; `try_alone` tells those apart, so that a scene made of the activities that run grows by itself
// as the game's routines are written.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "machine/noxa.h"
#include "tests/fixture/fixture_dir.h"
#include "tests/fixture/script_asm.h"

namespace busy {

constexpr int kCycle = 120;  // passes of one cycle of the scene

// Global variables of the master script.
constexpr int kCount = 0x00;   // passes so far (wrapping at 16 bits)
constexpr int kPhase = 0x02;   // the pass's place in the cycle, 0 to kCycle - 1
constexpr int kDone = 0x04;    // 1 once the pass's statements have all run, 0 while they run
constexpr int kCycles = 0x0C;  // cycles begun after the first

// What the activities' setups made and share.
struct Items {
  std::vector<int> boxes;  // box frames
  int sample = 0;
  int song = 0;
};

struct Activity {
  std::string name;
  std::string statements;                               // what it exercises
  std::function<void(fx::Script&, Items&)> setup;       // before the loop (bank items, views)
  std::function<void(fx::Script&, const Items&)> pass;  // once a pass
};

// Every activity; `sprites` is the number of sprites the drawing activity places every pass.
std::vector<Activity> activities(int sprites = 3);
Activity activity(const std::string& name, int sprites = 3);

// The master script running the chosen activities; a scene of none only counts its passes.
fx::Script scene(const std::vector<const Activity*>& chosen);
// The child instance that the instance and message activities load as "CHILD.AO" (id 1).
fx::Script child_script();

// A booted folder with the scene and the child.
struct Run {
  fx::FixtureDir dir;
  explicit Run(const std::vector<const Activity*>& chosen);
  // One frame, its sound taken (and its non-silent frames counted); false when the machine stopped.
  bool frame(size_t* loud = nullptr);
  int global_w(int off) const;  // a word of the master's variables
};

enum class Outcome { Runs, Waits, Fails };
// Runs the activity alone for `frames` frames. Waits: it reached a routine not written yet; Fails: any
// other stop. `message` gets the machine's message (without the register dump) when it stopped.
Outcome try_alone(const Activity& a, int frames, std::string* message = nullptr);

}  // namespace busy
