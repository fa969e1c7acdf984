/*
 * Adapts the web stream class to the interface that downloads use: a download tests its first
 * bytes with ParseHeader, creates a stream, feeds it data until done is true, and finally releases
 * it, which deletes it.
 */
#include "PlatformDependent/CommonWebPlugin/DownloadStreamProvider.h"

#include "PlatformDependent/CommonWebPlugin/OvanaWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WebStreamHeader.h"
#include "Runtime/Allocator/MemoryMacros.h"

DownloadHeaderResult DownloadStreamProvider::ParseHeader(const std::uint8_t* begin, const std::uint8_t* end)
{
    WebStreamHeader header;
    switch (OvanaWebStream::ParseHeader(header, begin, end))
    {
    case kWebStreamHeaderComplete:
        return kDownloadHeaderComplete;
    case kWebStreamHeaderInvalid:
        return kDownloadHeaderNotAWebStream;
    // The remaining result is kWebStreamHeaderNeedsMoreData: the bytes so far fit a header but do
    // not complete it.
    default:
        return kDownloadHeaderNeedsMoreData;
    }
}

OvanaWebStream* DownloadStreamProvider::CreateStream(const char* cacheURL, std::int32_t cacheVersion,
                                                     std::uint32_t requestedCRC, int threadPriority)
{
    OvanaWebStream* stream = OVANA_NEW(OvanaWebStream, kMemFile, cacheURL, cacheVersion, requestedCRC);
    stream->SetDecompressionThreadPriority(threadPriority);
    // The reference is taken before the stream is handed out, so the caller receives it with a
    // count of one.
    stream->Retain();
    return stream;
}

void DownloadStreamProvider::FeedStream(OvanaWebStream& stream, const std::uint8_t* data, std::uint32_t size,
                                        bool done)
{
    stream.FeedDownloadData(data, size, done);
}

// The download holds the only reference: its release ends the stream.
void DownloadStreamProvider::ReleaseStream(OvanaWebStream* stream)
{
    OVANA_DELETE(stream, kMemFile);
}
