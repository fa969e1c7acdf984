// The cameras' skybox from the render settings: none without a material,
// and a material whose textures or shader are missing is not drawn (the
// camera clears to its colour), reported once while the settings keep it.
#include <gtest/gtest.h>

#include "CameraTestEnvironment.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/RenderSettingsSkybox.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Gives each test fresh render settings installed as the current manager, which is where the
// skybox lookup finds its material.
class SkyboxFromSettings : public CameraFixture
{
protected:
    void SetUp() override
    {
        CameraFixture::SetUp();
        settings = static_cast<RenderSettings*>(
            CreateObjectFromClassID(RenderSettings::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        // The first test relies on these defaults holding no skybox material.
        settings->Reset();
        SetManagerPtrInContext(kRenderSettings, settings);
    }
    void TearDown() override
    {
        SetManagerPtrInContext(kRenderSettings, nullptr);
        CameraFixture::TearDown();
    }

    Material& MakeMaterial(const char* name)
    {
        Material& material = *static_cast<Material*>(
            CreateObjectFromClassID(Material::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        material.SetName(name);
        return material;
    }

    RenderSettings* settings = nullptr;
};

TEST_F(SkyboxFromSettings, NoMaterialMeansNoSkyboxAndNoMessage)
{
    LogCapture log;
    EXPECT_EQ(GetRenderSettingsSkybox(), nullptr);
    // Having no settings at all is a second way to get no skybox, and it has to be just as quiet
    // as settings without a material.
    SetManagerPtrInContext(kRenderSettings, nullptr);
    EXPECT_EQ(GetRenderSettingsSkybox(), nullptr);
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(SkyboxFromSettings, AMaterialMissingATextureOrItsShaderIsReportedOnceAndNotDrawn)
{
    // A real texture for the second case, so that only the shader is missing there.
    Texture2D& texture = *static_cast<Texture2D*>(
        CreateObjectFromClassID(Texture2D::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    const struct
    {
        const char* name;
        bool textureGone;
        const char* message;
    } cases[] = {
        {"SkyWithoutTexture", true, "its texture '_FrontTex' is missing"},
        {"SkyWithoutShader", false, "its shader is missing"},
    };
    for (const auto& c : cases)
    {
        Material& material = MakeMaterial(c.name);
        OvanaTexEnv entry;
        // The first case uses a non-zero ID meant to belong to no object: the texture is assigned
        // but cannot be found, which differs from one never assigned.
        entry.texture.SetInstanceID(c.textureGone ? 987654 : texture.GetInstanceID());
        material.GetSavedProperties().texEnvs[FastPropertyName("_FrontTex")] = entry;
        // Both cases lack a shader. In the first the texture is missing as well, and the texture
        // is what the message must name.
        material.SetShaderReference(0);
        // Each case installs a new material, so the report made for the previous one must not
        // silence this one.
        settings->SetSkyboxMaterial(PPtr<Material>(&material));
        // Created inside the loop, so the count covers this case alone.
        LogCapture log;
        // Three lookups stand for three frames: each returns null, yet the message may appear only
        // once.
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(GetRenderSettingsSkybox(), nullptr) << c.name;
        EXPECT_EQ(log.Count(std::string("The skybox material '") + c.name + "' cannot be drawn: " + c.message +
                            "; the cameras clear to their background colour"),
                  1)
            << c.name;
    }
}
} // namespace
