// The container directory, the CRC check over the contained files, and the
// error and entry bookkeeping shared by the four file streams.
#include "PlatformDependent/CommonWebPlugin/FileStream.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Utilities/BigEndian.h"
#include "PlatformDependent/CommonWebPlugin/CRC32.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char kDirectoryError[] = "Invalid Ovana Web File (Can't read Directory).";
}

bool IsSafeContainedFileName(const std::string& name)
{
    if (name.empty() || name[0] == '/')
        return false;
    std::string::size_type begin = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" begin becomes 2, equal to the
    // size, and the empty part found there rejects the name. "a//b" fails on its empty middle
    // part.
    while (begin <= name.size())
    {
        std::string::size_type slash = name.find('/', begin);
        std::string::size_type stop = slash == std::string::npos ? name.size() : slash;
        std::string component = name.substr(begin, stop - begin);
        if (component.empty() || component == "." || component == "..")
            return false;
        if (slash == std::string::npos)
            break;
        begin = slash + 1;
    }
    return true;
}

// The layout is a 4-byte file count, then for each file a NUL-terminated name, a 4-byte offset and
// a 4-byte size, all numbers big-endian. The list is rebuilt from empty on each call, so repeated
// reads add no duplicates, and the lock hides it while half built.
bool FileStream::ReadDirectory(const std::uint8_t* data, std::uint32_t length)
{
    WebPluginPlatform::MutexLock lock(m_EntryMutex);
    m_Entries.clear();
    if (data == nullptr || length < 4)
    {
        SetError(kDirectoryError);
        return false;
    }

    const std::uint32_t fileCount = ReadBigEndianWord(data);
    const std::uint8_t* position = data + 4;
    const std::uint8_t* end = data + length;
    const std::uint64_t total = GetTotalSize();
    for (std::uint32_t i = 0; i < fileCount; ++i)
    {
        // The count is only a claim made by the data, so each pass first checks that a terminator
        // and the eight bytes after it lie before end.
        const void* nul = std::memchr(position, 0, static_cast<std::size_t>(end - position));
        if (!nul || end - (static_cast<const std::uint8_t*>(nul) + 1) < 8)
        {
            SetError(kDirectoryError);
            return false;
        }
        std::string name(reinterpret_cast<const char*>(position),
                         static_cast<const std::uint8_t*>(nul) - position);
        position = static_cast<const std::uint8_t*>(nul) + 1;
        const std::uint32_t offset = ReadBigEndianWord(position);
        const std::uint32_t size = ReadBigEndianWord(position + 4);
        position += 8;

        // Offsets come from the download: a file must lie inside the data.
        const std::uint64_t fileEnd = static_cast<std::uint64_t>(offset) + size;
        // The sum is 64-bit because 32 bits would wrap: offset 0xFFFFFFF0 with size 0x20 would end
        // at 0x10 and pass. After this test fileEnd fits 32 bits, as total does.
        if (!IsSafeContainedFileName(name) || fileEnd > total)
        {
            m_Entries.clear();
            SetError(kDirectoryError);
            return false;
        }
        AddFile(name, offset, static_cast<std::uint32_t>(fileEnd));
    }
    return true;
}

bool FileStream::ReadDirectoryFromFirstBlock(std::uint8_t** blocks, std::uint32_t available, bool discardErrors)
{
    if (blocks == nullptr)
        return true;
    // One lock covers both the read and the clearing, so HasError on another thread cannot see an
    // error that is about to be dropped. ReadDirectory locks again inside, so the mutex has to be
    // recursive.
    WebPluginPlatform::MutexLock lock(m_EntryMutex);
    const bool hadError = !m_Error.empty();
    // Only the first 102400-byte block is passed on, so the whole directory has to fit in it.
    const bool ok = ReadDirectory(blocks[0], std::min(available, kWebStreamBlockSize));
    // hadError keeps an earlier error from being wiped along with one that this read added.
    if (discardErrors && !hadError)
        m_Error.clear();
    return ok;
}

void FileStream::RecordFile(const std::string& name, std::uint32_t start, std::uint32_t end, std::uint8_t** blocks)
{
    WebPluginPlatform::MutexLock lock(m_EntryMutex);
    m_Entries.push_back(FileStreamEntry{name, end, blocks, start});
}

// Runs one CRC through the files in directory order, so m_Entries has to be complete before the
// call. An expected value of 0 turns the check off.
void FileStream::CheckCRC()
{
    if (m_ExpectedCRC == 0)
        return;
    std::uint32_t crc = CRC32Begin();
    {
        WebPluginPlatform::MutexLock lock(m_EntryMutex);
        for (const FileStreamEntry& entry : m_Entries)
        {
            if (entry.blocks == nullptr)
                continue;
            std::uint32_t position = entry.start;
            while (position < entry.end)
            {
                // Each piece stops at a block's edge, because the next block is reached through
                // its own pointer. From 100000 to 250000 the pieces end at 102400, 204800 and
                // 250000.
                const std::uint32_t blockEnd = (position / kWebStreamBlockSize + 1) * kWebStreamBlockSize;
                const std::uint32_t stop = std::min(blockEnd, entry.end);
                crc = CRC32Feed(crc, entry.blocks[position / kWebStreamBlockSize] + position % kWebStreamBlockSize,
                                stop - position);
                position = stop;
            }
        }
    }
    crc = CRC32End(crc);
    if (crc != m_ExpectedCRC)
        SetError(WebPluginPlatform::Format("CRC Mismatch. Expected %x, got %x. Will not load AssetBundle", m_ExpectedCRC, crc));
}

std::string FileStream::GetError() const
{
    WebPluginPlatform::MutexLock lock(m_EntryMutex);
    return m_Error;
}

bool FileStream::HasError() const
{
    WebPluginPlatform::MutexLock lock(m_EntryMutex);
    return !m_Error.empty();
}

void FileStream::SetError(const std::string& error)
{
    WebPluginPlatform::MutexLock lock(m_EntryMutex);
    if (m_Error.empty())
        m_Error = error;
}
