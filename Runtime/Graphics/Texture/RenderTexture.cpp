// RenderTexture: the description and its setters, creating and releasing the
// surfaces, binding targets, grabbing, sampler settings and the size
// estimate.
//
// Sections: formats and the estimate; the render-texture list; life cycle;
// the description; surfaces; targets; shader binding.
#include "Runtime/Graphics/Texture/RenderTexture.h"

#include <algorithm>
#include <limits>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/RenderManagerQuery.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"

IMPLEMENT_OBJECT_CLASS(RenderTexture, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)

#define RenderTextureError(message) \
    LogMessageString((message), 0, "Runtime/Graphics/RenderTexture", __LINE__, kLogModeError, 0, 0)

// ---- Formats and the estimate -----------------------------------------------------------------
namespace
{
// Indexed by the colour format's number, so the order of entries has to follow the format
// enumeration. The count is taken from the array and bounds the lookup.
const int kColorFormatBytes[] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4};
const int kColorFormatCount = sizeof(kColorFormatBytes) / sizeof(kColorFormatBytes[0]);
const int kDepthFormatBytes[] = {0, 2, 4};
const int kDepthFormatCount = sizeof(kDepthFormatBytes) / sizeof(kDepthFormatBytes[0]);
// Sizes are reported as an int, so the estimate stops at the largest 32-bit value instead of
// wrapping to a negative one.
const std::int64_t kEstimateLimit = std::numeric_limits<std::int32_t>::max();

bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// a x b held at the limit; both non-negative.
std::int64_t SaturatingMultiply(std::int64_t a, std::int64_t b)
{
    // Also keeps a zero b out of the division below.
    if (a == 0 || b == 0)
        return 0;
    // Dividing the limit avoids forming a product that is too large: for 65536 x 65536 the limit
    // divided by b is 32767, less than a, so the limit is returned.
    return a > kEstimateLimit / b ? kEstimateLimit : a * b;
}

GfxDevice& Device() { return GetGfxDevice(); }

// The render-texture switch: nothing in this system turns it off.
const bool kRenderTexturesSwitchedOn = true;
} // namespace

int GetRenderTextureFormatBytesPerPixel(int colorFormat)
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    // With native support Create gives the texture's own ID to the depth surface, so the pixels
    // are counted through the depth format and the colour part adds nothing.
    if ((colorFormat == kRTFormatDepth && caps.hasNativeDepthTexture) ||
        (colorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap))
        return 0;
    return colorFormat >= 0 && colorFormat < kColorFormatCount ? kColorFormatBytes[colorFormat] : 0;
}

std::int64_t EstimateRenderTextureSize(int width, int height, int sliceCount, int colorFormat, int depthFormat,
                                       int dimension, bool mipMap)
{
    const std::int64_t pixels = SaturatingMultiply(std::max(width, 0), std::max(height, 0));
    std::int64_t color = SaturatingMultiply(pixels, GetRenderTextureFormatBytesPerPixel(colorFormat));
    if (dimension == kTexDimCUBE)
        color = SaturatingMultiply(color, 6);
    else if (dimension == kTexDim3D)
        color = SaturatingMultiply(color, std::max(sliceCount, 0));
    // The smaller levels add 1/4 + 1/16 + ... of the base, about a third: 256 x 256 at 4 bytes is
    // 262144, plus 87381 gives 349525.
    if (mipMap && GetDeviceCapabilities().hasMipMappedRenderTextures)
        color += color / 3;
    const int depthBytes = depthFormat >= 0 && depthFormat < kDepthFormatCount ? kDepthFormatBytes[depthFormat] : 0;
    // Depth is counted once, whatever the number of faces or slices. The sum of two capped parts
    // can pass the limit again, hence the last min.
    return std::min(color + SaturatingMultiply(pixels, depthBytes), kEstimateLimit);
}

// ---- The render-texture list --------------------------------------------------------------
namespace
{
// Unlinks every member when the process ends, so no texture's node points at it.
struct RenderTextureList
{
    RenderTextureList() { ListNode<RenderTexture>::InitializeHead(head); }
    ~RenderTextureList() { ListNode<RenderTexture>::Clear(head); }
    ListNode<RenderTexture> head;
};

RenderTextureList& AllRenderTextures()
{
    // Made on first use, so a texture created during static initialisation already finds an
    // initialised head.
    static RenderTextureList list;
    return list;
}
} // namespace

