// A material's saved properties in the stream: maps in interned-index order,
// names as strings, texture entries of texture, scale and offset (the
// run-time pivot and angle read back as 0), the first of two equal names
// kept; and the type tree with its version and the vector flags.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Shaders/SavedProperties.h"
#include "Tests/Runtime/Serialize/SerializeTestHelpers.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// The stored layout with the maps as arrays, so a file can name one twice.
struct StoredSheet
{
    MapStoredArray<StoredPropertyName, StoredTexEnv> texEnvs;
    MapStoredArray<StoredPropertyName, float> floats;
    MapStoredArray<StoredPropertyName, StoredColor> colors;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("m_TexEnvs", texEnvs);
        transfer.Transfer("m_Floats", floats);
        transfer.Transfer("m_Colors", colors);
    }
};

const TypeTree* FindNode(const TypeTree& tree, const std::string& name)
{
    if (tree.m_Name == name)
        return &tree;
    for (const TypeTree& child : tree.m_Children)
        if (const TypeTree* found = FindNode(child, name))
            return found;
    return nullptr;
}
} // namespace

TEST(SavedProperties, MapsAreWrittenInInternedOrderAndReadBackWithPlacementReset)
{
    // Interned in this order, so "_ZFirst" sorts before "_ASecond".
    const FastPropertyName first("_ZFirstSaved");
    const FastPropertyName second("_ASecondSaved");
    OvanaPropertySheet sheet;
    sheet.floats[second] = 2.0f;
    sheet.floats[first] = 1.0f;
    sheet.colors[first] = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
    OvanaTexEnv& texture = sheet.texEnvs[second];
    texture.scale = Vector2f(2.0f, 3.0f);
    texture.offset = Vector2f(0.5f, 0.25f);
    texture.pivot[0] = 0.5f;
    texture.rotation = 45.0f;
    texture.texture.SetInstanceID(42);

    ByteVector bytes = WriteToBytes(sheet);
    StoredSheet stored;
    ReadFromBytes(stored, bytes);
    ASSERT_EQ(stored.floats.size(), 2u);
    EXPECT_EQ(stored.floats[0].first.name, "_ZFirstSaved");
    EXPECT_EQ(stored.floats[1].first.name, "_ASecondSaved");

    OvanaPropertySheet back;
    back.floats[FastPropertyName("_Stale")] = 9.0f;
    ReadFromBytes(back, bytes);
    EXPECT_EQ(back.floats.size(), 2u) << "reading starts from empty maps";
    EXPECT_EQ(back.floats[first], 1.0f);
    EXPECT_EQ(back.floats[second], 2.0f);
    EXPECT_EQ(back.colors[first].b, 0.75f);
    const OvanaTexEnv& read = back.texEnvs[second];
    EXPECT_EQ(read.texture.GetInstanceID(), 42);
    EXPECT_EQ(read.scale.x, 2.0f);
    EXPECT_EQ(read.scale.y, 3.0f);
    EXPECT_EQ(read.offset.x, 0.5f);
    EXPECT_EQ(read.offset.y, 0.25f);
    EXPECT_EQ(read.pivot[0], 0.0f);
    EXPECT_EQ(read.rotation, 0.0f);
    EXPECT_EQ(AsStd(WriteToBytes(back)), AsStd(bytes)) << "a round trip keeps every stored byte";
}

TEST(SavedProperties, OfOneNameStoredTwiceTheFirstValueIsKept)
{
    StoredSheet stored;
    stored.floats.push_back(std::make_pair(StoredPropertyName{"_Twice"}, 1.0f));
    stored.floats.push_back(std::make_pair(StoredPropertyName{"_Twice"}, 2.0f));
    ByteVector bytes = WriteToBytes(stored);
    OvanaPropertySheet sheet;
    ReadFromBytes(sheet, bytes);
    ASSERT_EQ(sheet.floats.size(), 1u);
    EXPECT_EQ(sheet.floats.begin()->second, 1.0f);
}

TEST(SavedProperties, TheTypeTreeIsVersionTwoWithVectorFlagsOnScaleAndOffset)
{
    OvanaPropertySheet sheet;
    TypeTree tree;
    TypeTreeTransfer typeTree(tree, 0, nullptr, 0);
    typeTree.TransferRoot(sheet, "OvanaPropertySheet");
    EXPECT_EQ(tree.m_Type, "OvanaPropertySheet");
    EXPECT_EQ(tree.m_Version, 2);
    for (const char* name : {"m_Scale", "m_Offset"})
    {
        const TypeTree* node = FindNode(tree, name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(node->m_Type, "Vector2f");
        EXPECT_NE(node->m_MetaFlag & kVectorValueMetaFlag, 0u) << name;
    }
    const TypeTree* texture = FindNode(tree, "m_Texture");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->m_Type, "PPtr<Texture>");
    const TypeTree* key = FindNode(tree, "first");
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->m_Type, "FastPropertyName");
}

// A damaged map count (too large for the rest of the range, or negative)
// gives the reader's corrupted-file message and an empty map, never a
// container sized by it; names no one interned before read as new names.
TEST(SavedProperties, DamagedMapCountsReadAsCorruptedAndUnknownNamesAreInterned)
{
    const struct
    {
        size_t countOffset; // the map's count, the maps before it empty
        uint32_t count;
    } cases[] = {
        {0, 0x7FFFFFFFu}, // m_TexEnvs
        {4, 0x10000000u}, // m_Floats
        {8, 0xFFFFFFFFu}, // m_Colors, negative
    };
    for (const auto& damage : cases)
    {
        StoredSheet stored;
        if (damage.countOffset == 0)
            stored.texEnvs.push_back(std::make_pair(StoredPropertyName{"_NeverInternedTex"}, StoredTexEnv()));
        else if (damage.countOffset == 4)
            stored.floats.push_back(std::make_pair(StoredPropertyName{"_NeverInternedFloat"}, 1.0f));
        else
            stored.colors.push_back(std::make_pair(StoredPropertyName{"_NeverInternedColor"}, StoredColor()));
        ByteVector bytes = WriteToBytes(stored);
        OvanaPropertySheet intact;
        ReadFromBytes(intact, bytes);
        EXPECT_EQ(intact.texEnvs.size() + intact.floats.size() + intact.colors.size(), 1u) << damage.countOffset;
        std::string name;
        if (!intact.texEnvs.empty())
            name = intact.texEnvs.begin()->first.GetName();
        else if (!intact.floats.empty())
            name = intact.floats.begin()->first.GetName();
        else if (!intact.colors.empty())
            name = intact.colors.begin()->first.GetName();
        EXPECT_EQ(name.rfind("_NeverInterned", 0), 0u) << damage.countOffset;

        std::memcpy(&bytes[damage.countOffset], &damage.count, sizeof(damage.count));
        LogCapture log;
        OvanaPropertySheet sheet;
        ReadFromBytes(sheet, bytes);
        EXPECT_TRUE(sheet.texEnvs.empty() && sheet.floats.empty() && sheet.colors.empty()) << damage.countOffset;
        bool corrupted = false;
        for (const CapturedLog& message : log.Messages())
            corrupted = corrupted || message.message.find("corrupted") != std::string::npos;
        EXPECT_TRUE(corrupted) << damage.countOffset;
    }
}
