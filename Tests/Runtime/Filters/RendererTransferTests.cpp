// The serialized form of a renderer.
#include "FiltersTestEnvironment.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
using RendererTransfer = FiltersFixture;
}

// Writes one renderer to bytes, checks the layout, then reads the bytes into another renderer and
// compares the fields.
TEST_F(RendererTransfer, TheFieldsTravelInOrderWithTheBytesBackToBack)
{
    TestBoxRenderer& source = MakeRenderer("R");
    Material& material = MakeBuiltinMaterial("Stone");
    Transform& anchor = TransformOf(MakeRenderer("Anchor"));
    source.SetCastShadows(false);
    source.SetLightmapIndexInt(7);
    source.SetLightmapTilingOffset(Vector4f(2.0f, 2.0f, 0.5f, 0.25f));
    // The count comes first because SetMaterial refuses an index outside the list, and slot 1
    // would not exist yet.
    source.SetMaterialCount(2);
    source.SetMaterial(PPtr<Material>(&material), 1);
    const uint32_t subsets[] = {3, 4};
    source.SetSubsetIndices(subsets, 2);
    source.SetUseLightProbes(true);
    source.SetLightProbeAnchor(PPtr<Transform>(&anchor));

    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(source, bytes));
    // game object 8, four bytes, tiling 16, materials 4 + 2 x 8, subsets 4 + 2 x 4,
    // batch root 8, light probes 1 + 3 padding, anchor 8.
    EXPECT_EQ(bytes.size(), 8u + 4u + 16u + 20u + 12u + 8u + 4u + 8u);
    // The game object pointer fills bytes 0 to 7. The four single bytes that follow are enabled,
    // cast shadows, receive shadows and the lightmap index, with no padding between them.
    EXPECT_EQ(bytes[8], 1u);
    EXPECT_EQ(bytes[9], 0u);
    EXPECT_EQ(bytes[10], 1u);
    EXPECT_EQ(bytes[11], 7u);

    TestBoxRenderer& read = MakeRenderer("Read");
    // Starting with six slots shows that reading replaces the list: it must end with two slots and
    // a capacity of exactly 2.
    read.SetMaterialCount(6);
    ASSERT_TRUE(ReadObjectFromVector(read, bytes));
    EXPECT_FALSE(read.GetCastShadows());
    EXPECT_EQ(read.GetLightmapIndex(), 7);
    EXPECT_EQ(read.GetLightmapTilingOffset(), Vector4f(2.0f, 2.0f, 0.5f, 0.25f));
    ASSERT_EQ(read.GetMaterialCount(), 2);
    EXPECT_EQ(read.GetMaterials().capacity(), 2u);
    EXPECT_EQ(read.GetMaterialPPtr(1).Resolve(), &material);
    EXPECT_EQ(read.GetSubsetIndex(1), 4);
    EXPECT_TRUE(read.GetUseLightProbes());
    EXPECT_EQ(read.GetLightProbeAnchor().Resolve(), &anchor);
}

// The names and their order are part of the stored form, so renaming or moving a field in the
// transfer code shows up here.
TEST_F(RendererTransfer, TheTypeTreeNamesTheFields)
{
    TestBoxRenderer& source = MakeRenderer("R");
    TypeTree tree;
    BuildTypeTreeForObject(source, tree);
    std::vector<std::string> names;
    // Joins name and type so that one comparison covers both, along with the order of the fields.
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name + ":" + child.m_Type);
    EXPECT_EQ(names, std::vector<std::string>({"m_GameObject:PPtr<GameObject>", "m_Enabled:bool", "m_CastShadows:bool",
                                               "m_ReceiveShadows:bool", "m_LightmapIndex:UInt8",
                                               "m_LightmapTilingOffset:Vector4f", "m_Materials:vector",
                                               "m_SubsetIndices:vector", "m_StaticBatchRoot:PPtr<Transform>",
                                               "m_UseLightProbes:bool", "m_LightProbeAnchor:PPtr<Transform>"}));
    // A vector's elements are reached through its Array node and that node's data child, so the
    // path has three parts.
    const TypeTree* element = TypeTree::FindByPath(tree, "m_Materials.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->m_Type, "PPtr<Material>");
    // Tests the lowest bit of the flags by itself; the other bits may have any value.
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_Enabled")->m_MetaFlag & 1u, 1u);
    EXPECT_EQ(TypeTree::FindByPath(tree, "m_SubsetIndices.Array.data")->m_Type, "UInt32");
}
