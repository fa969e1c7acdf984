/*
 * Sets up an object model holding the mesh class, creates meshes in it, and turns a compressed
 * rotation curve into flat bytes and back. StartMeshObjectModel has to run before the first
 * NewMesh. Write and Read are mirror images: a field added, moved or resized in one needs the same
 * change in the other, or every later field shifts. Read accepts input of any length, and the
 * curve it returns can then be decompressed into a KeptRotationCurve, which stores the keys for
 * the caller to inspect.
 */
#pragma once
// What the mesh loader fuzzer and its seed maker share: the object model with
// the mesh class, started once, and the plain layout of a rotation-curve form.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/CompressedAnimationCurve.h"
#include "Runtime/Filters/Mesh/Mesh.h"

inline void StartMeshObjectModel()
{
    // The count passed below must match the length of this array.
    const ClassEntryFunction entries[] = {&RegisterClass_Mesh};
    RegisterAllClasses(entries, 1);
    InitializeObjectModel();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
}

// The caller ends the mesh's life with DestroyEngineObject, as both the fuzzer and the seed maker
// do.
inline Mesh& NewMesh()
{
    Object* object = CreateObjectFromClassID(Mesh::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    object->Reset();
    return *static_cast<Mesh*>(object);
}

// A stored rotation-curve form laid out plainly (its file form belongs to the
// animation clip): the three vectors' headers, then their bytes.

namespace RotationCurveForm
{
// Copies the value's in-memory bytes, so the argument's type fixes the width and the machine fixes
// the byte order.
template <class Value>
void Put(std::vector<std::uint8_t>& out, const Value& value)
{
    const std::uint8_t* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(value));
}

inline std::vector<std::uint8_t> Write(const CompressedAnimationCurve& curve)
{
    std::vector<std::uint8_t> out;
    Put(out, curve.m_Times.m_NumItems);
    Put(out, curve.m_Times.m_BitSize);
    // The cast fixes the length at the four bytes Read expects, whatever the width of size_t.
    Put(out, std::uint32_t(curve.m_Times.m_Data.size()));
    Put(out, curve.m_Values.m_NumItems);
    Put(out, std::uint32_t(curve.m_Values.m_Data.size()));
    Put(out, curve.m_Slopes.m_NumItems);
    Put(out, curve.m_Slopes.m_Range);
    Put(out, curve.m_Slopes.m_Start);
    Put(out, curve.m_Slopes.m_BitSize);
    Put(out, std::uint32_t(curve.m_Slopes.m_Data.size()));
    // Same order as the headers, since Read has only the lengths to tell where one vector ends and
    // the next begins.
    for (const std::vector<std::uint8_t>* data : {&curve.m_Times.m_Data, &curve.m_Values.m_Data, &curve.m_Slopes.m_Data})
        out.insert(out.end(), data->begin(), data->end());
    return out;
}

// Reads what the bytes hold; a header or data cut short stays short.
class Reader
{
public:
    // Borrows the bytes without copying them, so they must outlive the reader.
    Reader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    template <class Value>
    Value Get()
    {
        Value value{};
        if (m_Size - m_Position >= sizeof(value))
            std::memcpy(&value, m_Data + m_Position, sizeof(value));
        // A value cut short comes back as zero and uses up the rest: with 3 bytes left, a
        // four-byte Get returns 0 and a following one-byte Get also returns 0, not a leftover
        // byte.
        m_Position = m_Size - m_Position >= sizeof(value) ? m_Position + sizeof(value) : m_Size;
        return value;
    }
    std::vector<std::uint8_t> Bytes(std::uint32_t count)
    {
        // Limits the stored length to what remains, so a claimed 3000000000 with 10 bytes left
        // copies and allocates just 10.
        const std::size_t take = std::min<std::size_t>(count, m_Size - m_Position);
        std::vector<std::uint8_t> bytes(m_Data + m_Position, m_Data + m_Position + take);
        m_Position += take;
        return bytes;
    }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    // Stays at or below m_Size, which keeps the unsigned subtractions above from wrapping.
    std::size_t m_Position = 0;
};

inline CompressedAnimationCurve Read(const std::uint8_t* data, std::size_t size)
{
    Reader reader(data, size);
    CompressedAnimationCurve curve;
    // The form carries no path, so a fixed one is filled in.
    curve.m_Path = "Fuzzed";
    curve.m_Times.m_NumItems = reader.Get<std::uint32_t>();
    curve.m_Times.m_BitSize = reader.Get<std::uint8_t>();
    // Lengths are kept until the whole 34-byte header is read, because the data of all three
    // vectors follows it. Item counts are not adjusted to the data found.
    const std::uint32_t timesBytes = reader.Get<std::uint32_t>();
    curve.m_Values.m_NumItems = reader.Get<std::uint32_t>();
    const std::uint32_t valuesBytes = reader.Get<std::uint32_t>();
    curve.m_Slopes.m_NumItems = reader.Get<std::uint32_t>();
    curve.m_Slopes.m_Range = reader.Get<float>();
    curve.m_Slopes.m_Start = reader.Get<float>();
    curve.m_Slopes.m_BitSize = reader.Get<std::uint8_t>();
    const std::uint32_t slopesBytes = reader.Get<std::uint32_t>();
    curve.m_Times.m_Data = reader.Bytes(timesBytes);
    curve.m_Values.m_Data = reader.Bytes(valuesBytes);
    curve.m_Slopes.m_Data = reader.Bytes(slopesBytes);
    return curve;
}

// Keeps what the decompressor hands it.
class KeptRotationCurve : public RotationCurve
{
public:
    std::vector<KeyframeT<Quaternionf>> keys;
    // Index 0 holds the pre-infinity mode, index 1 the post-infinity mode.
    int modes[2] = {};
    std::string path;
    std::size_t GetKeyCount() const override { return keys.size(); }
    // The index must be below GetKeyCount(), and the reference holds only until the keys are next
    // changed.
    const KeyframeT<Quaternionf>& GetKey(std::size_t index) const override { return keys[index]; }
    // Replaces earlier keys with copies, so the source array may go away afterwards.
    void AssignKeys(const KeyframeT<Quaternionf>* first, std::size_t count) override { keys.assign(first, first + count); }
    int GetPreInfinity() const override { return modes[0]; }
    int GetPostInfinity() const override { return modes[1]; }
    void SetPreInfinity(int mode) override { modes[0] = mode; }
    void SetPostInfinity(int mode) override { modes[1] = mode; }
    const std::string& GetPath() const override { return path; }
    void SetPath(const std::string& newPath) override { path = newPath; }
    void InvalidateCache() override {}
};
} // namespace RotationCurveForm
