#pragma once
// The downloads' web streams: the engine's web-stream reader behind the
// interface a download feeds (Runtime/Network/DownloadWebStreams.h),
// installed by the web plugin's module.

#include "Runtime/Network/DownloadWebStreams.h"

class DownloadStreamProvider : public DownloadWebStreams
{
public:
    DownloadHeaderResult ParseHeader(const std::uint8_t* begin, const std::uint8_t* end) override;
    OvanaWebStream* CreateStream(const char* cacheURL, std::int32_t cacheVersion, std::uint32_t requestedCRC,
                                 int threadPriority) override;
    void FeedStream(OvanaWebStream& stream, const std::uint8_t* data, std::uint32_t size, bool done) override;
    void ReleaseStream(OvanaWebStream* stream) override;
};
