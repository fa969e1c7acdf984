/*
 * Fills 16 bytes from std::random_device and writes them as hex text, one 32-bit word at a time.
 */
#include "Runtime/Utilities/Guid.h"

#include <cstring>
#include <random>

GuidBytes NewGuid()
{
    std::random_device source;
    GuidBytes guid;
    for (int i = 0; i < 16; i += 4)
    {
        const std::uint32_t word = source();
        std::memcpy(guid.bytes + i, &word, 4);
    }
    // Mark it as a random UUID, as the system generators do.
    guid.bytes[6] = static_cast<std::uint8_t>((guid.bytes[6] & 0x0F) | 0x40);
    // The top two bits become 10 and the low six stay random: 0xFF turns into 0xBF.
    guid.bytes[8] = static_cast<std::uint8_t>((guid.bytes[8] & 0x3F) | 0x80);
    return guid;
}

std::string GuidToHexText(const GuidBytes& guid)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (int wordIndex = 0; wordIndex < 4; ++wordIndex)
    {
        std::uint32_t word;
        std::memcpy(&word, guid.bytes + wordIndex * 4, 4);
        // The word 0x12345678 comes out as "87654321".
        for (int nibble = 0; nibble < 8; ++nibble)
            text[wordIndex * 8 + nibble] = kDigits[(word >> (nibble * 4)) & 0xF];
    }
    return text;
}
