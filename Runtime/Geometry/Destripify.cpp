/*
 * Turns triangle strips into index lists for 16-bit and 32-bit indices. The public functions are
 * thin wrappers over shared templates: one counts the triangles, one writes them, and the append
 * path uses both. Counting and writing share the same degenerate test, so the sizes agree.
 */
#include "Runtime/Geometry/Destripify.h"

namespace
{
template <class Index>
bool IsDegenerate(Index a, Index b, Index c)
{
    return a == b || a == c || b == c;
}

template <class Index>
std::size_t CountTriangles(const Index* strip, std::size_t count)
{
    std::size_t triangles = 0;
    // Written as i + 2 < count because count - 2 would wrap around for a count below 2.
    for (std::size_t i = 0; i + 2 < count; ++i)
        triangles += IsDegenerate(strip[i], strip[i + 1], strip[i + 2]) ? 0 : 1;
    return triangles;
}

template <class Index, class Out>
Out* DestripifyInto(const Index* strip, std::size_t count, Out* out)
{
    for (std::size_t i = 0; i + 2 < count; ++i)
    {
        const Index a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (IsDegenerate(a, b, c))
            continue;
        // Swapping the first two indices keeps the winding, so strip 0 1 2 3 gives (0, 1, 2) and
        // (2, 1, 3). Parity follows the strip position, not the triangles written: in 0 1 2 2 3 4
        // the last triangle has i = 3 and becomes (3, 2, 4).
        const bool odd = (i & 1) != 0;
        *out++ = Out(odd ? b : a);
        *out++ = Out(odd ? a : b);
        *out++ = Out(c);
    }
    return out;
}

template <class Index>
void AppendTriangles(const Index* strip, std::size_t count, dynamic_array<std::uint32_t>& triangles)
{
    // The resize may move the storage, so the old end is kept as an offset and data() is read
    // afterwards. For the same reason the strip must not point into the list.
    const std::size_t start = triangles.size();
    triangles.resize_uninitialized(start + 3 * CountTriangles(strip, count));
    DestripifyInto(strip, count, triangles.data() + start);
}
} // namespace

std::size_t CountTrianglesInStrip(const std::uint16_t* strip, std::size_t count) { return CountTriangles(strip, count); }
std::size_t CountTrianglesInStrip32(const std::uint32_t* strip, std::size_t count) { return CountTriangles(strip, count); }

void Destripify(const std::uint16_t* strip, std::size_t count, std::uint16_t* triangles)
{
    DestripifyInto(strip, count, triangles);
}
void DestripifyTo32(const std::uint16_t* strip, std::size_t count, std::uint32_t* triangles)
{
    DestripifyInto(strip, count, triangles);
}
void Destripify32(const std::uint32_t* strip, std::size_t count, std::uint32_t* triangles)
{
    DestripifyInto(strip, count, triangles);
}
void DestripifyAppend(const std::uint32_t* strip, std::size_t count, dynamic_array<std::uint32_t>& triangles)
{
    AppendTriangles(strip, count, triangles);
}
void DestripifyAppend16(const std::uint16_t* strip, std::size_t count, dynamic_array<std::uint32_t>& triangles)
{
    AppendTriangles(strip, count, triangles);
}
