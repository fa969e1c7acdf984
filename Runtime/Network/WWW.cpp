// Sections: reference counting; the web stream; the time estimate; the
// web-stream provider's slot.
#include "Runtime/Network/WWW.h"

#include <algorithm>
#include <limits>

#include "Runtime/Network/DownloadWebStreams.h"
#include "Runtime/Utilities/PlatformClock.h"
#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<DownloadWebStreams, NullDownloadWebStreams> g_Streams;
}

WWW::WWW(const std::string& url) : m_Url(url) {}

WWW::~WWW()
{
    // Releasing goes through the provider in the slot at this moment, not one remembered from
    // CreateStream.
    if (m_WebStream != nullptr)
        GetDownloadWebStreams().ReleaseStream(m_WebStream);
}

// ---- Reference counting ----------------------------------------------------------------------
void WWW::Retain()
{
    MutexAutoLock lock(m_RefCountMutex);
    ++m_RefCount;
}

void WWW::Release()
{
    bool last;
    {
        MutexAutoLock lock(m_RefCountMutex);
        // Decrement and test share one lock, so only one of several releasing threads can see
        // zero.
        last = --m_RefCount == 0;
    }
    // The deletion waits until the inner scope has unlocked, because the mutex is a member of the
    // object being destroyed.
    if (last)
        delete this;
}

int WWW::GetRefCount() const
{
    MutexAutoLock lock(m_RefCountMutex);
    return m_RefCount;
}

// ---- The web stream -------------------------------------------------------------------------
void WWW::SetCaching(bool cached, std::int32_t cacheVersion)
{
    m_Cached = cached;
    m_CacheVersion = cacheVersion;
}

// Works in two steps: until the header is settled it asks the provider to judge the body so far,
// then it passes on bytes the stream has not had. Both can happen in one call, and as
// m_StreamedBytes is still 0 then, the stream also receives the header bytes.
void WWW::FeedWebStream(WWW& www, bool done)
{
    DownloadWebStreams& streams = GetDownloadWebStreams();
    if (!www.m_HeaderChecked)
    {
        www.LockPartialData();
        const std::uint8_t* data = www.GetPartialData();
        const DownloadHeaderResult result =
            data != nullptr ? streams.ParseHeader(data, data + www.GetPartialSize()) : kDownloadHeaderNeedsMoreData;
        if (result == kDownloadHeaderNotAWebStream)
        {
            // Settled without a stream: later calls skip the parse and return at the null check
            // below.
            www.m_HeaderChecked = true;
        }
        else if (result == kDownloadHeaderComplete)
        {
            www.m_WebStream = streams.CreateStream(www.m_Cached ? www.m_Url.c_str() : nullptr,
                                                   www.m_Cached ? www.m_CacheVersion : 0, www.m_RequestedCRC,
                                                   www.m_ThreadPriority);
            // Set whatever CreateStream returned, so creation is tried once per download.
            www.m_HeaderChecked = true;
        }
        www.UnlockPartialData();
    }
    if (www.m_WebStream == nullptr)
        return;
    www.LockPartialData();
    const std::size_t size = www.GetPartialSize();
    // With 100 bytes streamed and 160 present, 60 go out from offset 100. A final call with
    // nothing new still goes through with size 0, so the stream learns that the body is complete.
    if (size > www.m_StreamedBytes || done)
    {
        const std::uint8_t* data = www.GetPartialData();
        streams.FeedStream(*www.m_WebStream, data != nullptr ? data + www.m_StreamedBytes : nullptr,
                           static_cast<std::uint32_t>(size - www.m_StreamedBytes), done);
        www.m_StreamedBytes = size;
    }
    www.UnlockPartialData();
}

// ---- The time estimate --------------------------------------------------------------------------
float WWW::GetETA(std::uint32_t size, std::uint32_t estimatedSize, double startTime)
{
    // With nothing received the rate is 0; 0 / 0 would be no number at all.
    if (size == 0)
        return std::numeric_limits<float>::infinity();
    // Signed 64-bit arithmetic lets a body larger than its estimate clamp to 0 instead of wrapping
    // around.
    const std::int64_t remaining = std::max<std::int64_t>(0, std::int64_t(estimatedSize) - std::int64_t(size));
    // The floor of 0.1 seconds keeps the division below from using a zero or negative time. With
    // 250 of 1000 bytes after 5 seconds, the rate is 50 and the result 15 seconds.
    const double elapsed = std::max(0.1, GetTimeSinceStartup() - startTime);
    const double rate = static_cast<double>(size) / elapsed;
    return static_cast<float>(static_cast<double>(remaining) / rate);
}

// ---- The web-stream provider's slot --------------------------------------------------------------
void SetDownloadWebStreams(DownloadWebStreams* streams) { g_Streams.Set(streams); }
DownloadWebStreams& GetDownloadWebStreams() { return g_Streams.Get(); }
bool IsDownloadWebStreamsInstalled() { return g_Streams.IsInstalled(); }
