#pragma once
// Counting semaphore, initial count 0. A failing system call is logged and the
// operation goes on. The system semaphore lives in opaque storage.

#include <cstddef>

class Semaphore
{
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void Wait();
    void Post();

    // Room for the system's semaphore (checked where it is made).
    enum : std::size_t { kStorageSize = 32 };

private:
    alignas(8) unsigned char m_Storage[kStorageSize];
};
