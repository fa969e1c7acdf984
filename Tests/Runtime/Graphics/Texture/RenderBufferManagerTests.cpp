// The temporary render-texture pool: names and reuse order, matching by
// description, sizes from the current camera, cube requests, returning,
// collection after 15 idle frames and clean-up.
#include "RenderTargetTestSupport.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Gives each test a fresh pool over the recording device, so names and frame counts start anew.
class RenderBufferManagerTest : public RenderTargetFixture
{
protected:
    void TearDown() override
    {
        // The pool destroys its textures while the device is still installed; the base class takes
        // the device away. A test may have cleaned up already, so Cleanup also has to accept an
        // empty pool.
        pool.Cleanup();
        RenderTargetFixture::TearDown();
    }
    // Looks the object up by its ID, because a pointer to a destroyed texture must not be
    // followed.
    bool Alive(std::int32_t instanceID) { return Object::IDToPointer(instanceID) != nullptr; }

    RenderBufferManager pool;
};
} // namespace

TEST_F(RenderBufferManagerTest, TwoRequestsMakeTwoNamedTexturesAndTheLastReturnedComesBackFirst)
{
    RenderTexture* first = pool.GetTempBuffer(256, 256, 0, 0);
    // The first texture is still in use, so an equal request has to make another one.
    RenderTexture* second = pool.GetTempBuffer(256, 256, 0, 0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_STREQ(first->GetName(), "TempBuffer 1");
    EXPECT_STREQ(second->GetName(), "TempBuffer 2");
    EXPECT_EQ(first->GetHideFlags(), 4);
    EXPECT_FALSE(first->IsCreated());
    EXPECT_EQ(pool.GetInUseCount(), 2);

    // Returned in the order first, second, and handed out in the order second, first: the idle
    // textures behave like a stack.
    pool.ReleaseTempBuffer(first);
    pool.ReleaseTempBuffer(second);
    EXPECT_EQ(pool.GetIdleCount(), 2);
    EXPECT_EQ(pool.GetTempBuffer(256, 256, 0, 0), second);
    EXPECT_EQ(pool.GetTempBuffer(256, 256, 0, 0), first);
    EXPECT_EQ(pool.GetIdleCount(), 0);
}

TEST_F(RenderBufferManagerTest, AReusedTextureHasItsStoredSamplerSettingsResetAndTransientDiscarded)
{
    RenderTexture* texture = pool.GetTempBuffer(64, 64, 2, 0);
    ASSERT_TRUE(texture->Create());
    // Both settings are moved away from 1, the value a reused texture is expected to have.
    texture->GetSettings().m_FilterMode = 0;
    texture->GetSettings().m_WrapMode = 0;
    pool.ReleaseTempBuffer(texture);
    // The reset changes only the stored settings. An unchanged count shows that reuse sent no
    // sampler parameters to the device.
    const size_t paramsBefore = device.params.size();
    EXPECT_EQ(pool.GetTempBuffer(64, 64, 2, 0, RenderBufferManager::kTransientFlag), texture);
    EXPECT_EQ(texture->GetSettings().m_FilterMode, 1);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 1);
    EXPECT_EQ(device.params.size(), paramsBefore); // nothing applied
    EXPECT_TRUE(texture->IsTransient());
    // One discard for the colour surface and one for the depth surface.
    EXPECT_EQ(device.discarded.size(), 2u);
    EXPECT_TRUE(texture->IsCreated()); // kept its surfaces while idle
}

