// keyboard.device. The read-matrix request copies the host's key matrix (one bit per raw key code held)
// at the moment of the call, so a key shows in the next request even inside a busy loop.
#include "os/keyboard.h"

#include <cstring>

#include "machine/cpu.h"
#include "machine/runtime.h"
#include "os/os_area.h"

namespace {
constexpr int NAME_MAX = 63;
constexpr uint32_t IOERR_NOCMD = uint32_t(-3);
constexpr uint8_t IOERR_OPENFAIL = 255;
}  // namespace

uint32_t kbd_open_device(uint32_t name_addr, uint32_t request) {
  char name[NAME_MAX + 1];
  ram_read_name(name_addr, name, NAME_MAX);
  if (strcmp(name, "keyboard.device") != 0) {
    WB(request + IO_ERROR, IOERR_OPENFAIL);
    return IOERR_OPENFAIL;
  }
  WL(request + IO_DEVICE, KBD_DEVICE);
  WL(request + IO_UNIT, 0);
  WB(request + IO_ERROR, 0);
  return 0;
}

uint32_t kbd_do_io(uint32_t request) {
  if (RL(request + IO_DEVICE) != KBD_DEVICE || RW(request + IO_COMMAND) != KBD_READMATRIX) {
    WB(request + IO_ERROR, IOERR_NOCMD);
    return IOERR_NOCMD;
  }
  uint32_t length = RL(request + IO_LENGTH);
  uint32_t n = length < sizeof g_keymatrix ? length : uint32_t(sizeof g_keymatrix);
  // The copy goes byte by byte with 24-bit addresses, so it stays inside the address space.
  uint32_t data = RL(request + IO_DATA);
  for (uint32_t i = 0; i < n; i++) g_ram[(data + i) & ADDR_MASK] = g_keymatrix[i];
  WL(request + IO_ACTUAL, n);
  WB(request + IO_ERROR, 0);
  return 0;
}
