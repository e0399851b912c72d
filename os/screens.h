// Layout of the intuition and graphics records the emulation builds in guest memory (byte offsets).
#pragma once

#include <cstdint>

constexpr uint32_t SCREEN_SIZE = 400;
constexpr uint32_t SC_LEFT_EDGE = 8, SC_TOP_EDGE = 10, SC_WIDTH = 12, SC_HEIGHT = 14, SC_MOUSE_Y = 16,
                   SC_MOUSE_X = 18, SC_MOUSE_Y2 = 20, SC_RASTPORT = 84, SC_BITMAP = 184;

constexpr uint32_t RP_BITMAP = 4, RP_FG_PEN = 25, RP_BG_PEN = 26, RP_DRAW_MODE = 28, RP_CP_X = 36,
                   RP_CP_Y = 38;

constexpr uint32_t BM_BYTES_PER_ROW = 0, BM_ROWS = 2, BM_FLAGS = 4, BM_DEPTH = 5, BM_PLANES = 8;
constexpr int BM_MAX_PLANES = 8;
// A plane is at most as large as the 16 MB address space: a BitMap whose BytesPerRow x Rows would be
// larger has no real pixels past that, and drawing skips them (so no call walks more than the memory).
constexpr uint32_t BM_PLANE_MAX = 0x1000000;

constexpr uint32_t WINDOW_SIZE = 160;
constexpr uint32_t WIN_WIDTH = 8, WIN_HEIGHT = 10, WIN_SCREEN = 46, WIN_RPORT = 50;

// The game's requests.
constexpr uint32_t NS_LEFT_EDGE = 0, NS_TOP_EDGE = 2, NS_WIDTH = 4, NS_HEIGHT = 6, NS_DEPTH = 8;
constexpr uint32_t NW_WIDTH = 4, NW_HEIGHT = 6;
