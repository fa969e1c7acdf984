// The built-in GUI skin the data builder writes into "ovana default
// resources", read back as the player finds it: its 26 nine-slice textures
// and the skin asset on the built-in script "GUISkin" of the engine image.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Tests/TestSupport/ObjectModelFixture.h"

namespace
{
class BuiltinGUISkin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Manager.SetPathRemap(kBuiltinResourcesPath, std::string(OVANA_DEMO_DATA_FOLDER) + "/ovana default resources");
        RegisterBuiltinResources();
    }
    void TearDown() override { GetBuiltinResourceManager().Clear(); }

    // Declared first: the loaded objects go after the manager.
    ObjectSweep m_Sweep;
    PathNamePersistentManager m_Manager{0, 2};
};
}

TEST_F(BuiltinGUISkin, EverySkinTextureIsANineSliceImage)
{
    int textures = 0;
    for (const BuiltinResource& resource : GetBuiltinResourceManager().GetResources())
    {
        if (resource.classID != Texture2D::kClassID || std::strncmp(resource.name, "GameSkin/", 9) != 0)
            continue;
        ++textures;
        const Texture2D* texture =
            static_cast<const Texture2D*>(GetBuiltinResourceManager().GetResource(Texture2D::kClassID, resource.name));
        ASSERT_NE(texture, nullptr) << resource.name;
        EXPECT_EQ(texture->GetDataWidth(), 16) << resource.name;
        EXPECT_EQ(texture->GetDataHeight(), 16) << resource.name;
        ASSERT_EQ(texture->GetTextureFormat(), kTexFormatRGBA32) << resource.name;
        // The one-pixel edge has its own colour; the middle shades from top to bottom.
        const std::uint8_t* pixels = texture->GetRawImageData();
        ASSERT_NE(pixels, nullptr);
        auto pixel = [pixels](int x, int y) { return pixels + (y * 16 + x) * 4; };
        EXPECT_EQ(std::memcmp(pixel(0, 0), pixel(15, 15), 4), 0) << resource.name;
        EXPECT_NE(std::memcmp(pixel(0, 8), pixel(8, 8), 3), 0) << resource.name;
        EXPECT_NE(pixel(8, 2)[0], pixel(8, 13)[0]) << resource.name;
    }
    EXPECT_EQ(textures, 26);
}

TEST_F(BuiltinGUISkin, TheSkinIsAScriptObjectOfTheEnginesGUISkinClass)
{
    MonoBehaviour* skin = static_cast<MonoBehaviour*>(
        GetBuiltinResourceManager().GetResource(MonoBehaviour::kClassID, "GameSkin/GameSkin.guiskin"));
    ASSERT_NE(skin, nullptr);
    EXPECT_STREQ(skin->GetName(), "GameSkin");
    const MonoScript* script = skin->GetScript().Resolve();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script, GetBuiltinResourceManager().GetResource(MonoScript::kClassID, "GUISkin"));
    EXPECT_EQ(script->GetScriptClassName(), "GUISkin");
    EXPECT_EQ(script->GetNameSpace(), "OvanaEngine");
    EXPECT_EQ(script->GetAssemblyName(), "OvanaEngine.dll");
}
