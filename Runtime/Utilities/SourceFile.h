#pragma once
// The source file name the log routine prints: the path relative to the source
// tree (the build maps the tree's prefix away) without its extension, built at
// compile time so a log call costs no string work.

#include <cstddef>

namespace ovana_detail
{
template <std::size_t N>
struct SourceFileName
{
    char text[N] = {};
};

template <std::size_t N>
constexpr SourceFileName<N> StripExtension(const char (&path)[N])
{
    SourceFileName<N> out;
    std::size_t end = N - 1;
    for (std::size_t i = N - 1; i > 0; --i)
    {
        if (path[i - 1] == '/')
            break;
        if (path[i - 1] == '.')
        {
            end = i - 1;
            break;
        }
    }
    for (std::size_t i = 0; i < end; ++i)
        out.text[i] = path[i];
    return out;
}
} // namespace ovana_detail

#define OVANA_SOURCE_FILE \
    ([]() -> const char* { static constexpr auto name = ::ovana_detail::StripExtension(__FILE__); return name.text; }())
