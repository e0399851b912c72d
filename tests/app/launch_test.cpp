// The launch sequence and the terminate path, with the real machine and the fake platform layer.
#include "app/launch.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/alerts.h"
#include "app/audio_out.h"
#include "app/frame_loop.h"
#include "app/menus.h"
#include "app/settings.h"
#include "app/window.h"
#include "machine/noxa.h"
#include "tests/app/fake_platform.h"
#include "tests/app/test_util.h"

using testutil::Env;
using testutil::TempDir;

namespace {

// Each test gets fresh folders for the XDG data home, the game and the home folder; support and
// cfg are the paths the tests expect the program to derive from XDG_DATA_HOME, with the folder
// name the program uses.
struct Launch : ::testing::Test {
  TempDir xdg, game, home;
  std::string support, cfg;
  Env e1{"XDG_DATA_HOME", nullptr}, e2{"HOME", nullptr};
  // Both variables point into temporary folders, so nothing touches the real user's folders; the
  // fake platform, the launch state and the ring are reset so that no count or setting carries
  // over from another test, and MAIN.CO makes game a folder the machine boots from.
  void SetUp() override {
    setenv("XDG_DATA_HOME", xdg.str().c_str(), 1);
    setenv("HOME", home.str().c_str(), 1);
    support = xdg.str() + "/Vorkane Noxa 64bit";
    cfg = support + "/noxa64.cfg";
    fake::reset();
    launch_reset();
    ring_reset();
    game.file("MAIN.CO");
  }
  // Audio is stopped after every test, whether or not the test reached the quit.
  void TearDown() override { audio_stop(); }
  // The program name is put in front as argv[0], so callers pass only options: {"--data", dir}
  // becomes argc 3.
  void launch(std::vector<const char*> args) {
    args.insert(args.begin(), "noxa");
    app_launch(int(args.size()), args.data());
  }
  // Writes the settings file at the path held in cfg, before launch reads it.
  void write_cfg(const std::string& text) { xdg.file("Vorkane Noxa 64bit/noxa64.cfg", text); }
};

// With no arguments and no settings file, the data folder is the program's own folder.
TEST_F(Launch, FreshStartNextToTheProgramRunsAndQuitsWithTheDefaults) {
  fake::program_dir = game.str();
  launch({});
  EXPECT_TRUE(g_booted);
  EXPECT_STREQ(g_cfg.data, game.str().c_str());
  EXPECT_STREQ(host::g_cfgpath, cfg.c_str());
  EXPECT_STREQ(host::g_savedir, (support + "/saves").c_str());
  struct stat st;
  ASSERT_EQ(stat(support.c_str(), &st), 0);
  // The support folder is made private to the user.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_FALSE(testutil::exists(support + "/saves"));  // the machine makes it when it first writes
  EXPECT_EQ(fake::activations, 1);
  EXPECT_EQ(fake::windows_opened, 1);
  EXPECT_EQ(fake::window_w, 960);  // a 1440 x 875 screen area: factor 3
  EXPECT_EQ(fake::window_h, 600);
  EXPECT_EQ(fake::timers, (std::vector<unsigned>{4, 500}));
  EXPECT_EQ(fake::full_screen_toggles, 0);
  EXPECT_TRUE(fake::alerts.empty());
  EXPECT_FALSE(testutil::exists(cfg));  // nothing written before the quit

  // The settings are written only now, with the defaults for every key and the folder found at the
  // start.
  app_terminate();
  EXPECT_EQ(fake::exits, 1);
  EXPECT_EQ(testutil::read_file(cfg), "# Vorkane Noxa 64bit 1.0.0 settings\ndata=" + game.str() +
                                          "\nfullscreen=0\nscale=integer\naspect=square\ncrt=0\n");
}

// The fallback is HOME/.local/share, and launch makes the folder there.
TEST_F(Launch, WithoutXdgDataHomeTheFolderIsUnderHome) {
  unsetenv("XDG_DATA_HOME");
  launch({"--data", game.str().c_str()});
  ASSERT_TRUE(g_booted);
  EXPECT_STREQ(host::g_cfgpath, (home.str() + "/.local/share/Vorkane Noxa 64bit/noxa64.cfg").c_str());
  EXPECT_TRUE(testutil::exists(home.str() + "/.local/share/Vorkane Noxa 64bit"));
}

// support_dir is called directly: with neither variable set, the home folder comes from the
// password entry of the current user.
TEST_F(Launch, WithoutHomeTheUserDatabaseGivesTheHomeFolder) {
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  char dir[1024];
  ASSERT_TRUE(support_dir(dir, sizeof dir));
  struct passwd* pw = getpwuid(getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(std::string(dir), std::string(pw->pw_dir) + "/.local/share/Vorkane Noxa 64bit");
}

// A relative XDG_DATA_HOME falls back to HOME just as an unset one does.
TEST_F(Launch, ARelativeXdgDataHomeIsIgnored) {
  setenv("XDG_DATA_HOME", "relative/dir", 1);
  launch({"--data", game.str().c_str()});
  EXPECT_STREQ(host::g_cfgpath, (home.str() + "/.local/share/Vorkane Noxa 64bit/noxa64.cfg").c_str());
}

// The first run starts from the game's parent folder with a relative --data; the stored path is
// absolute, which is what lets the second run, started from home, find it.
TEST_F(Launch, ARelativeDataFolderIsRememberedAbsoluteAndFoundFromElsewhere) {
  {
    testutil::Cwd cwd(game.path.parent_path().string());
    std::string rel = game.path.filename().string();
    launch({"--data", rel.c_str()});
    ASSERT_TRUE(g_booted);
    EXPECT_STREQ(g_cfg.data, game.str().c_str());
    app_terminate();
  }
  EXPECT_NE(testutil::read_file(cfg).find("\ndata=" + game.str() + "\n"), std::string::npos);
  // The next start, from another folder and without --data, finds the remembered folder.
  testutil::Cwd elsewhere(home.str());
  // The first run already went through launch and terminate, so its state is cleared as SetUp did.
  fake::reset();
  launch_reset();
  launch({});
  ASSERT_TRUE(g_booted);
  EXPECT_STREQ(g_cfg.data, game.str().c_str());
  EXPECT_TRUE(fake::alerts.empty());
}

// The second app_terminate leaves the overwritten file as it is, so the settings are written at
// the first quit only, while each call still exits.
TEST_F(Launch, TheSettingsAreWrittenOnce) {
  launch({"--data", game.str().c_str()});
  app_terminate();
  testutil::TempDir scratch;
  write_cfg("changed\n");
  app_terminate();
  EXPECT_EQ(testutil::read_file(cfg), "changed\n");
  EXPECT_EQ(fake::exits, 2);
}

// --aspect applies to this run only; fit and crt still come from the file. The 4:3 shape makes the
// picture 320 x 240, and 240 x 3 gives 720.
TEST_F(Launch, AForcedAspectIsNotStoredUnlessToggled) {
  write_cfg("aspect=square\ncrt=1\nscale=fit\n");
  launch({"--aspect", "4:3", "--data", game.str().c_str()});
  ASSERT_TRUE(g_booted);
  EXPECT_EQ(g_cfg.aspect, 1);
  EXPECT_EQ(g_cfg.fit, 1);
  EXPECT_EQ(fake::window_h, 720);  // factor 3 with the 4:3 shape
  app_terminate();
  std::string t = testutil::read_file(cfg);
  EXPECT_NE(t.find("aspect=square\n"), std::string::npos);
  EXPECT_NE(t.find("crt=1\n"), std::string::npos);
  EXPECT_NE(t.find("scale=fit\n"), std::string::npos);
}

// Two toggles bring the aspect back to 4:3, but a choice in the menu makes it the value that is
// stored.
TEST_F(Launch, ToggledTwiceInTheMenuTheForcedAspectIsStored) {
  write_cfg("aspect=square\n");
  launch({"--aspect", "4:3", "--data", game.str().c_str()});
  menu_activate(MENU_ASPECT);
  menu_activate(MENU_ASPECT);
  app_terminate();
  EXPECT_NE(testutil::read_file(cfg).find("aspect=4:3\n"), std::string::npos);
}

// fullscreen=1 makes launch ask for one toggle; the fake platform never reports the window as full
// screen.
TEST_F(Launch, TheRememberedFolderIsUsedAndFullScreenRequested) {
  write_cfg("data=" + game.str() + "\nfullscreen=1\n");
  launch({});
  ASSERT_TRUE(g_booted);
  EXPECT_EQ(fake::full_screen_toggles, 1);
  // The window never reached full screen in this run, so the file says 0 now.
  app_terminate();
  EXPECT_NE(testutil::read_file(cfg).find("fullscreen=0\n"), std::string::npos);
}

// What is stored is the state at the quit, not the state at the start.
TEST_F(Launch, FullScreenAtQuitIsRemembered) {
  launch({"--data", game.str().c_str()});
  window_full_screen(true);
  app_terminate();
  EXPECT_NE(testutil::read_file(cfg).find("fullscreen=1\n"), std::string::npos);
}

// The chooser's empty answer gives up the search: no window, no timers and no settings file
// follow.
TEST_F(Launch, GivingUpTheSearchQuitsWithoutWriting) {
  TempDir empty;
  fake::chooser = {""};
  launch({"--data", empty.str().c_str()});
  EXPECT_FALSE(g_booted);
  EXPECT_EQ(fake::exits, 1);
  EXPECT_EQ(fake::windows_opened, 0);
  EXPECT_TRUE(fake::timers.empty());
  EXPECT_FALSE(testutil::exists(cfg));
  ASSERT_EQ(fake::alerts.size(), 2u);  // the --data warning, then the informational alert
}

// The settings file holds one key per line, so a folder with a line break boots but is stored as
// an empty data value.
TEST_F(Launch, AFolderWithALineBreakBootsButIsNotRemembered) {
  TempDir parent;
  std::string odd = parent.str() + "/line\nbreak";
  parent.file("line\nbreak/MAIN.CO");
  launch({"--data", odd.c_str()});
  ASSERT_TRUE(g_booted);
  app_terminate();
  AppSettings r;
  memset(&r, 0, sizeof r);
  ASSERT_TRUE(settings_read(cfg.c_str(), &r));
  EXPECT_STREQ(r.data, "");
}

// XDG_DATA_HOME below the temporary folder, deep enough that the save folder's path has `length` bytes.
std::string deep_data_home(const TempDir& base, size_t length) {
  // The program appends this to XDG_DATA_HOME for the save folder.
  const std::string tail = "/Vorkane Noxa 64bit/saves";
  std::string home = base.str();
  // Adds "/" and up to 200 'd's per step until the total is exactly length; the cap keeps each
  // component below Linux's 255-byte name limit.
  while (home.size() + tail.size() < length) {
    size_t room = length - tail.size() - home.size() - 1;  // bytes left after the next '/'
    size_t k = std::min<size_t>(room, 200);
    // With room 201, k = 200 would leave 1 byte, a lone "/" next; k = 199 leaves 2, so the next
    // step adds "/d".
    if (room - k == 1) k--;  // never leave a single '/' (an empty component) for last
    home += "/" + std::string(k, 'd');
  }
  EXPECT_EQ(home.size() + tail.size(), length);
  return home;
}

// A save folder path of 1024 bytes is refused before anything is made.
TEST_F(Launch, ASaveFolderPathThatDoesNotFitStopsTheStart) {
  std::string home = deep_data_home(xdg, 1024);
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  write_cfg("crt=1\n");  // the usual support folder's settings are not the ones in question
  launch({"--data", game.str().c_str()});
  EXPECT_FALSE(g_booted);
  ASSERT_EQ(fake::alerts.size(), 1u);
  EXPECT_EQ(fake::alerts[0].style, ALERT_CRITICAL);
  EXPECT_EQ(fake::alerts[0].text,
            "The save folder's path is too long: " + home + "/Vorkane Noxa 64bit/saves");
  EXPECT_EQ(fake::exits, 1);
  EXPECT_EQ(fake::windows_opened, 0);
  EXPECT_TRUE(fake::timers.empty());
  EXPECT_FALSE(testutil::exists(home));  // nothing made, nothing written
}

// One byte shorter runs, and the settings file is written in the deep folder.
TEST_F(Launch, ASaveFolderPathOf1023BytesStillRuns) {
  std::string home = deep_data_home(xdg, 1023);
  setenv("XDG_DATA_HOME", home.c_str(), 1);
  launch({"--data", game.str().c_str()});
  ASSERT_TRUE(g_booted);
  EXPECT_TRUE(fake::alerts.empty());
  EXPECT_EQ(std::string(host::g_savedir), home + "/Vorkane Noxa 64bit/saves");
  app_terminate();
  EXPECT_TRUE(testutil::exists(home + "/Vorkane Noxa 64bit/noxa64.cfg"));
}

// Each case prepares XDG_DATA_HOME; the alert names the save folder and then the folder at fault
// with the system's error text.
TEST_F(Launch, ASaveFolderThatCannotBeMadeOrWrittenStopsTheStart) {
  // Where the support folder and its saves/ stand, what is wrong there, and the folder named at fault.
  struct Case {
    const char* name;
    std::function<std::string(const TempDir&)> prepare;  // answers XDG_DATA_HOME
    const char* at_fault;                                // below XDG_DATA_HOME
    const char* reason;
  } cases[] = {
      {"a read-only parent folder",
       [](const TempDir& t) {
         std::string ro = t.dir("ro");
         // Mode 0500 lets the folder be read but nothing be made in it.
         chmod(ro.c_str(), 0500);
         return ro;
       },
       "/Vorkane Noxa 64bit", "Permission denied"},
      {"a file where the support folder should be",
       [](const TempDir& t) {
         t.file("Vorkane Noxa 64bit", "not a folder");
         return t.str();
       },
       "/Vorkane Noxa 64bit", "Not a directory"},
      {"a read-only support folder",
       [](const TempDir& t) {
         chmod(t.dir("Vorkane Noxa 64bit").c_str(), 0500);
         return t.str();
       },
       "/Vorkane Noxa 64bit", "Permission denied"},
      {"a file where the save folder should be",
       [](const TempDir& t) {
         t.file("Vorkane Noxa 64bit/saves", "not a folder");
         return t.str();
       },
       "/Vorkane Noxa 64bit/saves", "Not a directory"},
      {"a read-only save folder",
       [](const TempDir& t) {
         chmod(t.dir("Vorkane Noxa 64bit/saves").c_str(), 0500);
         return t.str();
       },
       "/Vorkane Noxa 64bit/saves", "Permission denied"},
  };
  // Every case has its own base folder and resets the fake platform and launch state itself,
  // because SetUp runs once for all the cases.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir base;
    std::string home = c.prepare(base);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    fake::reset();
    launch_reset();
    {
      testutil::ObeyPermissions obey;
      launch({"--data", game.str().c_str()});
    }
    EXPECT_FALSE(g_booted);
    ASSERT_EQ(fake::alerts.size(), 1u);
    EXPECT_EQ(fake::alerts[0].style, ALERT_CRITICAL);
    EXPECT_EQ(fake::alerts[0].text, "The save folder cannot be created or written: " + home +
                                        "/Vorkane Noxa 64bit/saves\n\n" + home + c.at_fault + ": " +
                                        c.reason);
    EXPECT_EQ(fake::exits, 1);
    EXPECT_EQ(fake::windows_opened, 0);
    EXPECT_TRUE(fake::timers.empty());
    // No settings file follows a failed start.
    EXPECT_FALSE(testutil::exists(home + "/Vorkane Noxa 64bit/noxa64.cfg"));
    // Writable again, so that the folder can be removed.
    chmod(home.c_str(), 0700);
    // Every folder below base, including the ones prepare made read-only, gets write permission
    // back.
    for (const auto& e : testutil::fs::recursive_directory_iterator(base.path))
      if (e.is_directory()) chmod(e.path().c_str(), 0700);
  }
}

TEST_F(Launch, TheFirstFrameStopsWithTheMachinesMessage) {
  // Until the game's routines exist, the machine stops at its first missing routine or OS call.
  launch({"--data", game.str().c_str()});
  ASSERT_TRUE(g_booted);
  // Setting g_next to the current fake time makes the first tick's frame due at once.
  g_next = fake::clock_ns;
  // Each step advances the clock by one frame of about 20 ms, so 3000 steps give the machine about
  // 60 seconds to stop.
  for (int i = 0; i < 3000 && !g_ended; i++) {
    tick();
    fake::clock_ns += 20031887;  // a frame is due at every tick
  }
  ASSERT_TRUE(g_ended);
  ASSERT_EQ(fake::alerts.size(), 1u);
  EXPECT_EQ(fake::alerts[0].style, ALERT_CRITICAL);
  EXPECT_EQ(fake::alerts[0].text, std::string("The game stopped:\n\n") + noxa_error());
  // A non-empty message keeps the text comparison from passing on the prefix alone.
  EXPECT_GT(strlen(noxa_error()), 0u);
  EXPECT_EQ(fake::exits, 1);
  // The settings are still written when the game stops.
  EXPECT_TRUE(testutil::exists(cfg));
}

}  // namespace
