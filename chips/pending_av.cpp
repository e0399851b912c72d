// Temporary: the blitter and Paula are being written. This file goes away when they land.
#include "chips/blitter.h"
#include "chips/paula.h"

void blitter_start() {}
void paula_reset() {}
void paula_run(int64_t) {}
int paula_take(StereoFrame*, int) { return 0; }
void paula_led(int) {}
void paula_write(uint32_t, uint16_t) {}
void paula_dmacon(uint16_t, uint16_t) {}
