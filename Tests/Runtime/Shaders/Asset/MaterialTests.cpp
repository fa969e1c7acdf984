// Materials on the shader asset: no shader reference draws with the default
// shader, the queue comes from the shader, saved values reach the sheet only
// for declared properties, colours are stored as given and converted for a
// linear colour space both ways, indexed setters ignore components outside
// the colour, a shader change adds the new shader's properties and no shader
// keeps the sheet, materials made from code on a shader or from another, the
// default shader's material made once and again after destruction, a
// material from shader text on its own new shader.
#include <gtest/gtest.h>

#include <cmath>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Asset/ShaderMaterialHost.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/RecordingGfxDevice.h"

namespace
{
// Most tests here share this text. Its Transparent tag gives queue 3000 where the default shader
// gives 2000, so a queue check also tells which shader answered. The defaults, all ones for _Color
// and 0.5 for _Level, are the values the tests expect after a reset.
const char kTinted[] =
    "Shader \"Tinted\" { Properties { _Color (\"C\", Color) = (1,1,1,1) _Level (\"L\", Float) = 0.5 } "
    "SubShader { Tags { \"Queue\" = \"Transparent\" } Pass { } Pass { } } }";

// The members are built before SetUp runs, so the shader object exists before a device is
// installed. Only its text waits for SetUp.
class MaterialTest : public ::testing::Test
{
protected:
    // The device goes in before SetScript because parsing builds passes that take combiners from
    // it. The material host is installed here as well, since without it a material cannot be made
    // from shader text. A failed ASSERT in SetUp makes the framework skip the test body, so no
    // test runs on an unparsed shader.
    void SetUp() override
    {
        device.SetRendererType(kGfxRendererOpenGLES20);
        SetGfxDevice(&device);
        SetMaterialShaderHost(&GetShaderMaterialHost());
        SetActiveColorSpace(kGammaColorSpace);
        ASSERT_TRUE(shader.as<Shader>().SetScript(kTinted, false));
    }
    // Undoes SetUp with the device last. release() hands the shader over, so the member's own
    // destructor, which runs after the device is uninstalled, has nothing left to destroy.
    void TearDown() override
    {
        // The shader's passes give their combiners back to the device.
        DestroyEngineObject(shader.release());
        // The colour space is global state. A test that switched to linear would otherwise change
        // the values the next test reads.
        SetActiveColorSpace(kGammaColorSpace);
        SetMaterialShaderHost(nullptr);
        SetGfxDevice(nullptr);
    }
    // A reset material on the tinted shader.
    Material& Tinted(ScopedObject& object)
    {
        Material& material = object.as<Material>();
        // The reference has to be set before Reset, because Reset fills the saved values from the
        // properties the current shader declares. In the other order the material would not take
        // _Color and _Level from the tinted shader.
        material.SetShaderReference(shader.get()->GetInstanceID());
        material.Reset();
        return material;
    }
    // Reads the sheet directly instead of through GetColor, which converts back, so a test sees
    // the value as stored after conversion. The reference points into the sheet; use it before
    // anything rebuilds the sheet.
    const Vector4f& SheetVector(Material& material, const char* name)
    {
        return material.GetProperties()->GetVectors().at(FastPropertyName(name));
    }

    // Declared before the shader so that it is built first and destroyed last.
    RecordingGfxDevice device;
    ScopedObject shader{kShaderClassID};
};
} // namespace

TEST_F(MaterialTest, WithoutAShaderReferenceTheDefaultShaderDraws)
{
    ScopedObject object(kMaterialClassID);
    Material& material = object.as<Material>();
    // No reference was set, so GetShader falls back to the shared default shader, and the pass
    // count and the queue below are that shader's.
    EXPECT_EQ(material.GetShader(), Shader::GetDefault());
    EXPECT_EQ(material.GetPassCount(), 1);
    EXPECT_EQ(material.GetActualRenderQueue(), 2000);
    EXPECT_NE(material.SetPass(0), nullptr);
    // With one pass the only valid index is 0. An index at the count gives null instead of
    // applying a pass.
    EXPECT_EQ(material.SetPass(1), nullptr) << "the default shader has one pass";
}

