// The fake machine.
#include "tests/app/fake_machine.h"

#include <cstdio>
#include <cstring>

namespace fakem {

int frames_before_stop;
int frames_run;
int audio_per_frame;
int audio_pending;
int audio_taken_calls;
uint32_t next_sample;
std::string error;
std::vector<unsigned> joysticks;
std::vector<std::vector<int>> keys;
std::vector<std::vector<int>> mice;
int releases;
int data_dir_answer;
int boot_answer;
std::string boot_message;
int boots;

// Puts every value back to its start. frames_before_stop at -1 means noxa_run_frame never stops.
// The other answers start at 0: boot succeeds, and noxa_is_data_dir turns every folder down.
void reset() {
  frames_before_stop = -1;
  frames_run = 0;
  audio_per_frame = 0;
  audio_pending = 0;
  audio_taken_calls = 0;
  next_sample = 0;
  error.clear();
  joysticks.clear();
  keys.clear();
  mice.clear();
  releases = 0;
  data_dir_answer = 0;
  boot_answer = 0;
  boot_message.clear();
  boots = 0;
}

}  // namespace fakem

// One 320×200 picture shared by every noxa_picture call. Only its first pixel is ever set, and the
// platform fake records that pixel as Shown::first_pixel.
static uint32_t g_picture[320 * 200];

int noxa_is_data_dir(const char*) { return fakem::data_dir_answer; }
int noxa_boot(const char*, const char*, char* msg, int size) {
  fakem::boots++;
  if (msg && size > 0) snprintf(msg, size_t(size), "%s", fakem::boot_message.c_str());
  return fakem::boot_answer;
}

// With frames_before_stop at 0 the call answers 0 without counting a frame or making audio. A
// positive value counts down: 2 gives two answers of 1, then 0 from then on.
int noxa_run_frame(void) {
  if (fakem::frames_before_stop == 0) return 0;
  if (fakem::frames_before_stop > 0) fakem::frames_before_stop--;
  fakem::frames_run++;
  fakem::audio_pending += fakem::audio_per_frame;
  return 1;
}

const char* noxa_error(void) { return fakem::error.c_str(); }

const uint32_t* noxa_picture(int* width, int* height) {
  g_picture[0] = 0x123456;
  *width = 320;
  *height = 200;
  return g_picture;
}

// Hands out at most capacity stereo frames, numbered on from next_sample. With 10000 pending and
// capacity 4096 the calls give 4096, 4096, 1808, then 0. Every call is counted, empty ones too.
int noxa_audio(StereoFrame* out, int capacity) {
  fakem::audio_taken_calls++;
  int n = fakem::audio_pending < capacity ? fakem::audio_pending : capacity;
  for (int i = 0; i < n; i++) out[i] = fakem::next_sample++;
  fakem::audio_pending -= n;
  return n;
}

void noxa_mouse(int x, int y, int buttons) { fakem::mice.push_back({x, y, buttons}); }
void noxa_key(int code, int down) { fakem::keys.push_back({code, down}); }
void noxa_joystick(JoyBits bits) { fakem::joysticks.push_back(bits); }
void noxa_keys_release(void) { fakem::releases++; }
