#pragma once
// Textures made from generator functions instead of files: the makers (a 2D
// texture of 8-bit or 16-bit pixels, a volume, a cube map whose texels are
// given their direction) and the pixel generators of the built-in textures.
// Every made texture carries hide flags 13. Main thread only.
//
// Sections: the makers; the generators.

#include <cstdint>

class Cubemap;
class Texture2D;
class Texture3D;

// ---- The makers ---------------------------------------------------------------------------
using TexturePixelGenerator = void (*)(Texture2D* texture, std::uint8_t* pixel, int x, int y, int width, int height);
using TexturePixelGenerator16 = void (*)(Texture2D* texture, std::uint16_t* pixel, int x, int y, int width,
                                         int height);
using VolumePixelGenerator = void (*)(std::uint8_t* pixel, int x, int y, int z, int width, int height, int depth);
using CubeTexelGenerator = void (*)(std::uint8_t* texel, float x, float y, float z);

// Anisotropy 0, every pixel generated row by row from row 0, then uploaded
// (mip maps rebuilt first when asked for). Null when the texture cannot be made.
Texture2D* CreateGeneratedTexture(int width, int height, int format, TexturePixelGenerator generator, bool mipMaps);
Texture2D* CreateGeneratedTexture16(int width, int height, int format, TexturePixelGenerator16 generator,
                                    bool mipMaps);
Texture3D* CreateGeneratedTexture3D(int width, int height, int depth, int format, VolumePixelGenerator generator);
// Faces +X, -X, +Y, -Y, +Z, -Z; clamped.
Cubemap* CreateGeneratedCubemap(int size, int format, CubeTexelGenerator generator);

// ---- The generators ---------------------------------------------------------------------------
// The random rotations' generator state (xorshift128), as at program start;
// the rotation texture advances it once per pixel.
void ResetBuiltinRandomState();
void GenerateRandomRotation(Texture2D*, std::uint8_t* pixel, int x, int y, int width, int height);
// (x, x, x, x).
void GenerateGreyRamp(Texture2D*, std::uint8_t* pixel, int x, int y, int width, int height);
// One byte: 255 in the centre falling to 0 at distance 1 from it.
void GenerateHaloFalloff(Texture2D*, std::uint8_t* pixel, int x, int y, int width, int height);
// The light attenuation over d = x / width, as one byte or one 16-bit value.
void GenerateAttenuation8(Texture2D*, std::uint8_t* pixel, int x, int y, int width, int height);
void GenerateAttenuation16(Texture2D*, std::uint16_t* pixel, int x, int y, int width, int height);
// 1 / (1 + 25 d), fading linearly to 0 from d = 0.64 to 1; 0 beyond.
float CalculateLightAttenuation(float distanceSquared);
// The 4 x 4 x 16 Alpha8 dither mask: slice k has k set pixels for k up to 7, 9 to 16 for slices 8 to 15.
void FillDitherMask(std::uint8_t* slices);
