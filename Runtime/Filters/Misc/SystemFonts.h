#pragma once
// System fonts: the folder the platform's font files are looked for in, the
// built-in table that describes the known system files without opening them,
// the system font map (family and style -> file and face index) and the
// fallback family list every face search ends with.
//
// Sections: the folder; the table; metadata; the map; fallbacks.

#include <string>
#include <vector>

#include "Runtime/Filters/Misc/Font.h"

// ---- The folder ---------------------------------------------------------------------------------------
// The platform folders' "fonts" entry, set by the platform layer before the
// Font class starts; empty lists nothing.
const std::string& GetSystemFontFolder();
// The font files of the folder, sorted: names ending in "ttf", "ttc", "otf" or "dfont".
void ScanSystemFontFolder(std::vector<std::string>& paths);

// ---- The table ------------------------------------------------------------------------------------------
struct SystemFontRecord
{
    const char* family;
    const char* styleName;
    int styleFlags;
    long faceFlags;
};
// File name without folder and extension.
bool LookupSystemFontTable(const std::string& fileName, std::string& family, std::string& styleName, int& styleFlags,
                           long& faceFlags);
int GetSystemFontTableSize();

// ---- Metadata -----------------------------------------------------------------------------------------------
bool GetFontMetadata(const std::string& path, int& faceIndex, std::string& family, std::string& styleName,
                     int& styleFlags, long& faceFlags);

// ---- The map ---------------------------------------------------------------------------------------------------
struct SystemFontFile
{
    std::string path;
    int faceIndex = 0;
};
using SystemFontMap = std::map<FontFaceKey, SystemFontFile>;
void BuildSystemFontMap();
SystemFontMap& GetSystemFontMap();

// ---- Fallbacks -----------------------------------------------------------------------------------------------------
const std::vector<std::string>& GetFallbackFontNames();
