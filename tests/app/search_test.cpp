// The search for the game folder, with temporary folders and the real test for the main file.
#include "app/search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/alerts.h"
#include "app/launch.h"
#include "app/settings.h"
#include "tests/app/fake_platform.h"
#include "tests/app/test_util.h"

using testutil::Env;
using testutil::TempDir;

namespace {

// Expected text of the informational alert shown before the folder chooser opens.
const char* kInfo =
    "Vorkane Noxa 64bit needs the files of the original Amiga game (the folder with MAIN.CO and the other "
    "data "
    "files).\n\nChoose the game's folder in the next window. It is remembered for the next start.";
// Expected text of the warning shown when a chosen folder lacks the main file; it offers to choose
// again or quit.
const char* kRetry = "That folder does not hold the game's files (MAIN.CO was not found). Choose another?";

// Each test gets a fresh temporary folder t and a 1024-byte answer buffer; SetUp resets the fake
// platform and the launch state, so alerts, chooser answers and counts from earlier tests don't
// carry over.
struct Search : ::testing::Test {
  TempDir t;
  char out[1024];
  void SetUp() override {
    fake::reset();
    launch_reset();
    out[0] = 0;
  }
};

TEST_F(Search, OnePathAndItsTwoSubfolders) {
  struct Case {
    const char* file;   // the main file, relative to the folder given
    const char* found;  // the answer relative to it, or null for none
  } cases[] = {
      {"MAIN.CO", ""},
      {"main.co", ""},
      {"data/MAIN.CO", "/data"},
      {"data/main.co", "/data"},
      {"Noxa/data/MAIN.CO", "/Noxa/data"},
      {"Noxa/data/main.co", "/Noxa/data"},
      {"Main.co", nullptr},       // neither spelling
      {"Data/MAIN.CO", nullptr},  // the subfolder names are exact
      {"noxa/data/MAIN.CO", nullptr},
      {"Noxa/MAIN.CO", nullptr},
      {"x/data/MAIN.CO", nullptr},
  };
  // Each case builds its own folder, so only its one file can be found. The folder itself, its
  // data subfolder and Noxa/data are looked at, with the main file spelled all upper or all lower
  // case; the answer is the folder holding it.
  for (const auto& c : cases) {
    TempDir d;
    d.file(c.file);
    bool ok = data_find(d.str().c_str(), out, sizeof out);
    if (c.found) {
      EXPECT_TRUE(ok) << c.file;
      EXPECT_EQ(std::string(out), d.str() + c.found) << c.file;
    } else {
      EXPECT_FALSE(ok) << c.file;
    }
  }
}

TEST_F(Search, ThePathItselfComesBeforeItsSubfolders) {
  t.file("MAIN.CO");
  t.file("data/MAIN.CO");
  t.file("Noxa/data/MAIN.CO");
  // All three places hold the file and the folder given wins; without it, data is taken before
  // Noxa/data.
  ASSERT_TRUE(data_find(t.str().c_str(), out, sizeof out));
  EXPECT_EQ(std::string(out), t.str());
  TempDir u;
  u.file("data/MAIN.CO");
  u.file("Noxa/data/MAIN.CO");
  ASSERT_TRUE(data_find(u.str().c_str(), out, sizeof out));
  EXPECT_EQ(std::string(out), u.str() + "/data");
}

TEST_F(Search, AFolderNamedLikeTheMainFileDoesNotCount) {
  // A directory named MAIN.CO fails, so the main file must be a file.
  t.dir("MAIN.CO");
  EXPECT_FALSE(data_find(t.str().c_str(), out, sizeof out));
}

TEST_F(Search, EmptyPathGivesNone) { EXPECT_FALSE(data_find("", out, sizeof out)); }

TEST_F(Search, ATildeIsTheHomeFolder) {
  // Env sets HOME for the length of the test; a leading ~ is replaced by it, and ~ alone is the
  // home folder itself.
  Env home("HOME", t.str().c_str());
  t.file("games/Noxa/data/MAIN.CO");
  ASSERT_TRUE(data_find("~/games", out, sizeof out));
  EXPECT_EQ(std::string(out), t.str() + "/games/Noxa/data");
  t.file("MAIN.CO");
  ASSERT_TRUE(data_find("~", out, sizeof out));
  EXPECT_EQ(std::string(out), t.str());
}

TEST_F(Search, TrailingSlashesAreDropped) {
  t.file("MAIN.CO");
  // Both trailing slashes go, so the answer has no slash at the end.
  ASSERT_TRUE(data_find((t.str() + "//").c_str(), out, sizeof out));
  EXPECT_EQ(std::string(out), t.str());
}

TEST_F(Search, ARelativePathIsMadeAbsoluteAgainstTheCurrentFolder) {
  // Cwd makes t the current folder for this test. "." segments and doubled slashes are removed and
  // ".." is kept; a path starting with / only loses its trailing slash, and ~ is left for the
  // search to expand.
  testutil::Cwd cwd(t.str());
  const std::string c = t.str();
  struct Case {
    const char* given;
    std::string absolute;  // empty: refused
  } cases[] = {
      {"game", c + "/game"},
      {"./game/", c + "/game"},
      {"game//data/./", c + "/game/data"},
      {".", c},
      {"../x", c + "/../x"},  // ".." stays: a link may stand before it
      {"/abs/x/", "/abs/x"},
      {"~/x", "~/x"},  // expanded by the search itself
      {"", ""},
  };
  for (const Case& k : cases) {
    bool ok = absolute_path(k.given, out, sizeof out);
    EXPECT_EQ(ok, !k.absolute.empty()) << k.given;
    if (ok) { EXPECT_EQ(std::string(out), k.absolute) << k.given; }
  }
  // 8 bytes can't hold the temporary folder's path plus "/game", so the call refuses rather than
  // cutting the path short.
  char small[8];
  EXPECT_FALSE(absolute_path("game", small, sizeof small));
}

TEST_F(Search, ARelativeDataOptionIsFoundAsAnAbsoluteFolder) {
  // games/one holds the main file directly, games/two only under Noxa/data, and other is empty and
  // is only passed through with "..".
  t.file("games/one/MAIN.CO");
  t.file("games/two/Noxa/data/MAIN.CO");
  t.dir("other");
  struct Case {
    const char* given;
    std::string found;
  } cases[] = {
      {"games/one", t.str() + "/games/one"},
      {"./games/one/", t.str() + "/games/one"},
      {"games/two", t.str() + "/games/two/Noxa/data"},
      {"other/../games/one", t.str() + "/other/../games/one"},
  };
  // fake::reset before each case clears the alerts, so each case must show none.
  testutil::Cwd cwd(t.str());
  for (const Case& k : cases) {
    fake::reset();
    ASSERT_TRUE(resolve_data(k.given, out, sizeof out)) << k.given;
    EXPECT_EQ(std::string(out), k.found) << k.given;
    EXPECT_TRUE(fake::alerts.empty()) << k.given;
  }
  // Not found: the warning shows the absolute folder looked in.
  TempDir home;
  Env h("HOME", home.str().c_str());
  struct Missing {
    const char* given;
    std::string shown;
  } missing[] = {
      {"games", t.str() + "/games"},
      {"./games/one/x//", t.str() + "/games/one/x"},
      {"~/games/none", home.str() + "/games/none"},
      {"/no/such/folder/", "/no/such/folder"},
  };
  // The chooser answers "" (cancelled), so resolve_data fails after the --data warning, which is
  // the first alert and names the folder made absolute: dots and extra slashes gone, ~ replaced by
  // the HOME set above. "games" fails because its main file sits one level deeper than the three
  // places looked at.
  for (const Missing& k : missing) {
    fake::reset();
    fake::chooser = {""};
    EXPECT_FALSE(resolve_data(k.given, out, sizeof out)) << k.given;
    ASSERT_GE(fake::alerts.size(), 1u);
    EXPECT_EQ(fake::alerts[0].text, "The folder given with --data does not hold the game:\n\n" + k.shown);
  }
  // An empty --data is no folder at all, not the current one.
  t.file("MAIN.CO");
  fake::reset();
  fake::chooser = {""};
  EXPECT_FALSE(resolve_data("", out, sizeof out));
  ASSERT_GE(fake::alerts.size(), 1u);
  EXPECT_EQ(fake::alerts[0].text, "The folder given with --data does not hold the game:\n\n");
}

TEST_F(Search, TheDataOptionComesFirst) {
  TempDir remembered;
  remembered.file("MAIN.CO");
  t.file("data/MAIN.CO");
  // The remembered folder would also work, but the --data folder wins and no alert is shown.
  strcpy(g_cfg.data, remembered.str().c_str());
  ASSERT_TRUE(resolve_data(t.str().c_str(), out, sizeof out));
  EXPECT_EQ(std::string(out), t.str() + "/data");
  EXPECT_TRUE(fake::alerts.empty());
}

TEST_F(Search, AnEmptyDataFolderWarnsThenTheRememberedOneIsUsed) {
  TempDir remembered;
  remembered.file("MAIN.CO");
  strcpy(g_cfg.data, remembered.str().c_str());
  std::string given = t.str() + "/%s%n<b>";  // typed as is, shown as is
  // The given folder doesn't exist, so a warning names it and the search goes on to the remembered
  // folder.
  ASSERT_TRUE(resolve_data(given.c_str(), out, sizeof out));
  EXPECT_EQ(std::string(out), remembered.str());
  ASSERT_EQ(fake::alerts.size(), 1u);
  EXPECT_EQ(fake::alerts[0].style, ALERT_WARNING);
  EXPECT_EQ(fake::alerts[0].headline, "Vorkane Noxa 64bit");
  EXPECT_EQ(fake::alerts[0].text, "The folder given with --data does not hold the game:\n\n" + given);
  // The warning is shown with the pause flag set, and g_pause is 0 again once it is answered.
  EXPECT_EQ(fake::alerts[0].pause_during, 1);
  EXPECT_EQ(g_pause, 0);
}

TEST_F(Search, ThenTheFolderThatHoldsTheProgram) {
  t.file("Noxa/data/main.co");
  fake::program_dir = t.str();
  // The remembered folder doesn't exist and no alert is shown for it; the search moves on to the
  // program's folder, finds the lower-case file under Noxa/data and never opens the chooser.
  strcpy(g_cfg.data, "/nonexistent/folder");
  ASSERT_TRUE(resolve_data(nullptr, out, sizeof out));
  EXPECT_EQ(std::string(out), t.str() + "/Noxa/data");
  EXPECT_TRUE(fake::alerts.empty());
  EXPECT_EQ(fake::chooser_runs, 0);
}

TEST_F(Search, ThenTheUsersChoice) {
  t.file("data/MAIN.CO");
  // With no --data and no folder found before it, the informational alert comes first and then the
  // chooser; its answer is searched like any other folder, so data is found under it.
  fake::chooser = {t.str()};
  ASSERT_TRUE(resolve_data(nullptr, out, sizeof out));
  EXPECT_EQ(std::string(out), t.str() + "/data");
  ASSERT_EQ(fake::alerts.size(), 1u);
  EXPECT_EQ(fake::alerts[0].style, ALERT_INFO);
  EXPECT_EQ(fake::alerts[0].text, kInfo);
  EXPECT_EQ(fake::chooser_runs, 1);
}

TEST_F(Search, AWrongChoiceAsksAndChoosingAnotherTriesAgain) {
  TempDir empty;
  t.file("MAIN.CO");
  // The chooser answers the empty folder first and then t. Answer 0 is the first button, so the
  // retry warning is the second alert and the chooser runs a second time.
  fake::chooser = {empty.str(), t.str()};
  fake::alert_answers = {0};  // "Choose Another"
  ASSERT_TRUE(resolve_data(nullptr, out, sizeof out));
  EXPECT_EQ(std::string(out), t.str());
  ASSERT_EQ(fake::alerts.size(), 2u);
  EXPECT_EQ(fake::alerts[1].style, ALERT_WARNING);
  EXPECT_EQ(fake::alerts[1].headline, "Vorkane Noxa 64bit");
  EXPECT_EQ(fake::alerts[1].text, kRetry);
  EXPECT_EQ(fake::alerts[1].button1, "Choose Another");
  EXPECT_EQ(fake::alerts[1].button2, "Quit");
  EXPECT_EQ(fake::chooser_runs, 2);
}

TEST_F(Search, QuitOrCancelGivesNone) {
  TempDir empty;
  fake::chooser = {empty.str()};
  fake::alert_answers = {1};  // "Quit"
  // Answer 1, Quit, ends the search after one chooser run, with no second attempt.
  EXPECT_FALSE(resolve_data(nullptr, out, sizeof out));
  EXPECT_EQ(fake::chooser_runs, 1);

  fake::reset();
  fake::chooser = {empty.str()};
  fake::alert_answers = {-1};  // closed without a button
  // -1, the alert closed with no button, ends the search just as Quit does.
  EXPECT_FALSE(resolve_data(nullptr, out, sizeof out));

  fake::reset();
  fake::chooser = {""};  // cancelled
  // An empty answer from the chooser ends the search before any retry warning.
  EXPECT_FALSE(resolve_data(nullptr, out, sizeof out));
  EXPECT_EQ(fake::alerts.size(), 1u);  // only the informational alert
}

}  // namespace
