// RenderTexture: creation with its size reduction and refusals, the setters
// frozen while created, finishing a load, binding targets, grabbing, the
// size estimate and the memory total, releasing one and all, the stored form.
#include "RenderTargetTestSupport.h"

#include <cstring>
#include <limits>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using RenderTextureTest = RenderTargetFixture;
} // namespace

TEST_F(RenderTextureTest, ANewRenderTextureIsAnUncreatedClampedTargetOf256)
{
    // Made directly, because MakeRenderTexture would set a description over the defaults checked
    // here.
    RenderTexture* texture = static_cast<RenderTexture*>(
        CreateObjectFromClassID(kRenderTextureClassID, 0, kMemBaseObject, kCreateAndRegister));
    made.push_back(texture);
    EXPECT_EQ(texture->GetWidth(), 256);
    EXPECT_EQ(texture->GetHeight(), 256);
    EXPECT_EQ(texture->GetDepthFormat(), 2);
    EXPECT_EQ(texture->GetDimension(), kTexDim2D);
    EXPECT_EQ(texture->GetSettings().m_WrapMode, 1);
    EXPECT_FALSE(texture->IsCreated());
    // The depth texture has an ID of its own even before anything is created.
    EXPECT_NE(texture->GetDepthTextureID(), texture->GetTextureID());
    ImageReference image;
    EXPECT_FALSE(texture->ExtractImage(image));
}

// Both sides are halved together until they fit the limit of 2048: 4096 x 8 becomes 2048 x 4, so
// the proportions stay. 2048 is within the limit and is left alone. 3000 x 2000 is too wide and
// not a power of two, so it is refused and keeps its size.
TEST_F(RenderTextureTest, CreateHalvesPowerOfTwoSizesTheDeviceRefusesAndRefusesOthers)
{
    const struct
    {
        int width, height;
        bool created;
        int finalWidth, finalHeight;
    } cases[] = {
        {4096, 4096, true, 2048, 2048},
        {4096, 8, true, 2048, 4},
        {2048, 2048, true, 2048, 2048},
        {3000, 2000, false, 3000, 2000},
    };
    for (const auto& c : cases)
    {
        RenderTexture& texture = MakeRenderTexture(c.width, c.height);
        LogCapture log;
        EXPECT_EQ(texture.Create(), c.created) << c.width << "x" << c.height;
        EXPECT_EQ(texture.IsCreated(), c.created);
        EXPECT_EQ(texture.GetWidth(), c.finalWidth);
        EXPECT_EQ(texture.GetHeight(), c.finalHeight);
        // Checked in both directions: the message must appear on refusal and must be absent after
        // a reduction that succeeded.
        EXPECT_EQ(log.Contains("RenderTexture.Create failed: requested size is too large."), !c.created);
    }
}

TEST_F(RenderTextureTest, CreateRefusalsLogTheirMessageAndLeaveNoSurface)
{
    DeviceCapabilities& caps = GetDeviceCapabilities();
    // Each row fails one check. A null prepare leaves the fixture's capabilities as they are; the
    // others take away a single ability or lower the limit. Format 4000 stands for a stored number
    // outside the known formats, which must be refused like an unsupported one.
    const struct
    {
        int width, height, format, dimension;
        void (*prepare)(DeviceCapabilities&);
        const char* message;
    } cases[] = {
        {0, 16, 0, kTexDim2D, nullptr, "RenderTexture.Create failed: width & height must be larger than 0"},
        {256, 128, 0, kTexDimCUBE, nullptr,
         "RenderTexture.Create failed: cube maps must be power of two and width must match height"},
        {64, 64, 2, kTexDim2D, nullptr, "RenderTexture.Create failed: format unsupported."},
        {64, 64, 4000, kTexDim2D, nullptr, "RenderTexture.Create failed: format unsupported."},
        {64, 64, 0, kTexDimCUBE, [](DeviceCapabilities& c) { c.hasRenderToCubemap = false; },
         "RenderTexture.Create failed: cubemap not supported."},
        {64, 64, 1, kTexDimCUBE, nullptr, "RenderTexture.Create failed: cubemap not supported."},
        {64, 64, 0, kTexDim3D, nullptr, "RenderTexture.Create failed: volume texture not supported."},
        {60, 64, 0, kTexDim2D, [](DeviceCapabilities& c) { c.hasNPOTRenderTextures = false; },
         "RenderTexture.Create failed: non-power-of-two sizes not supported."},
        {4096, 4096, 0, kTexDim2D, [](DeviceCapabilities& c) { c.maxRenderTextureSize = 2; },
         "RenderTexture.Create failed: maxRenderTextureSize is too small"},
    };
    for (const auto& c : cases)
    {
        // The capabilities are global, so they are put back after each row; otherwise the lack of
        // one ability would decide the rows after it.
        const DeviceCapabilities before = caps;
        if (c.prepare != nullptr)
            c.prepare(caps);
        // Not finished on purpose: FinishLoad would raise the width of 0 to 1 and make the 256 x
        // 128 cube square, and Create would never see the bad values.
        RenderTexture& texture = MakeRenderTexture(c.width, c.height, c.format, 2, c.dimension, false);
        LogCapture log;
        EXPECT_FALSE(texture.Create()) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_FALSE(texture.IsCreated());
        caps = before;
    }
    // Both surfaces refused: the plain failure.
    device.refuseSurfaces = true;
    // This description passes all the checks, so the failure comes from the device returning null
    // for both surfaces.
    RenderTexture& texture = MakeRenderTexture(64, 64);
    LogCapture log;
    EXPECT_FALSE(texture.Create());
    EXPECT_TRUE(log.Contains("RenderTexture.Create failed"));
    // A failed creation must not be counted, or the total would never come back to 0.
    EXPECT_EQ(device.GetRenderTextureMemory(), 0);
}

