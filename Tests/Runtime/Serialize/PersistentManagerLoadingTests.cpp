// Loading objects through the persistent manager: the activation queue, the
// threaded whole-file and list loads, on-demand reads on both threads, the
// budgeted integration, reloading from disk and the queries, over files the
// serialized-file writer makes.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Serialize/ActivationQueue.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/LoadProgress.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Runtime/Serialize/LoadingTestSupport.h"
#include "Tests/Runtime/Serialize/SerializedFileTestClasses.h"
#include "Tests/TestSupport/LogCapture.h"
#include "DataTools/SerializedFileWriter/ObjectFileSet.h"

namespace
{
int NoReference(int, int) { return -1; }
// Indices count from 0 while path IDs count from 1. With count 3 the indices 0, 1, 2 refer to 1,
// 2, 0, which makes path IDs 1, 2, 3 refer to 2, 3, 1.
int NextInChain(int index, int count) { return (index + 1) % count; }

class LoadingTest : public ::testing::Test
{
protected:
    ~LoadingTest() override
    {
        // The hook is static and outlives the test, and the lambdas put in it capture the test's
        // locals by reference. The objects go next, while m_Manager still exists, because members
        // are destroyed after this body has run.
        LoadingAsset::ThreadedAwakeHook() = nullptr;
        DestroyLiveLoadedObjects();
    }

    int32_t IDOf(const std::string& file, int32_t pathID) { return m_Manager.PathAndLocalIDToInstanceID(file, pathID); }
    // Looks the object up without loading it, so null also means that it is still waiting in the
    // activation queue. The cast is unchecked: use this for files that hold LoadingAsset objects.
    LoadingAsset* Live(const std::string& file, int32_t pathID)
    {
        return static_cast<LoadingAsset*>(Object::IDToPointer(IDOf(file, pathID)));
    }
    // Reads the file's every object into the activation queue on a thread of
    // its own, as the loading thread does.
    int LoadWhole(const std::string& file, LoadProgress* progress = nullptr)
    {
        // Null lists with a count of -1 ask for the whole file. The join comes before the result
        // is read, so the caller sees a finished load, and a -1 left over would mean that the load
        // never returned a value.
        int result = -1;
        std::thread loading([&] { result = m_Manager.LoadWholeFileThreaded(file, nullptr, nullptr, -1, false, progress); });
        loading.join();
        return result;
    }

    TestPersistentManager m_Manager;
};
}

// ---- The activation queue --------------------------------------------------------------------------
TEST(ActivationQueueTest, FirstInFirstOutWithLookupByInstanceID)
{
    ActivationQueue queue;
    EXPECT_EQ(nullptr, queue.Front());
    // The IDs are out of order on purpose: a queue that sorted by ID would put 2 in front, not 8.
    for (int32_t id : {8, 2, 6, 4})
        queue.Append(id);
    EXPECT_EQ(4u, queue.Size());
    EXPECT_EQ(8, queue.Front()->instanceID);
    ASSERT_NE(nullptr, queue.Find(6));
    // A fresh entry has neither an object nor the completed mark; the load fills them in later.
    EXPECT_FALSE(queue.Find(6)->completed);
    EXPECT_EQ(nullptr, queue.Find(6)->object);
    EXPECT_EQ(nullptr, queue.Find(10));

    // One removal from the middle and one from the front leave 6, 4, still in the order of
    // appending.
    queue.Remove(*queue.Find(2));
    queue.Remove(*queue.Front());
    EXPECT_FALSE(queue.Contains(2));
    EXPECT_FALSE(queue.Contains(8));
    std::vector<int32_t> order;
    queue.ForEach([&order](ActivationEntry& entry) { order.push_back(entry.instanceID); });
    EXPECT_EQ((std::vector<int32_t>{6, 4}), order);

    // Removing the last entry and then appending checks that the tail moved back to 6; a stale
    // tail would link 12 behind a removed node.
    queue.Remove(*queue.Find(4));
    queue.Append(12);
    EXPECT_EQ(12, queue.Find(12)->instanceID);
    queue.Clear();
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.Contains(6));
    EXPECT_EQ(0u, queue.Size());
}

// Entries appended between lookups, removed before any lookup saw them, or
// taken all at once: every lookup still answers for exactly what is queued.
TEST(ActivationQueueTest, LookupsSeeEveryEntryHoweverAppendsAndRemovalsInterleave)
{
    ActivationQueue queue;
    for (int32_t id = 2; id <= 20; id += 2)
        queue.Append(id);
    // Removed before the index has seen any entry: the front, then one inside.
    queue.Remove(*queue.Front());
    // The entry is found by walking the queue, since Find is itself a lookup and would end the
    // state being tested. It is removed after the walk, not during it.
    std::vector<ActivationEntry*> inside;
    queue.ForEach([&inside](ActivationEntry& entry) {
        if (entry.instanceID == 10)
            inside.push_back(&entry);
    });
    ASSERT_EQ(1u, inside.size());
    queue.Remove(*inside[0]);
    for (int32_t id = 2; id <= 20; id += 2)
        EXPECT_EQ(id != 2 && id != 10, queue.Contains(id)) << id;
    // Appended after a lookup, then removed through a lookup.
    for (int32_t id = 22; id <= 30; id += 2)
        queue.Append(id);
    queue.Remove(*queue.Find(24));
    for (int32_t id = 22; id <= 30; id += 2)
        EXPECT_EQ(id != 24, queue.Contains(id)) << id;
    // Ten entries less 2 and 10 leave 8; five more make 13, and removing 24 leaves 12.
    EXPECT_EQ(12u, queue.Size());

    // TakeAll hands over the entries and leaves the queue empty. Appending 4 again must then find
    // the new entry, while 6, queued before the take, must stay unknown.
    int taken = 0;
    queue.TakeAll([&taken](ActivationEntry&) { ++taken; });
    EXPECT_EQ(12, taken);
    EXPECT_FALSE(queue.Contains(4));
    queue.Append(4);
    EXPECT_EQ(4, queue.Find(4)->instanceID);
    EXPECT_FALSE(queue.Contains(6));
}

