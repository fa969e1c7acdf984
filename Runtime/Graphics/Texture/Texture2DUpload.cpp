// Texture2D on the device: the upload images (the pixels themselves for
// power-of-two sizes, else a scaled and a padded power-of-two copy built
// level by level from the nearest source level), the device uploads,
// extraction into other images, unloading and reloading.
#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/PVRTCDecompressor.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureLog.h"
#include "Runtime/Serialize/PersistentManager.h"

// Turns the CPU pixels into one or two device textures and copies them into other images.
// UploadTexture is the centre: PrepareUploadImages fills this struct, UploadToDevice sends its
// buffers, and a texture that is not readable then loses its pixels. For power-of-two sizes both
// pointers alias m_Data; otherwise they are temporary buffers the caller must free, and width and
// height hold the rounded-up size. ExtractImageInternal picks a source level and scales or pads
// it, for uploads as well as for ExtractImage. ReloadToGfxDevice uploads again from memory or has
// the file read again.
struct Texture2D::UploadImages
{
    std::uint8_t* scaled = nullptr;
    std::uint8_t* padded = nullptr;
    int scaledFormat = 0;
    std::int64_t scaledFrameSize = 0;
    std::int64_t paddedFrameSize = 0;
    int width = 0;
    int height = 0;
};

namespace
{
std::int64_t FrameSize(int width, int height, int format, bool mipMap)
{
    return mipMap ? CalculateImageMipMapSize(width, height, format) : CalculateImageSize(width, height, format);
}

// A view into frame, not a copy. Sides stop at 1: level 7 of 128 x 64 is 1 x 1, not 1 x 0.
ImageReference LevelReference(std::uint8_t* frame, int width, int height, int format, int level)
{
    const int w = std::max(width >> level, 1);
    const int h = std::max(height >> level, 1);
    return ImageReference(w, h, int(GetRowBytesFromWidthAndFormat(w, format)), format,
                          frame + CalculateMipMapsSize(width, height, format, level));
}
} // namespace

// ---- Extraction -------------------------------------------------------------------------------
bool Texture2D::ExtractImage(ImageReference& destination, int frame) const
{
    return ExtractImageInternal(destination, true, frame);
}

bool Texture2D::ExtractImageInternal(ImageReference& destination, bool scaled, int frame) const
{
    if (m_Data == nullptr)
    {
        Texture2DErrorObject("Texture is not accessible.", GetInstanceID());
        return false;
    }
    if (frame < 0 || frame >= m_ImageCount || m_Width == 0 || m_Height == 0)
        return false;
    int level = CalculateMipLevelForSize(m_Width, m_Height, destination.GetWidth(), destination.GetHeight());
    // Clamped because the level formula knows nothing of the stored chain; without mip maps only
    // level 0 exists. 100 x 60 into 32 x 32 asks for level 2, so a 25 x 15 image is read if there
    // are mip maps, else the full one.
    level = std::min(level, m_MipMap ? CalculateMipMapCount(m_Width, m_Height, 1) - 1 : 0);
    const int width = std::max(m_Width >> level, 1);
    const int height = std::max(m_Height >> level, 1);
    const std::uint8_t* source = m_Data + std::int64_t(frame) * m_CompleteImageSize +
                                 CalculateMipMapsSize(m_Width, m_Height, m_TextureFormat, level);

    const auto blit = [&](const ImageReference& image) {
        if (scaled)
            destination.BlitImage(image, ImageReference::kBlitBilinearScale);
        else
        {
            // The copy leaves the area beyond width x height to PadImageBorder: 100 x 60 in 128 x
            // 64 gets 28 columns and 4 rows of repeated edge.
            destination.BlitImage(image, ImageReference::kBlitCopy);
            PadImageBorder(destination, width, height);
        }
    };
    if (!IsCompressedTextureFormat(m_TextureFormat))
    {
        blit(ImageReference(width, height, int(GetRowBytesFromWidthAndFormat(width, m_TextureFormat)),
                            m_TextureFormat, const_cast<std::uint8_t*>(source)));
        return true;
    }
    // The block decoder writes rows of the level's own width, so the
    // decoded image is exactly the level's size.
    Image decoded(width, height, kTexFormatRGBA32);
    if (decoded.GetImageData() == nullptr ||
        !DecompressNativeTextureFormat(m_TextureFormat, width, height, level, source,
                                       CalculateImageSize(width, height, m_TextureFormat), width, height,
                                       decoded.GetImageData()))
        return false;
    blit(decoded);
    return true;
}