TEST_F(RenderTextureTest, FinishLoadMakesACubeSquareSoItCanBeCreated)
{
    RenderTexture& texture = MakeRenderTexture(256, 128, 0, 2, kTexDimCUBE, false);
    {
        LogCapture log;
        EXPECT_FALSE(texture.Create());
        EXPECT_TRUE(log.Contains("cube maps must be power of two and width must match height"));
    }
    // Finishing takes the width for both sides of a cube, so 256 x 128 becomes 256 x 256.
    texture.FinishLoad(0);
    EXPECT_EQ(texture.GetHeight(), 256);
    EXPECT_TRUE(texture.Create());
}

TEST_F(RenderTextureTest, FinishLoadHoldsTheDescriptionInRangeAndListsTheTextureOnce)
{
    // Only differences from this count are checked, so textures listed earlier do not matter.
    const int listedBefore = RenderTexture::CountListed();
    RenderTexture& small = MakeRenderTexture(0, -3, 0, 2, kTexDim2D, false);
    small.GetSettings().m_WrapMode = 0;
    small.FinishLoad(0);
    // The second call must not list the texture again; the count below rises by one, not two.
    small.FinishLoad(0);
    EXPECT_EQ(small.GetWidth(), 1);
    EXPECT_EQ(small.GetHeight(), 1);
    EXPECT_EQ(small.GetSettings().m_WrapMode, 0); // 1 x 1 is a power of two
    EXPECT_EQ(RenderTexture::CountListed(), listedBefore + 1);

    RenderTexture& odd = MakeRenderTexture(100, 64, 0, 2, kTexDim2D, false);
    // Wrap mode 0 is set first so that the change to 1 can be seen. 100 is not a power of two, and
    // such sizes are clamped.
    odd.GetSettings().m_WrapMode = 0;
    odd.FinishLoad(0);
    EXPECT_EQ(odd.GetSettings().m_WrapMode, 1);
    EXPECT_FLOAT_EQ(odd.GetTexelSize().x, 1.0f / 100.0f);

    RenderTexture& depth = MakeRenderTexture(64, 64, kRTFormatDepth, 2, kTexDim2D, false);
    // Depth textures lose mip maps and are clamped even at 64 x 64, a power of two. The anisotropy
    // is checked only after ApplySettings.
    depth.SetMipMap(true);
    depth.GetSettings().m_WrapMode = 0;
    depth.GetSettings().m_Aniso = 4;
    depth.FinishLoad(0);
    EXPECT_FALSE(depth.GetMipMap());
    EXPECT_EQ(depth.GetSettings().m_WrapMode, 1);
    depth.ApplySettings();
    EXPECT_EQ(depth.GetSettings().m_Aniso, 0);
    // One entry each for small, odd and depth.
    EXPECT_EQ(RenderTexture::CountListed(), listedBefore + 3);
}

