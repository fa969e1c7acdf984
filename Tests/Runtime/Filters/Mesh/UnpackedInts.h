#pragma once
// A packed vector of integers read back whole, for the tests of what packs them.

#include <cstdint>
#include <vector>

#include "Runtime/Filters/Mesh/PackedBitVector.h"

inline std::vector<std::uint32_t> Unpacked(const PackedBitVectorInt& vector)
{
    std::vector<std::uint32_t> out(vector.m_NumItems);
    PackedBitVector::UnpackInts(vector, out.data());
    return out;
}
