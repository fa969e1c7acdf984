// The web stream: chunk feeding, the stream's own thread, and the per-frame
// level readiness.
//
// Sections: live streams; construction; feeding; the stream's thread;
// processing data; the per-frame update.
#include "PlatformDependent/CommonWebPlugin/OvanaWebStream.h"

#include "PlatformDependent/CommonWebPlugin/CompressedFileStream.h"
#include "PlatformDependent/CommonWebPlugin/UncompressedFileStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamFileOpener.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/ServiceSlot.h"

using namespace WebPluginPlatform;

namespace
{
const double kIdleSleepSeconds = 0.05;

// ---- Live streams ---------------------------------------------------------------
struct LiveStreams
{
    // Guards the list and also each stream's m_RefCount and m_FileStream pointer, so the main
    // thread and the streams' own threads share this one lock.
    Mutex mutex;
    std::list<OvanaWebStream*> streams;
    ~LiveStreams() { streams.clear(); }
};

LiveStreams& GetLiveStreams()
{
    static LiveStreams live;
    return live;
}

ServiceSlot<WebStreamFileOpener, NullWebStreamFileOpener> g_FileOpener;
} // namespace

void SetWebStreamFileOpener(WebStreamFileOpener* opener) { g_FileOpener.Set(opener); }
WebStreamFileOpener& GetWebStreamFileOpener() { return g_FileOpener.Get(); }
bool IsWebStreamFileOpenerInstalled() { return g_FileOpener.IsInstalled(); }

int OvanaWebStream::GetLiveStreamCount()
{
    LiveStreams& live = GetLiveStreams();
    MutexLock lock(live.mutex);
    return static_cast<int>(live.streams.size());
}

// ---- Construction ---------------------------------------------------------------
OvanaWebStream::OvanaWebStream(const char* cacheURL, std::int32_t cacheVersion, std::uint32_t expectedCRC)
    : m_CacheURL(cacheURL ? cacheURL : ""), m_CacheVersion(cacheVersion), m_ExpectedCRC(expectedCRC)
{
    {
        LiveStreams& live = GetLiveStreams();
        MutexLock lock(live.mutex);
        m_ListNode = live.streams.insert(live.streams.end(), this);
        m_InList = true;
    }
    // Started last, when the members are initialised and the stream is listed, because the new
    // thread may use them at once.
    m_Thread.Run([this] { DecompressionThread(); });
}

OvanaWebStream::~OvanaWebStream()
{
    // The thread uses m_FileStream and m_Chunks, so it must have exited before either is freed. It
    // looks at m_Aborted between chunks, so the wait can last as long as the chunk in hand.
    m_Aborted = true;
    m_Thread.WaitForExit();
    {
        // Taking the list lock keeps UpdateAll from being inside Update for this stream while its
        // file stream is deleted.
        LiveStreams& live = GetLiveStreams();
        MutexLock lock(live.mutex);
        if (m_InList)
            live.streams.erase(m_ListNode);
        m_InList = false;
        OVANA_DELETE(m_FileStream, kMemFile);
        m_FileStream = nullptr;
    }
    m_Chunks.Clear([this](std::uint8_t* buffer) { ReleaseChunkBuffer(buffer); });
}

void OvanaWebStream::Retain()
{
    MutexLock lock(GetLiveStreams().mutex);
    ++m_RefCount;
}

std::int32_t OvanaWebStream::GetRefCount() const
{
    MutexLock lock(GetLiveStreams().mutex);
    return m_RefCount;
}

std::string OvanaWebStream::GetError() const
{
    WebPluginPlatform::MutexLock lock(m_ErrorMutex);
    return m_Error;
}

void OvanaWebStream::SetError(const std::string& error)
{
    WebPluginPlatform::MutexLock lock(m_ErrorMutex);
    if (!m_HasError.load())
    {
        m_Error = error;
        m_HasError = true;
    }
}

FileStream* OvanaWebStream::GetFileStream() const
{
    MutexLock lock(GetLiveStreams().mutex);
    return m_FileStream;
}

// ---- Feeding ----------------------------------------------------------------------
std::uint8_t* OvanaWebStream::AcquireChunkBuffer()
{
    // A download that outruns the stream's thread waits here, so a stream
    // never holds more than nine buffers.
    while (m_OutstandingChunks.fetch_add(1) + 1 > kMaxOutstandingChunks)
    {
        // The slot is claimed first and given back when over the limit: with nine out, fetch_add
        // returns 9, and 10 > 9 leads here.
        m_OutstandingChunks.fetch_sub(1);
        // After an error the stream's thread stops taking chunks and frees no more buffers, so
        // without this test the download could wait forever.
        if (m_HasError.load())
            return nullptr;
        SleepSeconds(kIdleSleepSeconds);
    }
    if (m_HasError.load())
    {
        m_OutstandingChunks.fetch_sub(1);
        return nullptr;
    }
    std::uint8_t* buffer = TakeChunkBufferFromPool();
    // Without a buffer there will be no ReleaseChunkBuffer call, so the slot is given back here.
    if (buffer == nullptr)
        m_OutstandingChunks.fetch_sub(1);
    return buffer;
}

