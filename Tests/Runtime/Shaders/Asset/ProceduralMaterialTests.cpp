// The procedural material record: its defaults, the flags of a copy, what a
// read keeps and clears, and when its texture references are resolved (not
// in finishing mode 2; threaded, only procedural textures). A renderer's
// copy of one is a procedural material too.
#include <gtest/gtest.h>

#include <cfloat>

#include "Runtime/Shaders/ProceduralMaterial.h"
#include "Tests/Runtime/Serialize/SerializeTestHelpers.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
// Owns one procedural material, either made from code with the given finishing mode or handed over
// by a call such as Clone, and destroys it through the object model instead of with delete. Keep
// one holder per material, since each destroys its pointer.
struct ScopedProcedural
{
    explicit ScopedProcedural(int mode = 4) : material(ProceduralMaterial::CreateFromCode(mode)) {}
    explicit ScopedProcedural(ProceduralMaterial* made) : material(made) {}
    ~ScopedProcedural() { DestroyEngineObject(material); }
    ProceduralMaterial* operator->() const { return material; }
    ProceduralMaterial* material;
};

// A stand-in of the generated texture class (registered by the test binary).
void AddTextureReference(ProceduralMaterial& material, int32_t instanceID)
{
    // Adds only the reference. The resolved list is filled later, when the material finishes
    // loading or is cloned.
    material.GetTextureReferences().push_back(ForeignClassPPtr<ProceduralTextureClassTag>(instanceID));
}
} // namespace

// The numbers are part of the saved record's contract, so they are spelled out here instead of
// being read from constants.
TEST(ProceduralMaterial, StartsWithTheRecordsDefaults)
{
    ScopedProcedural material;
    EXPECT_EQ(material->GetClassIDVirtual(), 185);
    EXPECT_NE(material->GetInstanceID(), 0);
    EXPECT_EQ(material->GetWidth(), 9);
    EXPECT_EQ(material->GetHeight(), 9);
    EXPECT_EQ(material->GetAnimationUpdateRate(), 42);
    EXPECT_EQ(material->GetLoadingBehavior(), 1);
    EXPECT_EQ(material->GetFlags(), 0x800u) << "finished from code with no textures";
    EXPECT_EQ(ClassIDToRTTI(185), nullptr) << "never in the class table";

    const SubstanceInput input;
    EXPECT_EQ(input.type, 1);
    // The lower bound is -FLT_MAX, not FLT_MIN, which is the smallest positive normal float.
    EXPECT_EQ(input.minimum, -FLT_MAX);
    EXPECT_EQ(input.maximum, FLT_MAX);
    EXPECT_EQ(input.flags, 8u);
}

TEST(ProceduralMaterial, ACopyTakesTheRecordWithItsOwnFlags)
{
    ScopedObject generated(kProceduralTextureClassID);
    ASSERT_NE(generated.get(), nullptr);
    struct Case
    {
        uint32_t flags;
        bool textures;
        uint32_t expected;
    };
    // The expected value is (flags & ~0x20) | 0x88, plus 0x800 when there are no textures. 0xFF
    // loses 0x20 and becomes 0xDF, which already contains 0x88; 0 becomes 0x88, or 0x888 without
    // textures.
    const Case cases[] = {{0xFF, true, 0xDF}, {0, true, 0x88}, {0, false, 0x888}};
    for (const Case& c : cases)
    {
        ScopedProcedural source;
        if (c.textures)
            AddTextureReference(*source.material, generated.get()->GetInstanceID());
        source->GetInputs().resize(2);
        source->SetLoadingBehavior(3);
        // Set last and explicitly, because creation from code has already put 0x800 into the
        // flags.
        source->SetFlags(c.flags);
        ScopedProcedural copy(ProceduralMaterial::Clone(*source.material));
        EXPECT_EQ(copy->GetFlags(), c.expected) << std::hex << c.flags;
        EXPECT_EQ(copy->GetInputs().size(), 2u);
        EXPECT_EQ(copy->GetLoadingBehavior(), 3);
        EXPECT_EQ(copy->GetTextureReferences().size(), c.textures ? 1u : 0u);
        if (c.textures)
            EXPECT_EQ(copy->GetResolvedTextures().at(0), generated.get()) << "resolved by the copy";
    }
}