TEST_F(RenderBufferManagerTest, OnlyAnIdenticalDescriptionMatches)
{
    RenderTexture* texture = pool.GetTempBuffer(128, 64, 2, 0);
    pool.ReleaseTempBuffer(texture);
    const struct
    {
        int width, height, depth, format;
        std::uint32_t flags;
    } others[] = {
        {64, 128, 2, 0, 0}, {128, 32, 2, 0, 0}, {128, 64, 0, 0, 0},
        {128, 64, 2, kRTFormatRGB565, 0}, {128, 64, 2, 0, RenderBufferManager::kDepthVariantFlag},
    };
    // Every row differs from 128 x 64, depth 2, format 0 in its size, depth, format or flags. The
    // textures made here are returned and lie idle too, so the final request has to pass over
    // these later returns to reach the first one.
    for (const auto& other : others)
    {
        RenderTexture* made = pool.GetTempBuffer(other.width, other.height, other.depth, other.format, other.flags);
        EXPECT_NE(made, texture);
        pool.ReleaseTempBuffer(made);
    }
    // Format 7 is the device's default format.
    EXPECT_EQ(pool.GetTempBuffer(128, 64, 2, 7), texture);
}

TEST_F(RenderBufferManagerTest, MinusOneTakesTheCurrentCameraSizeAndNoCameraGivesNull)
{
    EXPECT_EQ(pool.GetTempBuffer(-1, -1, 0, 0), nullptr);
    query.hasCamera = true;
    query.cameraWidth = 480.0f;
    // The camera reports fractional sizes; 320.4 becomes a height of 320.
    query.cameraHeight = 320.4f;
    RenderTexture* texture = pool.GetTempBuffer(-1, -1, 0, 0);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetWidth(), 480);
    EXPECT_EQ(texture->GetHeight(), 320);
    // Other sizes below 1 stay; finishing raises them to 1, so they never match again.
    RenderTexture* zero = pool.GetTempBuffer(0, 16, 0, 0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->GetWidth(), 1);
    pool.ReleaseTempBuffer(zero);
    EXPECT_NE(pool.GetTempBuffer(0, 16, 0, 0), zero);
}

TEST_F(RenderBufferManagerTest, CubeRequestsMustBeSquarePowersOfTwo)
{
    const std::uint32_t cube = RenderBufferManager::kCubeFlag;
    query.hasCamera = true;
    // The camera itself is a valid cube size, so the refusal of -1 below comes from the request
    // and not from the size it would give. Of the others, 128 x 64 is not square, and 96 x 96 is
    // square but no power of two.
    query.cameraWidth = query.cameraHeight = 128.0f;
    EXPECT_EQ(pool.GetTempBuffer(128, 64, 0, 0, cube), nullptr);
    EXPECT_EQ(pool.GetTempBuffer(96, 96, 0, 0, cube), nullptr);
    EXPECT_EQ(pool.GetTempBuffer(-1, -1, 0, 0, cube), nullptr);
    RenderTexture* texture = pool.GetTempBuffer(128, 128, 0, 0, cube);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDimension(), kTexDimCUBE);
}

TEST_F(RenderBufferManagerTest, AnIdleTextureLastsFifteenFrames)
{
    // Ten frames pass before the texture is returned, so its age must be counted from the return
    // and not from frame 0. Returned at frame 10, it is 15 frames old at frame 25 and still kept;
    // at frame 26 it is 16 frames old and destroyed.
    for (int frame = 0; frame < 10; ++frame)
        pool.GarbageCollect();
    RenderTexture* texture = pool.GetTempBuffer(32, 32, 0, 0);
    // Taken while the texture exists, since the pointer dangles once it has been collected.
    const std::int32_t id = texture->GetInstanceID();
    pool.ReleaseTempBuffer(texture);
    while (pool.GetFrame() < 25)
        pool.GarbageCollect();
    EXPECT_TRUE(Alive(id));
    EXPECT_EQ(pool.GetIdleCount(), 1);
    pool.GarbageCollect();
    EXPECT_EQ(pool.GetFrame(), 26);
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(pool.GetIdleCount(), 0);
}

