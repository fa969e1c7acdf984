// Strips to triangles and back: the strip rule, degenerate triangles, the
// winding each triangle keeps through Stripify, and the building blocks
// (chunked store, radix ranks, adjacency).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "Runtime/Geometry/ChunkedArray.h"
#include "Runtime/Geometry/Destripify.h"
#include "Runtime/Geometry/RadixSorter.h"
#include "Runtime/Geometry/Stripify.h"
#include "Runtime/Geometry/TriangleAdjacency.h"

namespace
{
using Indices32 = std::vector<std::uint32_t>;

// Turns a strip back into a plain triangle list, so that the Stripify tests can compare it with
// the list they started from.
Indices32 DestripifyAll(const dynamic_array<std::uint32_t>& strip)
{
    dynamic_array<std::uint32_t> triangles;
    DestripifyAppend(strip.data(), strip.size(), triangles);
    return Indices32(triangles.begin(), triangles.end());
}

// A triangle up to rotation, which keeps its winding.
std::array<std::uint32_t, 3> Canonical(std::uint32_t a, std::uint32_t b, std::uint32_t c)
{
    // Rotates the smallest index to the front: (2, 0, 1) becomes (0, 1, 2), while the flipped (0,
    // 2, 1) stays as it is and compares as different.
    if (b < a && b < c)
        return {b, c, a};
    if (c < a && c < b)
        return {c, a, b};
    return {a, b, c};
}

// Stripify may emit triangles in another order and from another starting vertex, so lists are
// compared as multisets of rotated triangles. Repeats are still counted, so a lost or doubled
// triangle shows.
std::multiset<std::array<std::uint32_t, 3>> WoundTriangles(const Indices32& list)
{
    std::multiset<std::array<std::uint32_t, 3>> set;
    for (std::size_t i = 0; i + 2 < list.size(); i += 3)
        set.insert(Canonical(list[i], list[i + 1], list[i + 2]));
    return set;
}

// A grid of w x h quads, two triangles each, all wound alike.
Indices32 Grid(std::uint32_t w, std::uint32_t h)
{
    Indices32 triangles;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
        {
            // A row has w + 1 vertices. For w = 4 the first quad is a = 0, b = 1, c = 5, d = 6,
            // giving (0, 1, 5) and (5, 1, 6). They cross the shared edge in opposite directions,
            // which is what equal winding means.
            const std::uint32_t a = y * (w + 1) + x, b = a + 1, c = a + w + 1, d = c + 1;
            triangles.insert(triangles.end(), {a, b, c, c, b, d});
        }
    return triangles;
}
} // namespace

