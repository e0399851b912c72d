// The two 8520 CIAs: CIA-A (which 0, interrupt PORTS) and CIA-B (which 1, interrupt EXTER).
#pragma once

#include <cstdint>

void cia_reset();
void cia_run(int64_t colour_clock);
int64_t cia_next_event();  // colour clock of the earliest timer underflow, INT64_MAX when none counts
void cia_tod_tick(int which);
uint8_t cia_read(int which, int reg);
void cia_write(int which, int reg, uint8_t value);
