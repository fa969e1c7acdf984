// A loading thread reads two writer-made files (their objects refer within
// and across the files, resolved on the loading thread) while the main thread
// integrates under a small budget and dereferences objects at random. Run
// with --gtest_repeat and under ThreadSanitizer to shake out lock-order and
// hand-over faults: every object must end up live exactly once, awoken once.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "Runtime/Serialize/LoadProgress.h"
#include "Tests/Runtime/Serialize/LoadingTestSupport.h"

namespace
{
const int kAssetCount = 600;
const int kSharedCount = 200;
const int kRepetitions = 5;
const char kAssetFile[] = "stress-assets";
const char kSharedFile[] = "stress-shared";

// Every fifth asset refers into the shared file; the others within their own.
std::vector<AssetRecord> StressFiles()
{
    std::vector<AssetRecord> records;
    for (int i = 0; i < kAssetCount; ++i)
    {
        const int reference = i % 5 == 0 ? kAssetCount + (i * 3) % kSharedCount : (i * 7 + 3) % kAssetCount;
        records.push_back(AssetRecord{kAssetFile, i + 1, i + 1, reference});
    }
    for (int i = 0; i < kSharedCount; ++i)
        records.push_back(AssetRecord{kSharedFile, i + 1, 1000 + i, kAssetCount + (i + 1) % kSharedCount});
    return records;
}

void RunOnce(const std::vector<AssetRecord>& records, unsigned seed)
{
    TestPersistentManager manager;
    std::vector<int32_t> ids;
    for (const AssetRecord& record : records)
        ids.push_back(manager.PathAndLocalIDToInstanceID(record.file, record.pathID));

    std::atomic<bool> done{false};
    std::atomic<float> fraction{0.0f};
    std::thread loading([&] {
        LoadProgress progress;
        progress.progress = &fraction;
        progress.maxProgress = 0.9f;
        EXPECT_EQ(0, manager.LoadWholeFileThreaded(kAssetFile, nullptr, nullptr, -1, false, &progress));
        manager.WaitForIntegration();
        EXPECT_EQ(0, manager.LoadWholeFileThreaded(kSharedFile, nullptr, nullptr, -1, false, &progress));
        manager.WaitForIntegration();
        done.store(true);
    });

    std::mt19937 random(seed);
    while (!done.load() || manager.HasPendingIntegration())
    {
        manager.IntegrateLoadedObjects(0.0002f);
        if (random() % 4 == 0)
            (void)PPtr<LoadingAsset>(ids[random() % ids.size()]).Resolve();
        std::this_thread::yield();
    }
    loading.join();
    EXPECT_FLOAT_EQ(0.9f, fraction.load());

    ASSERT_EQ(records.size(), LiveLoadedObjects().size());
    for (size_t i = 0; i < records.size(); ++i)
    {
        LoadingAsset* asset = static_cast<LoadingAsset*>(Object::IDToPointer(ids[i]));
        ASSERT_NE(nullptr, asset);
        EXPECT_EQ(records[i].value, asset->m_Value);
        ASSERT_EQ(1u, asset->finishLoadModes.size()) << "object " << ids[i] << " awoken more than once";
        const int mode = asset->finishLoadModes[0];
        // Read on the loading thread (3), or on demand on the main thread (1).
        EXPECT_EQ(mode == 3 ? 1 : 0, asset->finishLoadThreadedCount.load());
        const int32_t reference = ids[records[i].reference];
        EXPECT_EQ(reference, asset->m_Reference.GetInstanceID());
        if (mode == 3)
        {
            EXPECT_EQ(Object::IDToPointer(reference), asset->resolvedOnLoadingThread);
        }
    }
    DestroyLiveLoadedObjects();
}
}

TEST(ThreadedLoadingStress, LoadingThreadAndBudgetedIntegrationNeverDuplicateOrDeadlock)
{
    const std::vector<AssetRecord> records = StressFiles();
    WriteAssetFiles(records);
    for (int repetition = 0; repetition < kRepetitions; ++repetition)
    {
        SCOPED_TRACE(testing::Message() << "repetition " << repetition);
        RunOnce(records, static_cast<unsigned>(repetition) * 7919u + 1u);
        if (HasFatalFailure())
            return;
    }
}
