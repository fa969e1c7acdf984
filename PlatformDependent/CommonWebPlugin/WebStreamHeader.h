#pragma once
// The parsed header of a streamed web container.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct WebStreamLevel
{
    std::uint32_t first;            // kept, not used by the reader
    std::uint32_t uncompressedEnd;  // data bytes (directory included) the level needs
};

struct WebStreamHeader
{
    std::uint32_t streamVersion = 0;
    std::string firstVersion;
    std::string secondVersion;
    std::uint32_t unused = 0;
    std::uint32_t headerSize = 0;
    std::uint32_t completeFileSize = 0;
    std::uint32_t levelsBeforeLoad = 0;
    std::vector<WebStreamLevel> levels;
    bool parsed = false;
    bool compressed = false;

    std::uint32_t LevelCount() const { return static_cast<std::uint32_t>(levels.size()); }
};

enum WebStreamHeaderResult
{
    kWebStreamHeaderComplete = 0,
    kWebStreamHeaderNeedsMoreData = 1,
    kWebStreamHeaderInvalid = 2,
};
