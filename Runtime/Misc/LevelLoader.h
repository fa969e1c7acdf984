#pragma once
// LevelLoader: what the player asks of the level loading above it (the
// preload manager and its load operations). Provided by the preload module,
// which installs it from its install; until then the NullLevelLoader
// answers: no level is loading and the first level is not loaded (only the
// global managers are set up).
//
// Sections: the interface; the installer.

// ---- The interface -------------------------------------------------------------------------
class LevelLoader
{
public:
    virtual ~LevelLoader() = default;
    // Queues "mainData" as level 0 and returns once it is integrated.
    virtual void LoadFirstLevel() = 0;
    virtual bool IsLoadingLevel() = 0;
    virtual void StopPreloadThread() = 0;
    virtual void DeletePreloadManager() = 0;
};

class NullLevelLoader : public LevelLoader
{
public:
    void LoadFirstLevel() override {}
    bool IsLoadingLevel() override { return false; }
    void StopPreloadThread() override {}
    void DeletePreloadManager() override {}
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullLevelLoader back.
void SetLevelLoader(LevelLoader* loader);
// The installed loader, else the NullLevelLoader.
LevelLoader& GetLevelLoader();
bool IsLevelLoaderInstalled();
