/*
 * Starts real threads and checks what they see and leave behind: temporary memory, identity, quit
 * requests, priority and log callbacks. A probe struct carries data both ways: the test fills it
 * in before Start and reads the findings after Join, so only the release flag, which the thread
 * polls, is atomic. The tests of priority levels and sleep durations are plain arithmetic and
 * start no thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/SanitizerBuild.h"

namespace
{
struct ThreadProbe
{
    std::atomic<bool> release{false};
    size_t tempReserved = 0;
    bool tempServedFromBlock = false;
    Thread::ThreadID id{};
    // Set only when the probe should watch for a quit request; while it is null, only release ends
    // the loop.
    Thread* self = nullptr;
    bool sawQuit = false;
};

unsigned ProbeEntry(void* data)
{
    ThreadProbe& probe = *static_cast<ThreadProbe*>(data);
    MemoryManager& manager = GetMemoryManager();
    probe.tempReserved = manager.GetTempAllocator().GetReservedSizeTotal();
    void* p = MallocWithLabel(32, 16, kMemIOTemp, 0, "test", 1);
    // Looks up the allocator that really owns the block, which would reveal a request passed on to
    // another one.
    probe.tempServedFromBlock = manager.GetAllocatorContainingPtr(p) == &manager.GetTempAllocator();
    FreeWithLabel(p, kMemIOTemp);
    probe.id = Thread::GetCurrentThreadID();
    // Ends on either signal. With neither release nor self set, the thread would run forever and
    // Join would not return.
    while (!probe.release.load() && !(probe.self && probe.self->QuitRequested()))
        Thread::Sleep(0.001);
    probe.sawQuit = probe.self && probe.self->QuitRequested();
    return 7;
}

unsigned ReturnAtOnce(void*) { return 0; }
} // namespace

TEST(Thread, EntryRunsWithItsOwnTemporaryMemoryBlock)
{
    ThreadProbe probe;
    // Set before Start, so the probe runs straight through and Join(false), which requests no
    // quit, can return.
    probe.release = true;
    Thread thread;
    EXPECT_FALSE(thread.IsRunning());
    thread.Start(&ProbeEntry, &probe);
    thread.Join(false);
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_FALSE(thread.QuitRequested());
    EXPECT_EQ(probe.tempReserved, MemoryManager::kThreadTempSize);
    EXPECT_TRUE(probe.tempServedFromBlock);
    EXPECT_FALSE(Thread::EqualsCurrentThreadID(probe.id));
    EXPECT_TRUE(Thread::EqualsCurrentThreadID(Thread::GetCurrentThreadID()));
    // Joining again only clears the running flag.
    LogCapture capture;
    thread.Join(false);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST(Thread, JoinWithQuitRequestStopsAPollingThread)
{
    ThreadProbe probe;
    Thread thread;
    // Must be set before Start, since the thread reads it without a lock. release stays false, so
    // only the quit request can end the loop.
    probe.self = &thread;
    thread.Start(&ProbeEntry, &probe, 512 * 1024, 1);
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_EQ(thread.GetProcessor(), 1);
    thread.Join(true);
    EXPECT_TRUE(probe.sawQuit);
    EXPECT_FALSE(thread.IsRunning());
}

TEST(Thread, DestroyingAnUnjoinedThreadIsReported)
{
    // The thread is leaked on purpose, which the thread sanitizer reports.
    if (kThreadSanitizerBuild)
        GTEST_SKIP() << "leaks a thread on purpose";
    LogCapture capture;
    {
        Thread thread;
        thread.Start(&ReturnAtOnce, nullptr);
        // Waits for the entry function to end without joining, so the destructor meets a finished
        // thread that was never joined.
        while (thread.IsRunning())
            Thread::Sleep(0.001);
    }
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0].message, "***Thread was not cleaned up!***");
    // The line number is part of the expected text, so it has to match the position the report
    // passes on.
    EXPECT_NE(capture.Console().find("(Filename: Runtime/Threads/Thread Line: 473)"), std::string::npos);
}

TEST(Thread, PriorityLevelsWithinAPolicyRange)
{
    struct Case
    {
        int level;
        int expected;
    };
    // Range 1..99 with a default of 50.
    const Case cases[] = {{4, 99}, {2, 50}, {1, 25}, {0, 1}, {3, 1}, {-1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(Thread::PriorityForLevel(c.level, 1, 99, 50), c.expected) << "level " << c.level;
    EXPECT_EQ(Thread::PriorityForLevel(1, 0, 0, 0), 0); // Linux's default policy: levels collapse
}

TEST(Thread, PrioritySetBeforeStartIsRecordedAndApplied)
{
    ThreadProbe probe;
    probe.release = true;
    Thread thread;
    // There is no thread yet, so the level is only recorded; Start then has to apply it without
    // logging anything.
    thread.SetPriority(Thread::kBelowNormalPriority);
    EXPECT_EQ(thread.GetPriority(), Thread::kBelowNormalPriority);
    LogCapture capture;
    thread.Start(&ProbeEntry, &probe);
    thread.Join(false);
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_EQ(thread.GetPriority(), Thread::kBelowNormalPriority);
}

TEST(Thread, SleepDurationSplitsSecondsAndNanoseconds)
{
    struct Case
    {
        double seconds;
        long wholeSeconds;
        long nanoseconds;
    };
    // The fraction is cut to whole microseconds, so 0.0000015 s gives 1000 ns and not 1500.
    // Negative durations become zero.
    const Case cases[] = {
        {0.25, 0, 250000000}, {1.5, 1, 500000000}, {2.0, 2, 0}, {0.0000015, 0, 1000}, {0.0, 0, 0}, {-3.0, 0, 0},
        // The float whole part rounds up past the value: no negative nanoseconds.
        {999.99999, 1000, 0},
    };
    for (const Case& c : cases)
    {
        const timespec duration = Thread::SleepDuration(c.seconds);
        EXPECT_EQ(duration.tv_sec, c.wholeSeconds) << c.seconds;
        EXPECT_EQ(duration.tv_nsec, c.nanoseconds) << c.seconds;
    }
}

namespace
{
// The callback is a plain function with no user data, so it finds its list through this pointer,
// which must be set while the callback is registered.
std::vector<std::string>* g_MainOnlyMessages = nullptr;
void RecordMainOnly(const char* message, const char*, int) { g_MainOnlyMessages->push_back(message); }
unsigned LogFromThread(void*)
{
    ErrorString("from worker");
    return 0;
}
} // namespace

TEST(Thread, LogCallbackForTheMainThreadIgnoresOtherThreads)
{
    std::vector<std::string> messages;
    g_MainOnlyMessages = &messages;
    LogCapture capture; // keeps the console quiet
    RegisterLogCallback(&RecordMainOnly, false);
    Thread thread;
    thread.Start(&LogFromThread, nullptr);
    thread.Join(false);
    ErrorString("from main");
    // Unregistered before the pointer is cleared and the list goes away, since a later message
    // would otherwise write through it.
    RegisterLogCallback(nullptr, false);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "from main");
    g_MainOnlyMessages = nullptr;
}