TEST(ActivationQueueTest, NodesComeFromOneFixedSizePool)
{
    ActivationQueue queue;
    // Two links and the record.
    EXPECT_EQ(sizeof(ActivationQueue::Node), queue.GetPool().GetBlockSize());
    // The sum has to match exactly, so padding or an added member in the node shows up here.
    EXPECT_EQ(2 * sizeof(void*) + sizeof(ActivationEntry), sizeof(ActivationQueue::Node));
    for (int32_t id = 2; id <= 2000; id += 2)
        queue.Append(id);
    // Taken with 1000 entries queued. If Clear did not give the blocks back, the second 1000 would
    // need more bubbles and the counts below would differ.
    const size_t bubbles = queue.GetPool().GetBubbleCount();
    // Emptying and refilling reuses the blocks.
    queue.Clear();
    for (int32_t id = 2; id <= 2000; id += 2)
        queue.Append(id);
    EXPECT_EQ(bubbles, queue.GetPool().GetBubbleCount());
}

// A pool that yields no node: the queue refuses the entry and stays as it was.
TEST(ActivationQueueTest, NoNodeFromThePoolQueuesNothing)
{
    ActivationQueue queue(1);
    LogCapture log;
    // The failure is reported twice over: by the null return, which a caller has to check, and by
    // one log message.
    EXPECT_EQ(nullptr, queue.Append(6));
    EXPECT_EQ(1, log.Count("out of memory!"));
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_EQ(0u, queue.Size());
    EXPECT_FALSE(queue.Contains(6));
    EXPECT_EQ(nullptr, queue.Front());
    // The walk follows the links and not the counter, so it would notice an entry that was linked
    // in without being counted.
    int visited = 0;
    queue.ForEach([&visited](ActivationEntry&) { ++visited; });
    EXPECT_EQ(0, visited);
}

// ---- Load progress ---------------------------------------------------------------------------------
TEST(LoadProgressTest, StepsTowardsTheMaximumAndStopsThere)
{
    // Starts at a value no step can produce, so the first comparison proves that Step wrote to it.
    std::atomic<float> fraction{-1.0f};
    LoadProgress progress;
    progress.progress = &fraction;
    progress.maxProgress = 0.9f;
    progress.totalItems = 4.0f;
    // Each step adds 0.9 / 4 = 0.225. The fifth step is one more than the total and must leave the
    // fraction at 0.9.
    const float expected[] = {0.225f, 0.45f, 0.675f, 0.9f, 0.9f};
    for (float value : expected)
    {
        progress.Step();
        EXPECT_FLOAT_EQ(value, fraction.load());
    }
    // Five steps were made, but the count stops at the total of 4.
    EXPECT_EQ(4.0f, progress.processedItems);

    // With no total set there is nothing to divide by. The step then reports 1, past the
    // maxProgress of 0.9.
    LoadProgress empty;
    empty.progress = &fraction;
    empty.maxProgress = 0.9f;
    empty.Step();
    EXPECT_EQ(1.0f, fraction.load());
    // Without a fraction to write to, a step still counts its item.
    LoadProgress unwatched;
    unwatched.totalItems = 1.0f;
    unwatched.Step();
    EXPECT_EQ(1.0f, unwatched.processedItems);
}

// ---- Whole-file loads --------------------------------------------------------------------------------
TEST_F(LoadingTest, WholeFileWaitsInTheQueueUntilIntegrated)
{
    WriteAssetFiles(ChainOfAssets("whole", 3, &NextInChain));
    std::atomic<float> fraction{0.0f};
    LoadProgress progress;
    progress.progress = &fraction;
    progress.maxProgress = 0.9f;
    EXPECT_EQ(0, LoadWhole("whole", &progress));
    // The load sets the total itself from the number of objects in the file; the caller gave none.
    EXPECT_EQ(3.0f, progress.totalItems);
    EXPECT_FLOAT_EQ(0.9f, fraction.load());

    // Read and awoken on the loading side, but not registered.
    EXPECT_TRUE(m_Manager.HasPendingIntegration());
    // A queued object can't be found by its ID yet, although the manager already reports it as
    // available.
    EXPECT_EQ(nullptr, Live("whole", 1));
    EXPECT_TRUE(m_Manager.IsObjectAvailable(IDOf("whole", 2)));

    m_Manager.IntegrateAllLoadedObjects();
    EXPECT_FALSE(m_Manager.HasPendingIntegration());
    for (int32_t pathID = 1; pathID <= 3; ++pathID)
    {
        LoadingAsset* asset = Live("whole", pathID);
        ASSERT_NE(nullptr, asset);
        EXPECT_EQ(pathID, asset->m_Value);
        EXPECT_TRUE(asset->IsPersistent());
        EXPECT_EQ(1, asset->finishLoadThreadedCount.load());
        // Mode 3 is what these tests see for objects that came through the activation queue; an
        // object read directly on the main thread gets mode 1.
        EXPECT_EQ(std::vector<int>{3}, asset->finishLoadModes);
        // The expected target is the next path ID, wrapping round: 1 to 2, 2 to 3, and 3 % 3 + 1 =
        // 1.
        EXPECT_EQ(IDOf("whole", pathID % 3 + 1), asset->m_Reference.GetInstanceID());
    }
}