TEST_F(RenderTextureTest, SettersRefuseWhileCreatedAndKeepTheirValue)
{
    RenderTexture& texture = MakeRenderTexture(64, 64);
    ASSERT_TRUE(texture.Create());
    // Capturing starts after Create, so it holds only what the setters say.
    LogCapture log;
    texture.SetWidth(32);
    texture.SetHeight(32);
    texture.SetColorFormat(kRTFormatRGB565);
    texture.SetDepthFormat(0);
    texture.SetDimension(kTexDim2D); // unchanged: silent
    texture.SetDimension(kTexDimCUBE);
    texture.SetSRGB(true);
    // Width and height share this message, which is why it is counted twice.
    EXPECT_EQ(log.Count("Resizing of render texture that is loaded not supported!"), 2);
    EXPECT_TRUE(log.Contains("Changing format of render texture that is loaded not supported!"));
    EXPECT_TRUE(log.Contains("Setting depth of render texture that is loaded not supported!"));
    // Two calls but one message: setting the dimension it already has passes in silence.
    EXPECT_EQ(log.Count("Setting dimension of already created render texture is not supported!"), 1);
    EXPECT_TRUE(log.Contains("Changing srgb mode of render texture that is loaded not supported!"));
    EXPECT_EQ(texture.GetWidth(), 64);
    EXPECT_EQ(texture.GetColorFormat(), 0);
    EXPECT_EQ(texture.GetDepthFormat(), 2);
    EXPECT_EQ(texture.GetDimension(), kTexDim2D);
    // Released, the description can change again.
    texture.Release();
    texture.SetWidth(32);
    EXPECT_EQ(texture.GetWidth(), 32);
}

TEST_F(RenderTextureTest, DefaultFormatAndSRGBFollowTheDeviceAndColorSpace)
{
    // Format 7 is a request for the default and is replaced by the real format, so it does not
    // read back as 7.
    RenderTexture& texture = MakeRenderTexture(16, 16, 7);
    EXPECT_EQ(texture.GetColorFormat(), device.GetDefaultRTFormat());
    const int space = GetActiveColorSpace();
    SetActiveColorSpace(0);
    // In gamma space the request has no effect on what is read back; in linear space, below, the
    // same call gives true.
    texture.SetSRGB(true);
    EXPECT_FALSE(texture.GetSRGB());
    SetActiveColorSpace(1);
    texture.SetSRGB(true);
    EXPECT_TRUE(texture.GetSRGB());
    // Allowed because the texture was never created. Even in linear space the HDR format refuses
    // sRGB.
    texture.SetColorFormat(device.GetDefaultHDRRTFormat());
    texture.SetSRGB(true);
    EXPECT_FALSE(texture.GetSRGB());
    // Restored by hand, since TearDown puts back the capabilities but not the colour space.
    SetActiveColorSpace(space);
}

TEST_F(RenderTextureTest, CreateChoosesTheSurfacesTextureIDsAndFlags)
{
    RenderTexture& color = MakeRenderTexture(64, 64, 0, 2);
    // Makes the depth buffer a texture that can be sampled: its surface gets the separate depth
    // texture ID and is created with flag 32.
    color.SetDepthVariant(true);
    ASSERT_TRUE(color.Create());
    EXPECT_EQ(color.GetColorSurface()->textureID, color.GetTextureID());
    EXPECT_EQ(device.depthTextureIDs.back(), color.GetDepthTextureID());
    EXPECT_TRUE(color.IsDepthTextureInUse());
    EXPECT_EQ(device.depthFlags.back(), 32u);

    RenderTexture& depth = MakeRenderTexture(64, 64, kRTFormatDepth, 2);
    ASSERT_TRUE(depth.Create());
    // For a depth format the depth surface carries the texture's main ID, so sampling the texture
    // reads depth. The colour surface is still made, but without a texture, hence ID 0.
    EXPECT_EQ(depth.GetColorSurface()->textureID, 0);
    EXPECT_EQ(device.depthTextureIDs.back(), depth.GetTextureID());
    EXPECT_FALSE(depth.IsDepthTextureInUse());

    RenderTexture& noDepth = MakeRenderTexture(64, 64, 0, 0);
    noDepth.SetMipMap(true);
    ASSERT_TRUE(noDepth.Create());
    // The depth surface is requested even with depth format 0, with no texture behind it.
    EXPECT_EQ(device.depthTextureIDs.back(), 0);
    EXPECT_FALSE(noDepth.IsDepthTextureInUse());
    EXPECT_EQ(device.colorFlags.back(), 0u); // no mip-mapped render textures here
}

