#pragma once
// UTF-8 to UTF-16 conversion for the text layout and the audio manager.
// Well-formed UTF-8 of one to four bytes; code points above U+FFFF become
// surrogate pairs.

#include <cstddef>
#include <cstdint>
#include <string>

enum ConversionResult
{
    kConversionOK = 0,
    kSourceExhausted = 1, // the last sequence runs past the end of the source
    kTargetExhausted = 2, // no room for the next unit or surrogate pair
    kSourceIllegal = 3,
};

// Converts until the source ends. Both positions are left after the last
// complete sequence converted. Lenient: unwritable code points become U+FFFD
// instead of stopping with kSourceIllegal.
ConversionResult ConvertUTF8toUTF16Core(const std::uint8_t** sourceStart, const std::uint8_t* sourceEnd,
                                        std::uint16_t** targetStart, std::uint16_t* targetEnd, bool lenient);

// target holds at least byteCount units (no UTF-8 text needs more). Returns false
// only for illegal input, and then reports 0 units.
bool ConvertUTF8ToUTF16(const char* source, std::size_t byteCount, std::uint16_t* target, std::size_t& unitsWritten);

template <class T>
class dynamic_array;

// Sizes the array to the text's byte count, converts leniently, then trims it to
// the units written.
bool UTF8ToUTF16String(const std::string& text, dynamic_array<std::uint16_t>& out);
