// The two 8520 CIAs: CIA-A (which 0, interrupt PORTS, INTREQ bit 3) and CIA-B (which 1, interrupt EXTER,
// INTREQ bit 13).
//
// Each has two 16-bit interval timers counted by the E-clock (one tick every five colour clocks), a 24-bit
// time-of-day counter with an alarm (CIA-A counts frames, CIA-B raster lines), two 8-bit ports with data
// direction registers, a serial data register that only stores, and an interrupt control register.
#pragma once

#include <cstdint>

struct CiaState {
  uint8_t pra, prb;    // port output registers
  uint8_t ddra, ddrb;  // data direction, 1 = output
  uint8_t sdr;         // serial data, stored only
  uint8_t icr;         // interrupt data: bit 0 timer A, bit 1 timer B, bit 2 alarm
  uint8_t icr_mask;    // bits 0-4
  uint8_t cra, crb;    // as written, without LOAD; START cleared when a one-shot timer stops
  uint16_t ta_latch, ta;
  int32_t ta_running, ta_oneshot;
  uint16_t tb_latch, tb;
  int32_t tb_running, tb_oneshot;
  uint32_t tod;         // 24 bits
  uint32_t tod_latch;   // the counter as latched by a TODHI read
  uint32_t alarm;       // 24 bits
  int32_t tod_latched;  // between a TODHI read and the next TODLO read
  int32_t tod_halted;   // between a TODHI write and the next TODLO write
  int32_t irq;          // the interrupt line is asserted (until ICR is read)
  int64_t eclock;       // the E-clock tick up to which the timers have counted
};

extern CiaState g_cia[2];  // [0] CIA-A, [1] CIA-B

void cia_reset();
void cia_run(int64_t colour_clock);
int64_t cia_next_event();  // colour clock of the earliest timer underflow, INT64_MAX when none counts
void cia_tod_tick(int which);
uint8_t cia_read(int which, int reg);
void cia_write(int which, int reg, uint8_t value);
