// Coroutines on a script component: the pass each yielded value resumes in,
// waiting on other coroutines and on background operations, stopping, and
// long chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "ScriptComponentFixture.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// System.GC.WaitForPendingFinalizers: returns once the finaliser thread has
// run every queued finaliser.
void WaitForPendingFinalizers()
{
    static MonoMethod* const wait = mono_class_get_method_from_name(
        mono_class_from_name(mono_get_corlib(), "System", "GC"), "WaitForPendingFinalizers", 0);
    MonoObject* thrown = nullptr;
    mono_runtime_invoke(wait, nullptr, nullptr, &thrown);
    EXPECT_EQ(thrown, nullptr);
}

class CoroutineTest : public ScriptComponentTest
{
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        m_Behaviour = &AddBehaviour("CoroutineHost");
        Journal();
    }

    MonoBehaviour& Behaviour() { return *m_Behaviour; }
    static MonoObject* Seconds(float seconds) { return Call("Seconds", {&seconds}); }

    Coroutine* Start(MonoObject* enumerator) { return StartCoroutine(*m_Behaviour, enumerator, nullptr); }
    Coroutine* YieldOnce(MonoObject* value, const char* tag)
    {
        return Start(Call("YieldOnce", {value, Text(tag)}));
    }
    // A managed handle kept alive for the test.
    MonoObject* Handle(Coroutine* coroutine)
    {
        MonoObject* handle = CreateManagedCoroutine(coroutine);
        m_Pins.push_back(mono_gchandle_new(handle, false));
        return handle;
    }

    void TearDown() override
    {
        for (uint32_t pin : m_Pins)
            mono_gchandle_free(pin);
        m_Pins.clear();
        ScriptComponentTest::TearDown();
    }

private:
    MonoBehaviour* m_Behaviour = nullptr;
    std::vector<uint32_t> m_Pins;
};

}

TEST_F(CoroutineTest, NullAndBoxedZeroResumeInTheNextFramesPass)
{
    ASSERT_NE(YieldOnce(nullptr, "null"), nullptr);
    ASSERT_NE(YieldOnce(Call("BoxedZero"), "zero"), nullptr);
    EXPECT_EQ(Journal(), "null:start zero:start");
    RunPass(kRunDynamicFrameRate);
    EXPECT_EQ(Journal(), "");
    AdvanceClock();
    RunPass(kRunFixedFrameRate);
    RunPass(kEndOfFrame);
    EXPECT_EQ(Journal(), "");
    RunPass(kRunDynamicFrameRate);
    EXPECT_EQ(Journal(), "null:end zero:end");
}

TEST_F(CoroutineTest, FixedStepAndEndOfFrameResumeInTheirPasses)
{
    YieldOnce(Call("FixedStep"), "fixed");
    YieldOnce(Call("EndOfFrame"), "end");
    Journal();
    RunPass(kRunDynamicFrameRate);
    EXPECT_EQ(Journal(), "");
    RunPass(kRunFixedFrameRate);
    EXPECT_EQ(Journal(), "fixed:end");
    RunPass(kEndOfFrame);
    EXPECT_EQ(Journal(), "end:end");
}

TEST_F(CoroutineTest, WaitForSecondsWaitsForTheClock)
{
    YieldOnce(Seconds(0.1f), "wait");
    Journal();
    RunFrames(4);
    EXPECT_EQ(Journal(), "");
    RunFrames(2);
    EXPECT_EQ(Journal(), "wait:end");
}

TEST_F(CoroutineTest, ACoroutineThatEndsInsideStartCoroutineGivesNull)
{
    EXPECT_EQ(Start(Call("Nothing", {Text("quick")})), nullptr);
    EXPECT_EQ(Journal(), "quick:ran");
    EXPECT_EQ(CreateManagedCoroutine(nullptr), nullptr);
}

TEST_F(CoroutineTest, WaitingOnAFinishedCoroutineContinuesInTheSameStep)
{
    MonoObject* awaited = Handle(YieldOnce(nullptr, "first"));
    RunFrame();
    EXPECT_EQ(Journal(), "first:start first:end");
    EXPECT_EQ(YieldOnce(awaited, "waiter"), nullptr);
    EXPECT_EQ(Journal(), "waiter:start waiter:end");
}

TEST_F(CoroutineTest, TheWaiterResumesRightAfterTheAwaitedOnesLastStepAndASecondWaiterStops)
{
    MonoObject* awaited = Handle(YieldOnce(nullptr, "awaited"));
    EXPECT_NE(YieldOnce(awaited, "waiter"), nullptr);
    LogCapture log;
    YieldOnce(awaited, "second");
    EXPECT_EQ(log.Count("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine can "
                        "wait for another coroutine!"),
              1);
    Journal();
    RunFrames(3);
    EXPECT_EQ(Journal(), "awaited:end waiter:end");
}

