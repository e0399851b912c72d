// Runs the command-line runner noxa-headless on a fixture folder, for the scenes that check what a user of
// the runner sees. NOXA_HEADLESS_EXE is defined for every game test program.
#pragma once

#include <sys/wait.h>

#include <string>

#include "tests/fixture/fixture_dir.h"
#include "tests/util/command.h"

namespace runner {

// What the runner printed on its standard output and how it ended.
struct Result {
  std::string out;
  int status = -1;  // as pclose() answers it; -1 when the runner could not be started
  bool exited() const { return status != -1 && WIFEXITED(status); }
  int code() const { return WEXITSTATUS(status); }
};

// The runner on the folder's game and save folders, with further options (shell words, redirections
// included).
inline Result run(const fx::FixtureDir& d, const std::string& options) {
  std::string cmd = std::string("'") + NOXA_HEADLESS_EXE + "' --data '" + d.data() + "' --save '" + d.save() +
                    "' " + options;
  Result r;
  r.status = testcmd::run(cmd, &r.out);
  return r;
}

}  // namespace runner