void OvanaWebStream::ReleaseChunkBuffer(std::uint8_t* buffer)
{
    m_OutstandingChunks.fetch_sub(1);
    ReturnChunkBufferToPool(buffer);
}

void OvanaWebStream::FeedDownloadData(const std::uint8_t* data, std::uint32_t size, bool isComplete)
{
    if (data != nullptr && size > 0)
        m_Chunks.Append(data, size, [this] { return AcquireChunkBuffer(); });
    // Raised only after the append: DecompressionThread ends the stream when it sees this flag and
    // an empty queue, so an earlier store could cut off the last bytes.
    if (isComplete)
        m_DownloadComplete = true;
}

// ---- The stream's thread -------------------------------------------------------------
void OvanaWebStream::DecompressionThread()
{
    while (!m_Aborted.load())
    {
        // Noted before looking at the queue: once complete, every chunk is in it.
        const bool complete = m_DownloadComplete.load();
        for (;;)
        {
            WebStreamChunk chunk;
            const WebStreamChunkQueue::FrontState state = m_Chunks.TakeFront(complete, chunk);
            if (state == WebStreamChunkQueue::kQueueEmpty && complete)
            {
                FinishCompleteDownload();
                return;
            }
            if (state != WebStreamChunkQueue::kFrontTaken)
                break;
            const bool ok = ProcessData(chunk.buffer, chunk.fill);
            // The buffer goes back even when processing failed, since the chunk has left the queue
            // and the destructor's Clear would no longer find it.
            ReleaseChunkBuffer(chunk.buffer);
            if (!ok)
                return;
            if (m_Aborted.load())
                break;
        }
        if (!m_Aborted.load())
            SleepSeconds(kIdleSleepSeconds);
    }
    // Reached only through an abort; a completed download and failed data both return from inside
    // the loop.
    if (FileStream* fileStream = GetFileStream())
        fileStream->Finish();
}

void OvanaWebStream::FinishCompleteDownload()
{
    FileStream* fileStream = GetFileStream();
    // Without a file stream no data beyond a header ever arrived.
    if (!HasError() && (fileStream == nullptr || fileStream->GetProcessedSize() != fileStream->GetTotalSize()))
    {
        SetError("Bad file length.");
        m_Finished = true;
        if (fileStream)
            fileStream->Finish();
        return;
    }
    if (fileStream)
    {
        // Finish can add errors of its own, such as a CRC mismatch, so they are copied after it.
        // m_Finished is set last, so an owner who sees it also sees the final error state.
        fileStream->Finish();
        if (fileStream->HasError())
            SetError(fileStream->GetError());
    }
    m_Finished = true;
}

// ---- Processing data ------------------------------------------------------------------
FileStream* OvanaWebStream::MakeFileStream(bool useCache)
{
    FileStream* fileStream;
    if (m_Header.compressed)
    {
        if (useCache)
            fileStream = OVANA_NEW(CompressedFileStreamDiskCache, kMemFile, m_CacheURL, m_CacheVersion);
        else
            fileStream = OVANA_NEW(CompressedFileStreamMemory, kMemFile);
    }
    else
    {
        UncompressedFileStream* plain;
        if (useCache)
            plain = OVANA_NEW(UncompressedFileStreamDiskCache, kMemFile, m_CacheURL, m_CacheVersion);
        else
            plain = OVANA_NEW(UncompressedFileStream, kMemFile);
        // The complete size counts the header, which ProcessData has already cut off: 1000 bytes
        // with a 60-byte header leave 940.
        plain->SetExpectedSize(m_Header.completeFileSize - m_Header.headerSize);
        fileStream = plain;
    }
    fileStream->SetExpectedCRC(m_ExpectedCRC);
    return fileStream;
}

bool OvanaWebStream::ProcessData(const std::uint8_t* data, std::uint32_t size)
{
    if (!m_HeaderParsed.load())
    {
        // A result of "needs more data" is an error here too, so the header has to lie wholly
        // within the first chunk taken from the queue.
        if (ParseHeader(m_Header, data, data + size) != kWebStreamHeaderComplete)
        {
            SetError("Invalid Ovana Web File (Can't parse header).");
            m_Aborted = true;
            return false;
        }
        data += m_Header.headerSize;
        size -= m_Header.headerSize;
        m_HeaderParsed = true;
    }
    // A header that ends exactly at a chunk's end leaves nothing to hand on;
    // a compressed stream would take an empty first piece for a short LZMA header.
    if (size == 0)
        return true;

    LiveStreams& live = GetLiveStreams();
    bool madeNow = false;
    FileStream* fileStream;
    {
        MutexLock lock(live.mutex);
        if (m_FileStream == nullptr)
        {
            // Created under the lock that Update runs under, so the main thread sees either null
            // or a fully built object.
            m_FileStream = MakeFileStream(!m_CacheURL.empty());
            madeNow = true;
        }
        fileStream = m_FileStream;
    }

    // Feeding stays outside the list lock so that slow decoding or disk writes do not hold up
    // UpdateAll. The pointer stays valid: only this thread replaces it, and the destructor waits
    // for this thread before deleting it.
    fileStream->Feed(data, size);
    if (fileStream->HasError())
    {
        // Only the first feed can be repeated, because data still holds everything after the
        // header; later on, the earlier chunks are gone. Any error leads here, so damaged data can
        // fail again in memory, and that second error is the one reported.
        if (madeNow && !m_CacheURL.empty())
        {
            // The disk cache failed on the first data: keep the download in memory.
            {
                MutexLock lock(live.mutex);
                m_FileStream->Finish();
                OVANA_DELETE(m_FileStream, kMemFile);
                m_CacheURL.clear();
                m_FileStream = MakeFileStream(false);
                fileStream = m_FileStream;
            }
            fileStream->Feed(data, size);
        }
        if (fileStream->HasError())
        {
            SetError(fileStream->GetError());
            fileStream->Finish();
            return false;
        }
    }
    m_BytesFed += size;
    return true;
}

