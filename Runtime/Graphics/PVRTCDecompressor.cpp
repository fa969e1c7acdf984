// Sections: blocks and their order; unpacking; the per-pixel decode.
#include "Runtime/Graphics/PVRTCDecompressor.h"

#include "Runtime/Graphics/TextureFormat.h"

namespace
{
// ---- Blocks and their order ------------------------------------------------------------------
struct Color4
{
    // Signed, because entries 1 and 3 of a group of four later hold differences between blocks.
    int c[4]; // red, green, blue, alpha
};

// Eight bytes of data: the pixel weights, then colour A in the low half of colors and colour B in
// the high half.
struct Block
{
    std::uint32_t modulation;
    std::uint32_t colors;
};

// Colour A (withModeBit: bit 0 of the 16-bit field is the block's mode flag)
// or colour B, as 5-bit colour and 4-bit alpha channels.
Color4 UnpackColor(std::uint32_t raw, bool isColorA)
{
    Color4 color;
    // The top bit marks an opaque colour with no stored alpha, which gets the full 15.
    if (raw & 0x8000)
    {
        color.c[0] = (raw >> 10) & 31;
        color.c[1] = (raw >> 5) & 31;
        if (isColorA)
        {
            // Only four blue bits are stored, as bit 0 is the mode flag. The top bit is repeated
            // at the bottom so that full blue, 30, becomes 31.
            const int b = raw & 0x1E;
            color.c[2] = b | (b >> 4);
        }
        else
            color.c[2] = raw & 31;
        color.c[3] = 15;
        return color;
    }
    // Four stored bits are moved up one place and widened the same way: 15 becomes 30, then 31.
    int r = (raw >> 7) & 0x1E;
    int g = (raw >> 3) & 0x1E;
    // Colour A stores three blue bits above its mode flag.
    int b = isColorA ? ((raw & 0xE) << 1) : ((raw << 1) & 0x1E);
    color.c[0] = r | (r >> 4);
    color.c[1] = g | (g >> 4);
    color.c[2] = isColorA ? (b | (b >> 3)) : (b | (b >> 4));
    // Three alpha bits with a zero below, so the most a translucent colour reaches is 14, which
    // decodes to 238 rather than 255.
    color.c[3] = (raw >> 11) & 0xE;
    return color;
}

// The logarithm rounded down, exact for the powers of two used here; values below 2 give 0.
int Log2(int value)
{
    int bits = 0;
    while ((1 << (bits + 1)) <= value)
        ++bits;
    return bits;
}

} // namespace

// Morton order with y in the even bits; the larger side's high bits go above.
int PVRTCBlockIndex(int blockX, int blockY, int blocksX, int blocksY)
{
    // Bits are interleaved only as far as the shorter side has them. In a grid of 8 x 4, block (5,
    // 2) gives 2 from x bit 0 and 4 from y bit 1, and the remaining x bit adds 16: index 22.
    const int smaller = blocksX < blocksY ? blocksX : blocksY;
    const int shared = Log2(smaller);
    int index = 0;
    for (int bit = 0; bit < shared; ++bit)
    {
        index |= ((blockY >> bit) & 1) << (2 * bit);
        index |= ((blockX >> bit) & 1) << (2 * bit + 1);
    }
    const int high = blocksY >= blocksX ? (blockY >> shared) : (blockX >> shared);
    return index | (high << (2 * shared));
}

