#pragma once
// The player's first look at its Data folder, before the managed runtime or
// the engine reads anything: the files are compared with the folder's
// manifest (DataManifest.h).
//
// A managed image or its debug symbols that do not match refuse the start:
// the runtime's own checks of an image abort the process on some damage
// instead of failing, so a damaged image must never reach it. The serialized
// files have readers that refuse damage themselves, so a mismatch among them
// is a warning and those readers carry on. A managed image or symbol file
// the manifest does not list refuses the start too. A folder without a
// manifest plays, with a warning.

#include <string>

// False (with its one line printed) when the start must end.
bool CheckDataFolderBeforeStart(const std::string& dataFolder);
