#pragma once
// Non-recursive lock for short critical sections: uncontended it is one atomic
// add; contending threads sleep on a semaphore.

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
