// FreeType faces and glyph rendering on the DejaVu fonts.
#include <fstream>
#include <iterator>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "FontTestEnvironment.h"
#include "Runtime/Filters/Misc/FontRegistration.h"
#include "Runtime/Filters/Misc/SystemFonts.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
class FreeTypeFonts : public FontFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp puts the box source in the glyph slot, so the FreeType source must be set
        // after it. In the other order these tests would draw boxes. No TearDown is needed here,
        // because the base one empties the slot whatever it holds.
        FontFixture::SetUp();
        SetFontGlyphSource(&GetFreeTypeGlyphSource());
    }
};

std::vector<char> ReadFileChars(const std::string& path)
{
    // Binary mode and stream buffer iterators keep every byte, including those that formatted
    // reading would skip as white space. A path that cannot be opened gives an empty vector, not
    // an error.
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

const std::string kDejaVuSans = std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
} // namespace

TEST_F(FreeTypeFonts, TheSystemFontsAreTheDejaVuFiles)
{
    ASSERT_NE(GetFreeTypeLibrary(), nullptr);
    const SystemFontMap& map = GetSystemFontMap();
    // The count is asserted first because at() on the next line throws for a missing key and would
    // hide which expectation failed.
    ASSERT_EQ(map.count(FontFaceKey("DejaVu Sans", 0)), 1u);
    EXPECT_EQ(map.at(FontFaceKey("DejaVu Sans", 0)).path, kDejaVuSans);
    EXPECT_EQ(map.count(FontFaceKey("DejaVu Sans", kFontStyleBold)), 1u);
    EXPECT_EQ(map.count(FontFaceKey("DejaVu Sans", kFontStyleItalic)), 1u);
    EXPECT_EQ(map.count(FontFaceKey("DejaVu Serif", kFontStyleBold | kFontStyleItalic)), 1u);
    EXPECT_EQ(GetFallbackFontNames().back(), "DejaVu Sans");
}

TEST_F(FreeTypeFonts, SizeSixteenIsSixteenPixels)
{
    // FreeType measures sizes in 26.6 fixed point, 64 units to the pixel: 16 * 64 = 1024.
    EXPECT_EQ(GetFreeTypeCharHeight(16), 1024);
    EXPECT_EQ(GetFreeTypeCharHeight(0), 0);
    Font& font = MakeFont(true, 16);
    font.GetFontNamesForEditing() = {"DejaVu Sans"};
    RenderedGlyph glyph;
    // Size 0 asks for the font's own size, which is why the face ends at 16 pixels per em below.
    // Rendering also files the opened face in the font's face map, so the lookup has to come after
    // it.
    ASSERT_TRUE(RenderGlyphWithFreeType(font, 'H', 0, 0, glyph));
    FT_Face face = font.GetFaceMap().at(FontFaceKey("DejaVu Sans", 0));
    EXPECT_EQ(face->size->metrics.y_ppem, 16);
    EXPECT_GT(glyph.width, 0);
    EXPECT_GT(glyph.rows, 8);
    EXPECT_GT(glyph.advance, 5);
    EXPECT_EQ(glyph.vert.height, -float(glyph.rows));
}

TEST_F(FreeTypeFonts, MonochromeRenderingGivesOnlyNoneOrFullCoverage)
{
    Font& font = MakeFont(true, 16);
    font.GetFontNamesForEditing() = {"DejaVu Sans"};
    font.SetFontRenderingMode(2);
    RenderedGlyph glyph;
    ASSERT_TRUE(RenderGlyphWithFreeType(font, 'a', 16, 0, glyph));
    ASSERT_NE(glyph.bitmap, nullptr);
    // The set gathers each distinct coverage value once. Rows are stepped by pitch and not by
    // width, since a row may be stored wider than the glyph. Monochrome output still has one byte
    // per pixel, with 255 and not 1 for a covered one.
    std::set<int> values;
    for (int r = 0; r < glyph.rows; ++r)
        for (int c = 0; c < glyph.width; ++c)
            values.insert(glyph.bitmap[r * glyph.pitch + c]);
    EXPECT_EQ(values, (std::set<int>{0, 255}));
    // Anti-aliased rendering has grey levels.
    font.SetFontRenderingMode(0);
    ASSERT_TRUE(RenderGlyphWithFreeType(font, 'a', 16, 0, glyph));
    // Without clearing, 0 and 255 would be left from the monochrome pass and a single grey level
    // would satisfy the check.
    values.clear();
    for (int r = 0; r < glyph.rows; ++r)
        for (int c = 0; c < glyph.width; ++c)
            values.insert(glyph.bitmap[r * glyph.pitch + c]);
    EXPECT_GT(values.size(), 2u);
    LogCapture log;
    // 7 is not a known mode: the answer falls back to no hinting and one message is logged.
    EXPECT_EQ(GetFreeTypeLoadTarget(7), FT_LOAD_NO_HINTING);
    EXPECT_EQ(log.Count("Unknown font rendering mode."), 1);
}