TEST_F(RenderTextureTest, BindingTheBoundTextureAgainCallsTheDeviceButKeepsTheViewport)
{
    RenderTexture& texture = MakeRenderTexture(64, 32);
    // Binding creates the texture on first use. The result is true because the target changed.
    EXPECT_TRUE(RenderTexture::SetActive(&texture));
    EXPECT_TRUE(texture.IsCreated());
    EXPECT_EQ(RenderTexture::GetActive(), &texture);
    ASSERT_EQ(device.viewports.size(), 1u);
    EXPECT_EQ(device.viewports[0], (RecordedRect{0, 0, 64, 32}));

    // False means that the target was bound already. The device is still called, which brings
    // targetCalls to 2, but the viewport is not set again, so one that the caller changed would
    // survive.
    EXPECT_FALSE(RenderTexture::SetActive(&texture));
    EXPECT_EQ(device.targetCalls, 2);
    EXPECT_EQ(device.viewports.size(), 1u);

    // The back buffer twice: the window's viewport both times.
    query.window = PixelRect{5, 6, 480, 320};
    // Unlike a texture, the back buffer gives true and a new viewport on every call, so a window
    // that has moved is picked up.
    EXPECT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_TRUE(RenderTexture::SetActive(nullptr));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    ASSERT_EQ(device.viewports.size(), 3u);
    // The window's origin is used as well, not just its size.
    EXPECT_EQ(device.viewports[2], (RecordedRect{5, 6, 480, 320}));

    // Flags bit 0 keeps the viewport; bits 1 to 3 become the device's flags 1, 2 and 8.
    RenderTexture& other = MakeRenderTexture(16, 16);
    EXPECT_TRUE(RenderTexture::SetActive(&other, -1, 1 | 2 | 4 | 8));
    EXPECT_EQ(device.viewports.size(), 3u);
    // The argument is 15. Bit 0 is used up by the viewport rule; 2 becomes 1, 4 becomes 2 and 8
    // stays 8, which makes 11.
    EXPECT_EQ(device.targetFlags.back(), 11u);
}

TEST_F(RenderTextureTest, ATextureThatCannotBeCreatedBindsTheBackBuffer)
{
    // Too large and not a power of two, so Create refuses it without trying a smaller size.
    RenderTexture& texture = MakeRenderTexture(3000, 2000);
    LogCapture log;
    RenderTexture::SetActive(&texture);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    // The device must agree with GetActive, so that later drawing goes where the class says it
    // does.
    EXPECT_EQ(device.GetActiveRenderColorSurface(), nullptr);
}

TEST_F(RenderTextureTest, GrabPixelsHoldsTheRectangleWithinTheTexture)
{
    RenderTexture& texture = MakeRenderTexture(64, 64);
    const int changes = device.GetStats().counters.renderTargetChanges;
    // The rectangle runs from x -10 to 90. Moving its start to 0 leaves a width of 90, which is
    // then held to the texture's 64. Vertically, 5 to 55 fits and stays as it is.
    texture.GrabPixels(-10, 5, 100, 50);
    EXPECT_TRUE(texture.IsCreated());
    ASSERT_EQ(device.grabs.size(), 1u);
    EXPECT_EQ(device.grabs[0], (RecordedRect{0, 5, 64, 50}));
    // A grab counts as a change of render target in the statistics.
    EXPECT_EQ(device.GetStats().counters.renderTargetChanges, changes + 1);

    // No colour surface can be made: nothing is grabbed.
    device.refuseSurfaces = true;
    // A new texture is needed, because the first one already has its surfaces and would not ask
    // for them again.
    RenderTexture& refused = MakeRenderTexture(64, 64);
    LogCapture log;
    refused.GrabPixels(0, 0, 8, 8);
    EXPECT_EQ(device.grabs.size(), 1u);
}