int RenderTexture::CountListed()
{
    int count = 0;
    ListNode<RenderTexture>& head = AllRenderTextures().head;
    // The list is circular: the walk ends on coming back to the head, and an empty list's head is
    // its own next node.
    for (ListNode<RenderTexture>* node = head.GetNext(); node != &head; node = node->GetNext())
        ++count;
    return count;
}

// ---- Life cycle -------------------------------------------------------------------------------
RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode), m_ListNode(this)
{
    m_TextureSettings.m_WrapMode = 1;
    // The second ID is reserved for the texture's whole life, though Create uses it only when the
    // depth surface is to be a texture beside the colour one. Without a device the number comes
    // from the static counter.
    m_DepthTexID = IsGfxDevice() ? Device().CreateTextureID() : GfxDevice::NextTextureID();
}

RenderTexture::~RenderTexture()
{
    // The surfaces go first, because the depth surface may still be using the ID that is freed
    // below.
    Release();
    m_ListNode.RemoveFromList();
    if (IsGfxDevice())
        Device().FreeTextureID(m_DepthTexID);
}

void RenderTexture::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_SliceCount = std::max(m_SliceCount, 1);
    if (IsDepthRTFormat(m_ColorFormat))
        m_MipMap = false;
    // A cube takes its width for both sides: 256 x 128 becomes 256 x 256. This comes before the
    // wrap check, which then tests the corrected height.
    if (m_Dimension == kTexDimCUBE)
        m_Height = m_Width;
    // Wrap mode 0 is kept only when both sides are powers of two: 256 x 128 keeps it, 300 x 256
    // gets 1. Depth formats lose it at any size.
    if ((!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) && m_TextureSettings.m_WrapMode == 0)
        m_TextureSettings.m_WrapMode = 1;
    if (IsDepthRTFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = 1;
    // FinishLoad can run more than once on a texture, so the node is unlinked before it is put at
    // the front of the list.
    m_ListNode.RemoveFromList();
    ListNode<RenderTexture>& head = AllRenderTextures().head;
    ListNode<RenderTexture>::InsertBefore(*head.GetNext(), m_ListNode);
    UpdateTexelSize();
}

int RenderTexture::GetRuntimeMemorySize() const
{
    const std::int64_t size = EstimateRenderTextureSize(m_Width, m_Height, m_SliceCount, m_ColorFormat,
                                                        m_DepthFormat, m_Dimension, m_MipMap) +
                              std::int64_t(sizeof(RenderTexture));
    return int(std::min(size, kEstimateLimit));
}

