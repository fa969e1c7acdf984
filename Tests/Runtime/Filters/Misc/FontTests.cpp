// The font asset: its character tables and lookups, line spacing, names and
// the after-load step.
#include "FontTestEnvironment.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using FontAsset = FontFixture;

CharacterInfo Record(std::uint32_t index, float width, int size = 0, int style = 0)
{
    CharacterInfo info;
    info.index = index;
    info.width = width;
    info.size = size;
    info.style = style;
    // The width is used for the advance and for the uv rect, so a record of width 0 has neither an
    // advance nor an area to draw.
    info.uv = Rectf(0.5f, 0.25f, width, 1.0f);
    return info;
}

const char* const kOverrideError = "Font size and style overrides are only supported for dynamic fonts.";
} // namespace

TEST_F(FontAsset, AStoredRecordWithoutIndexIsFiledAtItsPosition)
{
    Font& font = MakeFont(false, 12);
    std::vector<CharacterInfo>& records = font.GetCharacterInfos();
    for (std::uint32_t i = 0; i < 5; ++i)
        records.push_back(Record(100 + i, 1.0f));
    // The five records before it hold indices 100 to 104, so nothing else claims 5, the position
    // this one is given by CacheRects.
    records.push_back(Record(CharacterInfo::kNoIndex, 7.0f));
    font.CacheRects();
    EXPECT_EQ(font.GetCharacterInfos()[5].index, 5u);
    EXPECT_EQ(font.GetCharacterWidth(5), 7.0f);
}

TEST_F(FontAsset, WidthsAreScaledByKerningAndEmptySlotsAreAbsent)
{
    Font& font = MakeFont(false, 12);
    // The factor applies when a width is read: 10 * 1.5 = 15 for 'A' and 6 * 1.5 = 9 for 300. The
    // two results also show which of the duplicate records was kept.
    font.SetKerning(1.5f);
    std::vector<CharacterInfo>& records = font.GetCharacterInfos();
    records.push_back(Record('A', 4.0f));
    records.push_back(Record('A', 10.0f)); // the later direct record wins
    records.push_back(Record('B', 0.0f));
    records.push_back(Record(300, 6.0f));
    records.push_back(Record(300, 8.0f)); // the earlier override record wins
    font.CacheRects();
    EXPECT_EQ(font.GetCharacterWidth('A'), 15.0f);
    EXPECT_TRUE(font.HasCharacterInTexture('A', 0, 0));
    EXPECT_FALSE(font.HasCharacterInTexture('B', 0, 0));
    EXPECT_EQ(font.GetCharacterWidth('B'), 0.0f);
    EXPECT_EQ(font.GetCharacterWidth(300), 9.0f);
    EXPECT_FALSE(font.HasCharacter('Z'));
    Rectf vert, uv;
    // Starts as true so that the check below proves a missing character resets it.
    bool flipped = true;
    font.GetCharacterRects('Z', 0, 0, vert, uv, flipped);
    EXPECT_EQ(uv.width, 0.0f);
    EXPECT_FALSE(flipped);
}

TEST_F(FontAsset, CaseConversionLooksUpTheLowByte)
{
    Font& font = MakeFont(false, 12);
    font.SetConvertCase(1);
    font.GetCharacterInfos().push_back(Record('A', 3.0f));
    font.CacheRects();
    // Only the low byte is converted: 0x0161 keeps 0x61, which is 'a' and becomes 'A'. Distinct
    // characters can thus share one record.
    EXPECT_EQ(font.ConvertCaseAndOffset(0x0161), std::uint32_t('A'));
    EXPECT_EQ(font.GetCharacterWidth('a'), 3.0f);
    EXPECT_EQ(font.GetCharacterWidth(0x0161), 3.0f);
    // A low byte of 128 or more is negative: it wraps far above the table.
    EXPECT_GE(font.ConvertCaseAndOffset(0x80), 256u);
    // As a signed byte 0x80 is -128, which as an unsigned index lies far beyond any stored record,
    // so the character is simply absent.
    EXPECT_FALSE(font.HasCharacterInTexture(0x80, 0, 0));

    font.SetConvertCase(2);
    font.SetAsciiStartOffset(32);
    // The case is changed first and the offset taken off afterwards: 'q' is 113, and 113 - 32 =
    // 81.
    EXPECT_EQ(font.ConvertCaseAndOffset('Q'), std::uint32_t('q' - 32));
    font.SetConvertCase(0);
    EXPECT_EQ(font.ConvertCaseAndOffset('Q'), std::uint32_t('Q' - 32));
}

