// Grab passes applied while a camera renders: a named grab is taken once
// until the grab textures are released, an unnamed one every time (the
// previous one back in the pool); the textures come from the pool in the
// default or, under HDR, the default HDR format with depth, sized from the
// active render texture or else the camera's viewport, and are installed as
// global texture properties with the clip-to-texture matrix.
#include <gtest/gtest.h>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/GrabTextures.h"
#include "External/prismoda/Library/Runtime/Pass.h"
#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Tests/Runtime/Graphics/Texture/RenderTargetTestSupport.h"

namespace
{
class GrabPassTest : public RenderTargetFixture
{
protected:
    void SetUp() override
    {
        RenderTargetFixture::SetUp();
        GetDeviceCapabilities().npot = 2;
        InitRenderBufferManager();
        Prismoda::InitializeShaderPropertyGlobals();
        query.hasCamera = true;
        query.grab.screenViewport = Rectf(0.0f, 0.0f, 99.6f, 50.2f);
        query.grab.renderRect = PixelRect{1, 2, 98, 48};
    }
    void TearDown() override
    {
        for (Prismoda::Pass* pass : passes)
            pass->Release();
        Prismoda::ReleaseGrabTextures();
        GetRenderBufferManager().Cleanup();
        CleanupRenderBufferManager();
        Prismoda::CleanupShaderPropertyGlobals();
        RenderTargetFixture::TearDown();
    }
    Prismoda::Pass& GrabPass(const char* name)
    {
        Prismoda::Pass* pass = new Prismoda::Pass(Prismoda::Pass::kGrabPass);
        if (name != nullptr)
            pass->grabTextureName.Init(name);
        passes.push_back(pass);
        return *pass;
    }
    TextureID GlobalTexture(const char* name)
    {
        const Prismoda::TexEnv* environment = Prismoda::GetGlobalPropertySheet()->GetTexEnvRaw(FastPropertyName(name));
        return environment != nullptr ? environment->GetTextureID() : 0;
    }

    std::vector<Prismoda::Pass*> passes;
};
} // namespace

TEST_F(GrabPassTest, TwoGrabPassesOfOneNameGrabOnceUntilTheTexturesAreReleased)
{
    EXPECT_EQ(Prismoda::Pass::ApplyPass(GrabPass("_Behind"), nullptr), nullptr);
    EXPECT_EQ(Prismoda::Pass::ApplyPass(GrabPass("_Behind"), nullptr), nullptr);
    ASSERT_EQ(device.grabs.size(), 1u);
    EXPECT_EQ(device.grabs[0], (RecordedRect{1, 2, 98, 48}));
    RenderTexture* grabbed = Prismoda::GetGrabTexture(FastPropertyName("_Behind"));
    ASSERT_NE(grabbed, nullptr);
    EXPECT_EQ(GlobalTexture("_Behind"), grabbed->GetTextureID());
    EXPECT_EQ(GlobalTexture("_GrabTexture"), 0) << "a named grab leaves the default name alone";

    // The render loop's clean-up after the camera: the next camera grabs anew.
    Prismoda::ReleaseGrabTextures();
    EXPECT_EQ(GetRenderBufferManager().GetInUseCount(), 0);
    Prismoda::Pass::ApplyPass(*passes[0], nullptr);
    EXPECT_EQ(device.grabs.size(), 2u);
}

TEST_F(GrabPassTest, AnUnnamedGrabPassGrabsEachTimeAndReturnsThePreviousTexture)
{
    Prismoda::Pass& pass = GrabPass(nullptr);
    Prismoda::Pass::ApplyPass(pass, nullptr);
    Prismoda::Pass::ApplyPass(pass, nullptr);
    EXPECT_EQ(device.grabs.size(), 2u);
    EXPECT_EQ(GetRenderBufferManager().GetInUseCount(), 1);
    RenderTexture* grabbed = Prismoda::GetGrabTexture(FastPropertyName());
    ASSERT_NE(grabbed, nullptr);
    EXPECT_EQ(GlobalTexture("_GrabTexture"), grabbed->GetTextureID());
    // Sized from the camera's viewport, rounded; bilinear; depth format 2.
    EXPECT_EQ(grabbed->GetWidth(), 100);
    EXPECT_EQ(grabbed->GetHeight(), 50);
    EXPECT_EQ(grabbed->GetDepthFormat(), 2);
    EXPECT_EQ(grabbed->GetColorFormat(), device.GetDefaultRTFormat());
    EXPECT_EQ(grabbed->GetSettings().m_FilterMode, kTexFilterBilinear);

    // Clip space to texture space (upright targets), times the projection.
    const Prismoda::TexEnv* environment = Prismoda::GetGlobalPropertySheet()->GetTexEnvRaw(FastPropertyName("_GrabTexture"));
    ASSERT_NE(environment, nullptr);
    EXPECT_EQ(environment->GetTexGen(), Prismoda::kTexGenModeEyeLinear);
    const float expected[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(environment->GetOwnMatrix()[i], expected[i]) << i;
}

TEST_F(GrabPassTest, UnderHDRTheGrabTakesTheDefaultHDRFormat)
{
    query.grab.usingHDR = true;
    Prismoda::Pass::ApplyPass(GrabPass("_Bright"), nullptr);
    RenderTexture* grabbed = Prismoda::GetGrabTexture(FastPropertyName("_Bright"));
    ASSERT_NE(grabbed, nullptr);
    EXPECT_EQ(grabbed->GetColorFormat(), device.GetDefaultHDRRTFormat());
    EXPECT_NE(device.GetDefaultHDRRTFormat(), device.GetDefaultRTFormat());
}

TEST_F(GrabPassTest, AnActiveRenderTextureGivesTheSize)
{
    RenderTexture& target = MakeRenderTexture(64, 32);
    ASSERT_TRUE(RenderTexture::SetActive(&target));
    Prismoda::Pass::ApplyPass(GrabPass(nullptr), nullptr);
    RenderTexture::SetActive(nullptr);
    RenderTexture* grabbed = Prismoda::GetGrabTexture(FastPropertyName());
    ASSERT_NE(grabbed, nullptr);
    EXPECT_EQ(grabbed->GetWidth(), 64);
    EXPECT_EQ(grabbed->GetHeight(), 32);
}

TEST_F(GrabPassTest, OutsideCameraRenderingNothingIsGrabbed)
{
    query.hasCamera = false;
    Prismoda::Pass::ApplyPass(GrabPass(nullptr), nullptr);
    Prismoda::Pass::ApplyPass(GrabPass("_Behind"), nullptr);
    EXPECT_TRUE(device.grabs.empty());
    EXPECT_EQ(GetRenderBufferManager().GetInUseCount(), 0);
}
