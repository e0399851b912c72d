// Temporary folders and small file helpers for the application's tests.
#pragma once

#include <linux/capability.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testutil {

namespace fs = std::filesystem;

struct TempDir {
  fs::path path;
  TempDir() {
    char tmpl[] = "/tmp/noxa-app-test-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string str() const { return path.string(); }
  // Creates a file (and its folders) below the folder.
  std::string file(const std::string& name, const std::string& content = "x") const {
    fs::path p = path / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p.string();
  }
  std::string dir(const std::string& name) const {
    fs::create_directories(path / name);
    return (path / name).string();
  }
};

inline std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

inline bool exists(const std::string& path) { return fs::exists(path); }

// Sets an environment variable for the life of the object.
struct Env {
  std::string name, old;
  bool had;
  Env(const char* n, const char* value) : name(n) {
    const char* o = getenv(n);
    had = o != nullptr;
    if (had) old = o;
    if (value)
      setenv(n, value, 1);
    else
      unsetenv(n);
  }
  ~Env() {
    if (had)
      setenv(name.c_str(), old.c_str(), 1);
    else
      unsetenv(name.c_str());
  }
};

// Works in another folder for the life of the object.
struct Cwd {
  std::string old;
  explicit Cwd(const std::string& dir) {
    old = fs::current_path().string();
    fs::current_path(dir);
  }
  ~Cwd() { fs::current_path(old); }
};

// While it lives, the process obeys file permissions even when it runs as root: the capabilities that
// override them leave its effective set (they stay permitted and come back at the end).
struct ObeyPermissions {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved[2] = {};
  ObeyPermissions() {
    if (syscall(SYS_capget, &header, saved) != 0) return;
    __user_cap_data_struct obey[2] = {saved[0], saved[1]};
    obey[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH | 1u << CAP_FOWNER);
    syscall(SYS_capset, &header, obey);
  }
  ~ObeyPermissions() { syscall(SYS_capset, &header, saved); }
};

}  // namespace testutil
