#pragma once
// A fixed pool of worker threads running short jobs in numbered job groups.
// The main thread begins a group with the number of jobs it will submit,
// submits them and waits for the group, running the group's remaining jobs
// itself while it waits. Only the main thread begins, submits and waits.

#include "Runtime/Threads/LightMutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/dynamic_array.h"

class JobScheduler
{
public:
    using JobFunction = unsigned (*)(void* userData);
    using JobGroupID = int;

    static constexpr int kDefaultJobGroupCount = 4;
    static constexpr int kMaxWorkerCount = 128;

    JobScheduler(int workerCount, int groupCount = kDefaultJobGroupCount, int firstProcessor = -1);
    ~JobScheduler();
    JobScheduler(const JobScheduler&) = delete;
    JobScheduler& operator=(const JobScheduler&) = delete;

    // A free group for up to jobCount jobs, or -1 when every group is in use.
    JobGroupID BeginGroup(int jobCount);
    // True when the job was queued (or, without workers, run at once).
    bool SubmitJob(JobGroupID group, JobFunction function, void* userData, unsigned* result);
    // Returns when every job of the group has finished; the group is free again.
    void WaitForGroup(JobGroupID group);

    int GetWorkerCount() const { return m_WorkerCount; }
    int GetGroupCount() const { return m_GroupCount; }
    const Thread& GetWorker(int index) const { return m_Workers[index]; }

private:
    struct QueuedJob
    {
        JobFunction function;
        void* userData;
        unsigned* result;
    };

    struct JobGroupSlot
    {
        volatile int activeCount = -1; // -1 free; 1 + outstanding jobs while begun
        int workersInside = 0;         // guarded by the scheduler's lock
        volatile int nextJob = 0;
        volatile int jobsAdded = 0;
        dynamic_array<QueuedJob> jobs{kMemDynamicArray};
        Semaphore done;
    };

    static unsigned WorkerEntry(void* scheduler);
    void WorkerLoop();
    bool TryReserveGroup(bool allowOccupied, JobGroupID& reserved, int jobCount);
    // True when a job was queued within a short spin; false: go to sleep.
    bool AwaitJobsBriefly() const;
    bool TakeJob(int group, QueuedJob& job);
    bool FetchJob(int& currentGroup, QueuedJob& job);
    void ExecuteJob(const QueuedJob& job, int group);
    void AwakeIdleWorkers(int wanted);
    bool IsValidGroup(JobGroupID group) const { return group >= 0 && group < m_GroupCount; }

    JobGroupSlot* m_Groups;
    int m_GroupCount;
    int m_WorkerCount;
    Thread* m_Workers = nullptr;
    volatile int m_Quit = 0;
    LightMutex m_Lock;
    Semaphore m_WakeSemaphore;
    volatile int m_IdleWorkers = 0;
    // Wakes posted that no worker has returned from yet.
    volatile int m_WakesUnderWay = 0;
    volatile int m_ActiveGroup = 0;
};

// The one scheduler: min(cores the process may run on - 1, 128) workers and 4
// job groups.
void CreateJobScheduler();
// With the given number of workers (0: every job runs on the submitting thread).
void CreateJobScheduler(int workerCount);
void DestroyJobScheduler();
JobScheduler* GetJobScheduler();