TEST_F(RenderTextureTest, TheEstimateCountsColourDepthFacesAndSaturates)
{
    // 256 x 256 are 65536 pixels. Four bytes of colour and four of depth each come to 262144
    // bytes, together 524288.
    EXPECT_EQ(EstimateRenderTextureSize(256, 256, 1, 0, 2, kTexDim2D, false), 524288);
    // One face is 64 x 64 x 4 = 16384 bytes, and a cube has six of them.
    EXPECT_EQ(EstimateRenderTextureSize(64, 64, 1, 0, 0, kTexDimCUBE, false), 98304);
    // Mip maps are requested, but the device cannot make them for render textures, so they add
    // nothing.
    EXPECT_EQ(EstimateRenderTextureSize(64, 64, 1, 0, 0, kTexDim2D, true), 16384);
    GetDeviceCapabilities().hasMipMappedRenderTextures = true;
    // With the ability present, the smaller levels add a third: 16384 + 5461 = 21845.
    EXPECT_EQ(EstimateRenderTextureSize(64, 64, 1, 0, 0, kTexDim2D, true), 16384 + 16384 / 3);
    // Depth sampled natively costs only its depth buffer; unknown formats nothing.
    EXPECT_EQ(EstimateRenderTextureSize(16, 16, 1, kRTFormatDepth, 1, kTexDim2D, false), 512);
    EXPECT_EQ(EstimateRenderTextureSize(16, 16, 1, 99, 99, kTexDim2D, false), 0);
    EXPECT_EQ(EstimateRenderTextureSize(16, 16, 4, 17, 0, kTexDim3D, false), 16 * 16 * 16 * 4);
    // Stored sizes can be anything: held at INT32_MAX, never wrapped.
    const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    // This is 2 to the power of 60 pixels. With six faces and several bytes for each pixel the
    // product passes even 64 signed bits, so limiting only the final result would be too late.
    EXPECT_EQ(EstimateRenderTextureSize(1 << 30, 1 << 30, 1, 11, 2, kTexDimCUBE, true), limit);
    // 46341 squared is 2147488281, just above INT32_MAX, so the pixel count alone reaches the
    // limit.
    EXPECT_EQ(EstimateRenderTextureSize(46341, 46341, 1, 0, 0, kTexDim2D, false), limit);
    // A negative side gives 0 and not a negative size, which would lower a memory total.
    EXPECT_EQ(EstimateRenderTextureSize(-5, 100, 1, 0, 2, kTexDim2D, false), 0);
}

TEST_F(RenderTextureTest, TheMemoryTotalRisesOnCreationAndFallsOnReleaseAndRecreation)
{
    RenderTexture& texture = MakeRenderTexture(256, 256);
    ASSERT_TRUE(texture.Create());
    const std::int64_t size = texture.GetRuntimeMemorySize();
    // The object itself is counted along with the estimate for its surfaces.
    EXPECT_EQ(size, 524288 + std::int64_t(sizeof(RenderTexture)));
    EXPECT_EQ(device.GetRenderTextureMemory(), size);
    // Creating again replaces the surfaces. The old size has to leave the total before the new one
    // is added, or it would double.
    ASSERT_TRUE(texture.Create());
    EXPECT_EQ(device.GetRenderTextureMemory(), size);
    texture.Release();
    EXPECT_EQ(device.GetRenderTextureMemory(), 0);
    EXPECT_FALSE(texture.IsCreated());
}

TEST_F(RenderTextureTest, ReleasingTheActiveTextureLogsAndForgetsIt)
{
    RenderTexture& texture = MakeRenderTexture(32, 32);
    ASSERT_TRUE(RenderTexture::SetActive(&texture));
    LogCapture log;
    // Releasing the bound texture is allowed but logged, and the active target is cleared so that
    // GetActive does not return a texture without surfaces.
    texture.Release();
    EXPECT_TRUE(log.Contains("Releasing render texture that is set to be RenderTexture.active!"));
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_FALSE(texture.IsCreated());
}

TEST_F(RenderTextureTest, ReleaseAllBindsTheBackBufferAndEmptiesEveryTextureWhichComesBackOnUse)
{
    // One texture is only created and the other is also bound, so ReleaseAll meets both states.
    RenderTexture& first = MakeRenderTexture(32, 32);
    RenderTexture& second = MakeRenderTexture(16, 16);
    ASSERT_TRUE(first.Create());
    ASSERT_TRUE(RenderTexture::SetActive(&second));
    LogCapture log;
    RenderTexture::ReleaseAll();
    // No warning, unlike Release on the active texture: the back buffer is bound first, so none of
    // them is active when it is emptied.
    EXPECT_TRUE(log.Messages().empty());
    EXPECT_FALSE(first.IsCreated());
    EXPECT_FALSE(second.IsCreated());
    EXPECT_EQ(device.GetRenderTextureMemory(), 0);
    // Only the surfaces were dropped. The object and its description remain, and binding creates
    // the surfaces anew.
    EXPECT_TRUE(RenderTexture::SetActive(&first));
    EXPECT_TRUE(first.IsCreated());
}

