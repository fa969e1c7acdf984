/*
 * Creates textures by calling a generator for every pixel, and holds the generators for the
 * built-in set. Each maker creates the object, allocates its pixels, fills them in memory order
 * with x running fastest, and uploads the result; if allocation fails, it destroys the object and
 * returns null. Most generators depend on position alone, but GenerateRandomRotation draws from
 * the shared gRandom, so its pixels depend on the call order and on every draw since
 * ResetBuiltinRandomState.
 */
#include "Runtime/Graphics/Texture/GeneratedTextures.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Graphics/Texture/Texture3D.h"

// ---- The makers ---------------------------------------------------------------------------
namespace
{
const int kGeneratedHideFlags = 13;

// T must be the class that classID stands for, because the final cast is unchecked.
template <class T>
T* NewRegisteredTexture(int classID)
{
    Object* object = CreateObjectFromClassID(classID, 0, kMemTexture, kCreateAndRegister);
    if (object == nullptr)
        return nullptr;
    object->Reset();
    object->SetHideFlags(kGeneratedHideFlags);
    return static_cast<T*>(object);
}

template <class Pixel, class Generator>
Texture2D* MakeGenerated(int width, int height, int format, Generator generator, bool mipMaps)
{
    Texture2D* texture = NewRegisteredTexture<Texture2D>(kTexture2DClassID);
    if (texture == nullptr)
        return nullptr;
    if (!texture->InitTexture(width, height, format, mipMaps ? Texture2D::kMipmapMask : 0u, 1))
    {
        // The object is already registered, so dropping the pointer alone would leave it behind.
        DestroyEngineObject(texture);
        return nullptr;
    }
    texture->GetSettings().m_Aniso = 0;
    Pixel* pixel = reinterpret_cast<Pixel*>(texture->GetRawImageData());
    // Counted in Pixel units, not bytes: RGBA 32 through bytes steps by 4 / 1 = 4, Alpha16 through
    // 16-bit values by 2 / 2 = 1.
    const int step = GetBytesPerPixel(format) / int(sizeof(Pixel));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, pixel += step)
            generator(texture, pixel, x, y, width, height);
    // The loop has written the first level only, so a texture with mip maps needs the update that
    // deals with the smaller levels too.
    if (mipMaps)
        texture->UpdateImageData();
    else
        texture->UpdateImageDataDontTouchMipmap();
    return texture;
}
} // namespace

Texture2D* CreateGeneratedTexture(int width, int height, int format, TexturePixelGenerator generator, bool mipMaps)
{
    return MakeGenerated<std::uint8_t>(width, height, format, generator, mipMaps);
}

Texture2D* CreateGeneratedTexture16(int width, int height, int format, TexturePixelGenerator16 generator,
                                    bool mipMaps)
{
    // With a one-byte format the step would be 1 / 2 = 0, and every pixel would land on the first
    // one.
    if (GetBytesPerPixel(format) != 2)
        return nullptr;
    return MakeGenerated<std::uint16_t>(width, height, format, generator, mipMaps);
}

Texture3D* CreateGeneratedTexture3D(int width, int height, int depth, int format, VolumePixelGenerator generator)
{
    // Not a registered class: made and given its run-time ID here.
    Texture3D* texture = NewObjectWithLabel<Texture3D>(kMemTexture, OVANA_SOURCE_FILE, __LINE__, kMemTexture,
                                                       kCreateAndRegister);
    AllocateAndAssignInstanceID(texture);
    texture->Reset();
    texture->FinishLoad(4);
    texture->SetHideFlags(kGeneratedHideFlags);
    if (!texture->InitTexture(width, height, depth, format, false))
    {
        DestroyEngineObject(texture);
        return nullptr;
    }
    std::uint8_t* pixel = texture->GetRawImageData();
    const int bytes = GetBytesPerPixel(format);
    // Voxels are packed by x, then y, then z: in a 4 x 4 x 16 volume, voxel (1, 2, 3) is number (3
    // * 4 + 2) * 4 + 1 = 57.
    for (int z = 0; z < depth; ++z)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x, pixel += bytes)
                generator(pixel, x, y, z, width, height, depth);
    texture->UpdateImageData(false);
    return texture;
}

Cubemap* CreateGeneratedCubemap(int size, int format, CubeTexelGenerator generator)
{
    Cubemap* cube = NewRegisteredTexture<Cubemap>(kCubemapClassID);
    if (cube == nullptr)
        return nullptr;
    if (!cube->InitTexture(size, size, format, 0, Cubemap::kFaceCount))
    {
        DestroyEngineObject(cube);
        return nullptr;
    }
    const int bytes = GetBytesPerPixel(format);
    for (int face = 0; face < Cubemap::kFaceCount; ++face)
    {
        std::uint8_t* texel = cube->GetRawImageData() + std::int64_t(face) * cube->GetCompleteImageSize();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x, texel += bytes)
            {
                // Coordinates are taken at the texel's lower edge, not its centre: size 4 gives
                // -1, -0.5, 0 and 0.5. The table lists the faces as +X, -X, +Y, -Y, +Z, -Z, and
                // its directions are not normalised.
                const float u = 2.0f * float(x) / float(size) - 1.0f;
                const float v = 2.0f * float(y) / float(size) - 1.0f;
                const float directions[Cubemap::kFaceCount][3] = {{1.0f, -v, -u}, {-1.0f, -v, u}, {u, 1.0f, v},
                                                                  {u, -1.0f, -v}, {u, -v, 1.0f},  {-u, -v, -1.0f}};
                generator(texel, directions[face][0], directions[face][1], directions[face][2]);
            }
    }
    cube->UpdateImageDataDontTouchMipmap();
    cube->GetSettings().m_WrapMode = 1;
    cube->ApplySettings();
    return cube;
}

