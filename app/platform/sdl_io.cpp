// Sound output and the game controller through SDL2 (no SDL video). The audio callback runs on SDL's
// audio thread; the controller is read on the main thread at every frame tick, with hot-plug.
#include <SDL.h>

#include "app/platform/platform.h"

namespace {

// The open audio device's id, or 0 when none is open; plat_audio_close relies on that 0 to do
// nothing.
SDL_AudioDeviceID g_dev;
void (*g_fill)(uint8_t*, int);

// SDL calls this on its audio thread; g_fill is set before the device is opened, so the first
// callback already has it.
void audio_thunk(void*, Uint8* stream, int len) { g_fill(stream, len); }

// SDL must not take SIGINT/SIGTERM from the application's own terminate path.
void quiet_signals() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

constexpr int kMaxPads = 8;
SDL_GameController* g_pads[kMaxPads];
// An SDL joystick instance id, not a slot index; -1 means no pad has been used yet.
SDL_JoystickID g_current = -1;  // the pad used most recently
// g_pad_init records that the controller subsystem was tried once; g_pad_ok holds whether that
// succeeded.
bool g_pad_init;
bool g_pad_ok;

int pad_slot(SDL_JoystickID id) {
  for (int i = 0; i < kMaxPads; i++)
    if (g_pads[i] && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g_pads[i])) == id) return i;
  return -1;
}

// Drains the whole SDL event queue, so any event that is not a controller event is discarded here.
void pad_events() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_CONTROLLERDEVICEADDED: {
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c) break;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        // A pad already held is closed again, so each instance id occupies one slot.
        if (pad_slot(id) >= 0) {
          SDL_GameControllerClose(c);
          break;
        }
        for (int i = 0; i < kMaxPads; i++)
          if (!g_pads[i]) {
            g_pads[i] = c;
            c = nullptr;
            break;
          }
        // With all eight slots taken, the new pad is closed and ignored.
        if (c) SDL_GameControllerClose(c);
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED: {
        int s = pad_slot(e.cdevice.which);
        if (s >= 0) {
          SDL_GameControllerClose(g_pads[s]);
          g_pads[s] = nullptr;
        }
        if (g_current == e.cdevice.which) g_current = -1;
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN: g_current = e.cbutton.which; break;
      case SDL_CONTROLLERAXISMOTION:
        // Only a deflection beyond 8000 of 32767 (about a quarter) counts as use, so a resting
        // stick does not take over.
        if (e.caxis.value > 8000 || e.caxis.value < -8000) g_current = e.caxis.which;
        break;
      default: break;
    }
  }
}

}  // namespace

bool plat_audio_open(void (*fill)(uint8_t* buf, int len)) {
  quiet_signals();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  g_fill = fill;
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_S16LSB;
  want.channels = 2;
  // 512 frames per callback: 512 x 2 channels x 2 bytes = 2048 bytes in each fill.
  want.samples = 512;
  want.callback = audio_thunk;
  g_dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (g_dev == 0) {
    // Undoes the subsystem start, so a later open starts from scratch.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // Unpausing starts the callbacks; until then the device is silent.
  SDL_PauseAudioDevice(g_dev, 0);
  return true;
}

void plat_audio_close() {
  if (g_dev == 0) return;
  SDL_CloseAudioDevice(g_dev);
  g_dev = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool plat_pad_read(PadState* out) {
  if (!g_pad_init) {
    g_pad_init = true;
    quiet_signals();
    g_pad_ok = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  if (!g_pad_ok) return false;
  pad_events();
  SDL_GameController* c = nullptr;
  if (g_current >= 0) {
    int s = pad_slot(g_current);
    if (s >= 0) c = g_pads[s];
  }
  // Falls back to the first occupied slot when the recent pad is gone or unknown.
  for (int i = 0; !c && i < kMaxPads; i++) c = g_pads[i];
  if (!c) return false;
  auto button = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
  out->up = button(SDL_CONTROLLER_BUTTON_DPAD_UP);
  out->down = button(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  out->left = button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  out->right = button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  out->a = button(SDL_CONTROLLER_BUTTON_A);
  out->b = button(SDL_CONTROLLER_BUTTON_B);
  // SDL's axes run from -32768 to 32767 with y growing downwards; the pad's sense is positive up.
  out->stick_x = float(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0f;
  // Full down (32767) gives -1.0; full up (-32768) gives slightly more than 1.
  out->stick_y = -float(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY)) / 32767.0f;
  return true;
}
