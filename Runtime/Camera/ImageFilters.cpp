// Sections: the chains; running a chain; blits.
#include "Runtime/Camera/ImageFilters.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderLoops/RenderLoopPrivate.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/RenderBufferManager.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/GfxDevice/ShaderRuntime.h"
#include "Runtime/Shaders/Asset/Shader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- The chains ----------------------------------------------------------------------------------
int GetComponentIndexOf(const Behaviour& behaviour)
{
    const GameObject* owner = behaviour.GetGameObjectPtr();
    if (owner == nullptr)
        return -1;
    // Compares addresses, so two components of the same class on one object get different indices.
    // The result is -1 when there is no owner or no match, and AddImageFilter then sorts the
    // filter ahead of the attached ones.
    for (int i = 0; i < owner->GetComponentCount(); ++i)
        if (&owner->GetComponentAtIndex(i) == static_cast<const Component*>(&behaviour))
            return i;
    return -1;
}

// Inserts into the chain chosen by afterOpaque, keeping it in component order. The same filter
// added twice runs twice.
void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    std::vector<ImageFilter>& list = filter.afterOpaque ? m_AfterOpaque : m_Final;
    const int index = filter.component != nullptr ? GetComponentIndexOf(*filter.component) : -1;
    // A new filter follows those of an equal or lower component index.
    auto position = list.begin();
    // Searches from the back for the last filter whose index is not higher. With indices 1, 3, 3,
    // 5 a new 3 lands just before the 5; if each index is higher, or the list is empty, the
    // position stays at the front.
    for (auto it = list.end(); it != list.begin();)
    {
        --it;
        const int other = it->component != nullptr ? GetComponentIndexOf(*it->component) : -1;
        if (other <= index)
        {
            position = it + 1;
            break;
        }
    }
    list.insert(position, filter);
}

void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    auto same = [&filter](const ImageFilter& f) {
        // The afterOpaque flag is not compared and both chains are searched, so a filter is found
        // even if its flag differs from when it was added.
        return f.component == filter.component && f.renderImage == filter.renderImage;
    };
    for (std::vector<ImageFilter>* list : {&m_AfterOpaque, &m_Final})
        list->erase(std::remove_if(list->begin(), list->end(), same), list->end());
}

// ---- Running a chain ------------------------------------------------------------------------------
namespace
{
bool TexturesUsable()
{
    return RenderTexture::IsEnabled() && GetDeviceCapabilities().hasNPOTRenderTextures;
}

RenderTexture* MakeFilterTexture(bool depth, bool hdr)
{
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    if (pool == nullptr)
        return nullptr;
    GfxDevice& device = GetGfxDevice();
    // An LDR texture is marked sRGB in linear colour space; HDR textures, and all of them in other
    // colour spaces, are not.
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    RenderTexture* texture =
        pool->GetTempBuffer(-1, -1, depth ? 2 : 0, hdr ? device.GetDefaultHDRRTFormat() : device.GetDefaultRTFormat(),
                            0, linear && !hdr ? RenderBufferManager::kSRGB : RenderBufferManager::kNeverSRGB);
    if (texture != nullptr)
        texture->FlipTexelSizeY(true);
    return texture;
}

// Valid only while a chain runs: a blit into the step's destination keeps
// the source's depth.
bool gInsideFilter = false;
RenderTexture* gFilterSource = nullptr;
RenderTexture* gFilterDestination = nullptr;
} // namespace

namespace
{
bool gUnusableTexturesLogged = false;
}

bool CanUseImageFilterTextures()
{
    if (TexturesUsable())
        return true;
    // The message appears once, not each frame, until ForgetImageFilterMessageLogged arms it
    // again.
    if (!gUnusableTexturesLogged)
    {
        gUnusableTexturesLogged = true;
        ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
    }
    return false;
}

void ForgetImageFilterMessageLogged()
{
    gUnusableTexturesLogged = false;
}

// Takes the two textures that carry the image through the frame. The first has depth and receives
// the scene; the second receives the result of the after-opaque chain when something still has to
// follow. Both stay with this object until the final DoRender gives them back. With no filters and
// no intermediate image needed, nothing is taken and both stay as they are.
void ImageFilters::Prepare(bool intermediate, bool hdr)
{
    if (!HasFilters() && !intermediate)
        return;
    if (!CanUseImageFilterTextures())
        return;
    // If any after-opaque filter turns the image into LDR, what reaches the second texture is LDR,
    // so it needs no HDR format.
    const bool opaqueToLDR = std::any_of(m_AfterOpaque.begin(), m_AfterOpaque.end(),
                                         [](const ImageFilter& f) { return f.transformsToLDR; });
    m_FirstTexture = MakeFilterTexture(true, hdr);
    m_SecondTexture = MakeFilterTexture(false, hdr && !opaqueToLDR);
}

