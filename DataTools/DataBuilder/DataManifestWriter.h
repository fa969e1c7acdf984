#pragma once
// Writes a Data folder's manifest ("DataManifest"): every file under the
// folder but the manifest itself, in path order, with its length and hash.

#include <string>

// Replaces the folder's manifest through a temporary file, so a failed write
// never leaves half a manifest. False with the reason in error.
bool WriteDataManifest(const std::string& folder, std::string& error);
