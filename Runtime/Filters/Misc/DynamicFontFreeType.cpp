// The FreeType back end of dynamic fonts.
//
// Sections: the glyph source; the library and class start-up; faces; rendering.
#include "Runtime/Filters/Misc/DynamicFontFreeType.h"

#include <cmath>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include "Runtime/Filters/Misc/SystemFonts.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- The glyph source ------------------------------------------------------------------------------------
namespace
{
// Holds no state of its own: each request goes straight to RenderGlyphWithFreeType, which finds a
// face, sizes it, renders and returns a bitmap, using the library, the last sized face and the
// scratch buffers kept in this namespace.
class FreeTypeGlyphSource : public FontGlyphSource
{
public:
    bool RenderGlyph(Font& font, int character, int size, unsigned style, RenderedGlyph& out) override
    {
        return RenderGlyphWithFreeType(font, character, size, style, out);
    }
};
} // namespace

FontGlyphSource& GetFreeTypeGlyphSource()
{
    // Built on the first call and kept for the rest of the process, so the reference handed out
    // never dangles.
    static FreeTypeGlyphSource source;
    return source;
}

// ---- The library and class start-up ---------------------------------------------------------------------
namespace
{
FT_Library gLibrary = nullptr;
bool gLibraryReady = false;
// The bitmap below is set up by the first glyph that is not already grey; this flag tells
// CleanupClass whether there is anything to release.
bool gConversionBitmapMade = false;
FT_Bitmap gConversionBitmap;
// Rows of a bottom-up bitmap, turned top row first.
std::vector<std::uint8_t> gTopDownRows;
// The face last given a character size, and that size: setting the same
// size again costs FreeType a full rescale for nothing. Forgotten whenever
// a face closes, so a new face at the same address is sized afresh.
FT_Face gSizedFace = nullptr;
// In 26.6 units, and meaningful only while gSizedFace is not null.
FT_F26Dot6 gSizedHeight = 0;

void ForgetSizedFace()
{
    // Clearing the face alone is enough: the face being rendered is never null, so the old height
    // can no longer produce a match.
    gSizedFace = nullptr;
}
} // namespace

FT_LibraryRec_* GetFreeTypeLibrary()
{
    return gLibraryReady ? gLibrary : nullptr;
}

void Font::InitializeClass()
{
    if (FT_Init_FreeType(&gLibrary) != 0)
    {
        ErrorString("Could not initialize FreeType");
        gLibrary = nullptr;
    }
    gLibraryReady = gLibrary != nullptr;
    BuildSystemFontMap();
}

void Font::CleanupClass()
{
    // Faces belong to the library: close every font's before it goes, so no
    // font left alive holds a face FreeType already freed.
    std::vector<Object*> fonts;
    Object::FindObjectsOfType(kFontClassID, &fonts);
    // Must run while gLibraryReady is still true: without a library CloseFontFaces only empties
    // the map and closes nothing.
    for (Object* font : fonts)
        CloseFontFaces(static_cast<Font*>(font)->GetFaceMap());
    // The bitmap's buffer was allocated through the library, so it is released before the library
    // goes.
    if (gConversionBitmapMade)
        FT_Bitmap_Done(gLibrary, &gConversionBitmap);
    gConversionBitmapMade = false;
    if (gLibraryReady)
        FT_Done_FreeType(gLibrary);
    gLibraryReady = false;
    gLibrary = nullptr;
    ForgetSizedFace();
    GetSystemFontMap().clear();
}

std::int32_t GetFreeTypeLoadTarget(int renderingMode)
{
    // The result is used twice: as the flags of FT_Load_Glyph and, through FT_LOAD_TARGET_MODE, as
    // the render mode. Only mode 2 asks for one-bit output, which GreyBitmapOf later widens to
    // bytes.
    switch (renderingMode)
    {
        case 0:
        case 3:
            return FT_LOAD_NO_HINTING;
        case 1:
            return FT_LOAD_DEFAULT;
        case 2:
            return FT_LOAD_TARGET_MONO;
        default:
            ErrorString("Unknown font rendering mode.");
            return FT_LOAD_NO_HINTING;
    }
}

