#pragma once
// Operations on '/'-separated path names. Paths are plain byte strings; '/' is
// the only separator and nothing here touches the file system.

#include <string>

bool IsAbsolutePath(const std::string& path);

// Joins two parts with exactly one '/' between them; an empty part yields the other.
std::string AppendPathName(const std::string& a, const std::string& b);
std::string AppendPathExtension(const std::string& path, const std::string& extension);

std::string LastPathComponent(const std::string& path);
std::string PathWithoutLastComponent(const std::string& path);
// Drops the extension only when its '.' lies in the last component.
std::string PathWithoutExtension(const std::string& path);

void ConvertSeparatorsToForwardSlash(std::string& path);
void ConvertSeparatorsToPlatform(std::string& path);