TEST(ProceduralMaterial, AReadClearsTheFirstFlagAndTheInputsReserved)
{
    ScopedProcedural written;
    written->SetFlags(1);
    written->SetLoadingBehavior(2);
    SubstanceInput input;
    input.name = "tint";
    input.group = "g";
    input.flags = 0xF;
    // Given out of order; the set sorts its values, so they are compared as 3, 7 after the read.
    input.alteredTexturesUID = {7, 3};
    input.enumValues.push_back(SubstanceEnumItem{5, "five"});
    input.value.scalar[2] = 0.5f;
    written->GetInputs().push_back(input);
    ByteVector bytes = WriteToBytes(*written.material);

    ScopedProcedural read;
    // The read must consume exactly the bytes written. A field missing on one side would show here
    // before any value is compared.
    EXPECT_EQ(ReadFromBytes(*read.material, bytes), bytes.size());
    EXPECT_EQ(read->GetFlags(), 0u);
    EXPECT_EQ(read->GetLoadingBehavior(), 2);
    ASSERT_EQ(read->GetInputs().size(), 1u);
    const SubstanceInput& back = read->GetInputs()[0];
    EXPECT_EQ(back.name, "tint");
    EXPECT_EQ(back.group, "g");
    // 0xF & ~0xC leaves 0x3, and | 8 gives 0xB: bit 2 is dropped and bit 3 is set whatever was
    // written.
    EXPECT_EQ(back.flags, 0xBu) << "(flags & ~12) | 8";
    EXPECT_EQ(back.alteredTexturesUID, (std::set<uint32_t>{3, 7}));
    ASSERT_EQ(back.enumValues.size(), 1u);
    EXPECT_EQ(back.enumValues[0].text, "five");
    EXPECT_EQ(back.value.scalar[2], 0.5f);
}

TEST(ProceduralMaterial, TexturesResolveUnlessTheFinishingModeSaysNot)
{
    ScopedObject generated(kProceduralTextureClassID);
    ScopedObject other(kTexture2DClassID);
    const int32_t generatedID = generated.get()->GetInstanceID();

    ScopedProcedural material;
    // Clears the 0x800 left by creation, so that the flag checks below see only what finishing
    // adds.
    material->SetFlags(0);
    AddTextureReference(*material.material, generatedID);
    material->FinishLoad(2);
    EXPECT_TRUE(material->GetResolvedTextures().empty()) << "mode 2 leaves them";
    EXPECT_EQ(material->GetFlags(), 0u);
    // The same material finished in mode 0 resolves its reference, so it was the mode and not the
    // reference that held it back before.
    material->FinishLoad(0);
    ASSERT_EQ(material->GetResolvedTextures().size(), 1u);
    EXPECT_EQ(material->GetResolvedTextures()[0], generated.get());

    // A reference that does not resolve is cleared; the rest stay as they are.
    material->GetTextureReferences().clear();
    // A null reference, an ID with no object, and a good one. That the second gets cleared shows
    // that the null before it did not stop the walk; the walk ends at the second, so the third
    // keeps its ID but has no resolved pointer.
    AddTextureReference(*material.material, 0);
    AddTextureReference(*material.material, 999999);
    AddTextureReference(*material.material, generatedID);
    material->FinishLoad(0);
    EXPECT_EQ(material->GetFlags(), 0x800u);
    EXPECT_EQ(material->GetTextureReferences()[1].GetInstanceID(), 0);
    EXPECT_EQ(material->GetTextureReferences()[2].GetInstanceID(), generatedID);
    EXPECT_EQ(material->GetResolvedTextures()[2], nullptr) << "not reached";

    // Threaded, an object of another class does not count.
    material->SetFlags(0);
    material->GetTextureReferences().clear();
    // The texture exists, but it is a plain Texture2D. The threaded path accepts only the
    // procedural texture class, so it clears the reference and sets 0x800 as for a missing object.
    AddTextureReference(*material.material, other.get()->GetInstanceID());
    material->FinishLoadThreaded();
    EXPECT_EQ(material->GetFlags(), 0x800u);
    EXPECT_EQ(material->GetTextureReferences()[0].GetInstanceID(), 0);
}

TEST(ProceduralMaterial, ARenderersCopyOfOneIsProceduralToo)
{
    ScopedProcedural material;
    material->SetName("Generated");
    material->SetFlags(0x20);
    ScopedObject owner(kTexture2DClassID);
    Material* instance = Material::GetInstantiatedMaterial(material.material, owner.get(), false);
    ASSERT_EQ(instance->GetClassIDVirtual(), kProceduralMaterialClassID);
    EXPECT_STREQ(instance->GetName(), "Generated (Instance)");
    // The source's 0x20 is dropped, 0x88 is added, and 0x800 marks that there are no textures:
    // 0x888, the same rule as for Clone.
    EXPECT_EQ(static_cast<ProceduralMaterial*>(instance)->GetFlags(), 0x888u);
    EXPECT_EQ(instance->GetOwnerInstanceID(), owner.get()->GetInstanceID());
    DestroyEngineObject(instance);
}