// ---- Upload -----------------------------------------------------------------------------------
void Texture2D::PrepareUploadImages(UploadImages& images)
{
    if (m_TextureDimension == kTexDimDeprecated1D)
        m_TextureDimension = kTexDim2D;
    if (m_PowerOfTwo)
    {
        // Nothing is copied, so these pointers must not be freed as temporaries; UploadTexture
        // recognises them by comparing with m_Data. An empty size also counts as power-of-two, and
        // it is UploadTexture's size test that keeps the divisions below from a zero divisor.
        images.scaled = images.padded = m_Data;
        images.scaledFormat = m_TextureFormat;
        images.scaledFrameSize = images.paddedFrameSize = m_CompleteImageSize;
        images.width = m_Width;
        images.height = m_Height;
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
        return;
    }

    const bool compressed = IsCompressedTextureFormat(m_TextureFormat);
    images.width = m_GLWidth;
    images.height = m_GLHeight;
    // Resampling writes single pixels, which a block format cannot take, so the scaled copy of a
    // compressed texture is RGBA32 while the padded one keeps its format. At 4 bits per pixel, a
    // 128 x 64 level takes 32768 bytes scaled and 4096 padded, hence two frame sizes.
    images.scaledFormat = compressed ? int(kTexFormatRGBA32) : m_TextureFormat;
    images.scaledFrameSize = FrameSize(m_GLWidth, m_GLHeight, images.scaledFormat, m_MipMap);
    images.paddedFrameSize = FrameSize(m_GLWidth, m_GLHeight, m_TextureFormat, m_MipMap);
    images.scaled = AllocateTextureData(images.scaledFrameSize * m_ImageCount, images.scaledFormat, GetMemoryLabel());
    images.padded = AllocateTextureData(images.paddedFrameSize * m_ImageCount, m_TextureFormat, GetMemoryLabel());
    if (images.scaled == nullptr || images.padded == nullptr)
        return; // nothing is uploaded; the caller frees what was had

    const int levels = CountMipmaps();
    for (int frame = 0; frame < m_ImageCount; ++frame)
    {
        std::uint8_t* scaledFrame = images.scaled + frame * images.scaledFrameSize;
        std::uint8_t* paddedFrame = images.padded + frame * images.paddedFrameSize;
        for (int level = 0; level < levels; ++level)
        {
            ImageReference scaledLevel = LevelReference(scaledFrame, m_GLWidth, m_GLHeight, images.scaledFormat, level);
            ExtractImageInternal(scaledLevel, true, frame);
            const int width = std::max(m_GLWidth >> level, 1);
            const int height = std::max(m_GLHeight >> level, 1);
            if (!compressed)
            {
                ImageReference paddedLevel = LevelReference(paddedFrame, m_GLWidth, m_GLHeight, m_TextureFormat, level);
                ExtractImageInternal(paddedLevel, false, frame);
                continue;
            }
            int sourceLevel = CalculateMipLevelForSize(m_Width, m_Height, width, height);
            // The device chain can be longer than the stored one. For 100 x 60, device level 7 of
            // 128 x 64 is 1 x 1 and asks for source level 7, but the stored chain ends at 6. The
            // choice matches ExtractImageInternal, so both copies draw on the same source level.
            sourceLevel = std::min(sourceLevel, m_MipMap ? CalculateMipMapCount(m_Width, m_Height, 1) - 1 : 0);
            const std::uint8_t* source = m_Data + std::int64_t(frame) * m_CompleteImageSize +
                                         CalculateMipMapsSize(m_Width, m_Height, m_TextureFormat, sourceLevel);
            const int sourceWidth = std::max(m_Width >> sourceLevel, 1);
            const int sourceHeight = std::max(m_Height >> sourceLevel, 1);
            CopyCompressedImagePadded(m_TextureFormat, source,
                                      CalculateImageSize(sourceWidth, sourceHeight, m_TextureFormat), sourceWidth,
                                      sourceHeight,
                                      paddedFrame + CalculateMipMapsSize(m_GLWidth, m_GLHeight, m_TextureFormat, level),
                                      CalculateImageSize(width, height, m_TextureFormat), width, height, true);
        }
    }
    SetTexelSize(1.0f / float(m_GLWidth), 1.0f / float(m_GLHeight));
}

