// The dynamic font's glyph cache: packing, turned glyphs, rebuilding,
// growing and the size limit.
#include "FontTestEnvironment.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using DynamicFontTexture = FontFixture;

const char* const kTooLarge = "Failed to generate dynamic font texture, because all the needed characters do not fit "
                              "onto a single texture. Try using less text or a smaller font size.";

bool Request(Font& font, const std::u16string& text, int size = 0, int style = 0)
{
    // char16_t and uint16_t are distinct types of the same width, hence the cast. Size 0 and style
    // 0 stand for the font's own.
    return font.RequestCharactersInTexture(reinterpret_cast<const std::uint16_t*>(text.data()), int(text.size()),
                                           size, style);
}

// Characters from first on, each a box of the given size.
std::u16string Boxes(BoxGlyphSource& boxes, int first, int count, int width, int height)
{
    std::u16string text;
    for (int i = 0; i < count; ++i)
    {
        const char16_t character = char16_t(first + i);
        // The size is registered as a side effect, so the string must be built before the request
        // that renders it. Used as an argument of Request, it is. Callers keep their ranges apart,
        // since a repeated code would overwrite its earlier size.
        boxes.sizes[character] = std::make_pair(width, height);
        text.push_back(character);
    }
    return text;
}
} // namespace

TEST_F(DynamicFontTexture, TheFirstRebuildCutsTheTextureIntoCellsOfTheFontSize)
{
    const struct
    {
        int fontSize, cellSize;
    } cases[] = {{16, 128}, {12, 128}, {8, 64}, {40, 256}, {0, 1}};
    // The expected cells agree with eight times the font size, rounded up to a power of two: 12 *
    // 8 = 96 gives 128. Size 40 would pass the texture's width and is held at 256, and size 0
    // gives a cell of 1, not 0.
    for (const auto& row : cases)
    {
        Font& font = MakeFont(true, row.fontSize);
        ASSERT_TRUE(font.RebuildTexture());
        EXPECT_EQ(font.GetTexWidth(), 256) << row.fontSize;
        EXPECT_EQ(font.GetTexHeight(), 256) << row.fontSize;
        EXPECT_EQ(font.GetCellSize(), row.cellSize) << row.fontSize;
        EXPECT_EQ(font.GetTexture()->GetDataWidth(), 256);
        EXPECT_EQ(font.GetTexture()->GetTextureFormat(), 1);
    }
}

TEST_F(DynamicFontTexture, AGlyphTakesItsBoxAndTheSpacingFromTheFirstFreePoint)
{
    Font& font = MakeFont(true, 16);
    font.SetAscent(2.0f);
    ASSERT_TRUE(font.RebuildTexture());
    boxes.sizes['g'] = std::make_pair(10, 12);
    ASSERT_TRUE(Request(font, u"g"));
    ASSERT_EQ(font.GetPlacedRects().size(), 1u);
    const FontPackedRect placed = font.GetPlacedRects()[0];
    EXPECT_EQ(placed.x, 0);
    EXPECT_EQ(placed.y, 0);
    // One texel of spacing is added on each axis: 10 + 1 wide and 12 + 1 high. It keeps neighbours
    // apart and is not part of the uv rect.
    EXPECT_EQ(placed.width, 11);
    EXPECT_EQ(placed.height, 13);
    // The used corner (0, 0) is replaced by two new points, one just right of the box and one just
    // below it.
    EXPECT_EQ(font.GetFreePoints(), (std::vector<std::pair<int, int>>{{11, 0}, {0, 13}}));

    Rectf vert, uv;
    bool flipped = true;
    font.GetCharacterRects('g', 0, 0, vert, uv, flipped);
    EXPECT_FALSE(flipped);
    EXPECT_EQ(uv.x, 0.0f);
    // The uv rect starts at the bitmap's far edge and runs back with a negative height, so it
    // covers rows 0 to 12 and leaves out the spacing row.
    EXPECT_EQ(uv.y, 12.0f / 256.0f);
    EXPECT_EQ(uv.width, 10.0f / 256.0f);
    EXPECT_EQ(uv.height, -12.0f / 256.0f);
    EXPECT_EQ(vert.x, 1.0f);
    // The box source puts the top at 10 minus the ascent: 10 - 2 = 8.
    EXPECT_EQ(vert.y, 8.0f);
    EXPECT_EQ(vert.width, 10.0f);
    EXPECT_EQ(vert.height, -12.0f);
    EXPECT_EQ(font.GetCharacterWidth('g'), 11.0f);
    // The upload is tight (the glyph's pitch is wider) and lands at the box.
    const SubImageUpload& upload = device.uploads.back();
    EXPECT_EQ(upload.width, 10);
    EXPECT_EQ(upload.height, 12);
    // 120 is 10 * 12. The source fills the three extra bytes of each row with 0xEE, so a copy that
    // ignored the pitch would show them here.
    EXPECT_EQ(upload.pixels, std::vector<std::uint8_t>(120, std::uint8_t('g')));
    // A second glyph goes to the next free point, next to the first.
    boxes.sizes['h'] = std::make_pair(4, 4);
    // The reference to the last upload points into device.uploads, which this request grows, so it
    // must not be read from here on.
    ASSERT_TRUE(Request(font, u"h"));
    EXPECT_EQ(font.GetPlacedRects()[1].x, 11);
    EXPECT_EQ(font.GetPlacedRects()[1].y, 0);
}

