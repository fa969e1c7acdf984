#pragma once
// A vertex's bone influences as the mesh stores them: a plain record, apart
// from the mesh so that what needs only its layout (the script value type
// check) does not compile the mesh.

#include <cstdint>

struct BoneInfluence
{
    float weight[4] = {};
    std::int32_t boneIndex[4] = {};

    static const char* GetTypeString() { return "BoneInfluence"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer("weight[0]", weight[0]);
        transfer.Transfer("weight[1]", weight[1]);
        transfer.Transfer("weight[2]", weight[2]);
        transfer.Transfer("weight[3]", weight[3]);
        transfer.Transfer("boneIndex[0]", boneIndex[0]);
        transfer.Transfer("boneIndex[1]", boneIndex[1]);
        transfer.Transfer("boneIndex[2]", boneIndex[2]);
        transfer.Transfer("boneIndex[3]", boneIndex[3]);
    }
};

// The first two influences with their weights renormalised to sum 1.
struct BoneInfluence2
{
    float weight[2];
    std::int32_t boneIndex[2];
};
