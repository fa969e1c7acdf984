#pragma once
// Stable sorting of 32-bit signed keys by ranks: four counting passes, least
// significant byte first. The ranks stay between calls and are where the next
// call starts, so sorting by several keys one after another orders by the
// last key, then the earlier ones.

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

class RadixSorter
{
public:
    explicit RadixSorter(int label = kMemGeometryTemp) : m_Ranks(label), m_Scratch(label) {}

    // Keys in any order; negative keys sort first.
    RadixSorter& Sort(const std::int32_t* keys, std::uint32_t count);
    RadixSorter& Sort(const std::uint32_t* keys, std::uint32_t count)
    {
        return Sort(reinterpret_cast<const std::int32_t*>(keys), count);
    }
    // The indices of the keys in sorted order.
    const std::uint32_t* GetRanks() const { return m_Ranks.data(); }

private:
    dynamic_array<std::uint32_t> m_Ranks;
    dynamic_array<std::uint32_t> m_Scratch;
};
