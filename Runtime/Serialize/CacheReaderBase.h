#pragma once
// Read caches lend fixed-size blocks of some data (a file, memory blocks, a
// byte vector) to the block reader; CopyFromCacheReader copies a byte range
// through their block locks.

#include <cstddef>
#include <cstdint>
#include <string>

class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() {}

    // Copies bytes of the underlying data without going through the cache.
    virtual void DirectRead(void* destination, size_t position, size_t size) = 0;
    // Makes block `block` available; [*begin, *end) are its bytes (shorter than
    // the block size for the last block).
    virtual void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual int GetCacheSize() const = 0;
    virtual std::string GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    // The whole data when it is one contiguous memory area.
    virtual void* GetAddressOfMemory();
};

void CopyFromCacheReader(CacheReaderBase& cache, void* destination, size_t position, size_t size);
