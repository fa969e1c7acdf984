/*
 * Encodes each 4 x 4 block on its own: one pass finds its darkest and brightest pixels, a second
 * gives each pixel a two-bit index of the blend nearest to it in luminance. A block takes eight
 * bytes, the modulation word first and the two packed colours after it. PVRTCBlockIndex decides
 * where the block goes in the output, so blocks are not stored in the row order in which they are
 * visited.
 */
#include "DataTools/PVRTCEncoder/PVRTCEncoder.h"

#include "Runtime/Graphics/PVRTCDecompressor.h"

namespace
{
const int kBlendWeights[4] = {0, 3, 5, 8}; // eighths of the way from colour A to colour B

// A power of two has a single bit set, which the mask clears: 8 & 7 is 0, but 12 & 11 is 8.
bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// The weights add up to 8 and the sum is not divided, so white gives 2040; only comparisons and
// ratios of these values matter.
int Luminance(const std::uint8_t* pixel) { return pixel[0] * 2 + pixel[1] * 5 + pixel[2]; }

// Opaque colour A: 5-5-4 bits above the mode flag (0: standard modulation).
std::uint32_t PackColorA(const std::uint8_t* pixel)
{
    return 0x8000u | std::uint32_t(pixel[0] >> 3) << 10 | std::uint32_t(pixel[1] >> 3) << 5 |
           std::uint32_t(pixel[2] >> 4) << 1;
}

// Opaque colour B: 5-5-5 bits.
std::uint32_t PackColorB(const std::uint8_t* pixel)
{
    return 0x8000u | std::uint32_t(pixel[0] >> 3) << 10 | std::uint32_t(pixel[1] >> 3) << 5 |
           std::uint32_t(pixel[2] >> 3);
}

// Writes the lowest byte first, whatever the byte order of the machine.
void PutWord(std::uint8_t* at, std::uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(word >> (8 * i));
}
} // namespace

std::vector<std::uint8_t> EncodePVRTCRGB4(const std::uint8_t* rgba, int width, int height)
{
    if (rgba == nullptr || !IsPowerOfTwo(width) || !IsPowerOfTwo(height) || width < 8 || height < 8)
        return {};
    const int blocksX = width / 4;
    const int blocksY = height / 4;
    std::vector<std::uint8_t> data(std::size_t(blocksX) * blocksY * 8);
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx)
        {
            const std::uint8_t* darkest = nullptr;
            const std::uint8_t* brightest = nullptr;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    const std::uint8_t* pixel = rgba + (std::size_t(by * 4 + y) * width + bx * 4 + x) * 4;
                    // The strict comparisons keep the first of equal pixels, so in a block of one
                    // luminance both pointers stay on its first pixel.
                    if (darkest == nullptr || Luminance(pixel) < Luminance(darkest))
                        darkest = pixel;
                    if (brightest == nullptr || Luminance(pixel) > Luminance(brightest))
                        brightest = pixel;
                }
            const int low = Luminance(darkest);
            const int range = Luminance(brightest) - low;
            std::uint32_t modulation = 0;
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                {
                    const std::uint8_t* pixel = rgba + (std::size_t(by * 4 + y) * width + bx * 4 + x) * 4;
                    // The blend whose weight lies nearest the pixel's place between the two.
                    int best = 0;
                    for (int i = 1; i < 4; ++i)
                    {
                        // Scaled by eight to match the weights without division. With low 100,
                        // range 80 and a pixel of 150, the offset is 400 and the weighted ranges
                        // are 0, 240, 400 and 640, so index 2 wins. With a range of 0 all
                        // distances are equal and the index stays 0.
                        const int offset = (Luminance(pixel) - low) * 8;
                        const int distance = offset - kBlendWeights[i] * range;
                        const int bestDistance = offset - kBlendWeights[best] * range;
                        if ((distance < 0 ? -distance : distance) < (bestDistance < 0 ? -bestDistance : bestDistance))
                            best = i;
                    }
                    // Two bits per pixel, row by row from the lowest bit: x 1, y 2 lands in bits
                    // 18 and 19.
                    modulation |= std::uint32_t(best) << (2 * (y * 4 + x));
                }
            std::uint8_t* block = data.data() + std::size_t(PVRTCBlockIndex(bx, by, blocksX, blocksY)) * 8;
            PutWord(block, modulation);
            PutWord(block + 4, PackColorA(darkest) | PackColorB(brightest) << 16);
        }
    return data;
}
