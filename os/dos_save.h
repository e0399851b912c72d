// The save folder, reached only through open folder handles. A game name is resolved component by
// component from a handle of the save folder itself, and no component may be a symbolic link: whatever
// names the game uses and whatever links stand in the folder, no create, write, copy or delete ever
// reaches a file outside it (nor, through a link, a file of the game folder). A link found there is
// refused: the call goes on as for a missing file.
#pragma once

#include "os/dos_paths.h"

enum SaveKind { SAVE_MISSING, SAVE_FILE, SAVE_FOLDER, SAVE_LINK, SAVE_OTHER };

// How much of the way a lookup may create: nothing, the save folder itself, or also the folders on the
// way to the entry.
enum SaveCreate { SAVE_LOOKUP, SAVE_ROOT, SAVE_FOLDERS };

struct SaveEntry {
  int dir;                      // open handle of the folder that holds the entry
  char leaf[DOS_NAME_MAX + 1];  // the last component, its letters corrected like fix_case
  SaveKind kind;                // what stands there now (a link is not followed)
};

// Resolves an Amiga name inside the save folder. False for an invalid name, an empty relative name, a
// name ending in '/', no save folder, or a folder on the way that is missing (and not to be created), a
// link or no folder. On success the caller closes the entry.
bool save_entry(const char* name, SaveCreate create, SaveEntry* e);
void save_entry_close(SaveEntry* e);
// Opens the entry's regular file: for reading and writing, or with newfile write-only, created when
// missing and emptied. -1 when it is a link or anything but a regular file.
int save_open(const SaveEntry& e, bool newfile);
