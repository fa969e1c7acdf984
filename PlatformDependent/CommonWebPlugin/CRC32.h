#pragma once
// CRC-32 of ISO-HDLC (the one zlib and PNG use), computed in pieces:
// crc = CRC32Begin(); crc = CRC32Feed(crc, ...) ...; value = CRC32End(crc).

#include <cstddef>
#include <cstdint>

std::uint32_t CRC32Begin();
std::uint32_t CRC32Feed(std::uint32_t crc, const std::uint8_t* data, std::size_t length);
std::uint32_t CRC32End(std::uint32_t crc);
