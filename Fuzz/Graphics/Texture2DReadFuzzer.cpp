// Stored textures come from data files: whatever the bytes, reading them as a
// Texture2D and loading it (the upload of its levels to a device that reads
// every byte of every level it is handed, scaled and padded copies of other
// than power-of-two sizes included), then extracting, reading and writing
// its pixels, must end in a message, never a crash or a read past the pixels.
#include <cstdint>
#include <cstdio>

#include "Fuzz/Graphics/TextureFuzzSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
volatile std::uint32_t gSink;

class ReadingDevice : public NullGfxDevice
{
public:
    void UploadTexture2D(TextureID, TextureDimension, const std::uint8_t* data, int, int width, int height,
                         int format, int mipCount, std::uint32_t, int) override
    {
        std::uint32_t sum = 0;
        const std::int64_t size = CalculateMipMapsSize(width, height, format, mipCount);
        for (std::int64_t i = 0; i < size; ++i)
            sum += data[i];
        gSink = sum;
    }
};

ReadingDevice* gDevice;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetConsoleStream(std::fopen("/dev/null", "w"));
    SetLogMainThreadToCurrent();
    StartTextureObjectModel();
    gDevice = new ReadingDevice();
    SetGfxDevice(gDevice);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first byte chooses what follows the read: non-readable, extraction size.
    const std::uint8_t mode = size > 0 ? data[0] : 0;
    ByteVector bytes;
    if (size > 1)
        bytes.assign(data + 1, data + size);
    Texture2D& texture = NewTexture();
    if (!bytes.empty())
        ReadObjectFromVector(texture, bytes);
    texture.CheckConsistency();
    // Large sizes make slow runs, not findings.
    if (std::int64_t(texture.GetGLWidth()) * texture.GetGLHeight() <= 512 * 512)
    {
        if (mode & 1)
            texture.SetIsReadable(false);
        texture.FinishLoad(0);
        const int side = 1 + ((mode >> 1) & 15);
        Image image(side, side + 3, kTexFormatRGBA32);
        texture.ExtractImage(image, 0);
        const ColorRGBAf color = texture.GetPixelBilinear(0, float(mode) / 7.0f, -1.5f);
        gSink = std::uint32_t(color.r * 255.0f);
        texture.SetPixel(0, int(mode) - 128, 3, color);
        texture.Apply(true, false);
    }
    DestroyEngineObject(&texture);
    return 0;
}
