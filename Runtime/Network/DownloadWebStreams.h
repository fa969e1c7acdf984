#pragma once
// DownloadWebStreams: what a download asks of the web-stream reader (the
// streamed container format, "OvanaWeb" or "OvanaRaw"): recognise a header,
// make a stream, feed it, let it go. Provided by the web plugin's module,
// which installs it from its install; until then the
// NullDownloadWebStreams answers that no body is a web stream, so nothing
// is ever fed.
//
// Sections: the interface; the Null implementation; the installer.

#include <cstdint>

class OvanaWebStream;

enum DownloadHeaderResult
{
    kDownloadHeaderComplete = 0,
    kDownloadHeaderNeedsMoreData = 1,
    kDownloadHeaderNotAWebStream = 2,
};

// ---- The interface ---------------------------------------------------------------------------
class DownloadWebStreams
{
public:
    virtual ~DownloadWebStreams() = default;
    virtual DownloadHeaderResult ParseHeader(const std::uint8_t* begin, const std::uint8_t* end) = 0;
    // A stream with its decompression thread at the given priority, retained
    // once for the caller; null when none can be made.
    virtual OvanaWebStream* CreateStream(const char* cacheURL, std::int32_t cacheVersion, std::uint32_t requestedCRC,
                                         int threadPriority) = 0;
    virtual void FeedStream(OvanaWebStream& stream, const std::uint8_t* data, std::uint32_t size, bool done) = 0;
    // Gives back the caller's reference.
    virtual void ReleaseStream(OvanaWebStream* stream) = 0;
};

// ---- The Null implementation ----------------------------------------------------------------
class NullDownloadWebStreams : public DownloadWebStreams
{
public:
    DownloadHeaderResult ParseHeader(const std::uint8_t*, const std::uint8_t*) override
    {
        return kDownloadHeaderNotAWebStream;
    }
    OvanaWebStream* CreateStream(const char*, std::int32_t, std::uint32_t, int) override { return nullptr; }
    void FeedStream(OvanaWebStream&, const std::uint8_t*, std::uint32_t, bool) override {}
    void ReleaseStream(OvanaWebStream*) override {}
};

// ---- The installer ---------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullDownloadWebStreams back.
void SetDownloadWebStreams(DownloadWebStreams* streams);
DownloadWebStreams& GetDownloadWebStreams();
bool IsDownloadWebStreamsInstalled();
