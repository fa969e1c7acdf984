#pragma once
// Builds one mesh out of several (mesh, submesh, transform) instances: all
// vertices of each instance's mesh, optionally transformed, and the indices
// of the chosen submesh of each, merged into one submesh or one per instance.

#include <cstddef>

#include "Runtime/Math/Matrix4x4.h"

class Mesh;

struct CombineInstance
{
    Mesh* mesh = nullptr;
    int subMeshIndex = 0;
    Matrix4x4f transform{};
    // (1, 1, 0, 0): the second UV set is copied unchanged.
    float secondUVScaleOffset[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    int vertexOffset = 0;
};

// The most vertices one combined mesh takes: its indices are 16-bit.
const std::size_t kMaxCombinedVertices = 65000;

void CombineMeshes(const CombineInstance* instances, std::size_t count, Mesh& destination, bool mergeSubMeshes,
                   bool useMatrices);
