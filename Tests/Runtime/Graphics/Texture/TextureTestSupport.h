#pragma once
// The texture tests' shared parts: a device that keeps a copy of every 2D
// upload and records the sampler settings it is sent, and a fixture that
// installs it and makes registered textures.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

struct RecordedUpload
{
    TextureID texture;
    int width, height, format, mipCount, dataSize;
    std::uint32_t flags;
    int skipMipLevels;
    const std::uint8_t* source;
    std::vector<std::uint8_t> data;
};

struct RecordedParams
{
    TextureID texture;
    int filter, wrap, aniso;
    bool hasMipMap;
};

class UploadRecordingDevice : public NullGfxDevice
{
public:
    void UploadTexture2D(TextureID texture, TextureDimension dimension, const std::uint8_t* srcData, int srcSize,
                         int width, int height, int format, int mipCount, std::uint32_t uploadFlags,
                         int skipMipLevels) override;
    void SetTextureParams(TextureID texture, TextureDimension dim, TextureFilterMode filter, TextureWrapMode wrap,
                          int anisoLevel, bool hasMipMap) override;
    void DeleteTexture(TextureID texture) override { deleted.push_back(texture); }

    std::vector<RecordedUpload> uploads;
    std::vector<RecordedParams> params;
    std::vector<TextureID> deleted;
};

class TextureFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    // A registered texture, reset, named.
    Texture2D& MakeTexture(const char* name = "texture");
    // A texture of width x height RGBA 32 whose pixel (x, y) is (x, y, x + y, 255).
    Texture2D& MakeGradientTexture(int width, int height, bool mipMap = false);

    UploadRecordingDevice device;
    std::vector<Texture2D*> made;
};

std::vector<std::uint8_t> PixelAt(const std::uint8_t* data, int width, int x, int y, int bytesPerPixel = 4);
