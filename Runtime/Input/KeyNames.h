#pragma once
// The names of the key codes, as the stored axes spell their buttons: one
// process-wide pair of tables (code to name, name to code), built on first use.

#include <string>

// The code's name, or an empty string for a code without one.
std::string KeyCodeToName(int code);
// The name's code, or 0 (no key) for an empty or unknown name.
int KeyNameToCode(const std::string& name);
