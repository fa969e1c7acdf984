/*
 * Runs WeldVertices on small hand-made meshes and compares its outputs exactly. Positions and
 * indices are rewritten in place, while remap receives, for each input vertex, the number it has
 * after welding. The return value tells whether anything was merged: it is false for distinct,
 * empty and oversized input. Because survivors keep the order of their first appearance, the
 * expected arrays can be written out by hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "Runtime/Geometry/VertexWelding.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// The element type is deduced for Vector3f lists, but index lists must name uint16_t, since plain
// integer literals would otherwise deduce int.
template <class T>
dynamic_array<T> MakeArray(std::initializer_list<T> values)
{
    dynamic_array<T> a;
    for (const T& v : values)
        a.push_back(v);
    return a;
}

template <class T>
std::vector<T> ToVector(const dynamic_array<T>& a)
{
    return std::vector<T>(a.begin(), a.end());
}

using Indices16 = std::vector<uint16_t>;
} // namespace

TEST(VertexWelding, QuadWithTwoDuplicatePairs)
{
    // Two triangles of a quad, each with its own three corners.
    dynamic_array<Vector3f> positions = MakeArray({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0),
                                                   Vector3f(0, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0)});
    dynamic_array<uint16_t> indices = MakeArray<uint16_t>({0, 1, 2, 3, 4, 5});
    dynamic_array<uint16_t> remap;
    EXPECT_TRUE(WeldVertices(positions, indices, remap));

    const std::vector<Vector3f> expectedPositions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0),
                                                     Vector3f(0, 1, 0)};
    EXPECT_EQ(ToVector(positions), expectedPositions);
    // Vertex 3 repeats vertex 0 and vertex 4 repeats vertex 2, so they take those numbers; vertex
    // 5 is new and becomes 3. The indices were 0 to 5 in order, so rewriting them through remap
    // gives the same list.
    EXPECT_EQ(ToVector(remap), (Indices16{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(ToVector(indices), (Indices16{0, 1, 2, 0, 2, 3}));
}

TEST(VertexWelding, DistinctAndEmptyInputsChangeNothing)
{
    dynamic_array<Vector3f> positions = MakeArray({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)});
    dynamic_array<uint16_t> indices = MakeArray<uint16_t>({2, 1, 0});
    dynamic_array<uint16_t> remap;
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(positions.size(), 3u);
    EXPECT_EQ(ToVector(indices), (Indices16{2, 1, 0}));
    EXPECT_EQ(ToVector(remap), (Indices16{0, 1, 2}));

    dynamic_array<Vector3f> none;
    // Only noRemap gets the stale entry 9, which shows that empty input still clears the output.
    dynamic_array<uint16_t> noIndices, noRemap = MakeArray<uint16_t>({9});
    EXPECT_FALSE(WeldVertices(none, noIndices, noRemap));
    EXPECT_TRUE(noRemap.empty());
}

TEST(VertexWelding, SignedZerosAlwaysMerge)
{
    // Every sign pattern of zero in x and z, and both zeros at another point.
    dynamic_array<Vector3f> positions;
    // Bit 0 of signs chooses the zero in x and bit 1 the one in z, so signs = 3 gives (-0, 1, -0).
    for (int signs = 0; signs < 4; ++signs)
        positions.push_back(Vector3f(signs & 1 ? -0.0f : 0.0f, 1.0f, signs & 2 ? -0.0f : 0.0f));
    positions.push_back(Vector3f(-0.0f, 1, 2));
    positions.push_back(Vector3f(0.0f, -0.0f, 2));
    positions.push_back(Vector3f(0.0f, 0.0f, 2));
    dynamic_array<uint16_t> indices = MakeArray<uint16_t>({0, 3, 4, 5, 6});
    dynamic_array<uint16_t> remap;
    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(positions.size(), 3u);
    // The four sign patterns collapse to vertex 0, position 4 stays apart as vertex 1, and
    // positions 5 and 6 differ only in the sign of y's zero, so both become vertex 2.
    EXPECT_EQ(ToVector(indices), (Indices16{0, 0, 1, 2, 2}));
}

TEST(VertexWelding, LargeMeshWithSeams)
{
    // A grid whose every vertex appears twice, as at a texture seam.
    const int side = 150;
    dynamic_array<Vector3f> positions;
    for (int copy = 0; copy < 2; ++copy)
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                positions.push_back(Vector3f(float(x), float(y), 0.5f));
    // One copy has 150 * 150 = 22500 vertices and both have 45000, which still fits 16 bits. Index
    // 22500 is the second copy's first vertex and welds to 0; 44999 is its last and welds to
    // 22499.
    dynamic_array<uint16_t> indices = MakeArray<uint16_t>({0, uint16_t(side * side), uint16_t(2 * side * side - 1)});
    dynamic_array<uint16_t> remap;
    EXPECT_TRUE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(positions.size(), size_t(side * side));
    EXPECT_EQ(ToVector(indices), (Indices16{0, 0, uint16_t(side * side - 1)}));
}

TEST(VertexWelding, RefusesMoreVerticesThan16BitIndicesAddress)
{
    LogCapture log;
    // All the vertices are equal, so a weld would shrink the array to one; the unchanged size
    // proves that the refusal came first.
    dynamic_array<Vector3f> positions(kMaxWeldableVertices + 1, Vector3f(1, 2, 3));
    dynamic_array<uint16_t> indices = MakeArray<uint16_t>({0, 1, 2});
    dynamic_array<uint16_t> remap;
    EXPECT_FALSE(WeldVertices(positions, indices, remap));
    EXPECT_EQ(positions.size(), kMaxWeldableVertices + 1);
    EXPECT_EQ(ToVector(indices), (Indices16{0, 1, 2}));
    EXPECT_TRUE(remap.empty());
    EXPECT_TRUE(log.Contains("Can't weld 65537 vertices"));

    // Exactly 65536 still fits.
    dynamic_array<Vector3f> largest(kMaxWeldableVertices, Vector3f(1, 2, 3));
    EXPECT_TRUE(WeldVertices(largest, indices, remap));
    EXPECT_EQ(largest.size(), 1u);
    EXPECT_EQ(remap.size(), kMaxWeldableVertices);
    EXPECT_EQ(remap.back(), 0);
}
