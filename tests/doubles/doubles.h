// Test doubles of the chips, the OS emulation, the program image and the system layer's chip-page
// decoding, for unit tests of one subsystem without its neighbours: noxa_double_chips, noxa_double_os,
// noxa_double_image and noxa_double_io. Each records what it was asked and answers what the test sets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/image.h"

namespace doubles {

struct Access {
  char kind;  // 'R' or 'W'
  int chip;   // -1 custom registers, 0 CIA-A, 1 CIA-B
  uint32_t reg;
  uint32_t value;
};

// The chips: hw_sync records its targets; hw_next_event answers next_event_answer; a frame ends in the
// first hw_sync whose cycle count reaches frame_end_cycle.
extern std::vector<int64_t> syncs;
extern int64_t next_event_answer;
extern int64_t next_event_step;  // when > 0, hw_next_event answers cycles + step instead
extern int64_t frame_end_cycle;
extern std::vector<Access> accesses;
extern uint16_t custom_answer;
extern uint8_t cia_answer[2];
extern std::vector<uint32_t> audio;     // what paula_take hands out
extern std::vector<std::string> calls;  // the chip resets, in order
extern void (*frame_hook)();            // what hw_set_frame_hook was given last
void reset_chips();

// The OS: hle_boot sets PC $40008, user mode, A7 $7FFFC, alt_sp $7FFF0; hle_exec records the address and
// runs hle_exec_hook when set (else stops the machine quietly); hle_frame counts; hook_fix_l6 records
// "hook_fix_l6 LENGTH ADDRESS" (decimal) in os_calls.
extern std::vector<std::string> os_calls;
extern std::vector<uint32_t> hle_addresses;
extern void (*hle_exec_hook)(uint32_t);
extern int frames_seen;
void reset_os();

// The program image: a zeroed image with a marker at its start, and the regions the test sets.
void set_regions(std::vector<TxRegion> regions);
void reset_image();

// The chip-page decoding: io_read and io_write record every access; io_read answers io_answer.
struct IoAccess {
  char kind;  // 'R' or 'W'
  uint32_t addr;
  uint32_t value;  // 0 for reads
  int size;
};
extern std::vector<IoAccess> io_accesses;
extern uint32_t io_answer;
void reset_io();

}  // namespace doubles
