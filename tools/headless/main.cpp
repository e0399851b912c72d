// noxa-headless: boots the machine on a game folder without a window or a sound device, runs a number of
// frames with scripted input, and reports how it went. For tests and for looking at what the machine
// does; not part of the application.
//
// Exit status: 0 when every frame ran or the game ended by itself, 1 when the machine stopped on a fatal
// error, 2 on bad arguments, a folder without the game's files, a bad input line, or an input or output
// path that cannot be used. Every path problem is found before the first frame runs and reported in one
// line; a bad input line as "FILE:LINE: what is wrong".
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/cpu.h"
#include "machine/noxa.h"
#include "machine/runtime.h"
#include "tools/headless/input_script.h"
#include "tools/headless/media.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: noxa-headless --data DIR [--save DIR] [--frames N] [--input FILE] [--png FILE] [--wav FILE]\n"
    "                     [--peek ADDR:LEN]...\n"
    "  --data DIR       the game folder (holds MAIN.CO)\n"
    "  --save DIR       the save folder (default: a temporary folder, removed at the end)\n"
    "  --frames N       frames to run (default 50)\n"
    "  --input FILE     scripted input: lines 'FRAME key CODE down|up', 'FRAME joy BITS',\n"
    "                   'FRAME mouse X Y BUTTONS'\n"
    "  --png FILE       the last picture as PNG\n"
    "  --wav FILE       all sound as WAV, 48 kHz stereo\n"
    "  --peek ADDR:LEN  hex dump of RAM at the end (repeatable; numbers decimal, 0x.. or $..)\n";

// The options that take a value; nothing else is an option.
const char* const kOptions[] = {"--data", "--save", "--frames", "--input", "--png", "--wav", "--peek"};

// An input script larger than this is not a script.
constexpr size_t kMaxInput = 16u << 20;

struct Peek {
  uint32_t addr, len;
};

struct Options {
  std::string data, save, input, png, wav;
  bool has_input = false, has_png = false, has_wav = false;
  long long frames = 50;
  std::vector<Peek> peeks;
};

// A text as one line: control characters (a line break in a path) shown as '?'.
std::string one_line(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if ((unsigned char)c < 0x20 || c == 0x7F) c = '?';
  return out;
}

// A problem with a path or a file: one line, status 2.
int fail(const std::string& why) {
  fprintf(stderr, "noxa-headless: %s\n", one_line(why).c_str());
  return 2;
}

// A mistake in the command line: what is wrong, then the usage.
int bad(const std::string& why) {
  fprintf(stderr, "noxa-headless: %s\n%s", one_line(why).c_str(), kUsage);
  return 2;
}

// Parses the command line; returns -1 when it is good, else the exit status.
int parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      fputs(kUsage, stdout);
      return 0;
    }
    if (a.empty() || a[0] != '-')
      return bad("unexpected word \"" + a + "\" (every value follows its option)");
    if (std::find_if(std::begin(kOptions), std::end(kOptions), [&](const char* k) { return a == k; }) ==
        std::end(kOptions))
      return bad("unknown option " + a);
    if (i + 1 >= argc) return bad("missing value after " + a);
    std::string v = argv[++i];
    if (v.empty() && a != "--frames" && a != "--peek") return bad(a + " takes a path");
    if (a == "--data") {
      o->data = v;
    } else if (a == "--save") {
      o->save = v;
    } else if (a == "--input") {
      o->input = v;
      o->has_input = true;
    } else if (a == "--png") {
      o->png = v;
      o->has_png = true;
    } else if (a == "--wav") {
      o->wav = v;
      o->has_wav = true;
    } else if (a == "--frames") {
      if (!headless::parse_number(v, &o->frames) || o->frames < 0 || o->frames > 100000000)
        return bad("--frames takes a number from 0 to 100000000");
    } else {
      size_t colon = v.find(':');
      long long addr = 0, len = 0;
      if (colon == std::string::npos || !headless::parse_number(v.substr(0, colon), &addr) ||
          !headless::parse_number(v.substr(colon + 1), &len) || addr < 0 || addr > 0xFFFFFF || len < 1 ||
          addr + len > 0x1000000)
        return bad("--peek takes ADDR:LEN inside the 16 MB address space");
      o->peeks.push_back({uint32_t(addr), uint32_t(len)});
    }
  }
  if (o->data.empty()) return bad("--data is required");
  return -1;
}

// Reads the whole input script; false with the reason in why. A FIFO or a device is read like a file, but
// never more than kMaxInput bytes.
bool read_input(const std::string& path, std::string* text, std::string* why) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    *why = strerror(errno);
    return false;
  }
  struct stat st;
  int bad_kind = fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (bad_kind != 0) {
    *why = strerror(bad_kind);
    close(fd);
    return false;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      *why = strerror(errno);
      close(fd);
      return false;
    }
    if (n == 0) break;
    text->append(buf, size_t(n));
    if (text->size() > kMaxInput) {
      *why = "larger than " + std::to_string(kMaxInput >> 20) + " MB";
      close(fd);
      return false;
    }
  }
  close(fd);
  return true;
}

// An output file, opened before the run so that a path that cannot be written is found at once. A file
// this run created is removed again when the run ends before writing it.
struct Output {
  std::string path;
  FILE* f = nullptr;
  bool created = false;

