/* The runtime interface: the only way the host application drives the machine. Everything runs on the
 * main thread. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Longest folder path the machine keeps, NUL included: a game or save folder needs a shorter path. */
enum { NOXA_PATH_MAX = 1024 };

/* Joystick bits as the host hands them to noxa_joystick; higher bits are ignored. */
typedef unsigned JoyBits;
enum { JOY_UP = 1, JOY_DOWN = 2, JOY_LEFT = 4, JOY_RIGHT = 8, JOY_FIRE = 16 };

/* A stereo frame: signed 16-bit left sample in the low half, right sample in the high half, 48,000 a second. */
typedef uint32_t StereoFrame;

/* 1 when the folder holds MAIN.CO (or main.co) as a readable file, else 0. */
int noxa_is_data_dir(const char* folder);
/* Boots the machine on the game folder; 0 on success, 1 with a NUL-terminated message in msg on failure. */
int noxa_boot(const char* datadir, const char* savedir, char* msg, int msgsize);
/* Runs until a frame ends (1) or the machine stops (0). */
int noxa_run_frame(void);
/* The first fatal message with its register dump, or "" when the game ended by itself. */
const char* noxa_error(void);
/* The last finished picture: 32-bit 0x00RRGGBB pixels, rows packed. Never null. */
const uint32_t* noxa_picture(int* width, int* height);
/* Takes up to capacity stereo frames of Paula's output; answers the number copied. */
int noxa_audio(StereoFrame* out, int capacity);
/* Pointer position in picture pixels and buttons (bit 0 left, bit 1 right). */
void noxa_mouse(int x, int y, int buttons);
/* Amiga raw key code 0-127 held (down non-zero) or released. */
void noxa_key(int code, int down);
void noxa_joystick(JoyBits bits);
/* Releases every key. */
void noxa_keys_release(void);

#ifdef __cplusplus
}
#endif
