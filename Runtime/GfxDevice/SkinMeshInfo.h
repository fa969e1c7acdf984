#pragma once
// One skinning job: the skinned mesh renderer fills the record, the device
// copies it into its job list and runs it on a job worker between
// BeginSkinning and EndSkinning.

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"

class VBO;

struct SkinMeshInfo
{
    // The skinning kernel, run on a worker; and the release of the record's
    // temporary memory, run on the main thread once the job is done.
    void (*skin)(SkinMeshInfo& info);
    void (*release)(SkinMeshInfo& info);

    const void* inVertices;
    const Matrix4x4f* cachedPose;
    const void* boneWeights;
    int inStride;
    int outStride;
    int vertexCount;
    int boneCount;
    int bonesPerVertex;
    std::uint32_t channelMask;
    // Where the skinned vertices go; replaced by the mapped stream when an output buffer is given.
    void* outVertices;

    VBO* outVBO;
    void* tempMemory;

    void Release()
    {
        if (release != nullptr)
            release(*this);
    }
};
