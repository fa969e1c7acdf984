/*
 * Maps each math type to a stored type name and a fixed sequence of fields by specializing
 * StructTransfer. A transfer kind's TransferStruct calls the static Transfer here, which passes
 * each member back to that same transfer by name. One routine therefore serves reading, writing
 * and type tree building, and renaming or reordering a field changes the stored form for all of
 * them.
 */
#pragma once
// Stream forms of the math value types, so that class routines transfer them
// like any other field: transfer.Transfer("m_LocalPosition", m_LocalPosition).

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TransferValueTypes.h"

template <>
struct StructTransfer<Vector3f>
{
    static std::string GetTypeString() { return "Vector3f"; }
    template <class TransferFunction>
    static void Transfer(Vector3f& data, TransferFunction& transfer)
    {
        TransferVector3Fields(transfer, data.x, data.y, data.z);
    }
};

template <>
struct StructTransfer<Vector4f>
{
    static std::string GetTypeString() { return "Vector4f"; }
    template <class TransferFunction>
    static void Transfer(Vector4f& data, TransferFunction& transfer)
    {
        TransferVector4Fields(transfer, data.x, data.y, data.z, data.w);
    }
};

// "Quaternionf": x, y, z, w floats, flagged like the vectors.
template <>
struct StructTransfer<Quaternionf>
{
    static std::string GetTypeString() { return "Quaternionf"; }
    template <class TransferFunction>
    static void Transfer(Quaternionf& data, TransferFunction& transfer)
    {
        TransferVector4Fields(transfer, data.x, data.y, data.z, data.w);
    }
};

template <>
struct StructTransfer<Matrix4x4f>
{
    static std::string GetTypeString() { return "Matrix4x4f"; }
    template <class TransferFunction>
    static void Transfer(Matrix4x4f& data, TransferFunction& transfer)
    {
        // Stored order differs from memory order: the second value, "e01", comes from m_Data[4],
        // and "e10" from m_Data[1].
        TransferMatrix4x4Fields(transfer, data.m_Data);
    }
};

template <>
struct StructTransfer<AABB>
{
    static std::string GetTypeString() { return "AABB"; }
    template <class TransferFunction>
    static void Transfer(AABB& data, TransferFunction& transfer)
    {
        // Each member is itself a Vector3f, so the box is two nested nodes with three floats each,
        // 24 bytes in all.
        transfer.Transfer("m_Center", data.m_Center);
        transfer.Transfer("m_Extent", data.m_Extent);
    }
};

template <>
struct StructTransfer<Rectf>
{
    static std::string GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    static void Transfer(Rectf& data, TransferFunction& transfer)
    {
        transfer.Transfer("x", data.x);
        transfer.Transfer("y", data.y);
        transfer.Transfer("width", data.width);
        transfer.Transfer("height", data.height);
    }
};

// The 32-bit colour travels as one UInt32 whose little-endian bytes are r, g, b, a.
template <>
struct StructTransfer<ColorRGBA8>
{
    // StoredColorRGBAf uses the same type name for four floats; this form differs by its version,
    // 2, and its single "rgba" field.
    static std::string GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    static void Transfer(ColorRGBA8& data, TransferFunction& transfer)
    {
        // The transfer needs an integer it can refer to, so the colour is packed into a local
        // first. With r, g, b, a of 1, 2, 3, 4 the value is 0x04030201.
        uint32_t rgba = data.GetUInt32();
        TransferColorRGBA32Field(transfer, rgba);
        // Only a reading transfer unpacks the local again; for the other kinds the assignment is
        // not compiled in, and the colour stays untouched.
        if constexpr (TransferFunction::IsReading())
            data = ColorRGBA8(rgba);
    }
};
