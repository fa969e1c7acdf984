/*
 * Registers the engine classes the texture tests need, then gives each test textures to work on
 * and a device that records what it is sent. The device is installed before the test body runs,
 * and the fixture lists each texture it makes. Teardown destroys the listed textures while the
 * device is still installed, and only then removes it.
 */
#include "TextureTestSupport.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/LightmapSettings.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Tests/TestSupport/ObjectModelFixture.h"
#include "Tests/TestSupport/TestEnvironment.h"

namespace
{
void StartObjectModel()
{
    ClassEntryTable().Add(&RegisterClass_Texture2D).Add(&RegisterClass_RenderTexture).Add(&RegisterClass_Cubemap)
        .Add(&RegisterClass_LightmapSettings).RegisterAndInitialize();
}

const ::testing::Environment* const gEnvironment =
    AddTestEnvironment(EnvironmentStart::kOncePerProcess, &StartObjectModel);
} // namespace

void UploadRecordingDevice::UploadTexture2D(TextureID texture, TextureDimension, const std::uint8_t* srcData,
                                            int srcSize, int width, int height, int format, int mipCount,
                                            std::uint32_t uploadFlags, int skipMipLevels)
{
    // The values follow the field order of RecordedUpload, where the size comes after the mip
    // count, unlike in the parameters.
    RecordedUpload upload{texture, width, height, format, mipCount, srcSize, uploadFlags, skipMipLevels, srcData, {}};
    upload.data.assign(srcData, srcData + srcSize);
    uploads.push_back(std::move(upload));
}

void UploadRecordingDevice::SetTextureParams(TextureID texture, TextureDimension, TextureFilterMode filter,
                                             TextureWrapMode wrap, int anisoLevel, bool hasMipMap)
{
    params.push_back({texture, int(filter), int(wrap), anisoLevel, hasMipMap});
}

void TextureFixture::SetUp() { SetGfxDevice(&device); }

void TextureFixture::TearDown()
{
    // A test that destroys a texture itself must first take it out of made, or it would be
    // destroyed again here.
    for (Texture2D* texture : made)
        DestroyEngineObject(texture);
    made.clear();
    SetGfxDevice(nullptr);
}

Texture2D& TextureFixture::MakeTexture(const char* name)
{
    Object* object = CreateObjectFromClassID(kTexture2DClassID, 0, kMemBaseObject, kCreateAndRegister);
    object->Reset();
    object->SetName(name);
    made.push_back(static_cast<Texture2D*>(object));
    return *made.back();
}

Texture2D& TextureFixture::MakeGradientTexture(int width, int height, bool mipMap)
{
    Texture2D& texture = MakeTexture("gradient");
    // An ASSERT macro returns without a value, which does not compile in a function that returns a
    // reference.
    EXPECT_TRUE(texture.InitTexture(width, height, kTexFormatRGBA32, mipMap ? Texture2D::kMipmapMask : 0u, 1));
    std::uint8_t* pixel = texture.GetRawImageData();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, pixel += 4)
        {
            pixel[0] = std::uint8_t(x);
            pixel[1] = std::uint8_t(y);
            // The sum wraps above 255: pixel (200, 100) gets 300 - 256 = 44.
            pixel[2] = std::uint8_t(x + y);
            pixel[3] = 255;
        }
    return texture;
}

std::vector<std::uint8_t> PixelAt(const std::uint8_t* data, int width, int x, int y, int bytesPerPixel)
{
    // The offset is computed in 64 bits, so large images do not overflow an int. With width 4 and
    // four bytes per pixel, (1, 2) starts at (2 * 4 + 1) * 4 = 36. Nothing checks the range, so x
    // and y must lie inside the image.
    const std::uint8_t* pixel = data + (std::int64_t(y) * width + x) * bytesPerPixel;
    return std::vector<std::uint8_t>(pixel, pixel + bytesPerPixel);
}