TEST_F(LoadingTest, FileThatCannotBeOpenedReadsNothing)
{
    LoadProgress progress;
    // A failed open returns 1 where a load that worked returns 0. The total is never set and no
    // entry is queued, so there is nothing to clean up.
    EXPECT_EQ(1, LoadWhole("no such file", &progress));
    EXPECT_EQ(0.0f, progress.totalItems);
    EXPECT_FALSE(m_Manager.HasPendingIntegration());
}

TEST_F(LoadingTest, LiveAssetIsSkippedButItsProgressItemCounts)
{
    WriteAssetFiles(ChainOfAssets("partly-live", 3, &NoReference));
    // Following the reference on the main thread reads the asset at once, without the queue, which
    // is why its mode is 1.
    LoadingAsset* live = PPtr<LoadingAsset>(IDOf("partly-live", 2)).Resolve();
    ASSERT_NE(nullptr, live);
    EXPECT_EQ(std::vector<int>{1}, live->finishLoadModes);

    std::atomic<float> fraction{0.0f};
    LoadProgress progress;
    progress.progress = &fraction;
    progress.maxProgress = 0.9f;
    EXPECT_EQ(0, LoadWhole("partly-live", &progress));
    EXPECT_FLOAT_EQ(0.9f, fraction.load());
    // The skipped asset is counted as well. Were it left out, the count would end at 2 of 3 and
    // the fraction at 0.6 instead of 0.9.
    EXPECT_EQ(3.0f, progress.processedItems);

    m_Manager.IntegrateAllLoadedObjects();
    EXPECT_EQ(live, Live("partly-live", 2));
    // The direct main-thread read ran no threaded awake, and the whole-file load that skipped the
    // asset must not add one.
    EXPECT_EQ(0, live->finishLoadThreadedCount.load());
    EXPECT_EQ(std::vector<int>{1}, live->finishLoadModes);
    EXPECT_EQ(std::vector<int>{3}, FinishLoadModesOf(IDOf("partly-live", 1)));
    EXPECT_EQ(3u, LiveLoadedObjects().size());
}

TEST_F(LoadingTest, AQueuedObjectIsNotReadAgain)
{
    WriteAssetFiles(ChainOfAssets("twice", 2, &NoReference));
    EXPECT_EQ(0, LoadWhole("twice"));
    // The first load's entries are still queued and not live, so the check for live objects alone
    // would not stop a second read.
    EXPECT_EQ(0, LoadWhole("twice"));
    // A path ID listed twice is read once as well.
    const int32_t pathIDs[] = {1, 1};
    int32_t instanceIDs[2] = {};
    EXPECT_EQ(0, m_Manager.LoadWholeFileThreaded("twice", pathIDs, instanceIDs, 2, false, nullptr));
    // The object was queued before this call, so its slot holds 0 and not its instance ID.
    EXPECT_EQ(0, instanceIDs[0]);
    m_Manager.IntegrateAllLoadedObjects();
    EXPECT_EQ(2u, LiveLoadedObjects().size());
    EXPECT_EQ(std::vector<int>{3}, FinishLoadModesOf(IDOf("twice", 1)));
    ASSERT_NE(nullptr, Live("twice", 1));
    // A second read would show here as a second threaded awake, even if one of the two copies were
    // dropped later.
    EXPECT_EQ(1, Live("twice", 1)->finishLoadThreadedCount.load());
}

// ---- Level files: reserved instance IDs ---------------------------------------------------------------
TEST_F(LoadingTest, LevelObjectsTakeTheReservedBlockAndAreUnknownAfterTheLoad)
{
    // Path IDs 1, 2 and 5; 1 refers to 5, 5 to 2.
    WriteAssetFiles({{"level-file", 1, 10, 2}, {"level-file", 2, 20, -1}, {"level-file", 5, 50, 1}});
    // Asking for an ID in another file first means that the block does not begin at the remapper's
    // starting value.
    IDOf("elsewhere", 1);
    // The ID of a level object is this base plus twice its path ID, so path IDs 1, 2 and 5 land at
    // +2, +4 and +10. The gaps at 3 and 4 stay unused.
    const int32_t reservedFirst = m_Manager.GetRemapper().GetNextFileInstanceID() + 2;

    const int32_t pathIDs[] = {1, 2, 5};
    int32_t instanceIDs[3] = {};
    LoadedObjectQueue queue;
    // Load and copy run under one lock, so a thread that takes the same lock can't get at the
    // activation list between the two.
    std::thread loading([&] {
        m_Manager.Lock();
        EXPECT_EQ(0, m_Manager.LoadWholeFileThreaded("level-file", pathIDs, instanceIDs, 3, true, nullptr));
        m_Manager.CopyActivationListToQueue(queue);
        m_Manager.Unlock();
    });
    loading.join();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reservedFirst + 2 * pathIDs[i], instanceIDs[i]);
    // Copying moves the entries out: the manager has nothing pending although no object has been
    // integrated yet.
    EXPECT_FALSE(m_Manager.HasPendingIntegration());
    ASSERT_EQ(3u, queue.GetQueueSize(LoadedObjectQueue::kAssetsQueue));

    // The entries have left the manager, so the test integrates them itself: first the IDs are
    // registered, then the objects are awoken.
    queue.RegisterInstanceIDs();
    m_Manager.AwakeLoadedObjects(queue);
    LoadingAsset* first = static_cast<LoadingAsset*>(Object::IDToPointer(instanceIDs[0]));
    LoadingAsset* fifth = static_cast<LoadingAsset*>(Object::IDToPointer(instanceIDs[2]));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, fifth);
    EXPECT_EQ(reservedFirst + 2 * 5, first->m_Reference.GetInstanceID());
    // The loading thread resolved the reference to the very object that was registered afterwards,
    // so no second copy of asset 5 was made.
    EXPECT_EQ(fifth, first->resolvedOnLoadingThread);
    EXPECT_EQ(std::vector<int>{3}, first->finishLoadModes);

    // Both are output arguments for LookupInstanceID; the lookup has to fail, so their values are
    // not looked at.
    int32_t fileIndex = 0;
    int32_t pathID = 0;
    for (int32_t id : instanceIDs)
    {
        // Once the load is over the remapper can't lead from these IDs back to a file, and the
        // objects don't count as persistent.
        EXPECT_FALSE(m_Manager.GetRemapper().LookupInstanceID(id, fileIndex, pathID));
        EXPECT_FALSE(Object::IDToPointer(id)->IsPersistent());
    }
    EXPECT_FALSE(m_Manager.GetRemapper().HasReservedBlock());
    EXPECT_EQ(reservedFirst + 2 * 5, m_Manager.GetRemapper().GetNextFileInstanceID());
}

