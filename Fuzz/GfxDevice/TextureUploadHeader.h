#pragma once
// The first bytes of a texture-upload fuzz input, then the texture data.

#include <cstdint>

struct TextureUploadHeader
{
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t format;
    std::uint8_t mipCount;
    std::uint8_t skipMipLevels;
    // Bit 0 S3TC, 1 ETC1, 2 PVRTC, 3 BGRA 8888: the extensions the GL offers;
    // bits 4 to 7 a small maximum texture size (64 << value) when not 0.
    std::uint8_t capabilities;
    // The read-back rectangle and the image it lands in (format 1 to 8).
    std::uint8_t readX, readY, readWidth, readHeight;
    std::uint8_t imageWidth, imageHeight, imageFormat, destination;
};
