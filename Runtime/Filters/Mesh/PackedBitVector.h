#pragma once
// Bit packing of floats (quantised between a start and a range) and of
// unsigned integers. Item i of a vector with bit size b occupies stream bits
// i*b .. i*b+b-1, lowest bit first; stream bit k is bit k%8 of byte k/8.

#include <cstddef>
#include <cstdint>

#include "Runtime/Filters/Mesh/CompressedMesh.h"

namespace PackedBitVector
{
// Packs chunkCount chunks of itemsPerChunk consecutive floats, chunk c
// starting chunkStride bytes after chunk c-1. With adjustBitSize the bit size
// grows by ceil(log2(range)) (kept within 1..31, as is any bit size).
void PackFloats(PackedBitVectorFloat& vector, const float* values, int itemsPerChunk, int chunkStride,
                int chunkCount, int bitSize, bool adjustBitSize);
// The reverse from item firstItem on; chunkCount -1 unpacks every chunk.
void UnpackFloats(const PackedBitVectorFloat& vector, float* out, int itemsPerChunk, int chunkStride,
                  int firstItem = 0, int chunkCount = -1);
void PackInts(PackedBitVectorInt& vector, const std::uint32_t* values, std::size_t count);
void PackInts16(PackedBitVectorInt& vector, const std::uint16_t* values, std::size_t count);
// Unpack all m_NumItems items.
void UnpackInts(const PackedBitVectorInt& vector, std::uint32_t* out);
void UnpackInts16(const PackedBitVectorInt& vector, std::uint16_t* out);

// A stored vector can be unpacked: a bit size of at most 32 and bytes for every item.
bool IsSound(std::uint32_t numItems, std::size_t dataSize, int bitSize);
template <class Vector>
bool IsSound(const Vector& vector)
{
    return IsSound(vector.m_NumItems, vector.m_Data.size(), vector.m_BitSize);
}

// The number of bits an unsigned value needs (0 for 0).
int BitLength(std::uint32_t value);
// Low-level item access on a byte stream.
void WriteBits(std::uint8_t* data, std::uint64_t bitPosition, std::uint32_t value, int bits);
std::uint32_t ReadBits(const std::uint8_t* data, std::uint64_t bitPosition, int bits);
} // namespace PackedBitVector
