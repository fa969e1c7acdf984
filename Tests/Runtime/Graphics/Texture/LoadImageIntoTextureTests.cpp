// Loading JPEG and PNG buffers into a texture: decoded and uploaded, the error
// picture for bytes neither decoder takes, and a texture of the image's size
// and format kept as it is.
#include "TextureTestSupport.h"

#include <cstring>

#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/ImageEncoding.h"
#include "Runtime/Graphics/Texture/LoadImageIntoTexture.h"

namespace
{
using LoadImageIntoTexture = TextureFixture;

// Each channel tells where its pixel came from, so one sample identifies the source pixel: red is
// 40 times x, green 40 times y and alpha 200 plus x. Pixel (2, 1) is therefore 80, 40, 7, 202.
// Widths above 6 would wrap the red value in a byte.
std::vector<std::uint8_t> EncodeRGBA(int width, int height)
{
    Image image(width, height, kTexFormatRGBA32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t* pixel = image.GetRowPtr(y) + x * 4;
            pixel[0] = std::uint8_t(40 * x);
            pixel[1] = std::uint8_t(40 * y);
            pixel[2] = 7;
            pixel[3] = std::uint8_t(200 + x);
        }
    std::vector<std::uint8_t> png;
    // EXPECT, not ASSERT: the fatal form returns from the function without a value and does not
    // compile in one that returns a vector.
    EXPECT_TRUE(ConvertImageToPNGBuffer(image, png));
    return png;
}
} // namespace

TEST_F(LoadImageIntoTexture, BytesNoDecoderTakesGiveTheUploadedErrorPicture)
{
    const char text[] = "not an image";
    const struct
    {
        const std::uint8_t* data;
        std::size_t size;
    } cases[] = {{nullptr, 0}, {reinterpret_cast<const std::uint8_t*>(text), 8}};
    for (const auto& c : cases)
    {
        Texture2D& texture = MakeTexture();
        // Uploads are recorded across both cases, so the list is emptied for the count of one
        // below.
        device.uploads.clear();
        // The load reports success although nothing was decoded, because the error picture takes
        // the image's place.
        EXPECT_TRUE(LoadMemoryBufferIntoTexture(texture, c.data, c.size, false, false));
        EXPECT_EQ(texture.GetDataWidth(), 8);
        EXPECT_EQ(texture.GetDataHeight(), 8);
        EXPECT_EQ(texture.GetTextureFormat(), kTexFormatRGB24);
        // 192 bytes are 8 x 8 pixels of three bytes each.
        EXPECT_EQ(std::memcmp(texture.GetRawImageData(), GetDecodeErrorPictureRGB24(), 192), 0);
        ASSERT_EQ(device.uploads.size(), 1u);
        EXPECT_TRUE(texture.IsUploaded());
    }
}

TEST_F(LoadImageIntoTexture, APNGBecomesAnUploadedARGB32TextureBottomRowFirst)
{
    Texture2D& texture = MakeTexture();
    const std::vector<std::uint8_t> png = EncodeRGBA(3, 2);
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(texture, png.data(), png.size(), false, true));
    EXPECT_EQ(texture.GetTextureFormat(), kTexFormatARGB32);
    EXPECT_EQ(texture.GetDataWidth(), 3);
    ASSERT_EQ(device.uploads.size(), 2u); // not a power of two: scaled and padded
    // Pixel (2, 1) of the image, alpha first.
    const std::uint8_t* padded = device.uploads[1].data.data();
    EXPECT_EQ(PixelAt(padded, 4, 2, 1), std::vector<std::uint8_t>({202, 80, 40, 7}));
    // The last argument was true here, which gives up the CPU copy. The other tests pass false and
    // can read the pixels back.
    EXPECT_FALSE(texture.GetIsReadable());
    EXPECT_EQ(texture.GetRawImageData(), nullptr);
}

TEST_F(LoadImageIntoTexture, ATextureOfTheImagesSizeAndFormatIsNotReinitialised)
{
    Texture2D& texture = MakeTexture();
    ASSERT_TRUE(texture.InitTexture(4, 4, kTexFormatARGB32, Texture2D::kMipmapMask, 1));
    // The texture is uploaded first so that it is on the device before the load, and replacing it
    // would show in the list of deletions.
    texture.UploadTexture(false);
    const std::vector<std::uint8_t> png = EncodeRGBA(4, 4);
    ASSERT_TRUE(LoadMemoryBufferIntoTexture(texture, png.data(), png.size(), false, false));
    EXPECT_TRUE(texture.HasMipMap());
    EXPECT_TRUE(device.deleted.empty());
    // A 4 x 4 chain has the levels 4, 2 and 1. Byte 64, checked next, is the first one after the 4
    // x 4 level of four-byte pixels.
    EXPECT_EQ(device.uploads.back().mipCount, 3);
    // The mip levels were rebuilt from the decoded pixels.
    EXPECT_NE(texture.GetRawImageData()[16 * 4], 0);
}
