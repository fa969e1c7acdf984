/*
 * Passes downloaded bytes to a consumer in fixed-size chunks. Append takes a partial last chunk
 * out, fills it and puts it back, so copying happens without the lock. The byte order relies on
 * one feeder at a time, since two overlapping Append calls could interleave their chunks.
 */
#include "PlatformDependent/CommonWebPlugin/WebStreamChunkQueue.h"

#include <algorithm>
#include <cstring>

using namespace WebPluginPlatform;

bool WebStreamChunkQueue::Append(const std::uint8_t* data, std::uint32_t size, const AcquireBuffer& acquire)
{
    while (size > 0)
    {
        WebStreamChunk chunk{0, nullptr};
        {
            MutexLock lock(m_Mutex);
            if (!m_Chunks.empty() && m_Chunks.back().fill < kWebStreamChunkSize)
            {
                chunk = m_Chunks.back();
                // While it is being filled the chunk is out of the consumer's reach, and TakeFront
                // may report kQueueEmpty.
                m_Chunks.pop_back();
            }
        }
        if (chunk.buffer == nullptr)
        {
            // Acquiring may wait for the stream's thread: never under the lock.
            chunk.buffer = acquire();
            // Pieces queued in earlier rounds stay, so false can follow a partial append.
            if (chunk.buffer == nullptr)
                return false;
        }
        // With fill at 131000 and 300 bytes to add, 72 complete this chunk and 228 go into the
        // next.
        const std::uint32_t piece = std::min(kWebStreamChunkSize - chunk.fill, size);
        std::memcpy(chunk.buffer + chunk.fill, data, piece);
        chunk.fill += piece;
        data += piece;
        size -= piece;
        MutexLock lock(m_Mutex);
        m_Chunks.push_back(chunk);
    }
    return true;
}

WebStreamChunkQueue::FrontState WebStreamChunkQueue::TakeFront(bool takePartial, WebStreamChunk& chunk)
{
    MutexLock lock(m_Mutex);
    if (m_Chunks.empty())
        return kQueueEmpty;
    if (m_Chunks.front().fill < kWebStreamChunkSize && !takePartial)
        return kFrontNotFull;
    // The buffer leaves the queue with the chunk, so Clear will no longer release it; the other
    // two results leave chunk unchanged.
    chunk = m_Chunks.front();
    m_Chunks.pop_front();
    return kFrontTaken;
}

void WebStreamChunkQueue::Clear(const std::function<void(std::uint8_t*)>& release)
{
    MutexLock lock(m_Mutex);
    // release runs with the mutex held, so feeding and taking wait until the last buffer is handed
    // over.
    for (const WebStreamChunk& chunk : m_Chunks)
        release(chunk.buffer);
    m_Chunks.clear();
}

std::vector<std::uint32_t> WebStreamChunkQueue::GetFills() const
{
    MutexLock lock(m_Mutex);
    std::vector<std::uint32_t> fills;
    for (const WebStreamChunk& chunk : m_Chunks)
        fills.push_back(chunk.fill);
    return fills;
}
