#pragma once
// Read cache over a byte vector (not owned), in 256-byte blocks, each locked
// block reaching to the data's end.

#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/CacheReaderBase.h"

enum { kMemoryCacheBlockSize = 256 };

class MemoryCacheReader : public CacheReaderBase
{
public:
    explicit MemoryCacheReader(ByteVector& data) : m_Data(data), m_LockCount(0) {}

    void DirectRead(void* destination, size_t position, size_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int) override { --m_LockCount; }
    int GetCacheSize() const override { return kMemoryCacheBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data.size(); }
    void* GetAddressOfMemory() override { return m_Data.data(); }

    int GetLockCount() const { return m_LockCount; }

private:
    ByteVector& m_Data;
    int m_LockCount;
};
