/*
 * Pins down the edge behaviour of the text helpers: formatting, number parsing, case, prefixes,
 * replacement, splitting and hex decoding. Most inputs sit at a limit, such as an empty string, a
 * missing number or a match at the very end. Each test stands alone, with tables where several
 * inputs go through the same call.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Utilities/TextUtilities.h"

namespace
{
TEST(TextUtilities, FormatCutsAtTheBufferSize)
{
    EXPECT_EQ(Format("%s-%d-%.2f", "a", 7, 1.5), "a-7-1.50");
    // The text has to be longer than the format buffer for the cut to show. The result is one
    // character short of kFormatBufferSize, since the terminator takes the last place.
    const std::string longText(20000, 'x');
    EXPECT_EQ(Format("%s", longText.c_str()).size(), kFormatBufferSize - 1);
    EXPECT_EQ(IntToText(-42), "-42");
}

struct IntCase
{
    const char* text;
    int value;
};

TEST(TextUtilities, StringToIntReadsLeadingDigits)
{
    const IntCase cases[] = {{"  42abc", 42}, {"-17", -17}, {"+5", 5}, {"abc", 0}, {"", 0}};
    for (const IntCase& c : cases)
        EXPECT_EQ(StringToInt(c.text), c.value) << '"' << c.text << '"';
}

struct FloatCase
{
    const char* text;
    float value;
    int consumed;
};

TEST(TextUtilities, ParseSimpleFloatStopsAtTheFirstForeignCharacter)
{
    // The count includes sign and point: "-1.25x" uses 5 characters and stops at the x. The values
    // are exact in binary, so plain equality holds.
    const FloatCase cases[] = {
        {"-1.25x", -1.25f, 5},
        {"7.", 7.0f, 2},
        {"+3", 3.0f, 2},
        {"0.5e3", 0.5f, 3}, // no exponent
        {"x", 0.0f, 0},
        {"12.0625", 12.0625f, 7},
    };
    for (const FloatCase& c : cases)
    {
        // Starting from -1 makes the "x" row fail if the parser does not store its 0.
        int consumed = -1;
        EXPECT_EQ(ParseSimpleFloat(c.text, &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
    EXPECT_EQ(ParseSimpleFloat("2.5", nullptr), 2.5f);
}

TEST(TextUtilities, CaseHandlingIsAsciiOnly)
{
    EXPECT_EQ(StrICmp("MainData", "maindata"), 0);
    EXPECT_LT(StrICmp("a", "b"), 0);
    EXPECT_GT(StrICmp("b", "A"), 0);
    EXPECT_LT(StrICmp("ab", "abc"), 0);
    EXPECT_NE(StrICmp("\xC4", "\xE4"), 0); // bytes above ASCII are left alone
    EXPECT_EQ(ToLower('Q'), 'q');
    EXPECT_EQ(ToUpper('q'), 'Q');
    EXPECT_EQ(ToUpper('1'), '1');
}

TEST(TextUtilities, PrefixAndSuffixTests)
{
    EXPECT_TRUE(BeginsWith("sharedassets0.assets", "sharedassets"));
    EXPECT_FALSE(BeginsWith("sh", "shared"));
    EXPECT_TRUE(BeginsWith("x", ""));
    EXPECT_TRUE(EndsWith("level1.assets", ".assets"));
    EXPECT_FALSE(EndsWith("s", ".assets"));
    EXPECT_FALSE(EndsWith("level1.asset", ".assets"));
}

struct ReplaceCase
{
    const char* text;
    const char* find;
    const char* replacement;
    std::size_t start;
    const char* result;
};

TEST(TextUtilities, ReplaceAllDoesNotRescanReplacements)
{
    // In "aaaa" two separate matches each become "a", giving "aa"; scanning the output again would
    // shrink it to "a". With "." to ".." a rescan would never end. A start of 2 leaves the first
    // "xy" alone.
    const ReplaceCase cases[] = {
        {"aaaa", "aa", "a", 0, "aa"},
        {"a.b.c", ".", "..", 0, "a..b..c"},
        {"xyxy", "xy", "z", 2, "xyz"},
        {"abc", "", "q", 0, "abc"},
        {"abc", "d", "q", 0, "abc"},
    };
    for (const ReplaceCase& c : cases)
    {
        std::string text = c.text;
        ReplaceAll(text, c.find, c.replacement, c.start);
        EXPECT_EQ(text, c.result) << c.text;
    }
    EXPECT_EQ(Concatenate("ab", "cd"), "abcd");
}

TEST(TextUtilities, SplitLeavesOutEmptyPieces)
{
    const char text[] = "a//b/c/";
    EXPECT_EQ(Split(text, std::strlen(text), '/'), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Split("/x", 2, '/'), std::vector<std::string>{"x"});
    EXPECT_TRUE(Split("", 0, '/').empty());
    EXPECT_EQ(Split("abc/def", 3, '/'), std::vector<std::string>{"abc"}); // only the given length
}

TEST(TextUtilities, DecodeHexBytesTakesTheHighNibbleFirst)
{
    std::uint8_t bytes[4] = {};
    // The count is in bytes, so 4 reads eight digits.
    DecodeHexBytes("00ff7a19", 4, bytes);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0xff);
    EXPECT_EQ(bytes[2], 0x7a);
    EXPECT_EQ(bytes[3], 0x19);
}
} // namespace
