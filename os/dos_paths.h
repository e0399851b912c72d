// Amiga file names onto the two host folders: the game folder, which is only ever read, and the save
// folder, which receives every file the game creates or changes (reached through os/dos_save.h).
//
// A name has an optional device before its first ':' ("SYS" or "DF0" in any case, or nothing) and a
// relative name after it, which may name sub-folders with '/'. A relative name with a "." or ".."
// component is refused, so that no name leads out of the two folders.
#pragma once

#include <dirent.h>

#include <cstddef>

constexpr int DOS_NAME_MAX = 255;          // Amiga names are cut to this many characters
constexpr size_t HOST_PATH_SIZE = 1300;    // host paths, NUL included
constexpr size_t FIX_CASE_DIR_MAX = 1100;  // a folder part this long or longer is not searched

// The relative part of a valid Amiga name, or null for an invalid one (unknown device, a device of more
// than 31 characters, a "." or ".." component).
const char* dos_relative_name(const char* name);

// The host path in the game folder for a name, its last component's case corrected. 0 for an invalid
// name or a path that does not fit.
int game_path(const char* name, char* path);
// The host path to read a name from: the save folder's when the file is there (a link there counts as
// missing), else the game folder's (whether it exists or not). 0 for an invalid name.
int read_path(const char* name, char* path);
// When the path does not exist, the first entry of its folder that equals the last component without
// regard to ASCII letter case replaces that component.
void fix_case(char* path);
// The same inside an open folder: the first entry that equals name without regard to ASCII letter case
// gives name its own letters. The folder's listing is consumed.
void fix_case_in(DIR* folder, char* name);

// Opens a host file only when it is a regular file, without ever waiting (a FIFO does not block), relative
// to an open folder (or AT_FDCWD). flags: O_RDONLY, O_RDWR, or O_WRONLY | O_CREAT (then emptied once it
// is known to be a regular file), with O_NOFOLLOW where a link must not be followed. -1 on failure.
int open_regular(int dir, const char* name, int flags);
