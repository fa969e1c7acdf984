// Sections: the operation base; services and budgets; queueing; the loading
// thread; the main thread's update; waiting; stopping; the process-wide
// instance.
#include "Runtime/Misc/PreloadManager.h"

#include "Runtime/BaseClasses/ScriptingHost.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/Misc/ThreadedLoading.h"

// ---- The operation base -------------------------------------------------------------------
PreloadManagerOperation::PreloadManagerOperation() : m_Done(false), m_Progress(0.0f), m_Priority(0) {}

float PreloadManagerOperation::GetProgress()
{
    return m_Progress.load();
}

void PreloadManagerOperation::SetProgress(float progress)
{
    m_Progress.store(progress);
}

void PreloadManagerOperation::Complete()
{
    SetProgress(1.0f);
    // Pairs with the acquire load in IsDone: a thread that sees the flag also sees what this
    // thread wrote before it.
    m_Done.store(true, std::memory_order_release);
}

// ---- Services and budgets -------------------------------------------------------------------
namespace
{
struct IntegrationBudget
{
    int threadPriority;
    float seconds;
};

// The seconds are the time one UpdateStep passes to object integration, so a higher loading
// priority also takes more of the main thread's frame.
const IntegrationBudget kIntegrationBudgets[] = {
    {Thread::kLowPriority, 0.002f},
    {Thread::kBelowNormalPriority, 0.004f},
    {Thread::kNormalPriority, 0.010f},
    {Thread::kHighPriority, 0.050f},
};
const float kDefaultIntegrationBudget = 0.004f;

// The queue is polled, not signalled: an operation queued while the loading thread sleeps can wait
// about 0.1 s before it is picked up.
const double kIdleSleepSeconds = 0.1;
const double kWaitForHandOverSleepSeconds = 0.02;
const double kStopSleepSeconds = 0.01;
} // namespace

// Matches exact priorities; a value that is not in the table gets 4 ms, the same as below normal.
float GetIntegrationBudgetSeconds(int threadPriority)
{
    for (const IntegrationBudget& budget : kIntegrationBudgets)
        if (budget.threadPriority == threadPriority)
            return budget.seconds;
    return kDefaultIntegrationBudget;
}

// ---- Queueing -------------------------------------------------------------------------------------
PreloadManager::PreloadManager() : m_QuitRequested(false), m_Current(nullptr), m_IntegrationPending(nullptr),
                                   m_ManagedDomain(nullptr)
{
    m_Thread.SetName("OvanaPreload");
}

PreloadManager::~PreloadManager()
{
    Stop();
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    MutexAutoLock lock(m_QueueMutex);
    // Retained before the lock is released, because the loading thread may take the operation
    // right afterwards. RunCompletionCallbacks or Stop gives this reference back.
    operation->Retain();
    m_Queue.push_back(operation);
}

// ---- The loading thread -------------------------------------------------------------------------
unsigned PreloadManager::RunLoadingThread(void* manager)
{
    static_cast<PreloadManager*>(manager)->LoadingThreadBody();
    return 0;
}

void PreloadManager::LoadingThreadBody()
{
    // UpdateStep stores the domain before it starts the thread, so it is ready to be read here.
    GetScriptingHost().AttachThread(m_ManagedDomain);
    m_ManagedDomain = nullptr;

    // The flag is tested between operations, so a quit request does not interrupt a Perform that
    // is already running.
    while (!m_QuitRequested.load())
    {
        if (!ProcessNextOperation())
            Thread::Sleep(kIdleSleepSeconds);
    }

    GetScriptingHost().DetachThread();
}

// Takes one operation from the queue through Perform and the main-thread hand-over to m_Completed.
// The queue mutex is free during Perform and the wait, so the main thread can go on queueing and
// updating.
bool PreloadManager::ProcessNextOperation()
{
    PreloadManagerOperation* operation = nullptr;
    {
        MutexAutoLock lock(m_QueueMutex);
        if (m_Queue.empty())
            return false;
        // Strictly higher wins, so equal priorities keep their queueing order.
        size_t chosen = 0;
        // Priorities 0, 5, 5 choose index 1, the earlier of the two fives.
        for (size_t i = 1; i < m_Queue.size(); ++i)
            if (m_Queue[i]->GetPriority() > m_Queue[chosen]->GetPriority())
                chosen = i;
        operation = m_Queue[chosen];
        m_Queue.erase(m_Queue.begin() + chosen);
        // Set under the same lock as the erase, so IsLoadingOrQueued cannot find the operation in
        // neither place.
        m_Current = operation;
    }

    m_ProcessingMutex.Lock();
    operation->Perform();
    if (operation->HasIntegrateMainThread())
    {
        // The release store pairs with the acquire load in UpdateStep, so the main thread sees
        // everything Perform wrote.
        m_IntegrationPending.store(operation, std::memory_order_release);
        // Blocks until UpdateStep has integrated the operation or Stop has abandoned it; no other
        // operation is performed meanwhile.
        m_IntegrationSemaphore.Wait();
    }
    {
        MutexAutoLock lock(m_QueueMutex);
        m_Completed.push_back(operation);
        m_Current = nullptr;
    }
    m_ProcessingMutex.Unlock();
    return true;
}

// ---- The main thread's update -------------------------------------------------------------------
void PreloadManager::UpdatePreloading()
{
    bool mustComplete = false;
    {
        MutexAutoLock lock(m_QueueMutex);
        // One operation that asks for this makes the frame wait for all of them, not just for
        // itself.
        if (m_Current != nullptr && m_Current->MustCompleteNextFrame())
            mustComplete = true;
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
    }
    if (mustComplete)
        WaitForAllAsyncOperationsToComplete();
    else
        UpdateStep();
}