TEST_F(LoadingTest, RefusedReservedBlockMakesTheLevelNotLoadable)
{
    WriteAssetFiles({{"huge-level", 1, 1, -1}, {"huge-level", 100, 2, -1}});
    // Leaves no more than about 150 IDs below INT_MAX. At two IDs for each path ID, path ID 100
    // needs about 200.
    m_Manager.GetRemapper().AdvanceNextFileInstanceID(INT_MAX - 150);
    const int32_t pathIDs[] = {1, 100};
    int32_t instanceIDs[2] = {};
    LogCapture log;
    // The refusal gives the same result, 1, as a file that can't be opened; the log message tells
    // them apart.
    EXPECT_EQ(1, m_Manager.LoadWholeFileThreaded("huge-level", pathIDs, instanceIDs, 2, true, nullptr));
    EXPECT_TRUE(log.Contains("Could not load file 'huge-level': its highest path ID 100 needs more instance IDs than "
                             "are left."));
    EXPECT_EQ(0, instanceIDs[0]);
    EXPECT_EQ(0, instanceIDs[1]);
    EXPECT_FALSE(m_Manager.HasPendingIntegration());
    // A block left behind by the refused load would still be in force for the next one.
    EXPECT_FALSE(m_Manager.GetRemapper().HasReservedBlock());
}

// ---- List loads and on-demand reads on the loading thread ---------------------------------------------
TEST_F(LoadingTest, ObjectReadOnDemandDuringAListLoadIsQueuedOnce)
{
    // Asset 1 refers to asset 2 and resolves it on the loading thread.
    WriteAssetFiles({{"listed", 1, 1, 1}, {"listed", 2, 2, -1}, {"listed", 3, 3, -1}});
    // Two real assets, an ID of 0 and an ID whose file does not exist. The last two load nothing.
    const int32_t ids[] = {IDOf("listed", 1), IDOf("listed", 2), 0, IDOf("unknown-file", 4)};
    std::atomic<float> fraction{0.0f};
    LoadProgress progress;
    progress.progress = &fraction;
    progress.maxProgress = 0.9f;
    // For a list load the caller sets the total. All four IDs count towards it, the two that load
    // nothing included, or the fraction would stop short of 0.9.
    progress.totalItems = 4.0f;
    std::thread loading([&] { m_Manager.LoadObjectListThreaded(ids, 4, &progress); });
    loading.join();
    EXPECT_FLOAT_EQ(0.9f, fraction.load());

    m_Manager.IntegrateAllLoadedObjects();
    LoadingAsset* first = Live("listed", 1);
    LoadingAsset* second = Live("listed", 2);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // Asset 2 is read while asset 1 is in its threaded awake and then comes up again as the second
    // ID of the list. It must be the same object, awoken once.
    EXPECT_EQ(second, first->resolvedOnLoadingThread);
    EXPECT_EQ(1, second->finishLoadThreadedCount.load());
    EXPECT_EQ(std::vector<int>{3}, second->finishLoadModes);
    // Asset 3 is in the same file, but it was neither listed nor referred to.
    EXPECT_EQ(nullptr, Live("listed", 3));
    EXPECT_EQ(2u, LiveLoadedObjects().size());
}

TEST_F(LoadingTest, ReadOnDemandOnTheLoadingThreadCrossesFiles)
{
    WriteAssetFiles({{"from-file", 1, 1, 1}, {"to-file", 7, 70, -1}});
    EXPECT_EQ(0, LoadWhole("from-file"));
    m_Manager.IntegrateAllLoadedObjects();
    LoadingAsset* target = Live("to-file", 7);
    ASSERT_NE(nullptr, target);
    ASSERT_NE(nullptr, Live("from-file", 1));
    EXPECT_EQ(target, Live("from-file", 1)->resolvedOnLoadingThread);
    EXPECT_TRUE(target->IsPersistent());
    // Mode 3 and not 1: an on-demand read on the loading thread goes through the activation queue,
    // unlike one on the main thread.
    EXPECT_EQ(std::vector<int>{3}, target->finishLoadModes);
    // A reference that no file holds reads nothing.
    std::thread other([&] { EXPECT_EQ(nullptr, m_Manager.ReadObject(IDOf("missing-file", 3))); });
    // The join comes before the check, so the failed read has ended and can be seen to have queued
    // nothing.
    other.join();
    EXPECT_FALSE(m_Manager.HasPendingIntegration());
}