TEST_F(DynamicFontTexture, AWideGlyphIsStoredTurned)
{
    Font& font = MakeFont(true, 16);
    ASSERT_TRUE(font.RebuildTexture());
    std::vector<std::uint8_t> pixels(20 * 8);
    // The values run from 0 to 159, all different and all within a byte, so each pixel can be
    // traced to its new place.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 20; ++c)
            pixels[r * 20 + c] = std::uint8_t(r * 20 + c);
    boxes.sizes['w'] = std::make_pair(20, 8);
    boxes.pixels['w'] = pixels;
    ASSERT_TRUE(Request(font, u"w"));
    Rectf vert, uv;
    bool flipped = false;
    font.GetCharacterRects('w', 0, 0, vert, uv, flipped);
    EXPECT_TRUE(flipped);
    // Turning affects only the stored form: the quad stays 20 x 8 while the uv rect becomes 8 x
    // 20. The flipped flag tells the caller to match the two up.
    EXPECT_EQ(vert.width, 20.0f);
    EXPECT_EQ(vert.height, -8.0f);
    EXPECT_EQ(uv.width, 8.0f / 256.0f);
    EXPECT_EQ(uv.height, -20.0f / 256.0f);
    const SubImageUpload& upload = device.uploads.back();
    // Width and height swap in the upload. Source pixel (0, 0) lands in row 19, column 7, which is
    // byte 19 * 8 + 7 = 159, and the last source pixel (7, 19) lands in byte 0.
    ASSERT_EQ(upload.width, 8);
    ASSERT_EQ(upload.height, 20);
    // Source (r, c) sits at row 19 - c, column 7 - r.
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 20; ++c)
            ASSERT_EQ(upload.pixels[(19 - c) * 8 + (7 - r)], pixels[r * 20 + c]) << r << "," << c;
}

TEST_F(DynamicFontTexture, PaddingSurroundsTheBitmap)
{
    Font& font = MakeFont(true, 16);
    font.SetCharacterPadding(2);
    ASSERT_TRUE(font.RebuildTexture());
    boxes.sizes['p'] = std::make_pair(5, 6);
    ASSERT_TRUE(Request(font, u"p"));
    Rectf vert, uv;
    bool flipped = false;
    font.GetCharacterRects('p', 0, 0, vert, uv, flipped);
    // The padding counts on both sides: 5 + 2 * 2 = 9 and 6 + 2 * 2 = 10. The quad grows with it,
    // so its left edge moves from 1 to -1, and the packed width is 9 plus one texel of spacing.
    EXPECT_EQ(uv.width, 9.0f / 256.0f);
    EXPECT_EQ(uv.height, -10.0f / 256.0f);
    EXPECT_EQ(vert.x, -1.0f);
    EXPECT_EQ(vert.width, 9.0f);
    EXPECT_EQ(vert.height, -10.0f);
    EXPECT_EQ(font.GetPlacedRects()[0].width, 10);
    // Only the bitmap itself is uploaded, set in from the packed corner by the padding.
    EXPECT_EQ(device.uploads.back().x, 2);
    EXPECT_EQ(device.uploads.back().y, 2);
}

TEST_F(DynamicFontTexture, AFullTextureIsRebuiltOnceThenGrownAndTheCallbacksRunOnce)
{
    Font& font = MakeFont(true, 16);
    ASSERT_TRUE(font.RebuildTexture());
    // 60 x 60 boxes with spacing: four in a 128 cell, sixteen in 256 x 256.
    ASSERT_TRUE(Request(font, Boxes(boxes, 0x100, 16, 60, 60)));
    EXPECT_EQ(font.GetTexHeight(), 256);
    EXPECT_TRUE(host.rebuilt.empty());

    // Sixteen more: rebuilt at 256 x 256 with this frame's 32 glyphs, then grown.
    ASSERT_TRUE(Request(font, Boxes(boxes, 0x200, 16, 60, 60)));
    // Height doubles first. 256 x 512 has eight cells of four boxes, exactly the 32 glyphs now
    // needed.
    EXPECT_EQ(font.GetTexWidth(), 256);
    EXPECT_EQ(font.GetTexHeight(), 512);
    EXPECT_EQ(font.GetTexture()->GetDataHeight(), 512);
    EXPECT_EQ(font.GetCharacterInfos().size(), 32u);
    // The texture was remade more than once within this request, but scripts hear of it once.
    EXPECT_EQ(host.rebuilt, std::vector<int>({font.GetInstanceID()}));

    ASSERT_TRUE(Request(font, Boxes(boxes, 0x300, 16, 60, 60)));
    // With 48 glyphs the 32 places are too few, so the width doubles next and 512 x 512 offers 64.
    EXPECT_EQ(font.GetTexWidth(), 512);
    EXPECT_EQ(font.GetTexHeight(), 512);
    EXPECT_EQ(host.rebuilt.size(), 2u);
    EXPECT_EQ(font.GetCharacterInfos().size(), 48u);
    for (int first : {0x100, 0x200, 0x300})
        for (int i = 0; i < 16; ++i)
            EXPECT_TRUE(font.HasCharacterInTexture(first + i, 0, 0)) << first + i;
}