  // Opens the path for writing without cutting an existing file yet; false with the reason in why. A FIFO
  // without a reader is refused rather than waited for.
  bool open_for_writing(const std::string& p, std::string* why) {
    path = p;
    const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    int fd = ::open(p.c_str(), flags | O_CREAT | O_EXCL, 0644);
    created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(p.c_str(), flags);
    if (fd < 0) {
      *why = strerror(errno);
      return false;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    f = fdopen(fd, "wb");
    if (!f) {
      *why = strerror(errno);
      close(fd);
      discard();
      return false;
    }
    return true;
  }
  // Empties a regular file before it is written (a device or a FIFO is written as it is).
  bool rewind_for_writing() {
    struct stat st;
    int fd = fileno(f);
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
      return ftruncate(fd, 0) == 0 && fseek(f, 0, SEEK_SET) == 0;
    return true;
  }
  // Closes the file; true when everything written reached it.
  bool finish() {
    bool ok = fclose(f) == 0;
    f = nullptr;
    created = false;
    return ok;
  }
  void discard() {
    if (f) fclose(f);
    f = nullptr;
    if (created) unlink(path.c_str());
    created = false;
  }
  ~Output() { discard(); }
};

// The save folder given: created when missing; false with the reason in why.
bool prepare_save(const std::string& dir, std::string* why) {
  if (dir.size() >= size_t(NOXA_PATH_MAX)) {
    *why = "its path is longer than " + std::to_string(NOXA_PATH_MAX - 1) + " bytes";
    return false;
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!ec && !fs::is_directory(dir, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  if (ec) {
    *why = ec.message();
    return false;
  }
  return true;
}

void drain_audio(std::vector<StereoFrame>* all) {
  StereoFrame buf[4096];
  for (;;) {
    int n = noxa_audio(buf, 4096);
    if (n > 0 && all) all->insert(all->end(), buf, buf + n);
    if (n < 4096) break;
  }
}

void dump(const Peek& p) {
  for (uint32_t row = 0; row < p.len; row += 16) {
    printf("$%06X:", p.addr + row);
    for (uint32_t i = row; i < p.len && i < row + 16; i++) printf(" %02X", g_ram[(p.addr + i) & ADDR_MASK]);
    printf("\n");
  }
}

// Removes the temporary save folder when the run ends, however it ends.
struct TempFolder {
  std::string path;
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  int status = parse(argc, argv, &o);
  if (status >= 0) return status;

  std::vector<headless::InputEvent> events;
  if (o.has_input) {
    std::string text, why;
    if (!read_input(o.input, &text, &why)) return fail("cannot read " + o.input + ": " + why);
    int line = 0;
    if (!headless::parse_input(text, &events, &why, &line)) {
      fprintf(stderr, "%s\n", one_line(o.input + ":" + std::to_string(line) + ": " + why).c_str());
      return 2;
    }
    std::stable_sort(
        events.begin(), events.end(),
        [](const headless::InputEvent& a, const headless::InputEvent& b) { return a.frame < b.frame; });
  }

  if (!noxa_is_data_dir(o.data.c_str()))
    return fail("The folder \"" + o.data + "\" does not hold the game's files (MAIN.CO not found).");

  Output png, wav;
  std::string why;
  if (o.has_png && !png.open_for_writing(o.png, &why)) return fail("cannot write " + o.png + ": " + why);
  if (o.has_wav && !wav.open_for_writing(o.wav, &why)) return fail("cannot write " + o.wav + ": " + why);

  // The save folder: the one given (created when missing), or a temporary one of our own.
  TempFolder temp_save;
  if (o.save.empty()) {
    const char* tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/noxa-headless-XXXXXX";
    if (tmpl.size() >= size_t(NOXA_PATH_MAX) || !mkdtemp(tmpl.data()))
      return fail("cannot create a temporary save folder in " + tmpl.substr(0, tmpl.rfind('/')));
    temp_save.path = o.save = tmpl;
  } else if (!prepare_save(o.save, &why)) {
    return fail("cannot use the save folder " + o.save + ": " + why);
  }

  char msg[600] = {0};
  if (noxa_boot(o.data.c_str(), o.save.c_str(), msg, sizeof msg) != 0) return fail(msg);

  std::vector<StereoFrame> audio;
  long long frames = 0;
  bool stopped = false;
  size_t next = 0;
  while (frames < o.frames) {
    while (next < events.size() && events[next].frame <= frames) headless::apply_input(events[next++]);
    int r = noxa_run_frame();
    drain_audio(o.has_wav ? &audio : nullptr);
    if (r == 0) {
      stopped = true;
      break;
    }
    frames++;
  }

  int result = 0;
  if (o.has_png) {
    int w = 0, h = 0;
    const uint32_t* pixels = noxa_picture(&w, &h);
    std::string err;
    bool ok = png.rewind_for_writing() && headless::write_png(png.f, o.png, pixels, w, h, &err);
    if (!png.finish() || !ok) result = fail(err.empty() ? "cannot write " + o.png : err);
  }
  if (o.has_wav) {
    std::string err;
    bool ok = wav.rewind_for_writing() && headless::write_wav(wav.f, o.wav, audio, &err);
    if (!wav.finish() || !ok) result = fail(err.empty() ? "cannot write " + o.wav : err);
  }

  const char* fatal = noxa_error();
  printf("frames %lld\n%s\n", frames, stopped ? "stopped" : "running");
  if (fatal && *fatal) printf("%s\n", fatal);
  for (const Peek& p : o.peeks) dump(p);
  fflush(stdout);

  if (result != 0) return result;
  return fatal && *fatal ? 1 : 0;
}
