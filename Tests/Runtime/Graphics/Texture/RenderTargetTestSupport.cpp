/*
 * Records what render textures ask of the graphics device and sets up and takes down the
 * surroundings they run in. Most of the overrides note their arguments and then pass the call to
 * the upload-recording base class, whose state the tests also read. Surface creation can be made
 * to fail after the note is taken. SetUp changes the global capabilities, device and query, and
 * TearDown undoes this after destroying the textures the fixture made.
 */
#include "RenderTargetTestSupport.h"

#include "Runtime/BaseClasses/Object.h"

void RenderTargetRecordingDevice::SetRenderTarget(int count, RenderSurfaceBase** colorSurfaces,
                                                  RenderSurfaceBase* depthSurface, int cubeFace, std::uint32_t flags)
{
    ++targetCalls;
    targetFlags.push_back(flags);
    UploadRecordingDevice::SetRenderTarget(count, colorSurfaces, depthSurface, cubeFace, flags);
}

void RenderTargetRecordingDevice::SetViewport(int x, int y, int width, int height)
{
    viewports.push_back({x, y, width, height});
    UploadRecordingDevice::SetViewport(x, y, width, height);
}

// The grab ends here: the rectangle is kept and no pixels are copied.
void RenderTargetRecordingDevice::GrabIntoRenderTexture(RenderSurfaceBase*, RenderSurfaceBase*, int x, int y,
                                                        int width, int height)
{
    grabs.push_back({x, y, width, height});
}

RenderSurfaceBase* RenderTargetRecordingDevice::CreateRenderColorSurface(TextureID textureID, int width, int height,
                                                                         int samples, TextureDimension dim, int format,
                                                                         std::uint32_t flags)
{
    // Noted before the refusal, so a failed attempt shows in the list as well.
    colorFlags.push_back(flags);
    if (refuseSurfaces)
        return nullptr;
    return UploadRecordingDevice::CreateRenderColorSurface(textureID, width, height, samples, dim, format, flags);
}

RenderSurfaceBase* RenderTargetRecordingDevice::CreateRenderDepthSurface(TextureID textureID, int width, int height,
                                                                         int depthFormat, std::uint32_t flags)
{
    depthFlags.push_back(flags);
    depthTextureIDs.push_back(textureID);
    if (refuseSurfaces)
        return nullptr;
    return UploadRecordingDevice::CreateRenderDepthSurface(textureID, width, height, depthFormat, flags);
}

void RenderTargetFixture::SetUp()
{
    // A copy by value; the reference taken next changes the global capabilities themselves.
    savedCaps = GetDeviceCapabilities();
    DeviceCapabilities& caps = GetDeviceCapabilities();
    caps.hasRenderTargets = true;
    caps.hasCubeMaps = true;
    caps.hasRenderToCubemap = true;
    caps.hasNPOTRenderTextures = true;
    caps.hasNativeDepthTexture = true;
    caps.hasPackedDepthStencil = true;
    // The size tests rest on this limit: 4096 is one halving above it.
    caps.maxRenderTextureSize = 2048;
    caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
    caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
    caps.supportsRenderTextureFormat[kRTFormatRGB565] = true;
    SetGfxDevice(&device);
    SetRenderManagerQuery(&query);
}

void RenderTargetFixture::TearDown()
{
    // Destroyed while the device is still installed, because a created texture gives its surfaces
    // and its share of the memory total back to the device.
    for (RenderTexture* texture : made)
        DestroyEngineObject(texture);
    made.clear();
    SetRenderManagerQuery(nullptr);
    SetGfxDevice(nullptr);
    GetDeviceCapabilities() = savedCaps;
}

// The description is set before any surface exists, since the setters refuse once the texture is
// created. With finish false, sizes out of range stay as given until the test calls FinishLoad or
// Create.
RenderTexture& RenderTargetFixture::MakeRenderTexture(int width, int height, int colorFormat, int depthFormat,
                                                      int dimension, bool finish)
{
    RenderTexture* texture = static_cast<RenderTexture*>(
        CreateObjectFromClassID(kRenderTextureClassID, 0, kMemBaseObject, kCreateAndRegister));
    texture->Reset();
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(colorFormat);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    if (finish)
        texture->FinishLoad(4);
    // The fixture destroys everything in this list, so a test that destroys such a texture itself
    // must take it out first.
    made.push_back(texture);
    return *texture;
}