TEST_F(DynamicFontTexture, TheSizeLimitFailsTheRequestAndLeavesATextureAtTheLimit)
{
    // A limit that is not a power of two is never a size the texture had.
    for (int limit : {2048, 1000})
    {
        // SetUp starts from 4096, so the smaller limit has to be in place before the font grows
        // its texture.
        GetDeviceCapabilities().maxTextureSize = limit;
        Font& font = MakeFont(true, 16);
        ASSERT_TRUE(font.RebuildTexture());
        host.rebuilt.clear();
        LogCapture log;
        // One 100 x 100 box per 128 cell: 300 never fit.
        EXPECT_FALSE(Request(font, Boxes(boxes, 0x100, 300, 100, 100))) << limit;
        // 2048 holds 16 x 16 = 256 whole cells and 1000 holds 7 x 7 = 49, both short of 300. The
        // failure is logged once, however many sizes were tried on the way.
        EXPECT_EQ(log.Count(kTooLarge), 1);
        EXPECT_EQ(font.GetTexWidth(), limit);
        EXPECT_EQ(font.GetTexHeight(), limit);
        // A failed request keeps none of its glyphs, not even those that had found a place, and
        // runs no rebuild callback.
        EXPECT_TRUE(font.GetCharacterInfos().empty());
        EXPECT_TRUE(host.rebuilt.empty());
        // The texture was re-made at the limit: what is packed next lands inside it.
        EXPECT_EQ(font.GetTexture()->GetDataWidth(), limit);
        EXPECT_EQ(font.GetTexture()->GetDataHeight(), limit);
        // Emptied so that the count and the bounds below concern only the 20 new boxes, which fit
        // under either limit.
        device.uploads.clear();
        ASSERT_TRUE(Request(font, Boxes(boxes, 0x1000, 20, 100, 100)));
        ASSERT_EQ(device.uploads.size(), 20u);
        for (const SubImageUpload& upload : device.uploads)
        {
            EXPECT_LE(upload.x + upload.width, limit);
            EXPECT_LE(upload.y + upload.height, limit);
        }
    }
}

TEST_F(DynamicFontTexture, ControlCodesAreSkippedAndMissingGlyphsAreTriedAgain)
{
    Font& font = MakeFont(true, 16);
    ASSERT_TRUE(font.RebuildTexture());
    // A 0 x 0 box is a known character with an empty bitmap, unlike '?', which has no entry and
    // fails to render.
    boxes.sizes[' '] = std::make_pair(0, 0);
    // The three codes below 32 never reach the glyph source. The request still succeeds although
    // '?' cannot be drawn.
    ASSERT_TRUE(Request(font, u"\n\t\x1f ?"));
    EXPECT_EQ(boxes.rendered, std::vector<int>({' ', '?'}));
    // The space has its advance and no pixels; '?' has no face: advance 0, absent.
    EXPECT_EQ(font.GetCharacterWidth(' '), 1.0f);
    EXPECT_FALSE(font.HasCharacterInTexture('?', 0, 0));
    boxes.rendered.clear();
    ASSERT_TRUE(Request(font, u" ?"));
    // The space is found in the table and not rendered again. A failed glyph leaves no record, so
    // '?' is asked for each time.
    EXPECT_EQ(boxes.rendered, std::vector<int>({'?'}));
}

TEST_F(DynamicFontTexture, ABitmapFontOrAFontWithoutTextureAnswersAtOnce)
{
    Font& bitmap = MakeFont(false, 16);
    // A bitmap font has nothing to generate, so the request succeeds without calling the glyph
    // source.
    EXPECT_TRUE(Request(bitmap, u"abc"));
    EXPECT_TRUE(boxes.rendered.empty());
    Font& font = MakeFont(true, 16);
    font.SetTexture(PPtr<Texture>());
    EXPECT_FALSE(Request(font, u"abc"));
    EXPECT_FALSE(font.RebuildTexture());
}
