#pragma once
// Cache of one 16-byte record per spatial cell and travel direction for the
// particle collision module. Cells are s wide in x and z and 4 s high in y,
// s being the cell size passed with every call.

#include <cstddef>
#include <cstdint>
#include <sparsehash/dense_hash_map>

#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Math/Vector3.h"

// Opaque to the cache.
struct CollisionVoxelRecord
{
    uint32_t words[4];
};
static_assert(sizeof(CollisionVoxelRecord) == 16, "a voxel record is 16 bytes");

namespace collision_voxel_detail
{
// The engine's STL-label allocator with the member types sparsehash asks for.
template <class T>
class SparseHashAllocator : public STLAllocator<T, kMemSTL>
{
public:
    typedef T value_type;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;
    template <class U>
    struct rebind
    {
        typedef SparseHashAllocator<U> other;
    };

    SparseHashAllocator() = default;
    template <class U>
    SparseHashAllocator(const SparseHashAllocator<U>& other) : STLAllocator<T, kMemSTL>(other)
    {
    }
    size_type max_size() const { return size_type(-1) / sizeof(T); }
};

// Keys that differ only in direction start probing at the same bucket.
struct HighWordHash
{
    size_t operator()(uint64_t key) const { return size_t(key >> 32); }
};
} // namespace collision_voxel_detail

class CollisionVoxelCache
{
public:
    CollisionVoxelCache();

    // True, with the record copied out, when the cell and direction are present.
    bool Find(const Vector3f& position, const Vector3f& direction, CollisionVoxelRecord& record,
              float cellSize) const;
    // Inserts or overwrites; true when the record is stored.
    bool Insert(const Vector3f& position, const Vector3f& direction, const CollisionVoxelRecord& record,
                float cellSize);
    // Empties the table, back to its starting bucket count.
    void Clear() { m_Table.clear(); }
    size_t GetCount() const { return m_Table.size(); }

    // The key of a position and direction: the cell's hash with its low word
    // combined with the dominant axis and sign of the direction.
    static uint64_t ComputeKey(const Vector3f& position, const Vector3f& direction, float cellSize);
    static uint64_t HashCell(int32_t x, int32_t y, int32_t z);
    // 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z; ties go to x, then y; a zero
    // component counts as negative.
    static uint32_t DirectionIndex(const Vector3f& direction);
    // floor(value / size) as a signed 32-bit cell number, saturating at the
    // integer limits (NaN gives 0).
    static int32_t CellCoordinate(float value, float size);

    static uint64_t EmptyKey();
    static uint64_t DeletedKey();

private:
    typedef google::dense_hash_map<uint64_t, CollisionVoxelRecord, collision_voxel_detail::HighWordHash,
                                   std::equal_to<uint64_t>,
                                   collision_voxel_detail::SparseHashAllocator<std::pair<const uint64_t, CollisionVoxelRecord>>>
        Table;
    Table m_Table;
    uint64_t m_EmptyKey;
    uint64_t m_DeletedKey;
};
