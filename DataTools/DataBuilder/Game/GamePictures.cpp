// Sections: the letters; the pictures; paths.
#include "DataTools/DataBuilder/Game/GamePictures.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingConversions.h"

namespace
{
// ---- The letters -----------------------------------------------------------------------------------
// Block letters of 5 x 7 cells, the top row first; only those the pictures' words use.
struct PictureGlyph
{
    char letter;
    // InkedCell reads up to index 4 of a row without a length check, so each string needs its full
    // five characters; '#' is ink and any other character is blank.
    const char* rows[7];
};

// The words in kPictureRows may use only these letters and spaces. Any other letter makes
// AddGamePictures fail, so a new word may first need a new glyph here.
const PictureGlyph kPictureGlyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
};
const int kGlyphColumns = 5;
const int kGlyphRows = 7;

// A linear search that gives null for a letter without a glyph. The space has none, and InkedCell
// turns that null into blank cells.
const PictureGlyph* FindPictureGlyph(char letter)
{
    for (const PictureGlyph& glyph : kPictureGlyphs)
        if (glyph.letter == letter)
            return &glyph;
    return nullptr;
}

// ---- The pictures ---------------------------------------------------------------------------------
struct PictureDesign
{
    int width, height;
    // Pixels per letter cell, and the gap between letters in cells.
    int cell;
    // Red, green, blue and alpha, in the byte order of the RGBA 32 pixels they are copied into.
    std::uint8_t field[4];
    std::uint8_t ink[4];
    std::uint8_t outline[4];
};

// The title: golden letters outlined in brown on a clear field.
const PictureDesign kTitleDesign = {256, 64, 4, {0, 0, 0, 0}, {240, 190, 60, 255}, {70, 35, 12, 255}};
// The badge: white letters on a red field with a dark red edge.
const PictureDesign kBadgeDesign = {64, 32, 3, {200, 40, 30, 255}, {250, 245, 235, 255}, {110, 15, 10, 255}};

struct PictureRow
{
    // The name of a constant, which AddGamePictures looks up through context.Constant to get the
    // key itself.
    const char* keyConstant;
    // Empty: the default language (GameConstants.Resources.DefaultLanguage).
    const char* language;
    const char* words;
    const PictureDesign* design;
};

// Words are centred but not scaled, so they must fit their design with the outline: "THE GIANT"
// takes (9 * 6 - 1) * 4 = 212 of 256 pixels and "NEW" (3 * 6 - 1) * 3 = 51 of 64.
const PictureRow kPictureRows[] = {
    {"Pictures.Title", "", "THE GIANT", &kTitleDesign},
    {"Pictures.Title", "fr", "LE GEANT", &kTitleDesign},
    {"Pictures.Badge", "", "NEW", &kBadgeDesign},
};

// Whether the letter cell at (column, row) of the centred words is inked;
// row 0 is the top of the words.
bool InkedCell(const std::string& words, int column, int row)
{
    const int advance = kGlyphColumns + 1;
    // Pixels around the words ask for cells outside them, negative ones included, so this test
    // must come before words is indexed.
    if (column < 0 || row < 0 || row >= kGlyphRows || column >= int(words.size()) * advance)
        return false;
    // With an advance of 6, column 13 is column 1 of the letter at index 2. Column 5 of a letter
    // is the gap after it.
    const int inLetter = column % advance;
    const PictureGlyph* glyph = FindPictureGlyph(words[column / advance]);
    return glyph != nullptr && inLetter < kGlyphColumns && glyph->rows[row][inLetter] == '#';
}

// Floor division, for cells left of and above the words.
int CellOf(int offset, int cell)
{
    // With cells of 4 pixels, offsets -1 to -4 give -1 and -5 gives -2. Plain division would give
    // 0 for -1 to -3 and widen the first letter to the left.
    return offset >= 0 ? offset / cell : -1 - (-offset - 1) / cell;
}

