/*
 * Converts UTF-8 to UTF-16 in three layers: the core loop checks and decodes one sequence at a
 * time, the pointer wrapper runs it leniently with room for one unit per byte, and the string
 * version sizes and trims the array around that. In the core, the length check comes before the
 * byte check, and that before decoding. Source and target positions move on only when a whole
 * sequence has been written, so a stop for whatever reason leaves both at a sequence boundary.
 */
#include "Runtime/Utilities/UTF8.h"

#include "Runtime/Utilities/dynamic_array.h"

namespace
{
const std::uint32_t kReplacementCharacter = 0xFFFD;
const std::uint32_t kMaxBmp = 0xFFFF;
const std::uint32_t kMaxUTF16 = 0x10FFFF;
const std::uint32_t kSurrogateHighStart = 0xD800;
const std::uint32_t kSurrogateLowStart = 0xDC00;
const std::uint32_t kSurrogateLowEnd = 0xDFFF;

// Trailing bytes after each lead byte; the 4- and 5-trailer forms are never legal.
int TrailingBytes(std::uint8_t lead)
{
    // Stray continuation bytes, 0x80 to 0xBF, also get 0 here; the lead test in IsLegalSequence
    // turns them away.
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// Subtracted after summing the raw bytes of a sequence, removing the marker bits.
const std::uint32_t kOffsetsFromUTF8[4] = {0x00000000UL, 0x00003080UL, 0x000E2080UL, 0x03C82080UL};

// The caller must have made sure that length bytes are present. The limits of the second byte
// depend on the lead, while later bytes need only lie in 0x80 to 0xBF.
bool IsLegalSequence(const std::uint8_t* sequence, int length)
{
    const std::uint8_t lead = sequence[0];
    for (int i = length - 1; i >= 2; --i)
        if (sequence[i] < 0x80 || sequence[i] > 0xBF)
            return false;
    if (length >= 2)
    {
        const std::uint8_t second = sequence[1];
        if (second > 0xBF)
            return false;
        switch (lead)
        {
        // A smaller second byte would spell a code point below U+0800, which has a shorter form.
        case 0xE0: if (second < 0xA0) return false; break;
        case 0xED: if (second > 0x9F) return false; break;
        // Likewise, a smaller second byte here would stay below U+10000, which three bytes can
        // hold.
        case 0xF0: if (second < 0x90) return false; break;
        case 0xF4: if (second > 0x8F) return false; break;
        default: if (second < 0x80) return false; break;
        }
    }
    // C0 and C1 could only begin two-byte spellings of ASCII; 80 to BF are no lead bytes at all.
    if (lead >= 0x80 && lead < 0xC2)
        return false;
    // Leads from F5 up would pass U+10FFFF.
    return lead <= 0xF4;
}
} // namespace

ConversionResult ConvertUTF8toUTF16Core(const std::uint8_t** sourceStart, const std::uint8_t* sourceEnd,
                                        std::uint16_t** targetStart, std::uint16_t* targetEnd, bool lenient)
{
    ConversionResult result = kConversionOK;
    const std::uint8_t* source = *sourceStart;
    std::uint16_t* target = *targetStart;
    while (source < sourceEnd)
    {
        const int trailing = TrailingBytes(*source);
        // A lead with one trailer needs two bytes left. This must come before IsLegalSequence,
        // which reads the whole sequence.
        if (sourceEnd - source <= trailing)
        {
            result = kSourceExhausted;
            break;
        }
        // Testing trailing first also keeps the index into the four-entry offset table in range.
        if (trailing > 3 || !IsLegalSequence(source, trailing + 1))
        {
            result = kSourceIllegal;
            break;
        }

        std::uint32_t codePoint = 0;
        for (int i = 0; i <= trailing; ++i)
        {
            codePoint += source[i];
            if (i < trailing)
                codePoint <<= 6;
        }
        // For C3 A9 the sum is 0x30C0 + 0xA9 = 0x3169; taking off 0x3080 leaves U+00E9.
        codePoint -= kOffsetsFromUTF8[trailing];

        const bool surrogate = codePoint >= kSurrogateHighStart && codePoint <= kSurrogateLowEnd;
        if ((surrogate || codePoint > kMaxUTF16) && !lenient)
        {
            result = kSourceIllegal;
            break;
        }
        if (codePoint <= kMaxBmp || codePoint > kMaxUTF16)
        {
            // Every single unit is room-checked: a caller's short buffer ends the
            // conversion cleanly instead of being overrun.
            if (target >= targetEnd)
            {
                result = kTargetExhausted;
                break;
            }
            *target++ = static_cast<std::uint16_t>((surrogate || codePoint > kMaxUTF16) ? kReplacementCharacter : codePoint);
        }
        else
        {
            // A pair is written whole or not at all, so the output cannot end on half of one.
            if (targetEnd - target < 2)
            {
                result = kTargetExhausted;
                break;
            }
            // U+1F600 has the offset 0xF600: its upper ten bits, 0x3D, give D83D and its lower
            // ten, 0x200, give DE00.
            const std::uint32_t offset = codePoint - 0x10000;
            *target++ = static_cast<std::uint16_t>(kSurrogateHighStart + (offset >> 10));
            *target++ = static_cast<std::uint16_t>(kSurrogateLowStart + (offset & 0x3FF));
        }
        source += trailing + 1;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

bool ConvertUTF8ToUTF16(const char* source, std::size_t byteCount, std::uint16_t* target, std::size_t& unitsWritten)
{
    const std::uint8_t* sourcePosition = reinterpret_cast<const std::uint8_t*>(source);
    std::uint16_t* targetPosition = target;
    const ConversionResult result = ConvertUTF8toUTF16Core(&sourcePosition, sourcePosition + byteCount,
                                                           &targetPosition, target + byteCount, true);
    // Only illegal input fails. A sequence cut off at the end of the source is dropped, and the
    // units before it are returned with true.
    if (result == kSourceIllegal)
    {
        unitsWritten = 0;
        return false;
    }
    unitsWritten = static_cast<std::size_t>(targetPosition - target);
    return true;
}

bool UTF8ToUTF16String(const std::string& text, dynamic_array<std::uint16_t>& out)
{
    out.resize_uninitialized(text.size());
    std::size_t units = 0;
    const bool result = ConvertUTF8ToUTF16(text.data(), text.size(), out.data(), units);
    // Shrinking changes only the size, so the converted units stay in place; after a failure the
    // array ends up empty.
    out.resize_uninitialized(units);
    return result;
}