// Tells where the image lies for the next stage. The conditions mirror the choice of destination
// in DoRender for the after-opaque chain, so the two must be changed together. An after-opaque
// filter plus a final one gives the second texture; with consumed set and no intermediate image,
// the answer is the first, which the back buffer is then copied into.
RenderTexture* ImageFilters::GetSourceTexture(bool intermediate, bool consumed) const
{
    if (m_AfterOpaque.empty())
        return m_FirstTexture;
    if ((m_Final.empty() || consumed) && !intermediate)
        return m_FirstTexture;
    return m_SecondTexture;
}

// Gives a texture back and clears the member that named it, so a later ReleaseTextures cannot give
// it back twice. Null is ignored.
void ImageFilters::Release(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->ReleaseTempBuffer(texture);
    if (texture == m_FirstTexture)
        m_FirstTexture = nullptr;
    if (texture == m_SecondTexture)
        m_SecondTexture = nullptr;
}

// Swaps a texture for an LDR one without depth. If the old one was the first or second texture,
// the member follows the replacement, which ReleaseTextures will then return. Null stays null, and
// DoRender makes a texture itself in that case.
RenderTexture* ImageFilters::MakeLDRReplacement(RenderTexture* texture)
{
    if (texture == nullptr)
        return nullptr;
    RenderTexture* replacement = MakeFilterTexture(false, false);
    const bool wasFirst = texture == m_FirstTexture, wasSecond = texture == m_SecondTexture;
    if (RenderBufferManager* pool = GetRenderBufferManagerPtr())
        pool->ReleaseTempBuffer(texture);
    if (wasFirst)
        m_FirstTexture = replacement;
    if (wasSecond)
        m_SecondTexture = replacement;
    return replacement;
}

