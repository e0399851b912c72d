// Start and end of the application: the launch sequence (command line, support folder, settings,
// game-folder search, boot, audio, window, timers) and the one terminate path.
#pragma once

namespace host {
// Full paths of the settings file and of the save folder handed to the machine.
extern char g_cfgpath[1200];
extern char g_savedir[1200];
}  // namespace host

// The support folder "$XDG_DATA_HOME/Vorkane Noxa 64bit" (default ~/.local/share/...); false when no home
// is known or the path does not fit.
bool support_dir(char* out, unsigned long outsize);

// Returns every launch-time global to its start (several launches in one test process).
void launch_reset();
// The launch sequence, run once the event loop has started.
void app_launch(int argc, const char* const* argv);
// What quitting does before the process ends: the settings once the machine has booted, the audio.
void app_will_terminate();
// The one way the application ends: runs app_will_terminate once, then ends the process.
void app_terminate();
