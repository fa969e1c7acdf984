/*
 * Builds an unnamed POSIX semaphore in the object's own bytes and passes the status of its calls
 * through Check, which logs a failure and returns.
 */
#include "Runtime/Threads/Semaphore.h"

#include <semaphore.h>

#include <cerrno>
#include <cstdio>
#include <new>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
static_assert(sizeof(sem_t) <= Semaphore::kStorageSize, "Semaphore::kStorageSize is too small");
static_assert(alignof(sem_t) <= 8, "Semaphore storage is not aligned enough");

sem_t* SystemSemaphore(unsigned char* storage)
{
    return std::launder(reinterpret_cast<sem_t*>(storage));
}

// The verb completes the message: kPost with error 22 reads "Failed to post to a semaphore
// (errno:22)".
struct SemaphoreOperation
{
    const char* verb;
    int line;
};

const SemaphoreOperation kCreate = {"open", 158};
const SemaphoreOperation kDestroy = {"close", 168};
const SemaphoreOperation kWait = {"wait on", 178};
const SemaphoreOperation kPost = {"post to", 188};

void ReportFailure(const SemaphoreOperation& operation, int result)
{
    char message[96];
    snprintf(message, sizeof(message), "Failed to %s a semaphore (errno:%d)\n", operation.verb, result);
    LogMessage(message, 0, "Runtime/Threads/Semaphore", operation.line, kLogModeError);
}

// The sem_ calls return -1 and leave the reason in errno, so errno is read before another library
// call can change it.
void Check(const SemaphoreOperation& operation, int status)
{
    if (status != 0)
        ReportFailure(operation, errno);
}
} // namespace

// The first 0 keeps the semaphore private to this process; the second is the starting count.
Semaphore::Semaphore() { Check(kCreate, sem_init(new (m_Storage) sem_t, 0, 0)); }

Semaphore::~Semaphore() { Check(kDestroy, sem_destroy(SystemSemaphore(m_Storage))); }

void Semaphore::Wait()
{
    int status;
    // A signal handler interrupting the wait is not a failure of the semaphore.
    while ((status = sem_wait(SystemSemaphore(m_Storage))) != 0 && errno == EINTR)
    {
    }
    Check(kWait, status);
}

void Semaphore::Post() { Check(kPost, sem_post(SystemSemaphore(m_Storage))); }
