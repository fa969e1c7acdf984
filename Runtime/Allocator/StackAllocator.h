#pragma once
// One block per thread used as a stack for temporary memory. It overflows to
// the heap (label "TempOverflow") when full and accepts releases in any order:
// an entry released below the top is only marked, and popped with the run of
// marked entries beneath the top when the top goes.
//
// Entry at P: P-24 requested size << 1 | released bit, P-16 previous top,
// P-8 raw start (where the entry's header room begins, in the block or in an
// overflow heap block).

#include "Runtime/Allocator/BaseAllocator.h"

class StackAllocator : public BaseAllocator
{
public:
    StackAllocator(size_t blockSize, const char* name);
    ~StackAllocator() override;

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* p, size_t size, int alignment) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    size_t GetPtrSize(const void* p) const override;

    static constexpr size_t kEntryHeaderSize = 24;
    // Room before an entry with this alignment: the smallest multiple of it that holds the header.
    static size_t HeaderRoom(int alignment);

    char* GetBlockStart() const { return m_Block; }
    char* GetBlockEnd() const { return m_Block + m_BlockSize; }

private:
    bool InBlock(const void* p) const;
    char* m_Block;
    size_t m_BlockSize;
    char* m_Top = nullptr;
};
