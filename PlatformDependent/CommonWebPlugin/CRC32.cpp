#include "PlatformDependent/CommonWebPlugin/CRC32.h"

#include <zlib.h>

#include <climits>

std::uint32_t CRC32Begin() { return 0xFFFFFFFFu; }

// zlib keeps the register complemented between calls; ours is the raw register.
std::uint32_t CRC32Feed(std::uint32_t crc, const std::uint8_t* data, std::size_t length)
{
    uLong value = ~crc & 0xFFFFFFFFu;
    while (length > 0)
    {
        uInt piece = length > UINT_MAX ? UINT_MAX : static_cast<uInt>(length);
        value = crc32(value, data, piece);
        data += piece;
        length -= piece;
    }
    return ~static_cast<std::uint32_t>(value);
}

std::uint32_t CRC32End(std::uint32_t crc) { return ~crc; }
