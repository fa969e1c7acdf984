#pragma once
// The quantised form of a rotation curve that animation clip compression
// stores: key times in hundredths of a second as differences, each key value
// in 32 bits (the largest component dropped and rebuilt from the others), and
// the slopes in 6-bit floats.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/Filters/Mesh/RotationCurve.h"

// Quaternions packed 32 bits each: a 3-bit flag (index of the dropped
// component, plus 4 when it is negative), then the other three components.
struct PackedQuatVector
{
    std::uint32_t m_NumItems = 0;
    std::vector<std::uint8_t> m_Data;

    static const char* GetTypeString() { return "PackedBitVector"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_NumItems);
        TRANSFER(m_Data);
        transfer.Align();
        transfer.Align();
    }
};

struct CompressedAnimationCurve
{
    std::string m_Path;
    PackedBitVectorInt m_Times;
    PackedQuatVector m_Values;
    PackedBitVectorFloat m_Slopes;
    int m_PreInfinity = 0;
    int m_PostInfinity = 0;

    static void PackQuaternions(PackedQuatVector& vector, const Quaternionf* quaternions, std::size_t count);
    // Unpacks all m_NumItems quaternions.
    static void UnpackQuaternions(const PackedQuatVector& vector, Quaternionf* out);

    void CompressQuatCurve(const RotationCurve& curve);
    // Refuses a form whose vectors cannot back its keys (the curve then gets
    // no keys, logged) and returns false.
    bool DecompressQuatCurve(RotationCurve& curve) const;
    // The stored vectors agree with each other and hold the bytes their items need.
    bool IsSound() const;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(m_Path);
        TRANSFER(m_Times);
        TRANSFER(m_Values);
        TRANSFER(m_Slopes);
        TRANSFER(m_PreInfinity);
        TRANSFER(m_PostInfinity);
    }
};
