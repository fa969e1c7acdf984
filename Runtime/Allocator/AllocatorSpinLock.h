#pragma once
// The lock of a default heap allocator. Its critical sections are a few table
// updates that never block, so a waiter spins briefly and then yields its time
// slice instead of sleeping; with no sleeper to wake, releasing is one plain
// store, and taking it uncontended is one atomic exchange. Not recursive: an
// allocator never calls itself while it holds its lock.

#include <atomic>
#include <sched.h>

class AllocatorSpinLock
{
public:
    void Lock()
    {
        if (!m_Held.exchange(true, std::memory_order_acquire))
            return;
        LockContended();
    }
    void Unlock() { m_Held.store(false, std::memory_order_release); }

    // One step of a short busy wait.
    static void Pause()
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

private:
    void LockContended()
    {
        for (int spins = 0;; ++spins)
        {
            // Wait on a plain load so the cache line is not pulled back and forth.
            while (m_Held.load(std::memory_order_relaxed))
            {
                if (spins < kSpinsBeforeYield)
                {
                    Pause();
                    ++spins;
                }
                else
                    sched_yield();
            }
            if (!m_Held.exchange(true, std::memory_order_acquire))
                return;
        }
    }

    static constexpr int kSpinsBeforeYield = 64;
    std::atomic<bool> m_Held{false};
};

class AllocatorSpinLockGuard
{
public:
    explicit AllocatorSpinLockGuard(AllocatorSpinLock& lock) : m_Lock(lock) { m_Lock.Lock(); }
    ~AllocatorSpinLockGuard() { m_Lock.Unlock(); }
    AllocatorSpinLockGuard(const AllocatorSpinLockGuard&) = delete;
    AllocatorSpinLockGuard& operator=(const AllocatorSpinLockGuard&) = delete;

private:
    AllocatorSpinLock& m_Lock;
};
