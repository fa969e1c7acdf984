#include "Runtime/Threads/Semaphore.h"

#include <cerrno>
#include <cstdio>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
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

void Check(const SemaphoreOperation& operation, int status)
{
    if (status != 0)
        ReportFailure(operation, errno);
}
} // namespace

Semaphore::Semaphore() { Check(kCreate, sem_init(&m_Semaphore, 0, 0)); }

Semaphore::~Semaphore() { Check(kDestroy, sem_destroy(&m_Semaphore)); }

void Semaphore::Wait()
{
    int status;
    // A signal handler interrupting the wait is not a failure of the semaphore.
    while ((status = sem_wait(&m_Semaphore)) != 0 && errno == EINTR)
    {
    }
    Check(kWait, status);
}

void Semaphore::Post() { Check(kPost, sem_post(&m_Semaphore)); }
