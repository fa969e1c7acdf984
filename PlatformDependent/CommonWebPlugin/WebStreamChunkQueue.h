#pragma once
// First-in first-out queue of downloaded chunks waiting for a web stream's
// thread. Feeding tops up the last chunk before starting a new one, so every
// chunk but the last is full.

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/WebPluginPlatform.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamChunkPool.h"

struct WebStreamChunk
{
    std::uint32_t fill;
    std::uint8_t* buffer;
};

class WebStreamChunkQueue
{
public:
    using AcquireBuffer = std::function<std::uint8_t*()>;

    // Appends the bytes; false when acquire gave no buffer (feeding stops).
    bool Append(const std::uint8_t* data, std::uint32_t size, const AcquireBuffer& acquire);

    enum FrontState
    {
        kQueueEmpty,
        kFrontNotFull,
        kFrontTaken,
    };
    // Takes the front chunk when it is full, or when partial chunks may go too.
    FrontState TakeFront(bool takePartial, WebStreamChunk& chunk);
    // Empties the queue, handing each buffer to release.
    void Clear(const std::function<void(std::uint8_t*)>& release);

    std::vector<std::uint32_t> GetFills() const;

private:
    mutable WebPluginPlatform::Mutex m_Mutex;
    std::deque<WebStreamChunk> m_Chunks;
};
