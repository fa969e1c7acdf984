/*
 * Copies a byte range out of a read cache one locked block at a time, and gives both cache base
 * classes a GetAddressOfMemory that logs an error and returns null unless a subclass overrides it.
 */
#include "Runtime/Serialize/CacheReaderBase.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Serialize/CacheWriterBase.h"
#include "Runtime/Utilities/LogAssert.h"

void* CacheReaderBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheReaderBase which does not support it");
    return nullptr;
}

void* CacheWriterBase::GetAddressOfMemory()
{
    ErrorString("GetAddressOfMemory called on CacheWriterBase which does not support it");
    return nullptr;
}

void CopyFromCacheReader(CacheReaderBase& cache, void* destination, size_t position, size_t size)
{
    const size_t blockSize = static_cast<size_t>(cache.GetCacheSize());
    uint8_t* out = static_cast<uint8_t*>(destination);
    while (size > 0)
    {
        const int block = static_cast<int>(position / blockSize);
        const size_t offset = position - static_cast<size_t>(block) * blockSize;
        uint8_t* begin = nullptr;
        uint8_t* end = nullptr;
        cache.LockCacheBlock(block, &begin, &end);
        // A null block, or an offset at or past its end, counts as zero bytes, which keeps the
        // unsigned subtraction from wrapping. With 256-byte blocks, position 600 gives block 2,
        // offset 88 and up to 168 bytes.
        const size_t available = begin != nullptr && end > begin + offset ? static_cast<size_t>(end - begin) - offset : 0;
        const size_t piece = std::min(size, available);
        if (piece > 0)
            std::memcpy(out, begin + offset, piece);
        // Unlocked before the early return below, so each lock is paired.
        cache.UnlockCacheBlock(block);
        if (piece == 0)
        {
            // Past the end of the data: deliver zeros rather than loop forever.
            std::memset(out, 0, size);
            return;
        }
        out += piece;
        position += piece;
        size -= piece;
    }
}