// ---- The description --------------------------------------------------------------------------
void RenderTexture::SetWidth(int width)
{
    // The description is fixed while surfaces exist. They were made from it, and DestroySurfaces
    // recomputes the size to subtract from these same fields, so a width changed in between would
    // leave the device's memory total wrong. The other setters refuse for the same reason; Release
    // the texture first.
    if (IsCreated())
    {
        RenderTextureError("Resizing of render texture that is loaded not supported!");
        return;
    }
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (IsCreated())
    {
        RenderTextureError("Resizing of render texture that is loaded not supported!");
        return;
    }
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetColorFormat(int format)
{
    if (IsCreated())
    {
        RenderTextureError("Changing format of render texture that is loaded not supported!");
        return;
    }
    // Format 7 asks for the device's default. Without a device it is stored as it is.
    if (format == 7 && IsGfxDevice())
        format = Device().GetDefaultRTFormat();
    m_ColorFormat = format;
    if (IsDepthRTFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDepthFormat(int format)
{
    if (IsCreated())
    {
        RenderTextureError("Setting depth of render texture that is loaded not supported!");
        return;
    }
    m_DepthFormat = format;
}

void RenderTexture::SetDimension(int dimension)
{
    // Setting the present dimension again is accepted even on a created texture, so it logs no
    // error.
    if (dimension == m_Dimension)
        return;
    if (IsCreated())
    {
        RenderTextureError("Setting dimension of already created render texture is not supported!");
        return;
    }
    m_Dimension = dimension;
}

void RenderTexture::SetSRGB(bool srgb)
{
    if (IsCreated())
    {
        RenderTextureError("Changing srgb mode of render texture that is loaded not supported!");
        return;
    }
    const int hdrFormat = IsGfxDevice() ? Device().GetDefaultHDRRTFormat() : int(kRTFormatARGBHalf);
    // Judged against the colour format of this moment, so SetColorFormat has to come before. The
    // request is dropped, not remembered, when the active colour space is not linear or the format
    // is the default HDR one.
    m_SRGB = srgb && GetActiveColorSpace() == 1 && m_ColorFormat != hdrFormat;
}

// ---- Surfaces ---------------------------------------------------------------------------------
void RenderTexture::DestroySurfaces()
{
    GfxDevice& device = Device();
    // Subtracts what Create added, so the size fields must still be those the surfaces were made
    // with.
    device.AddRenderTextureMemory(-GetRuntimeMemorySize());
    device.DestroyRenderSurface(m_ColorSurface);
    device.DestroyRenderSurface(m_DepthSurface);
}

bool RenderTexture::Create()
{
    if (!IsEnabled())
        return false;
    GfxDevice& device = Device();
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    // The old surfaces go before any check and before the size can shrink below, so their memory
    // is subtracted at the old size. A Create that then fails does not bring them back.
    if (IsCreated())
        DestroySurfaces();

    if (m_Width < 1 || m_Height < 1)
    {
        RenderTextureError("RenderTexture.Create failed: width & height must be larger than 0");
        return false;
    }
    if (m_Dimension == kTexDimCUBE && (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height) || m_Width != m_Height))
    {
        RenderTextureError("RenderTexture.Create failed: cube maps must be power of two and width must match height");
        return false;
    }
    if (!device.IsRenderTargetSizeSupported(m_Width, m_Height))
    {
        // Only power-of-two sizes are reduced to fit; any other size fails, as halving it would
        // not keep its proportions exactly.
        if (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height))
        {
            RenderTextureError("RenderTexture.Create failed: requested size is too large.");
            return false;
        }
        // The loop below never goes under 4 a side, so a smaller device limit could not be met.
        if (caps.maxRenderTextureSize < 4)
        {
            RenderTextureError("RenderTexture.Create failed: maxRenderTextureSize is too small");
            return false;
        }
        while (!device.IsRenderTargetSizeSupported(m_Width, m_Height))
        {
            // A device that refuses even the smallest size would halve for ever.
            if (m_Width <= 4 && m_Height <= 4)
            {
                RenderTextureError("RenderTexture.Create failed: requested size is too large.");
                return false;
            }
            // Both sides halve together: where 2048 a side is the limit, 8192 x 1024 becomes 4096
            // x 512 and then 2048 x 256. A side stops at 4 while the other goes on. The result
            // replaces the requested size, so the texture reports the reduced one from here on.
            m_Width = std::max(m_Width / 2, 4);
            m_Height = std::max(m_Height / 2, 4);
        }
    }
    // The range is tested first because the format indexes the device's support table.
    if (m_ColorFormat < 0 || m_ColorFormat >= kRTFormatCount || !caps.supportsRenderTextureFormat[m_ColorFormat])
    {
        RenderTextureError("RenderTexture.Create failed: format unsupported.");
        return false;
    }
    const bool powerOfTwo = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
    if (!powerOfTwo && !caps.hasNPOTRenderTextures)
    {
        RenderTextureError("RenderTexture.Create failed: non-power-of-two sizes not supported.");
        return false;
    }
    if (m_Dimension == kTexDimCUBE && (!caps.hasCubeMaps || !caps.hasRenderToCubemap || IsDepthRTFormat(m_ColorFormat)))
    {
        RenderTextureError("RenderTexture.Create failed: cubemap not supported.");
        return false;
    }
    if (m_Dimension == kTexDim3D && (!caps.has3DTextures || !caps.hasRenderTo3D))
    {
        RenderTextureError("RenderTexture.Create failed: volume texture not supported.");
        return false;
    }

    TextureID colorID = 0;
    TextureID depthID = 0;
    m_DepthTextureInUse = false;
    // Decides which surface owns m_TexID, the ID shaders sample. A native depth or shadow format
    // gives it to the depth surface; otherwise the colour surface has it, and the depth surface of
    // a 2D texture may get m_DepthTexID so that depth can be sampled too. An ID left at 0 names no
    // texture.
    if ((m_ColorFormat == kRTFormatDepth && caps.hasNativeDepthTexture) ||
        (m_ColorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap))
        depthID = m_TexID;
    else
    {
        colorID = m_TexID;
        if (m_Dimension == kTexDim2D && caps.hasNativeDepthTexture && caps.hasPackedDepthStencil && m_DepthFormat != 0)
        {
            depthID = m_DepthTexID;
            m_DepthTextureInUse = true;
        }
    }

    std::uint32_t colorFlags = 0;
    // Needs the final, possibly halved size. A mip request the device or the size cannot meet is
    // dropped silently, not treated as a failure.
    if (caps.hasMipMappedRenderTextures && powerOfTwo && m_MipMap)
        colorFlags |= 2;
    if (m_SRGB)
        colorFlags |= 4;
    m_ColorSurface = device.CreateRenderColorSurface(colorID, m_Width, m_Height, m_SliceCount,
                                                     TextureDimension(m_Dimension), m_ColorFormat, colorFlags);
    std::uint32_t depthFlags = 0;
    if (m_ColorFormat == kRTFormatShadowMap)
        depthFlags |= 8;
    if (m_DepthVariant)
        depthFlags |= 32;
    m_DepthSurface = device.CreateRenderDepthSurface(depthID, m_Width, m_Height, m_DepthFormat, depthFlags);
    if (!IsCreated())
    {
        RenderTextureError("RenderTexture.Create failed");
        return false;
    }
    // Counted only once both creations have succeeded, at the size really used, so DestroySurfaces
    // can take off the same amount.
    device.AddRenderTextureMemory(GetRuntimeMemorySize());
    // The flag is set on the surfaces, not on the texture, so each Create has to set it again on
    // the new ones.
    if (m_Transient)
    {
        device.SetSurfaceFlags(m_ColorSurface, 2, std::uint32_t(-4));
        device.SetSurfaceFlags(m_DepthSurface, 2, std::uint32_t(-4));
    }
    SetStoredColorSpaceNoDirty(m_SRGB ? 1 : 0);
    ApplySettings();
    // The size may have been halved above, which makes the texel size set with the description
    // stale.
    UpdateTexelSize();
    return true;
}

void RenderTexture::Release()
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = Device();
    // Clears the device's record of the active texture before the surfaces go. The destructor
    // comes through here as well, and the record would otherwise point at a dead object.
    if (device.GetActiveRenderTexture() == this)
    {
        RenderTextureError("Releasing render texture that is set to be RenderTexture.active!");
        device.SetActiveRenderTexture(nullptr);
    }
    if (IsCreated())
        DestroySurfaces();
}

