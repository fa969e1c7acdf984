#pragma once
// PreloadManager: runs load operations on one background thread
// ("OvanaPreload") and hands each finished operation back to the main thread,
// which integrates what was read within a per-frame time budget and then runs
// the operation's main-thread part.
//
// Sections: the operation base; budgets; the manager; the process-wide
// instance.
//
// Locks on the loading thread: the processing mutex, then the queue mutex.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

class PreloadLevelOperation;

// ---- The operation base -------------------------------------------------------------------
class PreloadManagerOperation : public AsyncOperation
{
public:
    PreloadManagerOperation();

    bool IsDone() override { return m_Done.load(std::memory_order_acquire); }
    float GetProgress() override;
    int GetPriority() override { return m_Priority.load(); }
    void SetPriority(int priority) override { m_Priority.store(priority); }

    // Loading thread.
    virtual void Perform() = 0;
    // Main thread, while the loading thread waits for it.
    virtual void IntegrateMainThread() {}
    virtual bool HasIntegrateMainThread() { return false; }
    // The main thread must finish every operation within the current frame.
    virtual bool MustCompleteNextFrame() { return false; }

protected:
    ~PreloadManagerOperation() override {}
    void SetProgress(float progress);
    // Progress 1.0, then the done flag, in that order for every reader.
    void Complete();
    // Stepped by the threaded loads of the loading thread.
    std::atomic<float>* GetProgressStorage() { return &m_Progress; }

private:
    std::atomic<bool> m_Done;
    // Written by the loading thread, read by the main thread.
    std::atomic<float> m_Progress;
    std::atomic<int> m_Priority;
};

// ---- Budgets ----------------------------------------------------------------------------------
// The loading thread attaches to the scripting host's managed domain
// (ScriptingHost.h); prepared textures are uploaded through the textures'
// services (TextureServices.h).
// The per-frame integration budget for a thread priority.
float GetIntegrationBudgetSeconds(int threadPriority);

// ---- The manager ---------------------------------------------------------------------------------
class PreloadManager
{
public:
    enum : size_t { kLoadingThreadStackSize = 0x80000 };

    PreloadManager();
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Makes a level operation (load mode 0 single, 1 additive, 2 first level)
    // and queues it; the caller owns one reference. In LoadOperations.cpp.
    PreloadLevelOperation* LoadLevel(const std::string& levelPath, const std::string& assetPath, int levelIndex,
                                     int loadMode, bool mustCompleteNextFrame);
    // Adds the queue's reference; the caller keeps its own.
    void AddToQueue(PreloadManagerOperation* operation);
    // Once per frame from the player loop.
    void UpdatePreloading();
    void WaitForAllAsyncOperationsToComplete();
    bool IsLoadingOrQueued();
    int GetThreadPriority() const { return m_Thread.GetPriority(); }
    void SetThreadPriority(int priority) { m_Thread.SetPriority(priority); }
    // Stops the thread; queued operations are cancelled (their waiting
    // coroutines are cleaned, never resumed) and released.
    void Stop();
    bool IsThreadRunning() const { return m_Thread.IsRunning(); }

private:
    static unsigned RunLoadingThread(void* manager);
    void LoadingThreadBody();
    // Picks, performs and hands over one operation; false when the queue was empty.
    bool ProcessNextOperation();
    void UpdateStep();
    void RunCompletionCallbacks();

    Thread m_Thread;
    std::atomic<bool> m_QuitRequested;
    Semaphore m_IntegrationSemaphore;
    Mutex m_QueueMutex;
    Mutex m_ProcessingMutex;
    std::vector<PreloadManagerOperation*> m_Queue;
    std::vector<PreloadManagerOperation*> m_Completed;
    PreloadManagerOperation* m_Current;
    std::atomic<PreloadManagerOperation*> m_IntegrationPending;
    void* m_ManagedDomain;
};

// ---- The process-wide instance ----------------------------------------------------------------
// Made on first use.
PreloadManager& GetPreloadManager();
PreloadManager* GetPreloadManagerPtr();
// Quit and script reload; nothing when no manager exists.
void StopPreloadManager();
void DeletePreloadManager();
