// Encoded images reach textures from scripts and asset files: any bytes
// loaded into a Texture2D through LoadMemoryBufferIntoTexture must end in the
// decoded image or the error picture, uploaded, never a write past the
// texture's pixels or a leak. Seeded by the image decoding fuzzer's seeds.
#include <cstdint>
#include <cstdio>

#include "Fuzz/Graphics/TextureFuzzSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture/LoadImageIntoTexture.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
NullGfxDevice* gDevice;

// Records the size an image declares and refuses it, so the decode stops at
// its header.
class DeclaredSize : public ImageDecodeTarget
{
public:
    ImageReference PrepareDecodedImage(int width, int height, std::int32_t) override
    {
        pixels = std::int64_t(width) * height;
        return ImageReference();
    }
    std::int64_t pixels = 0;
};

// A valid image of many megapixels is decoded, scaled to the device's
// largest texture and mip-mapped for seconds under the sanitizers: such
// inputs would only stop the run at its time-out. The decoders themselves
// see them in the image decoding fuzzer.
const std::int64_t kLargestFuzzedImage = 1 << 20;

bool DeclaresALargeImage(const std::uint8_t* data, std::size_t size)
{
    DeclaredSize jpeg, png;
    DecodeJPEGImage(data, size, jpeg);
    DecodePNGImage(data, size, png);
    return jpeg.pixels > kLargestFuzzedImage || png.pixels > kLargestFuzzedImage;
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsoleStream(std::fopen("/dev/null", "w"));
    SetLogMainThreadToCurrent();
    StartTextureObjectModel();
    gDevice = new NullGfxDevice();
    SetGfxDevice(gDevice);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (DeclaresALargeImage(data, size))
        return 0;
    Texture2D& texture = NewTexture();
    // Odd first bytes start from a texture that has pixels and mip maps already.
    if (size > 0 && (data[0] & 1) != 0)
        texture.InitTexture(5, 3, kTexFormatARGB32, Texture2D::kMipmapMask, 1);
    if (!LoadMemoryBufferIntoTexture(texture, data, size, false, size > 1 && (data[1] & 1) != 0))
        __builtin_trap();
    DestroyEngineObject(&texture);
    return 0;
}