TEST_F(FontAsset, ABitmapFontRefusesSizeAndStyleOverrides)
{
    Font& font = MakeFont(false, 12);
    font.GetCharacterInfos().push_back(Record('A', 5.0f));
    font.CacheRects();
    LogCapture log;
    // 12 is the font's own size, so this is not an override and nothing is logged.
    EXPECT_EQ(font.GetCharacterWidth('A', 12, 0), 5.0f);
    EXPECT_EQ(log.Count(kOverrideError), 0);
    // A refused override logs an error but still answers with the plain record's width. The size
    // and the style each cause one message.
    EXPECT_EQ(font.GetCharacterWidth('A', 13, 0), 5.0f);
    EXPECT_EQ(font.GetCharacterWidth('A', 0, kFontStyleBold), 5.0f);
    EXPECT_EQ(log.Count(kOverrideError), 2);
    // A dynamic font keeps overrides apart.
    Font& dynamic = MakeFont(true, 12);
    dynamic.AddCharacterInfo(Rectf(), Rectf(), 4.0f, 'A', false, 20, 0);
    EXPECT_EQ(dynamic.GetCharacterWidth('A', 20, 0), 4.0f);
    // The record at size 20 does not answer for the font's own size, and the miss gives 0 without
    // an error.
    EXPECT_EQ(dynamic.GetCharacterWidth('A', 0, 0), 0.0f);
    EXPECT_EQ(log.Count(kOverrideError), 2);
}

TEST_F(FontAsset, LineSpacingScalesWithTheAskedSize)
{
    Font& font = MakeFont(false, 12);
    font.SetLineSpacing(14.0f);
    // 14 * 24 / 12 = 28. Size 0 means the font's own size and leaves the spacing unscaled.
    EXPECT_EQ(font.GetLineSpacing(24), 28.0f);
    EXPECT_EQ(font.GetLineSpacing(0), 14.0f);
    font.SetFontSize(0);
    // A font size of 0 cannot serve as a divisor, so the stored spacing comes back as it is.
    EXPECT_EQ(font.GetLineSpacing(24), 14.0f);
}

TEST_F(FontAsset, ADynamicFontWithoutNamesIsNamedArialAfterLoading)
{
    Font& font = MakeFont(true, 16);
    // MakeFont gives a dynamic font the name "Test Family", which must go for the missing-name
    // branch to run.
    font.GetFontNamesForEditing().clear();
    LogCapture log;
    font.FinishLoad(0);
    EXPECT_EQ(log.Count("Font does not contain font names!"), 1);
    EXPECT_EQ(font.GetFontNames(), std::vector<std::string>({"Arial"}));
    // 128 is the cell for size 16, so loading has also built the texture.
    EXPECT_EQ(font.GetCellSize(), 128);
}

TEST_F(FontAsset, NamesAreForDynamicFontsAndOnlyAChangeRebuilds)
{
    Font& bitmap = MakeFont(false, 12);
    LogCapture log;
    bitmap.SetFontNames({"Other"});
    EXPECT_EQ(log.Count("Font.names can only be set for dynamic fonts."), 1);
    EXPECT_TRUE(bitmap.GetFontNames().empty());

    Font& font = MakeFont(true, 16);
    font.SetFontNames({"One", "Two"});
    boxes.sizes['x'] = std::make_pair(3, 3);
    const std::uint16_t x = 'x';
    ASSERT_TRUE(font.RequestCharactersInTexture(&x, 1, 0, 0));
    // The same names in the same order change nothing, and the cached glyph survives.
    font.SetFontNames({"One", "Two"});
    EXPECT_EQ(font.GetCharacterInfos().size(), 1u);
    // Order counts as a change, and the rebuild empties the table since glyphs drawn for the old
    // names may no longer apply.
    font.SetFontNames({"Two", "One"});
    EXPECT_TRUE(font.GetCharacterInfos().empty());
}
