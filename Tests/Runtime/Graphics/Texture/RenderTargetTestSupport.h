/*
 * Lets tests observe render textures from both sides: the query supplies camera and window values,
 * and the device keeps lists of the calls that result. Both are members of the fixture, so every
 * test starts with empty lists and default answers. Tests change their public fields directly,
 * before or between the calls under test.
 */
#pragma once
// The render-texture tests' shared parts: a device that records targets,
// viewports, grabs and discards, a render-manager query the tests steer, and
// a fixture that installs both with capabilities of an OpenGL ES 2.0 device
// (put back afterwards).

#include <vector>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/Texture/RenderManagerQuery.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "TextureTestSupport.h"

struct RecordedRect
{
    int x, y, width, height;
    // Lets EXPECT_EQ compare a recorded rectangle with an expected one as a whole.
    bool operator==(const RecordedRect& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

class RenderTargetRecordingDevice : public UploadRecordingDevice
{
public:
    void SetRenderTarget(int count, RenderSurfaceBase** colorSurfaces, RenderSurfaceBase* depthSurface, int cubeFace,
                         std::uint32_t flags) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                               int height) override;
    void DiscardContents(RenderSurfaceBase* surface) override { discarded.push_back(surface); }
    RenderSurfaceBase* CreateRenderColorSurface(TextureID textureID, int width, int height, int samples,
                                                TextureDimension dim, int format, std::uint32_t flags) override;
    RenderSurfaceBase* CreateRenderDepthSurface(TextureID textureID, int width, int height, int depthFormat,
                                                std::uint32_t flags) override;

    // Counts every bind, also one of the target already bound, which does not set the viewport
    // again.
    int targetCalls = 0;
    std::vector<std::uint32_t> targetFlags;
    std::vector<RecordedRect> viewports;
    std::vector<RecordedRect> grabs;
    // Kept for comparing identity and order; a surface may be gone by the time the list is read.
    std::vector<RenderSurfaceBase*> discarded;
    std::vector<std::uint32_t> colorFlags;
    std::vector<std::uint32_t> depthFlags;
    std::vector<TextureID> depthTextureIDs;
    // While true, both creation calls return null, as on a device that cannot make the surface.
    bool refuseSurfaces = false;
};

class SteeredRenderManagerQuery : public RenderManagerQuery
{
public:
    bool GetCurrentCameraPixelSize(float& width, float& height) override
    {
        // The sizes are written even without a camera; only the returned value says whether they
        // count.
        width = cameraWidth;
        height = cameraHeight;
        return hasCamera;
    }
    PixelRect GetWindowRect() override { return window; }
    bool GetCurrentCameraGrabState(CurrentCameraGrabState& state) override
    {
        state = grab;
        return hasCamera;
    }

    bool hasCamera = false;
    CurrentCameraGrabState grab;
    float cameraWidth = 0.0f;
    float cameraHeight = 0.0f;
    // Also the viewport expected when the back buffer is bound, unless a test sets another.
    PixelRect window{0, 0, 480, 320};
};

class RenderTargetFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A registered, reset and finished render texture of that description.
    RenderTexture& MakeRenderTexture(int width, int height, int colorFormat = 0, int depthFormat = 2,
                                     int dimension = kTexDim2D, bool finish = true);

    RenderTargetRecordingDevice device;
    SteeredRenderManagerQuery query;
    // The capabilities as they were before SetUp, including fields that a test changes later.
    DeviceCapabilities savedCaps;
    // Textures that TearDown destroys. One made without MakeRenderTexture has to be added by hand.
    std::vector<RenderTexture*> made;
};