// ---- Faces ----------------------------------------------------------------------------------------------------
std::uint32_t FontStyleFromFreeTypeStyleFlags(long styleFlags)
{
    std::uint32_t style = 0;
    if (styleFlags & FT_STYLE_FLAG_BOLD)
        style |= kFontStyleBold;
    if (styleFlags & FT_STYLE_FLAG_ITALIC)
        style |= kFontStyleItalic;
    return style;
}

namespace
{
// The map takes ownership of the face. A different face already under the key is closed first;
// filing the same face again changes nothing.
void FileFace(FontFaceMap& faces, const FontFaceKey& key, FT_Face face)
{
    FT_Face& entry = faces[key];
    if (entry != nullptr && entry != face)
    {
        ForgetSizedFace();
        FT_Done_Face(entry);
    }
    entry = face;
}
} // namespace

// FreeType reads the font bytes in place, so the font's data must not move or change while these
// faces are open. A styled file is filed twice: a bold one goes under (family, bold) and again
// under (family, 0), so a plain request finds it too.
void LoadFontFacesFromData(Font& font)
{
    std::vector<char>& data = font.GetFontData();
    FT_Library library = GetFreeTypeLibrary();
    if (data.empty() || library == nullptr)
        return;
    FT_Face face = nullptr;
    const FT_Byte* bytes = reinterpret_cast<const FT_Byte*>(data.data());
    if (FT_New_Memory_Face(library, bytes, FT_Long(data.size()), 0, &face) != 0)
    {
        ErrorString("Failed to load font from memory");
        return;
    }
    const std::string family = face->family_name != nullptr ? face->family_name : "Unreadable font name.";
    std::vector<std::string>& names = font.GetFontNamesForEditing();
    // The family goes first because the face search tries names in order; checking the front keeps
    // a repeated load from adding it again.
    if (names.empty() || names.front() != family)
        names.insert(names.begin(), family);
    const std::uint32_t style = FontStyleFromFreeTypeStyleFlags(face->style_flags);
    FileFace(font.GetFaceMap(), FontFaceKey(family, style), face);
    if (style != 0)
    {
        // A second face is opened rather than the first one shared, because CloseFontFaces closes
        // each entry and a shared face would be freed twice.
        FT_Face plain = nullptr;
        if (FT_New_Memory_Face(library, bytes, FT_Long(data.size()), 0, &plain) == 0)
            FileFace(font.GetFaceMap(), FontFaceKey(family, 0), plain);
    }
}

// Looks in the font's own map, then in the faces its fallback fonts already hold, then in the
// system font files. A face found in a fallback stays owned by that fallback and is not copied
// into this map.
FT_FaceRec_* GetFontFace(FontFaceMap& faces, const FontFaceKey& key, std::vector<PPtr<Font>>& fallbacks)
{
    FontFaceMap::iterator own = faces.find(key);
    // A null entry counts as an answer: it records a system file that failed to open, and ends the
    // search here.
    if (own != faces.end())
        return own->second;
    for (PPtr<Font>& reference : fallbacks)
    {
        Font* fallback = reference.Resolve();
        if (fallback == nullptr)
            continue;
        FontFaceMap::iterator found = fallback->GetFaceMap().find(key);
        if (found != fallback->GetFaceMap().end())
            return found->second;
    }
    const SystemFontMap& system = GetSystemFontMap();
    SystemFontMap::const_iterator file = system.find(key);
    if (file == system.end())
        return nullptr;
    // The entry is made before the file is opened, so a failure stays behind as null and the file
    // is not tried again at each glyph.
    FT_Face& entry = faces[key];
    FT_Library library = GetFreeTypeLibrary();
    if (library == nullptr || FT_New_Face(library, file->second.path.c_str(), file->second.faceIndex, &entry) != 0)
        entry = nullptr;
    return entry;
}

// Glyph index 0 means the face lacks the character. When the styled face is absent or lacks it,
// the plain face of the family is tried, and GetSyntheticStyleMatrix then imitates the missing
// style.
FT_FaceRec_* GetFontFaceForCharacter(FontFaceMap& faces, const FontFaceKey& key, std::vector<PPtr<Font>>& fallbacks,
                                     unsigned character)
{
    FT_Face face = GetFontFace(faces, key, fallbacks);
    if (face != nullptr && FT_Get_Char_Index(face, character) != 0)
        return face;
    if (key.style != 0)
    {
        face = GetFontFace(faces, FontFaceKey(key.family, 0), fallbacks);
        if (face != nullptr && FT_Get_Char_Index(face, character) != 0)
            return face;
    }
    return nullptr;
}