// ---- The per-frame update -------------------------------------------------------------
void OvanaWebStream::UpdateAll()
{
    LiveStreams& live = GetLiveStreams();
    MutexLock lock(live.mutex);
    for (auto it = live.streams.begin(); it != live.streams.end();)
    {
        OvanaWebStream* stream = *it;
        ++it;  // the update may unlink the current stream
        stream->Update();
    }
}

// The caller must hold the list lock, as UpdateAll does. It is taken again below to unlink the
// stream, so that mutex has to be recursive.
void OvanaWebStream::Update()
{
    // The header is complete once the file stream exists (both are made on
    // the stream's thread before the file stream is published under the list lock).
    if (m_HasError.load() || m_FileStream == nullptr)
        return;
    const std::uint32_t levelCount = m_Header.LevelCount();
    if (static_cast<std::uint32_t>(m_ReadyLevels.load()) >= levelCount)
        return;

    const std::int32_t processed = static_cast<std::int32_t>(m_FileStream->GetProcessedSize());
    std::uint32_t n = static_cast<std::uint32_t>(m_ReadyLevels.load());
    // Counting stops at the first level whose end is not reached. With ends at 1000, 2500 and 4000
    // and 2600 bytes processed, n becomes 2.
    while (n < levelCount && processed >= static_cast<std::int32_t>(m_Header.levels[n].uncompressedEnd))
        ++n;
    // Without a new level the directory is not read again this frame.
    if (n == static_cast<std::uint32_t>(m_ReadyLevels.load()))
        return;

    switch (m_FileStream->GetKind())
    {
    case kCompressedFileStreamMemory:
    case kUncompressedFileStreamMemory:
    {
        // A failed read is not kept as an error: m_ReadyLevels stays as it was, so the next frame
        // tries again.
        if (!m_FileStream->ReadDirectoryFromBlocks(true))
            return;
        // Without an opener the files are only listed.
        if (m_LoadIntoPersistentManager.load() && IsWebStreamFileOpenerInstalled())
        {
            WebStreamFileOpener* opener = &GetWebStreamFileOpener();
            // The opener is locked before the entries. Code that needs both locks has to keep this
            // order, or two threads could deadlock.
            opener->Lock();
            {
                MutexLock entryLock(m_FileStream->GetEntryMutex());
                for (const FileStreamEntry& entry : m_FileStream->GetEntries())
                {
                    // The directory is read again whenever levels are added, so files of earlier
                    // levels turn up again; this test keeps open ones from being loaded twice.
                    if (!opener->IsFileOpen(entry.name))
                        opener->LoadFileFromMemoryBlocks(entry.name, entry.blocks, entry.start, entry.end);
                }
            }
            opener->Unlock();
        }
        // Stored after the loading, so an owner does not see a level counted before its files were
        // offered to the opener.
        m_ReadyLevels = static_cast<std::int32_t>(n);
        break;
    }
    case kCompressedFileStreamDiskCache:
    case kUncompressedFileStreamDiskCache:
        // No disk-cache level counts before the stream's thread has finished; until then n is
        // worked out again each frame.
        if (m_Finished.load())
            m_ReadyLevels = static_cast<std::int32_t>(n);
        break;
    default:
        break;
    }

    // With levelsBeforeLoad at 1 and three levels in all, this turns true after the first level,
    // while the rest still download.
    m_CanLoad = static_cast<std::uint32_t>(m_ReadyLevels.load()) >= m_Header.levelsBeforeLoad;
    if (static_cast<std::uint32_t>(m_ReadyLevels.load()) >= levelCount && m_InList)
    {
        LiveStreams& live = GetLiveStreams();
        MutexLock lock(live.mutex);
        // With all levels ready the stream needs no more updates. Clearing m_InList keeps the
        // destructor from erasing the same iterator a second time.
        live.streams.erase(m_ListNode);
        m_InList = false;
    }
}
