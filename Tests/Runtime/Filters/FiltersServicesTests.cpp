// The rendering services the area's module installs: the textures' part
// (the upload queue drained for the level loads, the quality levels'
// anisotropic mode and texture limit, the sizes the cursor draws with) and
// the render textures' part (the temporary pool, the surfaces released) and
// the lightmaps an additive load appends.
#include "FiltersTestEnvironment.h"

#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture/LightmapSettings.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/PlayerLoop.h"

namespace
{
class FiltersServices : public FiltersFixture
{
protected:
    void SetUp() override
    {
        FiltersFixture::SetUp();
        SetGfxDevice(&device);
        kFiltersModule.install();
    }
    void TearDown() override
    {
        kFiltersModule.uninstall();
        SetGfxDevice(nullptr);
        FiltersFixture::TearDown();
    }

    Texture2D& MakeTexture(int width, int height)
    {
        Texture2D* texture = static_cast<Texture2D*>(
            CreateObjectFromClassID(kTexture2DClassID, 0, kMemBaseObject, kCreateAndRegister));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1));
        return *texture;
    }

    NullGfxDevice device;
};
} // namespace

TEST_F(FiltersServices, TheUploadQueueDrainsAndTheQualitySettingsReachTheTextures)
{
    Texture2D& texture = MakeTexture(100, 60);
    texture.FinishLoadThreaded();
    RenderingServices& services = GetRenderingServices();
    services.UploadPreparedTextures();
    EXPECT_EQ(Texture2D::GetPendingUploadCount(), 0);
    EXPECT_TRUE(texture.IsSecondaryUploaded());

    services.SetAnisotropicMode(2);
    int minimum = 0, maximum = 0;
    services.GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 9);
    EXPECT_EQ(maximum, 16);
    services.SetAnisotropicMode(1);
    services.GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 1);

    services.SetMasterTextureLimit(2);
    EXPECT_EQ(Texture::GetMasterTextureLimit(), 2);
    services.SetMasterTextureLimit(0);

    EXPECT_EQ(services.GetTextureWidth(texture), 100);
    EXPECT_EQ(services.GetTextureHeight(texture), 60);
    EXPECT_EQ(services.GetTextureWidth(*GetTransform(MakeRenderer("R").GetGameObject())), 0);
    DestroyEngineObject(&texture);
}

TEST_F(FiltersServices, ThePoolLivesBetweenItsServicesAndTheLoopCollectsIt)
{
    RenderingServices& services = GetRenderingServices();
    services.CreateRenderTexturePool();
    ASSERT_NE(GetRenderBufferManagerPtr(), nullptr);
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* texture = pool.GetTempBuffer(32, 32, 0, 0);
    ASSERT_NE(texture, nullptr);
    RunPlayerLoopHook(kHookRenderTexturePool);
    EXPECT_EQ(pool.GetFrame(), 1);

    // A level load releases every render texture's surfaces.
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    services.ReleaseRenderTextureSurfaces();
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);

    const std::int32_t id = texture->GetInstanceID();
    services.DestroyPooledRenderTextures();
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
    services.DeleteRenderTexturePool();
    EXPECT_EQ(GetRenderBufferManagerPtr(), nullptr);
    RunPlayerLoopHook(kHookRenderTexturePool); // no pool: nothing
}

TEST_F(FiltersServices, AnAdditiveLoadReadsAndAppendsTheLightmapSettings)
{
    LightmapSettings* current = static_cast<LightmapSettings*>(
        CreateObjectFromClassID(kLightmapSettingsClassID, 0, kMemBaseObject, kCreateAndRegister));
    LightmapSettings* loaded = static_cast<LightmapSettings*>(
        CreateObjectFromClassID(kLightmapSettingsClassID, 0, kMemBaseObject, kCreateAndRegister));
    current->GetLightmapsForEditing().resize(3);
    loaded->GetLightmapsForEditing().resize(2);
    loaded->SetLightmapsMode(2);
    RenderingServices& services = GetRenderingServices();
    EXPECT_EQ(services.GetLightmapsMode(*loaded), 2);
    EXPECT_EQ(services.GetLightmapCount(*loaded), 2);
    services.AppendLightmaps(*current, *loaded);
    EXPECT_EQ(services.GetLightmapCount(*current), 5);
    EXPECT_EQ(current->GetLightmapTextureIDCount(), 5);
    // Not lightmap settings: none.
    Texture2D& texture = MakeTexture(4, 4);
    EXPECT_EQ(services.GetLightmapCount(texture), 0);
    services.AppendLightmaps(texture, *loaded);
    DestroyEngineObject(&texture);
    DestroyEngineObject(current);
    DestroyEngineObject(loaded);
}
