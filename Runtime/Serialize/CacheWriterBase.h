#pragma once
// Write caches lend fixed-size blocks of a growing destination to the block writer.

#include <cstddef>
#include <cstdint>
#include <string>

class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() {}

    // The writer is done; size is the final byte count.
    virtual bool CompleteWriting(size_t size) = 0;
    virtual bool IsFileBacked() const { return false; }
    // Makes block `block` exist and returns its bytes.
    virtual void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual int GetCacheSize() const = 0;
    virtual std::string GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    virtual void* GetAddressOfMemory();
};
