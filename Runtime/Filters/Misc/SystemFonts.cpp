// System fonts: the folder, the table of known system font files, their
// metadata, the system font map and the fallback family list.
//
// Sections: the folder; the table; metadata; the map; fallbacks.
#include "Runtime/Filters/Misc/SystemFonts.h"

#include <cstring>
#include <map>
#include <set>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Filters/Misc/DynamicFontFreeType.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/PathNameUtility.h"

// ---- The folder ---------------------------------------------------------------------------------------
namespace
{
bool EndsWith(const std::string& text, const char* suffix)
{
    const size_t length = std::strlen(suffix);
    // The size test must come first: for a shorter name the unsigned subtraction would wrap and
    // compare would throw. A name equal to the suffix passes.
    return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// Case-sensitive, and without a dot: "fonttf" counts, "Font.TTF" does not.
bool IsFontFileName(const std::string& name)
{
    return EndsWith(name, "ttf") || EndsWith(name, "ttc") || EndsWith(name, "otf") || EndsWith(name, "dfont");
}
} // namespace

const std::string& GetSystemFontFolder()
{
    return GetPlatformFolders().fonts;
}

void ScanSystemFontFolder(std::vector<std::string>& paths)
{
    // Cleared before anything can fail, so a missing folder leaves an empty list and not the
    // caller's old paths.
    paths.clear();
    const std::vector<std::string> folders = {GetSystemFontFolder()};
    for (const std::string& folder : folders)
    {
        // The set hands out entries in sorted order, which makes the scan repeatable.
        // BuildSystemFontMap depends on it, since the first file to claim a family and style
        // usually keeps it.
        std::set<std::string> entries;
        // An unset or unreadable folder adds nothing and is not reported as an error.
        if (folder.empty() || !ListFolder(folder, entries))
            continue;
        for (const std::string& entry : entries)
            if (IsFontFileName(LastPathComponent(entry)))
                paths.push_back(entry);
    }
}

// ---- The table ------------------------------------------------------------------------------------------
namespace
{
// One row of the table below. The file name carries no extension, because GetFontMetadata strips
// it before the lookup; a row written with ".ttf" would never match.
struct SystemFontRow
{
    const char* fileName;
    SystemFontRecord record;
};

// The known system font files, described without opening them. Style flags
// are FreeType's (1 italic, 2 bold); every face is scalable (face flag bit 0).
const SystemFontRow kSystemFontRows[] = {
    {"AppleColorEmoji", {"Apple Color Emoji", "Regular", 0, 0x19}},
    {"AppleGothic", {"AppleGothic", "Regular", 0, 0x19}},
    {"Arial", {"Arial", "Regular", 0, 0x59}},
    {"ArialBold", {"Arial", "Bold", 2, 0x59}},
    {"ArialBoldItalic", {"Arial", "Bold Italic", 3, 0x59}},
    {"ArialHB", {"Arial Hebrew", "Regular", 0, 0x19}},
    {"ArialHBBold", {"Arial Hebrew", "Bold", 2, 0x19}},
    {"ArialItalic", {"Arial", "Italic", 1, 0x59}},
    {"ArialRoundedMTBold", {"Arial Rounded MT Bold", "Regular", 0, 0x59}},
    {"BanglaSangamMN", {"Bangla Sangam MN", "Regular", 0, 0x19}},
    {"CourierNew", {"Courier New", "Regular", 0, 0x1f}},
    {"CourierNewBold", {"Courier New", "Bold", 2, 0x1f}},
    {"CourierNewBoldItalic", {"Courier New", "Bold Italic", 3, 0x1f}},
    {"CourierNewItalic", {"Courier New", "Italic", 1, 0x1f}},
    {"DB_LCD_Temp-Black", {"DB LCD Temp", "Black", 0, 0x19}},
    {"DevanagariSangamMN", {"Devanagari Sangam MN", "Regular", 0, 0x19}},
    {"Fallback", {".PhoneFallback", "Regular", 0, 0x19}},
    {"GeezaPro", {"Geeza Pro", "Regular", 0, 0x19}},
    {"GeezaProBold", {"Geeza Pro", "Bold", 0, 0x19}},
    {"Georgia", {"Georgia", "Regular", 0, 0x59}},
    {"GeorgiaBold", {"Georgia", "Bold", 2, 0x59}},
    {"GeorgiaBoldItalic", {"Georgia", "Bold Italic", 3, 0x59}},
    {"GeorgiaItalic", {"Georgia", "Italic", 1, 0x59}},
    {"GujaratiSangamMN", {"Gujarati Sangam MN", "Regular", 0, 0x19}},
    {"GurmukhiMN", {"Gurmukhi MN", "Regular", 0, 0x19}},
    {"HKGPW3UI", {".HKGPW3UI", "Regular", 0, 0x39}},
    {"HiraginoKakuGothicProNW3", {"Hiragino Kaku Gothic ProN", "W3", 0, 0x39}},
    {"HiraginoKakuGothicProNW6", {"Hiragino Kaku Gothic ProN", "W6", 2, 0x39}},
    {"Kailasa", {"Kailasa", "Regular", 0, 0x19}},
    {"KannadaSangamMN", {"Kannada Sangam MN", "Regular", 0, 0x19}},
    {"LastResort", {".LastResort", "Regular", 0, 0x19}},
    {"LockClock", {".Lock Clock", "Light", 0, 0x19}},
    {"MalayalamSangamMN", {"Malayalam Sangam MN", "Regular", 0, 0x19}},
    {"OriyaSangamMN", {"Oriya Sangam MN", "Regular", 0, 0x19}},
    {"PhoneKeyCaps", {".PhoneKeyCaps", "Regular", 0, 0x19}},
    {"PhoneKeyCapsTwo", {".PhoneKeyCapsTwo", "Regular", 0, 0x19}},
    {"PhonepadTwo", {".PhonepadTwo", "Regular", 0, 0x19}},
    {"STHeiti-Light", {"Heiti TC", "Light", 0, 0x1b}},
    {"STHeiti-Medium", {"Heiti TC", "Medium", 2, 0x19}},
    {"SinhalaSangamMN", {"Sinhala Sangam MN", "Regular", 0, 0x19}},
    {"TamilSangamMN", {"Tamil Sangam MN", "Regular", 0, 0x19}},
    {"TeluguSangamMN", {"Telugu Sangam MN", "Regular", 0, 0x19}},
    {"Thonburi", {"Thonburi", "Regular", 0, 0x19}},
    {"ThonburiBold", {"Thonburi", "Bold", 2, 0x19}},
    {"TimesNewRoman", {"Times New Roman", "Regular", 0, 0x59}},
    {"TimesNewRomanBold", {"Times New Roman", "Bold", 2, 0x59}},
    {"TimesNewRomanBoldItalic", {"Times New Roman", "Bold Italic", 3, 0x59}},
    {"TimesNewRomanItalic", {"Times New Roman", "Italic", 1, 0x59}},
    {"TrebuchetMS", {"Trebuchet MS", "Regular", 0, 0x59}},
    {"TrebuchetMSBold", {"Trebuchet MS", "Bold", 2, 0x59}},
    {"TrebuchetMSBoldItalic", {"Trebuchet MS", "Bold Italic", 3, 0x59}},
    {"TrebuchetMSItalic", {"Trebuchet MS", "Italic", 1, 0x59}},
    {"Verdana", {"Verdana", "Regular", 0, 0x59}},
    {"VerdanaBold", {"Verdana", "Bold", 2, 0x59}},
    {"VerdanaBoldItalic", {"Verdana", "Bold Italic", 3, 0x59}},
    {"VerdanaItalic", {"Verdana", "Italic", 1, 0x59}},
    {"Zapfino", {"Zapfino", "Regular", 0, 0x19}},
    {"_H_AmericanTypewriter", {"American Typewriter", "Regular", 0, 0x19}},
    {"_H_Baskerville", {"Baskerville", "Regular", 0, 0x19}},
    {"_H_ChalkboardSE", {"Chalkboard SE", "Regular", 0, 0x19}},
    {"_H_Cochin", {"Cochin", "Regular", 0, 0x19}},
    {"_H_Courier", {"Courier", "Regular", 0, 0x19}},
    {"_H_Futura", {"Futura", "Medium", 0, 0x19}},
    {"_H_Helvetica", {"Helvetica", "Regular", 0, 0x19}},
    {"_H_HelveticaNeue", {"Helvetica Neue", "Regular", 0, 0x19}},
    {"_H_HelveticaNeueExtras", {"Helvetica Neue", "Light", 0, 0x19}},
    {"_H_MarkerFeltThin", {"Marker Felt", "Thin", 0, 0x19}},
    {"_H_MarkerFeltWide", {"Marker Felt", "Wide", 2, 0x19}},
    {"_H_Noteworthy", {"Noteworthy", "Light", 0, 0x19}},
    {"_H_Palatino", {"Palatino", "Regular", 0, 0x19}},
    {"_H_SnellRoundhand", {"Snell Roundhand", "Regular", 0, 0x19}},
    {"AcademyEngraved", {"Academy Engraved LET", "Plain", 0, 0x19}},
    {"Chalkduster", {"Chalkduster", "Regular", 0, 0x19}},
    {"Copperplate", {"Copperplate", "Regular", 0, 0x19}},
    {"EuphemiaCAS", {"Euphemia UCAS", "Regular", 0, 0x19}},
    {"HiraginoMinchoProNW3", {"Hiragino Mincho ProN", "W3", 0, 0x39}},
    {"HiraginoMinchoProNW6", {"Hiragino Mincho ProN", "W6", 2, 0x39}},
    {"Papyrus", {"Papyrus", "Regular", 0, 0x19}},
    {"STFangsongCore", {"STFangsong", "Regular", 0, 0x19}},
    {"STKaitiCore", {"STKaiti", "Regular", 0, 0x19}},
    {"STSongCore", {"STSong", "Regular", 0, 0x19}},
    {"_H_Bodoni-Ornaments", {"Bodoni Ornaments", "Regular", 0, 0x19}},
    {"_H_Bodoni72-Book-SmallCaps", {"Bodoni 72 Smallcaps", "Book", 0, 0x19}},
    {"_H_Bodoni72-OldStyle", {"Bodoni 72 Oldstyle", "Book", 0, 0x19}},
    {"_H_Bodoni72", {"Bodoni 72", "Book", 0, 0x19}},
    {"_H_BradleyHand-Bold", {"Bradley Hand", "Bold", 2, 0x19}},
    {"_H_Didot", {"Didot", "Regular", 0, 0x19}},
    {"_H_GillSans", {"Gill Sans", "Regular", 0, 0x19}},
    {"_H_HoeflerText", {"Hoefler Text", "Regular", 0, 0x19}},
    {"_H_Marion", {"Marion", "Regular", 0, 0x19}},
    {"_H_Optima", {"Optima", "Regular", 0, 0x19}},
    {"_H_PartyLET", {"Party LET", "Plain", 0, 0x19}},
    {"_H_ZapfDingbats", {"Zapf Dingbats", "Regular", 0, 0x19}},
    {"AppleColorEmoji@2x", {"Apple Color Emoji", "Regular", 0, 0x19}},
    {"AppleSDGothicNeoBold", {"Apple SD Gothic Neo", "Bold", 2, 0x19}},
    {"AppleSDGothicNeoMedium", {"Apple SD Gothic Neo", "Medium", 0, 0x19}},
    {"Symbol", {"Symbol", "Regular", 0, 0x19}},
    {"_H_Avenir", {"Avenir", "Book", 0, 0x19}},
    {"_H_AvenirNext", {"Avenir Next", "Bold", 2, 0x59}},
    {"_H_AvenirNextCondensed", {"Avenir Next Condensed", "Bold", 2, 0x19}},
};

// Files whose names carry "_PO_": each shares the record of its name without it.
const char* const kSharedRecordFileNames[] = {
    "_H__PO_Bodoni-Ornaments", "_H__PO_Bodoni72-Book-SmallCaps", "_H__PO_Bodoni72-OldStyle",
    "_H__PO_Bodoni72",         "_H__PO_BradleyHand-Bold",        "_H__PO_Didot",
    "_H__PO_GillSans",         "_H__PO_HoeflerText",             "_H__PO_Optima",
    "_H__PO_PartyLET",         "_H__PO_ZapfDingbats",            "_PO_AcademyEngraved",
    "_PO_Chalkduster",         "_PO_Copperplate",                "_PO_HiraginoMinchoProNW3",
    "_PO_HiraginoMinchoProNW6", "_PO_Papyrus",
};

// Builds the map on the first call and returns the same one afterwards. The plain rows go in first
// because the shared names copy from them.
const std::map<std::string, SystemFontRecord>& SystemFontTable()
{
    static const std::map<std::string, SystemFontRecord> table = [] {
        std::map<std::string, SystemFontRecord> rows;
        for (const SystemFontRow& row : kSystemFontRows)
            rows[row.fileName] = row.record;
        for (const char* name : kSharedRecordFileNames)
        {
            std::string plain = name;
            // "_H__PO_Didot" has the marker at position 3, and removing its four characters leaves
            // "_H_Didot". A listed name without the marker would make erase throw.
            plain.erase(plain.find("_PO_"), 4);
            // at() throws when no plain row exists, so each name in the shared list needs its
            // counterpart in kSystemFontRows.
            rows[name] = rows.at(plain);
        }
        return rows;
    }();
    return table;
}
} // namespace

bool LookupSystemFontTable(const std::string& fileName, std::string& family, std::string& styleName, int& styleFlags,
                           long& faceFlags)
{
    const std::map<std::string, SystemFontRecord>& table = SystemFontTable();
    // The match is exact and case-sensitive. On a miss the outputs are left untouched, and
    // GetFontMetadata goes on to open the file.
    std::map<std::string, SystemFontRecord>::const_iterator found = table.find(fileName);
    if (found == table.end())
        return false;
    family = found->second.family;
    styleName = found->second.styleName;
    styleFlags = found->second.styleFlags;
    faceFlags = found->second.faceFlags;
    return true;
}

int GetSystemFontTableSize()
{
    // Counts file names, not distinct fonts: the shared names are keys of their own beside the
    // plain rows.
    return int(SystemFontTable().size());
}

// ---- Metadata -----------------------------------------------------------------------------------------------
bool GetFontMetadata(const std::string& path, int& faceIndex, std::string& family, std::string& styleName,
                     int& styleFlags, long& faceFlags)
{
    // A table hit answers without opening the file and leaves faceIndex as it came in. For the
    // caller's first face that is 0, which BuildSystemFontMap then takes as the face count, so a
    // known file contributes one face only.
    if (LookupSystemFontTable(PathWithoutExtension(LastPathComponent(path)), family, styleName, styleFlags, faceFlags))
        return true;
    FT_Library library = GetFreeTypeLibrary();
    FT_Face face = nullptr;
    // Without a library there is nothing to open the file with. When FT_New_Face reports an error
    // no face was created, so this return has nothing to release.
    if (library == nullptr || FT_New_Face(library, path.c_str(), faceIndex, &face) != 0)
        return false;
    // faceIndex changes meaning here: it comes in as the face to open and goes out as the number
    // of faces in the file. A caller that still needs the index must pass a copy.
    faceIndex = int(face->num_faces);
    bool found = false;
    if (face->family_name != nullptr)
    {
        // The name strings belong to the face, so they are copied before FT_Done_Face frees them.
        // A face without a family name is reported as not found, since the map could not key it; a
        // missing style name just becomes empty.
        family = face->family_name;
        styleName = face->style_name != nullptr ? face->style_name : "";
        styleFlags = int(face->style_flags);
        faceFlags = long(face->face_flags);
        found = true;
    }
    // Reached with or without a family name, so an opened face is released on both paths.
    FT_Done_Face(face);
    return found;
}

// ---- The map ---------------------------------------------------------------------------------------------------
SystemFontMap& GetSystemFontMap()
{
    // Created on first use, so it does not depend on the order in which static objects of other
    // files are set up. Callers share this one map and can change it through the reference.
    static SystemFontMap map;
    return map;
}

namespace
{
bool IsPlainStyleName(const std::string& name, std::uint32_t style)
{
    // Indexed by the FontStyle bits, so the order is fixed: 0 regular, 1 bold, 2 italic, 3 both.
    // Reordering the names would make the wrong files win in BuildSystemFontMap.
    static const char* const kNames[] = {"Regular", "Bold", "Italic", "Bold Italic"};
    // DejaVu, the Linux system fonts, names its regular faces "Book"; without
    // it the family's first file in path order (an ExtraLight) would stand
    // for the regular style.
    return name == kNames[style & 3] || (style == 0 && name == "Book");
}
} // namespace

// Goes through the files in path order and registers one file and face for each family and style.
// The map is not cleared first, so a repeated call adds to what is there.
void BuildSystemFontMap()
{
    SystemFontMap& map = GetSystemFontMap();
    std::vector<std::string> paths;
    ScanSystemFontFolder(paths);
    for (const std::string& path : paths)
    {
        // The real count is known only once a face has been read, so the loop starts with one and
        // is corrected inside.
        int faceCount = 1;
        for (int index = 0; index < faceCount; ++index)
        {
            // A copy, because GetFontMetadata may overwrite it with the face count while index is
            // still needed for the map entry.
            int faceIndex = index;
            std::string family, styleName;
            int styleFlags = 0;
            long faceFlags = 0;
            if (!GetFontMetadata(path, faceIndex, family, styleName, styleFlags, faceFlags))
                continue;
            // For a collection of three faces the first pass returns 3 and the loop runs over 0, 1
            // and 2. If face 0 cannot be read, the count is still 1 and the file is finished.
            faceCount = faceIndex;
            // Bit 0 marks a scalable face; one with fixed bitmaps only is left out. The test
            // follows the count update so that the file's other faces are still visited.
            if ((faceFlags & 1) == 0)
                continue;
            // The flags need converting because the two bit orders differ: FreeType has italic as
            // 1 and bold as 2, FontStyleBits has bold as 1 and italic as 2.
            const FontFaceKey key(family, FontStyleFromFreeTypeStyleFlags(styleFlags));
            SystemFontMap::iterator existing = map.find(key);
            if (existing == map.end())
            {
                map[key] = SystemFontFile{path, index};
                continue;
            }
            // The same face of the same file is already registered, as happens when the map is
            // built again; there is nothing to decide.
            if (existing->second.path == path && existing->second.faceIndex == index)
                continue;
            // Two files can share a key, and a plain style name then takes it over. GeezaPro.ttf
            // and GeezaProBold.ttf both have style flags 0: the first registers as "Regular", and
            // the second, named "Bold", does not count as plain for style 0 and leaves it. Between
            // two plain names the later path wins.
            if (IsPlainStyleName(styleName, key.style))
                existing->second = SystemFontFile{path, index};
        }
    }
}

// ---- Fallbacks -----------------------------------------------------------------------------------------------------
const std::vector<std::string>& GetFallbackFontNames()
{
    // The platform's own families end the list: on Linux the system folder holds DejaVu.
    static const std::vector<std::string> names = {
        "Arial",     "Arial Unicode MS", "Microsoft Sans Serif", "Microsoft YaHei", "Gulim",       "MS Gothic",
        "Hiragino Kaku Gothic ProN", "Heiti TC", "AppleGothic", ".LastResort",     "LastResort", "DejaVu Sans",
    };
    // These are names only; whether a family is present in the system font map is not checked
    // here. The list is built once, and the reference stays valid until static objects are
    // destroyed at exit.
    return names;
}
