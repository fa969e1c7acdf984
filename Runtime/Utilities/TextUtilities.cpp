/*
 * Formats, parses, compares and edits byte strings with plain loops and the C library. Format and
 * IntToText both end in VFormat and share its fixed stack buffer and its limit. The number parsers
 * report no error: text that does not start with a number gives 0.
 */
#include "Runtime/Utilities/TextUtilities.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// ---- Formatting and numbers -------------------------------------------------------
std::string VFormat(const char* format, va_list args)
{
    char buffer[kFormatBufferSize];
    const int written = vsnprintf(buffer, sizeof(buffer), format, args);
    if (written < 0)
        return std::string();
    // vsnprintf returns the length the whole text would have needed, not what it stored. A text of
    // 12000 characters must therefore be clamped to 10239, or the string would read past the
    // buffer.
    const std::size_t length = static_cast<std::size_t>(written) < sizeof(buffer) ? static_cast<std::size_t>(written) : sizeof(buffer) - 1;
    return std::string(buffer, length);
}

std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = VFormat(format, args);
    va_end(args);
    return result;
}

std::string IntToText(std::int32_t value) { return Format("%i", value); }

std::int32_t StringToInt(const char* text) { return static_cast<std::int32_t>(std::atol(text)); }

// Sums in double and narrows once at the end. "-1.25x" builds 1 + 0.2 + 0.05, negates it and
// reports 5 consumed characters. A lone sign or dot is consumed as well and gives 0, so a count
// above 0 does not prove that a digit was read.
float ParseSimpleFloat(const char* text, int* consumed)
{
    const char* p = text;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    double value = 0.0;
    while (*p >= '0' && *p <= '9')
        value = value * 10.0 + (*p++ - '0');
    if (*p == '.')
    {
        ++p;
        double factor = 0.1;
        while (*p >= '0' && *p <= '9')
        {
            value += (*p++ - '0') * factor;
            factor *= 0.1;
        }
    }
    if (negative)
        value = -value;
    if (consumed != nullptr)
        *consumed = static_cast<int>(p - text);
    return static_cast<float>(value);
}

// ---- Case and comparison ---------------------------------------------------------------
int StrICmp(const char* a, const char* b)
{
    for (;; ++a, ++b)
    {
        // Going through unsigned char makes bytes from 0x80 up sort after ASCII, even where char
        // is signed.
        const unsigned char la = static_cast<unsigned char>(ToLower(*a));
        const unsigned char lb = static_cast<unsigned char>(ToLower(*b));
        if (la != lb || la == 0)
            return static_cast<int>(la) - static_cast<int>(lb);
    }
}

bool BeginsWith(const std::string& string, const char* text)
{
    // compare cuts the range to the string's own size, so a string shorter than the text is simply
    // unequal.
    return string.compare(0, std::strlen(text), text) == 0;
}

bool EndsWith(const std::string& string, const std::string& suffix)
{
    // Without this test the size subtraction below would wrap around.
    if (suffix.size() > string.size())
        return false;
    return string.compare(string.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// ---- Editing ------------------------------------------------------------------------------
void ReplaceAll(std::string& string, const std::string& find, const std::string& replacement, std::size_t start)
{
    // An empty find matches at every position, so the loop below would not end.
    if (find.empty())
        return;
    std::size_t at = string.find(find, start);
    while (at != std::string::npos)
    {
        string.replace(at, find.size(), replacement);
        at = string.find(find, at + replacement.size());
    }
}

std::string Concatenate(const char* a, const char* b) { return std::string(a) + b; }

std::vector<std::string> Split(const char* text, std::size_t length, char separator)
{
    std::vector<std::string> pieces;
    std::size_t pieceStart = 0;
    for (std::size_t i = 0; i <= length; ++i)
    {
        // The loop runs one step past the text to close the last piece; testing i == length first
        // keeps text[length] from being read.
        if (i == length || text[i] == separator)
        {
            if (i > pieceStart)
                pieces.emplace_back(text + pieceStart, i - pieceStart);
            pieceStart = i + 1;
        }
    }
    return pieces;
}

// ---- Hexadecimal ------------------------------------------------------------------------------
namespace
{
std::uint8_t NibbleValue(char c)
{
    // Works because 'a' lies above the digits in ASCII: "3f" becomes 3 and 15, packed as 0x3F.
    return static_cast<std::uint8_t>(c >= 'a' ? c - 'a' + 10 : c - '0');
}
} // namespace

void DecodeHexBytes(const char* hex, std::size_t byteCount, std::uint8_t* out)
{
    for (std::size_t i = 0; i < byteCount; ++i)
        out[i] = static_cast<std::uint8_t>((NibbleValue(hex[2 * i]) << 4) | NibbleValue(hex[2 * i + 1]));
}
