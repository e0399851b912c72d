// Doubles of the OS emulation for unit tests of the machine core and the chips.
#include "machine/cpu.h"
#include "machine/runtime.h"
#include "os/hle.h"
#include "tests/doubles/doubles.h"

namespace doubles {
std::vector<std::string> os_calls;
std::vector<uint32_t> hle_addresses;
void (*hle_exec_hook)(uint32_t);
int frames_seen;

void reset_os() {
  os_calls.clear();
  hle_addresses.clear();
  hle_exec_hook = nullptr;
  frames_seen = 0;
}
}  // namespace doubles

using namespace doubles;

void hle_boot() {
  os_calls.push_back("hle_boot");
  M.PC = 0x40008;
  M.S = 0;
  M.A[7] = 0x7FFFC;
  M.alt_sp = 0x7FFF0;
}
void hle_exec(uint32_t addr) {
  hle_addresses.push_back(addr);
  if (hle_exec_hook)
    hle_exec_hook(addr);
  else
    g_stop = 1;
}
void hle_frame() { frames_seen++; }
// The data fix after every unpacking: records the length and the address it reads from the stack.
void hook_fix_l6() {
  os_calls.push_back("hook_fix_l6 " + std::to_string(RL(M.A[7] + 4)) + " " + std::to_string(RL(M.A[7] + 36)));
}