TEST_F(MaterialTest, AFreshMaterialsQueueIsItsShadersQueue)
{
    ScopedObject object(kMaterialClassID);
    Material& material = object.as<Material>();
    material.SetShaderReference(shader.get()->GetInstanceID());
    // Neither Reset nor BuildProperties was called. The reference alone is enough for the material
    // to report the shader's 3000.
    EXPECT_EQ(material.GetActualRenderQueue(), 3000);
    EXPECT_EQ(material.GetPassCount(), 2);
}

TEST_F(MaterialTest, ResetSavesTheDeclaredPropertiesAndTheSheetTakesOnlyThose)
{
    ScopedObject object(kMaterialClassID);
    Material& material = Tinted(object);
    // A reference to the material's own maps, so writes through it change the saved values without
    // touching the sheet.
    OvanaPropertySheet& saved = material.GetSavedProperties();
    EXPECT_EQ(saved.floats.at(FastPropertyName("_Level")), 0.5f);
    EXPECT_EQ(saved.colors.at(FastPropertyName("_Color")).g, 1.0f);

    saved.floats[FastPropertyName("_Level")] = 0.75f;
    saved.floats[FastPropertyName("_NotDeclared")] = 3.0f;
    // Needed because the two writes above bypassed the setters. The rebuild walks what the shader
    // declares: _Level arrives as 0.75, while _NotDeclared stays in the saved map and gets no
    // sheet entry.
    material.BuildProperties();
    EXPECT_EQ(material.GetFloat(FastPropertyName("_Level")), 0.75f);
    EXPECT_FALSE(material.HasProperty(FastPropertyName("_NotDeclared")));

    // A value set for an undeclared name lives in the sheet until a reset.
    material.SetFloat(FastPropertyName("_Loose"), 2.0f);
    EXPECT_EQ(material.GetFloat(FastPropertyName("_Loose")), 2.0f);
    // SetFloat writes the sheet in any case but updates the saved map only where the name already
    // has an entry, so an undeclared name is not saved by accident.
    EXPECT_EQ(saved.floats.count(FastPropertyName("_Loose")), 0u);
    material.Reset();
    // The reset built the sheet anew from declared properties. A float that is missing there reads
    // as 0.
    EXPECT_EQ(material.GetFloat(FastPropertyName("_Loose")), 0.0f);
}

TEST_F(MaterialTest, ColoursAreStoredAsGivenAndConvertedForALinearSpace)
{
    ScopedObject object(kMaterialClassID);
    Material& material = Tinted(object);
    const FastPropertyName color("_Color");

    material.SetColor(color, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    // In gamma space the saved and the sheet value are the same number.
    EXPECT_EQ(SheetVector(material, "_Color").x, 0.5f) << "gamma space converts nothing";

    SetActiveColorSpace(kLinearColorSpace);
    // The same colour is set again after the switch, because the setter converts for the space
    // that is active when it is called.
    material.SetColor(color, ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f));
    const ColorRGBAf saved = material.GetSavedProperties().colors.at(color);
    // The saved colour keeps the caller's 0.5. Saving the converted value instead would convert it
    // a second time at the next rebuild.
    EXPECT_EQ(saved.r, 0.5f);
    EXPECT_EQ(saved.a, 0.5f);
    // The sRGB curve: ((0.5 + 0.055) / 1.055) ^ 2.4 is about 0.21404.
    EXPECT_NEAR(SheetVector(material, "_Color").x, 0.21404f, 1e-4f);
    EXPECT_EQ(SheetVector(material, "_Color").w, 0.5f) << "alpha is never converted";
    // The getter reads the sheet value and converts it back, so the round trip is compared with a
    // tolerance. Alpha goes through no conversion and must match exactly.
    const ColorRGBAf back = material.GetColor(color);
    EXPECT_NEAR(back.r, 0.5f, 1e-4f);
    EXPECT_EQ(back.a, 0.5f);

    // Above 1 the bare power, both ways.
    material.SetColor(color, ColorRGBAf(2.0f, 2.0f, 2.0f, 1.0f));
    // 2 ^ 2.4 is about 5.278. The curve with its 0.055 offset would give about 4.954, so the
    // tolerance is tight enough to tell the two formulas apart.
    EXPECT_NEAR(SheetVector(material, "_Color").x, std::pow(2.0f, 2.4f), 1e-4f);
    // The exponent back is 0.41666, not exactly 1 / 2.4, so 2 returns as roughly 1.99998 and needs
    // the tolerance.
    EXPECT_NEAR(material.GetColor(color).r, std::pow(std::pow(2.0f, 2.4f), 0.41666f), 1e-4f);

    // Built from the saved colour, the sheet holds it in linear space too.
    material.GetSavedProperties().colors[color] = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    material.BuildProperties();
    EXPECT_NEAR(SheetVector(material, "_Color").y, 0.21404f, 1e-4f);
}

