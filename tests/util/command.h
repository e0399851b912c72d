// Running a shell command to its end, for the tests that start programs and scripts.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace testcmd {

// Runs the command through the shell to its end and collects what it writes on its standard output into
// *out; answers the status pclose() gives, -1 when the command could not be started.
inline int run(const std::string& cmd, std::string* out) {
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return -1;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out->append(buf, n);
  return pclose(p);
}

// The exit status in a status that run() answered; -1 when the command did not exit by itself.
inline int exit_status(int status) { return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace testcmd
