#pragma once
// Texture2D: the two-dimensional texture asset. A CPU copy of its pixels in
// one texture format (frames of m_CompleteImageSize bytes, each with an
// optional mip chain, bottom row first), its stored form, and one or two
// device textures made from it: power-of-two sizes upload the pixels as they
// are; other sizes upload a scaled power-of-two copy on the main ID and a
// padded copy (the data in the bottom-left corner, its last column and row
// repeated) on the second ID. The loading thread hands read textures to the
// main thread through the upload queue.
//
// Sections: Texture2D; the upload queue; the stored form.

#include <cstdint>

#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferNamedType.h"

class Texture2D : public Texture
{
    DECLARE_OBJECT_CLASS(Texture2D, kTexture2DClassID, Texture)
public:
    // InitTexture options.
    enum : std::uint32_t
    {
        kMipmapMask = 1,
        kDontReleasePreviousMask = 4,
        kUploadFlag2Mask = 8,
    };
    // Largest width or height InitTexture takes.
    static const int kMaxSize = 10000;

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    // -- Object --
    void Reset() override;
    void FinishLoad(int mode) override;
    // The loading thread queues the texture for upload on the main thread.
    void FinishLoadThreaded() override;
    int GetRuntimeMemorySize() const override { return int(sizeof(Texture2D)); }

