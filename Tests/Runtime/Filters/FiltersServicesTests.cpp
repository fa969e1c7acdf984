// The services the area's module installs: the textures' (the upload queue
// drained for the level loads, the quality levels' anisotropic mode and
// texture limit, the sizes the cursor draws with, the temporary pool and the
// surfaces released) and the lightmaps' (appended and shifted by an additive
// load).
#include "FiltersTestEnvironment.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Filters/FiltersRegistration.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/LightmapServices.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/Graphics/Texture/LightmapSettings.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/LevelIntegration.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Runs each test against the services that the module's install puts behind GetTextureServices and
// GetLightmapServices, on a null device owned by the fixture.
class FiltersServices : public FiltersFixture
{
protected:
    void SetUp() override
    {
        FiltersFixture::SetUp();
        SetGfxDevice(&device);
        kFiltersModule.install();
    }
    // Undoes SetUp in reverse: the module goes while the device is still set, and the base fixture
    // sweeps up leftover objects only after the device is gone. Tests therefore destroy their own
    // textures before they end.
    void TearDown() override
    {
        kFiltersModule.uninstall();
        SetGfxDevice(nullptr);
        FiltersFixture::TearDown();
    }

    // Makes a registered RGBA32 texture. The caller is responsible for destroying it.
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
    // Puts the texture in the upload queue, so the drain below has something to do.
    texture.FinishLoadThreaded();
    TextureServices& services = GetTextureServices();
    services.UploadPreparedTextures();
    // An empty queue alone could mean the texture was never queued, so its uploaded flag is
    // checked as well.
    EXPECT_EQ(Texture2D::GetPendingUploadCount(), 0);
    EXPECT_TRUE(texture.IsSecondaryUploaded());

    services.SetAnisotropicMode(2);
    int minimum = 0, maximum = 0;
    services.GetAnisoLimits(minimum, maximum);
    // Mode 2 raises the lower limit to 9 with 16 at the top; going back to mode 1 lowers it to 1
    // again.
    EXPECT_EQ(minimum, 9);
    EXPECT_EQ(maximum, 16);
    services.SetAnisotropicMode(1);
    services.GetAnisoLimits(minimum, maximum);
    EXPECT_EQ(minimum, 1);

    services.SetMasterTextureLimit(2);
    EXPECT_EQ(Texture::GetMasterTextureLimit(), 2);
    // The limit is static on Texture and outlives the fixture, so it is put back to 0 for the
    // tests that follow.
    services.SetMasterTextureLimit(0);

    EXPECT_EQ(services.GetTextureWidth(texture), 100);
    EXPECT_EQ(services.GetTextureHeight(texture), 60);
    // The services take a plain object. Handed a Transform, the width must come back as 0 and not
    // be read from an object of the wrong class.
    EXPECT_EQ(services.GetTextureWidth(*GetTransform(MakeRenderer("R").GetGameObject())), 0);
    DestroyEngineObject(&texture);
}

TEST_F(FiltersServices, ThePoolLivesBetweenItsServicesAndTheLoopCollectsIt)
{
    TextureServices& services = GetTextureServices();
    services.CreateRenderTexturePool();
    ASSERT_NE(GetRenderBufferManagerPtr(), nullptr);
    RenderBufferManager& pool = GetRenderBufferManager();
    RenderTexture* texture = pool.GetTempBuffer(32, 32, 0, 0);
    ASSERT_NE(texture, nullptr);
    // Runs the pool through the player loop's hook, not directly. One run moves the pool's frame
    // counter to 1.
    RunPlayerLoopHook(kHookRenderTexturePool);
    EXPECT_EQ(pool.GetFrame(), 1);

    // A level load releases every render texture's surfaces.
    ASSERT_TRUE(RenderTexture::SetActive(texture));
    // Made active first to cover the harder case: its surfaces go and no render texture is active
    // afterwards. The object itself stays alive and is used again below.
    services.ReleaseRenderTextureSurfaces();
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);

    // Remembered before the texture is destroyed, since the pointer may not be used afterwards
    // while the ID can still be looked up.
    const std::int32_t id = texture->GetInstanceID();
    services.DestroyPooledRenderTextures();
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
    // The pooled textures are destroyed first and the pool itself afterwards, as two separate
    // calls.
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
    // Different sizes, 3 and 2, so the sum of 5 cannot be mistaken for either list alone.
    current->GetLightmapsForEditing().resize(3);
    loaded->GetLightmapsForEditing().resize(2);
    loaded->SetLightmapsMode(2);
    LightmapServices& services = GetLightmapServices();
    EXPECT_EQ(services.GetLightmapsMode(*loaded), 2);
    EXPECT_EQ(services.GetLightmapCount(*loaded), 2);
    services.AppendLightmaps(*current, *loaded);
    EXPECT_EQ(services.GetLightmapCount(*current), 5);
    // The list of texture IDs must grow together with the lightmaps.
    EXPECT_EQ(current->GetLightmapTextureIDCount(), 5);
    // Not lightmap settings: none.
    Texture2D& texture = MakeTexture(4, 4);
    EXPECT_EQ(services.GetLightmapCount(texture), 0);
    // A texture as the target is neither cast nor appended to; the call simply has to return.
    services.AppendLightmaps(texture, *loaded);
    DestroyEngineObject(&texture);
    DestroyEngineObject(current);
    DestroyEngineObject(loaded);
}

