/*
 * Checks what a text asset stores when it is given bytes that are not valid UTF-8, and how those
 * bytes are serialised. One binary string goes through the different setters to show which of them
 * filter it. Stored strings are then written, compared with a layout spelled out by hand, read
 * into a second asset and written again.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Tests/Runtime/Serialize/SerializeTestHelpers.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// Not UTF-8: a lone continuation byte and a truncated sequence around ASCII.
const std::string kBinary("A\x80" "B\xC3" "C\x7F\xFF", 7);
}

// Of the seven bytes in kBinary the filtering setters keep A, B and C. 0x7F goes too, although it
// is ASCII. Valid multibyte text comes through SetText whole, so the filter is not simply a cut of
// all high bytes.
TEST(TextAsset, SetTextOfInvalidUTF8KeepsOnlyBytesBelow0x7F)
{
    ScopedObject object(kTextAssetClassID);
    TextAsset& asset = object.as<TextAsset>();
    struct Case
    {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(TextAsset&, const std::string&);
        std::string expected;
    };
    const Case cases[] = {
        {"SetText", [](TextAsset& a, const std::string& t) { a.SetText(t); }, "ABC"},
        {"SetScript without keep", [](TextAsset& a, const std::string& t) { a.SetScript(t, false); }, "ABC"},
        {"SetScript with keep", [](TextAsset& a, const std::string& t) { a.SetScript(t, true); }, kBinary},
        {"SetScriptText", [](TextAsset& a, const std::string& t) { a.SetScriptText(t); }, kBinary},
    };
    // The asset is shared by the cases, so a setter must also replace what the one before it
    // stored.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.set(asset, kBinary);
        EXPECT_EQ(asset.GetScript(), c.expected);
    }
    asset.SetText("caf\xC3\xA9");
    EXPECT_EQ(asset.GetScript(), "caf\xC3\xA9");
    asset.SetText("");
    EXPECT_EQ(asset.GetScript(), "");
    EXPECT_EQ(asset.GetScriptClassName(), "");
}

TEST(TextAsset, TransferCountsPadsAndKeepsStoredBytes)
{
    struct Case
    {
        std::string text;
        std::vector<uint8_t> scriptField;
    };
    // The field is a four-byte little-endian count, the bytes, then zeros up to a multiple of
    // four: "hello" takes 4 + 5 + 3 = 12 bytes, and an empty string just its count.
    const Case cases[] = {
        {"", {0, 0, 0, 0}},
        {"hello", {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0, 0, 0}},
        {kBinary, {7, 0, 0, 0, 'A', 0x80, 'B', 0xC3, 'C', 0x7F, 0xFF, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ScopedObject object(kTextAssetClassID);
        TextAsset& asset = object.as<TextAsset>();
        asset.SetName("t");
        asset.SetScriptText(c.text);
        std::vector<uint8_t> expected = {1, 0, 0, 0, 't', 0, 0, 0};
        expected.insert(expected.end(), c.scriptField.begin(), c.scriptField.end());
        expected.insert(expected.end(), {0, 0, 0, 0}); // m_PathName
        ByteVector bytes = WriteToBytes(asset);
        EXPECT_EQ(AsStd(bytes), expected);

        ScopedObject copy(kTextAssetClassID);
        ReadFromBytes(copy.as<TextAsset>(), bytes);
        EXPECT_EQ(copy.as<TextAsset>().GetScript(), c.text);
        // Writing the copy again also covers the name, which GetScript does not show.
        EXPECT_EQ(AsStd(WriteToBytes(copy.as<TextAsset>())), expected);
    }
}
