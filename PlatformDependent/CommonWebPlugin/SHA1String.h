#pragma once
// SHA-1 digest of a byte string as 40 lower-case hex digits.

#include <cstddef>
#include <string>

std::string ComputeSHA1String(const void* data, std::size_t length);
inline std::string ComputeSHA1String(const std::string& text)
{
    return ComputeSHA1String(text.data(), text.size());
}
