// The material list, owned instances, subset indices and the lightmap index.
#include "FiltersTestEnvironment.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Runtime/Allocator/MemoryMacros.h"

namespace
{
using RendererMaterials = FiltersFixture;
}

// GetMaterial both reads and fills: an index past the end lengthens the list, and the requested
// slot receives a copy of the built-in default material.
TEST_F(RendererMaterials, GettingPastTheEndGrowsTheListWithAnInstanceOfTheDefault)
{
    MakeBuiltinMaterial("Default-Diffuse.mat");
    RegisterBuiltins();
    Material& shared = MakeBuiltinMaterial("Stone");
    TestBoxRenderer& renderer = MakeRenderer("R");
    ASSERT_EQ(renderer.GetMaterialCount(), 1);
    renderer.SetMaterial(PPtr<Material>(&shared), 0);

    // The list has one slot, so asking for index 2 makes it three long. Slot 0 keeps the shared
    // material, slot 1 stays empty and slot 2 gets the instance.
    Material* instance = renderer.GetMaterial(2);
    ASSERT_NE(instance, nullptr);
    ASSERT_EQ(renderer.GetMaterialCount(), 3);
    // The list grows to exactly the size needed, with no spare capacity.
    EXPECT_EQ(renderer.GetMaterials().capacity(), 3u);
    EXPECT_EQ(renderer.GetMaterialPPtr(0).Resolve(), &shared);
    // GetMaterialPPtr reports the slot as it is, so the gap still shows instance ID 0, whereas
    // GetMaterial would fill it.
    EXPECT_EQ(renderer.GetMaterialPPtr(1).GetInstanceID(), 0);
    EXPECT_EQ(renderer.GetMaterialPPtr(2).Resolve(), instance);
    EXPECT_STREQ(instance->GetName(), "Default-Diffuse.mat (Instance)");
    // The owner ID ties the copy to this renderer, while a shared material keeps 0. That
    // difference separates a material that may be returned directly from one that must be copied
    // first.
    EXPECT_EQ(instance->GetOwnerInstanceID(), renderer.GetInstanceID());
    EXPECT_EQ(shared.GetOwnerInstanceID(), 0);

    // An owned instance comes back as it is.
    EXPECT_EQ(renderer.GetMaterial(2), instance);
    EXPECT_EQ(renderer.GetMaterialCount(), 3);
}

TEST_F(RendererMaterials, ASharedMaterialIsCopiedOnceIntoItsSlot)
{
    Material& shared = MakeBuiltinMaterial("Stone");
    TestBoxRenderer& renderer = MakeRenderer("R");
    renderer.SetSharedMaterial(PPtr<Material>(&shared));
    EXPECT_EQ(renderer.GetSharedMaterial(), &shared);

    std::vector<Material*> instances;
    // The copy is written back into the slot, so from here on GetSharedMaterial returns the
    // instance and no longer the material that was set.
    renderer.GetInstantiatedMaterials(instances);
    ASSERT_EQ(instances.size(), 1u);
    EXPECT_NE(instances[0], &shared);
    EXPECT_STREQ(instances[0]->GetName(), "Stone (Instance)");
    EXPECT_EQ(renderer.GetSharedMaterial(), instances[0]);
    renderer.GetInstantiatedMaterials(instances);
    EXPECT_EQ(renderer.GetSharedMaterial(), instances[0]);
}

// RegisterBuiltins is not called here, so there is no registered default to copy. The caller still
// gets a usable material under the default's name rather than null.
TEST_F(RendererMaterials, WithoutBuiltinResourcesTheInstanceStillStandsForTheDefault)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    Material* instance = renderer.GetMaterial(0);
    ASSERT_NE(instance, nullptr);
    EXPECT_STREQ(instance->GetName(), "Default-Diffuse.mat (Instance)");
}

