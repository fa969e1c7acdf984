// Smooth normals: area-weighted face normals summed per vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Filters/Mesh/MeshSkinning.h"

namespace
{
std::vector<Vector3f> Normals(std::vector<Vector3f> positions, const std::vector<std::uint32_t>& triangles)
{
    std::vector<Vector3f> normals(positions.size(), Vector3f(9, 9, 9));
    StrideIterator<Vector3f> out{reinterpret_cast<std::uint8_t*>(normals.data()), int(sizeof(Vector3f))};
    const StrideIterator<Vector3f> in{reinterpret_cast<std::uint8_t*>(positions.data()), int(sizeof(Vector3f))};
    CalculateNormals(in, triangles.data(), std::uint32_t(positions.size()), std::uint32_t(triangles.size() / 3), out);
    EXPECT_EQ(reinterpret_cast<Vector3f*>(out.pointer), normals.data() + normals.size());
    return normals;
}
} // namespace

TEST(CalculateNormals, OneTriangleFacesAlongItsWinding)
{
    const auto normals = Normals({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(3, 3, 3)}, {0, 1, 2});
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(normals[v], Vector3f(0, 0, 1)) << v;
    EXPECT_EQ(normals[3], Vector3f(0, 0, 0));
}

TEST(CalculateNormals, SharedVerticesAverageByArea)
{
    // Faces with normals (0, 0, 1) and (1, 0, 0), sharing the edge (0,0,0)-(0,1,0).
    const std::vector<Vector3f> positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0),
                                             Vector3f(0, 0, 1)};
    auto normals = Normals(positions, {0, 1, 2, 0, 2, 3});
    EXPECT_NEAR(normals[0].x, 0.70710678f, 1e-6f);
    EXPECT_EQ(normals[0].y, 0.0f);
    EXPECT_NEAR(normals[0].z, 0.70710678f, 1e-6f);
    EXPECT_EQ(normals[1], Vector3f(0, 0, 1));
    EXPECT_EQ(normals[3], Vector3f(1, 0, 0));

    // Twice the side gives four times the area: the shared normal leans towards x.
    auto larger = Normals({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 2, 0), Vector3f(0, 0, 2)},
                          {0, 1, 2, 0, 2, 3});
    EXPECT_NEAR(larger[0].x / larger[0].z, 2.0f, 1e-5f);

    // Degenerate triangles and no triangles at all leave zeros.
    auto degenerate = Normals({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(2, 0, 0)}, {0, 1, 2});
    EXPECT_EQ(degenerate[1], Vector3f(0, 0, 0));
    auto none = Normals({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, {});
    EXPECT_EQ(none[0], Vector3f(0, 0, 0));
}
