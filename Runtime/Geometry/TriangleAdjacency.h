#pragma once
// Which triangle lies across each edge of each triangle of a list. Edge 0 of
// a triangle (A, B, C) is (A, B), edge 1 (A, C), edge 2 (B, C); a link holds
// the neighbour's index OR (the neighbour's own edge number << 30).

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

constexpr std::uint32_t kNoAdjacentTriangle = 0xFFFFFFFFu;
constexpr std::uint8_t kNoTriangleEdge = 255;

struct AdjacencyTriangle
{
    std::uint32_t vertices[3];
    std::uint32_t links[3];

    // {A, B} 0, {A, C} 1, {B, C} 2, in that order; 255 when absent.
    std::uint8_t FindEdge(std::uint32_t a, std::uint32_t b) const;
    // (A -> B) 0, (C -> A) 1, (B -> C) 2, the edge taken as (b, a) when flip is set; 255 when absent.
    std::uint8_t FindWindingEdge(std::uint32_t a, std::uint32_t b, bool flip) const;
    // The third vertex of the edge {a, b}; kNoAdjacentTriangle when the triangle lacks it.
    std::uint32_t OppositeVertex(std::uint32_t a, std::uint32_t b) const;
    int GetNeighbourCount() const
    {
        return int(links[0] != kNoAdjacentTriangle) + int(links[1] != kNoAdjacentTriangle) +
               int(links[2] != kNoAdjacentTriangle);
    }
};

struct AdjacencyEdge
{
    std::uint32_t smaller;
    std::uint32_t larger;
    std::uint32_t triangle;
};

class TriangleAdjacency
{
public:
    TriangleAdjacency() : m_Triangles(kMemGeometryTemp) {}

    // False when an edge is shared by three or more triangles, or a link cannot be set.
    bool Init(const std::uint32_t* indices, std::uint32_t triangleCount) { return Build(indices, nullptr, triangleCount); }
    bool Init(const std::uint16_t* indices, std::uint32_t triangleCount) { return Build(nullptr, indices, triangleCount); }

    std::uint32_t GetTriangleCount() const { return m_TriangleCount; }
    const AdjacencyTriangle& GetTriangle(std::uint32_t index) const { return m_Triangles[index]; }

private:
    bool Build(const std::uint32_t* indices32, const std::uint16_t* indices16, std::uint32_t triangleCount);

    std::uint32_t m_TriangleCount = 0;
    dynamic_array<AdjacencyTriangle> m_Triangles;
};