void Texture2D::UploadToDevice(TextureID texture, const std::uint8_t* data, int dataSize, int width, int height,
                               int format, bool createStorage)
{
    // Silent without a device; UploadTexture carries on and sets its flags all the same.
    if (!IsGfxDevice())
        return;
    std::uint32_t flags = createStorage ? 1u : 0u;
    if ((m_InitOptions & kUploadFlag2Mask) != 0)
        flags |= 2u;
    GetGfxDevice().UploadTexture2D(texture, GetDimension(), data, dataSize, width, height, format, CountMipmaps(),
                                   flags, GetMasterTextureLimit());
}

void Texture2D::UploadTexture(bool dontUseSubImage)
{
    if (m_Data == nullptr)
    {
        Texture2DErrorObject("No Texture memory available to upload", GetInstanceID());
        return;
    }
    // Nothing to show: an empty size, or no frame (an image count of 0 from code).
    if (m_Width == 0 || m_Height == 0 || m_ImageCount < 1)
        return;

    UploadImages images;
    PrepareUploadImages(images);
    // Frees just the temporary buffers. It compares with m_Data at the time of the call, so it
    // must run while m_Data still holds the pixels.
    const auto release = [&] {
        if (images.scaled != m_Data)
            FreeTextureData(images.scaled, GetMemoryLabel());
        if (images.padded != m_Data)
            FreeTextureData(images.padded, GetMemoryLabel());
    };
    if (images.scaled == nullptr || images.padded == nullptr)
    {
        release();
        Texture2DErrorObject("No Texture memory available to upload", GetInstanceID());
        return;
    }

    const int colorSpace = GetDeviceColorSpace();
    // Storage is created on the first upload or on request. The int cast holds because
    // AllocateTextureData refuses sizes above the 32-bit limit.
    UploadToDevice(m_TexID, images.scaled, int(images.scaledFrameSize * m_ImageCount), images.width, images.height,
                   images.scaledFormat, dontUseSubImage || !m_Uploaded);
    ApplyTextureSettings(m_TextureSettings, m_TexID, GetDimension(), m_MipMap, colorSpace);
    m_Uploaded = true;
    if (!m_PowerOfTwo)
    {
        // Read before the flag is set on the next line, or the first padded upload would not ask
        // for storage.
        const bool createStorage = dontUseSubImage || !m_SecondaryUploaded;
        m_SecondaryUploaded = true;
        UploadToDevice(m_SecondaryTexID, images.padded, int(images.paddedFrameSize * m_ImageCount), images.width,
                       images.height, m_TextureFormat, createStorage);
        ApplyTextureSettings(m_TextureSettings, m_SecondaryTexID, GetDimension(), m_MipMap, colorSpace);
    }
    release();
    // Has to follow release(): FreePixels nulls m_Data, and release() would then free a
    // power-of-two buffer a second time. The zero size makes a later Transfer announce no bytes
    // for the missing pixels.
    if (!m_IsReadable)
    {
        FreePixels();
        m_CompleteImageSize = 0;
    }
}

void Texture2D::ReloadToGfxDevice()
{
    if (m_PixelsReleased)
        return;
    if (m_Data == nullptr && !m_IsReadable)
    {
        // The device copy was the only one: read the file again, keeping the sampler settings.
        const GLTextureSettings settings = m_TextureSettings;
        if (PersistentManager* manager = GetPersistentManagerPtr())
            manager->ReloadFromDisk(this);
        // Reading replaces m_TextureSettings with the stored values, so the ones in use are put
        // back and applied to the device again.
        m_TextureSettings = settings;
        ApplySettings();
        return;
    }
    // Not UnloadFromGfxDevice, which would also free the pixels that the upload below reads.
    if (IsGfxDevice())
    {
        if (m_Uploaded)
            GetGfxDevice().DeleteTexture(m_TexID);
        if (m_SecondaryUploaded)
            GetGfxDevice().DeleteTexture(m_SecondaryTexID);
    }
    m_Uploaded = false;
    m_SecondaryUploaded = false;
    UploadTexture(true);
}