TEST_F(RenderTextureTest, DiscardContentsReachesBothSurfacesOnlyWhenCreated)
{
    RenderTexture& texture = MakeRenderTexture(32, 32);
    // Before creation there are no surfaces, so the device must not be called at all.
    texture.DiscardContents();
    EXPECT_TRUE(device.discarded.empty());
    ASSERT_TRUE(texture.Create());
    texture.DiscardContents();
    ASSERT_EQ(device.discarded.size(), 2u);
    // Colour first, then depth.
    EXPECT_EQ(device.discarded[0], texture.GetColorSurface());
    EXPECT_EQ(device.discarded[1], texture.GetDepthSurface());
}

TEST_F(RenderTextureTest, DestroyingACreatedTextureReturnsItsMemory)
{
    RenderTexture& texture = MakeRenderTexture(32, 32);
    ASSERT_TRUE(texture.Create());
    const int listed = RenderTexture::CountListed();
    // Taken off the fixture's list, or TearDown would destroy it a second time. It is the last
    // entry because it was made last.
    made.pop_back();
    DestroyEngineObject(&texture);
    // Destruction has to release the surfaces by itself, since Release was not called.
    EXPECT_EQ(device.GetRenderTextureMemory(), 0);
    EXPECT_EQ(RenderTexture::CountListed(), listed - 1);
}

TEST_F(RenderTextureTest, TheStoredFormIsTheDescriptionAndSamplerSettingsInFileOrder)
{
    RenderTexture& texture = MakeRenderTexture(64, 32, kRTFormatRGB565, 1);
    texture.SetName("rt");
    texture.SetMipMap(true);
    // Differs from the defaults, so the values can be recognised after the round trip.
    texture.GetSettings() = {2, 3, -0.5f, 1};
    ByteVector bytes;
    ASSERT_TRUE(WriteObjectToVector(texture, bytes));
    // Name (count, "rt", padding), width, height, depth, colour, mip, sRGB, padding, four settings.
    ASSERT_EQ(bytes.size(), std::size_t(4 + 4 + 4 * 4 + 4 + 4 * 4));
    // The name takes eight bytes, a count of four and "rt" padded to four, so the width starts at
    // offset 8.
    std::int32_t ints[4];
    std::memcpy(ints, bytes.data() + 8, 16);
    EXPECT_EQ(ints[0], 64);
    EXPECT_EQ(ints[1], 32);
    EXPECT_EQ(ints[2], 1);
    EXPECT_EQ(ints[3], kRTFormatRGB565);
    // Four integers from offset 8 end at 24, where the two flags lie as single bytes, followed by
    // two bytes of padding.
    EXPECT_EQ(bytes[24], 1);
    EXPECT_EQ(bytes[25], 0);

    TypeTree tree;
    BuildTypeTreeForObject(texture, tree);
    EXPECT_EQ(tree.m_Type, "RenderTexture");
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name);
    // The type tree must name the fields in the same order as the bytes, or readers that follow it
    // would take values from the wrong places.
    EXPECT_EQ(names, (std::vector<std::string>{"m_Name", "m_Width", "m_Height", "m_DepthFormat", "m_ColorFormat",
                                               "m_MipMap", "m_SRGB", "m_TextureSettings"}));

    // Stored values out of range: finishing holds the sizes, creating refuses the format.
    std::int32_t bad[4] = {-7, 0, 9, 12345};
    // Overwrites width, height, depth format and colour format with -7, 0, 9 and 12345. The name,
    // flags and settings around them stay valid.
    std::memcpy(bytes.data() + 8, bad, 16);
    RenderTexture& read = MakeRenderTexture(16, 16, 0, 2, kTexDim2D, false);
    ASSERT_TRUE(ReadObjectFromVector(read, bytes));
    // The bad values get through reading, so FinishLoad is what brings both sizes to 1.
    read.FinishLoad(0);
    EXPECT_EQ(read.GetWidth(), 1);
    EXPECT_EQ(read.GetHeight(), 1);
    // The filter mode written earlier arrives, so the fields after the bad ones were read from the
    // right offsets.
    EXPECT_EQ(read.GetSettings().m_FilterMode, 2);
    LogCapture log;
    EXPECT_FALSE(read.Create());
    EXPECT_TRUE(log.Contains("RenderTexture.Create failed: format unsupported."));
    // Unknown formats add nothing to the estimate, but the size of the object still counts.
    EXPECT_GT(read.GetRuntimeMemorySize(), 0);
}
