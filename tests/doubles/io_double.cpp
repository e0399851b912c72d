// Double of the system layer's chip-page decoding, for unit tests of the machine core alone.
#include "machine/cpu.h"
#include "tests/doubles/doubles.h"

namespace doubles {
std::vector<IoAccess> io_accesses;
uint32_t io_answer;

void reset_io() {
  io_accesses.clear();
  io_answer = 0;
}
}  // namespace doubles

uint32_t io_read(uint32_t a, int size) {
  doubles::io_accesses.push_back({'R', a, 0, size});
  return doubles::io_answer;
}

void io_write(uint32_t a, uint32_t value, int size) { doubles::io_accesses.push_back({'W', a, value, size}); }
