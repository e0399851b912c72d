// Paula's four audio channels, mixed to 48 kHz stereo frames in Paula's own ring.
#pragma once

#include <cstdint>

#include "machine/noxa.h"

void paula_reset();
void paula_run(int64_t colour_clocks);
// Copies up to max of the oldest frames to out; answers the number copied.
int paula_take(StereoFrame* out, int max);
void paula_led(int on);                               // the LED filter line from CIA-A port A
void paula_write(uint32_t reg, uint16_t value);       // audio registers $0A0-$0DF
void paula_dmacon(uint16_t old_dmacon, uint16_t new_dmacon);
