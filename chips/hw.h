// The chip record H, the pictures, and the raster beam that keeps the chips' time.
//
// The chips count colour clocks (one colour clock is two CPU cycles): a raster line is 227 colour clocks,
// a frame 313 lines. The chips follow the CPU lazily: hw_sync brings them up to a CPU cycle count.
#pragma once

#include <cstdint>

constexpr int LINE_CLOCKS = 227;
constexpr int FRAME_LINES = 313;
constexpr int FB_MAX_W = 384;
constexpr int FB_MAX_H = 300;

struct HwState {
  int64_t beam;        // colour clocks since boot
  int64_t line_start;  // colour clock at which the current line began
  uint32_t vpos;       // current raster line 0-312
  int32_t frame_done;  // 1 once line 312 has ended; cleared by the dispatcher
  uint64_t frame_count;
  uint16_t intena;     // bit 14 master enable; bit 15 never stored
  uint16_t intreq;     // bit 15 never stored
  uint16_t dmacon;     // bits 0-10
  uint16_t adkcon;     // bits 0-14
  uint16_t regs[256];  // shadow of every word written to $000-$1FE, by register / 2
  uint32_t cop1lc, cop2lc;
  uint32_t cop_pc;
  int32_t cop_waiting;
  int32_t cop_halted;
  uint16_t cop_wait_pos, cop_wait_mask;
  int32_t copcon_danger;
  uint32_t bplpt[6];
  uint16_t bplcon0, bplcon1, bplcon2;
  uint16_t diwstrt, diwstop, ddfstrt, ddfstop;
  uint16_t bplmod[2];  // even; used as signed
  uint16_t color[32];  // 12-bit $RGB
  uint16_t bltcon0, bltcon1, bltafwm, bltalwm;
  uint16_t bltdat[3];  // A, B, C
  uint16_t bltmod[4];  // A, B, C, D; even; used as signed
  uint32_t bltpt[4];   // A, B, C, D
  int32_t blit_zero;
  uint16_t joy0dat;  // mouse counters: x low byte, y high byte
  uint16_t joy1dat;  // joystick lines
  int32_t mouse_x, mouse_y;
  int32_t mouse_buttons;  // bit 0 left, bit 1 right
  int32_t joy_fire;
};

struct FrameBuffer {
  int32_t width;                         // 16-384
  int32_t height;                        // 16-300
  uint32_t pixels[FB_MAX_W * FB_MAX_H];  // 0x00RRGGBB, rows packed with a stride of width
};

extern HwState H;
// The two pictures are two buffers that change roles at every frame end: the finished picture is handed
// over by exchanging the pointers, not by copying it.
extern FrameBuffer* g_frame;  // the picture being drawn
extern FrameBuffer* g_shown;  // the last finished picture
extern uint32_t g_fb_top;     // the raster line that row 0 of g_frame shows

// The frame end's one call into the layers above the chips: the OS emulation's per-frame work. The system
// layer installs it at boot; until then (and with a null hook) a frame end calls nothing. custom_reset
// keeps it.
using FrameHook = void (*)();
void hw_set_frame_hook(FrameHook hook);

void custom_reset();
void hw_sync(int64_t cycles);
int64_t hw_next_event();
void intreq_set(uint16_t bits);

// The custom registers $000-$1FE (even). Both bring the chips up to the CPU's cycle counter first.
uint16_t custom_read(uint32_t reg);
void custom_write(uint32_t reg, uint16_t value);
