/*
 * Checks the locks, the semaphore and the atomic helpers, with short-lived threads as the other
 * party. The mutexes are recursive, so the holder's own TryLock succeeds and only a second thread
 * can show that a lock is held. Those threads are joined on the spot to fix the order of events,
 * while the counter tests let three threads run together and judge by the final sum.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Runtime/Threads/AtomicOps.h"
#include "Runtime/Threads/LightMutex.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"

TEST(Mutex, IsRecursiveAndReadsUnlockedOnTheOwningThread)
{
    Mutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    // False although the mutex is held twice: IsLocked tells whether the calling thread would be
    // kept out.
    EXPECT_FALSE(mutex.IsLocked());
    std::thread([&] {
        EXPECT_TRUE(mutex.IsLocked());
        // A failed try takes no hold, so no Unlock follows.
        EXPECT_FALSE(mutex.TryLock());
    }).join();
    mutex.Unlock();
    std::thread([&] { EXPECT_TRUE(mutex.IsLocked()); }).join(); // still held once
    mutex.Unlock();
    std::thread([&] {
        EXPECT_FALSE(mutex.IsLocked());
        EXPECT_TRUE(mutex.TryLock());
        // The hold belongs to this thread, so it is given back before the thread ends.
        mutex.Unlock();
    }).join();
}

TEST(Semaphore, PostWakesAWaiterAndCounts)
{
    Semaphore semaphore;
    // Posts made before anyone waits are counted: two posts let two waits through.
    semaphore.Post();
    semaphore.Post();
    semaphore.Wait();
    semaphore.Wait();
    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        semaphore.Wait();
        woke = true;
    });
    // The outcome is the same whether this comes before or after the waiter reaches Wait.
    semaphore.Post();
    waiter.join();
    EXPECT_TRUE(woke);
}

TEST(LightMutex, ExcludesConcurrentIncrements)
{
    LightMutex mutex;
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i)
        {
            LightMutexAutoLock lock(mutex);
            // A plain int, so overlapping increments could lose updates and leave less than 3 *
            // 20000.
            ++counter;
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(counter, 60000);
}

// The same contract as Mutex: the holder may lock again, other threads wait
// (or fail to try) until every hold is released.
TEST(RecursiveLightMutex, IsRecursiveForItsHolderOnly)
{
    RecursiveLightMutex mutex;
    mutex.Lock();
    EXPECT_TRUE(mutex.TryLock());
    // The third hold. The two unlocks further down leave one, which still keeps other threads out.
    mutex.Lock();
    std::thread([&] { EXPECT_FALSE(mutex.TryLock()); }).join();
    mutex.Unlock();
    mutex.Unlock();
    std::thread([&] { EXPECT_FALSE(mutex.TryLock()); }).join(); // still held once
    mutex.Unlock();
    std::thread([&] {
        EXPECT_TRUE(mutex.TryLock());
        EXPECT_TRUE(mutex.TryLock());
        mutex.Unlock();
        mutex.Unlock();
    }).join();
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
}

TEST(RecursiveLightMutex, ExcludesConcurrentIncrementsWhileNested)
{
    RecursiveLightMutex mutex;
    int counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i)
        {
            RecursiveLightMutexAutoLock outer(mutex);
            // Read under the outer hold, so any increment by another thread before the check shows
            // as a difference.
            const int before = counter;
            {
                RecursiveLightMutexAutoLock inner(mutex);
                ++counter;
            }
            // Leaving the inner hold must not let another thread in.
            EXPECT_EQ(before + 1, counter);
            // Every third pass adds one more nested hold and drops it at once; the outer hold must
            // survive that too.
            if (i % 3 == 0 && mutex.TryLock())
                mutex.Unlock();
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(counter, 60000);
}

TEST(AtomicOps, ReturnNewValuesAndCompareExchange)
{
    volatile int value = 5;
    EXPECT_EQ(AtomicIncrement(&value), 6);
    EXPECT_EQ(AtomicDecrement(&value), 5);
    EXPECT_EQ(AtomicAdd(&value, -7), -2);
    // The new value comes first, then the expected one. The value is -2, not 3, so nothing is
    // stored; the next exchange expects -2 and stores 10.
    EXPECT_FALSE(AtomicCompareExchange(&value, 10, 3));
    EXPECT_EQ(value, -2);
    EXPECT_TRUE(AtomicCompareExchange(&value, 10, -2));
    EXPECT_EQ(AtomicLoad(&value), 10);
}