void RenderTexture::DiscardContents()
{
    if (!IsCreated())
        return;
    Device().DiscardContents(m_ColorSurface);
    Device().DiscardContents(m_DepthSurface);
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    if (!IsEnabled())
        return;
    // A texture not yet created is created on demand. One that has only a depth surface is left
    // alone, since there is no colour to grab into.
    if (m_ColorSurface == nullptr)
    {
        if (m_DepthSurface != nullptr)
            return;
        Create();
        if (m_ColorSurface == nullptr)
            return;
    }
    GfxDevice& device = Device();
    // A negative start is cut off the size as well as moved to 0: x = -10 with width 100 grabs 90
    // pixels from 0. The result is then held to the texture's own size.
    device.GrabIntoRenderTexture(m_ColorSurface, m_DepthSurface, std::max(x, 0), std::max(y, 0),
                                 std::min(width + std::min(x, 0), m_Width), std::min(height + std::min(y, 0), m_Height));
    ++device.GetStats().counters.renderTargetChanges;
}

// ---- Targets ----------------------------------------------------------------------------------
bool RenderTexture::IsEnabled()
{
    return IsGfxDevice() && GetDeviceCapabilities().hasRenderTargets && kRenderTexturesSwitchedOn;
}

bool RenderTexture::SetActive(RenderTexture* texture, int cubeFace, std::uint32_t flags)
{
    if (IsEnabled() && texture != nullptr)
    {
        // Surfaces are created on first use. When that fails, control falls through and the back
        // buffer is bound instead, so drawing goes to the screen and not to the former target.
        if (!texture->IsCreated())
            texture->Create();
        if (texture->IsCreated())
        {
            RenderSurfaceBase* color = texture->m_ColorSurface;
            // Width and height are read after Create, which may have reduced them; the viewport is
            // set from them.
            return SetActiveSurfaces(1, &color, texture->m_DepthSurface, texture, texture->m_Width,
                                     texture->m_Height, cubeFace, flags);
        }
    }
    RenderSurfaceBase* none = nullptr;
    return SetActiveSurfaces(1, &none, nullptr, nullptr, 0, 0, cubeFace, flags);
}

