#include "Runtime/Graphics/Texture/LoadImageIntoTexture.h"

#include <cstring>

#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

namespace
{
// The decoders' target: the texture keeps its storage (and mip-map setting
// and device textures) when it already has the image's size and format.
class TextureDecodeTarget : public ImageDecodeTarget
{
public:
    explicit TextureDecodeTarget(Texture2D& texture) : m_Texture(texture) {}

    ImageReference PrepareDecodedImage(int width, int height, std::int32_t format) override
    {
        if (m_Texture.GetDataWidth() != width || m_Texture.GetDataHeight() != height ||
            m_Texture.GetTextureFormat() != format || m_Texture.GetRawImageData() == nullptr)
        {
            const std::uint32_t options = m_Texture.HasMipMap() ? std::uint32_t(Texture2D::kMipmapMask) : 0u;
            if (!m_Texture.InitTexture(width, height, format, options, 1))
                return ImageReference();
        }
        ImageReference image;
        m_Texture.GetWriteImageReference(&image, 0, 0);
        return image;
    }

private:
    Texture2D& m_Texture;
};
} // namespace

bool LoadMemoryBufferIntoTexture(Texture2D& texture, const std::uint8_t* data, std::size_t size, bool,
                                 bool makeNoLongerReadable)
{
    TextureDecodeTarget target(texture);
    if (!DecodeJPEGImage(data, size, target) && !DecodePNGImage(data, size, target))
    {
        if (!texture.InitTexture(kDecodeErrorPictureSize, kDecodeErrorPictureSize, kTexFormatRGB24, 0, 1))
            return false;
        std::memcpy(texture.GetRawImageData(), GetDecodeErrorPictureRGB24(),
                    kDecodeErrorPictureSize * kDecodeErrorPictureSize * 3);
    }
    // Mip maps rebuilt and uploaded, the CPU copy dropped when asked.
    texture.Apply(true, makeNoLongerReadable);
    return true;
}