TEST_F(LoadingTest, EntriesWithoutAnObjectAreDropped)
{
    WriteAssetFiles(ChainOfAssets("sparse", 1, &NoReference));
    // Path ID 9 is not in the file: its entry gets no object.
    const int32_t ids[] = {IDOf("sparse", 1), IDOf("sparse", 9)};
    // Runs on the test's own thread and without a progress record; a null one is accepted.
    m_Manager.LoadObjectListThreaded(ids, 2, nullptr);
    LoadedObjectQueue queue;
    m_Manager.CopyActivationListToQueue(queue);
    // The entry without an object has left the activation list too. If it stayed, the manager
    // would go on reporting pending work.
    EXPECT_FALSE(m_Manager.HasPendingIntegration());
    EXPECT_EQ(1u, queue.GetQueueSize(LoadedObjectQueue::kAssetsQueue));
    queue.RegisterInstanceIDs();
    m_Manager.AwakeLoadedObjects(queue);
    EXPECT_EQ(1u, LiveLoadedObjects().size());
}

// ---- Main-thread on-demand loads ---------------------------------------------------------------------------
TEST_F(LoadingTest, DereferencingAQueuedObjectIntegratesIt)
{
    WriteAssetFiles(ChainOfAssets("deref", 2, &NoReference));
    EXPECT_EQ(0, LoadWhole("deref"));
    LoadingAsset* asset = PPtr<LoadingAsset>(IDOf("deref", 2)).Resolve();
    ASSERT_NE(nullptr, asset);
    // Mode 3 shows that the queued object was used; reading the file again would have given mode
    // 1.
    EXPECT_EQ(std::vector<int>{3}, asset->finishLoadModes);
    EXPECT_EQ(asset, Live("deref", 2));
    // The other one still waits.
    EXPECT_TRUE(m_Manager.HasPendingIntegration());
    m_Manager.IntegrateAllLoadedObjects();
    // The later full integration must not wake the asset a second time.
    EXPECT_EQ(std::vector<int>{3}, asset->finishLoadModes);
    EXPECT_EQ(2u, LiveLoadedObjects().size());
}

TEST_F(LoadingTest, ActivatingAnObjectStillBeingThreadLoadedIsRefused)
{
    WriteAssetFiles(ChainOfAssets("half-read", 1, &NoReference));
    LogCapture log;
    // A marker that is not null and is never dereferenced. The null found below can then come only
    // from the call in the hook.
    Object* activated = reinterpret_cast<Object*>(1);
    // The hook runs inside FinishLoadThreaded, when the asset's entry is queued but not yet marked
    // as completed.
    LoadingAsset::ThreadedAwakeHook() = [&](LoadingAsset& asset) {
        activated = m_Manager.LoadFromActivationQueue(asset.GetInstanceID());
    };
    EXPECT_EQ(0, LoadWhole("half-read"));
    LoadingAsset::ThreadedAwakeHook() = nullptr;
    EXPECT_EQ(nullptr, activated);
    EXPECT_EQ(1, log.Count("Internal thread activation error. Activating object that has not been fully thread "
                           "loaded."));
    // The entry stays and is integrated once it is complete.
    m_Manager.IntegrateAllLoadedObjects();
    ASSERT_NE(nullptr, Live("half-read", 1));
    EXPECT_EQ(std::vector<int>{3}, FinishLoadModesOf(IDOf("half-read", 1)));
}

// ---- Budgeted integration -------------------------------------------------------------------------------------
TEST_F(LoadingTest, NothingIsIntegratedWhileTheLoadingThreadIsNotWaiting)
{
    m_Manager.fakeClock = true;
    m_Manager.SetAllowIntegrationWithTimeout(true);
    m_Manager.IntegrateLoadedObjects(1.0f);
    // With nothing queued the clock is not read.
    EXPECT_EQ(0, m_Manager.clockReads);

    WriteAssetFiles(ChainOfAssets("held-back", 2, &NoReference));
    EXPECT_EQ(0, LoadWhole("held-back"));
    m_Manager.SetAllowIntegrationWithTimeout(false);
    m_Manager.IntegrateLoadedObjects(1.0f);
    EXPECT_EQ(0, m_Manager.clockReads);
    EXPECT_TRUE(LiveLoadedObjects().empty());
    // Integrating everything does not depend on the allow flag, which is still off here.
    m_Manager.IntegrateAllLoadedObjects();
}

