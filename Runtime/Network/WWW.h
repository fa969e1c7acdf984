#pragma once
// WWW: the engine's reference-counted download object. The platform's
// download (on Linux ConnectionWWW, over a ConnectionDelegate) owns the body
// received so far and answers what is asked here; this part detects an
// engine web stream in the body and feeds it, and estimates the time left.
// Nothing in this player creates a download: the request constructor that
// would is not part of it.
//
// Sections: reference counting; what the platform's download answers; the
// web stream; the audio clip slot; the time estimate.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Runtime/Threads/Mutex.h"

class AudioClip;
class OvanaWebStream;

class WWW
{
public:
    explicit WWW(const std::string& url);
    WWW(const WWW&) = delete;
    WWW& operator=(const WWW&) = delete;

    // ---- Reference counting -------------------------------------------------------------
    // Made with one reference; the last release deletes it.
    void Retain();
    void Release();
    int GetRefCount() const;

    // ---- What the platform's download answers ---------------------------------------------
    virtual bool IsDone() const = 0;
    // The body received so far; read under the partial-data lock.
    virtual const std::uint8_t* GetPartialData() const = 0;
    virtual std::size_t GetPartialSize() const = 0;
    // The body buffer's first capacity: the expected size (0 when unknown).
    virtual std::uint32_t GetSizeHint() const = 0;
    // 0 to 1: the share of the body received; 1 once done, 0 while the size is unknown.
    virtual float GetProgress() const = 0;
    void LockPartialData() { m_PartialDataMutex.Lock(); }
    void UnlockPartialData() { m_PartialDataMutex.Unlock(); }
    const std::string& GetUrl() const { return m_Url; }

    // ---- The web stream ---------------------------------------------------------------------
    // Caching gives the stream the URL and the version; the CRC is asked of it either way.
    void SetCaching(bool cached, std::int32_t cacheVersion);
    void SetRequestedCRC(std::uint32_t crc) { m_RequestedCRC = crc; }
    void SetThreadPriority(int priority) { m_ThreadPriority = priority; }
    // Null until a web stream is recognised in the body.
    OvanaWebStream* GetWebStream() const { return m_WebStream; }
    bool IsHeaderChecked() const { return m_HeaderChecked; }
    std::size_t GetStreamedBytes() const { return m_StreamedBytes; }

    // Once per chunk and once more when the body is complete (done).
    static void FeedWebStream(WWW& www, bool done);

    // ---- The audio clip slot ------------------------------------------------------------------
    // The clip that plays this download's bytes (the audio owns it; the clip clears the slot).
    AudioClip* GetAudioClip() const { return m_AudioClip; }
    void SetAudioClip(AudioClip* clip) { m_AudioClip = clip; }

    // ---- The time estimate --------------------------------------------------------------------
    // Seconds left at the rate so far (since startTime, in seconds since
    // start-up); infinite while nothing has arrived.
    static float GetETA(std::uint32_t size, std::uint32_t estimatedSize, double startTime);

protected:
    virtual ~WWW();

private:
    OvanaWebStream* m_WebStream = nullptr;
    bool m_HeaderChecked = false;
    std::size_t m_StreamedBytes = 0;
    AudioClip* m_AudioClip = nullptr;
    bool m_Cached = false;
    std::int32_t m_CacheVersion = 0;
    std::uint32_t m_RequestedCRC = 0;
    int m_ThreadPriority = 0;
    std::string m_Url;
    int m_RefCount = 1;
    mutable Mutex m_RefCountMutex;
    Mutex m_PartialDataMutex;
};
