#pragma once
// Counting semaphore, initial count 0. A failing system call is logged and the
// operation goes on.

#include <semaphore.h>

class Semaphore
{
public:
    Semaphore();
    ~Semaphore();
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    void Wait();
    void Post();

private:
    sem_t m_Semaphore;
};