// Runs one chain by passing the image back and forth between two textures, with the last filter
// writing to the destination. With three filters, source S and destination D, the steps are S to a
// new texture A, A back to S, and S to D. The after-opaque call must come before the final one,
// because the final one releases the shared textures.
void ImageFilters::DoRender(RenderTexture* target, bool intermediate, bool opaqueOnly, bool grabbed, bool hdr)
{
    // Leaves without a message, since Prepare reports unusable textures through
    // CanUseImageFilterTextures.
    if (!TexturesUsable())
        return;
    GfxDevice& device = GetGfxDevice();
    m_CurrentTarget = device.GetActiveRenderTexture();
    RenderTexture* source;
    RenderTexture* destination;
    if (opaqueOnly)
    {
        source = m_FirstTexture;
        // The result goes to the second texture when a final chain or an intermediate copy still
        // has to read it. After a grab with no intermediate image it goes straight to the target.
        destination = (!m_Final.empty() && !grabbed) || intermediate ? m_SecondTexture : target;
    }
    else
    {
        source = GetSourceTexture(intermediate, grabbed);
        destination = target;
    }
    gFilterSource = source;
    gFilterDestination = destination;

    // Copied into storage kept from frame to frame.
    std::vector<ImageFilter>& list = m_Running;
    // A copy, so a filter that adds or removes filters while it runs changes the next run and not
    // this loop.
    list = opaqueOnly ? m_AfterOpaque : m_Final;
    const int count = int(list.size());
    RenderTexture* spare = nullptr;
    // Tells whether the textures still to be made are HDR; it turns false at the first converting
    // filter that is not the last.
    bool h = hdr;
    for (int i = 0; i < count; ++i)
    {
        const ImageFilter filter = list[i];
        RenderTexture* output;
        RenderTexture* nextSource;
        if (i < count - 1)
        {
            // From here on the image is LDR, so the spare, still in the HDR format, is exchanged
            // before it is used as output.
            if (filter.transformsToLDR && h)
            {
                h = false;
                spare = MakeLDRReplacement(spare);
            }
            // The spare is the texture read one step earlier, so its content is no longer needed.
            // The first step has none and takes a new texture from the pool.
            output = spare != nullptr ? spare : MakeFilterTexture(false, h);
            nextSource = output;
        }
        else
        {
            output = destination;
            nextSource = spare;
        }
        // Set just around the callback: only a blit made by the filter itself may borrow the
        // chain's depth, not the plain copy further down.
        gInsideFilter = true;
        if (filter.renderImage != nullptr && filter.component != nullptr)
            filter.renderImage(*filter.component, source, output);
        gInsideFilter = false;
        // h is false only if a conversion took place before the last filter. When the last filter
        // is the first to convert, its source takes the branch below and is released after the
        // loop.
        if (hdr && filter.transformsToLDR && !h)
        {
            // The HDR image is read for the last time: back to the pool at once.
            Release(source);
            spare = nullptr;
        }
        else if (source != nullptr)
        {
            // The texture just read becomes the spare for the next step.
            source->FlipTexelSizeY(true);
            spare = source;
        }
        else
        {
            spare = nullptr;
        }
        source = nextSource;
    }

    // With no final filters the image would stay in the intermediate texture, so it is copied to
    // the destination. With neither filters nor an intermediate image, the current target stays
    // the texture that was active at the start.
    if (!opaqueOnly && intermediate && list.empty())
    {
        Blit(source, destination);
        m_CurrentTarget = destination;
    }
    else if (!list.empty())
    {
        m_CurrentTarget = destination;
    }
    RenderBufferManager* pool = GetRenderBufferManagerPtr();
    // After the last filter the spare and the source are the same texture.
    RenderTexture* leftovers[2] = {spare, source != spare ? source : nullptr};
    // Returns the textures this run took for itself. The first and second are left out because
    // ReleaseTextures handles them, and after the after-opaque chain they are still needed.
    for (RenderTexture* texture : leftovers)
        if (texture != nullptr && texture != m_FirstTexture && texture != m_SecondTexture && pool != nullptr)
            pool->ReleaseTempBuffer(texture);
    if (!opaqueOnly)
        ReleaseTextures();
    // Empties the list but keeps its memory for the next run.
    list.clear();
    gFilterSource = gFilterDestination = nullptr;
    // A blit sets sRGB writing to suit its target; it is switched off so that later drawing does
    // not inherit it.
    device.SetSRGBWrite(false);
}

void ImageFilters::ReleaseTextures()
{
    // The second texture is about to return to the pool and must not remain named as the current
    // target.
    if (m_CurrentTarget != nullptr && m_CurrentTarget == m_SecondTexture)
        m_CurrentTarget = nullptr;
    Release(m_FirstTexture);
    Release(m_SecondTexture);
}

// Wraps a chain run for one camera: copies the back buffer into the chain's source if the camera
// drew there, runs the chain, then redirects the camera so that later drawing continues on the
// filtered image.
void DoRenderImageFilters(RenderLoop& loop, RenderTexture* target, bool opaqueOnly)
{
    Camera& camera = *loop.camera;
    ImageFilters& filters = loop.imageFilters;
    const bool intermediate = camera.CanUseImageFilters();
    const bool grabbed = filters.HasFilters() && camera.RendersToBackBuffer();
    if (grabbed)
    {
        // The camera drew into the back buffer: the chain starts from a copy of it.
        RenderTexture* source =
            opaqueOnly ? filters.GetFirstTexture() : filters.GetSourceTexture(intermediate, true);
        if (source != nullptr)
        {
            const RectInt screen = RectfToRectInt(camera.GetScreenViewportRect(false));
            source->GrabPixels(screen.x, screen.y, screen.width, screen.height);
            source->FlipTexelSizeY(false);
        }
    }
    filters.DoRender(target, intermediate, opaqueOnly, grabbed, camera.GetUsingHDR());
    // The transparent objects go where the after-opaque chain left the image;
    // a camera without filter textures keeps drawing into its own target.
    if (opaqueOnly && !grabbed)
        if (RenderTexture* next = filters.GetSourceTexture(intermediate, false))
            camera.SetCurrentTargetTexture(next);
}