TEST_F(LoadingTest, BudgetDecidesHowManyObjectsOneCallIntegrates)
{
    struct Case
    {
        // The budget and the clock step share one unit, so a budget of 1.5 with a step of 1 is one
        // and a half clock steps.
        float budget;
        double clockStep;
        size_t expectedPerCall;
    };
    // The budget is checked after each object, so a budget of 0 still integrates one.
    const Case cases[] = {{0.0f, 0.0, 1}, {0.0f, 1.0, 1}, {1.5f, 1.0, 2}, {2.5f, 1.0, 3}, {100.0f, 1.0, 6}};
    WriteAssetFiles(ChainOfAssets("budgeted", 6, &NoReference));
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << "budget " << test.budget << " step " << test.clockStep);
        // Forgetting leaves the assets in their file. Destroying them would remove them from it,
        // and the next case would have nothing to load.
        ForgetLiveLoadedObjects();
        EXPECT_EQ(0, LoadWhole("budgeted"));
        ASSERT_TRUE(m_Manager.HasPendingIntegration());
        // The fake time is not set back between cases, as only the time that passes within a call
        // matters.
        m_Manager.fakeClock = true;
        m_Manager.clockStep = test.clockStep;
        m_Manager.SetAllowIntegrationWithTimeout(true);
        size_t before = 0;
        while (m_Manager.HasPendingIntegration())
        {
            // With a step of 1 and a budget of 2.5, the time passed is 1 and 2 after the first two
            // objects, so the call goes on; after the third it is 3 and the call ends. With budget
            // 0 and step 0, reaching the budget exactly is enough to stop.
            m_Manager.IntegrateLoadedObjects(test.budget);
            const size_t live = LiveLoadedObjects().size();
            // The count grows by the expected number until the six run out: a budget of 1.5 gives
            // 2, 4, 6, and a budget of 100 gives 6 at once.
            EXPECT_EQ(std::min(before + test.expectedPerCall, size_t(6)), live);
            before = live;
        }
        // Switched off before the next load, as no loading thread is waiting for integration any
        // more.
        m_Manager.SetAllowIntegrationWithTimeout(false);
        // Integrated in file order, each once.
        for (int32_t pathID = 1; pathID <= 6; ++pathID)
            EXPECT_EQ(std::vector<int>{3}, FinishLoadModesOf(IDOf("budgeted", pathID)));
    }
}

TEST_F(LoadingTest, IntegrationStallsAtAnObjectStillBeingRead)
{
    WriteAssetFiles(ChainOfAssets("stalled", 2, &NoReference));
    Semaphore entered;
    Semaphore release;
    LoadingAsset::ThreadedAwakeHook() = [&](LoadingAsset& asset) {
        // Value 1 belongs to path ID 1, the first asset. The second one passes through the hook
        // without waiting.
        if (asset.m_Value == 1)
        {
            entered.Post();
            release.Wait();
        }
    };
    // LoadWhole is no use here: it joins its thread before it returns, and that thread waits for a
    // release posted further down.
    std::thread loading([&] { EXPECT_EQ(0, m_Manager.LoadWholeFileThreaded("stalled", nullptr, nullptr, -1, false, nullptr)); });
    // From here on the first asset is known to be queued and in the middle of its awake.
    entered.Wait();

    LogCapture log;
    m_Manager.SetAllowIntegrationWithTimeout(true);
    // The call has to return while the loading thread is still blocked, and it must not step over
    // the unfinished entry.
    m_Manager.IntegrateLoadedObjects(1.0f);
    EXPECT_EQ(1, log.Count("Stalling Integration because ThreadAwake for object is not completed"));
    EXPECT_TRUE(LiveLoadedObjects().empty());

    // The release must come before the join, or both threads would wait for each other.
    release.Post();
    loading.join();
    LoadingAsset::ThreadedAwakeHook() = nullptr;
    m_Manager.IntegrateLoadedObjects(1.0f);
    m_Manager.SetAllowIntegrationWithTimeout(false);
    EXPECT_EQ(2u, LiveLoadedObjects().size());
    EXPECT_FALSE(m_Manager.HasPendingIntegration());
}

TEST_F(LoadingTest, WaitForIntegrationLetsTheMainThreadIntegrate)
{
    WriteAssetFiles(ChainOfAssets("waited", 4, &NextInChain));
    EXPECT_EQ(0, LoadWhole("waited"));
    std::atomic<bool> returned{false};
    std::thread loading([&] {
        m_Manager.WaitForIntegration();
        returned.store(true);
    });
    // Until the flag is up, a budgeted call integrates nothing, so the test waits for it first.
    while (!m_Manager.GetAllowIntegrationWithTimeout())
        std::this_thread::yield();
    // A budget of 0 integrates one object a call, so the four assets take four calls.
    while (m_Manager.HasPendingIntegration())
        m_Manager.IntegrateLoadedObjects(0.0f);
    loading.join();
    EXPECT_TRUE(returned.load());
    // The wait lowers the flag again before it returns; the join above makes this check free of a
    // race.
    EXPECT_FALSE(m_Manager.GetAllowIntegrationWithTimeout());
    EXPECT_EQ(4u, LiveLoadedObjects().size());
}

