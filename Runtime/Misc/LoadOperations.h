#pragma once
// The operations the preload manager runs: a level load (or a plain preload
// of a level's assets) and the collection of unused assets.
//
// Sections: the level load; the unused-asset collection.

#include <atomic>
#include <cstdint>
#include <string>

#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Utilities/dynamic_array.h"

// ---- The level load ---------------------------------------------------------------------------
class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    enum LoadMode
    {
        kLoadLevel = 0,
        kLoadAdditiveLevel = 1,
        kLoadMainData = 2,
    };
    // The progress the loading thread reports once the level is read.
    static constexpr float kLevelReadProgress = 0.9f;

    // The caller owns the one reference; the operation is not queued.
    static PreloadLevelOperation* Create(const std::string& levelPath, const std::string& assetPath, int levelIndex,
                                         int loadMode, bool mustCompleteNextFrame);

    bool GetAllowSceneActivation() override { return m_AllowSceneActivation.load(); }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation.store(allow); }

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

    const dynamic_array<int32_t>& GetPreloadAssets() const { return m_PreloadAssets; }
    LoadedObjectQueue& GetLoadedObjectQueue() { return m_LoadedObjectQueue; }
    int GetLevelIndex() const { return m_LevelIndex; }
    // Once done: the level file did not open (it is missing or damaged), so
    // nothing was loaded and the running scene stayed.
    bool LevelFileWasUnreadable() const { return m_LevelFileUnreadable; }
    int GetLoadMode() const { return m_LoadMode; }

    // Whether the loading thread keeps a level object of this class for the load mode.
    static bool KeepsLevelObject(int classID, int loadMode);

private:
    PreloadLevelOperation();
    ~PreloadLevelOperation() override {}

    void FindPreloadAssets();

    dynamic_array<int32_t> m_PreloadAssets;
    int m_LevelIndex;
    std::string m_LevelPath;
    std::string m_AssetPath;
    int m_LoadMode;
    bool m_MustCompleteNextFrame;
    // Set on the loading thread before the hand-over to the main thread.
    bool m_LevelFileUnreadable;
    std::atomic<bool> m_AllowSceneActivation;
    LoadedObjectQueue m_LoadedObjectQueue;
};

// ---- The unused-asset collection ------------------------------------------------------------------
class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    // Made and queued; the caller owns one reference.
    static UnloadUnusedAssetsOperation* Create();

    void Perform() override {}
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }

private:
    UnloadUnusedAssetsOperation() {}
    ~UnloadUnusedAssetsOperation() override {}
};