TEST_F(MaterialTest, IndexedSettersIgnoreComponentsOutsideTheValue)
{
    ScopedObject object(kMaterialClassID);
    Material& material = Tinted(object);
    const FastPropertyName color("_Color");
    // Index 1 is green, which is g in the saved colour and y in the sheet vector. The space is
    // gamma, so both hold 0.25 unconverted.
    material.SetColorIndexed(color, 1, 0.25f);
    EXPECT_EQ(material.GetSavedProperties().colors.at(color).g, 0.25f);
    EXPECT_EQ(SheetVector(material, "_Color").y, 0.25f);
    // A copy, not a reference, so that it still holds the old values after the loop.
    const ColorRGBAf before = material.GetSavedProperties().colors.at(color);
    // One below the range, the first index past alpha, and one far outside.
    for (int component : {-1, 4, 1000})
    {
        material.SetColorIndexed(color, component, 9.0f);
        // The tinted shader does not declare _MainTex, so this call meets a bad index and an
        // unknown name together. It only has to return; no value is checked.
        material.SetTextureScaleOffsetIndexed(FastPropertyName("_MainTex"), component, 9.0f);
    }
    const ColorRGBAf after = material.GetSavedProperties().colors.at(color);
    // Red and alpha are the components that clamping -1 and 4 into the range would have
    // overwritten with 9.
    EXPECT_EQ(after.r, before.r);
    EXPECT_EQ(after.a, before.a);
}

TEST_F(MaterialTest, AnInstanceKeepsTheSourcesSheetValuesAndQueue)
{
    ScopedObject object(kMaterialClassID);
    Material& material = Tinted(object);
    // This value exists only in the sheet. Finding it in the instance proves that the sheet was
    // copied and not rebuilt from the saved values, which would have lost it.
    material.SetFloat(FastPropertyName("_Loose"), 4.0f);
    // Any engine object can stand for the owner here; a second shader object is simply at hand.
    ScopedObject owner(kShaderClassID);
    Material* instance = Material::GetInstantiatedMaterial(&material, owner.get(), false);
    ASSERT_NE(instance, &material);
    EXPECT_EQ(instance->GetFloat(FastPropertyName("_Loose")), 4.0f);
    EXPECT_EQ(instance->GetActualRenderQueue(), 3000);
    // The copied sheet must point back to the copy. If it kept the source as its owner, the two
    // materials would be mixed up through the sheet.
    EXPECT_EQ(instance->GetProperties()->GetOwnerMaterial(), instance);
    // Asked again with an instance and the owner it was made for, the call returns that instance,
    // so repeated calls do not pile up copies.
    EXPECT_EQ(Material::GetInstantiatedMaterial(instance, owner.get(), false), instance);
    // No holder owns the instance, so the test destroys it.
    DestroyEngineObject(instance);
}

TEST_F(MaterialTest, ChangingTheShaderAddsItsPropertiesAndNoShaderKeepsTheSheet)
{
    ScopedObject object(kMaterialClassID);
    Material& material = object.as<Material>();
    // Saved before the material has a shader, as a value that SetShader must respect.
    material.GetSavedProperties().floats[FastPropertyName("_Level")] = 0.25f;
    material.SetShader(shader.get());
    EXPECT_EQ(material.GetShaderReference().GetInstanceID(), shader.get()->GetInstanceID());
    EXPECT_EQ(material.GetFloat(FastPropertyName("_Level")), 0.25f) << "a saved value is never overwritten";
    // The colour was missing from the saved values, so SetShader added it with its declared
    // default, while the existing _Level kept 0.25 instead of taking 0.5.
    EXPECT_EQ(material.GetSavedProperties().colors.count(FastPropertyName("_Color")), 1u);
    EXPECT_EQ(material.GetActualRenderQueue(), 3000);

    // Null clears the reference to 0. Shader and queue then come from the default shader, but the
    // sheet stays as it was, so _Level is still found although the default shader is now the one
    // drawing.
    material.SetShader(nullptr);
    EXPECT_EQ(material.GetShaderReference().GetInstanceID(), 0);
    EXPECT_EQ(material.GetShader(), Shader::GetDefault());
    EXPECT_EQ(material.GetActualRenderQueue(), 2000) << "the default shader's queue";
    EXPECT_TRUE(material.HasProperty(FastPropertyName("_Level"))) << "the sheet is not rebuilt";
}