// ---- Reloading from disk ---------------------------------------------------------------------------------------
// ---- Consistency before the awake ---------------------------------------------------------------------------
TEST_F(LoadingTest, EveryRoadChecksAnObjectBeforeItWakes)
{
    WriteAssetFiles(ChainOfAssets("road-on-demand", 1, &NoReference));
    WriteAssetFiles(ChainOfAssets("road-all", 2, &NoReference));
    WriteAssetFiles(ChainOfAssets("road-budget", 2, &NoReference));
    WriteAssetFiles(ChainOfAssets("road-queued", 1, &NoReference));

    // Read on the main thread when a reference is followed, and read again.
    LoadingAsset* onDemand = static_cast<LoadingAsset*>(PPtr<Object>(IDOf("road-on-demand", 1)).Resolve());
    ASSERT_NE(nullptr, onDemand);
    // The reload wakes the same object a second time, so this asset has to be checked twice.
    EXPECT_TRUE(m_Manager.ReloadFromDisk(onDemand));
    // Read on the loading thread, then integrated all at once, within a budget,
    // or singly because a reference reached one first.
    EXPECT_EQ(0, LoadWhole("road-all"));
    m_Manager.IntegrateAllLoadedObjects();
    EXPECT_EQ(0, LoadWhole("road-budget"));
    m_Manager.SetAllowIntegrationWithTimeout(true);
    m_Manager.IntegrateLoadedObjects(1.0f);
    m_Manager.IntegrateLoadedObjects(1.0f);
    m_Manager.SetAllowIntegrationWithTimeout(false);
    EXPECT_EQ(0, LoadWhole("road-queued"));
    ASSERT_NE(nullptr, PPtr<Object>(IDOf("road-queued", 1)).Resolve());

    const std::vector<Object*> live = LiveLoadedObjects();
    // One asset read on demand, two integrated together, two within a budget and one by reference:
    // 1 + 2 + 2 + 1 = 6.
    ASSERT_EQ(6u, live.size());
    for (Object* object : live)
    {
        LoadingAsset& asset = static_cast<LoadingAsset&>(*object);
        // Equal totals alone don't prove the order. An object awoken first and checked afterwards
        // also ends with one of each, but its FinishLoad saw 0 checks against 0 earlier wakes and
        // counted itself in finishLoadsWithoutCheck.
        EXPECT_EQ(static_cast<int>(asset.finishLoadModes.size()), asset.consistencyChecks) << asset.GetInstanceID();
        EXPECT_EQ(0, asset.finishLoadsWithoutCheck) << asset.GetInstanceID();
    }
    EXPECT_EQ(2, onDemand->consistencyChecks);
}

TEST_F(LoadingTest, ReloadFromDiskReadsTheStoredDataAgain)
{
    WriteAssetFiles(ChainOfAssets("reloaded", 1, &NoReference));
    LoadingAsset* asset = PPtr<LoadingAsset>(IDOf("reloaded", 1)).Resolve();
    ASSERT_NE(nullptr, asset);
    // A change made in memory alone; the stored value is 1, which the reload has to bring back.
    asset->m_Value = 99;
    EXPECT_TRUE(m_Manager.ReloadFromDisk(asset));
    EXPECT_EQ(1, asset->m_Value);
    // The data is read into the existing object, so pointers to it stay valid. It wakes again in
    // mode 1, as for a direct read.
    EXPECT_EQ(asset, Live("reloaded", 1));
    EXPECT_EQ((std::vector<int>{1, 1}), asset->finishLoadModes);
}

