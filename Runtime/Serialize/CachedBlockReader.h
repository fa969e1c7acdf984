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

class CachedBlockReader
{
public:
    CachedBlockReader();
    ~CachedBlockReader();
    CachedBlockReader(const CachedBlockReader&) = delete;
    CachedBlockReader& operator=(const CachedBlockReader&) = delete;

    // ---- Set-up ----
    // Reading is allowed in [position, position + size) only.
    void InitRead(CacheReaderBase& cache, size_t position, size_t size);
    void SetResourceImageGroup(const ResourceImageGroup& group) { m_ResourceImageGroup = group; }

    // ---- Fast path ----
    inline void Read(void* destination, size_t size)
    {
        if (BlockAddress(m_Cursor) + size > BlockAddress(m_BlockEnd))
            ReadSlow(destination, size);
        else
        {
            std::memcpy(destination, m_Cursor, size);
            m_Cursor += size;
        }
    }

    // ---- Slow path and bulk reads ----
    void ReadSlow(void* destination, size_t size);
    void ReadDirect(void* destination, size_t size);
    void Skip(size_t size);
    void Align() { m_Cursor = m_BlockBegin + ((m_Cursor - m_BlockBegin + 3) & ~static_cast<ptrdiff_t>(3)); }
    // Releases the block; returns the absolute position reached.
    size_t End();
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
    bool CheckBounds(size_t position, size_t size);
    void ReportOutOfBounds(long long reached, long long limit, bool below);
    void ReportMissingResourceImage();

    uint8_t* m_Cursor;
    uint8_t* m_BlockBegin;
    uint8_t* m_BlockEnd;
    CacheReaderBase* m_Cache;
    int m_Block;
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
