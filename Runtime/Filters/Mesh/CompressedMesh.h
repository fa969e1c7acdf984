#pragma once
// The stored quantised form of a mesh: bit-packed arrays of its channels,
// skin and indices. A plain mesh stores it with every vector empty; the
// packing is in PackedBitVector, the compressor in CompressedMesh.cpp.

#include <cstdint>
#include <vector>

#include "Runtime/Serialize/SerializeTraits.h"

class Mesh;

// Floats packed with a range and a start.
struct PackedBitVectorFloat
{
    std::uint32_t m_NumItems = 0;
    float m_Range = 0.0f;
    float m_Start = 0.0f;
    std::vector<std::uint8_t> m_Data;
    std::uint8_t m_BitSize = 0;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_NumItems);
        TRANSFER(m_Range);
        TRANSFER(m_Start);
        TRANSFER(m_Data);
        transfer.Align();
        TRANSFER(m_BitSize);
        transfer.Align();
    }
};

// Unsigned integers packed with a bit size.
struct PackedBitVectorInt
{
    std::uint32_t m_NumItems = 0;
    std::vector<std::uint8_t> m_Data;
    std::uint8_t m_BitSize = 0;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_NumItems);
        TRANSFER(m_Data);
        transfer.Align();
        TRANSFER(m_BitSize);
        transfer.Align();
    }
};

struct CompressedMesh
{
    PackedBitVectorFloat m_Vertices;
    PackedBitVectorFloat m_UV;
    PackedBitVectorFloat m_BindPoses;
    PackedBitVectorFloat m_Normals;
    PackedBitVectorFloat m_Tangents;
    PackedBitVectorInt m_Weights;
    PackedBitVectorInt m_NormalSigns;
    PackedBitVectorInt m_TangentSigns;
    PackedBitVectorInt m_BoneIndices;
    PackedBitVectorInt m_Triangles;
    PackedBitVectorInt m_Colors;

    // Fills this (empty) form from the mesh at level 1, 2 or 3 (other levels store 0 bits).
    void Compress(const Mesh& mesh, int level);
    // Rebuilds the mesh's indices, vertices, skin and stored bind poses; false,
    // with the mesh left without them, when the form does not hold together.
    bool Decompress(Mesh& mesh) const;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Vertices);
        TRANSFER(m_UV);
        TRANSFER(m_BindPoses);
        TRANSFER(m_Normals);
        TRANSFER(m_Tangents);
        TRANSFER(m_Weights);
        TRANSFER(m_NormalSigns);
        TRANSFER(m_TangentSigns);
        TRANSFER(m_BoneIndices);
        TRANSFER(m_Triangles);
        TRANSFER(m_Colors);
    }
};
