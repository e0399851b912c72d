// Paula: four DMA audio channels and the mixer that turns them into 48 kHz stereo frames.
//
// A playing channel fetches its sample words from chip memory and outputs the high byte, then the low
// byte, of each word, one byte per period (AUDxPER colour clocks, at least 64). When its words run out it
// returns to the start of its sample and requests its interrupt, which is when the game may hand it the
// next sample; it also requests it when it starts.
//
// Time is counted in units of 1/48000 colour clock, so that both a colour clock (48,000 units) and an
// output frame (3,546,895 units, one second of colour clocks / 48,000) are whole numbers. The mixer
// advances in steps that end only at sample changes and frame ends, and adds volume × sample × step length
// per side: each output frame is the exact time average of the channel levels over its 1/48000 s (a box
// filter), so no resampling is needed. Each side then runs through the Amiga's output stage: the fixed
// 4.4 kHz one-pole low-pass, the switchable 3.1 kHz two-pole "LED" low-pass, a 5.2 Hz DC-blocking high-pass,
// a gain of 1.9 and clamping to 16 bits. The frames wait in a ring of 16,384 until the host takes them;
// when the ring is full new frames are dropped but the filters still advance.
#include "chips/paula.h"

#include <algorithm>
#include <cstring>

#include "chips/hw.h"
#include "machine/cpu.h"

