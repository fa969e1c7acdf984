/*
 * Covers how instance IDs are handed out, how the map from ID to object behaves under heavy
 * reloading, and how objects are created, found and destroyed by ID. Runtime objects get negative
 * even IDs counting down and file objects positive even ones counting up, which leaves -1 and -2
 * free as reserved map keys. The map tests use made-up pointers that serve only as values to
 * compare. The object tests share one process-wide counter and object table, so they compare IDs
 * with each other or pass their own.
 */
#include <algorithm>
#include <thread>

#include <gtest/gtest.h>

#include "ClassDoubles.h"
#include "ObjectModelTestEnvironment.h"
#include "RecordingPersistentObjectProvider.h"
#include "Runtime/BaseClasses/InstanceIDCounter.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"

TEST(InstanceIDCounter, RuntimeAndFileCountersStepByTwoAndSkipReservedKeys)
{
    struct Case
    {
        InstanceIDCounter counter;
        int32_t limit;
        int32_t firstThree[3];
        int32_t afterLimit;
    };
    Case cases[] = {
        {MakeRuntimeInstanceIDCounter(), kRuntimeInstanceIDAfterGlobalManagers, {-12, -14, -16}, -10002},
        {MakeFileInstanceIDCounter(), kFileInstanceIDAfterGlobalManagers, {2, 4, 6}, 10002},
    };
    // By reference, since Next() and AdvanceTo() change the counter and the later checks build on
    // the earlier calls.
    for (Case& c : cases)
    {
        for (int32_t expected : c.firstThree)
        {
            const int32_t id = c.counter.Next();
            EXPECT_EQ(id, expected);
            EXPECT_EQ(id & 1, 0);
            EXPECT_NE(id, -1);
            // -2 is even, so the check for even IDs would not rule it out. The runtime counter
            // misses it by starting at -12 and going down.
            EXPECT_NE(id, -2);
        }
        c.counter.AdvanceTo(c.limit);
        EXPECT_EQ(c.counter.Next(), c.afterLimit);
        // Already beyond: the counter does not move back.
        c.counter.AdvanceTo(c.limit);
        // The difference between afterLimit and limit is one step, so this expects -10004 and
        // 10004. A counter that moved back to the limit would hand out afterLimit a second time.
        EXPECT_EQ(c.counter.Next(), c.afterLimit + (c.afterLimit - c.limit));
    }
}

TEST(InstanceIDs, FirstRuntimeIDIsMinus12AndResetMovesToMinus10002Once)
{
    EXPECT_EQ(FirstRuntimeInstanceID(), -12);
    int32_t before;
    {
        // A short-lived object shows where the counter stands, which depends on what ran earlier
        // in the process.
        ScopedObject object(18);
        before = object.get()->GetInstanceID();
    }
    Object::ResetRuntimeInstanceIDCounter();
    ScopedObject first(18);
    // A repeated run finds the counter already beyond the limit.
    EXPECT_EQ(first.get()->GetInstanceID(), before > -10000 ? -10002 : before - 2);
    // The counter is already past the limit, so the second reset changes nothing and the next ID
    // is just one step lower. Going back would hand out IDs already in use.
    Object::ResetRuntimeInstanceIDCounter();
    ScopedObject second(18);
    EXPECT_EQ(second.get()->GetInstanceID(), first.get()->GetInstanceID() - 2);
}

TEST(InstanceIDMap, StartsWithItsTableAndHoldsALevelWithoutRehash)
{
    // Keys run from -12 down in steps of two, and values are multiples of 16 starting at 16, so
    // none is null. For i = 1 the entry is -14 with 32.
    InstanceIDMap map;
    EXPECT_EQ(map.BucketCount(), InstanceIDMap::kInitialBuckets);
    for (int32_t i = 0; i < 100000; ++i)
        map.Insert(-2 * (i + 6), reinterpret_cast<Object*>(static_cast<uintptr_t>(16 * (i + 1))));
    EXPECT_EQ(map.Size(), 100000u);
    EXPECT_EQ(map.BucketCount(), InstanceIDMap::kInitialBuckets);
    EXPECT_EQ(map.Find(-12), reinterpret_cast<Object*>(16));
    EXPECT_EQ(map.Find(-14), reinterpret_cast<Object*>(32));
}