TEST_F(LoadingTest, ReloadFromDiskRefusesObjectsNoFileHolds)
{
    LoadingAsset* runtime = static_cast<LoadingAsset*>(
        CreateObjectFromClassID(LoadingAsset::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    // Created with ID 0, the object is given a negative one, which marks it as not coming from a
    // file.
    ASSERT_LT(runtime->GetInstanceID(), 0);
    LogCapture log;
    EXPECT_FALSE(m_Manager.ReloadFromDisk(runtime));
    EXPECT_TRUE(log.Contains("Trying to reload asset from disk that is not stored on disk"));
    DestroyEngineObject(runtime);

    WriteAssetFiles(ChainOfAssets("vanishing", 2, &NoReference));
    LoadingAsset* asset = PPtr<LoadingAsset>(IDOf("vanishing", 1)).Resolve();
    ASSERT_NE(nullptr, asset);
    // Mapped, but its stored data is gone.
    LoadingAsset* unmapped = static_cast<LoadingAsset*>(
        CreateObjectFromClassID(LoadingAsset::kClassID, IDOf("vanishing", 8), kMemBaseObject, kCreateAndRegister));
    log.Clear();
    // The file holds path IDs 1 and 2, so the ID made for path ID 8 leads to the file but to no
    // object in it.
    EXPECT_FALSE(m_Manager.ReloadFromDisk(unmapped));
    EXPECT_TRUE(log.Contains("Trying to reload asset but can't find object on disk"));
    DestroyEngineObject(unmapped);

    // Unloaded before it is deleted, so the reload can't be served from a file the manager still
    // has open.
    m_Manager.UnloadFile("vanishing");
    DeleteFileOrDirectory(AppendPathName(GetFixtureFolder(), "vanishing"));
    log.Clear();
    // The asset is live and was loaded from this file, yet the reload fails because the file is
    // gone.
    EXPECT_FALSE(m_Manager.ReloadFromDisk(asset));
    EXPECT_TRUE(log.Contains("Trying to reload asset but can't find object on disk"));
}

// ---- Queries -----------------------------------------------------------------------------------------------------
TEST_F(LoadingTest, SerializedClassIDOfStoredObjects)
{
    WriteAssetFiles(ChainOfAssets("classes", 2, &NoReference));
    EXPECT_EQ(LoadingAsset::kClassID, m_Manager.GetSerializedClassID("classes", 2));
    // A path ID that is not in the file and a file that does not exist give the same answer, -1.
    EXPECT_EQ(-1, m_Manager.GetSerializedClassID("classes", 3));
    EXPECT_EQ(-1, m_Manager.GetSerializedClassID("no such file", 1));
    // A destroyed stored object is gone from its file.
    DestroyEngineObject(PPtr<LoadingAsset>(IDOf("classes", 1)).Resolve());
    // The manager's view of the file changes at once, without the file being written again; asset
    // 2 is not affected.
    EXPECT_EQ(-1, m_Manager.GetSerializedClassID("classes", 1));
    EXPECT_FALSE(m_Manager.IsObjectAvailable(IDOf("classes", 1)));
    EXPECT_TRUE(m_Manager.IsObjectAvailable(IDOf("classes", 2)));
}

// ---- Damaged component pairs -----------------------------------------------------------------------------------
TEST_F(LoadingTest, ComponentPairNamingTheWrongClassIsRepaired)
{
    // The pair says Transform but the stored object is a plain component.
    GameObject* gameObject =
        static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    Component* component =
        static_cast<Component*>(CreateObjectFromClassID(Component::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    // The pair is put straight into the list, which allows a class ID that does not match the
    // component.
    gameObject->GetComponentContainerInternal().push_back(
        GameObject::ComponentPair{Transform::kClassID, DeferredObjectPtr<Component>(component)});
    // The link back is set by hand, as pushing the pair touches the list and not the component.
    component->SetGameObjectInternal(gameObject);
    ObjectFileSet files;
    files.AddObject("damaged-pair", *gameObject, 1);
    files.AddObject("damaged-pair", *component, 2);
    ASSERT_TRUE(files.WriteAll(GetFixtureFolder()));
    // The list is emptied before its component is destroyed, so the game object does not keep a
    // pair that points to a deleted object.
    gameObject->GetComponentContainerInternal().clear();
    DestroyEngineObject(component);
    DestroyEngineObject(gameObject);

    // Loading the game object also loads the component its pair points to; the repair happens on
    // the way, before Resolve returns.
    GameObject* loaded = PPtr<GameObject>(IDOf("damaged-pair", 1)).Resolve();
    ASSERT_NE(nullptr, loaded);
    // The pair names the component's own class, and the game object, having
    // no transform, is given one.
    ASSERT_EQ(2, loaded->GetComponentCount());
    // The repaired pair keeps its place at index 0 and still points to the stored component. Only
    // the class ID has changed, and the added transform makes the count 2.
    Object* loadedComponent = Object::IDToPointer(IDOf("damaged-pair", 2));
    EXPECT_EQ(loadedComponent, loaded->GetComponentPtrAtIndex(0));
    EXPECT_EQ(Component::kClassID, loaded->GetComponentClassIDAtIndex(0));
    Transform* transform = GetTransform(*loaded);
    ASSERT_NE(nullptr, transform);
    // The transform has to be a new object, not the plain component passed off as one.
    EXPECT_NE(loadedComponent, transform);
    // Components before their game object.
    loaded->GetComponentContainerInternal().clear();
    DestroyEngineObject(transform);
    DestroyEngineObject(loadedComponent);
}

TEST_F(LoadingTest, AComponentLoadedWhileItsGameObjectIsCheckedMayJoinItsList)
{
    // First's component names second as its game object; second's component
    // names first, which does not list it. Loading first loads the rest while
    // its list is walked, and the walk adds that component to it.
    GameObject* objects[2];
    Component* components[2];
    for (int i = 0; i < 2; ++i)
    {
        objects[i] =
            static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        components[i] =
            static_cast<Component*>(CreateObjectFromClassID(Component::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        objects[i]->GetComponentContainerInternal().push_back(
            GameObject::ComponentPair{Component::kClassID, DeferredObjectPtr<Component>(components[i])});
    }
    // The links back are crossed: component 0 names object 1 and component 1 names object 0, while
    // each object lists the component of its own index.
    components[0]->SetGameObjectInternal(objects[1]);
    components[1]->SetGameObjectInternal(objects[0]);
    ObjectFileSet files;
    for (int i = 0; i < 2; ++i)
    {
        // The game objects get path IDs 1 and 3, the components 2 and 4.
        files.AddObject("crossed-components", *objects[i], 1 + 2 * i);
        files.AddObject("crossed-components", *components[i], 2 + 2 * i);
    }
    ASSERT_TRUE(files.WriteAll(GetFixtureFolder()));
    for (int i = 0; i < 2; ++i)
    {
        // As above, the lists are emptied first, so destroying a component leaves no pair pointing
        // to it.
        objects[i]->GetComponentContainerInternal().clear();
        DestroyEngineObject(components[i]);
        DestroyEngineObject(objects[i]);
    }

    LogCapture log;
    // Loading 1 leads through its list to 2, which names 3; the list of 3 leads to 4, which names
    // 1. So 4 is added to the list of 1 while that list is being walked, and code that holds an
    // iterator or an old size there would break.
    GameObject* first = PPtr<GameObject>(IDOf("crossed-components", 1)).Resolve();
    ASSERT_NE(nullptr, first);
    // Each component joins the list of the game object it names.
    const struct
    {
        // Path IDs: component 4 names game object 1, and component 2 names game object 3.
        int32_t gameObject, component;
    } joined[] = {{1, 4}, {3, 2}};
    for (const auto& j : joined)
    {
        GameObject* owner = static_cast<GameObject*>(Object::IDToPointer(IDOf("crossed-components", j.gameObject)));
        Object* component = Object::IDToPointer(IDOf("crossed-components", j.component));
        ASSERT_NE(nullptr, owner);
        ASSERT_NE(nullptr, component);
        // The whole list is searched, as the test does not depend on where the repair puts the
        // component.
        bool listed = false;
        for (int i = 0; i < owner->GetComponentCount(); ++i)
            listed = listed || owner->GetComponentPtrAtIndex(i) == component;
        EXPECT_TRUE(listed) << j.gameObject;
    }
    // One repair for each crossed component: 2 joining the list of 3, and 4 joining the list of 1.
    EXPECT_EQ(log.Count("CheckConsistency: GameObject does not reference component Component. Fixing."), 2);
    DestroyLiveLoadedObjects();
}

