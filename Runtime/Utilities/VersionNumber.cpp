/*
 * Reads a version text from left to right and packs it into one 32-bit word: one or two major
 * digits, up to two single-character parts after dots, a type letter and up to three build digits.
 * Missing parts count as 0 and text after the build is ignored. With a decimal digit in each
 * nibble and the major on top, packed versions can be ordered as plain integers.
 */
#include "Runtime/Utilities/VersionNumber.h"

namespace
{
// Characters are not validated: any byte has a "digit value", reduced mod 10 when packed.
std::uint32_t DigitValue(char c) { return static_cast<std::uint32_t>(static_cast<unsigned char>(c) - '0'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct ReleaseType
{
    char letter;
    std::uint32_t bits;
};

// The values rise in the order d, a, b, f, so with equal numbers before the letter a b version
// packs below an f version.
const ReleaseType kReleaseTypes[] = {
    {'a', 0x4000}, {'b', 0x6000}, {'d', 0x2000}, {'f', 0x8000}, {'r', 0x8000},
};
const std::uint32_t kFinalReleaseBits = 0x8000;

std::uint32_t ReleaseTypeBits(char letter)
{
    const char lower = (letter >= 'A' && letter <= 'Z') ? static_cast<char>(letter - 'A' + 'a') : letter;
    for (const ReleaseType& type : kReleaseTypes)
        if (type.letter == lower)
            return type.bits;
    return 0;
}

std::uint32_t Pack(std::uint32_t major, std::uint32_t minor, std::uint32_t fix, std::uint32_t type, std::uint32_t build)
{
    // "10.2.3b12" packs to 0x10236012.
    return (major / 10 % 10) << 28 | (major % 10) << 24 | (minor % 10) << 20 | (fix % 10) << 16 | type |
           (build / 100 % 10) << 8 | (build / 10 % 10) << 4 | (build % 10);
}
} // namespace

std::uint32_t PackVersionNumber(const char* text)
{
    if (text == nullptr || *text == '\0')
        return 0;
    const char* p = text;
    std::uint32_t major = DigitValue(*p++);
    if (IsDigit(*p))
        major = major * 10 + DigitValue(*p++);
    std::uint32_t parts[2] = {0, 0}; // minor, fix
    for (std::uint32_t& part : parts)
    {
        if (*p != '.')
            break;
        // A closing dot ends the text: "4." packs like "4". Stepping on by two would pass the
        // terminator.
        if (p[1] == '\0')
            return Pack(major, parts[0], parts[1], kFinalReleaseBits, 0);
        part = DigitValue(p[1]);
        p += 2;
    }
    if (*p == '\0')
        return Pack(major, parts[0], parts[1], kFinalReleaseBits, 0);

    const std::uint32_t type = ReleaseTypeBits(*p++);
    std::uint32_t build = 0;
    for (int i = 0; i < 3 && *p != '\0'; ++i)
        build = build * 10 + DigitValue(*p++);
    return Pack(major, parts[0], parts[1], type, build);
}