// A level unloaded and loaded again: its entries erased, then room reserved
// for as many new ones, which drops the erased entries' markers on the way.
TEST(InstanceIDMap, BulkReloadKeepsLiveEntriesAndTheTableSize)
{
    InstanceIDMap map;
    // The offset keeps the product positive for the negative IDs as well: the lowest, -2010, gives
    // 16 * 997990. Each ID gets its own value, so a lookup that lands on another entry shows up.
    auto objectFor = [](int32_t id) { return reinterpret_cast<Object*>(static_cast<uintptr_t>(16 * (id + 1000000))); };
    for (int32_t id = 2; id <= 2 * 60000; id += 2)
        map.Insert(id, objectFor(id));
    for (int32_t id = -12; id >= -12 - 2 * 999; id -= 2)
        map.Insert(id, objectFor(id));
    for (int32_t id = 2; id <= 2 * 60000; id += 2)
        map.Erase(id);
    map.Erase(3); // never there: no marker
    map.ReserveMore(60000);
    // Of 61000 entries the 60000 with positive IDs were erased. Dropping markers moves entries
    // about, so each of the 1000 left is looked up again.
    EXPECT_EQ(map.Size(), 1000u);
    EXPECT_EQ(map.BucketCount(), InstanceIDMap::kInitialBuckets);
    for (int32_t id = -12; id >= -12 - 2 * 999; id -= 2)
        ASSERT_EQ(map.Find(id), objectFor(id)) << id;
    EXPECT_EQ(map.Find(2), nullptr);
    // These IDs start right after the erased ones, so none of them was in the map before.
    for (int32_t id = 120002; id <= 120000 + 2 * 60000; id += 2)
        ASSERT_TRUE(map.Insert(id, objectFor(id))) << id;
    EXPECT_EQ(map.Size(), 61000u);
    EXPECT_EQ(map.Find(120002), objectFor(120002));
    EXPECT_EQ(map.Find(2 * 60000), nullptr);
}

// Reloads of several sizes beside live entries: markers too few to be worth a
// walk over the table stay, the rest go first, and either way the live and the
// new entries are found, the erased ones are not, and the table keeps its size.
TEST(InstanceIDMap, ReloadsOfAnySizeKeepEntriesAndTheTableSize)
{
    struct Case
    {
        int32_t live, reloaded;
    };
    // The cases run from no live entries, through few and many beside a smaller reload, to a
    // reload twice the size of the live set.
    for (const Case& c : {Case{0, 10000}, Case{1000, 20000}, Case{50000, 20000}, Case{20000, 40000}})
    {
        InstanceIDMap map;
        auto objectFor = [](int32_t id) { return reinterpret_cast<Object*>(static_cast<uintptr_t>(16 * (id + 1000000))); };
        for (int32_t i = 0; i < c.live; ++i)
            map.Insert(-12 - 2 * i, objectFor(-12 - 2 * i));
        for (int round = 0; round < 3; ++round)
        {
            // Each round inserts the same IDs again, and every insert must succeed: an erased ID
            // may not count as still present.
            for (int32_t i = 1; i <= c.reloaded; ++i)
                ASSERT_TRUE(map.Insert(2 * i, objectFor(2 * i))) << c.live << "/" << c.reloaded << " round " << round;
            for (int32_t i = 1; i <= c.reloaded; ++i)
                map.Erase(2 * i);
            map.ReserveMore(static_cast<size_t>(c.reloaded));
        }
        for (int32_t i = 1; i <= c.reloaded; ++i)
            ASSERT_TRUE(map.Insert(2 * i + 1000000, objectFor(2 * i))) << c.live << "/" << c.reloaded;
        EXPECT_EQ(map.Size(), static_cast<size_t>(c.live + c.reloaded)) << c.live << "/" << c.reloaded;
        EXPECT_EQ(map.BucketCount(), InstanceIDMap::kInitialBuckets) << c.live << "/" << c.reloaded;
        for (int32_t i = 0; i < c.live; ++i)
            ASSERT_EQ(map.Find(-12 - 2 * i), objectFor(-12 - 2 * i)) << c.live << "/" << c.reloaded;
        for (int32_t i = 1; i <= c.reloaded; ++i)
        {
            ASSERT_EQ(map.Find(2 * i), nullptr) << c.live << "/" << c.reloaded;
            ASSERT_EQ(map.Find(2 * i + 1000000), objectFor(2 * i)) << c.live << "/" << c.reloaded;
        }
    }
}

