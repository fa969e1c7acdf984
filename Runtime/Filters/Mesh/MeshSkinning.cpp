#include "Runtime/Filters/Mesh/MeshSkinning.h"

#include <cmath>

void CalculateNormals(StrideIterator<Vector3f> positions, const std::uint32_t* triangles, std::uint32_t vertexCount,
                      std::uint32_t triangleCount, StrideIterator<Vector3f>& normals)
{
    for (std::uint32_t v = 0; v < vertexCount; ++v)
        normals[v] = Vector3f(0.0f, 0.0f, 0.0f);
    for (std::uint32_t t = 0; t < triangleCount; ++t)
    {
        const std::uint32_t i0 = triangles[3 * t], i1 = triangles[3 * t + 1], i2 = triangles[3 * t + 2];
        const Vector3f p0 = positions[i0];
        const Vector3f a = positions[i2] - p0;
        const Vector3f b = positions[i1] - p0;
        // |b x a| is twice the area, which weights the face.
        const Vector3f n(b.y * a.z - b.z * a.y, b.z * a.x - b.x * a.z, b.x * a.y - b.y * a.x);
        normals[i0] += n;
        normals[i1] += n;
        normals[i2] += n;
    }
    for (std::uint32_t v = 0; v < vertexCount; ++v, ++normals)
    {
        Vector3f& n = *normals;
        const float l = n.x * n.x + n.y * n.y + n.z * n.z;
        if (l != 0.0f)
            n *= 1.0f / std::sqrt(l);
    }
}
