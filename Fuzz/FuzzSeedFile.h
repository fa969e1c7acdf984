#pragma once
// How every seed maker puts a seed into its corpus folder: the few leading
// bytes its fuzzer reads as choices (a mode, a device, a type), then the body.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

// False when the file cannot be made or written whole.
inline bool WriteSeedFile(const std::string& path, std::initializer_list<std::uint8_t> leading, const void* body,
                          std::size_t size)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool written = true;
    for (std::uint8_t byte : leading)
        written = written && std::fputc(byte, file) != EOF;
    written = written && std::fwrite(body, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

inline bool WriteSeedFile(const std::string& path, const std::vector<std::uint8_t>& body)
{
    return WriteSeedFile(path, {}, body.data(), body.size());
}
