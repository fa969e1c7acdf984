#pragma once
// The font back end on FreeType: one library for the process, the faces each
// dynamic font opens (from its own font file, the system font files or its
// fallback fonts), the search for a face by family, style and character, and
// rendering one glyph into an 8-bit coverage bitmap.
//
// Sections: the glyph source; the library; faces; rendering.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/FontGlyphSource.h"

struct FT_LibraryRec_;

// ---- The glyph source ------------------------------------------------------------------------------------
// The FreeType glyph source the fonts module installs (FontGlyphSource.h).
FontGlyphSource& GetFreeTypeGlyphSource();

// ---- The library -------------------------------------------------------------------------------------------
// Null before Font::InitializeClass and when FreeType could not start.
FT_LibraryRec_* GetFreeTypeLibrary();
// FreeType load flags of a rendering mode ("Unknown font rendering mode." for others).
std::int32_t GetFreeTypeLoadTarget(int renderingMode);

// ---- Faces ----------------------------------------------------------------------------------------------------
// FreeType style flags (bit 0 italic, bit 1 bold) as FontStyle bits.
std::uint32_t FontStyleFromFreeTypeStyleFlags(long styleFlags);
void LoadFontFacesFromData(Font& font);
FT_FaceRec_* GetFontFace(FontFaceMap& faces, const FontFaceKey& key, std::vector<PPtr<Font>>& fallbacks);
FT_FaceRec_* GetFontFaceForCharacter(FontFaceMap& faces, const FontFaceKey& key, std::vector<PPtr<Font>>& fallbacks,
                                     unsigned character);
FT_FaceRec_* GetFontFaceWithStyle(FontFaceMap& faces, const std::vector<std::string>& names,
                                  std::vector<PPtr<Font>>& fallbacks, unsigned style, unsigned character);
void CloseFontFaces(FontFaceMap& faces);

// ---- Rendering ----------------------------------------------------------------------------------------------
// The 16.16 transform of synthetic styles: bold asked of a face that is not
// bold stretches by 1.25 (xx 0x14000), italic asked of one not italic shears by 0.25 (xy 0x4000).
struct SyntheticStyleMatrix
{
    long xx, xy, yx, yy;
};
SyntheticStyleMatrix GetSyntheticStyleMatrix(unsigned style, long faceStyleFlags);
// The character height FreeType is given, in 26.6 units at 72 dpi (one point one pixel).
long GetFreeTypeCharHeight(int size);
// The FreeType rendering of one glyph; false when no face has it or FreeType fails.
bool RenderGlyphWithFreeType(Font& font, int character, int size, unsigned style, RenderedGlyph& out);