    // -- Texture --
    TextureDimension GetDimension() const override { return TextureDimension(m_TextureDimension); }
    bool ExtractImage(ImageReference& destination, int frame = 0) const override;
    TextureID GetTextureID() const override { return m_SecondaryUploaded ? m_SecondaryTexID : m_TexID; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void ApplySettings() override;
    void ReloadToGfxDevice() override;

    // -- Added operations, in slot order --
    virtual void UploadTexture(bool dontUseSubImage);
    // False, logged, for a size outside 0 to 10000 or an invalid format;
    // false silently when the buffer's size would overflow 32 bits. The new
    // buffer is zeroed.
    virtual bool InitTexture(int width, int height, int format, std::uint32_t options = 0, int imageCount = 1);
    // Mip maps rebuilt, then uploaded.
    virtual void UpdateImageData();
    virtual void UpdateImageDataDontTouchMipmap();
    virtual void RebuildMipMap();

    // makeNoLongerReadable: the CPU copy goes after this upload, for good.
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    // Frees the pixels and both device textures.
    void UnloadFromGfxDevice();
    // Level mip of frame of an uncompressed texture; false otherwise.
    bool GetWriteImageReference(ImageReference* image, int frame, int mipLevel);
    // True with pixels; else the has-no-data or not-readable message.
    bool CheckHasPixelData() const;
    ColorRGBAf GetPixelBilinear(int frame, float u, float v);
    void SetPixel(int frame, int x, int y, const ColorRGBAf& color);
    // scaled: resampled to the destination's size; else copied unscaled and
    // its border padded.
    bool ExtractImageInternal(ImageReference& destination, bool scaled, int frame) const;

    // -- Fields --
    std::uint8_t* GetRawImageData() { return m_Data; }
    const std::uint8_t* GetRawImageData() const { return m_Data; }
    int GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    bool IsPowerOfTwoSize() const { return m_PowerOfTwo; }
    bool IsUploaded() const { return m_Uploaded; }
    bool IsSecondaryUploaded() const { return m_SecondaryUploaded; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }
    bool GetIsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool GetReadAllowed() const { return m_ReadAllowed; }
    bool ArePixelsReleased() const { return m_PixelsReleased; }
    std::uint32_t GetInitOptions() const { return m_InitOptions; }

    // -- The upload queue --
    // Main thread: uploads every queued texture that still has pixels, in
    // queue order. Above kUploadQueueLockedBytes of pending pixels the queue
    // stays locked meanwhile, holding the loading thread back.
    static void IntegratePendingUploads();
    static const int kUploadQueueLockedBytes = 0x80000;
    // The queued textures, oldest first (tests).
    static int GetPendingUploadCount();
    // Called with the queue's lock state right before each batch's uploads (tests).
    using UploadBatchObserver = void (*)(bool queueLocked);
    static void SetUploadBatchObserver(UploadBatchObserver observer);

    DECLARE_OBJECT_SERIALIZE()

protected:
    // The cube map uploads, initialises and rebuilds mip maps its own way over these.
    struct UploadImages;
    void PrepareUploadImages(UploadImages& images);
    void UploadToDevice(TextureID texture, const std::uint8_t* data, int dataSize, int width, int height, int format,
                        bool createStorage);
    // Allocates for the stored byte count; false (logged, nothing kept) when
    // the stored fields cannot describe that many bytes.
    bool PrepareReadImageData(std::int32_t byteCount);
    void RecomputeSizes();
    void FreePixels();
    void QueueForUpload();
    void LeaveUploadQueue();

    std::uint8_t* m_Data = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    int m_TextureFormat = kTexFormatARGB32;
    int m_CompleteImageSize = 0;
    TextureID m_SecondaryTexID;
    int m_ImageCount = 0;
    int m_TextureDimension = kTexDimNone;
    int m_GLWidth = 0;
    int m_GLHeight = 0;
    std::uint32_t m_InitOptions = 0;
    bool m_MipMap = false;
    bool m_PowerOfTwo = true;
    bool m_Uploaded = false;
    bool m_SecondaryUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_PixelsReleased = false;
};

DECLARE_CLASS_ENTRY(Texture2D)

// The largest halving of a source that still covers the destination:
// max(log2 P(sw) - log2 P(dw), log2 P(sh) - log2 P(dh), 0), P the next power of two.
int CalculateMipLevelForSize(int sourceWidth, int sourceHeight, int destinationWidth, int destinationHeight);
// A texture pixel buffer: size plus one pixel (nothing extra for block
// formats), 32-byte aligned, zeroed; null when it cannot be had.
std::uint8_t* AllocateTextureData(std::int64_t size, int format, MemoryLabel objectLabel);
void FreeTextureData(std::uint8_t* data, MemoryLabel objectLabel);

// ---- The stored form ----------------------------------------------------------------------
// Meta flag of the fields an inspector does not show.
const std::uint32_t kTextureHiddenFieldMetaFlag = 16;

template <class TransferFunction>
void Texture2D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapping())
        return;
    else
    {
        TransferAsInt(transfer, "m_Width", m_Width, kTextureHiddenFieldMetaFlag);
        TransferAsInt(transfer, "m_Height", m_Height, kTextureHiddenFieldMetaFlag);
        TransferAsInt(transfer, "m_CompleteImageSize", m_CompleteImageSize, kTextureHiddenFieldMetaFlag);
        TransferAsInt(transfer, "m_TextureFormat", m_TextureFormat, kPlainDataMetaFlag);
        transfer.Transfer("m_MipMap", m_MipMap, kTextureHiddenFieldMetaFlag);
        transfer.Transfer("m_IsReadable", m_IsReadable);
        transfer.Transfer("m_ReadAllowed", m_ReadAllowed, kTextureHiddenFieldMetaFlag);
        transfer.Align();
        TransferAsInt(transfer, "m_ImageCount", m_ImageCount, kTextureHiddenFieldMetaFlag);
        TransferAsInt(transfer, "m_TextureDimension", m_TextureDimension, kPlainDataMetaFlag);
        transfer.Transfer("m_TextureSettings", m_TextureSettings);
        TransferAsInt(transfer, "m_LightmapFormat", m_LightmapFormat);
        TransferAsInt(transfer, "m_ColorSpace", m_ColorSpace);

        std::int32_t byteCount = std::int32_t(std::int64_t(m_CompleteImageSize) * m_ImageCount);
        transfer.TransferTypeless("image data", byteCount, kPlainDataMetaFlag);
        if constexpr (TransferFunction::IsReading())
        {
            const bool sound = PrepareReadImageData(byteCount);
            transfer.TransferTypelessData(byteCount, sound ? m_Data : nullptr);
            m_PowerOfTwo = m_Width > 0 && m_Height > 0 ? (m_Width & (m_Width - 1)) == 0 &&
                                                             (m_Height & (m_Height - 1)) == 0
                                                       : true;
        }
        else
            transfer.TransferTypelessData(byteCount, m_Data);
    }
}