TEST_F(FreeTypeFonts, SyntheticStylesStretchAndShearOnlyFacesWithoutThem)
{
    // The entries are 16.16 fixed point: 0x10000 is 1.0, 0x14000 is 1.25 and 0x4000 is 0.25. Bold
    // therefore widens by a quarter and italic shifts x by a quarter of y. When the face's flags
    // already carry the style, the entry keeps its identity value, so a real bold face is not
    // widened twice.
    EXPECT_EQ(GetSyntheticStyleMatrix(kFontStyleBold, 0).xx, 0x14000);
    EXPECT_EQ(GetSyntheticStyleMatrix(kFontStyleBold, FT_STYLE_FLAG_BOLD).xx, 0x10000);
    EXPECT_EQ(GetSyntheticStyleMatrix(kFontStyleItalic, 0).xy, 0x4000);
    EXPECT_EQ(GetSyntheticStyleMatrix(kFontStyleItalic, FT_STYLE_FLAG_ITALIC).xy, 0);
    const SyntheticStyleMatrix both = GetSyntheticStyleMatrix(kFontStyleBold | kFontStyleItalic, 0);
    EXPECT_EQ(both.xx, 0x14000);
    EXPECT_EQ(both.xy, 0x4000);
    EXPECT_EQ(both.yy, 0x10000);

    // Without system fonts the font's own regular face is the only one: bold is synthetic.
    SystemFontMap saved;
    // Swapping with an empty map hides the system fonts. Otherwise the bold request could be met
    // by the real DejaVu Sans Bold file and no stretch would be seen.
    saved.swap(GetSystemFontMap());
    Font& font = MakeFont(true, 16);
    font.GetFontData() = ReadFileChars(kDejaVuSans);
    LoadFontFacesFromData(font);
    RenderedGlyph regular, bold;
    ASSERT_TRUE(RenderGlyphWithFreeType(font, 'H', 16, 0, regular));
    const int regularWidth = regular.width;
    ASSERT_TRUE(RenderGlyphWithFreeType(font, 'H', 16, kFontStyleBold, bold));
    saved.swap(GetSystemFontMap());
    EXPECT_GT(bold.width, regularWidth);
    // The stretch changes the drawn shape only. The advance stays that of the regular face, so
    // text set in synthetic bold takes the same room.
    EXPECT_EQ(bold.advance, regular.advance);
}

TEST_F(FreeTypeFonts, ABoldNameLooksUpTheBoldStyleOfItsFamily)
{
    Font& font = MakeFont(true, 16);
    // With no fallback fonts, a face can come only from the given names or from the global
    // fallback name list.
    std::vector<PPtr<Font>> noFallbacks;
    FT_Face face = GetFontFaceWithStyle(font.GetFaceMap(), {"DejaVu Sans Bold"}, noFallbacks, 0, 'A');
    ASSERT_NE(face, nullptr);
    // The style word is taken off the name and added to the asked style: "DejaVu Sans Bold" with
    // style 0 becomes family "DejaVu Sans" with bold. The face map is keyed by that result, not by
    // the name passed in.
    EXPECT_STREQ(face->family_name, "DejaVu Sans");
    EXPECT_TRUE(face->style_flags & FT_STYLE_FLAG_BOLD);
    EXPECT_EQ(font.GetFaceMap().count(FontFaceKey("DejaVu Sans", kFontStyleBold)), 1u);
    // Asked for italic, the same name means bold italic.
    face = GetFontFaceWithStyle(font.GetFaceMap(), {"DejaVu Sans Bold"}, noFallbacks, kFontStyleItalic, 'A');
    ASSERT_NE(face, nullptr);
    // Style 3 is the bold bit from the name joined with the italic bit from the argument.
    EXPECT_EQ(font.GetFaceMap().count(FontFaceKey("DejaVu Sans", 3)), 1u);
    // An unknown family ends at the fallback list's DejaVu Sans.
    face = GetFontFaceWithStyle(font.GetFaceMap(), {"No Such Family"}, noFallbacks, 0, 'A');
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->family_name, "DejaVu Sans");
}

