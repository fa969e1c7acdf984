#pragma once
// Byte-wise text helpers shared by the whole engine: formatting into strings,
// ASCII case handling, searches, editing, splitting, number and hex conversions.
// None of them knows about Unicode or locales.
//
// Sections: formatting and numbers; case and comparison; editing; hexadecimal.

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Formatting and numbers -------------------------------------------------------
// Output longer than the 10240-byte buffer is cut to 10239 characters.
const std::size_t kFormatBufferSize = 10240;
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormat(const char* format, va_list args);

std::string IntToText(std::int32_t value);
// Leading blanks, an optional sign, then digits; 0 when there are none.
std::int32_t StringToInt(const char* text);
inline std::int32_t StringToInt(const std::string& text) { return StringToInt(text.c_str()); }
// Sign, digits and an optional fraction; no exponent. consumed may be null.
float ParseSimpleFloat(const char* text, int* consumed);

// ---- Case and comparison (ASCII only) -------------------------------------------------
inline char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }
inline char ToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }
// Difference of the first differing lowered bytes; 0 when equal.
int StrICmp(const char* a, const char* b);
inline int StrICmp(const std::string& a, const std::string& b) { return StrICmp(a.c_str(), b.c_str()); }
bool BeginsWith(const std::string& string, const char* text);
bool EndsWith(const std::string& string, const std::string& suffix);

// ---- Editing ------------------------------------------------------------------------
// A replacement that contains find is not searched again.
void ReplaceAll(std::string& string, const std::string& find, const std::string& replacement,
                std::size_t start = 0);
std::string Concatenate(const char* a, const char* b);
// The pieces between separators, empty pieces left out.
std::vector<std::string> Split(const char* text, std::size_t length, char separator);

// ---- Hexadecimal ------------------------------------------------------------------------
// The value of one hexadecimal digit (either case), or -1 for any other character.
inline int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
// Byte i from characters 2i (high nibble) and 2i+1; digits and 'a'..'f', unchecked.
void DecodeHexBytes(const char* hex, std::size_t byteCount, std::uint8_t* out);