TEST_F(RendererMaterials, GrowingABatchedRendererGivesNewSubsetsTheirOwnIndex)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    const uint32_t subsets[] = {5};
    // Giving the renderer subset indices makes it part of a static batch, which changes how
    // SetMaterialCount treats the subset list.
    renderer.SetSubsetIndices(subsets, 1);
    // An added slot takes its own position as its subset: {5} grown to three becomes {5, 1, 2},
    // with the existing 5 kept.
    renderer.SetMaterialCount(3);
    EXPECT_EQ(std::vector<uint32_t>(renderer.GetSubsetIndices().begin(), renderer.GetSubsetIndices().end()),
              std::vector<uint32_t>({5, 1, 2}));
    EXPECT_EQ(renderer.GetSubsetIndices().capacity(), 3u);
    EXPECT_EQ(renderer.GetSubsetIndex(0), 5);
    EXPECT_EQ(renderer.GetSubsetIndex(2), 2);

    // Shrinking cuts the subsets along with the materials and gives the spare capacity back.
    renderer.SetMaterialCount(1);
    EXPECT_EQ(renderer.GetSubsetIndices().size(), 1u);
    EXPECT_EQ(renderer.GetMaterials().capacity(), 1u);

    renderer.ClearSubsetIndices();
    EXPECT_FALSE(renderer.IsPartOfStaticBatch());
    // Without a subset list the index maps to itself, even for 4, which lies beyond the single
    // material slot.
    EXPECT_EQ(renderer.GetSubsetIndex(4), 4);
    // Unbatched renderers keep no subsets when the count changes.
    renderer.SetMaterialCount(2);
    EXPECT_TRUE(renderer.GetSubsetIndices().empty());
}

TEST_F(RendererMaterials, ResetWithContextLeavesOneSlot)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    renderer.SetMaterialCount(4);
    renderer.ResetWithContext();
    EXPECT_EQ(renderer.GetMaterialCount(), 1);
}

// Setting a slot past the end is refused, unlike getting one, which grows the list. A negative
// index is refused in both the logged and the returned result.
TEST_F(RendererMaterials, IndicesOutsideTheListAreRefusedWithoutHarm)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    LogCapture log;
    renderer.SetMaterial(PPtr<Material>(), 3);
    EXPECT_EQ(renderer.GetMaterial(-1), nullptr);
    // One message comes from setting slot 3 of a one-slot list and one from getting slot -1.
    EXPECT_EQ(log.Count("Material index"), 2);
    EXPECT_EQ(renderer.GetMaterialCount(), 1);
    EXPECT_EQ(renderer.GetMaterialPPtr(7).GetInstanceID(), 0);
}

// The index is kept in one byte with 255 meaning no lightmap. Values that do not fit are logged
// and stored as 255 instead of being cut down to their low byte: 300 would otherwise become 44.
TEST_F(RendererMaterials, TheLightmapIndexKeepsOnlyByteValues)
{
    struct Case
    {
        int index;
        int stored;
        bool logged;
        bool lightmapped;
        bool lightmappedForRendering;
    };
    const Case cases[] = {
        {-1, 255, false, false, false},    {0, 0, false, true, true},      {253, 253, false, true, true},
        {254, 254, false, true, false},    {255, 255, false, false, false}, {256, 255, true, false, false},
        {300, 255, true, false, false},    {-2, 255, true, false, false},   {-5, 255, true, false, false},
        {100000, 255, true, false, false},
    };
    TestBoxRenderer& renderer = MakeRenderer("R");
    for (const Case& c : cases)
    {
        // A new capture for each case keeps a message logged by an earlier index from counting for
        // this one.
        LogCapture log;
        renderer.SetLightmapIndexInt(c.index);
        EXPECT_EQ(renderer.GetLightmapIndex(), c.stored) << c.index;
        // The int form turns the stored 255 back into -1, so -1 goes in and comes out unchanged.
        EXPECT_EQ(renderer.GetLightmapIndexInt(), c.stored == 255 ? -1 : c.stored) << c.index;
        // -1 and 255 are accepted quietly, while 256 and -2 end at the same stored value with a
        // message.
        EXPECT_EQ(log.Contains("Lightmap index must be less than 256"), c.logged) << c.index;
        EXPECT_EQ(renderer.IsLightmapped(), c.lightmapped) << c.index;
        // 254 is where the two questions differ: it counts as lightmapped but not for rendering,
        // while 253 counts as both.
        EXPECT_EQ(renderer.IsLightmappedForRendering(), c.lightmappedForRendering) << c.index;
    }
}

