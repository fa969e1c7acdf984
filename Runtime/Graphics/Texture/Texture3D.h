#pragma once
// Texture3D: a volume texture of power-of-two sides up to 1024, levels
// stored one after another. Its class is not registered, so no file makes
// one; the built-in textures make one from code only on a device with
// volume textures, which neither OpenGL ES device has.

#include <cstdint>

#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TransferNamedType.h"

class Texture3D : public Texture
{
    DECLARE_OBJECT_CLASS(Texture3D, kTexture3DClassID, Texture)
public:
    static const int kMaxSize = 1024;

    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture3D() override;

    // Nothing for modes 0 and 4 without pixels; else the upload.
    void FinishLoad(int mode) override;
    int GetRuntimeMemorySize() const override { return int(sizeof(Texture3D)); }

    TextureDimension GetDimension() const override { return kTexDim3D; }
    // The first slice of level 0.
    bool ExtractImage(ImageReference& destination, int frame = 0) const override;
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void ReloadToGfxDevice() override {}

    // False, logged, for sides that are not powers of two or out of range
    // and for formats a volume cannot hold; the new buffer is zeroed.
    bool InitTexture(int width, int height, int depth, int format, bool mipMap);
    void RebuildMipMap();
    // Only where the device has volume textures.
    void UploadTexture(bool dontUseSubImage);
    void UpdateImageData(bool rebuildMipMaps);

    std::uint8_t* GetRawImageData() { return m_Data; }
    int GetDepth() const { return m_Depth; }
    int GetTextureFormat() const { return m_Format; }
    std::uint32_t GetDataSize() const { return m_DataSize; }
    bool IsUploaded() const { return m_Uploaded; }

    DECLARE_OBJECT_SERIALIZE()

private:
    void ReleasePixelsAndDeviceTexture();
    // Allocates for a stored size that matches the stored description; else nothing kept.
    bool PrepareReadImageData(std::uint32_t byteCount);

    int m_Width = 0;
    int m_Height = 0;
    int m_Depth = 0;
    int m_Format = 5;
    std::uint8_t* m_Data = nullptr;
    std::uint32_t m_DataSize = 0;
    bool m_MipMap = false;
    bool m_Uploaded = false;
};

// Bytes of all levels of a volume (one level without mip maps).
std::int64_t CalculateVolumeDataSize(int width, int height, int depth, int format, bool mipMap);

template <class TransferFunction>
void Texture3D::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsRemapping())
        return;
    else
    {
        const std::uint32_t hidden = 16;
        TransferAsInt(transfer, "m_Width", m_Width, hidden);
        TransferAsInt(transfer, "m_Height", m_Height, hidden);
        TransferAsInt(transfer, "m_Depth", m_Depth, hidden);
        std::uint32_t format = std::uint32_t(m_Format);
        transfer.Transfer("m_Format", format, hidden);
        m_Format = int(format);
        transfer.Transfer("m_MipMap", m_MipMap, hidden);
        transfer.Align();
        transfer.Transfer("m_DataSize", m_DataSize, hidden);
        transfer.Transfer("m_TextureSettings", m_TextureSettings);
        std::int32_t byteCount = std::int32_t(m_DataSize);
        transfer.TransferTypeless("image data", byteCount, kPlainDataMetaFlag);
        if constexpr (TransferFunction::IsReading())
        {
            const bool sound = PrepareReadImageData(std::uint32_t(byteCount));
            transfer.TransferTypelessData(byteCount, sound ? m_Data : nullptr);
        }
        else
            transfer.TransferTypelessData(byteCount, m_Data);
    }
}
