#pragma once
// A download handed to a file stream a piece at a time, as the network hands it.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "DataTools/WebContainerWriter/WebContainerWriter.h"
#include "PlatformDependent/CommonWebPlugin/FileStream.h"

// Feeds data in pieces of `piece` bytes (the last one shorter).
inline void FeedInPieces(FileStream& stream, const Bytes& data, std::size_t piece)
{
    for (std::size_t at = 0; at < data.size(); at += piece)
        stream.Feed(data.data() + at, static_cast<std::uint32_t>(std::min(piece, data.size() - at)));
}