namespace
{
// Records what a draw's custom properties set on the material.
class RecordingPropertyTarget : public CustomPropertyTarget
{
public:
    void SetColor(int name, const float rgba[4]) override
    {
        // The first and last components are enough to show which range was read. std::to_string
        // writes six decimals, which gives the "3.000000" expected below.
        calls.push_back("color " + std::to_string(name) + " " + std::to_string(rgba[0]) + " " + std::to_string(rgba[3]));
    }
    void SetFloat(int name, float value) override
    {
        calls.push_back("float " + std::to_string(name) + " " + std::to_string(value));
    }
    void SetMatrix(int name, const float m[16]) override
    {
        calls.push_back("matrix " + std::to_string(name) + " " + std::to_string(m[0]) + " " + std::to_string(m[15]));
    }
    std::vector<std::string> calls;
};
}

TEST_F(RendererMaterials, CustomPropertiesReachTheMaterialOnlyForTheSubShadersNames)
{
    TestBoxRenderer& renderer = MakeRenderer("R");
    RecordingPropertyTarget target;
    const int names[] = {1, 2, 3, 4, 5};
    EXPECT_FALSE(renderer.ApplyCustomProperties(target, names, 5)) << "no custom properties";

    // The object is allocated under the renderer's memory label and handed over through
    // SetCustomProperties; the test does not free it.
    CustomProperties* properties = OVANA_NEW(CustomProperties, kMemRenderer);
    // Each value equals its own position, so a recorded number shows directly which offset was
    // read.
    for (int i = 0; i < 16; ++i)
        properties->values.push_back(static_cast<float>(i));
    // An entry holds a name, a kind, a size and an offset into the values. The one for name 5
    // needs positions 14 to 17, but the values end at 15.
    properties->entries = {
        {1, kCustomPropertyVector, 4, 0},  // colour 0..3
        {2, kCustomPropertyVector, 1, 4},  // float 4
        {3, kCustomPropertyMatrix, 4, 0},  // matrix 0..15
        {4, kCustomPropertyVector, 2, 0},  // two components: no such shape
        {5, kCustomPropertyVector, 4, 14}, // past the values
        {9, kCustomPropertyVector, 1, 0},  // not a name of the sub-shader
    };
    renderer.SetCustomProperties(properties);
    // The result tells whether the renderer has custom properties, not whether one was applied: no
    // names still gives true, while the call before they were set gave false.
    EXPECT_TRUE(renderer.ApplyCustomProperties(target, names, 0)) << "empty name list";
    EXPECT_TRUE(target.calls.empty());
    EXPECT_TRUE(renderer.ApplyCustomProperties(target, names, 5));
    // Names 4, 5 and 9 leave no trace, and one unusable entry does not stop the others from being
    // applied.
    EXPECT_EQ(target.calls, std::vector<std::string>({"color 1 0.000000 3.000000", "float 2 4.000000",
                                                      "matrix 3 0.000000 15.000000"}));
}

TEST(Vector4fNotEqualTest, AnyDifferentComponentCounts)
{
    const Vector4f a(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_FALSE(Vector4fNotEqual(a, a));
    for (int i = 0; i < 4; ++i)
    {
        // Starting again from a copy of a means that exactly one component differs in each round,
        // so a comparison that missed a component would be caught.
        Vector4f b = a;
        b[i] += 0.5f;
        EXPECT_TRUE(Vector4fNotEqual(a, b)) << i;
    }
}
