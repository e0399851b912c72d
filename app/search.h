// The search for the game folder: the "--data" path, the remembered path, the folder that holds the
// program, then the user's choice through the folder chooser.
#pragma once

#include <cstddef>

// Expands a leading "~" (or "~name") to the home folder; false when the result does not fit.
bool expand_tilde(const char* path, char* out, size_t outsize);

// A path as typed on the command line made absolute against the current folder ("." components and
// doubled slashes dropped; ".." kept, since a link may stand before it); a path that begins with "/" or
// "~" as it is. False for an empty path, when the current folder is unknown, or when the result does not
// fit.
bool absolute_path(const char* path, char* out, size_t outsize);

// Tests one path and its subfolders "data" and "Noxa/data"; true with the folder holding the main file
// (expanded) in out.
bool data_find(const char* path, char* out, size_t outsize);

// The whole search; true with the game folder in out, false when the user gave up.
bool resolve_data(const char* data_option, char* out, size_t outsize);
