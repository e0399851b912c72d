// The project's scripts as a new user meets them. run.sh, test.sh and .ci/run run in a copy of the
// project's tree where the programs they start (tools/deps.sh, cmake, ctest, the built program) are
// stand-ins that write down the folder they ran in and their arguments; tools/deps.sh runs as it is, with
// stand-ins for dpkg-query, apt-get and sudo that write down what it would install.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "tests/install/shell.h"

namespace fs = std::filesystem;

namespace {

using shell::quoted;
using shell::TempDir;

// Runs a shell command; its exit status, its output (standard output and error) in out.
int run(const std::string& cmd, std::string* out = nullptr) {
  shell::Ran r = shell::run(cmd);
  if (out) *out = r.out;
  return r.status;
}

void write_program(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << "#!/bin/sh\n" << text;
  fs::permissions(p, fs::perms::owner_all, fs::perm_options::add);
}

// A stand-in that writes one line to $NOXA_SCRIPT_LOG: its name, the folder it runs in and its
// arguments, separated by tabs; then runs the rest of its text.
void write_stand_in(const fs::path& p, const std::string& name, const std::string& then = "") {
  write_program(p, "{ printf '%s' '" + name +
                       "'; printf '\\t%s' \"$PWD\" \"$@\"; printf '\\n'; } >> "
                       "\"$NOXA_SCRIPT_LOG\"\n" +
                       then);
}

struct Call {
  std::string name, cwd;
  std::vector<std::string> args;
};

std::vector<Call> read_log(const fs::path& log) {
  std::ifstream f(log);
  std::vector<Call> calls;
  for (std::string line; std::getline(f, line);) {
    std::vector<std::string> fields;
    size_t at = 0;
    for (;;) {
      size_t tab = line.find('\t', at);
      fields.push_back(line.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
      if (tab == std::string::npos) break;
      at = tab + 1;
    }
    Call c;
    c.name = fields[0];
    if (fields.size() > 1) c.cwd = fields[1];
    c.args.assign(fields.begin() + std::min<size_t>(2, fields.size()), fields.end());
    calls.push_back(c);
  }
  return calls;
}

std::vector<Call> named(const std::vector<Call>& calls, const std::string& name) {
  std::vector<Call> out;
  for (const Call& c : calls)
    if (c.name == name) out.push_back(c);
  return out;
}

bool has(const std::vector<std::string>& args, const std::string& a) {
  return std::find(args.begin(), args.end(), a) != args.end();
}

// A copy of the project's scripts with stand-ins for everything they start.
struct Tree {
  TempDir t;
  fs::path project, elsewhere, bin, log;
  explicit Tree(bool test_packages_installed = false) {
    project = t.path / "noxa";
    elsewhere = t.path / "games";
    bin = t.path / "bin";
    log = t.path / "log";
    fs::create_directories(elsewhere);
    for (const char* f : {"run.sh", "test.sh", ".ci/run"}) {
      fs::create_directories((project / f).parent_path());
      fs::copy_file(fs::path(NOXA_SOURCE_DIR) / f, project / f);
    }
    write_stand_in(
        project / "tools/deps.sh", "deps",
        std::string("[ \"$1\" = --check ] && exit ") + (test_packages_installed ? "0" : "1") + "\nexit 0\n");
    write_stand_in(project / "tools/fuzz.sh", "fuzz");
    write_stand_in(project / "build/app/noxa", "noxa");
    // cmake makes the build folder it is given, as configuring does.
    write_stand_in(bin / "cmake", "cmake",
                   "while [ $# -gt 0 ]; do\n  [ \"$1\" = -B ] && mkdir -p \"$2\"\n  shift\ndone\nexit 0\n");
    write_stand_in(bin / "ctest", "ctest");
  }
  // Runs a command in the folder `elsewhere`, with the stand-ins first on the PATH.
  int in_elsewhere(const std::string& cmd, std::string* out) {
    return run("cd " + quoted(elsewhere.string()) + " && env PATH=" + quoted(bin.string()) +
                   ":\"$PATH\" NOXA_SCRIPT_LOG=" + quoted(log.string()) + " CI= " + cmd,
               out);
  }
};

TEST(RunSh, BuildsWhereItLivesAndStartsTheProgramFromTheCallersFolder) {
  for (bool test_packages : {false, true}) {
    SCOPED_TRACE(test_packages ? "test packages installed" : "a fresh machine");
    Tree tree(test_packages);
    std::string out;
    ASSERT_EQ(tree.in_elsewhere("../noxa/run.sh --data noxa 'two words' '' --crt 1", &out), 0) << out;
    std::vector<Call> calls = read_log(tree.log);
    // Everything before the start happens in the project's folder.
    ASSERT_FALSE(calls.empty());
    for (const Call& c : calls) {
      if (c.name != "noxa") { EXPECT_EQ(c.cwd, tree.project.string()) << c.name; }
    }
    // The packages for building and playing are installed first.
    std::vector<Call> deps = named(calls, "deps");
    ASSERT_GE(deps.size(), 1u);
    EXPECT_EQ(calls[0].name, "deps");
    EXPECT_EQ(deps[0].args, std::vector<std::string>{"run"});
    for (const Call& d : deps) EXPECT_TRUE(!d.args.empty() && (d.args[0] == "run" || d.args[0] == "--check"));
    // The tests and benchmarks are configured only where their packages are there (test.sh put them).
    std::vector<Call> cmake = named(calls, "cmake");
    ASSERT_EQ(cmake.size(), 2u);
    const std::string tests = test_packages ? "ON" : "OFF";
    EXPECT_TRUE(has(cmake[0].args, "-DNOXA_BUILD_TESTS=" + tests));
    EXPECT_TRUE(has(cmake[0].args, "-DNOXA_BUILD_BENCH=" + tests));
    EXPECT_EQ(cmake[1].args, (std::vector<std::string>{"--build", "build", "--target", "noxa"}));
    // The program starts last, in the caller's folder, with the arguments exactly as given.
    ASSERT_EQ(calls.back().name, "noxa");
    EXPECT_EQ(calls.back().cwd, tree.elsewhere.string());
    EXPECT_EQ(calls.back().args, (std::vector<std::string>{"--data", "noxa", "two words", "", "--crt", "1"}));
  }
}

TEST(TestShAndCi, AskForEveryPackage) {
  for (const char* script : {"../noxa/test.sh", "../noxa/.ci/run"}) {
    SCOPED_TRACE(script);
    Tree tree;
    std::string out;
    ASSERT_EQ(tree.in_elsewhere(script, &out), 0) << out;
    std::vector<Call> deps = named(read_log(tree.log), "deps");
    ASSERT_GE(deps.size(), 1u);
    for (const Call& d : deps) EXPECT_EQ(d.args, std::vector<std::string>{"test"});
    EXPECT_EQ(read_log(tree.log)[0].name, "deps");  // before anything is built
  }
}

// tools/deps.sh itself: what it installs on a machine that has none of the packages, and --check.
struct Deps {
  TempDir t;
  fs::path bin = t.path / "bin", log = t.path / "log";
  Deps() {
    // dpkg-query answers "installed" only when NOXA_INSTALLED is set; apt-get writes down its arguments.
    write_program(bin / "dpkg-query",
                  "[ -n \"$NOXA_INSTALLED\" ] && printf 'install ok installed'\nexit 0\n");
    write_stand_in(bin / "apt-get", "apt-get");
    write_program(bin / "sudo", "exec \"$@\"\n");
  }
  int run_deps(const std::string& args, bool installed, std::string* out = nullptr) {
    return run("env PATH=" + quoted(bin.string()) + ":\"$PATH\" NOXA_SCRIPT_LOG=" + quoted(log.string()) +
                   " NOXA_INSTALLED=" + (installed ? "1 " : " ") + quoted(std::string(NOXA_SOURCE_DIR)) +
                   "/tools/deps.sh " + args,
               out);
  }
  // The packages of the apt-get install call.
  std::set<std::string> installed() {
    std::set<std::string> pkgs;
    for (const Call& c : read_log(log))
      if (has(c.args, "install"))
        for (const std::string& a : c.args)
          if (!a.empty() && a[0] != '-' && a != "install") pkgs.insert(a);
    return pkgs;
  }
};

// What building and playing take, and what only the tests, benchmarks and fuzzers take.
const std::set<std::string> kToBuildAndRun = {"build-essential", "cmake",        "ninja-build",
                                              "pkg-config",      "libgtk-3-dev", "libsdl2-dev",
                                              "libpng-dev",      "zlib1g-dev",   "binutils-m68k-linux-gnu"};
const std::set<std::string> kForTestsOnly = {
    "libgtest-dev", "libgmock-dev", "libbenchmark-dev",   "xvfb",  "xauth",
    "xdotool",      "openbox",      "desktop-file-utils", "clang", "libclang-rt-dev"};

TEST(DepsSh, RunAsksForTheBuildAndRunPackagesOnly) {
  Deps d;
  std::string out;
  ASSERT_EQ(d.run_deps("run", false, &out), 0) << out;
  EXPECT_EQ(d.installed(), kToBuildAndRun);
}

TEST(DepsSh, TestAsksForEverything) {
  std::set<std::string> all = kToBuildAndRun;
  all.insert(kForTestsOnly.begin(), kForTestsOnly.end());
  for (const char* args : {"test", ""}) {
    SCOPED_TRACE(args);
    Deps d;
    std::string out;
    ASSERT_EQ(d.run_deps(args, false, &out), 0) << out;
    EXPECT_EQ(d.installed(), all);
  }
}

TEST(DepsSh, CheckInstallsNothingAndTellsWhetherAllAreThere) {
  for (const char* what : {"run", "test"}) {
    Deps d;
    EXPECT_EQ(d.run_deps(std::string("--check ") + what, true), 0) << what;
    EXPECT_EQ(d.run_deps(std::string("--check ") + what, false), 1) << what;
    EXPECT_TRUE(read_log(d.log).empty()) << what;
  }
  Deps d;
  EXPECT_EQ(d.run_deps("nothing", false), 2);
  EXPECT_TRUE(read_log(d.log).empty());
}

}  // namespace
