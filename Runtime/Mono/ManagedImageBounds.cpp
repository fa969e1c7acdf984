/*
 * Checks that a portable-executable image is as long as its own headers claim. It follows the
 * header offset to the section table and requires each section's raw data to end within the
 * buffer. What the sections contain is not examined.
 */
#include "Runtime/Mono/ManagedImageBounds.h"

#include <cstdint>

namespace
{
uint32_t Read16(const unsigned char* p)
{
    // Little-endian, whatever the host: bytes 34 12 give 0x1234.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}

uint32_t Read32(const unsigned char* p)
{
    return Read16(p) | Read16(p + 2) << 16;
}

// Offsets of the portable-executable format.
const size_t kNewHeaderOffsetField = 0x3c;
const size_t kCoffHeaderSize = 24; // "PE\0\0" and the file header
const size_t kSectionCountField = 6;
const size_t kOptionalHeaderSizeField = 20;
const size_t kSectionHeaderSize = 40;
const size_t kRawDataSizeField = 16;
const size_t kRawDataPointerField = 20;
}

bool ManagedImageFitsItsBytes(const unsigned char* bytes, size_t size)
{
    if (bytes == nullptr || size < kNewHeaderOffsetField + 4 || bytes[0] != 'M' || bytes[1] != 'Z')
        return false;
    // Held in 64 bits so the sums below cannot wrap: in 32 bits, 0xFFFFFFF0 + 0x20 would be 0x10
    // and pass.
    const uint64_t peHeader = Read32(bytes + kNewHeaderOffsetField);
    if (peHeader + kCoffHeaderSize > size)
        return false;
    const unsigned char* pe = bytes + peHeader;
    if (pe[0] != 'P' || pe[1] != 'E' || pe[2] != 0 || pe[3] != 0)
        return false;
    const uint64_t sections = Read16(pe + kSectionCountField);
    const uint64_t table = peHeader + kCoffHeaderSize + Read16(pe + kOptionalHeaderSizeField);
    if (sections == 0 || table + sections * kSectionHeaderSize > size)
        return false;
    for (uint64_t i = 0; i < sections; ++i)
    {
        const unsigned char* section = bytes + table + i * kSectionHeaderSize;
        const uint64_t start = Read32(section + kRawDataPointerField);
        const uint64_t length = Read32(section + kRawDataSizeField);
        // A section ending exactly at size still fits.
        if (start + length > size)
            return false;
    }
    return true;
}
