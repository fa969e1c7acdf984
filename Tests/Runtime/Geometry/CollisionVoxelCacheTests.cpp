/*
 * Checks a cache that files four-word records under a position and a direction of movement. The
 * position is reduced to a cell and the direction to one of six axis-and-sign numbers, and both go
 * into one key, so nearby queries moving much the same way share a record. The cell size takes
 * part in the key, so Insert and Find must be given the same one. Two key values are reserved as
 * markers for table slots and can't be stored. The tests take the two reductions first, then
 * storing and finding, the reserved keys and growth.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "Runtime/Geometry/CollisionVoxelCache.h"

namespace
{
// Four consecutive words, so one number identifies the record and the last word shows that it was
// copied whole: Record(200) ends in 203.
CollisionVoxelRecord Record(uint32_t v)
{
    return CollisionVoxelRecord{{v, v + 1, v + 2, v + 3}};
}

const float kCell = 2.0f;
} // namespace

TEST(CollisionVoxelCache, CellCoordinates)
{
    struct Case
    {
        float value, size;
        int32_t cell;
    };
    // A boundary belongs to the cell above it: 2.0 / 2 is cell 1. Negative values floor, so -0.1
    // is cell -1 and not 0. Values too large for an int32_t stop at its limits and NaN gives 0,
    // since a plain cast of either is undefined in C++.
    const Case cases[] = {
        {-0.1f * kCell, kCell, -1}, {0.0f, kCell, 0},       {1.99f, kCell, 0},
        {2.0f, kCell, 1},           {-2.0f, kCell, -1},     {FLT_MAX, kCell, INT32_MAX},
        {-FLT_MAX, kCell, INT32_MIN}, {NAN, kCell, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollisionVoxelCache::CellCoordinate(c.value, c.size), c.cell) << c.value;
}

TEST(CollisionVoxelCache, DirectionIndex)
{
    struct Case
    {
        Vector3f v;
        uint32_t index;
    };
    // The index is twice the dominant axis, plus 1 unless that component is above zero. Ties go to
    // the earlier axis, so (0, 1, 1) counts as y. The zero vector falls to x, and as 0 is not
    // above zero it gives 1.
    const Case cases[] = {
        {Vector3f(1, 0, 0), 0},  {Vector3f(-1, 0, 0), 1}, {Vector3f(0, 2, 1), 2},
        {Vector3f(0, -2, 1), 3}, {Vector3f(0, 1, 3), 4},  {Vector3f(0, 1, -3), 5},
        {Vector3f(1, 1, 1), 0},  {Vector3f(0, 1, 1), 2},  {Vector3f(0, 0, 0), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CollisionVoxelCache::DirectionIndex(c.v), c.index) << c.v.x << "," << c.v.y << "," << c.v.z;
}

TEST(CollisionVoxelCache, SharedAndSeparateRecords)
{
    CollisionVoxelCache cache;
    Vector3f p(10.2f, 3.0f, -5.5f);
    EXPECT_TRUE(cache.Insert(p, Vector3f(0, 0, 1), Record(100), kCell));

    // Same cell, same dominant axis and sign: one record.
    CollisionVoxelRecord found = {};
    // Both points fall in the same cell: x 10.2 and 11.9 halve to 5.1 and 5.95, z -5.5 and -4.1 to
    // -2.75 and -2.05, which floor to 5 and -3.
    EXPECT_TRUE(cache.Find(Vector3f(11.9f, 1.0f, -4.1f), Vector3f(0.1f, 0.2f, 5), found, kCell));
    EXPECT_EQ(found.words[0], 100u);
    // 3.9 cells higher is still the same vertical band (cells are 4 s high).
    EXPECT_TRUE(cache.Find(Vector3f(10.2f, 0.05f + 3.9f * kCell, -5.5f), Vector3f(0, 0, 1), found, kCell));
    // With a cell size of 2 a band is 8 high, and 0.05 + 7.8 = 7.85 still lies in band 0.
    EXPECT_EQ(CollisionVoxelCache::ComputeKey(Vector3f(10.2f, 0.05f, -5.5f), Vector3f(0, 0, 1), kCell),
              CollisionVoxelCache::ComputeKey(Vector3f(10.2f, 0.05f + 3.9f * kCell, -5.5f), Vector3f(0, 0, 1), kCell));

    // The opposite sign is another record.
    EXPECT_FALSE(cache.Find(p, Vector3f(0, 0, -1), found, kCell));
    EXPECT_TRUE(cache.Insert(p, Vector3f(0, 0, -1), Record(200), kCell));
    EXPECT_TRUE(cache.Find(p, Vector3f(0, 0, -1), found, kCell));
    EXPECT_EQ(found.words[3], 203u);
    EXPECT_EQ(cache.GetCount(), 2u);

    // Inserting again overwrites.
    EXPECT_TRUE(cache.Insert(p, Vector3f(0, 0, 1), Record(300), kCell));
    EXPECT_TRUE(cache.Find(p, Vector3f(0, 0, 1), found, kCell));
    EXPECT_EQ(found.words[0], 300u);
    EXPECT_EQ(cache.GetCount(), 2u);

    cache.Clear();
    EXPECT_FALSE(cache.Find(p, Vector3f(0, 0, 1), found, kCell));
    EXPECT_EQ(cache.GetCount(), 0u);
}

TEST(CollisionVoxelCache, NegativeCoordinatesFloor)
{
    CollisionVoxelCache cache;
    EXPECT_TRUE(cache.Insert(Vector3f(-0.1f * kCell, 1, 1), Vector3f(1, 0, 0), Record(1), kCell));
    CollisionVoxelRecord found = {};
    EXPECT_TRUE(cache.Find(Vector3f(-0.9f * kCell, 1, 1), Vector3f(1, 0, 0), found, kCell));
    // Rounding toward zero would put -0.2 and 0.2 into one cell; flooring keeps them apart as -1
    // and 0.
    EXPECT_FALSE(cache.Find(Vector3f(0.1f * kCell, 1, 1), Vector3f(1, 0, 0), found, kCell));
}

TEST(CollisionVoxelCache, SentinelKeysAreNeverStored)
{
    // Cell (0, 0, 0) moving along +x produces the deleted sentinel; a position
    // in the cell of the largest float moving along +x the empty sentinel.
    ASSERT_EQ(CollisionVoxelCache::ComputeKey(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1, 0, 0), kCell),
              CollisionVoxelCache::DeletedKey());
    ASSERT_EQ(CollisionVoxelCache::ComputeKey(Vector3f(FLT_MAX, FLT_MAX, FLT_MAX), Vector3f(1, 0, 0), kCell),
              CollisionVoxelCache::EmptyKey());

    CollisionVoxelCache cache;
    CollisionVoxelRecord found = {};
    // Insert returns false for a reserved key and stores nothing, because a slot holding that key
    // could not be told from an empty or deleted one. Callers must expect such positions to miss
    // each time.
    EXPECT_FALSE(cache.Insert(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1, 0, 0), Record(1), kCell));
    EXPECT_FALSE(cache.Find(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(1, 0, 0), found, kCell));
    EXPECT_FALSE(cache.Insert(Vector3f(FLT_MAX, FLT_MAX, FLT_MAX), Vector3f(1, 0, 0), Record(2), kCell));
    EXPECT_FALSE(cache.Find(Vector3f(FLT_MAX, FLT_MAX, FLT_MAX), Vector3f(1, 0, 0), found, kCell));
    EXPECT_EQ(cache.GetCount(), 0u);

    // The same cell in the other directions is cached normally.
    EXPECT_TRUE(cache.Insert(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(-1, 0, 0), Record(3), kCell));
    EXPECT_TRUE(cache.Find(Vector3f(0.5f, 0.5f, 0.5f), Vector3f(-1, 0, 0), found, kCell));
    EXPECT_EQ(found.words[0], 3u);
}

TEST(CollisionVoxelCache, ManyCellsGrowTheTable)
{
    CollisionVoxelCache cache;
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(cache.Insert(Vector3f(float(i) * kCell + 5, 0.5f, 1), Vector3f(0, 1, 0), Record(uint32_t(i)), kCell));
    EXPECT_EQ(cache.GetCount(), 1000u);
    // Reads back only after the last insertion, so records stored early must have survived each
    // growth of the table.
    for (int i = 0; i < 1000; ++i)
    {
        CollisionVoxelRecord found = {};
        ASSERT_TRUE(cache.Find(Vector3f(float(i) * kCell + 5, 0.5f, 1), Vector3f(0, 1, 0), found, kCell));
        EXPECT_EQ(found.words[0], uint32_t(i));
    }
}
