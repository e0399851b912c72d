// The high-level emulation of the operating system the game calls.
#pragma once

#include <cstdint>

constexpr uint32_t OS_AREA = 0xF00000;  // $F00000-$F7FFFF: any PC here is served by hle_exec

void hle_boot();               // builds the OS structures and the registers the game starts with
void hle_exec(uint32_t addr);  // serves one PC in the OS area (24-bit)
void hle_frame();              // per-frame update of the open screen, at every frame end

// The one change the runtime makes to the game's data: called by the translated unpacker at the end of
// every run-length unpacking, with the unpacker's saved registers still on the stack.
void hook_fix_l6();
