/*
 * Maps a position and direction to a 64-bit key and keeps one record per key in a dense hash
 * table. Find and Insert build the key the same way, through cell numbers, a hash of them and a
 * direction index. Both refuse the two keys the table reserves as markers.
 */
#include "Runtime/Geometry/CollisionVoxelCache.h"

#include <climits>
#include <cmath>

#include "Runtime/Utilities/MurmurHash.h"

namespace
{
const uint64_t kCellHashSeed = 0xdeadbeef186726feULL;
}

CollisionVoxelCache::CollisionVoxelCache()
    : m_EmptyKey(EmptyKey()), m_DeletedKey(DeletedKey())
{
    // dense_hash_map must be given its empty key before the first insertion.
    m_Table.set_empty_key(m_EmptyKey);
    m_Table.set_deleted_key(m_DeletedKey);
}

uint64_t CollisionVoxelCache::HashCell(int32_t x, int32_t y, int32_t z)
{
    uint8_t bytes[12];
    const int32_t cell[3] = {x, y, z};
    for (int axis = 0; axis < 3; ++axis)
    {
        // Bytes are laid out lowest first by shifting, so the hash input does not depend on the
        // machine's byte order.
        uint32_t v = uint32_t(cell[axis]);
        for (int b = 0; b < 4; ++b)
            bytes[axis * 4 + b] = uint8_t(v >> (8 * b));
    }
    return HashMurmur64(bytes, sizeof(bytes), kCellHashSeed);
}

uint64_t CollisionVoxelCache::EmptyKey()
{
    return HashCell(INT32_MAX, INT32_MAX, INT32_MAX);
}

uint64_t CollisionVoxelCache::DeletedKey()
{
    return HashCell(0, 0, 0);
}

int32_t CollisionVoxelCache::CellCoordinate(float value, float size)
{
    float cell = std::floor(value / size);
    // Only NaN differs from itself. These tests come before the cast because converting NaN or an
    // out-of-range float to an integer is undefined.
    if (!(cell == cell))
        return 0;
    if (cell >= 2147483648.0f)
        return INT32_MAX;
    if (cell <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(cell);
}

uint32_t CollisionVoxelCache::DirectionIndex(const Vector3f& v)
{
    float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    if (ax >= ay && ax >= az)
        return v.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return v.y > 0.0f ? 2 : 3;
    return v.z > 0.0f ? 4 : 5;
}

uint64_t CollisionVoxelCache::ComputeKey(const Vector3f& position, const Vector3f& direction, float cellSize)
{
    // With cell size 1, y = 5 falls in cell 1 while x = 5 falls in cell 5. The size itself is not
    // in the key, so a lookup must pass the size used at insertion.
    uint64_t h = HashCell(CellCoordinate(position.x, cellSize), CellCoordinate(position.y, 4.0f * cellSize),
                          CellCoordinate(position.z, cellSize));
    // The index is at most 5, so only the low three bits change and the high word used for
    // bucketing stays the same.
    return h ^ uint64_t(DirectionIndex(direction));
}

bool CollisionVoxelCache::Find(const Vector3f& position, const Vector3f& direction, CollisionVoxelRecord& record,
                               float cellSize) const
{
    uint64_t key = ComputeKey(position, direction, cellSize);
    // The table cannot hold its sentinel keys; such a cell is never cached.
    if (key == m_EmptyKey || key == m_DeletedKey)
        return false;
    Table::const_iterator it = m_Table.find(key);
    if (it == m_Table.end())
        return false;
    record = it->second;
    return true;
}

bool CollisionVoxelCache::Insert(const Vector3f& position, const Vector3f& direction,
                                 const CollisionVoxelRecord& record, float cellSize)
{
    uint64_t key = ComputeKey(position, direction, cellSize);
    // Cell (0, 0, 0) with direction index 0 produces exactly the deleted key, for example, and is
    // refused here.
    if (key == m_EmptyKey || key == m_DeletedKey)
        return false;
    // insert leaves an existing entry untouched and returns its iterator, so the overwrite is done
    // by hand.
    std::pair<Table::iterator, bool> result = m_Table.insert(Table::value_type(key, record));
    if (!result.second)
        result.first->second = record;
    return true;
}
