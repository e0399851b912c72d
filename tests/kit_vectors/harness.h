// Loading a vector's state into the machine and comparing the machine with a vector's final state.
#pragma once

#include <cstdint>
#include <string>

#include "tests/kit_vectors/vector_file.h"

#ifndef NOXA_M68K_TESTS
#error "NOXA_M68K_TESTS must name the folder of the 68000 reference vectors"
#endif

namespace kv {

// The file of a bucket ("ADD.w") in the reference folder.
std::string bucket_path(const std::string& bucket);

// Sets M from the state (A7 is SSP in supervisor mode, else USP; PC the opcode's address) and writes its
// RAM words into g_ram.
void load(const State& s);

// Zeroes the state's RAM words in g_ram again.
void clear_ram(const State& s);

// Differences between the machine and the expected final state (with the status register want_sr, and
// the PC when with_pc); empty when they agree.
std::string differences(const State& want, uint16_t want_sr, bool with_pc);

}  // namespace kv
