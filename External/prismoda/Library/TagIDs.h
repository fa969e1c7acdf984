#pragma once
// Shader and pass tags ("Queue", "LightMode", "true", ...) as integer IDs:
// one process-wide table of names and values, compared without regard to
// the case of ASCII letters, keeping the letters of the first spelling
// interned. IDs are 0, 1, 2, ... in first-use order. Main thread only.

#include <string>

// The ID of the string, interning it when new.
int TagNameToID(const char* name);
inline int TagNameToID(const std::string& name) { return TagNameToID(name.c_str()); }
// The string of an ID, or "<unknown tag>".
const char* TagIDToName(int id);
// Empties the table (shutdown).
void CleanupTagIDs();
