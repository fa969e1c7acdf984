// Rich text: the format changes a text's tags give, tag values and colours,
// balance, and the format stack.
#include <gtest/gtest.h>

#include "Runtime/IMGUI/RichText.h"
#include "Runtime/IMGUI/TextUtil.h"

namespace
{
TextFormatChanges Changes(const char* text)
{
    // An empty result stands both for a text without tags and for one whose tags were refused.
    TextFormatChanges changes;
    GetRichTextFormatChanges(UTF16String(text), changes);
    return changes;
}

void ExpectColor(const ColorRGBA8& color, int r, int g, int b, int a)
{
    EXPECT_EQ(int(color.r), r);
    EXPECT_EQ(int(color.g), g);
    EXPECT_EQ(int(color.b), b);
    EXPECT_EQ(int(color.a), a);
}
} // namespace

TEST(RichText, ABoldWordGivesAnOpeningAndAClosingChange)
{
    const TextFormatChanges changes = Changes("<b>word</b> more");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].start, 0);
    EXPECT_EQ(changes[0].length, 3);
    EXPECT_EQ(changes[0].flags, 1u);
    // The word fills characters 3 to 6, so the closing tag starts at 7. Its change repeats the
    // bold flag 1 and adds 0x8000, which marks a close.
    EXPECT_EQ(changes[1].start, 7);
    EXPECT_EQ(changes[1].length, 4);
    EXPECT_EQ(changes[1].flags, 0x8001u);
}

TEST(RichText, ColourValues)
{
    // Three or four digits are doubled, so f becomes 255, and a fourth digit is alpha: #ff00 is
    // yellow with alpha 0. Eight digits end in an alpha byte, here 0x80 or 128. A wrong digit
    // count, a digit that is not hexadecimal and an unknown name all give opaque white.
    struct Case
    {
        const char* value;
        int r, g, b, a;
    } const cases[] = {
        {"#f00", 255, 0, 0, 255},     {"#ff000080", 255, 0, 0, 128}, {"#ff00", 255, 255, 0, 0},
        {"#ff000", 255, 255, 255, 255}, {"RED", 255, 0, 0, 255},     {"rouge", 255, 255, 255, 255},
        {"navy", 0, 0, 128, 255},     {"#gg0000", 255, 255, 255, 255},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        ExpectColor(ParseRichTextColor(c.value), c.r, c.g, c.b, c.a);
    }
}

TEST(RichText, TagNamesIgnoreCaseAndQuotedValuesLoseTheirQuotes)
{
    TextFormatChanges changes = Changes("<COLOR='red'>a</COLOR>");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].flags, 4u);
    ExpectColor(changes[0].color, 255, 0, 0, 255);

    // Any equal first and last characters count as quotes.
    changes = Changes("<size=121>a</size>");
    ASSERT_EQ(changes.size(), 2u);
    // The value 121 loses both its 1s and leaves 2. The 20 below keeps its digits because they
    // differ.
    EXPECT_EQ(changes[0].size, 2);
    changes = Changes("<size=20>a</size><size=abc>b</size>");
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0].size, 20);
    // Index 2 is the second opening tag, after the first pair. A size that is no number reads as
    // 0.
    EXPECT_EQ(changes[2].size, 0);
}

TEST(RichText, MisnestedOrStrayTagsSwitchFormattingOff)
{
    // One bad tag drops the changes of the whole text: the fifth case has a complete bold pair and
    // still gives nothing.
    for (const char* text : {"<b><i>a</b></i>", "a <x> b", "<b>a</b><x>", "a</quad>", "<b>open", "b</b>"})
    {
        SCOPED_TRACE(text);
        EXPECT_TRUE(Changes(text).empty());
    }
    // A '<' with "b" at the very end and a name that only starts like a tag are text.
    EXPECT_TRUE(Changes("a<b").empty());
    EXPECT_TRUE(Changes("<bold>a</bold>").empty());
}

TEST(RichText, AQuadReadsItsAttributesAndClosesItself)
{
    const TextFormatChanges changes = Changes("a<quad material=2 x=0.5 y=0 width=0.5 height=1>b");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].flags, 48u);
    EXPECT_EQ(changes[0].material, 2);
    EXPECT_EQ(changes[0].x, 0.5f);
    EXPECT_EQ(changes[0].y, 0.0f);
    EXPECT_EQ(changes[0].width, 0.5f);
    EXPECT_EQ(changes[0].height, 1.0f);
    EXPECT_EQ(changes[0].start, 1);
    // The tag runs from its opening to its closing bracket, 46 characters in all. The closing
    // change has length 0, since no text stands for it.
    EXPECT_EQ(changes[0].length, 46);
    EXPECT_EQ(changes[1].flags, 0x8000u | 48u);
    EXPECT_EQ(changes[1].length, 0);
}

TEST(RichText, AValueRunningToTheEndEndsTheTagOnTheLastCharacter)
{
    const UTF16String text("<color=red");
    TextFormatChanges changes;
    GetRichTextFormatChanges(text.text, text.length, changes);
    EXPECT_TRUE(changes.empty()); // opened, never closed
    int position = 0;
    bool closing = false;
    // The position is passed on from call to call: the tag parse leaves it at the value, and the
    // value read moves it to 10, the text's length.
    EXPECT_EQ(ParseRichTextTag(text.text, text.length, position, closing), 2);
    EXPECT_EQ(ReadRichTextValue(text.text, text.length, position, false), "red");
    EXPECT_EQ(position, text.length);
}

TEST(RichText, TheStackPushesCopiesAndPopsOnClose)
{
    TextFormatStack stack(1);
    TextFormatChange bold;
    bold.flags = kTextFormatBold;
    TextFormatChange size;
    size.flags = kTextFormatSize;
    size.size = 30;
    ApplyTextFormatChange(stack, bold);
    ApplyTextFormatChange(stack, size);
    ASSERT_EQ(stack.size(), 3u);
    // The size entry is still bold because each push starts as a copy of the entry below it and
    // changes only what its flags name.
    EXPECT_EQ(stack.back().style, 1u);
    EXPECT_EQ(stack.back().size, 30);
    // A change left at its defaults acts as a close, whichever format is on top.
    TextFormatChange close;
    ApplyTextFormatChange(stack, close);
    ApplyTextFormatChange(stack, close);
    ApplyTextFormatChange(stack, close); // the user's bottom entry stays
    ASSERT_EQ(stack.size(), 1u);
    EXPECT_EQ(stack.back().style, 0u);
}
