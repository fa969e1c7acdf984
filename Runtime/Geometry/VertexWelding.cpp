#include "Runtime/Geometry/VertexWelding.h"

#include <cstring>
#include <string>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int32_t kNoVertex = -1;

uint32_t FloatBits(float f)
{
    // -0 and +0 compare equal, so they must always meet in one chain, whatever
    // the hash below does with the sign bit.
    if (f == 0.0f)
        f = 0.0f;
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}

uint32_t HashPosition(const Vector3f& p)
{
    uint32_t h = FloatBits(p.x) + 11u * FloatBits(p.y) - 17u * FloatBits(p.z);
    h &= 0x7fffffffu;
    return h ^ (h >> 22) ^ (h >> 12);
}

size_t BucketCountFor(size_t count)
{
    size_t buckets = 1;
    while (buckets < count)
        buckets <<= 1;
    return buckets;
}
// Compacts positions[0..count) to its distinct positions in order of first
// occurrence and writes remap[i] = the new index of old vertex i; returns the
// number of distinct positions.
size_t WeldVertexPositions(Vector3f* positions, size_t count, uint16_t* remap)
{
    size_t bucketCount = BucketCountFor(count);
    int32_t* table = static_cast<int32_t*>(
        OVANA_MALLOC(kMemDefaultTemp, (bucketCount + count) * sizeof(int32_t)));
    if (table == nullptr)
    {
        // Already reported by the allocator; leave the mesh unwelded.
        for (size_t i = 0; i < count; ++i)
            remap[i] = uint16_t(i);
        return count;
    }
    int32_t* buckets = table;
    int32_t* next = table + bucketCount;
    for (size_t b = 0; b < bucketCount; ++b)
        buckets[b] = kNoVertex;

    size_t distinct = 0;
    for (size_t i = 0; i < count; ++i)
    {
        // Read before the compaction below may overwrite slot i.
        Vector3f p = positions[i];
        uint32_t bucket = HashPosition(p) & uint32_t(bucketCount - 1);

        int32_t match = kNoVertex;
        for (int32_t j = buckets[bucket]; j != kNoVertex; j = next[j])
            if (positions[j] == p)
            {
                match = j;
                break;
            }

        if (match != kNoVertex)
        {
            remap[i] = uint16_t(match);
            continue;
        }
        remap[i] = uint16_t(distinct);
        positions[distinct] = p;
        next[distinct] = buckets[bucket];
        buckets[bucket] = int32_t(distinct);
        ++distinct;
    }

    OVANA_FREE(kMemDefaultTemp, table);
    return distinct;
}
} // namespace

bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices,
                  dynamic_array<uint16_t>& remap)
{
    size_t count = positions.size();
    if (count > kMaxWeldableVertices)
    {
        ErrorString("Can't weld " + std::to_string(count) + " vertices: 16-bit indices address at most " +
                    std::to_string(kMaxWeldableVertices));
        remap.clear();
        return false;
    }
    remap.resize_uninitialized(count);
    size_t distinct = WeldVertexPositions(positions.data(), count, remap.data());
    if (distinct == count)
        return false;

    positions.resize_uninitialized(distinct);
    for (uint16_t& index : indices)
    {
        // An index past the old vertex count was invalid before; it stays as it was.
        if (index < count)
            index = remap[index];
    }
    return true;
}