namespace
{

bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

// ---- Unpacking ---------------------------------------------------------------------------------
const int kStandardWeights[4] = {0, 3, 5, 8};
// Weights are eighths of colour B. Here values 1 and 2 both mix half and half, but 2 also makes
// the pixel transparent.
const int kPunchThroughWeights[4] = {0, 4, 4, 8};

// The modulation of the 2 x 2 block neighbourhood: 8 rows by 2W columns.
struct Window
{
    // Wide enough for two blocks of 8 pixels; the 4-bit formats use only the first 8 columns.
    int value[8][16];
    int mode[8][16];
};

// Writes one block's values at its corner of the window. The mode is stored per pixel because
// neighbouring blocks may differ in it.
void UnpackModulation(const Block& block, bool twoBit, int column, int row, Window& window)
{
    const int mode = int(block.colors & 1);
    const std::uint32_t bits = block.modulation;
    if (!twoBit)
    {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                window.value[row + y][column + x] = int((bits >> (2 * (y * 4 + x))) & 3);
                window.mode[row + y][column + x] = mode;
            }
        return;
    }
    // With the mode set, 16 two-bit values cover 32 pixels in a checkerboard, taken in reading
    // order. The pixels between stay 0 here and get their weight from their neighbours during the
    // decode. With the mode clear, each pixel has one bit, meaning all A or all B.
    int next = 0;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
        {
            int value = 0;
            if (mode == 0)
                value = ((bits >> (y * 8 + x)) & 1) != 0 ? 3 : 0;
            else if (((x + y) & 1) == 0)
                value = int((bits >> (2 * next++)) & 3);
            window.value[row + y][column + x] = value;
            window.mode[row + y][column + x] = mode;
        }
}

// Assembles both words from single bytes, lowest first, so neither the alignment of source nor the
// machine's byte order matters.
Block ReadBlock(const std::uint8_t* source, int index)
{
    const std::uint8_t* at = source + std::int64_t(index) * 8;
    const auto word = [](const std::uint8_t* p) {
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    };
    return Block{word(at), word(at + 4)};
}
} // namespace

