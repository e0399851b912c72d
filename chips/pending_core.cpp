// Temporary: the beam, the custom registers, the CIAs, the copper and the renderer are being written.
// This file goes away when they land. A frame simply ends every 142,102 cycles.
#include "chips/cia.h"
#include "chips/display.h"
#include "chips/hw.h"
#include "machine/cpu.h"

void custom_reset() {
  H = HwState{};
  g_frame.width = g_shown.width = 320;
  g_frame.height = g_shown.height = 200;
}
void hw_sync(int64_t cycles) {
  int64_t target = cycles >> 1;
  if (target / 71051 > H.beam / 71051) {
    H.frame_done = 1;
    H.frame_count++;
  }
  if (target > H.beam) H.beam = target;
}
int64_t hw_next_event() { return 2 * ((H.beam / 71051 + 1) * 71051); }
void intreq_set(uint16_t bits) {
  if ((H.intreq & bits) != bits) {
    H.intreq |= bits;
    M.next_event = M.cycles;
  }
}
uint16_t custom_read(uint32_t) { return 0; }
void custom_write(uint32_t reg, uint16_t value) { H.regs[(reg & 0x1FE) / 2] = value; }
void cia_reset() {}
void cia_run(int64_t) {}
int64_t cia_next_event() { return INT64_MAX; }
void cia_tod_tick(int) {}
uint8_t cia_read(int, int) { return 0xFF; }
void cia_write(int, int, uint8_t) {}
void copper_line() {}
void render_line(uint32_t) {}
