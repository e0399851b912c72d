// Audio output: the host's ring of stereo frames between the machine (main thread) and the sound
// device's callback (audio thread), shared under one lock held only while frames are copied or counted.
#pragma once

#include <cstdint>

#include "machine/noxa.h"

constexpr int RING_FRAMES = 16384;
constexpr int CHUNK_FRAMES = 4096;
constexpr uint64_t RING_PACE_LIMIT = 3071;      // another frame runs while the ring holds at most this
constexpr uint64_t AUDIO_STALL_NS = 250000000;  // a device that took nothing this long has stalled

// True while a sound device plays the ring.
extern bool g_audio;

// Appends frames, dropping the oldest when the ring is full (it keeps the newest 16,384).
void ring_append(const StereoFrame* frames, int n);
// Frames held now.
uint64_t ring_count();
// Empties the ring and forgets the device's progress (start-up and tests).
void ring_reset();

// The device's callback: fills len bytes (len / 4 frames) from the ring, the rest with silence.
void aq_callback(uint8_t* buf, int len);

// Opens the sound device (g_audio tells whether it worked); closes it at quit.
void audio_setup();
void audio_stop();

// True when the device has taken nothing from the ring for more than 250 ms: the frame loop then
// paces by the clock. now is the monotonic clock in ns.
bool audio_stalled(uint64_t now);
