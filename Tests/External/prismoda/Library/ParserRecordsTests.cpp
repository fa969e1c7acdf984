// The records the parser fills: the error list, tag IDs, channel checks and
// the graphics API test of sub-programs.
#include <gtest/gtest.h>

#include "External/prismoda/Library/ParserChannelAssigns.h"
#include "External/prismoda/Library/RunParser.h"
#include "External/prismoda/Library/ShaderErrors.h"
#include "External/prismoda/Library/TagIDs.h"

using Prismoda::ShaderErrors;

TEST(PrismodaShaderErrors, OrderedByLineThenTextWithoutRepeats)
{
    ShaderErrors errors;
    errors.AddShaderError("b", 3, true);
    errors.AddShaderError("a", 3, false);
    errors.AddShaderError("no line", -1, false);
    errors.AddShaderError("b", 3, false); // same line and text: nothing added, even as an error
    errors.AddShaderError("first", 0, true);
    std::vector<std::string> order;
    for (const Prismoda::ShaderError& error : errors.GetErrors())
        order.push_back(std::to_string(error.line) + error.message + (error.warning ? "w" : "e"));
    EXPECT_EQ(order, (std::vector<std::string>{"-1no linee", "0firstw", "3ae", "3bw"}));
    EXPECT_TRUE(errors.HasErrors());
    errors.Clear();
    // HasErrors was true before Clear, so a false answer now shows that Clear resets it and that a
    // warning alone does not set it.
    errors.AddShaderError("only a warning", 1, true);
    EXPECT_FALSE(errors.HasErrors());
}

// Names are interned for the whole process, so the test uses spellings that other tests are
// unlikely to have registered.
TEST(PrismodaTagIDs, CaseInsensitiveWithTheFirstSpelling)
{
    const int id = TagNameToID("LightModeForTagTest");
    EXPECT_EQ(TagNameToID("LIGHTMODEFORTAGTEST"), id);
    EXPECT_EQ(TagNameToID("lightmodefortagtest"), id);
    EXPECT_STREQ(TagIDToName(id), "LightModeForTagTest");
    EXPECT_NE(TagNameToID("AnotherTagForTagTest"), id);
    // New names take consecutive IDs. AnotherTagForTagTest already got its ID in the check above,
    // so the order in which the two arguments are evaluated here does not matter.
    EXPECT_EQ(TagNameToID("YetAnotherTagForTagTest"), TagNameToID("AnotherTagForTagTest") + 1);
    // IDs outside the table, too large or negative, give a placeholder text and not a null
    // pointer.
    EXPECT_STREQ(TagIDToName(1 << 30), "<unknown tag>");
    EXPECT_STREQ(TagIDToName(-1), "<unknown tag>");
}

TEST(PrismodaChannels, BindingChecksAndNames)
{
    struct Case
    {
        // A source of -1 is also what the name lookup returns for an unknown channel. It is
        // accepted for target 28 but refused for target 1.
        int source, target;
        bool valid;
    };
    const Case cases[] = {{0, 1, true},  {1, 3, true},  {2, 2, true},  {3, 4, true},  {4, 12, true}, {5, 5, true},
                          {2, 5, false}, {0, 3, false}, {3, 13, true}, {-1, 28, true}, {-1, 1, false}, {5, 29, false},
                          {3, 3, false}};
    for (const Case& c : cases)
    {
        ShaderErrors errors;
        EXPECT_EQ(Prismoda::CheckChannelBinding(c.source, c.target, errors), c.valid) << c.source << " " << c.target;
        // A refused pair adds exactly one record, and a valid one adds none.
        EXPECT_EQ(errors.GetErrors().size(), c.valid ? 0u : 1u);
        if (!c.valid)
        {
            EXPECT_EQ(errors.GetErrors().begin()->message, "Invalid channel binding (" + std::to_string(c.source) +
                                                               " to " + std::to_string(c.target) + ")");
        }
    }
    EXPECT_EQ(Prismoda::ShaderChannelFromName("texCoord1"), 4);
    EXPECT_EQ(Prismoda::ShaderChannelFromName("Tangent"), 5);
    EXPECT_EQ(Prismoda::ShaderChannelFromName("TEXCOORD2"), -1);
    EXPECT_EQ(Prismoda::ShaderChannelFromName(""), -1);
}

TEST(PrismodaChannels, UncheckedBindsAndMerges)
{
    ShaderErrors errors;
    Prismoda::ParserChannelAssigns table;
    table.Bind(2, 5, false, errors); // a sub-program's own binding goes unchecked
    table.Bind(-1, 13, false, errors);
    EXPECT_TRUE(errors.GetErrors().empty());
    EXPECT_EQ(table.slots[5], 2);
    EXPECT_EQ(table.targetMask, (1u << 5) | (1u << 13));
    // The source -1 has no bit of its own, so only source 2 shows in this mask although two
    // targets are bound.
    EXPECT_EQ(table.sourceMask, 1u << 2);
    Prismoda::ParserChannelAssigns other;
    other.Bind(0, 1, true, errors);
    // Merging adds target 5 and keeps the binding of target 1, but the pair -1 to 13 does not come
    // across: the mask ends as bits 1 and 5.
    other.Merge(table);
    EXPECT_EQ(other.slots[1], 0);
    EXPECT_EQ(other.slots[5], 2);
    EXPECT_EQ(other.targetMask, (1u << 1) | (1u << 5));
}

// For code 8 the string must contain "gles" followed by a space: "d3d9 gles " is kept, while
// "gles" and "glesdesktop " are skipped. Codes 7 and 10 accept "glesdesktop ". A sub-program
// without a string is kept.
TEST(PrismodaApiSelection, WhichSubProgramsAreSkipped)
{
    struct Case
    {
        int apiCode;
        const char* apiString;
        bool skipped;
    };
    const Case cases[] = {
        {8, "d3d9 gles ", false}, {8, "glesdesktop ", true}, {8, nullptr, false}, {8, "gles", true},
        {7, "glesdesktop ", false}, {4, "anything", false}, {5, "opengl", true},  {5, nullptr, false},
        {0, "opengl", false},     {1, "opengl", true},      {10, "glesdesktop ", false}, {11, "x", false},
        {2, "d3d11", false},      {6, "xbox360 ", false},   {9, "flash", false}, {3, "ps3", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Prismoda::IsSubProgramForOtherAPI(c.apiCode, c.apiString), c.skipped)
            << c.apiCode << " " << (c.apiString ? c.apiString : "(none)");
}
