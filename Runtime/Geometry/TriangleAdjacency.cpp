// Sections: edge lookups; building.
#include "Runtime/Geometry/TriangleAdjacency.h"

#include "Runtime/Geometry/RadixSorter.h"

// ---- Edge lookups -------------------------------------------------------------------------------
std::uint8_t AdjacencyTriangle::FindEdge(std::uint32_t a, std::uint32_t b) const
{
    // Direction is ignored, so two triangles that run along a shared edge in opposite directions
    // both find it.
    auto same = [&](std::uint32_t p, std::uint32_t q) { return (p == a && q == b) || (p == b && q == a); };
    if (same(vertices[0], vertices[1]))
        return 0;
    if (same(vertices[0], vertices[2]))
        return 1;
    if (same(vertices[1], vertices[2]))
        return 2;
    return kNoTriangleEdge;
}

std::uint8_t AdjacencyTriangle::FindWindingEdge(std::uint32_t a, std::uint32_t b, bool flip) const
{
    // A flipped query for (a, b) looks for the edge b -> a.
    if (flip)
    {
        const std::uint32_t swap = a;
        a = b;
        b = swap;
    }
    // The edges follow the cycle A -> B -> C -> A, so edge 1 runs from C to A. In (5, 7, 9) the
    // query (9, 5) gives 1, while (5, 9) gives 1 only with flip set.
    if (vertices[0] == a && vertices[1] == b)
        return 0;
    if (vertices[2] == a && vertices[0] == b)
        return 1;
    if (vertices[1] == a && vertices[2] == b)
        return 2;
    return kNoTriangleEdge;
}

std::uint32_t AdjacencyTriangle::OppositeVertex(std::uint32_t a, std::uint32_t b) const
{
    switch (FindEdge(a, b))
    {
    case 0: return vertices[2];
    case 1: return vertices[1];
    case 2: return vertices[0];
    default: return kNoAdjacentTriangle;
    }
}

// ---- Building -------------------------------------------------------------------------------------
bool TriangleAdjacency::Build(const std::uint32_t* indices32, const std::uint16_t* indices16,
                              std::uint32_t triangleCount)
{
    // A link keeps the triangle index in its low 30 bits.
    if (triangleCount >= (1u << 30))
        return false;
    m_TriangleCount = triangleCount;
    m_Triangles.resize_uninitialized(triangleCount);
    // The limit above also keeps this product within 32 bits: 3 * 2^30 is below 2^32.
    const std::uint32_t edgeCount = triangleCount * 3;
    dynamic_array<AdjacencyEdge> edges(kMemGeometryTemp);
    edges.resize_uninitialized(edgeCount);
    for (std::uint32_t t = 0; t < triangleCount; ++t)
    {
        AdjacencyTriangle& triangle = m_Triangles[t];
        for (int k = 0; k < 3; ++k)
        {
            // Each Init overload passes one index array and a null for the other; the 32-bit array
            // is read when it is given.
            triangle.vertices[k] = indices32 != nullptr ? indices32[3 * t + k] : indices16[3 * t + k];
            triangle.links[k] = kNoAdjacentTriangle;
        }
        const std::uint32_t* v = triangle.vertices;
        const std::uint32_t pairs[3][2] = {{v[0], v[1]}, {v[0], v[2]}, {v[1], v[2]}};
        for (int k = 0; k < 3; ++k)
        {
            const std::uint32_t p = pairs[k][0], q = pairs[k][1];
            // Ordering the two vertices gives both sides of a shared edge the same record: 7, 5
            // and 5, 7 both become 5, 7.
            edges[3 * t + k] = AdjacencyEdge{p < q ? p : q, p < q ? q : p, t};
        }
    }
    if (edgeCount == 0)
        return true;

    // By triangle, then smaller, then larger vertex: the order ends up by
    // larger vertex, then smaller vertex, then triangle.
    dynamic_array<std::uint32_t> keys(kMemGeometryTemp);
    keys.resize_uninitialized(edgeCount);
    // One sorter has to serve all three sorts, because each starts from the ranks the last one
    // left. A fresh sorter would lose the order by the earlier keys.
    RadixSorter sorter;
    for (std::uint32_t e = 0; e < edgeCount; ++e)
        keys[e] = edges[e].triangle;
    sorter.Sort(keys.data(), edgeCount);
    for (std::uint32_t e = 0; e < edgeCount; ++e)
        keys[e] = edges[e].smaller;
    sorter.Sort(keys.data(), edgeCount);
    for (std::uint32_t e = 0; e < edgeCount; ++e)
        keys[e] = edges[e].larger;
    const std::uint32_t* ranks = sorter.Sort(keys.data(), edgeCount).GetRanks();

    std::uint32_t groupStart = 0;
    while (groupStart < edgeCount)
    {
        // After sorting, records of the same edge are neighbours, so one forward scan finds each
        // group. A group of one is a border edge and keeps its empty link.
        const AdjacencyEdge& first = edges[ranks[groupStart]];
        std::uint32_t groupEnd = groupStart + 1;
        while (groupEnd < edgeCount && edges[ranks[groupEnd]].smaller == first.smaller &&
               edges[ranks[groupEnd]].larger == first.larger)
            ++groupEnd;
        const std::uint32_t size = groupEnd - groupStart;
        // Links of earlier groups are already set at this point, so the adjacency is complete only
        // when the result is true.
        if (size >= 3)
            return false;
        if (size == 2)
        {
            const std::uint32_t t0 = first.triangle;
            const std::uint32_t t1 = edges[ranks[groupStart + 1]].triangle;
            const std::uint8_t e0 = m_Triangles[t0].FindEdge(first.smaller, first.larger);
            const std::uint8_t e1 = m_Triangles[t1].FindEdge(first.smaller, first.larger);
            if (e0 == kNoTriangleEdge || e1 == kNoTriangleEdge)
                return false;
            // Each side stores the other's index and edge number: neighbour 6 met at its edge 2
            // gives 6 | (2 << 30) = 0x80000006. Both links are written together, so they always
            // point at each other.
            m_Triangles[t0].links[e0] = t1 | (std::uint32_t(e1) << 30);
            m_Triangles[t1].links[e1] = t0 | (std::uint32_t(e0) << 30);
        }
        groupStart = groupEnd;
    }
    return true;
}
