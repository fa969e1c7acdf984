#pragma once
// A streamed web container being downloaded: the bytes arrive in 131072-byte
// chunks, the stream's own thread strips the container header and hands the
// rest to a file stream, and once per frame the main thread works out how many
// of the container's levels are complete.
//
// Sections: header parsing; construction and feeding; the per-frame update;
// what the owner reads.

#include <atomic>
#include <cstdint>
#include <list>
#include <string>

#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/WebPluginPlatform.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamChunkQueue.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamHeader.h"

constexpr int kMaxOutstandingChunks = 9;

class OvanaWebStream
{
public:
    // ---- Header parsing ------------------------------------------------------
    // kWebStreamHeaderComplete, kWebStreamHeaderNeedsMoreData or kWebStreamHeaderInvalid.
    static int ParseHeader(WebStreamHeader& out, const std::uint8_t* begin, const std::uint8_t* end);

    // ---- Construction and feeding ----------------------------------------------
    // cacheURL (with its version) only when the download asked for caching, else null and 0.
    OvanaWebStream(const char* cacheURL, std::int32_t cacheVersion, std::uint32_t expectedCRC);
    // Deleting belongs to the owner after its last release.
    ~OvanaWebStream();
    OvanaWebStream(const OvanaWebStream&) = delete;
    OvanaWebStream& operator=(const OvanaWebStream&) = delete;

    void Retain();
    std::int32_t GetRefCount() const;
    void FeedDownloadData(const std::uint8_t* data, std::uint32_t size, bool isComplete);
    // A download's priority for the stream's own thread.
    void SetDecompressionThreadPriority(int level) { m_Thread.SetPriority(level); }

    // ---- The per-frame update --------------------------------------------------------
    static void UpdateAll();
    static int GetLiveStreamCount();

    // ---- What the owner reads ------------------------------------------------------
    void SetLoadIntoPersistentManager(bool load) { m_LoadIntoPersistentManager = load; }
    bool CanLoad() const { return m_CanLoad.load(); }
    std::int32_t GetReadyLevels() const { return m_ReadyLevels.load(); }
    bool IsFinished() const { return m_Finished.load(); }
    bool HasError() const { return m_HasError.load(); }
    std::string GetError() const;
    bool IsHeaderParsed() const { return m_HeaderParsed.load(); }
    // Complete once IsHeaderParsed.
    const WebStreamHeader& GetHeader() const { return m_Header; }
    // Null until the header is parsed; stable once IsFinished.
    FileStream* GetFileStream() const;
    int GetOutstandingChunks() const { return m_OutstandingChunks.load(); }
    const std::string& GetCacheURL() const { return m_CacheURL; }

private:
    std::uint8_t* AcquireChunkBuffer();
    void ReleaseChunkBuffer(std::uint8_t* buffer);
    void DecompressionThread();
    bool ProcessData(const std::uint8_t* data, std::uint32_t size);
    void FinishCompleteDownload();
    FileStream* MakeFileStream(bool useCache);
    void SetError(const std::string& error);
    void Update();

    std::atomic<std::int32_t> m_OutstandingChunks{0};
    std::string m_CacheURL;
    std::int32_t m_CacheVersion;
    std::atomic<std::int32_t> m_ReadyLevels{0};
    std::int32_t m_RefCount = 0;
    std::uint32_t m_BytesFed = 0;
    std::uint32_t m_ExpectedCRC;
    std::atomic<bool> m_LoadIntoPersistentManager{false};
    std::atomic<bool> m_CanLoad{false};
    std::atomic<bool> m_HeaderParsed{false};
    std::atomic<bool> m_Aborted{false};
    std::atomic<bool> m_DownloadComplete{false};
    std::atomic<bool> m_Finished{false};
    std::atomic<bool> m_HasError{false};
    std::string m_Error;
    mutable WebPluginPlatform::Mutex m_ErrorMutex;
    WebStreamHeader m_Header;
    WebPluginPlatform::Thread m_Thread;
    std::list<OvanaWebStream*>::iterator m_ListNode;
    bool m_InList = false;
    FileStream* m_FileStream = nullptr;
    WebStreamChunkQueue m_Chunks;
};
