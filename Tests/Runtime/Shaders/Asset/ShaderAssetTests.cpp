// The shader asset and the name registry: the default runtime shader, the
// unsupported fallback, lookups for the parser, reloads.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/IntShader.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Shaders/Asset/ScriptMapper.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Asset/ShadersRegistration.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/GfxDevice/ShaderRuntime.h"
#include "Tests/Runtime/Shaders/Asset/DefaultShaderReset.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/RecordingGfxDevice.h"
#include "Tests/TestSupport/TestEnvironment.h"

namespace
{
// The generated texture class has no implementation of its own.
const ClassDoubleRecord kDoubles[] = {
    {kProceduralTextureClassID, "ProceduralTexture", kTextureClassID,
     &ProduceDouble<NamedObjectDouble<kProceduralTextureClassID>>},
};

void StartObjectModel()
{
    ClassEntryTable().Add(&RegisterClass_TextAsset).Add(&RegisterClass_Shader).Add(&RegisterClass_ScriptMapper)
        .Add(&RegisterClass_Material).Add(&RegisterClass_Texture2D)
        .Add(ClassDoubleEntries<kDoubles, 1>()).RegisterAndInitialize();
}

// The variable exists for its initializer, which runs before main and hands the start-up function
// to the test framework. The object model is thus ready before the first test makes an object.
const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartObjectModel);

class ShaderAssetTest : public ::testing::Test
{
protected:
    // The device is needed before any shader object is made, because the first one builds the
    // shared default runtime shader on it.
    void SetUp() override
    {
        SetGfxDevice(&device);
        device.SetRendererType(kGfxRendererOpenGLES20);
    }
    // The order matters: the mapper pointer goes first, as it may name an object of the finished
    // test, and the default shader is dropped while its device is still installed.
    void TearDown() override
    {
        SetManagerPtrInContext(kScriptMapper, nullptr);
        DropDefaultShaderWithItsDevice();
        SetGfxDevice(nullptr);
    }
    RecordingGfxDevice device;
};

// The smallest text that gives a supported shader: one subshader with one pass, so 0, 0 is its
// only valid pair of indices.
const char* const kPlain = "Shader \"Plain\" { SubShader { Pass { } } }";

