// Encoded images reach textures from scripts and asset files: any bytes
// loaded into a Texture2D through LoadMemoryBufferIntoTexture must end in the
// decoded image or the error picture, uploaded, never a write past the
// texture's pixels or a leak. Seeded by the image decoding fuzzer's seeds.
#include <cstdint>
#include <cstdio>

#include "Fuzz/Graphics/TextureFuzzSupport.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture/LoadImageIntoTexture.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
NullGfxDevice* gDevice;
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
    Texture2D& texture = NewTexture();
    // Odd first bytes start from a texture that has pixels and mip maps already.
    if (size > 0 && (data[0] & 1) != 0)
        texture.InitTexture(5, 3, kTexFormatARGB32, Texture2D::kMipmapMask, 1);
    if (!LoadMemoryBufferIntoTexture(texture, data, size, false, size > 1 && (data[1] & 1) != 0))
        __builtin_trap();
    DestroyEngineObject(&texture);
    return 0;
}