void PreloadManager::UpdateStep()
{
    // The thread starts with the first queued operation, and again when something is queued after
    // a Stop.
    if (!m_Thread.IsRunning())
    {
        bool queued;
        {
            MutexAutoLock lock(m_QueueMutex);
            queued = !m_Queue.empty();
        }
        if (queued)
        {
            // Stop leaves the flag true; without this reset a restarted thread would leave its
            // loop at once.
            m_QuitRequested.store(false);
            m_ManagedDomain = GetScriptingHost().GetCurrentDomain();
            // At this priority the integration below gets 4 ms per step, until SetThreadPriority
            // changes it.
            m_Thread.SetPriority(Thread::kBelowNormalPriority);
            m_Thread.Start(&PreloadManager::RunLoadingThread, this, kLoadingThreadStackSize);
        }
    }

    GetTextureServices().UploadPreparedTextures();

    GetThreadedLoading().IntegrateLoadedObjects(GetIntegrationBudgetSeconds(m_Thread.GetPriority()));

    PreloadManagerOperation* pending = m_IntegrationPending.load(std::memory_order_acquire);
    // While activation is held back the pointer stays set and the loading thread stays blocked, so
    // the operations queued behind it wait as well.
    if (pending != nullptr && pending->GetAllowSceneActivation())
    {
        // Cleared before the call, so an update run from inside IntegrateMainThread does not
        // integrate the same operation twice.
        m_IntegrationPending.store(nullptr);
        pending->IntegrateMainThread();
        std::atomic_thread_fence(std::memory_order_release);
        // Posted after the integration, because the loading thread then moves the operation to
        // m_Completed, where its callback can run.
        m_IntegrationSemaphore.Post();
    }

    RunCompletionCallbacks();
}

void PreloadManager::RunCompletionCallbacks()
{
    // A local list: a resumed coroutine may run the manager's update again.
    std::vector<PreloadManagerOperation*> completed;
    {
        MutexAutoLock lock(m_QueueMutex);
        if (m_Completed.empty())
            return;
        completed.swap(m_Completed);
    }
    // Outside the lock: a resumed coroutine may queue the next load.
    for (PreloadManagerOperation* operation : completed)
    {
        // Only an operation abandoned by Stop completes without being done:
        // its coroutine must not resume as if the load had finished.
        if (operation->IsDone() || !operation->HasIntegrateMainThread())
            operation->InvokeCoroutine();
        else
            operation->CleanCoroutine();
        // Gives back the reference AddToQueue took; the operation may be destroyed here.
        operation->Release();
    }
}

// ---- Waiting ----------------------------------------------------------------------------------------
bool PreloadManager::IsLoadingOrQueued()
{
    // The mutex is held from before Perform until the operation is in m_Completed. m_Current below
    // covers the short gap between leaving the queue and taking this mutex.
    if (m_ProcessingMutex.IsLocked())
        return true;
    MutexAutoLock lock(m_QueueMutex);
    return m_Current != nullptr || !m_Queue.empty();
}

// Runs update steps until nothing is queued or in work, so a held-back activation has to be
// allowed for it to return. The last operation may reach m_Completed after the final step; its
// callback then runs in the next update.
void PreloadManager::WaitForAllAsyncOperationsToComplete()
{
    while (IsLoadingOrQueued())
    {
        UpdateStep();
        // Sleeps just when no objects are left to integrate; otherwise the next time slice follows
        // at once.
        if (!GetThreadedLoading().HasPendingIntegration())
            Thread::Sleep(kWaitForHandOverSleepSeconds);
    }
}

// ---- Stopping -----------------------------------------------------------------------------------------
void PreloadManager::Stop()
{
    m_QuitRequested.store(true);
    // An operation waiting for its main-thread part can only finish through
    // the update step. One whose activation is held back would never finish
    // and the quit would hang: its load is abandoned instead.
    while (m_Thread.IsRunning())
    {
        UpdateStep();
        PreloadManagerOperation* pending = m_IntegrationPending.load(std::memory_order_acquire);
        if (pending != nullptr && !pending->GetAllowSceneActivation())
        {
            // Cleared before the post, so no later step integrates the abandoned operation. It
            // still passes through m_Completed, where its coroutine is cleaned if it is not done.
            m_IntegrationPending.store(nullptr);
            m_IntegrationSemaphore.Post();
        }
        Thread::Sleep(kStopSleepSeconds);
    }
    m_Thread.Join(true);
    // The thread may have completed an operation after the last update step; with the thread
    // joined, none can be added behind this call.
    RunCompletionCallbacks();

    std::vector<PreloadManagerOperation*> cancelled;
    {
        MutexAutoLock lock(m_QueueMutex);
        // Swapped out so that the coroutines are cleaned and the references released outside the
        // lock.
        cancelled.swap(m_Queue);
    }
    for (PreloadManagerOperation* operation : cancelled)
    {
        operation->CleanCoroutine();
        operation->Release();
    }
    m_ManagedDomain = nullptr;
}

// ---- The process-wide instance ----------------------------------------------------------------
namespace
{
PreloadManager* gPreloadManager = nullptr;
}

PreloadManager& GetPreloadManager()
{
    if (gPreloadManager == nullptr)
        gPreloadManager = new PreloadManager();
    return *gPreloadManager;
}

// Null before the first GetPreloadManager and after deletion; lets callers ask without creating a
// manager.
PreloadManager* GetPreloadManagerPtr()
{
    return gPreloadManager;
}

void StopPreloadManager()
{
    if (gPreloadManager != nullptr)
        gPreloadManager->Stop();
}

void DeletePreloadManager()
{
    delete gPreloadManager;
    // Cleared after the destructor's Stop, so a coroutine resumed by it still finds this instance
    // instead of making a second one.
    gPreloadManager = nullptr;
}