// ---- The per-pixel decode -----------------------------------------------------------------------
bool DecompressPVRTC(std::int32_t format, int width, int height, const std::uint8_t* source, std::int64_t sourceSize,
                     int, int, std::uint8_t* destination)
{
    if (format < kTexFormatPVRTC_RGB2 || format > kTexFormatPVRTC_RGBA4 || source == nullptr ||
        destination == nullptr || !IsPowerOfTwo(width) || !IsPowerOfTwo(height))
        return false;
    const bool twoBit = format == kTexFormatPVRTC_RGB2 || format == kTexFormatPVRTC_RGBA2;
    const int blockWidth = twoBit ? 8 : 4;
    // The grid has at least 2 x 2 blocks, so even a 4 x 4 image needs 32 bytes.
    const int blocksX = width / blockWidth > 2 ? width / blockWidth : 2;
    const int blocksY = height / 4 > 2 ? height / 4 : 2;
    // Every block of the grid is read (the window wraps), so short data is refused whole.
    if (sourceSize < std::int64_t(blocksX) * blocksY * 8)
        return false;

    Window window;
    Color4 colorA[4], colorB[4]; // P, Q - P, R, S - R once unpacked
    // No block has index -1, so the first pixel always loads the window.
    int previous[4] = {-1, -1, -1, -1};
    for (int y = 0; y < height; ++y)
    {
        std::uint8_t* out = destination + std::int64_t(y) * width * 4;
        for (int x = 0; x < width; ++x, out += 4)
        {
            // Block colours sit at block centres, so a pixel blends the four blocks whose centres
            // surround it. Shifting by half a block finds the upper left one, and the mask wraps
            // at the edges: with width 8 and 4-pixel blocks, x = 0 becomes 6, block 1, whose right
            // neighbour is block 0.
            const int bx = ((x - blockWidth / 2) & (width - 1)) / blockWidth;
            const int by = ((y - 2) & (height - 1)) / 4;
            const int bx1 = (bx + 1) & (blocksX - 1);
            const int by1 = (by + 1) & (blocksY - 1);
            const int indices[4] = {PVRTCBlockIndex(bx, by, blocksX, blocksY), PVRTCBlockIndex(bx1, by, blocksX, blocksY),
                                    PVRTCBlockIndex(bx, by1, blocksX, blocksY), PVRTCBlockIndex(bx1, by1, blocksX, blocksY)};
            if (indices[0] != previous[0] || indices[1] != previous[1] || indices[2] != previous[2] ||
                indices[3] != previous[3])
            {
                // Slots 0 to 3 are upper left, upper right, lower left and lower right; bit 0 of i
                // picks the column and bit 1 the row.
                for (int i = 0; i < 4; ++i)
                {
                    const Block block = ReadBlock(source, indices[i]);
                    colorA[i] = UnpackColor(block.colors & 0xFFFF, true);
                    colorB[i] = UnpackColor(block.colors >> 16, false);
                    UnpackModulation(block, twoBit, (i & 1) * blockWidth, (i >> 1) * 4, window);
                    previous[i] = indices[i];
                }
                // Turns the right-hand colours into steps from the left-hand ones. This must
                // follow a fresh unpacking of all four, or the subtraction would be applied twice.
                for (int k = 0; k < 4; ++k)
                {
                    colorA[1].c[k] -= colorA[0].c[k];
                    colorB[1].c[k] -= colorB[0].c[k];
                    colorA[3].c[k] -= colorA[2].c[k];
                    colorB[3].c[k] -= colorB[2].c[k];
                }
            }

            // The pixel's place in the window, always in its middle: wy runs 4, 5, 2, 3 for y = 0
            // to 3. Since wy stays in 2 to 5 and wx half a block from either side, the neighbour
            // reads below never leave the arrays.
            const int wy = (y & 3) | ((~y & 2) << 1);
            const int wx = (x & (blockWidth - 1)) | ((~x & (blockWidth / 2)) << 1);
            const int u = wx - blockWidth / 2;
            const int v = wy - 2;
            int a[4], b[4];
            const auto interpolate = [&](const Color4* colors, int* result) {
                for (int k = 0; k < 4; ++k)
                {
                    // Blends across, then down, leaving the result scaled by blockWidth * 4. The
                    // shifts and the repeated top bits bring it to 8 bits: with 4-pixel blocks, 31
                    // becomes 496, then 248, then 255; alpha 15 becomes 240, then 255.
                    const int t1 = colors[0].c[k] * blockWidth + u * colors[1].c[k];
                    const int t2 = colors[2].c[k] * blockWidth + u * colors[3].c[k];
                    int c = t1 * 4 + v * (t2 - t1);
                    c = k < 3 ? (c >> (twoBit ? 2 : 1)) : (c >> (twoBit ? 1 : 0));
                    result[k] = k < 3 ? c + (c >> 5) : c + (c >> 4);
                }
            };
            interpolate(colorA, a);
            interpolate(colorB, b);

            const int value = window.value[wy][wx];
            const int mode = window.mode[wy][wx];
            // In the 2-bit formats, pixels without a stored value average the weights of their
            // four neighbours, rounded: 8, 8, 3 and 0 give 21 / 4 = 5. Block offsets in the window
            // are even, so wx + wy has the same parity as in UnpackModulation.
            int weight;
            bool transparent = false;
            if (!twoBit)
            {
                weight = mode != 0 ? kPunchThroughWeights[value] : kStandardWeights[value];
                transparent = mode != 0 && value == 2;
            }
            else if (mode == 0 || ((wx + wy) & 1) == 0)
                weight = kStandardWeights[value];
            else
                weight = (kStandardWeights[window.value[wy - 1][wx]] + kStandardWeights[window.value[wy + 1][wx]] +
                          kStandardWeights[window.value[wy][wx - 1]] + kStandardWeights[window.value[wy][wx + 1]] +
                          2) /
                         4;
            // Weight 0 gives colour A and 8 gives colour B; weight 3 between 0 and 255 gives 765
            // >> 3 = 95.
            for (int k = 0; k < 4; ++k)
                out[k] = std::uint8_t(((b[k] - a[k]) * weight + a[k] * 8) >> 3);
            if (transparent)
                out[3] = 0;
        }
    }
    return true;
}

bool DecompressNativeTextureFormat(std::int32_t format, int width, int height, int, const std::uint8_t* source,
                                   std::int64_t sourceSize, int destinationWidth, int destinationHeight,
                                   std::uint8_t* destination)
{
    // Decoding starts at source itself, so source, width and height must already describe the
    // wanted level.
    return DecompressPVRTC(format, width, height, source, sourceSize, destinationWidth, destinationHeight, destination);
}