// Binds the surfaces and brings the viewport, the active texture and the projection flip into line
// with them. Returns true when that state was set anew, false when there is no device or the same
// colour and depth surfaces were already bound.
bool RenderTexture::SetActiveSurfaces(int count, RenderSurfaceBase** colorSurfaces, RenderSurfaceBase* depthSurface,
                                      RenderTexture* texture, int width, int height, int cubeFace,
                                      std::uint32_t flags)
{
    if (!IsGfxDevice())
        return false;
    if (!IsEnabled())
    {
        depthSurface = nullptr;
        // Writes into the caller's array: with render textures disabled its entries come back null
        // and the back buffer is bound.
        for (int i = 0; i < count; ++i)
            colorSurfaces[i] = nullptr;
    }
    GfxDevice& device = Device();
    // Read before SetRenderTarget, which replaces them.
    RenderSurfaceBase* previousColor = device.GetActiveRenderColorSurface();
    RenderSurfaceBase* previousDepth = device.GetActiveRenderDepthSurface();
    std::uint32_t deviceFlags = 0;
    // The caller's bits are renumbered for the device: 2 becomes 1, 4 becomes 2 and 8 stays 8, so
    // flags 6 give 3. Bit 1 is not passed on; it keeps the viewport below as it is.
    if ((flags & 2) != 0)
        deviceFlags |= 1;
    if ((flags & 4) != 0)
        deviceFlags |= 2;
    if ((flags & 8) != 0)
        deviceFlags |= 8;
    device.SetRenderTarget(count, colorSurfaces, depthSurface, cubeFace, deviceFlags);
    RenderSurfaceBase* firstColor = count > 0 ? colorSurfaces[0] : nullptr;
    // The device has been told in any case, since the cube face or flags may differ; only the
    // state below is skipped. Without a colour surface it is always set again, so binding the back
    // buffer anew also picks up a changed window rectangle.
    if (depthSurface == previousDepth && firstColor == previousColor && firstColor != nullptr)
        return false;

    device.SetActiveRenderTexture(texture);
    const bool backBuffer = firstColor == nullptr && depthSurface == nullptr;
    if ((flags & 1) == 0)
    {
        if (backBuffer)
        {
            const PixelRect window = GetRenderManagerQuery().GetWindowRect();
            device.SetViewport(window.x, window.y, window.width, window.height);
        }
        else
            device.SetViewport(0, 0, width, height);
    }
    // Targets other than the back buffer are upside down on devices without upright ones, so the
    // projection is flipped for them.
    device.SetInvertProjectionMatrix(!backBuffer && !device.UsesUprightRenderTargets());
    return true;
}

RenderTexture* RenderTexture::GetActive() { return IsGfxDevice() ? Device().GetActiveRenderTexture() : nullptr; }

void RenderTexture::ReleaseAll()
{
    // Unbinding first keeps Release from logging an error for the active texture.
    SetActive(nullptr);
    ListNode<RenderTexture>& head = AllRenderTextures().head;
    // Release does not unlink the node, so the walk can go on from it. The textures stay listed
    // and keep their descriptions, and SetActive can create them again.
    for (ListNode<RenderTexture>* node = head.GetNext(); node != &head; node = node->GetNext())
        node->GetData()->Release();
}

void RenderTexture::SetSRGBWriteForTarget(const RenderTexture* texture)
{
    if (!IsGfxDevice())
        return;
    const bool linear = GetActiveColorSpace() == 1;
    // Null means the back buffer, which follows the active colour space alone. A texture must also
    // have been marked sRGB.
    Device().SetSRGBWrite(texture != nullptr ? texture->m_SRGB && linear : linear);
}

// ---- Shader binding ---------------------------------------------------------------------------
void RenderTexture::ApplySettings()
{
    if (IsDepthRTFormat(m_ColorFormat) || m_DepthTextureInUse)
        m_TextureSettings.m_Aniso = 0;
    const int colorSpace = GetDeviceColorSpace();
    ApplyTextureSettings(m_TextureSettings, m_TexID, GetDimension(), HasMipMap(), colorSpace);
    // The depth texture has an ID of its own and takes no settings from the main one, so the same
    // settings are applied to it separately.
    if (m_DepthTextureInUse)
        ApplyTextureSettings(m_TextureSettings, m_DepthTexID, GetDimension(), HasMipMap(), colorSpace);
    NotifyMipBiasChanged();
}

void RenderTexture::UpdateTexelSize()
{
    SetUVScale(1.0f, 1.0f);
    // A side of 0 leaves the former texel size in place and avoids a division by zero. A 512 x 256
    // texture gets 1/512 and 1/256.
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
}

void RenderTexture::FlipTexelSizeY(bool positive)
{
    if (!IsGfxDevice() || Device().UsesUprightRenderTargets())
        return;
    const Vector2f texel = GetTexelSize();
    // The sign is dropped before the wanted one is set, so repeated calls with the same argument
    // do not flip it back.
    const float y = texel.y < 0.0f ? -texel.y : texel.y;
    SetTexelSize(texel.x, positive ? y : -y);
}