TEST_F(FreeTypeFonts, FontDataOpensAsTheFontsOwnFace)
{
    Font& font = MakeFont(true, 16);
    font.GetFontNamesForEditing() = {"Custom"};
    font.GetFontData() = ReadFileChars("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
    // The data must be in the font before this call, which opens the face from it and puts the
    // family name it finds in front of the names already listed.
    LoadFontFacesFromData(font);
    EXPECT_EQ(font.GetFontNames(), std::vector<std::string>({"DejaVu Serif", "Custom"}));
    // A styled face is filed under its style and under style 0.
    EXPECT_NE(font.GetFaceMap().at(FontFaceKey("DejaVu Serif", kFontStyleBold)), nullptr);
    EXPECT_NE(font.GetFaceMap().at(FontFaceKey("DejaVu Serif", 0)), nullptr);

    Font& broken = MakeFont(true, 16);
    // Ten bytes of plain text match no font format, so opening fails with one message and leaves
    // the face map empty.
    broken.GetFontData() = {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'};
    LogCapture log;
    LoadFontFacesFromData(broken);
    EXPECT_EQ(log.Count("Failed to load font from memory"), 1);
    EXPECT_TRUE(broken.GetFaceMap().empty());
    // System faces still serve it.
    RenderedGlyph glyph;
    EXPECT_TRUE(RenderGlyphWithFreeType(broken, 'A', 16, 0, glyph));
}

TEST_F(FreeTypeFonts, AnArialFontWithoutDataDrawsHelloInDejaVuSans)
{
    Font& font = MakeFont(true, 16);
    font.SetName("Arial");
    font.GetFontNamesForEditing() = {"Arial"};
    // This step builds the glyph texture, so it comes before the request that packs into it.
    font.FinishLoad(0);
    const std::u16string hello = u"Hello";
    ASSERT_TRUE(font.RequestCharactersInTexture(reinterpret_cast<const std::uint16_t*>(hello.data()), 5, 16, 0));
    for (char16_t character : hello)
        EXPECT_TRUE(font.HasCharacterInTexture(character, 16, 0));
    // The width is asked for without a size, yet finds glyphs requested at 16: a request at the
    // font's own size shares the entries of size 0.
    EXPECT_GT(font.GetCharacterWidth('H'), 5.0f);
    const std::vector<std::uint8_t> texels = TexturePixels(font);
    int covered = 0;
    // Only texels more than half covered count. Asking for over 50 of them shows that real ink was
    // uploaded, which the character table alone cannot prove.
    for (std::uint8_t texel : texels)
        covered += texel > 128;
    EXPECT_GT(covered, 50);
}

// The fonts module puts the FreeType source in the slot; without it the Null
// source answers, and a dynamic font then gains no glyph (and no crash).
TEST_F(FreeTypeFonts, TheFontsModuleInstallsTheFreeTypeSourceAndWithoutItNoGlyphIsDrawn)
{
    const std::u16string hello = u"Hi";
    const std::uint16_t* text = reinterpret_cast<const std::uint16_t*>(hello.data());
    struct Case
    {
        bool moduleInstalled;
        bool glyphsDrawn;
    };
    const Case cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases)
    {
        // SetUp has already installed the FreeType source, so each round starts by emptying the
        // slot. Otherwise the first case would still draw glyphs.
        SetFontGlyphSource(nullptr);
        if (c.moduleInstalled)
            kFontModule.install();
        EXPECT_EQ(IsFontGlyphSourceInstalled(), c.moduleInstalled);
        Font& font = MakeFont(true, 16);
        font.GetFontNamesForEditing() = {"DejaVu Sans"};
        font.FinishLoad(0);
        // The return value is not checked, as the test is about whether 'H' reached the table.
        font.RequestCharactersInTexture(text, 2, 16, 0);
        EXPECT_EQ(font.HasCharacterInTexture('H', 16, 0), c.glyphsDrawn) << c.moduleInstalled;
        if (c.moduleInstalled)
            kFontModule.uninstall();
        // Checked in both rounds: uninstall() has to leave the slot as empty as it was before
        // install().
        EXPECT_FALSE(IsFontGlyphSourceInstalled());
    }
}
