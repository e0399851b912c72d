// Boot and the runtime interface (machine/noxa.h) the host application drives the machine with. Boot
// connects the layers: it installs the frame hook through which the chips' frame end reaches the OS
// emulation.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "chips/cia.h"
#include "chips/hw.h"
#include "chips/paula.h"
#include "machine/cpu.h"
#include "machine/image.h"
#include "machine/noxa.h"
#include "machine/runtime.h"
#include "os/hle.h"
#include "system/dispatch.h"

// A readable regular file "folder/name"; a path that does not fit the buffer is not tried.
static bool opens_file(const char* folder, const char* name) {
  char path[1100];
  int n = snprintf(path, sizeof path, "%s/%s", folder, name);
  if (n < 0 || size_t(n) >= sizeof path) return false;
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return false;
  FILE* f = rt_fopen(path, "rb");
  if (!f) return false;
  fclose(f);
  return true;
}

int noxa_is_data_dir(const char* folder) {
  if (!folder) return 0;
  return opens_file(folder, "MAIN.CO") || opens_file(folder, "main.co");
}

static bool fits(const char* path) { return !path || strlen(path) < size_t(NOXA_PATH_MAX); }

static void put_message(char* msg, int msgsize, const char* text, const char* arg) {
  if (!msg || msgsize <= 0) return;
  snprintf(msg, size_t(msgsize), text, arg);
}

int noxa_boot(const char* datadir, const char* savedir, char* msg, int msgsize) {
  // A game folder whose path does not fit the machine's copy cannot be used as it stands.
  if (!noxa_is_data_dir(datadir) || !fits(datadir)) {
    put_message(msg, msgsize, "The folder \"%s\" does not hold the game's files (MAIN.CO not found).",
                datadir ? datadir : "");
    return 1;
  }
  // Without a save folder the game's saves would vanish unnoticed; a path that does not fit is never cut
  // (a cut path names another folder).
  if (!savedir || !savedir[0]) {
    put_message(msg, msgsize, "%s", "The game has no save folder.");
    return 1;
  }
  if (!fits(savedir)) {
    put_message(msg, msgsize, "The save folder's path is too long: %s", savedir);
    return 1;
  }
  tx_init();
  snprintf(g_datadir, sizeof g_datadir, "%s", datadir);
  snprintf(g_savedir, sizeof g_savedir, "%s", savedir);
  memset(g_ram, 0, sizeof g_ram);
  memset(&M, 0, sizeof M);
  memcpy(g_ram + TX_IMAGE_BASE, tx_image, TX_IMAGE_SIZE);
  memset(g_iopage, 0, sizeof g_iopage);
  g_iopage[0xBF] = g_iopage[0xDC] = g_iopage[0xDF] = 1;
  if (!build_region_index()) {
    // A machine without its index must not run: noxa_run_frame answers 0 from now on.
    g_stop = 2;
    snprintf(g_err, sizeof g_err, "Out of memory.");
    put_message(msg, msgsize, "%s", "Out of memory.");
    return 1;
  }
  g_stop = 0;
  g_err[0] = 0;
  hw_set_frame_hook(hle_frame);
  custom_reset();
  cia_reset();
  paula_reset();
  hle_boot();
  M.next_event = 0;
  return 0;
}

const char* noxa_error(void) { return g_err; }

const uint32_t* noxa_picture(int* width, int* height) {
  if (width) *width = g_shown->width;
  if (height) *height = g_shown->height;
  return g_shown->pixels;
}

int noxa_audio(StereoFrame* out, int capacity) {
  if (!out || capacity <= 0) return 0;
  return paula_take(out, capacity);
}

void noxa_mouse(int x, int y, int buttons) {
  // Each 8-bit counter advances by its delta and wraps by itself. Unsigned arithmetic: any int is allowed.
  uint32_t dx = uint32_t(x) - uint32_t(H.mouse_x);
  uint32_t dy = uint32_t(y) - uint32_t(H.mouse_y);
  uint32_t j = H.joy0dat;
  H.joy0dat = uint16_t((((j >> 8) + dy) & 0xFF) << 8 | ((j + dx) & 0xFF));
  H.mouse_x = x;
  H.mouse_y = y;
  H.mouse_buttons = buttons;
}

void noxa_key(int code, int down) {
  unsigned c = unsigned(code);
  if (c > 127) return;
  if (down)
    g_keymatrix[c / 8] |= uint8_t(1u << (c & 7));
  else
    g_keymatrix[c / 8] &= uint8_t(~(1u << (c & 7)));
}

void noxa_joystick(JoyBits bits) {
  // The Amiga's quadrature encoding of the four directions.
  unsigned up = bits & 1, down = (bits >> 1) & 1, left = (bits >> 2) & 1, right = (bits >> 3) & 1;
  H.joy1dat = uint16_t(right << 1 | left << 9 | (down ^ right) | (up ^ left) << 8);
  H.joy_fire = (bits >> 4) & 1;
}

void noxa_keys_release(void) { memset(g_keymatrix, 0, sizeof g_keymatrix); }
