#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/Allocator/BiasedAllocatorLock.h"

namespace
{
// State only ever touched under the lock, in plain (non-atomic) variables, so
// two holds that overlap show as a broken count here and as a race under the
// thread sanitizer.
struct Guarded
{
    BiasedAllocatorLock lock;
    long count = 0;
    bool inside = false;
    int overlaps = 0;

    void Hold()
    {
        BiasedAllocatorLockGuard guard(lock);
        if (inside)
            ++overlaps;
        inside = true;
        ++count;
        inside = false;
    }
};
} // namespace

TEST(BiasedAllocatorLockTest, ALongRunGivesTheBiasAndAnotherThreadTakesItAway)
{
    if (!BiasedAllocatorLock::BiasAvailable())
        GTEST_SKIP() << "no process-wide barrier on this system";
    Guarded guarded;
    for (uint32_t i = 0; i < BiasedAllocatorLock::kFirstRunForBias; ++i)
        guarded.Hold();
    EXPECT_TRUE(guarded.lock.IsBiased());
    guarded.Hold();
    std::thread other([&] { guarded.Hold(); });
    other.join();
    EXPECT_FALSE(guarded.lock.IsBiased());
    EXPECT_EQ(guarded.count, static_cast<long>(BiasedAllocatorLock::kFirstRunForBias) + 2);
    // Taken away soon after it was given, so the next run needs twice as many
    // holds (or as many, had the bias lasted, on a slow machine).
    for (uint32_t i = 0; i < 2 * BiasedAllocatorLock::kFirstRunForBias; ++i)
        guarded.Hold();
    EXPECT_TRUE(guarded.lock.IsBiased());
    EXPECT_EQ(guarded.count, static_cast<long>(BiasedAllocatorLock::kFirstRunForBias) * 3 + 2);
}

// Each thread in turn makes a run long enough to win the bias while the others
// keep taking single holds, so the bias is given and taken away over and over
// with holds in flight on both sides.
TEST(BiasedAllocatorLockTest, HoldsExcludeEachOtherWhileTheBiasMoves)
{
    constexpr int kThreads = 3;
    constexpr int kTurns = 6;
    constexpr long kRun = 20000;
    constexpr long kSideHolds = 200;
    Guarded guarded;
    std::atomic<int> turn{0};
    auto work = [&](int index) {
        long side = 0;
        for (int round = 0; round < kTurns; ++round)
        {
            const int myTurn = round * kThreads + index;
            while (turn.load() < myTurn)
                if (side < kSideHolds * (round + 1))
                {
                    guarded.Hold();
                    ++side;
                }
            for (long i = 0; i < kRun; ++i)
                guarded.Hold();
            for (; side < kSideHolds * (round + 1); ++side)
                guarded.Hold();
            turn.fetch_add(1);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back(work, i);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(guarded.overlaps, 0);
    EXPECT_EQ(guarded.count, kThreads * kTurns * kRun + kThreads * kSideHolds * kTurns);
}
