#pragma once
// Index buffers are bytes that need not be 2-byte aligned (a submesh starts
// at any stored byte offset), so indices are read with a copy.
#include <cstddef>
#include <cstdint>
#include <cstring>

inline std::uint16_t ReadIndex(const std::uint8_t* bytes, std::size_t index)
{
    std::uint16_t value;
    std::memcpy(&value, bytes + 2 * index, sizeof(value));
    return value;
}
