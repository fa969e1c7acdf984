#include "Runtime/Allocator/BiasedAllocatorLock.h"

#include <chrono>
#include <mutex>
#include <sched.h>

#if defined(__linux__)
#include <linux/membarrier.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

// Sections: the process-wide barrier; the pool of thread records; the ordinary
// path and taking the bias away.

// ---- The process-wide barrier --------------------------------------------------------
namespace
{
bool RegisterProcessWideBarrier()
{
#if defined(__linux__) && defined(__NR_membarrier)
    return syscall(__NR_membarrier, MEMBARRIER_CMD_REGISTER_PRIVATE_EXPEDITED, 0, 0) == 0;
#else
    return false;
#endif
}

bool ProcessWideBarrierAvailable()
{
    static const bool available = RegisterProcessWideBarrier();
    return available;
}

// Only called once registration succeeded; a failed call (the kernel short of
// memory) is tried again, since the owner's holds are only exclusive after one.
void ProcessWideBarrier()
{
#if defined(__linux__) && defined(__NR_membarrier)
    while (syscall(__NR_membarrier, MEMBARRIER_CMD_PRIVATE_EXPEDITED, 0, 0) != 0)
        sched_yield();
#endif
}

// ---- The pool of thread records ----------------------------------------------------------
using allocator_bias::ThreadRecord;

// Records are never freed: a lock may still name the record of a thread that
// has ended. A record handed back goes to the next new thread, which then
// holds that bias in its place; the pool's mutex orders the old thread's holds
// before the new one's. Threads beyond the pool's size use the ordinary lock.
constexpr int kRecordCount = 256;
ThreadRecord g_Records[kRecordCount];
int g_RecordsUsed = 0;
ThreadRecord* g_FreeRecords = nullptr;
std::mutex g_RecordsMutex;

enum class RecordState : uint8_t
{
    kNotAsked,
    kHeld,
    kNone,
};
thread_local RecordState t_RecordState = RecordState::kNotAsked;

struct RecordReturner
{
    // Naming the thread-local constructs it, so its destructor hands the
    // record back to the pool when the thread ends.
    void Arm() {}
    ~RecordReturner()
    {
        ThreadRecord* record = allocator_bias::t_Record;
        allocator_bias::t_Record = nullptr;
        t_RecordState = RecordState::kNone;
        if (record == nullptr)
            return;
        std::lock_guard<std::mutex> lock(g_RecordsMutex);
        record->nextFree = g_FreeRecords;
        g_FreeRecords = record;
    }
};
thread_local RecordReturner t_RecordReturner;

ThreadRecord* TakeRecord()
{
    std::lock_guard<std::mutex> lock(g_RecordsMutex);
    if (ThreadRecord* record = g_FreeRecords)
    {
        g_FreeRecords = record->nextFree;
        return record;
    }
    return g_RecordsUsed < kRecordCount ? &g_Records[g_RecordsUsed++] : nullptr;
}

// The calling thread's record, taken on its first call; null for good when the
// barrier is unavailable, the pool is empty or the thread is ending.
ThreadRecord* RecordOfThisThread()
{
    if (t_RecordState != RecordState::kNotAsked)
        return allocator_bias::t_Record;
    t_RecordState = RecordState::kNone;
    if (!ProcessWideBarrierAvailable())
        return nullptr;
    ThreadRecord* record = TakeRecord();
    if (record == nullptr)
        return nullptr;
    t_RecordReturner.Arm();
    allocator_bias::t_Record = record;
    t_RecordState = RecordState::kHeld;
    return record;
}
} // namespace

// ---- The ordinary path and taking the bias away --------------------------------------------
namespace
{
int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

bool BiasedAllocatorLock::BiasAvailable() { return ProcessWideBarrierAvailable(); }

void BiasedAllocatorLock::LockOrdinary()
{
    ThreadRecord* self = RecordOfThisThread();
    m_Lock.Lock();
    // A record handed on from an ended thread may already be the owner.
    ThreadRecord* owner = m_Owner.load(std::memory_order_relaxed);
    if (owner != nullptr && owner != self)
        TakeBiasFrom(owner);
    if (self == nullptr)
        return;
    if (self != m_LastHolder)
    {
        m_LastHolder = self;
        m_HoldsInARow = 0;
    }
    if (++m_HoldsInARow >= m_RunForBias && m_Owner.load(std::memory_order_relaxed) == nullptr)
    {
        m_Owner.store(self, std::memory_order_relaxed);
        m_HoldsInARow = 0;
        m_BiasGivenAt = NowNanoseconds();
    }
}

void BiasedAllocatorLock::TakeBiasFrom(ThreadRecord* owner)
{
    m_Owner.store(nullptr, std::memory_order_relaxed);
    ProcessWideBarrier();
    // Acquire pairs with the owner's release on leaving: its holds come before ours.
    for (int spins = 0; owner->inside.load(std::memory_order_acquire) != 0; ++spins)
    {
        if (spins < 64)
            AllocatorSpinLock::Pause();
        else
            sched_yield();
    }
    m_LastHolder = nullptr;
    m_HoldsInARow = 0;
    if (NowNanoseconds() - m_BiasGivenAt >= kLastingBiasNanoseconds)
        m_RunForBias = kFirstRunForBias;
    else if (m_RunForBias < kLongestRunForBias)
        m_RunForBias *= 2;
}
