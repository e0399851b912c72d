// keyboard.device: the one device the game opens, with its read-matrix request.
#pragma once

#include <cstdint>

// IORequest fields (an exec IOStdReq in guest memory).
constexpr uint32_t IO_DEVICE = 20, IO_UNIT = 24, IO_COMMAND = 28, IO_ERROR = 31, IO_ACTUAL = 32,
                   IO_LENGTH = 36, IO_DATA = 40;

// OpenDevice(name, request): 0 for "keyboard.device", else 255 (also in io_Error).
uint32_t kbd_open_device(uint32_t name, uint32_t request);
// DoIO/SendIO(request): the read-matrix request copies the key matrix; anything else answers -3.
uint32_t kbd_do_io(uint32_t request);
