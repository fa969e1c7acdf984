/*
 * Reads values from a cache's blocks within one byte range, keeping at most one block current. The
 * header's inline reads come here when the wanted bytes do not fit before the block end; ReadSlow
 * then checks the range, moves to the right block and copies. The absolute position is not stored:
 * it follows from cursor, block start and block number, so these must change together. One of the
 * two init calls has to come before any slow read, because it sets the cache, block size and
 * range. The first failed check sets m_OutOfBounds, and later checks then fail without another
 * message.
 */
#include "Runtime/Serialize/CachedBlockReader.h"

#include <algorithm>
#include <string>

#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kCorruptedAbove = "The file '%s' is corrupted! Remove it and launch ovana again!\n[Position out of bounds! %lld > %lld]";
const char* const kCorruptedBelow = "The file '%s' is corrupted! Remove it and launch ovana again!\n[Position out of bounds! %lld < %lld]";
const unsigned kCorruptedFileMode = 0x11;
}

void CachedBlockReader::InitRead(CacheReaderBase& cache, size_t position, size_t size)
{
    // Must precede the change of m_Cache, since the old block belongs to the old cache.
    UnlockBlock();
    m_Cache = &cache;
    m_CacheSize = static_cast<size_t>(cache.GetCacheSize());
    m_FileLength = cache.GetFileLength();
    m_RangeStart = position;
    m_RangeEnd = position + size;
    // The range has to be set already, because LockBlock trims the block to it. With 256-byte
    // blocks, position 600 and size 100 lock block 2 (start 512), end it at byte 188 and put the
    // cursor at byte 88.
    LockBlock(static_cast<int>(position / m_CacheSize));
    // SetPosition, with the position's block already locked.
    if (CheckBounds(position, 0))
        m_Cursor = m_BlockBegin + (position - m_CacheSize * static_cast<size_t>(m_Block));
    else
        StopAtBlockBegin();
}

void CachedBlockReader::LockBlock(int block)
{
    m_Block = block;
    m_Cache->LockCacheBlock(block, &m_BlockBegin, &m_BlockEnd);
    // The fast paths compare with the block's end alone, so the block that
    // holds the range's end ends there for them.
    const size_t blockStart = m_CacheSize * static_cast<size_t>(block);
    // If the range ends before this block starts, the unsigned subtraction wraps to a huge value
    // and the block is left untrimmed; the callers' bounds checks deal with that case.
    if (m_BlockBegin != nullptr && m_RangeEnd - blockStart < static_cast<size_t>(m_BlockEnd - m_BlockBegin))
        m_BlockEnd = m_BlockBegin + (m_RangeEnd - blockStart);
}

// The cursor and block pointers keep their old values, so GetPosition is meaningless until another
// block is locked. Callers take the position first.
void CachedBlockReader::UnlockBlock()
{
    if (m_Block != -1 && m_Cache != nullptr && !m_BlockIsHeldElsewhere)
        m_Cache->UnlockCacheBlock(m_Block);
    m_Block = -1;
    m_BlockIsHeldElsewhere = false;
}

void CachedBlockReader::SetPosition(size_t position)
{
    CheckBounds(position, 0);
    // Once out of bounds the cursor stays in the locked block, so that no fast
    // path can ever reach memory outside it.
    if (m_OutOfBounds)
        return;
    MoveTo(position);
}

// The caller has checked the position. For example, from block 2 of 256 bytes (start 512),
// position 800 is 288 bytes on, so block 3 is locked and the cursor lands on its byte 32.
void CachedBlockReader::MoveTo(size_t position)
{
    // Reads go forward: the position is nearly always in the current block or
    // the next, which needs no division.
    const size_t blockStart = m_Block >= 0 ? static_cast<size_t>(m_Block) * m_CacheSize : 0;
    int block;
    if (m_Block >= 0 && position >= blockStart && position - blockStart < m_CacheSize)
        block = m_Block;
    else if (m_Block >= 0 && position >= blockStart + m_CacheSize && position - blockStart < 2 * m_CacheSize)
        block = m_Block + 1;
    else
        block = static_cast<int>(position / m_CacheSize);
    if (block != m_Block)
    {
        UnlockBlock();
        LockBlock(block);
    }
    m_Cursor = m_BlockBegin + (position - static_cast<size_t>(block) * m_CacheSize);
}

void CachedBlockReader::ReportOutOfBounds(long long reached, long long limit, bool below)
{
    const std::string path = m_Cache->GetPathName();
    char message[1024];
    std::snprintf(message, sizeof(message), below ? kCorruptedBelow : kCorruptedAbove, path.c_str(), reached, limit);
    LogStringMode(message, kCorruptedFileMode);
    m_OutOfBounds = true;
}

// Ending exactly at the file's or range's end is allowed. The file length is tested first, so a
// range that reaches beyond the file is reported against the file.
bool CachedBlockReader::CheckBounds(size_t position, size_t size)
{
    if (m_OutOfBounds)
        return false;
    const long long reached = static_cast<long long>(position + size);
    const long long fileLength = static_cast<long long>(m_FileLength);
    if (reached > fileLength)
        ReportOutOfBounds(reached, fileLength, false);
    else if (reached > static_cast<long long>(m_RangeEnd))
        ReportOutOfBounds(reached, static_cast<long long>(m_RangeEnd), false);
    else if (m_RangeStart > position)
        ReportOutOfBounds(reached, static_cast<long long>(m_RangeStart), true);
    return !m_OutOfBounds;
}