// ---- The generators ---------------------------------------------------------------------------
namespace
{
// State of a xorshift generator. The four words must not all be zero, or every later draw would be
// zero as well.
struct RandomState
{
    std::uint32_t q[4];
};
const RandomState kInitialRandomState = {{0u, 1u, 1812433254u, 1900727103u}};
RandomState gRandom = kInitialRandomState;

// Shifts the words down by one and mixes the oldest into the newest. From the initial state t is
// 0, so the first draw is 1900727103 ^ 3625 = 1900725526.
std::uint32_t NextRandom()
{
    const std::uint32_t t = gRandom.q[0] ^ (gRandom.q[0] << 11);
    gRandom.q[0] = gRandom.q[1];
    gRandom.q[1] = gRandom.q[2];
    gRandom.q[2] = gRandom.q[3];
    gRandom.q[3] = gRandom.q[3] ^ (gRandom.q[3] >> 19) ^ t ^ (t >> 8);
    return gRandom.q[3];
}

std::uint8_t UnitToByte(float value)
{
    const float clamped = std::min(std::max(value, 0.0f), 1.0f);
    return std::uint8_t(clamped * 255.0f + 0.5f);
}
} // namespace

void ResetBuiltinRandomState() { gRandom = kInitialRandomState; }

void GenerateRandomRotation(Texture2D*, std::uint8_t* pixel, int, int, int, int)
{
    const std::uint32_t r = NextRandom();
    // The low 23 bits are scaled to 0 to 1 and then to a full turn. The pixel holds the rotation
    // matrix cos, -sin, sin, cos, moved from -1..1 to bytes, so angle 0 gives 255, 128, 128, 255.
    const float angle = float(r & 0x7FFFFFu) * 1.1920930376e-7f * 6.2831855f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    pixel[0] = UnitToByte(0.5f * c + 0.5f);
    pixel[1] = UnitToByte(0.5f - 0.5f * s);
    pixel[2] = UnitToByte(0.5f * s + 0.5f);
    pixel[3] = pixel[0];
}

void GenerateGreyRamp(Texture2D*, std::uint8_t* pixel, int x, int, int, int)
{
    pixel[0] = pixel[1] = pixel[2] = pixel[3] = std::uint8_t(x);
}

void GenerateHaloFalloff(Texture2D*, std::uint8_t* pixel, int x, int y, int width, int height)
{
    // Both sizes must be at least 2, or the halves used as divisors are 0. In a 64 x 64 image the
    // centre (32, 32) gets 255 and (48, 32) gets 0.75 * 255, stored as 191. Capping the squared
    // distance at 1 keeps the corners from going negative.
    const int halfWidth = width / 2;
    const int halfHeight = height / 2;
    const float dx = float(x - halfWidth) / float(halfWidth);
    const float dy = float(y - halfHeight) / float(halfHeight);
    const float value = (1.0f - std::min(1.0f, dx * dx + dy * dy)) * 255.0f;
    pixel[0] = std::uint8_t(value + 0.5f);
}

// Takes the squared distance as a fraction of the squared range. The curve alone would still be 1
// / 26 at the edge, so from 0.64 (80% of the range) a linear factor brings it to 0: at 0.82 the
// value is 1 / 21.5 times about 0.5, or 0.023.
float CalculateLightAttenuation(float distanceSquared)
{
    const float fadeStart = 0.64000005f;
    const float attenuation = 1.0f / (1.0f + 25.0f * distanceSquared);
    if (distanceSquared < fadeStart)
        return attenuation;
    if (distanceSquared > 1.0f)
        return 0.0f;
    return attenuation * (1.0f - (distanceSquared - fadeStart) / 0.35999995f);
}

void GenerateAttenuation8(Texture2D*, std::uint8_t* pixel, int x, int, int width, int)
{
    // Columns are spaced by squared distance, so a lookup needs no square root. Column 512 of 1024
    // is 0.5: 1 / 13.5 * 255 rounds to 19.
    pixel[0] = std::uint8_t(CalculateLightAttenuation(float(x) / float(width)) * 255.0f + 0.5f);
}

void GenerateAttenuation16(Texture2D*, std::uint16_t* pixel, int x, int, int width, int)
{
    pixel[0] = std::uint16_t(CalculateLightAttenuation(float(x) / float(width)) * 65535.0f + 0.5f);
}

void FillDitherMask(std::uint8_t* slices)
{
    // Values 0 to 7 occur once each, and 9 marks pixels that stay clear throughout the lower half.
    // Slice k thus has k pixels set, and slice 15 - k is its exact inverse with 16 - k set: slice
    // 7 has 7, slice 8 has 9, and slice 15 is full. The buffer must hold 256 bytes.
    static const int kThresholds[16] = {0, 9, 3, 9, 9, 4, 9, 7, 2, 9, 1, 9, 9, 6, 9, 5};
    for (int k = 0; k < 8; ++k)
        for (int i = 0; i < 16; ++i)
        {
            const bool set = kThresholds[i] < k;
            slices[k * 16 + i] = set ? 255 : 0;
            slices[(15 - k) * 16 + i] = set ? 0 : 255;
        }
}
