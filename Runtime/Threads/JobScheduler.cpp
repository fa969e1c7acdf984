#include "Runtime/Threads/JobScheduler.h"

#include <algorithm>

#include "Runtime/Threads/AtomicOps.h"
#include "Runtime/Threads/ProcessorCount.h"
#include "Runtime/Utilities/LogAssert.h"

// Sections: construction; reserving a group; submitting; workers; waiting; the global instance.

namespace
{
const char* const kSourceFile = "Runtime/Threads/JobScheduler";
constexpr int kJobArrayStep = 256;
// Workers one wake starts: the submitter starts this many, each woken worker as many more.
constexpr int kWakeFanOut = 2;
// Checks of a group's running jobs before the waiting thread sleeps (about a
// tenth of a millisecond).
constexpr int kFinishSpinLimit = 4000;
// Checks for new jobs before an idle worker sleeps (a few hundredths of a
// millisecond): a group submitted that soon after the last one finds the
// workers awake instead of paying a wake each, which on a virtual machine
// costs the poster as much as a short job.
constexpr int kIdleSpinLimit = 1000;

inline void CpuRelax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}

void SchedulerError(const char* message, int line) { LogMessage(message, 0, kSourceFile, line, kLogModeError); }
} // namespace

// ---- Construction ---------------------------------------------------------------------
JobScheduler::JobScheduler(int workerCount, int groupCount, int firstProcessor)
    : m_Groups(new JobGroupSlot[groupCount]), m_GroupCount(groupCount), m_WorkerCount(workerCount < 0 ? 0 : workerCount)
{
    // Which slot a group lands in depends on the workers' timing: every slot
    // holds the room for a usual group from the start, so no frame's first
    // use of a slot allocates.
    for (int g = 0; g < m_GroupCount; ++g)
        m_Groups[g].jobs.reserve(kJobArrayStep);
    if (m_WorkerCount < 1)
        return;
    m_Workers = new Thread[m_WorkerCount];
    for (int i = 0; i < m_WorkerCount; ++i)
    {
        m_Workers[i].SetName("OvanaWorker");
        m_Workers[i].Start(&JobScheduler::WorkerEntry, this, 0, firstProcessor < 0 ? -1 : firstProcessor + i);
    }
}

JobScheduler::~JobScheduler()
{
    if (m_WorkerCount > 0)
    {
        AtomicStore(&m_Quit, 1);
        AtomicMemoryBarrier();
        for (int i = 0; i < m_WorkerCount; ++i)
            m_WakeSemaphore.Post();
        for (int i = 0; i < m_WorkerCount; ++i)
            m_Workers[i].Join(true);
        delete[] m_Workers;
    }
    delete[] m_Groups;
}

// ---- Reserving a group -------------------------------------------------------------------
bool JobScheduler::TryReserveGroup(bool allowOccupied, JobGroupID& reserved, int jobCount)
{
    LightMutexAutoLock lock(m_Lock);
    for (int g = 0; g < m_GroupCount; ++g)
    {
        JobGroupSlot& slot = m_Groups[g];
        if (AtomicLoad(&slot.activeCount) != -1 || (!allowOccupied && slot.workersInside != 0))
            continue;
        AtomicStore(&slot.activeCount, 1);
        // Workers still leaving the group's previous run get the lock to do so.
        while (slot.workersInside != 0)
        {
            m_Lock.Unlock();
            m_Lock.Lock();
        }
        AtomicStore(&slot.nextJob, 0);
        AtomicStore(&slot.jobsAdded, 0);
        const size_t count = jobCount < 0 ? 0 : static_cast<size_t>(jobCount);
        slot.jobs.reserve((count + kJobArrayStep - 1) / kJobArrayStep * kJobArrayStep);
        slot.jobs.resize_uninitialized(count);
        reserved = g;
        return true;
    }
    return false;
}

JobScheduler::JobGroupID JobScheduler::BeginGroup(int jobCount)
{
    JobGroupID group = -1;
    if (TryReserveGroup(false, group, jobCount) || TryReserveGroup(true, group, jobCount))
        return group;
    SchedulerError("JobScheduler: too many job groups", 235);
    return -1;
}

// ---- Submitting ------------------------------------------------------------------------------
bool JobScheduler::SubmitJob(JobGroupID group, JobFunction function, void* userData, unsigned* result)
{
    if (m_WorkerCount < 1)
    {
        const unsigned value = function(userData);
        if (result)
            *result = value;
        return true;
    }
    if (!IsValidGroup(group))
    {
        SchedulerError("Invalid job group ID", 206);
        return false;
    }
    JobGroupSlot& slot = m_Groups[group];
    if (AtomicLoad(&slot.activeCount) < 1)
    {
        SchedulerError("JobScheduler: job group was not begun", __LINE__);
        return false;
    }
    // The group's array holds exactly the job count it was begun with.
    const int index = AtomicLoad(&slot.jobsAdded);
    if (index >= static_cast<int>(slot.jobs.size()))
    {
        SchedulerError("JobScheduler: more jobs submitted than the job group was begun with", __LINE__);
        return false;
    }
    AtomicIncrement(&slot.activeCount);
    slot.jobs[index] = QueuedJob{function, userData, result};
    const int queued = AtomicIncrement(&slot.jobsAdded);
    // Each wake costs the submitter a system call; workers that wake wake
    // more (see WorkerLoop), so the submitter starts at most kWakeFanOut
    // at a time and goes on submitting.
    const int untaken = queued - AtomicLoad(&slot.nextJob);
    AwakeIdleWorkers(std::min(untaken, kWakeFanOut - AtomicLoad(&m_WakesUnderWay)));
    return true;
}