TEST_F(MaterialTest, MaterialsMadeFromCodeTakeTheShaderOrTheSourcesValues)
{
    // Gives the object a name that differs from the declared one, so the next check shows which of
    // them the material takes.
    shader.get()->SetName("Object name");
    Material* onShader = Material::CreateMaterial(*shader.get(), 13);
    EXPECT_STREQ(onShader->GetName(), "Tinted") << "named after the shader's declared name";
    EXPECT_EQ(onShader->GetHideFlags(), 13);
    EXPECT_EQ(onShader->GetShader(), shader.get());
    EXPECT_NE(onShader->GetInstanceID(), 0);
    EXPECT_EQ(onShader->GetSavedProperties().floats.at(FastPropertyName("_Level")), 0.5f);
    EXPECT_EQ(onShader->GetActualRenderQueue(), 3000);

    // Both values go only into the saved map, and the source's sheet is not rebuilt. The copy can
    // therefore show 0.125 only by building its own sheet from the saved values.
    onShader->GetSavedProperties().floats[FastPropertyName("_Level")] = 0.125f;
    onShader->GetSavedProperties().floats[FastPropertyName("_Kept")] = 6.0f;
    Material* copy = Material::CreateFromMaterial(*onShader, 0);
    EXPECT_STREQ(copy->GetName(), "Tinted");
    // The flags are the ones passed in; the source's 13 is not inherited.
    EXPECT_EQ(copy->GetHideFlags(), 0);
    EXPECT_EQ(copy->GetShaderReference().GetInstanceID(), shader.get()->GetInstanceID());
    EXPECT_EQ(copy->GetFloat(FastPropertyName("_Level")), 0.125f);
    // Undeclared names are copied along with the rest of the saved maps.
    EXPECT_EQ(copy->GetSavedProperties().floats.at(FastPropertyName("_Kept")), 6.0f);
    EXPECT_EQ(copy->GetProperties()->GetOwnerMaterial(), copy);
    DestroyEngineObject(copy);
    DestroyEngineObject(onShader);
}

TEST_F(MaterialTest, TheDefaultShadersMaterialIsMadeOnceAndAgainAfterItIsDestroyed)
{
    Material* standIn = GetDefaultShaderMaterial();
    EXPECT_EQ(GetDefaultShaderMaterial(), standIn);
    EXPECT_EQ(standIn->GetHideFlags(), 13);
    // The material holds no reference at all and reaches the default shader through the fallback.
    EXPECT_EQ(standIn->GetShaderReference().GetInstanceID(), 0);
    EXPECT_EQ(standIn->GetShader(), Shader::GetDefault());
    // Read before the object goes away. IDs are compared instead of pointers because a new object
    // may get the old one's address.
    const int32_t firstID = standIn->GetInstanceID();
    DestroyEngineObject(standIn);
    Material* again = GetDefaultShaderMaterial();
    EXPECT_NE(again->GetInstanceID(), firstID);
    // The new material is registered under its ID like any other object, not merely allocated.
    EXPECT_EQ(Object::IDToPointer(again->GetInstanceID()), again);
    DestroyEngineObject(again);
}

TEST_F(MaterialTest, AMaterialFromShaderTextDrawsWithItsOwnNewShader)
{
    Material* material = Material::CreateFromShaderSource(kTinted, 4);
    ASSERT_NE(material, nullptr);
    // Taken while the material still exists, because the shader is a separate object that the test
    // destroys by itself further down.
    Object* made = material->GetShader();
    ASSERT_NE(made, Shader::GetDefault());
    // Both new objects get the hide flags passed to the call.
    EXPECT_EQ(made->GetHideFlags(), 4);
    EXPECT_EQ(material->GetHideFlags(), 4);
    EXPECT_STREQ(material->GetName(), "Tinted");
    EXPECT_EQ(material->GetActualRenderQueue(), 3000);
    EXPECT_EQ(material->GetFloat(FastPropertyName("_Level")), 0.5f);
    DestroyEngineObject(material);
    DestroyEngineObject(made);

    // Making the shader goes through the host, so without one the call gives null. TearDown sets
    // null again, which changes nothing.
    SetMaterialShaderHost(nullptr);
    EXPECT_EQ(Material::CreateFromShaderSource(kTinted, 0), nullptr) << "no shaders without their area";
}

