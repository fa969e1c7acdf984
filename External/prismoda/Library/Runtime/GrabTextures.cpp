/*
 * Copies the current render target into pooled temporary textures and publishes each as a global
 * texture property for later draws. GrabScreenForPass sizes the texture, fills it and installs it
 * with a projection matrix. Two file-level stores are shared by the functions: one pointer that an
 * unnamed grab replaces every time, and a list in which a name keeps its first grab until the list
 * is emptied. ReleaseGrabTextures gives buffers back only while the pool exists, and forgets them
 * in either case.
 */
#include "External/prismoda/Library/Runtime/GrabTextures.h"

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/TexEnv.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/RenderManagerQuery.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace Prismoda
{
namespace
{
const int kGrabDepthFormat = 2;
const int kGrabColorFormat = 7;
const int kGrabHDRColorFormat = 9;

RenderTexture* gUnnamedGrab = nullptr;
struct NamedGrab
{
    FastPropertyName name;
    RenderTexture* texture;
};
dynamic_array<NamedGrab> gNamedGrabs(kMemTexture);

RenderTexture* NewGrabTexture(int width, int height, bool hdr)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool == nullptr)
        return nullptr;
    return pool->GetTempBuffer(width, height, kGrabDepthFormat, hdr ? kGrabHDRColorFormat : kGrabColorFormat, 0,
                               RenderBufferManager::kFollowColorSpace);
}

void Grab(RenderTexture& texture, const PixelRect& rect)
{
    texture.GrabPixels(rect.x, rect.y, rect.width, rect.height);
    texture.FlipTexelSizeY(false);
}

// The slot a named grab lives in, made empty when the name has none yet.
RenderTexture*& NamedGrabSlot(FastPropertyName name)
{
    for (NamedGrab& entry : gNamedGrabs)
        if (entry.name == name)
            return entry.texture;
    // The reference returned points into the array, so adding another name may move what it refers
    // to; use it up before the next call.
    gNamedGrabs.push_back(NamedGrab{name, nullptr});
    return gNamedGrabs.back().texture;
}

// Clip space to texture space, then the camera's projection.
void SetGrabMatrix(TexEnv& environment, const Matrix4x4f& projection)
{
    const GfxDevice& device = GetGfxDevice();
    const float s = device.GetInvertProjectionMatrix() || device.UsesUprightRenderTargets() ? 0.5f : -0.5f;
    // The last four numbers are the translation. Clip x from -1 to 1 becomes 0.5 * x + 0.5, so 0
    // to 1; clip y = 1 lands at 1 when s is 0.5 and at 0 when s is -0.5.
    const float clipToTexture[16] = {0.5f, 0, 0, 0, 0, s, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
    Matrix4x4f matrix;
    MultiplyMatrices4x4(clipToTexture, projection.GetPtr(), matrix.GetPtr());
    environment.SetMatrix(matrix.GetPtr());
    // Eye-linear generation feeds eye-space positions to the matrix, which is why it holds the
    // projection but no view transform.
    environment.SetTexGen(kTexGenModeEyeLinear);
}
} // namespace

void GrabScreenForPass(FastPropertyName grabTextureName)
{
    CurrentCameraGrabState camera;
    if (!GetRenderManagerQuery().GetCurrentCameraGrabState(camera))
        return;
    int width, height;
    if (RenderTexture* active = RenderTexture::GetActive())
    {
        width = active->GetWidth();
        height = active->GetHeight();
    }
    else
    {
        // Adding 0.5 before the cast rounds to the nearest pixel: 1279.6 gives 1280, where a plain
        // cast would give 1279.
        width = int(camera.screenViewport.width + 0.5f);
        height = int(camera.screenViewport.height + 0.5f);
    }

    RenderTexture* texture = nullptr;
    if (grabTextureName.index == -1)
    {
        // The previous unnamed grab goes back before a new one is requested, so two are not held
        // at once.
        if (gUnnamedGrab != nullptr)
            if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
                pool->ReleaseTempBuffer(gUnnamedGrab);
        gUnnamedGrab = texture = NewGrabTexture(width, height, camera.usingHDR);
        if (texture != nullptr)
            Grab(*texture, camera.renderRect);
    }
    else
    {
        RenderTexture*& slot = NamedGrabSlot(grabTextureName);
        // A null slot is either new or left by a failed allocation, so a failure is tried again on
        // the next pass. A filled slot is reused with the size and pixels of its first grab.
        if (slot == nullptr)
        {
            slot = NewGrabTexture(width, height, camera.usingHDR);
            if (slot != nullptr)
                Grab(*slot, camera.renderRect);
        }
        texture = slot;
    }
    if (texture == nullptr)
        return;

    texture->SetFilterMode(kTexFilterBilinear);
    PropertySheet* global = GetGlobalPropertySheet();
    if (global == nullptr)
        return;
    // Interned here, not once: the name table is emptied at the shader
    // system's clean-up.
    const FastPropertyName name = grabTextureName.index == -1 ? FastPropertyName("_GrabTexture") : grabTextureName;
    global->SetTextureWithPlacement(name, texture, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    // The matrix is set again even for a reused named texture, because it depends on the
    // projection of the camera rendering now.
    if (TexEnv* environment = global->GetTexEnvRaw(name))
        SetGrabMatrix(*environment, camera.projection);
}

void ReleaseGrabTextures()
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool != nullptr)
    {
        pool->ReleaseTempBuffer(gUnnamedGrab);
        for (const NamedGrab& entry : gNamedGrabs)
            pool->ReleaseTempBuffer(entry.texture);
    }
    ForgetGrabTextures();
}

void ForgetGrabTextures()
{
    gUnnamedGrab = nullptr;
    gNamedGrabs.clear();
}

RenderTexture* GetGrabTexture(FastPropertyName grabTextureName)
{
    if (grabTextureName.index == -1)
        return gUnnamedGrab;
    for (const NamedGrab& entry : gNamedGrabs)
        if (entry.name == grabTextureName)
            return entry.texture;
    // Null here means the name has no slot; a slot whose allocation failed gives null from the
    // loop above.
    return nullptr;
}
} // namespace Prismoda
