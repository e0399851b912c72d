// Reader of the 68000 single-step vector files: one file per instruction bucket, each vector an initial
// and a final machine state (registers, status register, PC and the RAM words it touches).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

struct RamWord {
  uint32_t address;
  uint16_t value;
};

struct State {
  uint32_t d[8];
  uint32_t a[7];
  uint32_t usp, ssp;
  uint16_t sr;
  uint32_t pc;  // address of the opcode plus 4
  uint32_t prefetch[2];
  std::vector<RamWord> ram;
};

struct Vector {
  std::string name;  // e.g. "001 SUB.w D0, D6 9c40"
  State initial, final;
};

// Reads a bucket file. On a missing or malformed file answers false with the reason in *error.
bool read_bucket(const std::string& path, std::vector<Vector>* out, std::string* error);

}  // namespace kv