namespace
{
// Complements kTinted: it has a texture property and no queue tag, and its second pass is a shadow
// caster.
const char kTextured[] =
    "Shader \"Textured\" { Properties { _MainTex (\"T\", 2D) = \"white\" {} } "
    "SubShader { Pass { } Pass { Tags { \"LightMode\" = \"ShadowCaster\" } } } }";
} // namespace

TEST_F(MaterialTest, TextureSettersKeepTheSavedEntryAndTheSheet)
{
    ScopedObject textured(kShaderClassID);
    ASSERT_TRUE(textured.as<Shader>().SetScript(kTextured, false));
    ScopedObject object(kMaterialClassID);
    Material& material = object.as<Material>();
    // SetShader adds the declared _MainTex to the saved maps. Without that entry the lookup below
    // would find nothing and the setters would reach only the sheet.
    material.SetShader(textured.get());
    ScopedObject texture(kTexture2DClassID);
    ASSERT_NE(texture.get(), nullptr);
    const FastPropertyName mainTex("_MainTex");
    // A reference into the map, so each check below sees what the latest setter wrote. It holds
    // only as long as the entry is not removed.
    const OvanaTexEnv& saved = material.GetSavedProperties().texEnvs.at(mainTex);

    material.SetTexture(mainTex, &texture.as<Texture>());
    EXPECT_EQ(saved.texture.GetInstanceID(), texture.get()->GetInstanceID());
    EXPECT_EQ(material.GetTexture(mainTex), texture.get());
    // A null texture clears the saved reference to 0 but keeps the entry, so the offset and
    // rotation set next still have a place to be saved.
    material.SetTexture(mainTex, nullptr);
    EXPECT_EQ(saved.texture.GetInstanceID(), 0);
    EXPECT_EQ(material.GetTexture(mainTex), nullptr);

    material.SetTextureOffset(mainTex, Vector2f(0.25f, 0.5f));
    EXPECT_EQ(saved.offset.x, 0.25f);
    EXPECT_EQ(material.GetTextureOffset(mainTex).y, 0.5f);
    material.SetTextureRotation(mainTex, 30.0f);
    EXPECT_EQ(saved.rotation, 30.0f);
    EXPECT_EQ(material.GetProperties()->GetTexEnvRaw(mainTex)->GetRotation(), 30.0f);

    // A rebuild takes the placement back from the saved entry.
    material.BuildProperties();
    EXPECT_EQ(material.GetTextureOffset(mainTex).x, 0.25f);
    EXPECT_EQ(material.GetProperties()->GetTexEnvRaw(mainTex)->GetRotation(), 30.0f);
}

TEST_F(MaterialTest, ValuesForNamesTheSavedMapsLackReachOnlyTheSheet)
{
    ScopedObject object(kMaterialClassID);
    Material& material = Tinted(object);
    ScopedObject texture(kTexture2DClassID);
    const FastPropertyName loose("_LooseTex");
    // The name has neither a declaration nor a saved entry, so the three setters can write only to
    // the sheet.
    material.SetTexture(loose, &texture.as<Texture>());
    material.SetTextureOffset(loose, Vector2f(2.0f, 3.0f));
    material.SetTextureRotation(loose, 45.0f);
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // Row 0, column 3. The one value off the identity shows where the element lands in the flat
    // storage.
    matrix.Get(0, 3) = 7.0f;
    material.SetMatrix(FastPropertyName("_Placement"), matrix);

    // The getters use different sources: the texture is answered from the saved entry, the offset
    // from the sheet.
    EXPECT_EQ(material.GetTexture(loose), nullptr) << "only a saved entry answers";
    EXPECT_EQ(material.GetTextureOffset(loose).x, 2.0f);
    int count = 0;
    const float* stored = material.GetProperties()->GetMatrixStorage(FastPropertyName("_Placement"), &count);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(count, 16);
    // Index = row + 4 * column = 0 + 4 * 3 = 12.
    EXPECT_EQ(stored[12], 7.0f) << "column-major: element (0, 3)";
    EXPECT_EQ(material.GetSavedProperties().texEnvs.count(loose), 0u);

    material.BuildProperties();
    EXPECT_EQ(material.GetTextureOffset(loose).x, 0.0f) << "gone with the rebuild";
    EXPECT_EQ(material.GetProperties()->GetMatrixStorage(FastPropertyName("_Placement"), &count), nullptr);
    // A name that was not set anywhere reads as 0 too, the same as one that was dropped.
    EXPECT_EQ(material.GetTextureOffset(FastPropertyName("_Never")).x, 0.0f);
}

