#pragma once
// Big-endian integers of the web container's header and directory.

#include <cstdint>

inline std::uint32_t ReadBigEndianUInt32(const std::uint8_t* bytes)
{
    return (static_cast<std::uint32_t>(bytes[0]) << 24) | (static_cast<std::uint32_t>(bytes[1]) << 16) |
           (static_cast<std::uint32_t>(bytes[2]) << 8) | static_cast<std::uint32_t>(bytes[3]);
}