// The markers counted are the ones left: an ID that comes back takes its
// marker again, so a level reloaded over and over never piles up enough of
// them to be worth a walk over the table, while as many distinct erasures do.
TEST(InstanceIDMap, MarkersCountedAreTheOnesLeftNotTheErasures)
{
    auto objectFor = [](int32_t id) { return reinterpret_cast<Object*>(static_cast<uintptr_t>(16 * (id + 1000000))); };
    const int32_t level = 10000;
    InstanceIDMap map;
    for (int round = 0; round < 8; ++round)
    {
        // Too few to be worth the walk: they stay for the same IDs to take.
        map.ReserveMore(level);
        // Before the first round nothing has been erased. Later the 10000 markers of the round
        // before are still there, since the call did not rebuild the table.
        EXPECT_EQ(map.ErasedMarkerCount(), round == 0 ? 0u : static_cast<size_t>(level)) << round;
        for (int32_t i = 1; i <= level; ++i)
            ASSERT_TRUE(map.Insert(2 * i, objectFor(2 * i))) << round;
        EXPECT_EQ(map.ErasedMarkerCount(), 0u) << round;
        for (int32_t i = 1; i <= level; ++i)
            map.Erase(2 * i);
        map.Erase(3); // never there: no marker
        // Eight rounds erase 80000 times in total, yet the count returns to 10000 each time
        // because the inserts took the old markers back. Erasing 3 must not add one.
        EXPECT_EQ(map.ErasedMarkerCount(), static_cast<size_t>(level)) << round;
    }
    // The same count of new IDs each time: the markers add up until a quarter
    // of the table is marked, and then go before the next level comes in.
    size_t expected = level;
    // Starts from the 10000 markers left above. The loop ends once the markers times
    // kMarkerShareForRebuild reach the bucket count, the point at which ReserveMore() is expected
    // to rebuild.
    for (int32_t round = 1; expected * InstanceIDMap::kMarkerShareForRebuild < map.BucketCount(); ++round)
    {
        // Still below the limit, so the call must leave the markers as they are.
        map.ReserveMore(level);
        EXPECT_EQ(map.ErasedMarkerCount(), expected) << round;
        for (int32_t i = 1; i <= level; ++i)
            ASSERT_TRUE(map.Insert(2 * i + 1000000 * round, objectFor(i))) << round;
        for (int32_t i = 1; i <= level; ++i)
            map.Erase(2 * i + 1000000 * round);
        // Read back from the map and not added up, since the test asks only for more than one
        // level's worth. The check below also stops the loop from running on for ever if the
        // markers failed to pile up.
        expected = map.ErasedMarkerCount();
        ASSERT_GT(expected, static_cast<size_t>(level)) << round;
    }
    // Now enough is marked, so the same call clears all markers without changing the number of
    // buckets.
    map.ReserveMore(level);
    EXPECT_EQ(map.ErasedMarkerCount(), 0u);
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_EQ(map.BucketCount(), InstanceIDMap::kInitialBuckets);
    // The emptied table takes entries again and holds nothing erased.
    EXPECT_TRUE(map.Insert(4, objectFor(4)));
    EXPECT_EQ(map.Find(4), objectFor(4));
    EXPECT_EQ(map.Find(2), nullptr);
    EXPECT_EQ(map.Find(2 + 1000000), nullptr);
}

TEST(InstanceIDMap, KeepsFirstEntryAndRefusesReservedKeysAndNull)
{
    InstanceIDMap map;
    Object* a = reinterpret_cast<Object*>(16);
    Object* b = reinterpret_cast<Object*>(32);
    EXPECT_TRUE(map.Insert(4, a));
    // The second insert is refused and does not replace the first pointer, so the return value is
    // the only sign of a duplicate ID.
    EXPECT_FALSE(map.Insert(4, b));
    EXPECT_EQ(map.Find(4), a);
    EXPECT_FALSE(map.Insert(-1, a));
    EXPECT_FALSE(map.Insert(-2, a));
    EXPECT_FALSE(map.Insert(6, nullptr));
    EXPECT_EQ(map.Find(-1), nullptr);
    EXPECT_EQ(map.Find(-2), nullptr);
    map.Erase(4);
    EXPECT_EQ(map.Find(4), nullptr);
    // Erasing a reserved key does nothing, and the size counts just the one real entry that came
    // and went.
    map.Erase(-1);
    EXPECT_EQ(map.Size(), 0u);
}

TEST(ObjectCreation, ModesRegisterDeferOrUseTheGivenID)
{
    Object* registered = CreateObjectFromClassID(kEditorExtensionClassID, 5000, kMemBaseObject, kCreateAndRegister);
    EXPECT_EQ(Object::IDToPointer(5000), registered);
    // The object already knows its ID but cannot be found by it until RegisterInstanceID() adds
    // it.
    Object* deferred = CreateObjectFromClassID(kEditorExtensionClassID, 5002, kMemBaseObject, kCreateDeferRegistration);
    EXPECT_EQ(deferred->GetInstanceID(), 5002);
    EXPECT_EQ(Object::IDToPointer(5002), nullptr);
    Object::RegisterInstanceID(deferred);
    EXPECT_EQ(Object::IDToPointerThreadSafe(5002), deferred);

    // In this mode creation does not take the lock itself, so the caller holds it around the call.
    // The ID 0 asks for a new runtime ID, hence the negative result.
    LockObjectCreation();
    Object* noLock = CreateObjectFromClassID(kEditorExtensionClassID, 0, kMemBaseObject, kCreateAndRegisterNoLock);
    UnlockObjectCreation();
    EXPECT_LT(noLock->GetInstanceID(), 0);
    EXPECT_EQ(Object::IDToPointer(noLock->GetInstanceID()), noLock);

    // Read now, because the object cannot be asked once it is destroyed.
    const int32_t noLockID = noLock->GetInstanceID();
    for (Object* object : {registered, deferred, noLock})
        DestroyEngineObject(object);
    EXPECT_EQ(Object::IDToPointer(5000), nullptr);
    EXPECT_EQ(Object::IDToPointer(5002), nullptr);
    EXPECT_EQ(Object::IDToPointer(noLockID), nullptr);
    // Null has to be accepted without effect.
    DestroyEngineObject(nullptr);
}

