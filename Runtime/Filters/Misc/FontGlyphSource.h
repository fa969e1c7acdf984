#pragma once
// FontGlyphSource: what the dynamic font's glyph cache renders its glyphs
// through. The fonts area provides the FreeType one and installs it from its
// module; until then the NullFontGlyphSource answers: no face renders any
// character, so a dynamic font's texture gains no glyph.
//
// Sections: the rendered glyph; the interface; the installer.

#include <cstdint>

#include "Runtime/Math/Rect.h"

class Font;

// ---- The rendered glyph ------------------------------------------------------------------------------
struct RenderedGlyph
{
    // 8-bit coverage, rows x pitch bytes; null without pixels. Valid until the next render.
    const std::uint8_t* bitmap = nullptr;
    int width = 0;
    int rows = 0;
    int pitch = 0;
    // Bitmap left, bitmap top minus the font's ascent, width, -rows.
    Rectf vert;
    int advance = 0;
};

// ---- The interface -------------------------------------------------------------------------------------
class FontGlyphSource
{
public:
    virtual ~FontGlyphSource() = default;
    // size 0 means the font's m_FontSize. False (out left zero) when no face renders the character.
    virtual bool RenderGlyph(Font& font, int character, int size, unsigned style, RenderedGlyph& out) = 0;
};

class NullFontGlyphSource : public FontGlyphSource
{
public:
    bool RenderGlyph(Font&, int, int, unsigned, RenderedGlyph& out) override
    {
        out = RenderedGlyph();
        return false;
    }
};

// ---- The installer ----------------------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullFontGlyphSource back.
void SetFontGlyphSource(FontGlyphSource* source);
// The installed source, else the NullFontGlyphSource.
FontGlyphSource& GetFontGlyphSource();
bool IsFontGlyphSourceInstalled();
