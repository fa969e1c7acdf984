#pragma once
// The software decoder of the PVRTC formats (2 and 4 bits per pixel, with or
// without alpha): the texture code and the graphics devices call it when the
// GPU cannot sample PVRTC. It is the only block decoder; every other format
// is refused.

#include <cstdint>

// Decodes width x height pixels of PVRTC data (texture formats 30 to 33) into
// RGBA 32 rows of width x 4 bytes, the first row of the data first; true.
// sourceSize is the number of bytes source holds; the destination size is
// the caller's allocation and not read. Any other format, a size that is not
// a power of two, no data or fewer source bytes than the block grid needs:
// false, and nothing is written.
bool DecompressPVRTC(std::int32_t format, int width, int height, const std::uint8_t* source, std::int64_t sourceSize,
                     int destinationWidth, int destinationHeight, std::uint8_t* destination);

// The form the texture classes call; the mip level is not used.
bool DecompressNativeTextureFormat(std::int32_t format, int width, int height, int mipLevel,
                                   const std::uint8_t* source, std::int64_t sourceSize, int destinationWidth,
                                   int destinationHeight, std::uint8_t* destination);

// Where block (blockX, blockY) of a grid of blocksX x blocksY blocks (both
// powers of two) lies in PVRTC data, in blocks: Morton order, y in the even bits.
int PVRTCBlockIndex(int blockX, int blockY, int blocksX, int blocksY);
