// Sections: the data block; the gate states; the buffer; the query.
#include "Runtime/Camera/OcclusionData.h"

#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Geometry/Intersection.h"

// ---- The data block -------------------------------------------------------------------------
uint32_t OcclusionData::Word(uint32_t index) const
{
    // Built byte by byte, so the result depends on neither host byte order nor alignment: bytes 4F
    // 43 43 44 read as 0x4443434F. The index is not checked, so it must lie inside the block.
    const uint8_t* at = m_Bytes.data() + index * 4u;
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

OcclusionData* OcclusionData::Load(const uint8_t* bytes, size_t size)
{
    // Word reads the header without a bound check, so all four words must be present before the
    // first call.
    if (bytes == nullptr || size < kHeaderWords * 4u || size % 4u != 0)
        return nullptr;
    // The bytes are copied, so the caller keeps its own block; the returned object is released
    // through Free.
    OcclusionData* data = OVANA_NEW(OcclusionData, kMemPVS);
    data->m_Bytes.assign(bytes, bytes + size);
    const uint32_t words = static_cast<uint32_t>(size / 4u);
    // In a 36-byte block, 9 words less 4 of header leave 5 IDs, so 3 objects demand exactly 2
    // gates. Trailing words are refused as well as missing ones.
    const uint32_t objects = data->Word(2);
    const uint32_t gates = data->Word(3);
    // The counts are checked one at a time, so their sum cannot wrap.
    const bool valid = data->Word(0) == kTag && data->Word(1) == size && objects <= words - kHeaderWords &&
                       gates == words - kHeaderWords - objects;
    if (!valid)
    {
        Free(data);
        return nullptr;
    }
    data->m_ObjectCount = objects;
    data->m_GateCount = gates;
    return data;
}

void OcclusionData::Free(OcclusionData* data)
{
    OVANA_DELETE(data, kMemPVS);
}

void OcclusionData::Write(const uint32_t* objectUserIDs, int objectCount, const uint32_t* gateUserIDs, int gateCount,
                          dynamic_array<uint8_t>& out)
{
    // One object and two gates make 4 + 3 = 7 words, 28 bytes, which is also the size word that
    // Load compares.
    const uint32_t words = kHeaderWords + static_cast<uint32_t>(objectCount + gateCount);
    out.resize_initialized(words * 4u, 0);
    uint32_t index = 0;
    auto put = [&](uint32_t value) {
        for (int b = 0; b < 4; ++b)
            out[index * 4u + b] = static_cast<uint8_t>(value >> (8 * b));
        ++index;
    };
    put(kTag);
    put(words * 4u);
    put(static_cast<uint32_t>(objectCount));
    put(static_cast<uint32_t>(gateCount));
    for (int i = 0; i < objectCount; ++i)
        put(objectUserIDs[i]);
    for (int i = 0; i < gateCount; ++i)
        put(gateUserIDs[i]);
}

// ---- The gate states ------------------------------------------------------------------------
void GateStateVector::SetGate(int gate, bool open)
{
    // Gate 10 is bit 2 of byte 1. A gate outside the buffer is ignored here and reads as closed in
    // IsGateOpen.
    if (gate < 0 || gate / 8 >= m_Size)
        return;
    const uint8_t bit = static_cast<uint8_t>(1u << (gate % 8));
    m_Bits[gate / 8] = open ? static_cast<uint8_t>(m_Bits[gate / 8] | bit) : static_cast<uint8_t>(m_Bits[gate / 8] & ~bit);
}

bool GateStateVector::IsGateOpen(int gate) const
{
    return gate >= 0 && gate / 8 < m_Size && (m_Bits[gate / 8] & (1u << (gate % 8))) != 0;
}

// ---- The buffer -------------------------------------------------------------------------------
bool OcclusionBuffer::IsAABBVisible(const Vector3f& minimum, const Vector3f& maximum) const
{
    // AABB takes a centre and half extents: corners at 2 and 6 on an axis become 4 and 2.
    const AABB box((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
    return IntersectAABBPlaneBounds(box, m_Camera.planes, m_Camera.planeCount);
}

// ---- The query --------------------------------------------------------------------------------
int OcclusionQuery::QueryPortalVisibility(uint32_t, int32_t* indices, int capacity, const OcclusionCamera& camera)
{
    // IsAABBVisible tests against this stored camera, so the buffer must be set before dynamic
    // bounds are tested.
    if (m_Buffer != nullptr)
        m_Buffer->SetCamera(camera);
    // Object indices from capacity upwards are left out, not reported.
    const int count = m_Data.GetObjectCount() < capacity ? m_Data.GetObjectCount() : capacity;
    for (int i = 0; i < count; ++i)
        indices[i] = i;
    return count;
}
