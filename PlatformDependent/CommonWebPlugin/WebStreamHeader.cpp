// Parsing of the container header (every integer big-endian, strings
// NUL-terminated, no padding).
#include <cstring>

#include "Runtime/Utilities/BigEndian.h"
#include "PlatformDependent/CommonWebPlugin/OvanaWebStream.h"

namespace
{
// Walks a borrowed byte range front to back. A read that fails leaves m_Position where it was and
// means only that the bytes ran short, so ParseHeader turns it into a request for more data.
class HeaderCursor
{
public:
    HeaderCursor(const std::uint8_t* begin, const std::uint8_t* end) : m_Position(begin), m_End(end) {}

    bool ReadUInt32(std::uint32_t& value)
    {
        // Comparing the distance left avoids forming a pointer beyond the end.
        if (m_End - m_Position < 4)
            return false;
        value = ReadBigEndianWord(m_Position);
        m_Position += 4;
        return true;
    }

    bool ReadString(std::string& text)
    {
        const void* nul = std::memchr(m_Position, 0, static_cast<std::size_t>(m_End - m_Position));
        if (!nul)
            return false;
        const std::uint8_t* stop = static_cast<const std::uint8_t*>(nul);
        text.assign(reinterpret_cast<const char*>(m_Position), static_cast<std::size_t>(stop - m_Position));
        m_Position = stop + 1;
        return true;
    }

private:
    const std::uint8_t* m_Position;
    const std::uint8_t* m_End;
};

// Whether the bytes so far can still begin one of the two signatures (with
// its NUL). Without this a body with no NUL would ask for more bytes for
// ever, and be searched again whole with every chunk.
bool CanStartSignature(const std::uint8_t* begin, const std::uint8_t* end)
{
    static const char* const kSignatures[] = {"OvanaWeb", "OvanaRaw"};
    // Nine is eight characters plus the NUL, so a longer word such as "OvanaWebX" fails on its
    // ninth byte. With three bytes "Ova" both signatures still match, and with none memcmp
    // compares nothing and the first matches.
    const std::size_t seen = static_cast<std::size_t>(end - begin) < 9 ? static_cast<std::size_t>(end - begin) : 9;
    for (const char* signature : kSignatures)
        if (std::memcmp(begin, signature, seen) == 0)
            return true;
    return false;
}
} // namespace

// Keeps no position between calls: each one parses again from begin. Fields of out may already be
// overwritten when the result is not complete, so they count only once parsed is set.
int OvanaWebStream::ParseHeader(WebStreamHeader& out, const std::uint8_t* begin, const std::uint8_t* end)
{
    if (begin == nullptr || end < begin)
        return kWebStreamHeaderNeedsMoreData;
    if (!CanStartSignature(begin, end))
        return kWebStreamHeaderInvalid;
    HeaderCursor cursor(begin, end);

    std::string signature;
    if (!cursor.ReadString(signature))
        return kWebStreamHeaderNeedsMoreData;
    if (signature != "OvanaWeb" && signature != "OvanaRaw")
        return kWebStreamHeaderInvalid;
    out.compressed = signature == "OvanaWeb";

    // The || chain evaluates left to right, which makes it the order of the fields in the stream.
    if (!cursor.ReadUInt32(out.streamVersion) || !cursor.ReadString(out.firstVersion) ||
        !cursor.ReadString(out.secondVersion) || !cursor.ReadUInt32(out.unused) ||
        !cursor.ReadUInt32(out.headerSize))
        return kWebStreamHeaderNeedsMoreData;

    if (out.headerSize > static_cast<std::uint64_t>(end - begin))
        return kWebStreamHeaderNeedsMoreData;

    std::uint32_t levelCount = 0;
    if (!cursor.ReadUInt32(out.levelsBeforeLoad) || !cursor.ReadUInt32(levelCount))
        return kWebStreamHeaderNeedsMoreData;
    if (out.levelsBeforeLoad > levelCount)
        return kWebStreamHeaderInvalid;

    // The count comes from outside: grow the table only as pairs actually arrive.
    out.levels.clear();
    // A pair takes 8 bytes. A count of 1000 with 20 bytes left stores two levels, then asks for
    // more data.
    for (std::uint32_t i = 0; i < levelCount; ++i)
    {
        WebStreamLevel level;
        if (!cursor.ReadUInt32(level.first) || !cursor.ReadUInt32(level.uncompressedEnd))
            return kWebStreamHeaderNeedsMoreData;
        out.levels.push_back(level);
    }

    out.completeFileSize = 0;
    // Version 1 ends after the levels and leaves the size 0, version 2 adds one word, and version
    // 3 a second that is read and dropped.
    if (out.streamVersion >= 2 && !cursor.ReadUInt32(out.completeFileSize))
        return kWebStreamHeaderNeedsMoreData;
    std::uint32_t skipped;
    if (out.streamVersion >= 3 && !cursor.ReadUInt32(skipped))
        return kWebStreamHeaderNeedsMoreData;

    out.parsed = true;
    return kWebStreamHeaderComplete;
}
