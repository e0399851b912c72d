// Installing: the desktop entry passes desktop-file-validate, and `cmake --install` into a temporary
// prefix puts exactly the program, its desktop entry, the icon in every size (the same pixels the window
// draws) and the licence in place.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/icon.h"
#include "tests/install/shell.h"
#include "tools/headless/media.h"

namespace fs = std::filesystem;

namespace {

using shell::quoted;
using shell::Ran;
using shell::read_file;
using shell::run;
using shell::TempDir;

// The value of a key in the desktop entry's main group, or "" when missing.
std::string entry_value(const std::string& entry, const std::string& key) {
  size_t at = entry.find("\n" + key + "=");
  if (at == std::string::npos) return "";
  at += key.size() + 2;
  return entry.substr(at, entry.find('\n', at) - at);
}

TEST(DesktopEntry, PassesTheValidator) {
  Ran r = run("desktop-file-validate " + quoted(std::string(NOXA_SOURCE_DIR) + "/app/noxa.desktop"));
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "");  // not even a hint
}

TEST(Install, PutsTheProgramItsEntryTheIconAndTheLicenceInPlace) {
  TempDir prefix;
  Ran r = run(quoted(NOXA_CMAKE) + " --install " + quoted(NOXA_BINARY_DIR) + " --prefix " +
              quoted(prefix.path.string()));
  ASSERT_EQ(r.status, 0) << r.out;

  // Exactly these files, nothing else (no test or tool of the build).
  std::set<std::string> want = {"bin/noxa", "share/applications/noxa.desktop", "share/doc/noxa/LICENSE"};
  for (int size : kIconSizes) {
    std::string s = std::to_string(size);
    want.insert("share/icons/hicolor/" + s + "x" + s + "/apps/noxa.png");
  }
  std::set<std::string> got;
  for (const auto& e : fs::recursive_directory_iterator(prefix.path))
    if (!e.is_directory()) got.insert(fs::relative(e.path(), prefix.path).string());
  EXPECT_EQ(got, want);

  // The program as built, runnable.
  fs::path exe = prefix.path / "bin/noxa";
  struct stat st;
  ASSERT_EQ(stat(exe.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  EXPECT_EQ(fs::file_size(exe), fs::file_size(NOXA_EXE));

  // The desktop entry validates where it lies, and names the installed program and icon.
  fs::path entry_path = prefix.path / "share/applications/noxa.desktop";
  Ran v = run("desktop-file-validate " + quoted(entry_path.string()));
  EXPECT_EQ(v.status, 0) << v.out;
  std::string entry = read_file(entry_path);
  EXPECT_EQ(entry_value(entry, "Name"), "Vorkane Noxa 64bit");
  EXPECT_EQ(entry_value(entry, "Exec"), exe.string());
  EXPECT_EQ(entry_value(entry, "Icon"), "noxa");

  // Each icon is the drawn icon at its size.
  for (int size : kIconSizes) {
    std::string s = std::to_string(size);
    fs::path png = prefix.path / ("share/icons/hicolor/" + s + "x" + s + "/apps/noxa.png");
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    ASSERT_TRUE(headless::read_png(png.string(), &w, &h, &px)) << png;
    EXPECT_EQ(w, size);
    EXPECT_EQ(h, size);
    std::vector<uint32_t> drawn(size_t(size) * size_t(size));
    icon_pixels(size, drawn.data());
    EXPECT_EQ(px, drawn) << size;
  }

  // The licence, as at the root of the project: the MIT licence.
  std::string licence = read_file(prefix.path / "share/doc/noxa/LICENSE");
  EXPECT_EQ(licence, read_file(std::string(NOXA_SOURCE_DIR) + "/LICENSE"));
  EXPECT_EQ(licence.rfind("MIT License\n", 0), 0u);
}

// The desktop entry names the installed program by its absolute path under the prefix given at install
// time (a desktop session's PATH may well lack it), quoted as the desktop entry rules want when the path
// holds a space; with DESTDIR (a package staged elsewhere) it names where the program will run. The
// program named there exists and runs (without a display it says so).
TEST(Install, TheDesktopEntryNamesTheInstalledProgramByItsAbsolutePath) {
  TempDir t;
  const std::string source = read_file(std::string(NOXA_SOURCE_DIR) + "/app/noxa.desktop");
  ASSERT_NE(source.find("\nExec=noxa\n"), std::string::npos);
  struct Case {
    std::string prefix;   // given to cmake --install
    std::string destdir;  // DESTDIR, or empty
    std::string exec;     // the Exec value expected
  } cases[] = {
      {t.path.string() + "/plain", "", t.path.string() + "/plain/bin/noxa"},
      {t.path.string() + "/my games", "", "\"" + t.path.string() + "/my games/bin/noxa\""},
      {"/opt/noxa-install-test", t.path.string() + "/stage", "/opt/noxa-install-test/bin/noxa"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    std::string env = c.destdir.empty() ? "" : "DESTDIR=" + quoted(c.destdir) + " ";
    Ran r = run(env + quoted(NOXA_CMAKE) + " --install " + quoted(NOXA_BINARY_DIR) + " --prefix " +
                quoted(c.prefix));
    ASSERT_EQ(r.status, 0) << r.out;
    const fs::path root = c.destdir + c.prefix;
    const std::string exe = c.prefix + "/bin/noxa";
    std::string entry = read_file(root / "share/applications/noxa.desktop");
    EXPECT_EQ(entry_value(entry, "Exec"), c.exec);
    EXPECT_EQ(entry_value(entry, "TryExec"), exe);
    // Only those lines differ from the project's entry.
    std::string expected = source;
    expected.replace(expected.find("\nExec=noxa\n"), 11, "\nTryExec=" + exe + "\nExec=" + c.exec + "\n");
    EXPECT_EQ(entry, expected);
    Ran v = run("desktop-file-validate " + quoted((root / "share/applications/noxa.desktop").string()));
    EXPECT_EQ(v.status, 0) << v.out;
    EXPECT_EQ(v.out, "");
    // The program it names (under DESTDIR until the package is installed) runs.
    Ran started =
        run("env -u DISPLAY -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 " + quoted(c.destdir + exe));
    EXPECT_EQ(started.status, 1) << started.out;
    EXPECT_NE(started.out.find("no display"), std::string::npos) << started.out;
  }
}

}  // namespace
