#pragma once
// The read cursor of the stream transfers: keeps one cache block locked so a
// value is read with one compare and one copy, and turns every read outside
// the object's byte range into zeros after one message.
//
// Sections: set-up; fast path; slow path and bulk reads; range checks;
// resource images.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Serialize/BlockAddress.h"
#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Serialize/ResourceImage.h"

// A block that someone other than the reader keeps locked, with the cache's
// figures the reader would otherwise ask for.
struct HeldCacheBlock
{
    int block = -1;
    uint8_t* begin = nullptr;
    uint8_t* end = nullptr;
    size_t start = 0;
    size_t cacheSize = 0;
    size_t fileLength = 0;
};

class CachedBlockReader
{
public:
    // Inline: every object read makes one and drops it.
    CachedBlockReader()
        : m_Cursor(nullptr), m_BlockBegin(nullptr), m_BlockEnd(nullptr), m_Cache(nullptr), m_Block(-1),
          m_BlockIsHeldElsewhere(false), m_CacheSize(0), m_FileLength(0), m_RangeStart(0), m_RangeEnd(0),
          m_OutOfBounds(false), m_ResourceImageRequested(false), m_ActiveResourceImage(nullptr)
    {
    }
    ~CachedBlockReader() { ReleaseBlock(); }
    CachedBlockReader(const CachedBlockReader&) = delete;
    CachedBlockReader& operator=(const CachedBlockReader&) = delete;

    // ---- Set-up ----
    // Reading is allowed in [position, position + size) only.
    void InitRead(CacheReaderBase& cache, size_t position, size_t size);
    // InitRead for a position inside `held`, which its holder keeps locked for
    // the whole read: the reader reads in it without locking or unlocking it,
    // and locks only the blocks it moves on to.
    // Inline: it starts the read of every object of a file.
    void InitReadInHeldBlock(CacheReaderBase& cache, const HeldCacheBlock& held, size_t position, size_t size)
    {
        ReleaseBlock();
        m_Cache = &cache;
        m_CacheSize = held.cacheSize;
        m_FileLength = held.fileLength;
        m_RangeStart = position;
        m_RangeEnd = position + size;
        m_Block = held.block;
        m_BlockIsHeldElsewhere = true;
        m_BlockBegin = held.begin;
        m_BlockEnd = held.end;
        if (m_RangeEnd - held.start < static_cast<size_t>(m_BlockEnd - m_BlockBegin))
            m_BlockEnd = m_BlockBegin + (m_RangeEnd - held.start);
        // SetPosition's check: only the file's end can be short of a start
        // inside the range.
        if (position <= m_FileLength ? !m_OutOfBounds : CheckBounds(position, 0))
            m_Cursor = m_BlockBegin + (position - held.start);
        else
            StopAtBlockBegin();
    }
    void SetResourceImageGroup(const ResourceImageGroup& group) { m_ResourceImageGroup = group; }

    // ---- Fast path ----
    // The slow path is marked unlikely, so the compiler keeps the
    // cursor in a register along the fast one and reloads it only after a
    // slow read, instead of reading it back from memory for every value.
    inline void Read(void* destination, size_t size)
    {
        uint8_t* const cursor = m_Cursor;
        if (__builtin_expect(BlockAddress(cursor) + size > BlockAddress(m_BlockEnd), 0))
            ReadSlow(destination, size);
        else
        {
            std::memcpy(destination, cursor, size);
            m_Cursor = cursor + size;
        }
    }

    // Read for one value of a field's type. The fast path stores it as T: a
    // byte copy straight into the field could, as far as the compiler knows,
    // overwrite the cursor, which it would then reload for the next field.
    template <class T>
    inline void ReadValue(T& value)
    {
        uint8_t* const cursor = m_Cursor;
        if (__builtin_expect(BlockAddress(cursor) + sizeof(T) > BlockAddress(m_BlockEnd), 0))
            ReadSlow(&value, sizeof(T));
        else
        {
            T read;
            std::memcpy(&read, cursor, sizeof(T));
            value = read;
            m_Cursor = cursor + sizeof(T);
        }
    }

    // ---- Slow path and bulk reads ----
    void ReadSlow(void* destination, size_t size);
    void ReadDirect(void* destination, size_t size);
    void Skip(size_t size);
    void Align() { m_Cursor = m_BlockBegin + ((m_Cursor - m_BlockBegin + 3) & ~static_cast<ptrdiff_t>(3)); }
    // Releases the block; returns the absolute position reached.
    size_t End()
    {
        const size_t position = GetPosition();
        // What CheckBounds would find, asked inline: it reports only then.
        if (!m_OutOfBounds && (position > m_FileLength || position > m_RangeEnd || m_RangeStart > position))
            CheckBounds(position, 0);
        ReleaseBlock();
        return position;
    }
    void Finish() {}

    size_t GetPosition() const
    {
        return static_cast<size_t>(m_Cursor - m_BlockBegin) + m_CacheSize * static_cast<size_t>(m_Block);
    }
    size_t GetRangeEnd() const { return m_RangeEnd; }
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    CacheReaderBase* GetCacheReader() const { return m_Cache; }

    // ---- Range checks ----
    // Whether count elements of at least elementSize bytes each can still lie in
    // the range. A count that cannot is reported like any read past the range,
    // so a damaged count never sizes a container.
    bool CheckCountFits(int64_t count, size_t elementSize);

    // ---- Resource images ----
    // Selects a slot of the group for the next array; an empty slot is noted so
    // that the array reports the missing image.
    void SetActiveResourceImage(int slot);
    bool HasActiveResourceImageRequest() const { return m_ResourceImageRequested; }
    void ClearActiveResourceImage();
    ResourceImage* GetActiveResourceImage() const { return m_ActiveResourceImage; }
    // Image data + offset, or null (with a message) when no image is active or
    // the bytes do not lie inside it.
    void* ReadFromResourceImage(int64_t offset, int64_t size);

private:
    void SetPosition(size_t position);
    // SetPosition without the bounds check, for a position already checked.
    void MoveTo(size_t position);
    void LockBlock(int block);
    void UnlockBlock();
    // UnlockBlock, with the calls for no block or a held one left out.
    void ReleaseBlock()
    {
        if (m_Block == -1)
            return;
        if (m_BlockIsHeldElsewhere)
        {
            m_Block = -1;
            m_BlockIsHeldElsewhere = false;
        }
        else
            UnlockBlock();
    }
    bool CheckBounds(size_t position, size_t size);
    // For a start outside the range: an empty block at the locked block's
    // start, so that every read takes the slow path and gives zeros instead
    // of bytes from a stale or null cursor.
    void StopAtBlockBegin() { m_Cursor = m_BlockEnd = m_BlockBegin; }
    void ReportOutOfBounds(long long reached, long long limit, bool below);
    void ReportMissingResourceImage();

    uint8_t* m_Cursor;
    uint8_t* m_BlockBegin;
    uint8_t* m_BlockEnd;
    CacheReaderBase* m_Cache;
    int m_Block;
    // The block at m_Block is the holder's, not ours to unlock.
    bool m_BlockIsHeldElsewhere;
    size_t m_CacheSize;
    // The cache's length, taken once per object read: a cache's data does not
    // change while it is read.
    size_t m_FileLength;
    size_t m_RangeStart;
    size_t m_RangeEnd;
    bool m_OutOfBounds;
    bool m_ResourceImageRequested;
    ResourceImage* m_ActiveResourceImage;
    ResourceImageGroup m_ResourceImageGroup;
};
