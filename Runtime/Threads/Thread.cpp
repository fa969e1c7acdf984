/*
 * Runs an entry function on a pthread and keeps the thread's state in the Thread object. Start
 * fills the fields before creating the thread, because RunThreadWrapper reads them on the new one.
 * The wrapper sets up the memory manager for the thread, runs the entry, cleans up and then clears
 * m_Running. Join collects the thread and zeroes its handle, which the destructor checks. Priority
 * levels are mapped onto the range of the thread's scheduling policy.
 */
#include "Runtime/Threads/Thread.h"

#include <pthread.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Utilities/LogAssert.h"

// Sections: messages; the thread body; start and join; priorities; sleeping.

// ---- Messages ---------------------------------------------------------------------
namespace
{
static_assert(sizeof(pthread_t) == sizeof(Thread::ThreadID), "Thread::ThreadID is not the system's thread handle");

const char* const kSourceFile = "Runtime/Threads/Thread";

void ThreadError(const char* message, int line) { LogMessage(message, 0, kSourceFile, line, kLogModeError); }
} // namespace

Thread::ThreadID Thread::GetCurrentThreadID() { return pthread_self(); }
bool Thread::EqualsCurrentThreadID(ThreadID thread) { return pthread_equal(thread, pthread_self()) != 0; }

Thread::~Thread()
{
    // A finished entry is not enough: the handle stays set until Join, so a started thread that
    // nobody joined is reported too.
    if (m_Running.load() || m_Thread != 0)
        ThreadError("***Thread was not cleaned up!***", 473);
}

// ---- The thread body ------------------------------------------------------------------
void* Thread::RunThreadWrapper(void* argument)
{
    Thread* thread = static_cast<Thread*>(argument);
    // Comes before the entry, so that the entry runs with the thread's memory manager state in
    // place.
    GetMemoryManager().ThreadInitialize(MemoryManager::kThreadTempSize);
    const unsigned result = thread->m_Entry(thread->m_UserData);
    GetMemoryManager().ThreadCleanup();
    thread->m_Running.store(false);
    // Join passes null for the result, so it does not collect this value.
    return reinterpret_cast<void*>(static_cast<uintptr_t>(result));
}

// ---- Start and join -------------------------------------------------------------------
void Thread::Start(EntryFunction entry, void* userData, size_t stackSize, int processor)
{
    m_QuitRequested.store(false);
    // Set before the thread exists: a short entry may finish at once, and a later store here would
    // overwrite the wrapper's false.
    m_Running.store(true);
    m_UserData = userData;
    m_Entry = entry;
    m_DefaultPriority = 0;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    const size_t minimumStack = static_cast<size_t>(PTHREAD_STACK_MIN);
    // Zero keeps the default stack size; a request below the system minimum is raised, since the
    // call would reject it.
    if (stackSize != 0)
        pthread_attr_setstacksize(&attributes, stackSize < minimumStack ? minimumStack : stackSize);
    const int created = pthread_create(&m_Thread, &attributes, &Thread::RunThreadWrapper, this);
    pthread_attr_destroy(&attributes);
    if (created != 0)
    {
        char message[64];
        snprintf(message, sizeof(message), "Failed to create a thread (error:%d)", created);
        ThreadError(message, __LINE__);
        // A failed create leaves the handle undefined; zero keeps Join and the destructor from
        // taking it for a thread.
        m_Thread = 0;
        m_Running.store(false);
        return;
    }

    int policy;
    sched_param parameters;
    // This becomes the value of kNormalPriority; it stays 0 when the query fails.
    if (pthread_getschedparam(m_Thread, &policy, &parameters) == 0)
        m_DefaultPriority = parameters.sched_priority;
    m_Processor = processor;
    // SetPriority only stores the level while no thread runs, so a level chosen before Start takes
    // effect here.
    if (m_Priority != kNormalPriority)
        ApplyPriority(m_Priority);
}

void Thread::Join(bool requestQuit)
{
    if (m_Running.load() && requestQuit)
        m_QuitRequested.store(true);
    // Tests the handle rather than m_Running, because a thread whose entry has returned must still
    // be joined.
    if (m_Thread != 0)
    {
        const int result = pthread_join(m_Thread, nullptr);
        if (result != 0)
        {
            char message[64];
            snprintf(message, sizeof(message), "Error joining threads: %d", result);
            ThreadError(message, 529);
        }
        m_Thread = 0;
    }
    if (m_Running.load())
        ThreadError("Thread shouldn't be running anymore", 535);
    m_Running.store(false);
}

// ---- Priorities -----------------------------------------------------------------------
int Thread::PriorityForLevel(int level, int minimum, int maximum, int defaultPriority)
{
    switch (level)
    {
    case kHighPriority: return maximum;
    case kNormalPriority: return defaultPriority;
    // Halfway between minimum and default, rounded down: with minimum 1 and default 50 it is 1 +
    // 49 / 2 = 25.
    case kBelowNormalPriority: return minimum + (defaultPriority - minimum) / 2;
    default: return minimum;
    }
}

void Thread::SetPriority(int level)
{
    if (m_Running.load() && level != m_Priority)
        ApplyPriority(level);
    m_Priority = level;
}

// Under Linux's default policy the range is a single value, so the levels collapse.
// A short entry may already have returned when its priority is applied; the
// system then no longer knows the thread (ESRCH), which is not a failure.
void Thread::ApplyPriority(int level)
{
    int policy;
    sched_param parameters;
    int result = pthread_getschedparam(m_Thread, &policy, &parameters);
    if (result != 0)
    {
        if (result != ESRCH)
            ThreadError("pthread_getschedparam(m_Thread, &policy, &param)", 148);
        return;
    }
    parameters.sched_priority = PriorityForLevel(level, sched_get_priority_min(policy), sched_get_priority_max(policy),
                                                 m_DefaultPriority);
    result = pthread_setschedparam(m_Thread, policy, &parameters);
    if (result != 0 && result != ESRCH)
        ThreadError("pthread_setschedparam(m_Thread, policy, &param)", 183);
}

// ---- Sleeping -------------------------------------------------------------------------
timespec Thread::SleepDuration(double seconds)
{
    timespec duration = {0, 0};
    // Written as a negation so that NaN gives a zero duration as well as zero and negative input.
    if (!(seconds > 0.0))
        return duration;
    const double whole = std::floor(static_cast<float>(seconds));
    // Cuts to whole microseconds: 1.5 leaves 0.5, so 500000 microseconds and 500000000
    // nanoseconds. For 4095.9999 the float rounds to 4096, and the remainder of about -100000
    // nanoseconds is clamped to 0 below.
    long nanoseconds = static_cast<long>((seconds - whole) * 1e6) * 1000;
    duration.tv_sec = static_cast<time_t>(whole);
    // The float rounding of the whole part can leave the remainder just outside [0, 1).
    if (nanoseconds < 0)
        nanoseconds = 0;
    while (nanoseconds >= 1000000000L)
    {
        nanoseconds -= 1000000000L;
        ++duration.tv_sec;
    }
    duration.tv_nsec = nanoseconds;
    return duration;
}

void Thread::Sleep(double seconds)
{
    const timespec duration = SleepDuration(seconds);
    nanosleep(&duration, nullptr);
}
