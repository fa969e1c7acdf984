#pragma once
// Identifiers of 16 bytes: generation and the 32-character text form.

#include <cstdint>
#include <string>

struct GuidBytes
{
    std::uint8_t bytes[16];
};

// A new random (version 4) UUID.
GuidBytes NewGuid();
// Four native-order 32-bit words, each written lowest nibble first.
std::string GuidToHexText(const GuidBytes& guid);
