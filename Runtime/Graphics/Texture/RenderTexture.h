#pragma once
// RenderTexture: a texture the device renders into. It describes the target
// (size, colour and depth formats, dimension, mip chain, sRGB) and owns up to
// two device render surfaces, made lazily the first time the texture is
// bound or grabbed into and destroyed on release; while they exist the
// description is frozen. Every finished render texture sits in one
// process-wide list, so a device reload or a level load can release all
// surfaces at once; they come back at the next use. Main thread only.
//
// Sections: RenderTexture; the size estimate; the stored form.

#include <cstdint>

#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Serialize/TransferNamedType.h"

struct RenderSurfaceBase;

class RenderTexture : public Texture
{
    DECLARE_OBJECT_CLASS(RenderTexture, kRenderTextureClassID, Texture)
public:
    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    // -- Object --
    // Holds the description in range and joins the render-texture list; no surface is made.
    void FinishLoad(int mode) override;
    int GetRuntimeMemorySize() const override;

    // -- Texture --
    TextureDimension GetDimension() const override { return TextureDimension(m_Dimension); }
    bool ExtractImage(ImageReference&, int = 0) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override;
    // Surfaces are made again lazily instead (ReleaseAll).
    void ReloadToGfxDevice() override {}

    // -- The description: each setter refuses, logged, while the texture is created.
    void SetWidth(int width);
    void SetHeight(int height);
    // 7 stores the device's default format.
    void SetColorFormat(int format);
    void SetDepthFormat(int format);
    void SetDimension(int dimension);
    // True only in linear colour space and for other than the default HDR format.
    void SetSRGB(bool srgb);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetSliceCount() const { return m_SliceCount; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetDepthFormat() const { return m_DepthFormat; }
    bool GetSRGB() const { return m_SRGB; }
    bool GetMipMap() const { return m_MipMap; }
    void SetMipMap(bool mipMap) { m_MipMap = mipMap; }
    // Set by the temporary pool.
    bool IsTransient() const { return m_Transient; }
    void SetTransient(bool transient) { m_Transient = transient; }
    bool IsDepthVariant() const { return m_DepthVariant; }
    void SetDepthVariant(bool depthVariant) { m_DepthVariant = depthVariant; }
    TextureID GetDepthTextureID() const { return m_DepthTexID; }
    bool IsDepthTextureInUse() const { return m_DepthTextureInUse; }

    // -- Surfaces.
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    // Builds both surfaces anew; false, logged, with none left.
    bool Create();
    void Release();
    // The device may drop the surfaces' contents at their next bind.
    void DiscardContents();
    // Copies a rectangle of the current target into the texture, held within it.
    void GrabPixels(int x, int y, int width, int height);
    RenderSurfaceBase* GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceBase* GetDepthSurface() const { return m_DepthSurface; }

    // -- Shader binding.
    void UpdateTexelSize();
    // Image filters pass true, the grab pass false; nothing on upright targets.
    void FlipTexelSizeY(bool positive);

    // -- Targets (static).
    // The device renders into textures and the render-texture switch is on.
    static bool IsEnabled();
    // Null (or a texture that cannot be created) binds the back buffer.
    // cubeFace -1 except for a cube target; flags bit 0 keeps the viewport.
    static bool SetActive(RenderTexture* texture, int cubeFace = -1, std::uint32_t flags = 0);
    // False when the same surfaces were bound already (only the device call is made).
    static bool SetActiveSurfaces(int count, RenderSurfaceBase** colorSurfaces, RenderSurfaceBase* depthSurface,
                                  RenderTexture* texture, int width, int height, int cubeFace,
                                  std::uint32_t flags);
    static RenderTexture* GetActive();
    // The back buffer, then every render texture's surfaces go.
    static void ReleaseAll();
    static void SetSRGBWriteForTarget(const RenderTexture* texture);
    // How many render textures the process-wide list holds (tests).
    static int CountListed();

    DECLARE_OBJECT_SERIALIZE()

private:
    void DestroySurfaces();

    int m_Width = 256;
    int m_Height = 256;
    int m_SliceCount = 1;
    int m_ColorFormat = 0;
    int m_DepthFormat = 2;
    int m_Dimension = kTexDim2D;
    bool m_MipMap = false;
    bool m_SRGB = false;
    bool m_Transient = false;
    bool m_DepthVariant = false;
    TextureID m_DepthTexID;
    RenderSurfaceBase* m_ColorSurface = nullptr;
    RenderSurfaceBase* m_DepthSurface = nullptr;
    ListNode<RenderTexture> m_ListNode;
    bool m_DepthTextureInUse = false;
};

DECLARE_CLASS_ENTRY(RenderTexture)

// ---- The size estimate ------------------------------------------------------------------------
// Bytes per pixel of a render-texture colour format (0 for a depth format
// the device samples natively, and for numbers no format has).
int GetRenderTextureFormatBytesPerPixel(int colorFormat);
// Bytes of the colour and depth surfaces, computed in 64 bits and held at
// INT32_MAX: stored sizes can describe more than any device holds.
std::int64_t EstimateRenderTextureSize(int width, int height, int sliceCount, int colorFormat, int depthFormat,
                                       int dimension, bool mipMap);

// ---- The stored form ----------------------------------------------------------------------
template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapping())
        return;
    else
    {
        TransferAsInt(transfer, "m_Width", m_Width);
        TransferAsInt(transfer, "m_Height", m_Height);
        TransferAsInt(transfer, "m_DepthFormat", m_DepthFormat);
        TransferAsInt(transfer, "m_ColorFormat", m_ColorFormat);
        transfer.Transfer("m_MipMap", m_MipMap);
        transfer.Transfer("m_SRGB", m_SRGB);
        transfer.Align();
        transfer.Transfer("m_TextureSettings", m_TextureSettings);
    }
}
