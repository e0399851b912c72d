// The real program under a private Xvfb server with the dummy sound driver: it finds the fixture
// folder, boots the machine, shows the stop alert with the machine's message (the folder holds no real
// game, so the machine stops), and ends cleanly, writing its settings: when the alert is dismissed, and
// when SIGTERM arrives while the alert is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/gui_util.h"
#include "tests/app/test_util.h"

using testutil::TempDir;

namespace {

const char* kStopped = "Vorkane Noxa 64bit: The game stopped:\n";

struct Smoke : ::testing::Test {
  TempDir game, xdg, work;
  gui::Xvfb x;
  std::string log, cfg;
  pid_t pid = -1;
  void SetUp() override {
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    game.file("MAIN.CO", std::string(64, '\0'));
    log = work.str() + "/noxa.log";
    cfg = xdg.str() + "/Vorkane Noxa 64bit/noxa64.cfg";
  }
  void TearDown() override {
    if (pid > 0) gui::stop(pid);
  }
  void start() {
    pid = gui::spawn({NOXA_EXE, "--data", game.str()},
                     {"DISPLAY=" + x.display, "WAYLAND_DISPLAY=", "SDL_AUDIODRIVER=dummy",
                      "XDG_DATA_HOME=" + xdg.str(), "HOME=" + work.str(),
                      // GTK keeps memory until the process ends; in a sanitizer build that is no leak.
                      "ASAN_OPTIONS=detect_leaks=0"},
                     log);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(gui::wait_for_text(log, kStopped, 60)) << gui::slurp(log);
  }
  // The stop message the program reported after the alert's first lines.
  std::string message() {
    std::string l = gui::slurp(log);
    return l.substr(l.find(kStopped) + strlen(kStopped));
  }
  void expect_clean_end_with_settings() {
    int status = gui::wait_for(pid, 30);
    pid = -1;
    ASSERT_NE(status, -1) << "the program did not end";
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testutil::read_file(cfg), "# Vorkane Noxa 64bit 1.0.0 settings\ndata=" + game.str() +
                                            "\nfullscreen=0\nscale=integer\naspect=square\ncrt=0\n");
  }
};

TEST_F(Smoke, BootsShowsTheStopAlertAndEndsWhenItIsDismissed) {
  start();
  // The machine's message carries its register dump; each of its lines names the program once. The folder
  // holds no real game, so the game stops itself (a file it cannot open) or at a routine not written yet.
  EXPECT_EQ(message().rfind("Vorkane Noxa 64bit: ", 0), 0u) << message();
  EXPECT_TRUE(message().find("The game jumped to $") == 20 ||
              message().find("An unexpected CPU exception (stacked PC $") == 20)
      << message();
  EXPECT_NE(message().find("\nVorkane Noxa 64bit: PC=$"), std::string::npos) << message();
  std::string log_text = gui::slurp(log);
  for (size_t at = 0, end; at < log_text.size(); at = end + 1) {
    end = log_text.find('\n', at);
    if (end == std::string::npos) end = log_text.size();
    std::string line = log_text.substr(at, end - at);
    if (line.rfind("Vorkane Noxa 64bit", 0) == 0) {
      EXPECT_EQ(line.find("Vorkane Noxa 64bit", 1), std::string::npos) << line;
    }
  }
  // The alert is the newest window with the product's title (the main window is the other): wait for it
  // to be mapped, focus it and press Return ("OK").
  std::vector<std::string> ids;
  for (int i = 0; i < 300 && ids.size() < 2; i++) {
    ids = gui::words(gui::run(x.cmd("xdotool search --onlyvisible --name '^Vorkane Noxa 64bit$'")));
    if (ids.size() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_GE(ids.size(), 2u);
  // The main window: on a 1280 x 1024 screen the picture area is 3 x 320 wide (and the menu bar sits
  // above its 600 rows).
  auto by_number = [](const std::string& a, const std::string& b) { return std::stoull(a) < std::stoull(b); };
  std::string main_window = *std::min_element(ids.begin(), ids.end(), by_number);
  std::string geometry = gui::run(x.cmd("xdotool getwindowgeometry " + main_window));
  EXPECT_NE(geometry.find("Geometry: 960x6"), std::string::npos) << geometry;
  std::string last = *std::max_element(ids.begin(), ids.end(), by_number);
  gui::run(x.cmd("xdotool windowfocus --sync " + last + " key Return"));
  expect_clean_end_with_settings();
}

TEST_F(Smoke, SigtermWhileTheAlertIsUpEndsThroughTheTerminatePath) {
  start();
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  expect_clean_end_with_settings();
}

TEST(SmokeNoDisplay, SaysSoAndFails) {
  TempDir work;
  std::string log = work.str() + "/noxa.log";
  pid_t pid = gui::spawn(
      {NOXA_EXE}, {"DISPLAY=", "WAYLAND_DISPLAY=", "HOME=" + work.str(), "ASAN_OPTIONS=detect_leaks=0"}, log);
  int status = gui::wait_for(pid, 30);
  ASSERT_NE(status, -1);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_NE(gui::slurp(log).find("no display"), std::string::npos);
}

}  // namespace