// ---- Blits ------------------------------------------------------------------------------------------
namespace
{
// Made by the first blit that finds the shader and kept from then on; a blit
// before the shader can be found leaves it to the next one. Held by instance
// ID: a material destroyed since is made again rather than drawn with.
PPtr<Material> gBlitCopyMaterial;

Material* BlitCopyMaterial()
{
    if (Material* material = gBlitCopyMaterial.Resolve())
        return material;
    Shader* shader = GetShaderRuntime().FindShaderByName("Hidden/BlitCopy");
    Material* material = shader != nullptr ? Material::CreateMaterial(*shader, 13) : nullptr;
    gBlitCopyMaterial = PPtr<Material>(material);
    return material;
}

void BindBlitDestination(RenderTexture* destination)
{
    // A colour and a depth surface are bound together only when their sizes match; otherwise the
    // destination is bound with its own surfaces. Keeping the source's depth lets later drawing
    // into the destination still test against the scene.
    if (gInsideFilter && destination != nullptr && destination == gFilterDestination && gFilterSource != nullptr &&
        destination->GetWidth() == gFilterSource->GetWidth() &&
        destination->GetHeight() == gFilterSource->GetHeight())
    {
        // The colour surface is bound directly below, so the texture has to exist first.
        if (!destination->IsCreated())
            destination->Create();
        RenderSurfaceBase* color = destination->GetColorSurface();
        RenderTexture::SetActiveSurfaces(1, &color, gFilterSource->GetDepthSurface(), destination,
                                         destination->GetWidth(), destination->GetHeight(), -1, 0);
    }
    else
    {
        RenderTexture::SetActive(destination, -1);
    }
    RenderTexture::SetSRGBWriteForTarget(destination);
}

void DrawBlitQuad(bool flip)
{
    GfxDevice& device = GetGfxDevice();
    device.ImmediateBegin(kPrimitiveQuads);
    device.ImmediateColor(1.0f, 1.0f, 1.0f, 1.0f);
    const float v = 1.0f, u = 1.0f;
    // Each row is x, y, u, v over the unit square. Without flip v follows y; with flip the bottom
    // edge reads v = 1 and the top edge v = 0.
    const float corners[4][4] = {{0.0f, 0.0f, 0.0f, flip ? v : 0.0f},
                                 {0.0f, 1.0f, 0.0f, flip ? 0.0f : v},
                                 {1.0f, 1.0f, u, flip ? 0.0f : v},
                                 {1.0f, 0.0f, u, flip ? v : 0.0f}};
    for (const auto& c : corners)
    {
        device.ImmediateTexCoordAll(c[2], c[3], 0.0f);
        // Depth 0.1 lies inside the -1 to 100 range that BlitWithMaterial loads.
        device.ImmediateVertex(c[0], c[1], 0.1f);
    }
    device.ImmediateEnd();
}
} // namespace

void ImageFilters::Blit(Texture* source, RenderTexture* destination)
{
    Material* material = BlitCopyMaterial();
    if (material == nullptr)
    {
        ErrorString("Hidden/BlitCopy shader not found: nothing is copied");
        return;
    }
    // Pass -1 draws each pass of the copy material.
    BlitWithMaterial(source, destination, *material, -1, true);
}

// Draws a full-screen quad with the material. With setTarget false it draws into whatever is bound
// already. A null source is allowed: the material keeps its own texture and nothing is turned
// over.
void ImageFilters::BlitWithMaterial(Texture* source, RenderTexture* destination, Material& material, int pass,
                                    bool setTarget)
{
    if (setTarget)
        BindBlitDestination(destination);
    bool flip = false;
    if (source != nullptr)
    {
        const FastPropertyName mainTex("_MainTex");
        // A material without this property can still be drawn; it just does not receive the
        // source.
        if (material.HasProperty(mainTex))
            material.SetTexture(mainTex, source);
        // A negative texel height marks an image stored upside down, so the quad reads it from the
        // other end.
        flip = source->GetTexelSize().y < 0.0f;
    }
    DeviceMatrices matrices;
    SaveDeviceMatrices(matrices);
    LoadFullScreenOrthoMatrix(-1.0f, 100.0f, false);
    const int count = material.GetPassCount();
    if (pass == -1)
    {
        // The passes draw in order into the same target, each over the result of the one before.
        for (int p = 0; p < count; ++p)
        {
            material.SetPass(p);
            DrawBlitQuad(flip);
        }
    }
    else if (pass >= 0 && pass < count)
    {
        material.SetPass(pass);
        DrawBlitQuad(flip);
    }
    else
    {
        // Nothing is drawn, but the target stays bound, and the matrices are still restored below
        // because there is no early return.
        ErrorString("Invalid pass number for Graphics.Blit");
    }
    RestoreDeviceMatrices(matrices);
}