namespace {

constexpr int64_t UNITS_PER_CC = 48000;
constexpr int64_t FRAME_UNITS = 3546895;  // units per output frame
constexpr double FRAME_UNITS_D = 3546895.0;
constexpr uint32_t CHIP_MASK = 0x1FFFFE;
constexpr uint64_t RING = PAULA_RING_FRAMES;
// Longest run handed to the mixer in one piece, so that colour clocks × units never overflows.
constexpr int64_t MAX_RUN = int64_t(1) << 32;

AudioChannel g_ch[4];

// Mixer and filter state, index 0 left, 1 right.
int64_t g_pos;
int64_t g_area[2];
double g_lp[2];
double g_l1[2], g_l2[2], g_m1[2], g_m2[2];
double g_hpi[2], g_hpo[2];
int32_t g_led;

double g_lp_a, g_led_b0, g_led_b1, g_led_b2, g_led_a1, g_led_a2, g_hp_a;

StereoFrame g_ring[RING];
uint64_t g_head, g_count;

// Silence: once a frame of silence leaves the filters exactly as it found them, every further frame of
// silence makes the same frame and changes nothing. g_settled says so, for the LED state g_settled_led,
// with the frame g_settled_frame; anything that may change the outcome clears it.
bool g_settled;
int32_t g_settled_led;
StereoFrame g_settled_frame;
// Settled silence that paula_run has only counted: its frames are all g_settled_frame and go into the
// ring before anything can see the ring or change the outcome (paula_take, a register, DMACON, the LED).
int64_t g_quiet_units;
bool g_silent;  // silent(), kept up to date by every change of a channel

inline int64_t period_units(uint16_t per) { return int64_t(std::max<uint16_t>(per, 64)) * UNITS_PER_CC; }

inline uint16_t chip_read(uint32_t a) {
  uint16_t v;
  memcpy(&v, g_ram + (a & CHIP_MASK), 2);
  return uint16_t(v << 8 | v >> 8);
}

inline void fetch_word(AudioChannel& c) {
  c.data = chip_read(c.ptr);
  c.ptr += 2;
  c.words_left -= 1;
  c.low_done = 0;
  c.out = int8_t(c.data >> 8);
}

inline uint32_t words_of(const AudioChannel& c) { return c.len ? c.len : 65536u; }

void start_channel(int x) {
  AudioChannel& c = g_ch[x];
  c.dma_on = 1;
  c.ptr = c.lc;
  c.words_left = words_of(c);
  intreq_set(uint16_t(0x0080 << x));
  fetch_word(c);
  c.wait = period_units(c.per);
}

void stop_channel(int x) {
  g_ch[x].dma_on = 0;
  g_ch[x].out = 0;
}

// The channel's wait has run out: play the low byte, or fetch the next word (reloading at the sample's end).
void next_sample(int x) {
  AudioChannel& c = g_ch[x];
  if (!c.low_done) {
    c.low_done = 1;
    c.out = int8_t(c.data & 0xFF);
  } else {
    if (c.words_left == 0) {
      c.ptr = c.lc;
      c.words_left = words_of(c);
      intreq_set(uint16_t(0x0080 << x));
    }
    fetch_word(c);
  }
  c.wait += period_units(c.per);
}

// The high-pass output as a 16-bit sample: the gain, clamping, and truncation toward zero.
inline int16_t out_sample(double hpo) {
  double v = std::min(std::max(hpo * 1.9, -32768.0), 32767.0);  // min/max: no branch per sample
  return int16_t(v);
}

// One side of the output stage for one frame; answers the 16-bit sample.
inline int16_t filter_side(int s, int led) {
  double x = double(g_area[s]) / FRAME_UNITS_D;
  g_area[s] = 0;
  g_lp[s] = (x - g_lp[s]) * g_lp_a + g_lp[s];
  double y;
  if (led) {
    y = (((g_led_b0 * g_lp[s] + g_led_b1 * g_l1[s]) + g_led_b2 * g_l2[s]) + (-g_led_a1) * g_m1[s]) +
        (-g_led_a2) * g_m2[s];
    g_l2[s] = g_l1[s];
    g_l1[s] = g_lp[s];
    g_m2[s] = g_m1[s];
    g_m1[s] = y;
  } else {
    y = g_lp[s];
  }
  g_hpo[s] = ((g_hpo[s] + y) - g_hpi[s]) * g_hp_a;
  g_hpi[s] = y;
  return out_sample(g_hpo[s]);
}

void output_frame() {
  const int led = g_led;
  int16_t left = filter_side(0, led);
  int16_t right = filter_side(1, led);
  if (g_count < RING) {
    g_ring[(g_head + g_count) % RING] = uint32_t(uint16_t(left)) | uint32_t(uint16_t(right)) << 16;
    g_count++;
  }
}

// The filters' whole state, to see whether a frame changed it.
struct FilterState {
  double lp[2], l1[2], l2[2], m1[2], m2[2], hpi[2], hpo[2];
};
FilterState filter_state() {
  FilterState f;
  for (int s = 0; s < 2; s++) {
    f.lp[s] = g_lp[s], f.l1[s] = g_l1[s], f.l2[s] = g_l2[s], f.m1[s] = g_m1[s], f.m2[s] = g_m2[s];
    f.hpi[s] = g_hpi[s], f.hpo[s] = g_hpo[s];
  }
  return f;
}

// No channel plays by DMA and none holds a level: the mixer adds nothing to either side.
bool silent() {
  for (const AudioChannel& c : g_ch)
    if (c.dma_on || (c.vol && c.out)) return false;
  return true;
}

// A frame of silence through the filters, noting whether it left them as they were.
void silent_frame() {
  const FilterState before = filter_state();
  const bool no_input = g_area[0] == 0 && g_area[1] == 0;  // else the end of sound mixed before
  output_frame();
  const FilterState after = filter_state();
  g_settled = no_input && memcmp(&before, &after, sizeof before) == 0;
  g_settled_led = g_led;
  g_settled_frame = uint32_t(uint16_t(out_sample(g_hpo[0]))) | uint32_t(uint16_t(out_sample(g_hpo[1]))) << 16;
}

// Silence for `units`: frame by frame through the filters until they settle, then the settled frame.
void run_silence(int64_t units) {
  while (units > 0) {
    if (g_settled && g_settled_led == g_led) {
      // A raster line holds a few frames: counting them is cheaper than a division.
      uint64_t frames = 0;
      g_pos += units;
      if (g_pos >= 8 * FRAME_UNITS) {
        frames = uint64_t(g_pos / FRAME_UNITS);
        g_pos %= FRAME_UNITS;
      }
      for (; g_pos >= FRAME_UNITS; g_pos -= FRAME_UNITS) frames++;
      const uint64_t n = std::min<uint64_t>(frames, RING - g_count);
      for (uint64_t i = 0; i < n; i++) g_ring[(g_head + g_count + i) % RING] = g_settled_frame;
      g_count += n;
      return;
    }
    const int64_t t = std::min(FRAME_UNITS - g_pos, units);
    g_pos += t;
    units -= t;
    if (g_pos >= FRAME_UNITS) {
      g_pos -= FRAME_UNITS;
      silent_frame();
    }
  }
}

// Turns the counted silence into its frames.
void flush_quiet() {
  if (g_quiet_units) {
    const int64_t units = g_quiet_units;
    g_quiet_units = 0;
    run_silence(units);
  }
}

void run_units(int64_t units) {
  if (silent()) return run_silence(units);
  g_settled = false;
  while (units > 0) {
    int64_t t = FRAME_UNITS - g_pos;
    for (const AudioChannel& c : g_ch) t = std::min(t, c.dma_on ? c.wait : INT64_MAX);
    t = std::clamp<int64_t>(std::min(t, units), 1, INT64_MAX);

    g_area[0] += t * (int64_t(g_ch[0].vol) * g_ch[0].out + int64_t(g_ch[3].vol) * g_ch[3].out);
    g_area[1] += t * (int64_t(g_ch[1].vol) * g_ch[1].out + int64_t(g_ch[2].vol) * g_ch[2].out);

    g_pos += t;
    if (g_pos >= FRAME_UNITS) {
      g_pos -= FRAME_UNITS;
      output_frame();
    }
    for (int x = 0; x < 4; x++) {
      AudioChannel& c = g_ch[x];
      if (!c.dma_on) continue;
      c.wait -= t;
      if (c.wait <= 0) next_sample(x);
    }
    units -= t;
  }
}

}  // namespace