TEST_F(MaterialTest, AMaterialIsInTheListOfTheShaderItsSheetWasBuiltOn)
{
    ScopedObject other(kShaderClassID);
    ASSERT_TRUE(other.as<Shader>().SetScript(kTextured, false));
    // These references point into the shaders. otherUsers must not be touched once that shader is
    // destroyed near the end of the test.
    List<Material>& tintedUsers = shader.as<Shader>().GetMaterialUsers();
    List<Material>& otherUsers = other.as<Shader>().GetMaterialUsers();

    ScopedObject unset(kMaterialClassID);
    // Called for its effect: it builds the sheet, which is the moment a material would be linked
    // to its shader.
    unset.as<Material>().GetProperties();
    EXPECT_FALSE(unset.as<Material>().IsLinkedToShader()) << "the default shader keeps no list";

    ScopedObject object(kMaterialClassID);
    Material& material = Tinted(object);
    EXPECT_EQ(tintedUsers.size_slow(), 1u);
    EXPECT_EQ(tintedUsers.begin()->GetData(), &material);

    // Changing the shader moves the material from one list to the other; it is not in both.
    material.SetShader(other.get());
    EXPECT_TRUE(tintedUsers.empty());
    EXPECT_EQ(otherUsers.size_slow(), 1u);

    ScopedObject owner(kShaderClassID);
    Material* instance = Material::GetInstantiatedMaterial(&material, owner.get(), false);
    EXPECT_EQ(otherUsers.size_slow(), 2u) << "the copy joins its shader's list";
    DestroyEngineObject(instance);
    EXPECT_EQ(otherUsers.size_slow(), 1u) << "a destroyed material leaves";

    material.FinishLoad(0);
    EXPECT_TRUE(otherUsers.empty()) << "a load unlinks until the next build";
    // Reading the properties builds the missing sheet on demand and so links the material again.
    material.GetProperties();
    EXPECT_EQ(otherUsers.size_slow(), 1u);
    material.SetShader(nullptr);
    EXPECT_TRUE(otherUsers.empty());

    // A shader that goes unlinks its materials; they draw with the default.
    material.SetShader(other.get());
    DestroyEngineObject(other.release());
    EXPECT_FALSE(material.IsLinkedToShader());
    EXPECT_EQ(material.GetShader(), Shader::GetDefault());
    // The rebuild falls to the default shader, which keeps no list, so the material stays
    // unlinked.
    material.BuildProperties();
    EXPECT_FALSE(material.IsLinkedToShader());
}

TEST_F(MaterialTest, APassOfAnotherShaderDrawsWithThisMaterialsSheet)
{
    ScopedObject other(kShaderClassID);
    ASSERT_TRUE(other.as<Shader>().SetScript(kTextured, false));
    ScopedObject object(kMaterialClassID);
    Material& material = Tinted(object);
    struct Case
    {
        // A null result means that no pass was applied, so each row only needs to say whether a
        // result is expected.
        Object* shader;
        int pass;
        bool draws;
    };
    // Both shaders have two passes, so index 1 is the last valid one and 2 the first outside, for
    // the own shader and for a replacement alike.
    const Case cases[] = {
        {shader.get(), 1, true},  // the own shader: SetPass
        {other.get(), 1, true},   // the replacement's second pass
        {other.get(), 2, false},  // past the replacement's passes
        {shader.get(), 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(material.SetPassWithShader(c.pass, *c.shader, 0) != nullptr, c.draws) << c.pass;

    EXPECT_EQ(material.SetShadowCasterPass(), nullptr) << "the tinted shader has no caster pass";
    material.SetShader(other.get());
    // The textured shader's second pass carries the ShadowCaster tag, so the search succeeds once
    // the material is on that shader.
    EXPECT_NE(material.SetShadowCasterPass(), nullptr);
}
