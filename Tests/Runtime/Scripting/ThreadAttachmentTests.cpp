#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingThreadAttachment.h"
#include "Tests/TestSupport/LogCapture.h"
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
