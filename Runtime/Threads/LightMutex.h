#pragma once
// Locks for short critical sections: uncontended, a hold is one atomic add on
// the way in and one on the way out; contending threads sleep on a semaphore.
// LightMutex is not recursive; RecursiveLightMutex may be locked again by the
// thread that holds it, for a lock taken on a hot path (once per object read)
// where the system's recursive mutex costs several times as much.

#include <atomic>

#include "Runtime/Threads/AtomicOps.h"
#include "Runtime/Threads/Semaphore.h"

class LightMutex
{
public:
    LightMutex() = default;
    LightMutex(const LightMutex&) = delete;
    LightMutex& operator=(const LightMutex&) = delete;

    void Lock()
    {
        if (AtomicIncrement(&m_Count) != 1)
            m_Semaphore.Wait();
    }
    void Unlock()
    {
        if (AtomicDecrement(&m_Count) != 0)
            m_Semaphore.Post();
    }

private:
    volatile int m_Count = 0;
    Semaphore m_Semaphore;
};

class LightMutexAutoLock
{
public:
    explicit LightMutexAutoLock(LightMutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
    ~LightMutexAutoLock() { m_Mutex.Unlock(); }
    LightMutexAutoLock(const LightMutexAutoLock&) = delete;
    LightMutexAutoLock& operator=(const LightMutexAutoLock&) = delete;

private:
    LightMutex& m_Mutex;
};

class RecursiveLightMutex
{
public:
    RecursiveLightMutex() = default;
    RecursiveLightMutex(const RecursiveLightMutex&) = delete;
    RecursiveLightMutex& operator=(const RecursiveLightMutex&) = delete;

    void Lock()
    {
        const void* self = ThreadMarker();
        // Only this thread ever stores its own marker here.
        if (m_Owner.load(std::memory_order_relaxed) == self)
        {
            ++m_Depth;
            return;
        }
        if (m_Count.fetch_add(1, std::memory_order_acquire) != 0)
            m_Semaphore.Wait();
        m_Owner.store(self, std::memory_order_relaxed);
        m_Depth = 1;
    }
    bool TryLock()
    {
        const void* self = ThreadMarker();
        if (m_Owner.load(std::memory_order_relaxed) == self)
        {
            ++m_Depth;
            return true;
        }
        int expected = 0;
        if (!m_Count.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
            return false;
        m_Owner.store(self, std::memory_order_relaxed);
        m_Depth = 1;
        return true;
    }
    // Only by the holding thread, once per Lock or successful TryLock.
    void Unlock()
    {
        if (--m_Depth > 0)
            return;
        m_Owner.store(nullptr, std::memory_order_relaxed);
        if (m_Count.fetch_sub(1, std::memory_order_release) != 1)
            m_Semaphore.Post();
    }

private:
    // An address no other live thread shares.
    static const void* ThreadMarker()
    {
        static thread_local char marker;
        return &marker;
    }

    // The holder plus the threads waiting for it.
    std::atomic<int> m_Count{0};
    std::atomic<const void*> m_Owner{nullptr};
    // Holds by the owner; touched only by it.
    int m_Depth = 0;
    Semaphore m_Semaphore;
};

class RecursiveLightMutexAutoLock
{
public:
    explicit RecursiveLightMutexAutoLock(RecursiveLightMutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
    ~RecursiveLightMutexAutoLock() { m_Mutex.Unlock(); }
    RecursiveLightMutexAutoLock(const RecursiveLightMutexAutoLock&) = delete;
    RecursiveLightMutexAutoLock& operator=(const RecursiveLightMutexAutoLock&) = delete;

private:
    RecursiveLightMutex& m_Mutex;
};