// RGBA 32, the bottom row first; an outline of two pixels around the letters.
std::vector<std::uint8_t> DrawPicture(const PictureDesign& design, const std::string& words)
{
    const int advance = kGlyphColumns + 1;
    // The gap after the last letter is taken off, or the words would sit left of the centre.
    const int textWidth = (int(words.size()) * advance - 1) * design.cell;
    const int textHeight = kGlyphRows * design.cell;
    const int left = (design.width - textWidth) / 2;
    const int top = (design.height - textHeight) / 2;
    // x from the left, y from the top of the picture.
    const auto inked = [&](int x, int y) {
        return InkedCell(words, CellOf(x - left, design.cell), CellOf(y - top, design.cell));
    };
    const int outline = 2;
    std::vector<std::uint8_t> pixels(std::size_t(design.width) * design.height * 4);
    for (int y = 0; y < design.height; ++y)
        for (int x = 0; x < design.width; ++x)
        {
            // Rows are stored from the bottom up but letters are read from the top down: in a
            // picture 64 high, y = 0 shows row 63.
            const int fromTop = design.height - 1 - y;
            bool near = false;
            // Searches the 5 x 5 square around the pixel until it meets ink, which gives the
            // outline square corners. Positions beyond the picture's edge are fine, as inked only
            // computes and reads no pixels.
            for (int oy = -outline; oy <= outline && !near; ++oy)
                for (int ox = -outline; ox <= outline && !near; ++ox)
                    near = inked(x + ox, fromTop + oy);
            // Ink is tested first because an inked pixel also counts as near.
            const std::uint8_t* colour = inked(x, fromTop) ? design.ink : near ? design.outline : design.field;
            std::memcpy(&pixels[(std::size_t(y) * design.width + x) * 4], colour, 4);
        }
    return pixels;
}

bool AllLettersKnown(const std::string& words)
{
    // DrawPicture would leave an unknown letter blank without reporting it, so the words are
    // checked before they are drawn.
    for (char letter : words)
        if (letter != ' ' && FindPictureGlyph(letter) == nullptr)
            return false;
    return true;
}
} // namespace

bool AddGamePictures(GameBuildContext& context, const std::string& file)
{
    const std::string defaultLanguage = context.Constant("Resources.DefaultLanguage");
    if (context.resources == nullptr)
        context.Fail("the localised pictures need the resources manager");
    for (const PictureRow& row : kPictureRows)
    {
        const std::string key = context.Constant(row.keyConstant);
        // An error kept by any earlier call ends the work here, before a path is formed or a
        // texture made.
        if (!context.error.empty())
            return false;
        const std::string language = *row.language != '\0' ? row.language : defaultLanguage;
        const std::string path = GamePicturePath(context, language, key);
        if (path.empty())
            return false;
        if (!AllLettersKnown(row.words))
        {
            context.Fail(std::string("the picture ") + path + " has a letter the block letters lack: " + row.words);
            return false;
        }
        // The language is part of the name because the title has one texture per language under
        // the same key.
        const std::string name = "Picture " + key + " (" + language + ")";
        Texture2D* texture = AddDemoTexture(context.build, file, name.c_str(), row.design->width, row.design->height,
                                            kTexFormatRGBA32, DrawPicture(*row.design, row.words));
        if (texture == nullptr)
        {
            context.Fail("the picture " + path + " could not be made");
            return false;
        }
        context.resources->AddResource(path, PPtr<Object>(texture));
    }
    return true;
}

// ---- Paths --------------------------------------------------------------------------------------
std::string GamePicturePath(GameBuildContext& context, const std::string& language, const std::string& key)
{
    // The class of the script images the script manager has loaded.
    MonoClass* klass = nullptr;
    // The first image that has the class wins. Without a script manager klass stays null and ends
    // in the failure below.
    if (MonoManager* manager = GetMonoManagerPtr())
        for (MonoImage* image : manager->GetAssemblyImages())
            if (klass == nullptr && image != nullptr)
                klass = mono_class_from_name(image, "", "ResourceCache");
    MonoMethod* pathFor = klass != nullptr ? mono_class_get_method_from_name(klass, "PathFor", 2) : nullptr;
    if (pathFor == nullptr)
    {
        context.Fail("the game's script image has no ResourceCache.PathFor");
        return std::string();
    }
    // The order is PathFor's own, language before key. Managed strings are reference types, so
    // their pointers go into the array directly.
    void* arguments[2] = {CreateScriptingString(language), CreateScriptingString(key)};
    MonoObject* exception = nullptr;
    // No instance is passed, so PathFor has to be static. A managed exception comes back through
    // the last argument and is reported as a failure.
    MonoObject* path = mono_runtime_invoke(pathFor, nullptr, arguments, &exception);
    if (exception != nullptr || path == nullptr)
    {
        context.Fail("ResourceCache.PathFor failed for the picture " + key + " (" + language + ")");
        return std::string();
    }
    return ScriptingStringToUTF8(reinterpret_cast<MonoString*>(path));
}