TEST_F(CoroutineTest, AnOperationYieldedTwiceIsRefusedForTheSecondWhichResumesNextFrame)
{
    GetUserAuthorizationManager().Reset();
    MonoObject* operation = Call("Authorization", {[] {
                                     static int mode = 4;
                                     return static_cast<void*>(&mode);
                                 }()});
    ASSERT_NE(operation, nullptr);
    const uint32_t pin = mono_gchandle_new(operation, false);
    EXPECT_NE(YieldOnce(operation, "first"), nullptr);
    LogCapture log;
    YieldOnce(operation, "second");
    EXPECT_EQ(log.Count("This asynchronous operation is already being yielded from another coroutine. An asynchronous "
                        "operation can only be yielded once."),
              1);
    Journal();
    RunFrame();
    EXPECT_EQ(Journal(), "second:end");
    StopAllCoroutines(Behaviour());
    GetUserAuthorizationManager().Reset();
    mono_gchandle_free(pin);
}

TEST_F(CoroutineTest, DeactivationStopsCoroutinesAndDisablingDoesNot)
{
    Start(Call("Ticks", {Text("t")}));
    EXPECT_EQ(Journal(), "t:tick");
    Behaviour().SetEnabled(false);
    RunFrame();
    EXPECT_EQ(Journal(), "t:tick");
    Behaviour().SetEnabled(true);
    GameObjectOf(Behaviour()).Deactivate(Component::kNormalDeactivate);
    Journal();
    RunFrames(2);
    EXPECT_EQ(Journal(), "");
    // Activating again does not restart them.
    GameObjectOf(Behaviour()).Activate();
    RunFrames(2);
    EXPECT_EQ(Journal(), "");
}

TEST_F(CoroutineTest, LongChainsOfWaitersAndOfFinishedCoroutinesNeedNoStack)
{
    const int kChain = 100000;
    MonoObject* last = Handle(YieldOnce(nullptr, "last"));
    MonoObject* previous = last;
    for (int i = 0; i < kChain; ++i)
        previous = Handle(Start(Call("YieldOnce", {previous, Text("")})));
    Journal();
    RunFrame();
    const std::string journal = Journal();
    EXPECT_EQ(journal.substr(0, 9), "last:end ");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), ':'), kChain + 1);

    // One coroutine waiting on a finished one, again and again, in one step.
    int count = kChain;
    Coroutine* repeated = Start(Call("YieldRepeatedly", {last, &count, Text("repeated")}));
    EXPECT_EQ(repeated, nullptr);
    EXPECT_EQ(Journal(), "repeated:end");
}

// The finaliser hands the record back; the main thread frees it later.
TEST_F(CoroutineTest, AFinalizedHandleReleasesItsRecordOnTheMainThread)
{
    Coroutine* running = YieldOnce(nullptr, "kept");
    ASSERT_NE(running, nullptr);
    // Seen through a handle that lets go only once the finaliser has run.
    const uint32_t watch = mono_gchandle_new_weakref(CreateManagedCoroutine(running), true);
    EXPECT_TRUE(running->referencedByScript);
    RunFrame();
    EXPECT_EQ(Journal(), "kept:start kept:end");
    // Finished, the record waits for its handle's finaliser, which runs on
    // the runtime's finaliser thread and only queues it. Each collection
    // starts with that thread idle: one that stops the world while the
    // thread is busy (with the finalisers of earlier tests, say) can wait
    // for ever under the thread sanitizer, which holds back the stop signal
    // of a thread waiting for a lock.
    for (int attempt = 0; attempt < 400 && mono_gchandle_get_target(watch) != nullptr; ++attempt)
    {
        WaitForPendingFinalizers();
        mono_gc_collect(mono_gc_max_generation());
        WaitForPendingFinalizers();
    }
    EXPECT_EQ(mono_gchandle_get_target(watch), nullptr);
    mono_gchandle_free(watch);
    EXPECT_GE(ProcessReleasedCoroutines(), 1);
    EXPECT_EQ(Start(Call("Nothing", {Text("after")})), nullptr);
    EXPECT_EQ(Journal(), "after:ran");
}

// A handle alive when the runtime stops is never finalized: the runtime's
// shutdown frees the finished record it holds (the sanitized suite's leak
// check at exit is what sees a record left behind).
TEST_F(CoroutineTest, AHandleAliveAtShutdownHoldsAFinishedRecord)
{
    Coroutine* running = YieldOnce(nullptr, "outlives");
    ASSERT_NE(running, nullptr);
    // Kept past the runtime's end on purpose.
    mono_gchandle_new(CreateManagedCoroutine(running), false);
    RunFrame();
    EXPECT_EQ(Journal(), "outlives:start outlives:end");
    EXPECT_TRUE(running->done);
    EXPECT_TRUE(running->referencedByScript);
    EXPECT_EQ(running->refCount, 0);
}
