#pragma once
// Write cache over a byte vector (not owned): grown in whole 256-byte blocks
// while writing, cut to exactly the written bytes at the end.

#include "Runtime/Serialize/ByteVector.h"
#include "Runtime/Serialize/CacheWriterBase.h"
#include "Runtime/Serialize/MemoryCacheReader.h"

class MemoryCacheWriter : public CacheWriterBase
{
public:
    explicit MemoryCacheWriter(ByteVector& data) : m_Data(data), m_LockCount(0) {}

    bool CompleteWriting(size_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int) override { --m_LockCount; }
    int GetCacheSize() const override { return kMemoryCacheBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Data.size(); }

    int GetLockCount() const { return m_LockCount; }

private:
    ByteVector& m_Data;
    int m_LockCount;
};