FT_FaceRec_* GetFontFaceWithStyle(FontFaceMap& faces, const std::vector<std::string>& names,
                                  std::vector<PPtr<Font>>& fallbacks, unsigned style, unsigned character)
{
    for (const std::string& name : names)
    {
        // Style words in a name become style bits: "Foo Bold Italic" with style 0 loses 5 and then
        // 7 characters and is looked up as "Foo" with bold and italic set. The bits add to the
        // requested style and never remove from it.
        std::string family = name;
        unsigned nameStyle = style;
        const size_t bold = family.find(" Bold");
        if (bold != std::string::npos)
        {
            family.erase(bold, 5);
            nameStyle |= kFontStyleBold;
        }
        const size_t italic = family.find(" Italic");
        if (italic != std::string::npos)
        {
            family.erase(italic, 7);
            nameStyle |= kFontStyleItalic;
        }
        if (FT_Face face = GetFontFaceForCharacter(faces, FontFaceKey(family, nameStyle), fallbacks, character))
            return face;
    }
    // Fallback names are used as they stand, with the requested style and no parsing of style
    // words.
    for (const std::string& name : GetFallbackFontNames())
        if (FT_Face face = GetFontFaceForCharacter(faces, FontFaceKey(name, style), fallbacks, character))
            return face;
    return nullptr;
}

void CloseFontFaces(FontFaceMap& faces)
{
    ForgetSizedFace();
    if (GetFreeTypeLibrary() != nullptr)
        for (FontFaceMap::value_type& entry : faces)
            if (entry.second != nullptr)
                FT_Done_Face(entry.second);
    faces.clear();
}

// ---- Rendering ----------------------------------------------------------------------------------------------
namespace
{
FT_Face FindFaceForGlyph(Font& font, int character, unsigned style)
{
    if (FT_Face face = GetFontFaceWithStyle(font.GetFaceMap(), font.GetFontNames(), font.GetFallbackFonts(), style,
                                            unsigned(character)))
        return face;
    Font* builtin = static_cast<Font*>(GetBuiltinResourceManager().GetResource(kFontClassID, "Arial.ttf"));
    // When the font is itself the built-in one, its map has just been searched.
    if (builtin == nullptr || builtin == &font)
        return nullptr;
    return GetFontFaceWithStyle(builtin->GetFaceMap(), font.GetFontNames(), builtin->GetFallbackFonts(), style,
                                unsigned(character));
}

// The bitmap as 8-bit grey levels, top row first, with a positive pitch.
const FT_Bitmap* GreyBitmapOf(FT_Bitmap& source)
{
    FT_Bitmap* bitmap = &source;
    if (source.pixel_mode != FT_PIXEL_MODE_GRAY)
    {
        if (!gConversionBitmapMade)
        {
            FT_Bitmap_New(&gConversionBitmap);
            gConversionBitmapMade = true;
        }
        // Rows are padded to a multiple of 4 bytes, so a glyph 5 pixels wide gets a pitch of 8;
        // readers must step by pitch, not width.
        if (FT_Bitmap_Convert(gLibrary, &source, &gConversionBitmap, 4) != 0)
            return nullptr;
        bitmap = &gConversionBitmap;
        if (bitmap->num_grays != 256 && bitmap->num_grays > 1 && bitmap->buffer != nullptr)
        {
            // Converted pixels hold small level numbers, stretched here to 0..255: 2 levels give a
            // scale of 255, 16 levels give 255 / 15 = 17, so level 15 becomes 255. The test above
            // keeps the divisor from being zero.
            const unsigned scale = 255u / unsigned(bitmap->num_grays - 1);
            const size_t bytes = size_t(bitmap->rows) * size_t(std::abs(bitmap->pitch));
            for (size_t i = 0; i < bytes; ++i)
                bitmap->buffer[i] = std::uint8_t(bitmap->buffer[i] * scale);
        }
    }
    return bitmap;
}
} // namespace