TEST(ObjectCreation, ConstructionClearsFlagsAndHideFlagsKeepFourBits)
{
    ScopedObject object(18);
    EXPECT_FALSE(object.get()->IsPersistent());
    EXPECT_EQ(object.get()->GetHideFlags(), 0);
    EXPECT_EQ(object.get()->GetMemoryLabel(), kMemBaseObject);
    // Only the low four bits are kept: 11101 in binary becomes 1101, which is 0xD.
    object.get()->SetHideFlags(0x1D);
    EXPECT_EQ(object.get()->GetHideFlags(), 0xD);
    EXPECT_EQ(object.get()->GetUnusedAssetScanFlags(), 0u);
    EXPECT_STREQ(object.get()->GetName(), "");
    EXPECT_EQ(object.get()->GetClassName(), "EditorExtension");
}

TEST(ObjectQueries, FindAllDerivedObjectsSortsByInstanceID)
{
    RecordingPersistentObjectProvider files;
    // The object exists only in the provider at first, so the load below has to create it under ID
    // 40.
    files.HoldInFile(40, kTransformID);
    ScopedObject gameObject(1);
    ScopedObject transformA(kTransformID);
    ScopedObject camera(kCameraID);
    Object* fromFile = LoadObjectFromPersistentManager(40);
    ASSERT_NE(fromFile, nullptr);

    std::vector<int32_t> ids;
    EXPECT_EQ(Object::FindAllDerivedObjects(Component::kClassID, &ids, true), 3);
    // The camera was made after transformA and so has the lower runtime ID, and the file ID is
    // positive and comes last. The game object is no component and is not counted.
    EXPECT_EQ(ids, (std::vector<int32_t>{camera.get()->GetInstanceID(), transformA.get()->GetInstanceID(), 40}));
    // With no list given the call just counts.
    EXPECT_EQ(Object::FindObjectsOfType(kTransformID, nullptr), 2);
    std::vector<Object*> objects;
    Object::FindObjectsOfType(kTransformID, &objects, true);
    EXPECT_EQ(objects, (std::vector<Object*>{transformA.get(), fromFile}));
    // No ScopedObject owns the loaded object, so it is destroyed by hand.
    DestroyEngineObject(fromFile);
}

TEST(ObjectQueries, ClearIDsOfLoadedObjectsAndAvailability)
{
    RecordingPersistentObjectProvider files;
    files.HoldInFile(60, kTransformID);
    ScopedObject live(18);
    // One ID is loaded, one is only in a file and one is unknown. The first two count as
    // available.
    int32_t ids[] = {live.get()->GetInstanceID(), 60, -99998};
    EXPECT_TRUE(Object::IsInstanceIDAvailable(ids[0]));
    EXPECT_TRUE(Object::IsInstanceIDAvailable(60));
    EXPECT_FALSE(Object::IsInstanceIDAvailable(-99998));
    Object::ClearIDsOfLoadedObjects(ids, 3);
    // Only the loaded object's ID is zeroed. An ID that could still be loaded stays, and so does
    // the unknown one.
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 60);
    EXPECT_EQ(ids[2], -99998);
}

TEST(ObjectDestruction, PersistentObjectsAreDetachedFromTheirFile)
{
    RecordingPersistentObjectProvider files;
    Object* object = CreateObjectFromClassID(kEditorExtensionClassID, 70, kMemBaseObject, kCreateAndRegister);
    // This flag is what makes the destruction tell the provider, which notes the ID in
    // unpersisted.
    object->SetIsPersistent(true);
    EXPECT_TRUE(object->IsPersistent());
    DestroyEngineObject(object);
    EXPECT_EQ(files.unpersisted, (std::vector<int32_t>{70}));
    EXPECT_EQ(Object::IDToPointer(70), nullptr);
}
