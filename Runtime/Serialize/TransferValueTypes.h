#pragma once
// Stream forms of the math value types, for their own Transfer routines:
//
//     template <class TransferFunction>
//     void Vector3f::Transfer(TransferFunction& transfer) { TransferVector3Fields(transfer, x, y, z); }
//
// "Vector3f"/"Vector4f": x, y, z(, w) floats, node flagged kVectorValueMetaFlag.
// "Matrix4x4f": e00 .. e33 row by row over column-major memory.
// 32-bit colour: version 2, one UInt32 "rgba". "AABB" and "Rectf" are plain
// member transfers ("m_Center", "m_Extent"; four floats in member order).

#include <cstdint>

#include "Runtime/Serialize/TransferFlags.h"

template <class TransferFunction>
void TransferVector3Fields(TransferFunction& transfer, float& x, float& y, float& z)
{
    transfer.AddMetaFlag(kVectorValueMetaFlag);
    transfer.Transfer("x", x);
    transfer.Transfer("y", y);
    transfer.Transfer("z", z);
}

template <class TransferFunction>
void TransferVector4Fields(TransferFunction& transfer, float& x, float& y, float& z, float& w)
{
    transfer.AddMetaFlag(kVectorValueMetaFlag);
    transfer.Transfer("x", x);
    transfer.Transfer("y", y);
    transfer.Transfer("z", z);
    transfer.Transfer("w", w);
}

// File order is row by row; memory is column-major, so "eRC" is element C * 4 + R.
struct MatrixElementName
{
    const char* name;
    int memoryIndex;
};
inline const MatrixElementName* GetMatrix4x4ElementNames()
{
    static const MatrixElementName kNames[16] = {
        {"e00", 0}, {"e01", 4}, {"e02", 8},  {"e03", 12}, {"e10", 1}, {"e11", 5}, {"e12", 9},  {"e13", 13},
        {"e20", 2}, {"e21", 6}, {"e22", 10}, {"e23", 14}, {"e30", 3}, {"e31", 7}, {"e32", 11}, {"e33", 15},
    };
    return kNames;
}

template <class TransferFunction>
void TransferMatrix4x4Fields(TransferFunction& transfer, float (&columnMajor)[16])
{
    const MatrixElementName* names = GetMatrix4x4ElementNames();
    for (int i = 0; i < 16; ++i)
        transfer.Transfer(names[i].name, columnMajor[names[i].memoryIndex]);
}

template <class TransferFunction>
void TransferColorRGBA32Field(TransferFunction& transfer, uint32_t& rgba)
{
    transfer.SetVersion(2);
    transfer.Transfer("rgba", rgba, kPlainDataMetaFlag);
}
