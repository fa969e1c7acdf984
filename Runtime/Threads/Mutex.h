#pragma once
// Recursive lock: the owning thread may lock again and unlocks as often.
// The system lock lives in opaque storage, so no includer sees the thread
// library's headers.

#include <cstddef>

class Mutex
{
public:
    Mutex();
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock();
    void Unlock();
    bool TryLock();
    // Answers by trying the lock, so on the owning thread a held mutex reads as unlocked.
    bool IsLocked()
    {
        if (!TryLock())
            return true;
        Unlock();
        return false;
    }

    // Room for the system's mutex (checked where it is made).
    enum : std::size_t { kStorageSize = 40 };

private:
    alignas(8) unsigned char m_Storage[kStorageSize];
};

class MutexAutoLock
{
public:
    explicit MutexAutoLock(Mutex& mutex) : m_Mutex(mutex) { m_Mutex.Lock(); }
    ~MutexAutoLock() { m_Mutex.Unlock(); }
    MutexAutoLock(const MutexAutoLock&) = delete;
    MutexAutoLock& operator=(const MutexAutoLock&) = delete;

private:
    Mutex& m_Mutex;
};