TEST_F(ShaderAssetTest, ABrokenSourceIsUnsupportedUntilValidTextArrives)
{
    ScopedObject object(kShaderClassID);
    Shader& shader = object.as<Shader>();
    // Making the shader object above was enough to build the default runtime shader. A shader
    // without text of its own borrows it.
    ASSERT_NE(Shader::GetDefaultRuntimeShader(), nullptr);
    EXPECT_EQ(shader.GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
    EXPECT_EQ(Shader::GetDefaultRuntimeShader()->GetSubShaderCount(), 1);

    LogCapture log;
    // Sideways is not a cull mode, so the parse fails. The shader still takes its declared name
    // into the log line and goes back to the shared default runtime shader.
    EXPECT_FALSE(shader.SetScript("Shader \"Broken\" { SubShader { Pass { Cull Sideways } } }", false));
    EXPECT_TRUE(log.Console().find("Unsupported: Broken\n") != std::string::npos);
    EXPECT_FALSE(shader.IsSupported());
    EXPECT_EQ(shader.GetRuntimeShader(), Shader::GetDefaultRuntimeShader());

    EXPECT_TRUE(shader.SetScript(kPlain, false));
    EXPECT_TRUE(shader.IsSupported());
    EXPECT_EQ(shader.GetShaderName(), "Plain");
    // Checked again after a failed and a successful parse: the default is shared, so a shader
    // replacing its own runtime shader must not alter or free it.
    EXPECT_EQ(Shader::GetDefaultRuntimeShader()->GetSubShaderCount(), 1);
}

TEST_F(ShaderAssetTest, ShadowPassesAreFoundInAnySubShaderAndLetterCase)
{
    ScopedObject object(kShaderClassID);
    Shader& shader = object.as<Shader>();
    ASSERT_TRUE(shader.SetScript("Shader \"S\" { SubShader { Pass { } } SubShader { Pass { Tags { \"LightMode\" = "
                                 "\"shadowcaster\" } } } }",
                                 false));
    ASSERT_NE(shader.GetShadowCasterPass(), nullptr);
    // The first subshader has no tagged pass, so the search has to go on to the second. Comparing
    // the pointers shows that it is that very pass and not a copy. The tag matched although it is
    // written in lower case.
    EXPECT_EQ(shader.GetShadowCasterPass(), shader.GetRuntimeShader()->GetSubShader(1).GetPass(0));
    EXPECT_EQ(shader.GetShadowCollectorPass(), nullptr);
}

TEST_F(ShaderAssetTest, TheRegistryPrefersShadersThatAreNotTheEnginesOwn)
{
    ScopedObject mapperObject(kScriptMapperClassID);
    ScriptMapper& mapper = mapperObject.as<ScriptMapper>();
    ScopedObject first(kShaderClassID), second(kShaderClassID), third(kShaderClassID), fourth(kShaderClassID);
    mapper.AddShader(&first.as<Shader>(), "One");
    mapper.AddShader(&second.as<Shader>(), "One");
    // Both shaders are registered as One. The flags mark the second as the engine's own, so the
    // first is found whichever of them comes later in the index.
    second.as<Shader>().SetHideFlags(13);
    EXPECT_EQ(mapper.FindShader("One"), &first.as<Shader>());

    mapper.AddShader(&third.as<Shader>(), "Two");
    mapper.AddShader(&fourth.as<Shader>(), "Two");
    // The later in index order (by instance ID) wins.
    Shader* later = third.as<Shader>().GetInstanceID() > fourth.as<Shader>().GetInstanceID() ? &third.as<Shader>()
                                                                                             : &fourth.as<Shader>();
    EXPECT_EQ(mapper.FindShader("Two"), later);

    ScopedObject transparent(kShaderClassID);
    mapper.AddShader(&transparent.as<Shader>(), "Transparent/Diffuse");
    // Nothing is registered under Alpha/Diffuse. When the direct lookup fails, the older name is
    // mapped to its present one and looked up again.
    EXPECT_EQ(mapper.FindShader("Alpha/Diffuse"), &transparent.as<Shader>());
    EXPECT_EQ(mapper.FindShader("Missing"), nullptr);
    ASSERT_NE(GetCompatibleShaderName(" Diffuse"), nullptr);
    EXPECT_STREQ(GetCompatibleShaderName(" Diffuse"), "Diffuse");
    // Null means that there is no other name to try, which is also the answer for a name that is
    // already current.
    EXPECT_EQ(GetCompatibleShaderName("Diffuse"), nullptr);
}

TEST_F(ShaderAssetTest, BakedLookupsSearchOnlyTheListAndUnbakedAddOnce)
{
    ScopedObject mapperObject(kScriptMapperClassID);
    ScriptMapper& mapper = mapperObject.as<ScriptMapper>();
    SetManagerPtrInContext(kScriptMapper, &mapper);
    ScopedObject base(kShaderClassID);
    ASSERT_TRUE(base.as<Shader>().SetScript("Shader \"Base\" { SubShader { Pass { Name \"P\" } } }", false));
    mapper.AddShader(&base.as<Shader>(), "Base");

    std::vector<PPtr<Shader>> list;
    // The last argument selects a baked lookup. The mapper knows Base, but a baked lookup sees
    // only the list, which is still empty.
    EXPECT_EQ(FindShaderForParser("Base", list, true), nullptr);
    EXPECT_TRUE(list.empty());
    // The unbaked lookup asks the mapper and adds what it finds to the list. The second call finds
    // the same shader, and the list stays at one entry.
    EXPECT_EQ(FindShaderForParser("Base", list, false), &base.as<Shader>());
    EXPECT_EQ(FindShaderForParser("Base", list, false), &base.as<Shader>());
    EXPECT_EQ(list.size(), 1u);
    // With no mapper installed, the baked lookup has only the list filled above to answer from.
    SetManagerPtrInContext(kScriptMapper, nullptr);
    EXPECT_EQ(FindShaderForParser("Base", list, true), &base.as<Shader>());

    // A shader borrowing from itself or falling back in a cycle never
    // reaches its own runtime shader while it is rebuilt.
    SetManagerPtrInContext(kScriptMapper, &mapper);
    ScopedObject user(kShaderClassID);
    mapper.AddShader(&user.as<Shader>(), "User");
    // The first subshader borrows from the shader being built and the fallback names a shader that
    // is not registered. The pass borrowed from Base is enough for the text to count as supported.
    EXPECT_TRUE(user.as<Shader>().SetScript(
        "Shader \"User\" { SubShader { UsePass \"User/P\" } SubShader { UsePass \"Base/P\" } Fallback \"User2\" }",
        false));
    EXPECT_TRUE(user.as<Shader>().SetScript(
        "Shader \"User\" { SubShader { UsePass \"User/P\" } SubShader { Pass { Name \"P\" } } }", false));
    // The subshader that borrows from User itself is dropped even though the text does define a
    // pass P, which leaves one of the two.
    EXPECT_EQ(user.as<Shader>().GetRuntimeShader()->GetSubShaderCount(), 1);
}

TEST_F(ShaderAssetTest, AfterAReloadTheDefaultObjectKeepsTheDefaultRuntimeShader)
{
    // The default object is made on the first request, and later requests return the same one.
    Shader* defaultShader = Shader::GetDefault();
    EXPECT_EQ(Shader::GetDefault(), defaultShader);
    EXPECT_EQ(defaultShader->GetHideFlags(), 13);
    ScopedObject object(kShaderClassID);
    ASSERT_TRUE(object.as<Shader>().SetScript(kPlain, false));
    const Prismoda::IntShader* before = object.as<Shader>().GetRuntimeShader();
    ReloadAllShaders();
    // The reload replaces the default runtime shader, so the default object must be pointed at the
    // new one and not be left with the old pointer.
    EXPECT_EQ(defaultShader->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
    EXPECT_TRUE(object.as<Shader>().IsSupported());
    EXPECT_NE(object.as<Shader>().GetRuntimeShader(), nullptr);
    (void)before;
}

TEST_F(ShaderAssetTest, PassesOutsideTheRuntimeShaderApplyNothing)
{
    ScopedObject object(kShaderClassID);
    Shader& shader = object.as<Shader>();
    ASSERT_TRUE(shader.SetScript(kPlain, false));
    EXPECT_NE(shader.SetPass(0, 0, nullptr), nullptr);
    // Pairs of subshader and pass, each with one index just outside the range: -1 or 1, where 0 is
    // the only valid value.
    for (const auto& indices : {std::make_pair(-1, 0), std::make_pair(1, 0), std::make_pair(0, -1),
                                std::make_pair(0, 1)})
        EXPECT_EQ(shader.SetPass(indices.first, indices.second, nullptr), nullptr)
            << indices.first << ", " << indices.second;

    // Between a threaded load and its parse the shader has no runtime shader.
    shader.FinishLoadThreaded();
    // Sets up by hand the state between the two load steps. SetPass then has to give null, and
    // MakeProperties must still return a sheet.
    shader.ReleaseRuntimeShader();
    ASSERT_EQ(shader.GetRuntimeShader(), nullptr);
    EXPECT_EQ(shader.SetPass(0, 0, nullptr), nullptr);
    Prismoda::PropertySheet* sheet = shader.MakeProperties();
    ASSERT_NE(sheet, nullptr);
    // The sheet comes with a reference that belongs to the caller, so the test gives it back.
    sheet->Release();
}

// The module's services: graphics start-up makes the default object, the
// device's shader reload builds every shader again, and uninstalling puts
// the Null shader runtime back.
TEST_F(ShaderAssetTest, TheModuleWiresStartUpAndTheDevicesShaderReload)
{
    ScopedObject object(kShaderClassID);
    ASSERT_TRUE(object.as<Shader>().SetScript(kPlain, false));
    // Installing puts the real shader runtime in place, so the two calls through GetShaderRuntime
    // below reach this module.
    kShadersModule.install();
    GetShaderRuntime().InitializeShaders();
    GetShaderRuntime().CreateDefaultShader();
    EXPECT_EQ(Shader::GetDefault()->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
    // The text changes without a parse; only a rebuild shows the new name.
    object.as<Shader>().SetScriptText("Shader \"Reloaded\" { SubShader { Pass { } } }");
    ReloadGfxResources(device, kGfxReloadShaders);
    EXPECT_EQ(object.as<Shader>().GetShaderName(), "Reloaded");
    EXPECT_TRUE(object.as<Shader>().IsSupported());
    kShadersModule.uninstall();
    EXPECT_FALSE(IsShaderRuntimeInstalled());
    object.as<Shader>().SetScriptText(kPlain);
    // The text now says Plain, but uninstalling has removed the reload service, so the name from
    // the last parse stays.
    ReloadGfxResources(device, kGfxReloadShaders);
    EXPECT_EQ(object.as<Shader>().GetShaderName(), "Reloaded") << "no rebuild without the module";
}

// Last in the file: the clean-up takes the shader system's globals with it.
TEST_F(ShaderAssetTest, TheCleanupLeavesNoShaderPointingAtTheFreedDefault)
{
    ScopedObject plain(kShaderClassID);
    ScopedObject fallenBack(kShaderClassID);
    ASSERT_TRUE(plain.as<Shader>().SetScript(kPlain, false));
    // This shader was not given any text, so it holds a plain pointer to the shared default, which
    // the clean-up has to clear.
    ASSERT_EQ(fallenBack.as<Shader>().GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
    Shader* defaultObject = Shader::GetDefault();
    ASSERT_EQ(defaultObject->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());

    // Frees the shared default runtime shader. Every pointer to it must become null at the same
    // time, in ordinary shaders and in the default object, or the next draw would use freed
    // memory. SetPass then gives null.
    CleanupDefaultShader();
    EXPECT_EQ(Shader::GetDefaultRuntimeShader(), nullptr);
    EXPECT_EQ(fallenBack.as<Shader>().GetRuntimeShader(), nullptr);
    EXPECT_EQ(defaultObject->GetRuntimeShader(), nullptr);
    EXPECT_EQ(fallenBack.as<Shader>().SetPass(0, 0, nullptr), nullptr);
    EXPECT_NE(plain.as<Shader>().GetRuntimeShader(), nullptr) << "a shader's own runtime shader stays";

    // The world destroys the default object with everything else; it is
    // forgotten then. Made again without a device, its missing runtime
    // shader is reported.
    DestroyEngineObject(defaultObject);
    // The device is removed so that the next request for the default object cannot build a runtime
    // shader. The object is made all the same, and the log names the reason.
    SetGfxDevice(nullptr);
    {
        LogCapture log;
        Shader* bare = Shader::GetDefault();
        ASSERT_NE(bare, nullptr);
        EXPECT_EQ(bare->GetRuntimeShader(), nullptr);
        EXPECT_TRUE(log.Contains("The default shader could not be built: there is no graphics device"));
        // Destroyed so that it is forgotten. Otherwise the later request would return this object
        // instead of making a new one.
        DestroyEngineObject(bare);
    }
    // With the device back the next shader made builds the default again.
    SetGfxDevice(&device);
    // Making any shader object triggers the build of the default, just as at the start of the
    // process.
    ScopedObject next(kShaderClassID);
    ASSERT_NE(Shader::GetDefaultRuntimeShader(), nullptr);
    Shader* again = Shader::GetDefault();
    EXPECT_EQ(again->GetRuntimeShader(), Shader::GetDefaultRuntimeShader());
    DestroyEngineObject(again);
}
} // namespace
