#pragma once
// Our occlusion layer: the data stored in a level's "m_PVSData", its loader,
// the visibility query and the occlusion buffer that culling tests dynamic
// bounds against. The data holds what the scene registry relies on (its
// objects and gates with their user IDs); it carries no occluders, so the
// query reports every static object as possibly visible and leaves the
// state flag clear: the registry's plane test then decides, and the buffer
// test is the plane test of the query's camera.
//
// The stored form, little-endian UInt32 words: the tag 0x4443434F ("OCCD"),
// the block's size in bytes (the whole block), the object count, the gate
// count, one user ID per object, one per gate. Anything else is refused.
//
// Sections: the data block; the gate states; the query camera and buffer;
// the query.

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// ---- The data block -------------------------------------------------------------------------
class OcclusionData
{
public:
    enum : uint32_t { kTag = 0x4443434Fu, kHeaderWords = 4 };

    // Null when the bytes are empty or not a valid block.
    static OcclusionData* Load(const uint8_t* bytes, size_t size);
    static void Free(OcclusionData* data);

    // The block's bytes as loaded (written back byte for byte).
    const uint8_t* GetBytes() const { return m_Bytes.data(); }
    uint32_t GetSize() const { return static_cast<uint32_t>(m_Bytes.size()); }
    int GetObjectCount() const { return static_cast<int>(m_ObjectCount); }
    int GetGateCount() const { return static_cast<int>(m_GateCount); }
    // Bytes of the gate-state bit vector: one bit per gate, whole words.
    int GetGateStateSize() const { return static_cast<int>((m_GateCount + 31) / 32 * 4); }
    uint32_t GetObjectUserID(int object) const { return Word(kHeaderWords + object); }
    uint32_t GetGateUserID(int gate) const { return Word(kHeaderWords + m_ObjectCount + gate); }

    // Makes the stored form of these user IDs (test data and seeds).
    static void Write(const uint32_t* objectUserIDs, int objectCount, const uint32_t* gateUserIDs, int gateCount,
                      dynamic_array<uint8_t>& out);

    // Made by Load only.
    OcclusionData() : m_Bytes(kMemPVS) {}

private:
    uint32_t Word(uint32_t index) const;

    dynamic_array<uint8_t> m_Bytes;
    uint32_t m_ObjectCount = 0;
    uint32_t m_GateCount = 0;
};

// ---- The gate states ------------------------------------------------------------------------
// A bit vector over a caller's buffer: bit g set = gate g open.
class GateStateVector
{
public:
    GateStateVector(uint8_t* buffer, int sizeInBytes) : m_Bits(buffer), m_Size(sizeInBytes) {}
    void SetGate(int gate, bool open);
    bool IsGateOpen(int gate) const;

private:
    uint8_t* m_Bits;
    int m_Size;
};

// ---- The query camera and buffer ----------------------------------------------------------------
struct OcclusionCamera
{
    Matrix4x4f worldToClip;
    Vector3f position;
    // The frustum planes of the camera followed by the user clip planes.
    Plane planes[10];
    int planeCount = 0;
};

// What a query leaves for the tests of the rest of a cull.
class OcclusionBuffer
{
public:
    void SetCamera(const OcclusionCamera& camera) { m_Camera = camera; }
    // Whether the box between the corners may be visible.
    bool IsAABBVisible(const Vector3f& minimum, const Vector3f& maximum) const;

private:
    OcclusionCamera m_Camera;
};

// ---- The query ------------------------------------------------------------------------------------
class OcclusionQuery
{
public:
    explicit OcclusionQuery(const OcclusionData& data) : m_Data(data) {}
    void SetGateStates(const GateStateVector* gates) { m_Gates = gates; }
    const GateStateVector* GetGateStates() const { return m_Gates; }
    void SetOcclusionBuffer(OcclusionBuffer* buffer) { m_Buffer = buffer; }
    // Set when the listed objects need no further test.
    bool GetStateFlag() const { return false; }

    // Fills indices (capacity entries) with the objects that may be visible
    // from camera, and sets the buffer (when attached) to the camera; the
    // count listed.
    int QueryPortalVisibility(uint32_t flags, int32_t* indices, int capacity, const OcclusionCamera& camera);

private:
    const OcclusionData& m_Data;
    const GateStateVector* m_Gates = nullptr;
    OcclusionBuffer* m_Buffer = nullptr;
};
