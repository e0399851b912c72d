// Paula's four audio channels, mixed to 48 kHz stereo frames in Paula's own ring.
//
// Channels 0 and 3 are the left side, 1 and 2 the right. Each side passes through the Amiga's output
// stage: a fixed one-pole low-pass, the LED filter (on while CIA-A drives port A bit 1 low), a DC-blocking
// high-pass, a gain of 1.9 and clamping to 16 bits.
#pragma once

#include <cstdint>

#include "machine/noxa.h"

// One DMA audio channel.
struct AudioChannel {
  uint32_t lc;          // AUDxLC, the sample start address
  uint32_t ptr;         // address of the next word to fetch
  uint16_t len;         // AUDxLEN in words; 0 means 65,536
  uint16_t per;         // AUDxPER in colour clocks; below 65 counts as 64
  uint16_t vol;         // 0-64
  uint32_t words_left;  // words still to fetch before the next reload
  uint16_t data;        // the word being played
  int32_t low_done;     // 1 once the word's low byte has been played
  int32_t dma_on;       // 1 while the channel plays by DMA
  int8_t out;           // the sample the channel outputs now
  int64_t wait;         // units (1/48000 colour clock) until the next sample
};

constexpr int PAULA_RING_FRAMES = 16384;

void paula_reset();
void paula_run(int64_t colour_clocks);
// Copies up to max of the oldest frames to out; answers the number copied.
int paula_take(StereoFrame* out, int max);
void paula_led(int on);                          // the LED filter line from CIA-A port A
void paula_write(uint32_t reg, uint16_t value);  // audio registers $0A0-$0DF
void paula_dmacon(uint16_t old_dmacon, uint16_t new_dmacon);

// Read-only views for tests and diagnostics.
const AudioChannel& paula_channel(int x);  // x 0-3
int paula_led_on();
uint64_t paula_frames_waiting();
