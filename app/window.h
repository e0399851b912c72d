// The main window: its size at creation and its reactions to being minimised, losing the focus, full
// screen, another screen and closing.
#pragma once

extern bool g_full;       // the window is in full screen
extern bool g_minimized;  // the window is minimised; the game stands still

// The window's factor: the first of 6..2 whose picture (320 x 200, or 320 x 240 with the 4:3 shape)
// fits 85 % of the screen area, else 1.
int window_factor(int area_w, int area_h, bool aspect);
// Creates the window with its drawing area, sized from the main screen.
void window_make();

// What the window layer reports.
void window_minimized(bool minimized);
void window_focus_lost();
void window_full_screen(bool full);
void window_screen_changed();
void window_closed();