void JobScheduler::AwakeIdleWorkers(int wanted)
{
    for (int i = 0; i < wanted; ++i)
    {
        if (AtomicLoad(&m_IdleWorkers) < 1)
            return;
        if (AtomicDecrement(&m_IdleWorkers) < 0)
        {
            AtomicIncrement(&m_IdleWorkers);
            return;
        }
        AtomicIncrement(&m_WakesUnderWay);
        m_WakeSemaphore.Post();
    }
}

// ---- Workers ---------------------------------------------------------------------------------
unsigned JobScheduler::WorkerEntry(void* scheduler)
{
    static_cast<JobScheduler*>(scheduler)->WorkerLoop();
    return 0;
}

void JobScheduler::WorkerLoop()
{
    int currentGroup = -1;
    bool woken = false;
    while (!AtomicLoad(&m_Quit))
    {
        QueuedJob job;
        if (FetchJob(currentGroup, job))
        {
            // A worker just woken passes the wake on while jobs wait, so the
            // workers wake in a widening tree rather than one by one from
            // the submitting thread.
            if (woken)
            {
                const JobGroupSlot& slot = m_Groups[currentGroup];
                AwakeIdleWorkers(std::min(AtomicLoad(&slot.jobsAdded) - AtomicLoad(&slot.nextJob), kWakeFanOut));
                woken = false;
            }
            ExecuteJob(job, currentGroup);
            continue;
        }
        woken = false;
        if (AwaitJobsBriefly())
            continue;
        AtomicIncrement(&m_IdleWorkers);
        m_WakeSemaphore.Wait();
        AtomicDecrement(&m_WakesUnderWay);
        woken = true;
    }
}

bool JobScheduler::AwaitJobsBriefly() const
{
    for (int spin = 0; spin < kIdleSpinLimit && !AtomicLoad(&m_Quit); ++spin)
    {
        for (int g = 0; g < m_GroupCount; ++g)
            if (AtomicLoad(&m_Groups[g].nextJob) < AtomicLoad(&m_Groups[g].jobsAdded))
                return true;
        CpuRelax();
    }
    return false;
}

bool JobScheduler::TakeJob(int group, QueuedJob& job)
{
    JobGroupSlot& slot = m_Groups[group];
    for (;;)
    {
        const int next = AtomicLoad(&slot.nextJob);
        if (next >= AtomicLoad(&slot.jobsAdded))
            return false;
        if (AtomicCompareExchange(&slot.nextJob, next + 1, next))
        {
            job = slot.jobs[next];
            return true;
        }
    }
}

bool JobScheduler::FetchJob(int& currentGroup, QueuedJob& job)
{
    // A worker that stays in the active group takes jobs without the lock.
    if (currentGroup != -1 && currentGroup == AtomicLoad(&m_ActiveGroup) && TakeJob(currentGroup, job))
        return true;

    LightMutexAutoLock lock(m_Lock);
    if (currentGroup != -1)
        --m_Groups[currentGroup].workersInside;
    const int first = AtomicLoad(&m_ActiveGroup);
    for (int i = 0; i < m_GroupCount; ++i)
    {
        const int g = (first + i) % m_GroupCount;
        if (TakeJob(g, job))
        {
            ++m_Groups[g].workersInside;
            AtomicStore(&m_ActiveGroup, g);
            currentGroup = g;
            return true;
        }
    }
    currentGroup = -1;
    return false;
}

void JobScheduler::ExecuteJob(const QueuedJob& job, int group)
{
    const unsigned value = job.function(job.userData);
    if (job.result)
    {
        AtomicMemoryBarrier();
        *job.result = value;
    }
    if (AtomicDecrement(&m_Groups[group].activeCount) == 0)
        m_Groups[group].done.Post();
}

// ---- Waiting ---------------------------------------------------------------------------------
void JobScheduler::WaitForGroup(JobGroupID group)
{
    if (!IsValidGroup(group))
    {
        SchedulerError("Invalid job group ID", 285);
        return;
    }
    JobGroupSlot& slot = m_Groups[group];
    if (AtomicDecrement(&slot.activeCount) != 0)
    {
        AtomicStore(&m_ActiveGroup, group);
        QueuedJob job;
        while (TakeJob(group, job))
            ExecuteJob(job, group);
        // Only jobs already running on workers are left, each about as long
        // as the ones just run here: waiting a while for them costs less
        // than the wake of a thread asleep on the semaphore, which is paid
        // at the end of every group.
        for (int spin = 0; spin < kFinishSpinLimit && AtomicLoad(&slot.activeCount) != 0; ++spin)
            CpuRelax();
        slot.done.Wait();
    }
    AtomicDecrement(&slot.activeCount);
}

// ---- The global instance ------------------------------------------------------------------------
namespace
{
JobScheduler* g_JobScheduler = nullptr;
} // namespace

// The thread that waits on a group runs its jobs too: one worker per other
// core the process may run on.
void CreateJobScheduler()
{
    CreateJobScheduler(GetProcessorCountForProcess() - 1);
}

void CreateJobScheduler(int workerCount)
{
    if (g_JobScheduler)
        return;
    if (workerCount > JobScheduler::kMaxWorkerCount)
        workerCount = JobScheduler::kMaxWorkerCount;
    g_JobScheduler = new JobScheduler(workerCount, JobScheduler::kDefaultJobGroupCount);
}

void DestroyJobScheduler()
{
    delete g_JobScheduler;
    g_JobScheduler = nullptr;
}

JobScheduler* GetJobScheduler() { return g_JobScheduler; }
