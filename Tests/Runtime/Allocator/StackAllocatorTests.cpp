/*
 * Checks a stack allocator that places entries in one fixed block and sends what does not fit to
 * an overflow heap. Each entry has a header in front of it, and the entries form one chain across
 * the block and the heap. Releasing an entry below the top only marks it; its room comes back when
 * the entries above it go. The tests follow this through returned addresses, size counters and the
 * overflow heap's total, which has to return to its baseline.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Allocator/StackAllocator.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
constexpr size_t kBlockSize = 1024;

struct StackAllocatorTest : ::testing::Test
{
    StackAllocator stack{kBlockSize, "TEST_STACK"};
    BaseAllocator& overflowHeap = *GetMemoryManager().GetAllocator(kMemTempOverflow);
    // Declared after overflowHeap because members initialise in declaration order and this one
    // reads it.
    size_t overflowBaseline = overflowHeap.GetAllocatedMemorySize();

    bool InBlock(const void* p) const
    {
        // The range is half open: the block's end address is already outside.
        return static_cast<const char*>(p) >= stack.GetBlockStart() && static_cast<const char*>(p) < stack.GetBlockEnd();
    }
    // At alignment 16 the header takes 32 bytes, so an empty stack hands out block start + 32.
    // Getting this address again shows that everything was popped.
    char* FirstEntry() const { return stack.GetBlockStart() + StackAllocator::HeaderRoom(16); }
};
} // namespace

TEST_F(StackAllocatorTest, HeaderRoomHoldsTheWidenedHeader)
{
    // The room is a multiple of the alignment, 32 for 16 and 64 for 64, so an entry placed right
    // behind it keeps the alignment.
    EXPECT_EQ(StackAllocator::HeaderRoom(16), 32u);
    EXPECT_EQ(StackAllocator::HeaderRoom(32), 32u);
    EXPECT_EQ(StackAllocator::HeaderRoom(64), 64u);
    EXPECT_EQ(stack.GetReservedSizeTotal(), kBlockSize);
}

TEST_F(StackAllocatorTest, ReleasesInAllocationOrderPopEverythingWhenTheTopGoes)
{
    void* a = stack.Allocate(40, 16);
    void* b = stack.Allocate(40, 16);
    void* c = stack.Allocate(40, 16);
    EXPECT_EQ(a, FirstEntry());
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 120u);
    EXPECT_EQ(stack.GetBookKeepingMemoryUsage(), 3 * StackAllocator::kEntryHeaderSize);
    stack.Deallocate(a);
    stack.Deallocate(b);
    // The sizes of a and b leave the count at once, 120 - 80 = 40, though their room is still held
    // under c.
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 40u);
    // Still on the stack: the next entry goes after c.
    void* d = stack.Allocate(8, 16);
    EXPECT_GT(d, c);
    stack.Deallocate(d);
    stack.Deallocate(c);
    // Releasing c also pops a and b, marked earlier, so no header is left.
    EXPECT_EQ(stack.GetBookKeepingMemoryUsage(), 0u);
    EXPECT_EQ(stack.Allocate(8, 16), FirstEntry());
}

TEST_F(StackAllocatorTest, ReleaseBelowTheTopIsReclaimedWithTheTop)
{
    char* a = static_cast<char*>(stack.Allocate(16, 16));
    void* b = stack.Allocate(16, 16);
    void* c = stack.Allocate(16, 16);
    // Only marks b, since c lies above it; the release of c then takes both off.
    stack.Deallocate(b);
    stack.Deallocate(c);
    // b and c are gone; the next entry follows a directly.
    EXPECT_EQ(stack.Allocate(16, 16), a + 16 + StackAllocator::HeaderRoom(16));
}

TEST_F(StackAllocatorTest, NeedingExactlyTheRemainingSpaceOverflows)
{
    const size_t headerRoom = StackAllocator::HeaderRoom(16);
    // 1024 - 32 - 16 = 976 bytes; with the header the entry ends at 1008, short of the block's
    // end.
    void* fits = stack.Allocate(kBlockSize - headerRoom - 16, 16);
    EXPECT_TRUE(InBlock(fits));
    stack.Deallocate(fits);

    // 992 bytes and a 32-byte header come to exactly 1024. The end must stay strictly below the
    // block's end, so this entry goes to the heap.
    char* exact = static_cast<char*>(stack.Allocate(kBlockSize - headerRoom, 16));
    ASSERT_NE(exact, nullptr);
    EXPECT_FALSE(InBlock(exact));
    // The heap's own pointer is the start of the header, so the heap is asked about that address
    // and the stack about the entry's.
    EXPECT_TRUE(overflowHeap.Contains(exact - headerRoom));
    EXPECT_TRUE(stack.Contains(exact));
    EXPECT_EQ(overflowHeap.GetAllocatedMemorySize(), overflowBaseline + kBlockSize);

    // With an overflow entry on top, even a small entry overflows.
    void* small = stack.Allocate(16, 16);
    EXPECT_FALSE(InBlock(small));
    stack.Deallocate(small);
    stack.Deallocate(exact);
    EXPECT_EQ(overflowHeap.GetAllocatedMemorySize(), overflowBaseline);
    EXPECT_EQ(stack.Allocate(16, 16), FirstEntry());
}

TEST_F(StackAllocatorTest, ContainsIsFalseWithoutLiveEntries)
{
    EXPECT_FALSE(stack.Contains(FirstEntry()));
    void* p = stack.Allocate(16, 16);
    EXPECT_TRUE(stack.Contains(p));
    // An address on the thread's stack belongs to neither the block nor an overflow entry.
    int local = 0;
    EXPECT_FALSE(stack.Contains(&local));
    stack.Deallocate(p);
    EXPECT_FALSE(stack.Contains(p));
}

TEST_F(StackAllocatorTest, TopGrowsInPlaceUpToButNotIncludingTheBlockEnd)
{
    char* p = static_cast<char*>(stack.Allocate(16, 16));
    memset(p, 5, 16);
    // The first entry starts at 32, which leaves 992 bytes: growing to 991 stays in place, while
    // 992 would touch the end and has to move.
    const size_t room = static_cast<size_t>(stack.GetBlockEnd() - p);
    EXPECT_EQ(stack.Reallocate(p, room - 1, 16), p);
    EXPECT_EQ(stack.GetPtrSize(p), room - 1);
    EXPECT_EQ(stack.Reallocate(p, 8, 16), p); // shrinking stays
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 8u);

    char* moved = static_cast<char*>(stack.Reallocate(p, room, 16));
    ASSERT_NE(moved, p);
    EXPECT_FALSE(InBlock(moved));
    // Shrinking left 8 live bytes, so index 7 is the last one the move has to carry over.
    EXPECT_EQ(moved[7], 5);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), room);
    stack.Deallocate(moved);
    EXPECT_EQ(overflowHeap.GetAllocatedMemorySize(), overflowBaseline);
    EXPECT_EQ(stack.GetAllocatedMemorySize(), 0u);
}

TEST_F(StackAllocatorTest, ReallocatedOverflowEntryBelowTheTopIsRelinked)
{
    LogCapture capture;
    char* low = static_cast<char*>(stack.Allocate(kBlockSize, 16));
    char* high = static_cast<char*>(stack.Allocate(64, 16));
    ASSERT_FALSE(InBlock(low));
    ASSERT_FALSE(InBlock(high));
    memset(low, 3, kBlockSize);
    // The entry above refers to this one. If growing moves the heap block, that link has to
    // follow, or the chain breaks when high is popped.
    char* grown = static_cast<char*>(stack.Reallocate(low, 4 * kBlockSize, 16));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(grown[kBlockSize - 1], 3);
    EXPECT_TRUE(stack.Contains(grown));
    EXPECT_EQ(stack.GetPtrSize(grown), 4 * kBlockSize);
    EXPECT_FALSE(capture.Contains("Allocation no found in temp allocation list"));
    // Top first: popping high makes grown the top, and popping grown empties the chain.
    stack.Deallocate(high);
    EXPECT_FALSE(stack.Contains(high));
    stack.Deallocate(grown);
    EXPECT_EQ(overflowHeap.GetAllocatedMemorySize(), overflowBaseline);
    EXPECT_EQ(stack.Allocate(16, 16), FirstEntry());
}

TEST_F(StackAllocatorTest, WiderAlignmentIsHonoured)
{
    void* a = stack.Allocate(3, 16);
    void* b = stack.Allocate(10, 32);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 32, 0u);
    // Between the two entries there must be room for the 3 bytes of a and the whole header of b,
    // besides any padding for 32.
    EXPECT_GE(static_cast<char*>(b), static_cast<char*>(a) + 3 + StackAllocator::kEntryHeaderSize);
    stack.Deallocate(b);
    stack.Deallocate(a);
}

TEST(StackAllocator, DestructionReleasesLiveEntriesAndOverflowBlocks)
{
    BaseAllocator& overflowHeap = *GetMemoryManager().GetAllocator(kMemTempOverflow);
    const size_t baseline = overflowHeap.GetAllocatedMemorySize();
    {
        StackAllocator stack(256, "TEST_STACK");
        stack.Allocate(100, 16);
        // Too large for the 256-byte block, so it overflows; the 10 bytes after it follow onto the
        // heap because the top is there. The destructor thus meets both kinds of entry.
        stack.Allocate(1000, 16);
        stack.Allocate(10, 16);
        EXPECT_GT(overflowHeap.GetAllocatedMemorySize(), baseline);
    }
    EXPECT_EQ(overflowHeap.GetAllocatedMemorySize(), baseline);
}