void paula_reset() {
  memset(g_ch, 0, sizeof g_ch);
  g_pos = 0;
  g_area[0] = g_area[1] = 0;
  for (int s = 0; s < 2; s++) { g_lp[s] = g_l1[s] = g_l2[s] = g_m1[s] = g_m2[s] = g_hpi[s] = g_hpo[s] = 0.0; }
  g_head = g_count = 0;
  g_led = 1;
  g_settled = false;
  g_quiet_units = 0;
  g_silent = true;
  g_lp_a = 0.43937752312130074;  // 1 - e^(-2π·4421/48000)
  g_led_b0 = g_led_b2 = 0.031097916395804222;
  g_led_b1 = 0.062195832791608445;
  g_led_a1 = -1.416169599252894;
  g_led_a2 = 0.5405612648361109;  // RBJ low-pass biquad, 3,091 Hz, Q 0.66, at 48 kHz
  g_hp_a = 0.9993195532007165;    // e^(-2π·5.2/48000)
}

void paula_led(int on) {
  flush_quiet();
  g_led = on ? 1 : 0;
}

void paula_write(uint32_t reg, uint16_t value) {
  flush_quiet();
  if (reg < 0x0A0 || reg > 0x0DF) return;
  AudioChannel& c = g_ch[(reg - 0x0A0) >> 4];
  switch (reg & 0xE) {
    case 0x0: c.lc = uint32_t(value & 0x1F) << 16 | (c.lc & 0xFFFF); break;
    case 0x2: c.lc = (c.lc & 0xFFFF0000u) | (value & 0xFFFE); break;
    case 0x4: c.len = value; break;
    case 0x6: c.per = value; break;
    case 0x8: c.vol = (value & 0x40) ? 64 : (value & 0x3F); break;
    case 0xA:
      if (!c.dma_on) {
        c.data = value;
        c.out = int8_t(value >> 8);
      }
      break;
    default: break;
  }
  g_silent = silent();
}

void paula_dmacon(uint16_t old_dmacon, uint16_t new_dmacon) {
  flush_quiet();
  const bool new_en = (new_dmacon & 0x0200) != 0;
  for (int x = 0; x < 4; x++) {
    const bool was_on = (old_dmacon & 0x0200) && (old_dmacon >> x & 1);
    const bool bit = (new_dmacon >> x & 1) != 0;
    if (new_en) {
      if (bit && !was_on)
        start_channel(x);
      else if (was_on && !bit)
        stop_channel(x);
    } else if (was_on) {
      stop_channel(x);
    }
  }
  g_silent = silent();
}

void paula_run(int64_t colour_clocks) {
  // Settled silence: only counted, turned into frames when anything looks at them or changes the sound.
  if (g_silent && g_settled && g_settled_led == g_led && colour_clocks > 0 &&
      g_quiet_units < int64_t(1) << 40) {
    g_quiet_units += colour_clocks * UNITS_PER_CC;
    return;
  }
  flush_quiet();
  while (colour_clocks > 0) {
    int64_t n = std::min(colour_clocks, MAX_RUN);
    run_units(n * UNITS_PER_CC);
    colour_clocks -= n;
  }
}

int paula_take(StereoFrame* out, int max) {
  flush_quiet();
  if (!out || max <= 0) return 0;
  uint64_t n = std::min<uint64_t>(uint64_t(max), g_count);
  uint64_t first = std::min<uint64_t>(n, RING - g_head);
  memcpy(out, g_ring + g_head, first * sizeof(StereoFrame));
  memcpy(out + first, g_ring, (n - first) * sizeof(StereoFrame));
  g_head = (g_head + n) % RING;
  g_count -= n;
  return int(n);
}

const AudioChannel& paula_channel(int x) { return g_ch[x & 3]; }
int paula_led_on() { return g_led; }
uint64_t paula_frames_waiting() {
  flush_quiet();
  return g_count;
}
