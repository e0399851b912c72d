// A fixture for app tests that need the real machine booted: a fake platform, a fresh launch state, a
// temporary game folder with MAIN.CO and a save folder, the machine booted on them and the key map built.
#pragma once

#include <gtest/gtest.h>

#include "app/input.h"
#include "app/launch.h"
#include "machine/noxa.h"
#include "tests/app/fake_platform.h"
#include "tests/app/test_util.h"

struct BootedApp : ::testing::Test {
  testutil::TempDir game, save;
  void SetUp() override {
    fake::reset();
    launch_reset();
    game.file("MAIN.CO");
    char msg[600];
    ASSERT_EQ(noxa_boot(game.str().c_str(), save.str().c_str(), msg, sizeof msg), 0) << msg;
    g_booted = true;
    keymap_init();
  }
};
