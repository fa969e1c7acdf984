/*
 * Wraps a recursive pthread mutex, built by placement new in the object's own bytes; the other
 * operations reach it through SystemMutex.
 */
#include "Runtime/Threads/Mutex.h"

#include <pthread.h>

#include <new>

namespace
{
static_assert(sizeof(pthread_mutex_t) <= Mutex::kStorageSize, "Mutex::kStorageSize is too small");
static_assert(alignof(pthread_mutex_t) <= 8, "Mutex storage is not aligned enough");

pthread_mutex_t* SystemMutex(unsigned char* storage)
{
    return std::launder(reinterpret_cast<pthread_mutex_t*>(storage));
}
} // namespace

Mutex::Mutex()
{
    pthread_mutexattr_t attributes;
    pthread_mutexattr_init(&attributes);
    pthread_mutexattr_settype(&attributes, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(new (m_Storage) pthread_mutex_t, &attributes);
    // Initialization has already used the attributes, so destroying them leaves the mutex
    // unaffected.
    pthread_mutexattr_destroy(&attributes);
}

Mutex::~Mutex()
{
    pthread_mutex_destroy(SystemMutex(m_Storage));
}

void Mutex::Lock() { pthread_mutex_lock(SystemMutex(m_Storage)); }
void Mutex::Unlock() { pthread_mutex_unlock(SystemMutex(m_Storage)); }
// A mutex held by another thread makes trylock return nonzero, so this gives false without
// blocking.
bool Mutex::TryLock() { return pthread_mutex_trylock(SystemMutex(m_Storage)) == 0; }
