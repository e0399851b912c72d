// noxa-headless: boots the machine on a game folder without a window or a sound device, runs a number of
// frames with scripted input, and reports how it went. For tests and for looking at what the machine
// does; not part of the application.
//
// Exit status: 0 when every frame ran or the game ended by itself, 1 when the machine stopped on a fatal
// error, 2 on bad arguments, a folder without the game's files, or an output file that cannot be written.
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "machine/cpu.h"
#include "machine/noxa.h"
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

struct Peek {
  uint32_t addr, len;
};

struct Options {
  std::string data, save, input, png, wav;
  long long frames = 50;
  std::vector<Peek> peeks;
};

int bad(const std::string& why) {
  fprintf(stderr, "noxa-headless: %s\n%s", why.c_str(), kUsage);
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
    if (i + 1 >= argc) return bad("missing value after " + a);
    std::string v = argv[++i];
    if (a == "--data") {
      o->data = v;
    } else if (a == "--save") {
      o->save = v;
    } else if (a == "--input") {
      o->input = v;
    } else if (a == "--png") {
      o->png = v;
    } else if (a == "--wav") {
      o->wav = v;
    } else if (a == "--frames") {
      if (!headless::parse_number(v, &o->frames) || o->frames < 0 || o->frames > 100000000)
        return bad("--frames takes a number from 0 to 100000000");
    } else if (a == "--peek") {
      size_t colon = v.find(':');
      long long addr = 0, len = 0;
      if (colon == std::string::npos || !headless::parse_number(v.substr(0, colon), &addr) ||
          !headless::parse_number(v.substr(colon + 1), &len) || addr < 0 || addr > 0xFFFFFF || len < 1 ||
          addr + len > 0x1000000)
        return bad("--peek takes ADDR:LEN inside the 16 MB address space");
      o->peeks.push_back({uint32_t(addr), uint32_t(len)});
    } else {
      return bad("unknown option " + a);
    }
  }
  if (o->data.empty()) return bad("--data is required");
  return -1;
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

}  // namespace

int main(int argc, char** argv) {
  Options o;
  int status = parse(argc, argv, &o);
  if (status >= 0) return status;

  std::vector<headless::InputEvent> events;
  if (!o.input.empty()) {
    std::ifstream f(o.input, std::ios::binary);
    if (!f) return bad("cannot read " + o.input);
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string err;
    if (!headless::parse_input(text, &events, &err)) return bad(o.input + ": " + err);
    std::stable_sort(
        events.begin(), events.end(),
        [](const headless::InputEvent& a, const headless::InputEvent& b) { return a.frame < b.frame; });
  }

  if (!noxa_is_data_dir(o.data.c_str())) {
    fprintf(stderr, "noxa-headless: The folder \"%s\" does not hold the game's files (MAIN.CO not found).\n",
            o.data.c_str());
    return 2;
  }

  // The save folder: the one given (created when missing), or a temporary one of our own.
  std::string temp_save;
  if (o.save.empty()) {
    const char* tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/noxa-headless-XXXXXX";
    if (!mkdtemp(tmpl.data())) return bad("cannot create a temporary save folder");
    temp_save = o.save = tmpl;
  } else {
    std::error_code ec;
    fs::create_directories(o.save, ec);
    if (ec) return bad("cannot create the save folder " + o.save);
  }

  char msg[600] = {0};
  if (noxa_boot(o.data.c_str(), o.save.c_str(), msg, sizeof msg) != 0) {
    fprintf(stderr, "noxa-headless: %s\n", msg);
    if (!temp_save.empty()) fs::remove_all(temp_save);
    return 2;
  }

  std::vector<StereoFrame> audio;
  long long frames = 0;
  bool stopped = false;
  size_t next = 0;
  while (frames < o.frames) {
    while (next < events.size() && events[next].frame <= frames) headless::apply_input(events[next++]);
    int r = noxa_run_frame();
    drain_audio(o.wav.empty() ? nullptr : &audio);
    if (r == 0) {
      stopped = true;
      break;
    }
    frames++;
  }

  int result = 0;
  std::string err;
  if (!o.png.empty()) {
    int w = 0, h = 0;
    const uint32_t* pixels = noxa_picture(&w, &h);
    if (!headless::write_png(o.png, pixels, w, h, &err)) {
      fprintf(stderr, "noxa-headless: %s\n", err.c_str());
      result = 2;
    }
  }
  if (!o.wav.empty() && !headless::write_wav(o.wav, audio, &err)) {
    fprintf(stderr, "noxa-headless: %s\n", err.c_str());
    result = 2;
  }

  const char* fatal = noxa_error();
  printf("frames %lld\n%s\n", frames, stopped ? "stopped" : "running");
  if (fatal && *fatal) printf("%s\n", fatal);
  for (const Peek& p : o.peeks) dump(p);
  fflush(stdout);

  if (!temp_save.empty()) fs::remove_all(temp_save);
  if (result != 0) return result;
  return fatal && *fatal ? 1 : 0;
}
