#pragma once
// Shared by the loading tests: a persistent manager whose integration clock
// and integration flag a test controls, and writer-made files of LoadingAsset
// objects with references between them.

#include <string>
#include <vector>

#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Tests/Runtime/Serialize/LoadingTestClasses.h"

class TestPersistentManager : public PathNamePersistentManager
{
public:
    TestPersistentManager() : PathNamePersistentManager(0, 2) {}

    using PersistentManager::GetAllowIntegrationWithTimeout;
    using PersistentManager::SetAllowIntegrationWithTimeout;

    // With a fake clock each read returns the time and then advances it.
    bool fakeClock = false;
    double now = 0.0;
    double clockStep = 0.0;
    int clockReads = 0;

protected:
    double ReadIntegrationClock() override
    {
        ++clockReads;
        if (!fakeClock)
            return PersistentManager::ReadIntegrationClock();
        const double time = now;
        now += clockStep;
        return time;
    }
};

// One stored asset: its file, path ID, value, and the index (in the same
// list) of the asset it refers to, or -1.
struct AssetRecord
{
    std::string file;
    int32_t pathID;
    int32_t value;
    int reference;
};

// Writes the assets into the fixture folder through the serialized-file writer.
void WriteAssetFiles(const std::vector<AssetRecord>& records);
// count assets in one file, path IDs 1..count, values 1..count, asset i
// referring to asset reference(i) of the same file (or nothing for -1).
std::vector<AssetRecord> ChainOfAssets(const std::string& file, int count, int (*reference)(int index, int count));

// The live loaded objects (positive instance IDs), ascending.
std::vector<Object*> LiveLoadedObjects();
void DestroyLiveLoadedObjects();
// Removes them without detaching them from their files, as unloading unused
// assets does: they can be loaded again.
void ForgetLiveLoadedObjects();
// The FinishLoad modes of a live asset; {-1} when it is not live.
std::vector<int> FinishLoadModesOf(int32_t instanceID);
