// Seeds of the Texture2D read fuzzer: stored textures of several formats,
// sizes and mip settings, written at run time (each after its mode byte).
#include <cstdio>
#include <string>

#include "Fuzz/Graphics/TextureFuzzSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Fuzz/FuzzSeedFile.h"

// Each table row becomes a texture filled with a byte pattern, which is serialized and saved
// behind one mode byte. The object model must be started before the first texture is created, and
// any failed step ends the run with 1.
int main(int argc, char** argv)
{
    if (argc < 2)
        return 1;
    StartTextureObjectModel();
    const struct
    {
        int width, height, format;
        bool mipMap;
    } seeds[] = {
        {4, 4, kTexFormatRGBA32, true},      {5, 3, kTexFormatRGB24, false}, {8, 8, kTexFormatPVRTC_RGB4, true},
        {16, 8, kTexFormatPVRTC_RGBA2, false}, {6, 10, kTexFormatAlpha8, true}, {8, 4, kTexFormatDXT5, false},
    };
    int index = 0;
    for (const auto& seed : seeds)
    {
        Texture2D& texture = NewTexture();
        if (!texture.InitTexture(seed.width, seed.height, seed.format, seed.mipMap ? Texture2D::kMipmapMask : 0u, 1))
            return 1;
        for (int i = 0; i < texture.GetCompleteImageSize(); ++i)
            texture.GetRawImageData()[i] = std::uint8_t(i * 29 + index);
        ByteVector bytes;
        if (!WriteObjectToVector(texture, bytes))
            return 1;
        const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(index++);
        // The index has already been incremented, so the mode bytes run 5, 10, 15 up to 30. In the
        // fuzzer, 5 is odd and makes the texture non-readable, and its upper bits give an
        // extraction side of 3.
        if (!WriteSeedFile(path, {std::uint8_t(index * 5)}, bytes.data(), bytes.size()))
            return 1;
        DestroyEngineObject(&texture);
    }
    return 0;
}