TEST_F(RenderBufferManagerTest, ReturningTwiceOrAForeignTextureLogsAndChangesNothing)
{
    RenderTexture* texture = pool.GetTempBuffer(32, 32, 0, 0);
    pool.ReleaseTempBuffer(texture);
    // Capturing starts after the valid return, so the counts cover the wrong ones alone.
    LogCapture log;
    pool.ReleaseTempBuffer(texture);
    EXPECT_EQ(log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 1);
    // The texture must not be listed as idle twice, or two later requests would be given the same
    // one.
    EXPECT_EQ(pool.GetIdleCount(), 1);
    RenderTexture& foreign = MakeRenderTexture(32, 32);
    pool.ReleaseTempBuffer(&foreign);
    EXPECT_EQ(log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 2);
    // Null is ignored without a message, so the count stays at 2.
    pool.ReleaseTempBuffer(nullptr);
    EXPECT_EQ(log.Count("Attempting"), 2);
}

TEST_F(RenderBufferManagerTest, ATextureDestroyedElsewhereIsSkipped)
{
    RenderTexture* texture = pool.GetTempBuffer(32, 32, 0, 0);
    pool.ReleaseTempBuffer(texture);
    // The pool is not told of this, so its idle list still refers to the texture when the next
    // request searches it.
    DestroyEngineObject(texture);
    RenderTexture* fresh = pool.GetTempBuffer(32, 32, 0, 0);
    ASSERT_NE(fresh, nullptr);
    // The name proves that a new texture was made. Comparing pointers would not, since the new
    // object may lie at the old address.
    EXPECT_STREQ(fresh->GetName(), "TempBuffer 2");
}

TEST_F(RenderBufferManagerTest, SRGBFollowsTheModeAndTheColorSpace)
{
    // The colour space is global and the fixture does not put it back, so the test saves it and
    // restores it at the end.
    const int space = GetActiveColorSpace();
    SetActiveColorSpace(0);
    // Gamma space: mode 2 asks for sRGB but the texture cannot have it, so it never matches.
    RenderTexture* first = pool.GetTempBuffer(32, 32, 0, kRTFormatRGB565, 0, RenderBufferManager::kSRGB);
    EXPECT_FALSE(first->GetSRGB());
    pool.ReleaseTempBuffer(first);
    EXPECT_NE(pool.GetTempBuffer(32, 32, 0, kRTFormatRGB565, 0, RenderBufferManager::kSRGB), first);

    SetActiveColorSpace(1);
    // Without a mode argument the texture follows the colour space, which is now linear. The next
    // request shows that kNeverSRGB overrules it.
    RenderTexture* linear = pool.GetTempBuffer(32, 32, 0, kRTFormatRGB565);
    EXPECT_TRUE(linear->GetSRGB());
    EXPECT_FALSE(pool.GetTempBuffer(32, 32, 0, kRTFormatRGB565, 0, RenderBufferManager::kNeverSRGB)->GetSRGB());
    // The default HDR format is never sRGB.
    EXPECT_FALSE(pool.GetTempBuffer(32, 32, 0, 9, 0, RenderBufferManager::kSRGB)->GetSRGB());
    SetActiveColorSpace(space);
}

TEST_F(RenderBufferManagerTest, CleanupDestroysTexturesInUseAndIdle)
{
    RenderTexture* inUse = pool.GetTempBuffer(32, 32, 0, 0);
    RenderTexture* idle = pool.GetTempBuffer(32, 32, 0, 0);
    // The IDs are read before the clean-up, after which neither pointer may be used.
    const std::int32_t ids[] = {inUse->GetInstanceID(), idle->GetInstanceID()};
    // Only one texture is returned, so Cleanup finds one in use and one idle.
    pool.ReleaseTempBuffer(idle);
    pool.Cleanup();
    EXPECT_EQ(pool.GetInUseCount(), 0);
    EXPECT_EQ(pool.GetIdleCount(), 0);
    EXPECT_FALSE(Alive(ids[0]));
    EXPECT_FALSE(Alive(ids[1]));
}
