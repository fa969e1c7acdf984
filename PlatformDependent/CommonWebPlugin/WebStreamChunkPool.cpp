/*
 * Recycles chunk buffers between streams through one stack guarded by a mutex. Taking pops the
 * most recently returned buffer or allocates a new one; returning keeps the buffer while there is
 * room and frees it otherwise. Buffers are not cleared, so a taken one may hold old bytes.
 */
#include "PlatformDependent/CommonWebPlugin/WebStreamChunkPool.h"

#include <vector>

#include "PlatformDependent/CommonWebPlugin/WebPluginPlatform.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
struct ChunkPool
{
    WebPluginPlatform::Mutex mutex;
    std::vector<std::uint8_t*> buffers;

    // Room for the full limit is reserved here, so push_back never has to reallocate under the
    // lock.
    ChunkPool() { buffers.reserve(kWebStreamChunkPoolSize); }
    ~ChunkPool()
    {
        for (std::uint8_t* buffer : buffers)
            FreeWithLabel(buffer, kMemFile);
    }
};

ChunkPool& GetChunkPool()
{
    // Created on first use; C++ makes this initialisation thread-safe.
    static ChunkPool pool;
    return pool;
}
} // namespace

std::uint8_t* TakeChunkBufferFromPool()
{
    ChunkPool& pool = GetChunkPool();
    {
        WebPluginPlatform::MutexLock lock(pool.mutex);
        if (!pool.buffers.empty())
        {
            std::uint8_t* buffer = pool.buffers.back();
            pool.buffers.pop_back();
            return buffer;
        }
    }
    // Runs after the lock is released, so other streams do not wait for the allocator.
    return static_cast<std::uint8_t*>(OVANA_MALLOC(kMemFile, kWebStreamChunkSize));
}

void ReturnChunkBufferToPool(std::uint8_t* buffer)
{
    if (buffer == nullptr)
        return;
    ChunkPool& pool = GetChunkPool();
    {
        WebPluginPlatform::MutexLock lock(pool.mutex);
        if (static_cast<int>(pool.buffers.size()) < kWebStreamChunkPoolSize)
        {
            pool.buffers.push_back(buffer);
            return;
        }
    }
    FreeWithLabel(buffer, kMemFile);
}

int GetPooledChunkBufferCount()
{
    ChunkPool& pool = GetChunkPool();
    WebPluginPlatform::MutexLock lock(pool.mutex);
    // A snapshot: other threads may change the count once the lock is released.
    return static_cast<int>(pool.buffers.size());
}
