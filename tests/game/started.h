// A machine booted on a game folder holding only MAIN.CO and BLANC.SND, optionally through the game's
// whole start-up, with g_exit_sp set as the entry code sets it.
#pragma once

#include <gtest/gtest.h>

#include "game/addresses.h"
#include "os/memlist.h"
#include "tests/fixture/fixture_dir.h"
#include "tests/game/trace_run.h"

struct Booted {
  fx::FixtureDir dir;
  fx::Headless m;
  uint32_t exit_sp = 0;
  uint32_t free_start = 0;  // where the free list's first block began before start-up
  Booted() {
    dir.main(fx::Script(0).end());
    m = fx::Headless(dir);
    // The entry code saves the stack pointer that holds the machine's own return address.
    exit_sp = M.A[7];
    m.wl(addr::g_exit_sp, exit_sp);
    free_start = mem_block(0).start;
  }
};

// Booted and through R_040010.
struct Started : Booted {
  Started() {
    trace::Run run = trace::call(addr::R_040010, {});
    if (run.end != fx::CallEnd::Returned) ADD_FAILURE() << "start-up: " << m.error();
  }
};
