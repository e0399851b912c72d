// User defaults: registered defaults (kept in memory only) and a few saved values (the window frame
// "NoxaWindow"), in a small key file of their own, "defaults" beside the settings file. The settings file
// itself never gains keys.
#pragma once

#include <string>

void defaults_register_bool(const char* key, bool value);
// The saved value, else the registered default, else false.
bool defaults_bool(const char* key);

// Reads the saved values from the folder's key file (remembered as the file to save into): at most its
// first 64 KB, and only from a regular file.
void defaults_load(const char* folder);
// A saved string, or empty.
std::string defaults_string(const char* key);
// Saves a value (no line breaks; written at once, to a temporary file created anew, never through a
// link, and renamed into place).
void defaults_set_string(const char* key, const std::string& value);
// Reads a saved window frame "x y w h" (four decimal integers, each within -100000..100000, separated
// by spaces, nothing after them). False for anything else, so that a damaged value is never trusted.
bool defaults_parse_frame(const std::string& text, int out[4]);
// Forgets everything (tests).
void defaults_clear();