bool CachedBlockReader::CheckCountFits(int64_t count, size_t elementSize)
{
    if (m_OutOfBounds)
        return false;
    const size_t position = GetPosition();
    const long long available = position <= m_RangeEnd ? static_cast<long long>(m_RangeEnd - position) : 0;
    const long long perElement = static_cast<long long>(std::max<size_t>(elementSize, 1));
    // Dividing the space left, rather than multiplying the count, cannot overflow. With 100 bytes
    // left and 8-byte elements, 12 fit and 13 are reported. An element size of 0 is taken as 1.
    if (count >= 0 && count <= available / perElement)
        return true;
    // A negative count is reported as the position it would wrap to.
    const long long reached = count < 0 ? static_cast<long long>(position) + count
                                        : static_cast<long long>(position) + std::min<long long>(count, INT64_MAX / perElement / 2) * perElement;
    if (count < 0)
        ReportOutOfBounds(reached, static_cast<long long>(m_RangeStart), true);
    else
        ReportOutOfBounds(reached, static_cast<long long>(m_RangeEnd), false);
    return false;
}

// Copies from at most two blocks, so size must not exceed the cache's block size; ReadDirect
// splits larger reads. On a failed check the whole destination is zeroed and the cursor stays put.
void CachedBlockReader::ReadSlow(void* destination, size_t size)
{
    const size_t position = GetPosition();
    if (!CheckBounds(position, size))
    {
        std::memset(destination, 0, size);
        return;
    }
    // Every position up to position + size is inside the range: no further
    // check is needed on the way.
    MoveTo(position);
    uint8_t* out = static_cast<uint8_t*>(destination);
    // A 4-byte value with 2 bytes left in the block takes 2 here and 2 from the start of the next
    // one.
    const size_t inBlock = std::min(size, static_cast<size_t>(m_BlockEnd - m_Cursor));
    std::memcpy(out, m_Cursor, inBlock);
    if (inBlock < size)
    {
        MoveTo(position + inBlock);
        std::memcpy(out + inBlock, m_Cursor, size - inBlock);
        m_Cursor += size - inBlock;
    }
    else
        m_Cursor += size;
}

void CachedBlockReader::ReadDirect(void* destination, size_t size)
{
    if (size == 0)
        return;
    if (BlockAddress(m_Cursor) + size <= BlockAddress(m_BlockEnd))
    {
        std::memcpy(destination, m_Cursor, size);
        m_Cursor += size;
        return;
    }
    size_t position = GetPosition();
    // The whole size is checked before anything is copied, so a read that runs out of range gives
    // only zeros, not a partly filled destination.
    if (!CheckBounds(position, size))
    {
        std::memset(destination, 0, size);
        return;
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    size_t remaining = size;
    const size_t offsetInBlock = position % m_CacheSize;
    // Reads up to the next block boundary so that DirectRead starts on one. With 256-byte blocks,
    // 700 bytes from 600 split into 168 up to 768, two whole blocks (512 bytes) read directly, and
    // a tail of 20.
    if (offsetInBlock != 0)
    {
        const size_t piece = std::min(remaining, m_CacheSize - offsetInBlock);
        ReadSlow(out, piece);
        out += piece;
        remaining -= piece;
        position += piece;
    }
    const size_t wholeBlocks = (std::min(m_FileLength, position + remaining) - position) / m_CacheSize;
    if (wholeBlocks >= 1 && remaining > 0)
    {
        const size_t bytes = wholeBlocks * m_CacheSize;
        m_Cache->DirectRead(out, position, bytes);
        // The cursor now stands outside the locked block; the next slow path
        // fetches the right one.
        m_Cursor += bytes;
        out += bytes;
        remaining -= bytes;
    }
    // The tail needs no position of its own: ReadSlow derives it from the cursor advanced above.
    while (remaining > 0)
    {
        const size_t piece = std::min(remaining, m_CacheSize);
        ReadSlow(out, piece);
        out += piece;
        remaining -= piece;
    }
}

// A skip ending exactly at the block's end stays in this block, and the next read moves on. One
// that leaves the range is reported and does not move the cursor.
void CachedBlockReader::Skip(size_t size)
{
    if (BlockAddress(m_Cursor) + size <= BlockAddress(m_BlockEnd))
        m_Cursor += size;
    else
        SetPosition(GetPosition() + size);
}


void CachedBlockReader::SetActiveResourceImage(int slot)
{
    m_ResourceImageRequested = true;
    // A slot number outside the group counts as an empty slot.
    m_ActiveResourceImage = slot >= 0 && slot < kResourceImageSlotCount ? m_ResourceImageGroup.resourceImages[slot] : nullptr;
}

void CachedBlockReader::ClearActiveResourceImage()
{
    m_ResourceImageRequested = false;
    m_ActiveResourceImage = nullptr;
}

void CachedBlockReader::ReportMissingResourceImage()
{
    // No cache is set before the first init call, so the path is then left empty. m_OutOfBounds is
    // not touched, so a missing image does not stop reads from the stream.
    const std::string path = m_Cache != nullptr ? m_Cache->GetPathName() : std::string();
    ErrorString("Resource image for '" + path + "' couldn't be loaded!");
}

void* CachedBlockReader::ReadFromResourceImage(int64_t offset, int64_t size)
{
    // Offset and size come from the stream: damaged ones must not point outside the image.
    const int64_t imageSize = m_ActiveResourceImage != nullptr ? static_cast<int64_t>(m_ActiveResourceImage->GetSize()) : 0;
    if (m_ActiveResourceImage == nullptr || m_ActiveResourceImage->GetData() == nullptr || offset < 0 || size < 0 ||
        offset > imageSize || size > imageSize - offset)
    {
        ReportMissingResourceImage();
        return nullptr;
    }
    // The result points into the image's own memory, not to a copy, so it is usable only as long
    // as that data stays in place.
    return m_ActiveResourceImage->GetData() + offset;
}