TEST(Destripify, TheStripRuleAlternatesAndSkipsDegenerateTriangles)
{
    // Each window of three indices is a triangle, and every second window swaps its first two: 0,
    // 1, 2, 3 gives (0, 1, 2) and (2, 1, 3). Dropped windows still count for the alternation: in
    // 0, 1, 1, 2, 3 the first two are degenerate, and the third keeps its order as (1, 2, 3).
    const struct
    {
        std::vector<std::uint16_t> strip;
        Indices32 triangles;
    } cases[] = {
        {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {{0, 1, 1, 2, 3}, {1, 2, 3}},
        {{0, 1}, {}},
        {{}, {}},
        {{5, 6, 7, 8, 9}, {5, 6, 7, 7, 6, 8, 7, 8, 9}},
    };
    for (const auto& c : cases)
    {
        // Count first, then allocate: Destripify gets a bare output pointer with no size, so the
        // caller must provide room for three indices per counted triangle.
        const std::size_t count = CountTrianglesInStrip(c.strip.data(), c.strip.size());
        EXPECT_EQ(count * 3, c.triangles.size());
        std::vector<std::uint16_t> out16(count * 3);
        Destripify(c.strip.data(), c.strip.size(), out16.data());
        EXPECT_EQ(Indices32(out16.begin(), out16.end()), c.triangles);
        Indices32 out32(count * 3);
        DestripifyTo32(c.strip.data(), c.strip.size(), out32.data());
        EXPECT_EQ(out32, c.triangles);
        const Indices32 strip32(c.strip.begin(), c.strip.end());
        EXPECT_EQ(CountTrianglesInStrip32(strip32.data(), strip32.size()), count);
        Destripify32(strip32.data(), strip32.size(), out32.data());
        EXPECT_EQ(out32, c.triangles);
        // Appending keeps what the list held.
        dynamic_array<std::uint32_t> appended;
        // A marker in front shows that the append starts behind the existing content.
        appended.push_back(99);
        DestripifyAppend16(c.strip.data(), c.strip.size(), appended);
        ASSERT_EQ(appended.size(), 1 + c.triangles.size());
        EXPECT_EQ(Indices32(appended.begin() + 1, appended.end()), c.triangles);
    }
}

TEST(Stripify, OneTriangleKeepsItsWinding)
{
    const Indices32 triangle = {0, 1, 2};
    dynamic_array<std::uint32_t> strip;
    ASSERT_TRUE(Stripify(triangle.data(), triangle.size(), strip));
    ASSERT_EQ(strip.size(), 3u);
    EXPECT_EQ(WoundTriangles(DestripifyAll(strip)), WoundTriangles(triangle));
}

TEST(Stripify, TwoTrianglesOnAnEdgeMakeOneStripOfFour)
{
    const Indices32 triangles = {0, 1, 2, 2, 1, 3};
    dynamic_array<std::uint32_t> strip;
    ASSERT_TRUE(Stripify(triangles.data(), triangles.size(), strip));
    // A strip without joins needs two indices more than it has triangles, so two triangles take
    // four.
    EXPECT_EQ(strip.size(), 4u);
    EXPECT_EQ(WoundTriangles(DestripifyAll(strip)), WoundTriangles(triangles));
}

TEST(Stripify, SeparateTrianglesJoinWithDegenerateTrianglesAndKeepTheirWinding)
{
    const Indices32 triangles = {0, 1, 2, 3, 4, 5};
    dynamic_array<std::uint32_t> strip;
    ASSERT_TRUE(Stripify(triangles.data(), triangles.size(), strip));
    // The six vertices alone would fill 6 places. The repeated indices that join the parts make
    // the strip longer, and their degenerate triangles vanish again when it is expanded.
    EXPECT_GT(strip.size(), 6u);
    const Indices32 back = DestripifyAll(strip);
    EXPECT_EQ(back.size(), 6u);
    EXPECT_EQ(WoundTriangles(back), WoundTriangles(triangles));
}

TEST(Stripify, ThreeTrianglesOnOneEdgeFailAndLeaveTheStrip)
{
    // The edge between 0 and 1 belongs to all three triangles, but an edge can link to just one
    // neighbour, so no adjacency can be built. Failure must leave the caller's strip alone, unlike
    // the empty input below, which succeeds and clears it.
    const Indices32 triangles = {0, 1, 2, 1, 0, 3, 0, 1, 4};
    dynamic_array<std::uint32_t> strip;
    strip.push_back(7);
    EXPECT_FALSE(Stripify(triangles.data(), triangles.size(), strip));
    ASSERT_EQ(strip.size(), 1u);
    EXPECT_EQ(strip[0], 7u);
}

TEST(Stripify, NoTrianglesGiveAnEmptyStrip)
{
    dynamic_array<std::uint32_t> strip;
    strip.push_back(7);
    EXPECT_TRUE(Stripify(nullptr, 0, strip));
    EXPECT_TRUE(strip.empty());
    // Two indices don't make a triangle, so this counts as empty input as well.
    const Indices32 two = {0, 1};
    strip.push_back(7);
    EXPECT_TRUE(Stripify(two.data(), two.size(), strip));
    EXPECT_TRUE(strip.empty());
}

TEST(Stripify, MeshesOfManyStripsKeepEveryTriangleAndItsWinding)
{
    // Grids, a fan (a vertex shared by many), and a list with a degenerate triangle.
    Indices32 fan;
    // Eleven triangles around vertex 0, each sharing an edge with the next.
    for (std::uint32_t i = 1; i < 12; ++i)
        fan.insert(fan.end(), {0, i, i + 1});
    Indices32 withDegenerate = Grid(3, 2);
    // Grid(3, 2) has 4 x 3 vertices, numbered 0 to 11, so 20 and 21 occur in the added triangle
    // only.
    withDegenerate.insert(withDegenerate.end(), {20, 20, 21});
    const Indices32 meshes[] = {Grid(1, 1), Grid(4, 1), Grid(7, 5), Grid(40, 30), fan, withDegenerate};
    for (const Indices32& triangles : meshes)
    {
        dynamic_array<std::uint32_t> strip;
        ASSERT_TRUE(Stripify(triangles.data(), triangles.size(), strip)) << triangles.size();
        auto expected = WoundTriangles(triangles);
        // Degenerate triangles don't survive the trip through a strip, so this one is taken out of
        // the expected set. For the other meshes the erase finds nothing.
        expected.erase(Canonical(20, 20, 21));
        EXPECT_EQ(WoundTriangles(DestripifyAll(strip)), expected) << triangles.size();
    }
    // A row of quads is one strip without joins (at most one vertex repeated
    // in front to keep the first triangle's winding).
    dynamic_array<std::uint32_t> row;
    const Indices32 rowTriangles = Grid(4, 1);
    ASSERT_TRUE(Stripify(rowTriangles.data(), rowTriangles.size(), row));
    // Four quads are eight triangles, so one strip takes 10 indices, or 11 with the repeated first
    // vertex.
    EXPECT_LE(row.size(), 11u);
    EXPECT_GE(row.size(), 10u);
}

TEST(StripBuildingBlocks, ChunkedArrayKeepsOrderAcrossChunks)
{
    ChunkedArray array;
    // With nothing added there is no storage to point to, so callers must be ready for null.
    EXPECT_EQ(array.Collapse(), nullptr);
    // 4096 + 8192 + ... bytes: 10000 values span three chunks.
    for (std::uint32_t i = 0; i < 10000; ++i)
        array.Add(i * 3);
    ASSERT_EQ(array.GetCount(), 10000u);
    // Collapse returns the values as one continuous run in the order they were added.
    const std::uint32_t* values = array.Collapse();
    for (std::uint32_t i = 0; i < 10000; ++i)
        ASSERT_EQ(values[i], i * 3) << i;
    array.Add(5);
    // Adding still works after a collapse. The pointer is fetched again here, as the one from
    // before the Add can't be relied on to reach the new value.
    EXPECT_EQ(array.Collapse()[10000], 5u);
}

TEST(StripBuildingBlocks, RadixRanksAreStableAndChainAcrossKeys)
{
    RadixSorter sorter;
    // The ranks are indices into the keys in ascending order: both -3 (1, 4), 0 (5), both 5 (0,
    // 3), 256 (6), 700000 (2). Equal keys keep their input order, and negative keys come before
    // zero.
    const std::int32_t keys[] = {5, -3, 700000, 5, -3, 0, 256};
    const std::uint32_t* ranks = sorter.Sort(keys, 7).GetRanks();
    EXPECT_EQ(std::vector<std::uint32_t>(ranks, ranks + 7), (std::vector<std::uint32_t>{1, 4, 5, 0, 3, 6, 2}));

    // By minor, then major: ordered by major, ties by minor.
    const std::uint32_t minor[] = {2, 1, 0, 3};
    const std::uint32_t major[] = {1, 0, 1, 0};
    RadixSorter chained;
    chained.Sort(minor, 4);
    // The second sort starts from the order the first one left, 2, 1, 0, 3, so it must use the
    // same sorter. A fresh one would order the major ties by position and give 1, 3, 0, 2.
    ranks = chained.Sort(major, 4).GetRanks();
    EXPECT_EQ(std::vector<std::uint32_t>(ranks, ranks + 4), (std::vector<std::uint32_t>{1, 3, 2, 0}));
}

TEST(StripBuildingBlocks, AdjacencyLinksBothWaysWithEdgeNumbers)
{
    const std::uint16_t triangles[] = {0, 1, 2, 2, 1, 3};
    TriangleAdjacency adjacency;
    ASSERT_TRUE(adjacency.Init(triangles, 2));
    // Edge {1, 2} is edge 2 (B, C) of the first and edge 0 (A, B) of the second.
    EXPECT_EQ(adjacency.GetTriangle(0).links[2], 1u | (0u << 30));
    // A link packs the neighbour's index in the low 30 bits and the neighbour's own edge number in
    // the top two: triangle 0, edge 2. The next check shows that an open edge holds
    // kNoAdjacentTriangle.
    EXPECT_EQ(adjacency.GetTriangle(1).links[0], 0u | (2u << 30));
    EXPECT_EQ(adjacency.GetTriangle(0).links[0], kNoAdjacentTriangle);
    const AdjacencyTriangle& first = adjacency.GetTriangle(0);
    // The first triangle runs 0, 1, 2 and back to 0, so 2 to 0 follows its winding and is edge 1.
    // The opposite direction, 0 to 2, is found only when the last argument is true.
    EXPECT_EQ(first.FindWindingEdge(2, 0, false), 1);
    EXPECT_EQ(first.FindWindingEdge(0, 2, false), kNoTriangleEdge);
    EXPECT_EQ(first.FindWindingEdge(0, 2, true), 1);
    EXPECT_EQ(first.OppositeVertex(2, 1), 0u);
    // Vertex 3 is not part of this triangle, so there is no opposite vertex and the marker value
    // comes back.
    EXPECT_EQ(first.OppositeVertex(3, 1), kNoAdjacentTriangle);
}