SyntheticStyleMatrix GetSyntheticStyleMatrix(unsigned style, long faceStyleFlags)
{
    SyntheticStyleMatrix matrix;
    matrix.xx = (style & kFontStyleBold) && !(faceStyleFlags & FT_STYLE_FLAG_BOLD) ? 0x14000 : 0x10000;
    matrix.xy = (style & kFontStyleItalic) && !(faceStyleFlags & FT_STYLE_FLAG_ITALIC) ? 0x4000 : 0;
    matrix.yx = 0;
    matrix.yy = 0x10000;
    return matrix;
}

long GetFreeTypeCharHeight(int size)
{
    // Sizes come from scripts and files: keep the 26.6 value representable.
    const double height = double(size) * 64.0;
    if (!(height > 0.0))
        return 0;
    // Size 33554431 gives 2147483584 and still fits; one more reaches 2 to the 31st and is
    // clamped.
    return height < 2147483647.0 ? long(height) : 2147483647L;
}

bool RenderGlyphWithFreeType(Font& font, int character, int size, unsigned style, RenderedGlyph& out)
{
    out = RenderedGlyph();
    if (size == 0)
        size = font.GetFontSize();
    FT_Face face = FindFaceForGlyph(font, character, style);
    if (face == nullptr)
        return false;

    const SyntheticStyleMatrix synthetic = GetSyntheticStyleMatrix(style, face->style_flags);
    FT_Matrix matrix;
    matrix.xx = synthetic.xx;
    matrix.xy = synthetic.xy;
    matrix.yx = synthetic.yx;
    matrix.yy = synthetic.yy;
    // The transform stays on the face between glyphs, so it is set every time, identity included;
    // otherwise a plain glyph would inherit the slant or stretch of the one before.
    FT_Set_Transform(face, &matrix, nullptr);
    const FT_F26Dot6 height = GetFreeTypeCharHeight(size);
    if (face != gSizedFace || height != gSizedHeight)
    {
        // Forgotten before the call, so a failed sizing is not remembered as the face's current
        // size.
        ForgetSizedFace();
        if (FT_Set_Char_Size(face, 0, height, 72, 72) != 0)
            return false;
        gSizedFace = face;
        gSizedHeight = height;
    }

    const FT_UInt glyphIndex = FT_Get_Char_Index(face, FT_ULong(character));
    if (glyphIndex == 0)
        return false;
    const std::int32_t loadFlags = GetFreeTypeLoadTarget(font.GetFontRenderingMode());
    if (FT_Load_Glyph(face, glyphIndex, loadFlags) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    // A glyph loaded from an embedded bitmap is already pixels and needs no rendering.
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, FT_Render_Mode(FT_LOAD_TARGET_MODE(loadFlags))) != 0)
        return false;

    const FT_Bitmap* bitmap = GreyBitmapOf(slot->bitmap);
    if (bitmap == nullptr)
        return false;
    out.width = int(bitmap->width);
    out.rows = int(bitmap->rows);
    out.pitch = bitmap->pitch;
    // The top edge is measured from the ascent and the height is negative because rows run
    // downward: bitmap_top 9, ascent 12 and 10 rows give y -3 and height -10.
    out.vert = Rectf(float(slot->bitmap_left), float(slot->bitmap_top) - font.GetAscent(), float(out.width),
                     -float(out.rows));
    // Rounds 26.6 units to the nearest whole pixel: 416 / 64 = 6.5 becomes 7.
    out.advance = int(std::floor(double(slot->metrics.horiAdvance) / 64.0 + 0.5));
    // A glyph without pixels, such as a space, still succeeds: its advance is valid and its bitmap
    // stays null.
    if (out.width * out.rows == 0 || bitmap->buffer == nullptr)
        return true;
    // The pixels are borrowed from the glyph slot, the conversion bitmap or gTopDownRows, which
    // later glyphs reuse, so the caller must consume them before rendering another.
    out.bitmap = bitmap->buffer;
    if (out.pitch < 0)
    {
        // A negative pitch stores the bottom row first: hand the rows over top first.
        const int rowBytes = -out.pitch;
        gTopDownRows.resize(size_t(rowBytes) * size_t(out.rows));
        for (int row = 0; row < out.rows; ++row)
            std::memcpy(&gTopDownRows[size_t(row) * rowBytes],
                        bitmap->buffer + size_t(out.rows - 1 - row) * size_t(rowBytes), size_t(rowBytes));
        out.bitmap = gTopDownRows.data();
        out.pitch = rowBytes;
    }
    return true;
}
