/*
 * Checks a fixed-size block pool through the pointers it hands out, its bubble count and the bytes
 * its backing heap reports. Blocks are carved from bubbles, and released blocks go onto a free
 * list that serves the next request first. Each test builds its own pool, so the pointer order
 * starts fresh.
 */
#include <gtest/gtest.h>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/MemoryPool.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/LogCapture.h"

TEST(MemoryPool, SmallestBlockHoldsTheFreeLink)
{
    MemoryPool pool(false, "test", 2, 256);
    // Two bytes were asked for, but a free block stores the link to the next one in itself, so the
    // size is raised to a pointer's.
    EXPECT_EQ(pool.GetBlockSize(), sizeof(void*));
    char* a = static_cast<char*>(pool.Allocate());
    char* b = static_cast<char*>(pool.Allocate());
    EXPECT_EQ(b - a, static_cast<ptrdiff_t>(sizeof(void*)));
}

TEST(MemoryPool, FreshBubbleComesOutInAddressOrderAndReleasedBlockIsNext)
{
    MemoryPool pool(false, "test", 12, 4096, kMemDefault);
    char* first = static_cast<char*>(pool.Allocate());
    EXPECT_STREQ(GetMemoryManager().GetAllocatorContainingPtr(first)->GetName(), "ALLOC_DEFAULT");
    // 4096 / 12 gives 341 whole blocks; the first is taken, so 340 more use up the bubble.
    for (int i = 1; i < 4096 / 12; ++i)
        ASSERT_EQ(pool.Allocate(), first + i * 12);
    EXPECT_EQ(pool.GetBubbleCount(), 1u);
    void* fromSecondBubble = pool.Allocate();
    EXPECT_EQ(pool.GetBubbleCount(), 2u);
    pool.Deallocate(first + 24);
    EXPECT_EQ(pool.Allocate(), first + 24);
    pool.Deallocate(nullptr);
    pool.Deallocate(fromSecondBubble);
    EXPECT_EQ(pool.Allocate(), fromSecondBubble);
}

TEST(MemoryPool, OversizeRequestLogsAndLeavesTheFreeList)
{
    MemoryPool pool(false, "test", 16, 1024);
    void* first = pool.Allocate();
    pool.Deallocate(first);
    LogCapture capture;
    EXPECT_EQ(pool.Allocate(17), nullptr);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].message, "requested larger amount than block size! requested: 17, blocksize: 16");
    EXPECT_EQ(capture.Messages()[0].logType, kLogTypeError);
    // The refused request must not have popped the released block.
    EXPECT_EQ(pool.Allocate(16), first);
}

TEST(MemoryPool, DeallocateAllReturnsEveryBubble)
{
    BaseAllocator& heap = *GetMemoryManager().GetAllocator(kMemPoolAlloc);
    const size_t baseline = heap.GetAllocatedMemorySize();
    MemoryPool pool(false, "test", 32, 1024);
    for (int i = 0; i < 100; ++i)
        pool.Allocate();
    // A bubble holds 1024 / 32 = 32 blocks; three hold 96, so 100 need a fourth.
    EXPECT_EQ(pool.GetBubbleCount(), 4u);
    pool.DeallocateAll();
    EXPECT_EQ(pool.GetBubbleCount(), 0u);
    EXPECT_EQ(heap.GetAllocatedMemorySize(), baseline);
    EXPECT_NE(pool.Allocate(), nullptr);
    EXPECT_EQ(pool.GetBubbleCount(), 1u);
}
