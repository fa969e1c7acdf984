/*
 * Exercises the default allocator through its block layout, ownership records and statistics, in
 * single-threaded, failing and multi-threaded use. Allocate records a block in a bitmap, Contains
 * and the IfOwned calls consult that record, and releasing the block removes it. The statistics
 * follow the same steps, so most tests end by checking that sizes and bookkeeping are back at zero
 * or at a snapshot taken earlier. The fixture builds a new allocator for each test, so those
 * counts start from nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "Runtime/Allocator/BiasedAllocatorLock.h"
#include "Runtime/Allocator/LowLevelAllocator.h"
#include "Runtime/Allocator/OvanaDefaultAllocator.h"

namespace
{
// Copies the bytes out instead of casting the pointer, so any offset can be read without alignment
// or aliasing trouble. Negative offsets reach the header in front of the block.
template <class T>
T ReadAt(const void* p, ptrdiff_t offset)
{
    T value;
    memcpy(&value, static_cast<const char*>(p) + offset, sizeof(T));
    return value;
}

// A private instance, so the statistics are the test's own.
struct DefaultAllocatorTest : ::testing::Test
{
    OvanaDefaultAllocator allocator{"TEST_DEFAULT"};
};
} // namespace

// Reads the layout around a 20-byte block: the gap length at -12, the size word at -8, the
// allocator's identifier at -4 and a fixed marker at -2. The guard starts right after the
// requested bytes, not after padding, so an overrun of a single byte is noticed.
TEST_F(DefaultAllocatorTest, SixteenAlignedHeapGivesGapOfEightAndGuardAfterTheBytes)
{
    void* p = allocator.Allocate(20, 16);
    ASSERT_NE(p, nullptr);
    // The size is shifted up one bit and the low bit is set, so 20 is stored as 41.
    const uint32_t sizeWord = ReadAt<uint32_t>(p, -8);
    EXPECT_EQ(sizeWord & 1, 1u);
    EXPECT_EQ(sizeWord >> 1, 20u);
    EXPECT_EQ(ReadAt<uint32_t>(p, -12), 8u);
    EXPECT_EQ(ReadAt<uint16_t>(p, -4), static_cast<uint16_t>(allocator.GetAllocatorIdentifier()));
    EXPECT_EQ(ReadAt<uint16_t>(p, -2), 0xDFA4);
    EXPECT_EQ(ReadAt<uint32_t>(p, 20), 0xFDFDFDFDu);
    EXPECT_TRUE(allocator.ValidatePointer(p));
    EXPECT_EQ(allocator.GetPtrSize(p), 20u);

    static_cast<char*>(p)[20] = 0; // a one-byte overrun
    EXPECT_FALSE(allocator.ValidatePointer(p));
    // Puts the guard byte back, so that Deallocate meets an intact block.
    static_cast<char*>(p)[20] = static_cast<char>(0xFD);
    allocator.Deallocate(p);
}

TEST_F(DefaultAllocatorTest, StatisticsAndOverheadReturnToZero)
{
    std::vector<void*> blocks;
    // Sizes run from 1 to 7364 bytes, and every third block asks for the larger alignment.
    for (int i = 0; i < 200; ++i)
        blocks.push_back(allocator.Allocate(static_cast<size_t>(1 + i * 37), i % 3 == 0 ? 32 : 16));
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 200u);
    EXPECT_GT(allocator.GetBookKeepingMemoryUsage(), 0u);
    // Nothing has been released yet, so the current total is also the highest one. The releases
    // below must leave the peak at this value.
    const size_t peak = allocator.GetAllocatedMemorySize();
    for (void* p : blocks)
    {
        EXPECT_TRUE(allocator.Contains(p));
        allocator.Deallocate(p);
        EXPECT_FALSE(allocator.Contains(p));
    }
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetBookKeepingMemoryUsage(), 0u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), peak);
}

// Ownership means the exact start of a live block. An address 16 bytes into the block is aligned
// like a real one and must still be refused, as must another allocator's block, a stack address
// and null.
TEST_F(DefaultAllocatorTest, ContainsOnlyItsOwnLivePointers)
{
    OvanaDefaultAllocator other("TEST_OTHER");
    char* mine = static_cast<char*>(allocator.Allocate(64, 16));
    void* theirs = other.Allocate(64, 16);
    int local = 0;
    EXPECT_TRUE(allocator.Contains(mine));
    EXPECT_FALSE(allocator.Contains(mine + 1));
    EXPECT_FALSE(allocator.Contains(mine + 16));
    EXPECT_FALSE(allocator.Contains(theirs));
    EXPECT_FALSE(allocator.Contains(&local));
    EXPECT_FALSE(allocator.Contains(nullptr));
    allocator.Deallocate(mine);
    other.Deallocate(theirs);
}

// Null is the normal answer to a request for zero bytes, so callers cannot read it as a sign of
// exhausted memory.
TEST_F(DefaultAllocatorTest, ZeroSizeGivesNull) { EXPECT_EQ(allocator.Allocate(0, 16), nullptr); }

TEST_F(DefaultAllocatorTest, ReallocateKeepsContentsAndRecordsTheNewBlock)
{
    // Reallocating null acts as a plain allocation.
    unsigned char* p = static_cast<unsigned char*>(allocator.Reallocate(nullptr, 100, 16));
    for (int i = 0; i < 100; ++i)
        p[i] = static_cast<unsigned char>(i);
    struct Step
    {
        size_t size;
        int alignment;
    };
    // Growing, shrinking and changing alignment both ways.
    const Step steps[] = {{5000, 16}, {60, 16}, {60, 64}, {3000, 32}, {50, 16}};
    // Tracks how many leading bytes still hold the pattern: the smallest size so far. It goes 100,
    // 60, 60, 60, 50 over the steps, since bytes cut off by a shrink do not come back with later
    // growth.
    size_t kept = 100;
    for (const Step& step : steps)
    {
        void* old = p;
        p = static_cast<unsigned char*>(allocator.Reallocate(p, step.size, step.alignment));
        ASSERT_NE(p, nullptr);
        kept = kept < step.size ? kept : step.size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % static_cast<uintptr_t>(step.alignment), 0u);
        EXPECT_TRUE(allocator.ValidatePointer(p));
        EXPECT_EQ(allocator.GetPtrSize(p), step.size);
        EXPECT_TRUE(allocator.Contains(p));
        // The block may be resized in place, in which case the old address is still the live one;
        // only a moved block must have lost its old record.
        if (old != p)
        {
            EXPECT_FALSE(allocator.Contains(old));
        }
        for (size_t i = 0; i < kept; ++i)
            ASSERT_EQ(p[i], static_cast<unsigned char>(i)) << "size " << step.size << " alignment " << step.alignment;
        // The statistics must show one block of the new size, with no trace of the old one.
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), step.size);
        EXPECT_EQ(allocator.GetNumberOfAllocations(), 1u);
    }
    allocator.Deallocate(p);
    EXPECT_EQ(allocator.GetBookKeepingMemoryUsage(), 0u);
}

// One request is a single byte over the limit. The other is so close to SIZE_MAX that adding the
// header and guard would wrap round to a small number, so it must be refused before the sum is
// used.
TEST_F(DefaultAllocatorTest, OversizeRequestsFailAndLeaveTheBlockRecorded)
{
    EXPECT_EQ(allocator.Allocate(OvanaDefaultAllocator::kMaxBlockSize + 1, 16), nullptr);
    EXPECT_EQ(allocator.Allocate(SIZE_MAX - 4, 16), nullptr);
    void* p = allocator.Allocate(10, 16);
    // A refused reallocation leaves the old block with the caller, who still has to release it.
    EXPECT_EQ(allocator.Reallocate(p, SIZE_MAX - 4, 16), nullptr);
    EXPECT_TRUE(allocator.Contains(p));
    EXPECT_TRUE(allocator.ValidatePointer(p));
    allocator.Deallocate(p);
}

namespace
{
// While alive, no bitmap node can be made; disarmed even when an assertion
// leaves the test early.
struct NoNewBitmapNodes
{
    // The count is far larger than the number of allocations in the guarded scope, so every
    // attempt there fails until the destructor sets it back to 0.
    NoNewBitmapNodes() { LowLevelAllocator::FailNextCallocsForTesting(1 << 30); }
    ~NoNewBitmapNodes() { LowLevelAllocator::FailNextCallocsForTesting(0); }
};

// A snapshot of the four counters, compared as a whole so that a test can require that nothing
// moved, the peak included.
struct Statistics
{
    size_t allocated, bookKeeping, count, peak;
    bool operator==(const Statistics& o) const
    {
        return allocated == o.allocated && bookKeeping == o.bookKeeping && count == o.count && peak == o.peak;
    }
};

Statistics StatisticsOf(const BaseAllocator& allocator)
{
    return {allocator.GetAllocatedMemorySize(), allocator.GetBookKeepingMemoryUsage(), allocator.GetNumberOfAllocations(),
            allocator.GetPeakAllocatedMemorySize()};
}
} // namespace

// A grown block that cannot be recorded must not cost the caller its old one:
// the old pointer stays live, recorded and intact, and the statistics unmoved.
TEST_F(DefaultAllocatorTest, ReallocateThatCannotRecordTheNewBlockKeepsTheOldOne)
{
    struct Case
    {
        size_t size;
        int alignment;
        bool ownershipRouted;
    };
    // 64 MiB lies beyond the platform heap's largest in-place block, so the new
    // block is mapped apart from the old one and needs bitmap nodes of its own.
    const size_t kFarSize = size_t(64) << 20;
    // The failure is tried with the same alignment, with a larger one, and through the
    // ownership-checking call, since each may take its own way to the new block.
    const Case cases[] = {{kFarSize, 16, false}, {kFarSize, 64, false}, {kFarSize, 16, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << (c.ownershipRouted ? " routed" : ""));
        unsigned char* p = static_cast<unsigned char*>(allocator.Allocate(200, 16));
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < 200; ++i)
            p[i] = static_cast<unsigned char>(i * 7);
        const Statistics before = StatisticsOf(allocator);

        // Starts as the old pointer, so the null expected below shows that the call really stored
        // its failure.
        void* result = p;
        {
            // Covers the one call under test; the retry further down needs bitmap nodes again.
            NoNewBitmapNodes noNodes;
            if (c.ownershipRouted)
                EXPECT_TRUE(allocator.ReallocateIfOwned(p, c.size, c.alignment, result));
            else
                result = allocator.Reallocate(p, c.size, c.alignment);
        }
        EXPECT_EQ(result, nullptr);
        EXPECT_TRUE(allocator.Contains(p));
        EXPECT_TRUE(allocator.ValidatePointer(p));
        EXPECT_EQ(allocator.GetPtrSize(p), 200u);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(p[i], static_cast<unsigned char>(i * 7)) << i;
        // The peak is part of the comparison, so a failed attempt must not leave the 64 MiB behind
        // in it.
        EXPECT_TRUE(StatisticsOf(allocator) == before);

        // Once nodes can be made again the same request succeeds.
        unsigned char* grown = static_cast<unsigned char*>(allocator.Reallocate(p, c.size, c.alignment));
        ASSERT_NE(grown, nullptr);
        // Now that the new block is recorded, the old address must have dropped out of the
        // records.
        EXPECT_FALSE(allocator.Contains(p));
        EXPECT_TRUE(allocator.ValidatePointer(grown));
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(grown[i], static_cast<unsigned char>(i * 7)) << i;
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), c.size);
        EXPECT_EQ(allocator.GetNumberOfAllocations(), 1u);
        // Releases the block so that the next case starts with no live blocks.
        allocator.Deallocate(grown);
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
        EXPECT_EQ(allocator.GetBookKeepingMemoryUsage(), 0u);
    }
}

TEST_F(DefaultAllocatorTest, AllocateThatCannotRecordTheBlockGivesNullAndChangesNothing)
{
    // A new allocator has no bitmap nodes yet, so even a block of 100 bytes needs one and fails
    // without it.
    const Statistics before = StatisticsOf(allocator);
    {
        NoNewBitmapNodes noNodes;
        EXPECT_EQ(allocator.Allocate(100, 16), nullptr);
    }
    EXPECT_TRUE(StatisticsOf(allocator) == before);
}

TEST_F(DefaultAllocatorTest, OwnershipRoutedCallsLeaveForeignPointersAlone)
{
    OvanaDefaultAllocator other("TEST_OTHER");
    char* mine = static_cast<char*>(allocator.Allocate(48, 16));
    void* theirs = other.Allocate(48, 16);
    int local = 0;
    // Another allocator's live block, two addresses inside a block of this one, and a stack
    // variable. None of them is the start of a block recorded here.
    void* const foreign[] = {theirs, mine + 16, mine + 1, &local};
    const size_t used = allocator.GetAllocatedMemorySize();
    const size_t overhead = allocator.GetBookKeepingMemoryUsage();
    for (void* p : foreign)
    {
        // Preset to a known pointer so that any write to it by a refused call is noticed.
        void* result = mine;
        EXPECT_FALSE(allocator.ReallocateIfOwned(p, 96, 16, result)) << p;
        EXPECT_EQ(result, mine) << "an unowned pointer leaves the result untouched";
        EXPECT_FALSE(allocator.DeallocateIfOwned(p)) << p;
    }
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), used);
    EXPECT_EQ(allocator.GetBookKeepingMemoryUsage(), overhead);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 1u);
    EXPECT_TRUE(other.Contains(theirs));

    void* grown = nullptr;
    // The return value answers whether the pointer was owned and the last argument receives the
    // new block, so both are checked.
    ASSERT_TRUE(allocator.ReallocateIfOwned(mine, 4000, 16, grown));
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(allocator.GetPtrSize(grown), 4000u);
    EXPECT_TRUE(allocator.DeallocateIfOwned(grown));
    EXPECT_FALSE(allocator.DeallocateIfOwned(grown)) << "a released block is no longer owned";
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetBookKeepingMemoryUsage(), 0u);
    other.Deallocate(theirs);
}

// Threads share one allocator and release each other's blocks; the statistics
// and the bitmap must come out exactly as if the calls had run one by one.
TEST_F(DefaultAllocatorTest, ConcurrentUseKeepsRecordsAndStatisticsExact)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    constexpr int kBlocksPerRound = 8;
    // One list for each thread, filled by the thread before it and emptied by its owner, all under
    // the one mutex.
    std::vector<void*> handedOver[kThreads];
    std::mutex handOverMutex;
    // Atomic because all the threads add to it; it is checked once after they have ended.
    std::atomic<int> failures{0};
    auto work = [&](int index) {
        std::vector<void*> mine;
        for (int round = 0; round < kRounds; ++round)
        {
            for (int i = 0; i < kBlocksPerRound; ++i)
            {
                // The remainder plus one gives sizes from 1 to 3000. Zero must not occur, because
                // it gives null and would be counted as a failure.
                const size_t size = static_cast<size_t>(1 + (round * 13 + i * 101) % 3000);
                char* p = static_cast<char*>(allocator.Allocate(size, i % 4 == 0 ? 32 : 16));
                if (p == nullptr || !allocator.Contains(p))
                    ++failures;
                else
                    mine.push_back(p);
            }
            // Grow one block, release half of them here and hand the rest to a neighbour.
            void* grown = nullptr;
            // Only the last block is grown. With all eight present it has index 7, so it is among
            // those handed to the neighbour.
            if (!allocator.ReallocateIfOwned(mine.back(), 5000, 16, grown) || grown == nullptr)
                ++failures;
            else
                mine.back() = grown;
            // Even places are released here and odd places are passed on, so half of the blocks
            // end on a thread other than the one that made them.
            for (size_t i = 0; i < mine.size(); i += 2)
                if (!allocator.DeallocateIfOwned(mine[i]))
                    ++failures;
            // Held to the end of the round, so it covers both the handing over and the emptying of
            // this thread's own list.
            std::lock_guard<std::mutex> lock(handOverMutex);
            for (size_t i = 1; i < mine.size(); i += 2)
                handedOver[(index + 1) % kThreads].push_back(mine[i]);
            mine.clear();
            std::vector<void*>& incoming = handedOver[index];
            for (void* p : incoming)
                if (!allocator.DeallocateIfOwned(p))
                    ++failures;
            incoming.clear();
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(work, i);
    for (std::thread& thread : threads)
        thread.join();
    // Blocks handed to a thread after its last round are still waiting. The threads have been
    // joined, so the lists can be read without the mutex.
    for (std::vector<void*>& rest : handedOver)
        for (void* p : rest)
            if (!allocator.DeallocateIfOwned(p))
                ++failures;
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 0u);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetBookKeepingMemoryUsage(), 0u);
}

// The thread holding the lock's bias takes and gives kept blocks on paths of
// its own; the records and statistics must come out as on the ordinary ones,
// including blocks that leave a leaf empty, blocks too big to keep, a full
// bin, and another thread releasing the biased thread's blocks.
TEST_F(DefaultAllocatorTest, TheBiasedThreadsPathsKeepRecordsAndStatisticsExact)
{
    if (!BiasedAllocatorLock::BiasAvailable())
        GTEST_SKIP() << "no process-wide barrier on this system";
    // Neighbours that keep the bitmap leaf of the blocks below alive.
    std::vector<void*> keepers;
    for (int i = 0; i < 16; ++i)
        keepers.push_back(allocator.Allocate(64, 16));
    // One thread's unbroken run of calls, long enough to win the bias. Each block is released at
    // once, so only the keepers stay live.
    for (uint32_t i = 0; i < 2 * BiasedAllocatorLock::kFirstRunForBias; ++i)
        allocator.Deallocate(allocator.Allocate(64, 16));
    const uint64_t heapCallsBefore = allocator.GetHeapCallCount();
    // Without the bias the rounds below would run on the ordinary paths and prove nothing about
    // the biased ones.
    ASSERT_TRUE(allocator.IsLockBiased());
    // The overhead with only the keepers live; it must return to exactly this after the other
    // blocks are gone.
    const size_t baseOverhead = allocator.GetBookKeepingMemoryUsage();

    std::vector<void*> blocks;
    // Expected live bytes, worked out apart from the allocator. The sixteen keepers of 64 bytes
    // make it start at 1024.
    size_t used = 16 * 64;
    size_t peak = allocator.GetPeakAllocatedMemorySize();
    for (int round = 0; round < 3; ++round)
    {
        for (int i = 0; i < 40; ++i)
        {
            // Mostly small neighbours sharing a bitmap leaf, every tenth too big to keep.
            const size_t size = i % 10 == 9 ? 3000 + static_cast<size_t>(i) : static_cast<size_t>(1 + (i * 37) % 200);
            void* p = allocator.Allocate(size, i % 5 == 0 ? 32 : 16);
            ASSERT_NE(p, nullptr);
            ASSERT_TRUE(allocator.Contains(p));
            ASSERT_EQ(allocator.GetPtrSize(p), size);
            ASSERT_TRUE(allocator.ValidatePointer(p));
            blocks.push_back(p);
            used += size;
            // The expected peak begins at the allocator's own and rises only when the live total
            // passes it, just as the allocator has to keep it.
            peak = std::max(peak, used);
        }
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), used);
        EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), peak);
        // The 16 are the keepers, which are not in blocks.
        EXPECT_EQ(allocator.GetNumberOfAllocations(), blocks.size() + 16);
        // Half released here, in the order made, so bins fill up and overflow.
        std::vector<void*> rest;
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            if (i % 2 == 0)
            {
                // The size must be read before the release, while the block is still valid.
                used -= allocator.GetPtrSize(blocks[i]);
                ASSERT_TRUE(allocator.DeallocateIfOwned(blocks[i]));
                ASSERT_FALSE(allocator.Contains(blocks[i]));
                // A second release of the same pointer must be refused, also when the block was
                // kept for reuse instead of going back to the heap.
                ASSERT_FALSE(allocator.DeallocateIfOwned(blocks[i]));
            }
            else
                rest.push_back(blocks[i]);
        }
        // The odd places live on into the next round, so 20, 30 and then 35 blocks are left over
        // after the three rounds.
        blocks.swap(rest);
        EXPECT_EQ(allocator.GetAllocatedMemorySize(), used);
    }
    // Another thread releases the rest, taking the bias away.
    std::thread other([&] {
        for (void* p : blocks)
            EXPECT_TRUE(allocator.DeallocateIfOwned(p));
    });
    // Joined before the checks, so the releases are complete and the counters can be compared
    // exactly.
    other.join();
    EXPECT_FALSE(allocator.IsLockBiased());
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 16u * 64u);
    EXPECT_EQ(allocator.GetNumberOfAllocations(), 16u);
    EXPECT_EQ(allocator.GetBookKeepingMemoryUsage(), baseOverhead);
    EXPECT_EQ(allocator.GetPeakAllocatedMemorySize(), peak);
    // Three rounds of 40 allocations make 120. The count must rise by one for each of them, and
    // the releases add nothing.
    EXPECT_EQ(allocator.GetHeapCallCount(), heapCallsBefore + 120);
    // The keepers go last, because the overhead check above relied on them being live.
    for (void* keeper : keepers)
        allocator.Deallocate(keeper);
    EXPECT_EQ(allocator.GetAllocatedMemorySize(), 0u);
    EXPECT_EQ(allocator.GetBookKeepingMemoryUsage(), 0u);
}
