#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingThreadAttachment.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedHeapCensus.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

int gAttaches = 0;
int gDetaches = 0;
int gRuntimeThread = 0;
void* CountAttach(void*)
{
    ++gAttaches;
    return &gRuntimeThread;
}
void CountDetach(void* thread)
{
    EXPECT_EQ(thread, &gRuntimeThread);
    ++gDetaches;
}

struct CountingTable : AttachedThreadTable
{
    CountingTable() : AttachedThreadTable({&CountAttach, &CountDetach}) { gAttaches = gDetaches = 0; }
};

// The runtime's thread records alive after a full collection, those waiting
// for their finaliser included.
uint64_t LiveRuntimeThreadRecords()
{
    const ManagedHeapCensus census = TakeManagedHeapCensus();
    for (const ManagedClassCount& count : census.classes)
        if (count.name == "System.Threading.InternalThread")
            return count.objects;
    return 0;
}

// Distinct thread IDs without starting threads: the table only compares them.
std::vector<Thread::ThreadID> ThreadIDs(int count)
{
    std::vector<Thread::ThreadID> ids;
    for (int i = 1; i <= count; ++i)
        ids.push_back(static_cast<Thread::ThreadID>(1000 + i));
    return ids;
}
}

TEST(ScriptingThreadAttachment, RepeatedPairsAttachOnce)
{
    CountingTable table;
    const Thread::ThreadID self = ThreadIDs(1)[0];
    EXPECT_NE(table.Attach(nullptr, self), 0u);
    EXPECT_NE(table.Attach(nullptr, self), 0u);
    EXPECT_EQ(gAttaches, 1);
    EXPECT_EQ(table.Detach(self), 1);
    EXPECT_EQ(gDetaches, 0);
    EXPECT_EQ(table.Detach(self), 1);
    EXPECT_EQ(gDetaches, 1);
    EXPECT_EQ(table.Detach(self), 0);
    EXPECT_EQ(table.AttachedCount(), 0);
}

TEST(ScriptingThreadAttachment, AFifthThreadGetsNothingAndANeverAttachedOneDetachesNothing)
{
    CountingTable table;
    const std::vector<Thread::ThreadID> ids = ThreadIDs(5);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(table.Attach(nullptr, ids[i]), 0u);
    EXPECT_EQ(table.Attach(nullptr, ids[4]), 0u);
    EXPECT_EQ(gAttaches, 4);
    EXPECT_EQ(table.Detach(ids[4]), 0);
    EXPECT_EQ(gDetaches, 0);
    EXPECT_EQ(table.AttachedCount(), 4);
}

// An entry behind a free one is still the caller's: no second attach.
TEST(ScriptingThreadAttachment, TheCallersEntryBehindAFreeOneIsFound)
{
    CountingTable table;
    const std::vector<Thread::ThreadID> ids = ThreadIDs(2);
    table.Attach(nullptr, ids[0]);
    table.Attach(nullptr, ids[1]);
    table.Detach(ids[0]);
    table.Attach(nullptr, ids[1]);
    EXPECT_EQ(gAttaches, 2);
    EXPECT_EQ(table.AttachedCount(), 1);
    EXPECT_EQ(table.Detach(ids[1]), 1);
    EXPECT_EQ(table.Detach(ids[1]), 1);
    EXPECT_EQ(gDetaches, 2);
}

TEST(ScriptingThreadAttachment, AnAttachedThreadRunsManagedCodeAndTheMainThreadAttachesNothing)
{
    void* domain = mono_domain_get();
    uintptr_t mainToken = 1;
    EXPECT_TRUE(AttachCurrentThreadToScripting(domain, mainToken));
    EXPECT_EQ(mainToken, 0u) << "the main thread attaches nothing";

    bool ran = false;
    std::thread worker([&] {
        ScopedScriptingThreadAttachment attachment(domain);
        ASSERT_TRUE(attachment.CanRunManagedCode());
        ScopedScriptingThreadAttachment nested(domain);
        ScriptingInvocation invocation("OvanaTests", "Calls", "StaticTrue");
        MonoObject* result = invocation.Invoke();
        ran = result != nullptr && *static_cast<bool*>(mono_object_unbox(result));
    });
    worker.join();
    EXPECT_TRUE(ran);
}

// A thread that calls into scripts many times (as the audio kit's mixer does
// for each block) stays attached: one thread record for all its calls, not a
// new one per call that lives until the next full collection and its
// finaliser. It is given back when the thread ends.
TEST(ScriptingThreadAttachment, AKeptThreadMakesOneRuntimeThreadRecordForAllItsCalls)
{
    const int kCalls = 200;
    GetTestMonoManager(); // the test assembly loaded
    void* domain = mono_domain_get();
    const uint64_t before = LiveRuntimeThreadRecords();
    const int attachedBefore = CountAttachedScriptingThreads();
    std::atomic<bool> called{false};
    std::atomic<bool> finish{false};
    int ran = 0;
    std::thread kitThread([&] {
        for (int i = 0; i < kCalls; ++i)
        {
            if (!KeepCurrentThreadAttachedToScripting(domain))
                break;
            ScriptingInvocation invocation("OvanaTests", "Calls", "StaticTrue");
            MonoObject* result = invocation.Invoke();
            ran += result != nullptr && *static_cast<bool*>(mono_object_unbox(result)) ? 1 : 0;
        }
        called = true;
        while (!finish)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!called)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const uint64_t during = LiveRuntimeThreadRecords();
    finish = true;
    kitThread.join();
    EXPECT_EQ(ran, kCalls);
    EXPECT_LE(during, before + 1) << "a new thread record per call";
    // Ended, the thread gave its entry back.
    EXPECT_EQ(CountAttachedScriptingThreads(), attachedBefore);
}