// An additive load through the module's own services: the loaded level's
// real lightmap indices move past the current lightmaps, the markers (254:
// lightmapped without a map, 255: none) stay, and an index pushed past the
// last one a renderer can hold is refused.
TEST_F(FiltersServices, AnAdditiveLoadShiftsTheLoadedRenderersLightmapIndices)
{
    LightmapSettings* current = static_cast<LightmapSettings*>(
        CreateObjectFromClassID(kLightmapSettingsClassID, 0, kMemBaseObject, kCreateAndRegister));
    LightmapSettings* loaded = static_cast<LightmapSettings*>(
        CreateObjectFromClassID(kLightmapSettingsClassID, 0, kMemBaseObject, kCreateAndRegister));
    current->GetLightmapsForEditing().resize(3);
    loaded->GetLightmapsForEditing().resize(2);
    // The merge is given only the queue, so it finds the lightmaps already in use through the
    // manager context.
    SetManagerPtrInContext(kLightmapSettings, current);

    struct Case
    {
        int stored;
        int shifted;
    };
    // Three current lightmaps shift real indices by 3: 0 becomes 3, and 250 becomes 253, the
    // highest real index. 253 would become 256, which is refused and leaves the renderer at 255,
    // while the markers 254 and 255 are not shifted at all.
    const Case cases[] = {{0, 3}, {1, 4}, {250, 253}, {254, 254}, {255, 255}, {253, 255}};
    LoadedObjectQueue queue;
    // The queue holds the level's settings and its renderers together, and the merge takes both
    // from there.
    queue.Add(*loaded);
    std::vector<TestBoxRenderer*> renderers;
    for (const Case& c : cases)
    {
        renderers.push_back(&MakeRenderer("Lit"));
        renderers.back()->SetLightmapIndexInt(c.stored);
        queue.Add(*renderers.back());
    }
    // The merge destroys the loaded settings, so their ID has to be kept now for the check at the
    // end.
    const std::int32_t loadedID = loaded->GetInstanceID();

    LogCapture log;
    MergeLightmapsOfAdditiveLevel(queue);
    for (size_t i = 0; i < renderers.size(); ++i)
        EXPECT_EQ(renderers[i]->GetLightmapIndex(), cases[i].shifted) << "stored " << cases[i].stored;
    // Only the stored 253 overflows, so a second message would mean that a marker had been shifted
    // too.
    EXPECT_EQ(log.Count("Lightmap index must be less than 256"), 1);
    EXPECT_EQ(GetLightmapServices().GetLightmapCount(*current), 5);
    EXPECT_EQ(Object::IDToPointer(loadedID), nullptr);

    // Cleared before the settings are destroyed, so that the context is not left pointing at a
    // dead object.
    SetManagerPtrInContext(kLightmapSettings, nullptr);
    DestroyEngineObject(current);
}

// A super-size capture finds every texture and changes its mip bias through
// the view it resolves; an ID that is no texture, or one gone, resolves to none.
TEST_F(FiltersServices, ACaptureFindsTheTexturesAndChangesTheirMipBias)
{
    Texture2D& texture = MakeTexture(8, 8);
    TextureServices& services = GetTextureServices();
    dynamic_array<std::int32_t> ids(kMemDefaultTemp);
    services.FindTextures(ids);
    // Other textures may be alive as well, so the test looks for its own ID and does not compare
    // the whole list.
    ASSERT_NE(std::find(ids.begin(), ids.end(), texture.GetInstanceID()), ids.end());

    SuperSizeTexture* view = services.ResolveTexture(texture.GetInstanceID());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->HasMipMap(), texture.HasMipMap());
    // The change is relative to the current bias. It starts at 0, so the texture must end at -2.
    view->SetMipBias(view->GetMipBias() - 2.0f);
    view->ApplySettings();
    // Read from the texture and not from the view, which shows that the view changes the texture
    // itself.
    EXPECT_FLOAT_EQ(texture.GetSettings().m_MipBias, -2.0f);

    TestBoxRenderer& renderer = MakeRenderer("R");
    // A live object of another class must be turned down, not just an ID that no longer exists.
    EXPECT_EQ(services.ResolveTexture(renderer.GetInstanceID()), nullptr);
    const std::int32_t gone = texture.GetInstanceID();
    // The view belongs to this texture, so it is not used past this point.
    DestroyEngineObject(&texture);
    EXPECT_EQ(services.ResolveTexture(gone), nullptr);
}
