// Amiga file names onto the two host folders: the game folder, which is only ever read, and the save
// folder, which receives every file the game creates or changes.
//
// A name has an optional device before its first ':' ("SYS" or "DF0" in any case, or nothing) and a
// relative name after it, which may name sub-folders with '/'. A relative name with a "." or ".."
// component is refused, so that no name leads out of the two folders.
#pragma once

#include <cstddef>

constexpr int DOS_NAME_MAX = 255;          // Amiga names are cut to this many characters
constexpr size_t HOST_PATH_SIZE = 1300;    // host paths, NUL included
constexpr size_t FIX_CASE_DIR_MAX = 1100;  // a folder part this long or longer is not searched

// The relative part of a valid Amiga name, or null for an invalid one (unknown device, a device of more
// than 31 characters, a "." or ".." component).
const char* dos_relative_name(const char* name);

// The host path in the save folder for a name: 0 for an invalid name, an empty relative name or a path
// that does not fit. Creates the save folder when it does not exist, and corrects the case of the last
// component when the path does not exist as written.
int write_path(const char* name, char* path);
// The host path to read a name from: the save folder's when the file is there, else the game folder's
// (whether it exists or not). 0 for an invalid name.
int read_path(const char* name, char* path);
// When the path does not exist, the first entry of its folder that equals the last component without
// regard to ASCII letter case replaces that component.
void fix_case(char* path);
// Creates the folders between the save folder and a path inside it.
void make_save_parents(const char* path);
