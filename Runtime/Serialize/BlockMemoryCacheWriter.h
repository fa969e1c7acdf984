#pragma once
// Write cache that collects written data in 256-byte memory blocks. One writer
// serves a whole instantiation: completing an object's writing cuts the block
// list to the blocks that object needed, and the next object reuses them.

#include <cstdint>
#include <vector>

#include "Runtime/Allocator/MemoryLabels.h"
#include "Runtime/Allocator/STLAllocator.h"
#include "Runtime/Serialize/CacheWriterBase.h"

class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    // The list of blocks lives on the File label; the blocks on the writer's label.
    using BlockList = std::vector<uint8_t*, STLAllocator<uint8_t*, kMemFile>>;

    enum : int
    {
        kBlockSize = 256
    };

    explicit BlockMemoryCacheWriter(MemoryLabel blockLabel);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    bool CompleteWriting(size_t size) override;
    void LockCacheBlock(int block, uint8_t** begin, uint8_t** end) override;
    void UnlockCacheBlock(int) override { --m_LockCount; }
    int GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }
    size_t GetFileLength() const override { return m_Length; }

    // Room for this many block pointers, so the list itself does not grow.
    void ReserveBlocks(size_t count) { m_Blocks.reserve(count); }
    // In the form the block reader takes.
    const BlockList& GetBlocks() const { return m_Blocks; }
    int GetLockCount() const { return m_LockCount; }

private:
    void ResizeBlocks(size_t count);

    uint32_t m_Length;
    int32_t m_LockCount;
    MemoryLabel m_BlockLabel;
    BlockList m_Blocks;
};
