/*
 * Checks when delayed calls run, in which order, and when the cleanup of their user data is
 * called. Callbacks and cleanups write the name they got as user data into the shared event log,
 * so a comparison shows both the calls and the release of their data. RunPass clears the log and
 * runs one pass at the current time; RunFrame plays a whole frame and appends step markers, which
 * StepsAndCalls filters. The action and the time lists at file level are shared state that the
 * fixture constructor resets before each test.
 */
#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "Tests/Runtime/GameCode/GameCodeTestEnvironment.h"

namespace
{
using Strings = std::vector<std::string>;

// User data of the recording callbacks: the name they record under.
const char* const kA = "A";
const char* const kB = "B";
const char* const kC = "C";

// User data is a plain void pointer, so the const is cast away. The names are string literals: a
// callback may read them but must not write to them.
void* Name(const char* name)
{
    return const_cast<char*>(name);
}

// Null user data is shown as "-", so a cleanup wrongly run for a call without data would appear as
// "cleanup -" in the log.
const char* NameOf(void* userData)
{
    return userData != nullptr ? static_cast<const char*>(userData) : "-";
}

void RecordCall(Object*, void* userData)
{
    RecordEvent(std::string("call ") + NameOf(userData));
}

// Differs from RecordCall in its address as well as in its text, which lets the cancel tests
// select calls by callback.
void RecordOtherCall(Object*, void* userData)
{
    RecordEvent(std::string("other ") + NameOf(userData));
}

void RecordCleanup(void* userData)
{
    RecordEvent(std::string("cleanup ") + NameOf(userData));
}

// What a callback may do, run from the callback with the object it got.
std::function<void(Object*)> gCallbackAction;

// Records before acting, so whatever the action causes, such as the cleanup of a cancelled call,
// appears after the call itself in the log.
void RunAction(Object* object, void* userData)
{
    RecordCall(object, userData);
    if (gCallbackAction)
        gCallbackAction(object);
}

// Filled in step with gCallInsideFixedStep: the same index in both lists describes the same call.
std::vector<double> gCallTimes;
std::vector<bool> gCallInsideFixedStep;

void RecordTime(Object*, void*)
{
    gCallTimes.push_back(GetTimeManager().GetCurTime());
    gCallInsideFixedStep.push_back(GetTimeManager().IsUsingFixedTimeStep());
}

class DelayedCallTest : public ::testing::Test, public GameCodeFixture
{
protected:
    // The fixture base is constructed before these members, so the managers and the object list
    // exist when the two game objects are made. Both stay inactive; calls run for them all the
    // same.
    DelayedCallTest() : object(MakeGameObject(false)), other(MakeGameObject(false))
    {
        gCallbackAction = nullptr;
        gCallTimes.clear();
        gCallInsideFixedStep.clear();
    }
    // An action may capture the test object, so it must not outlive it.
    ~DelayedCallTest() override { gCallbackAction = nullptr; }

    // Binds the call to `object` and adds the recording cleanup. Tests that need another object,
    // no cleanup or other user data use CallDelayed directly.
    void Schedule(const char* name, int mode, float delay = 0.0f, float repeatRate = 0.0f,
                  CallObjectFunction call = &RecordCall)
    {
        CallDelayed(call, &object, delay, Name(name), repeatRate, &RecordCleanup, mode);
    }

    // Does not move the clock, so only calls that are already due can run here.
    void RunPass(int pass)
    {
        Events().clear();
        calls().Update(pass);
    }

    // The events from the first "step N" marker on that are calls or the
    // listed steps.
    static Strings StepsAndCalls(const Strings& steps)
    {
        // Events that are not step markers are kept, wherever they stand in the log. A marker is
        // kept only if its whole text is listed: "step 2" would not let "step 21" through, and an
        // empty list drops the markers altogether.
        Strings selected;
        for (const std::string& event : Events())
        {
            const bool isStep = event.compare(0, 5, "step ") == 0;
            if (!isStep || std::find(steps.begin(), steps.end(), event) != steps.end())
                selected.push_back(event);
        }
        return selected;
    }

    GameObject& object;
    GameObject& other;
};

// ---- Passes ---------------------------------------------------------------------------------
TEST_F(DelayedCallTest, ACallRunsOnlyInThePassesItsMaskNames)
{
    const int masks[] = {1, 2, 4, 16, 32, 3, 7};
    const int passes[] = {kRunFixedFrameRate, kRunDynamicFrameRate, kRunStartupFrame, kAfterLoadingCompleted,
                          kEndOfFrame};
    for (int mask : masks)
    {
        for (int pass : passes)
        {
            Schedule(kA, mask);
            RunPass(pass);
            // One common bit is enough. A mask of 3 runs in the pass with value 1 and in the pass
            // with value 2, but not in the pass with value 4.
            const bool expected = (mask & pass) != 0;
            EXPECT_EQ(Events() == Strings({"call A", "cleanup A"}), expected) << "mask " << mask << " pass " << pass;
            // Drops a call whose pass did not come, which would otherwise run in a later round of
            // the loops. The cleanup this records is wiped by the next RunPass.
            calls().ClearAll();
        }
    }
}

TEST_F(DelayedCallTest, ACallMadeDuringAPassWaitsForTheNextPass)
{
    gCallbackAction = [this](Object*) {
        gCallbackAction = nullptr;
        Schedule(kB, kRunDynamicFrameRate);
    };
    // Made without a cleanup, so the first pass logs only the call. B is due at once, yet it must
    // not join the pass that is still running.
    CallDelayed(&RunAction, &object, 0.0f, Name(kA), 0.0f, nullptr, kRunDynamicFrameRate);
    RunPass(kRunDynamicFrameRate);
    EXPECT_EQ(Events(), Strings({"call A"}));
    RunPass(kRunDynamicFrameRate);
    EXPECT_EQ(Events(), Strings({"call B", "cleanup B"}));
}

TEST_F(DelayedCallTest, CallsDueAtTheSameTimeRunInTheOrderMade)
{
    Schedule(kC, kRunDynamicFrameRate, 0.0f);
    // A negative delay gains no lead: A counts as due now, just like C, and so stays behind it.
    Schedule(kA, kRunDynamicFrameRate, -1.0f);
    Schedule(kB, kRunDynamicFrameRate, 0.0f);
    RunPass(kRunDynamicFrameRate);
    EXPECT_EQ(Events(), Strings({"call C", "cleanup C", "call A", "cleanup A", "call B", "cleanup B"}));
}

// ---- Due times ----------------------------------------------------------------------------------
TEST_F(DelayedCallTest, DelayedCallRunsInTheFirstAllowedPassAtOrAfterItsDueTime)
{
    // Starts well past zero, so that a due time counted from zero instead of from the moment of
    // the call would show up as a call made far too early.
    while (time().GetCurTime() < 10.0)
        RunFrame(0.25);
    const double madeAt = time().GetCurTime();
    CallDelayed(&RecordTime, &object, 0.5f, nullptr, 0.0f, nullptr, kRunDynamicFrameRate);
    double previousFrameTime = madeAt;
    while (gCallTimes.empty())
    {
        // Read before the frame runs, so after the loop it holds the time of the last frame in
        // which the call had not run yet.
        previousFrameTime = time().GetCurTime();
        // Frame times that never land on the due time itself.
        RunFrame(0.07);
    }
    ASSERT_EQ(gCallTimes.size(), 1u);
    // Together with the next check this pins the call to the first possible frame. Made at 10.02,
    // it is due at 10.52: the frame at 10.51 is too early and the one at 10.58 runs it. The small
    // tolerance allows for rounding.
    EXPECT_GE(gCallTimes[0], madeAt + 0.5 - 1e-5);
    EXPECT_LT(previousFrameTime, madeAt + 0.5);
    EXPECT_FALSE(gCallInsideFixedStep[0]);
}

TEST_F(DelayedCallTest, FixedPassComparesWithTheFixedTime)
{
    RunFrame();
    RunFrame();
    const double madeAt = time().GetCurTime();
    CallDelayed(&RecordTime, &object, 0.05f, nullptr, 0.0f, nullptr, kRunFixedFrameRate);
    // One long frame holds several fixed steps. The call must run in the step that reaches its due
    // time, not in the first step and not at the end of the frame.
    RunFrame(0.3);
    ASSERT_EQ(gCallTimes.size(), 1u);
    EXPECT_TRUE(gCallInsideFixedStep[0]);
    EXPECT_GE(gCallTimes[0], madeAt + 0.05 - 1e-5);
    // A step further on would mean that the call was missed once, since fixed time advances by one
    // fixed delta per step.
    EXPECT_LT(gCallTimes[0], madeAt + 0.05 + time().GetFixedDeltaTime());
    EXPECT_LT(gCallTimes[0], time().GetCurTime());
}

TEST_F(DelayedCallTest, CallWhoseDelayDoesNotCompareNeverRunsNorBlocksOthers)
{
    // A due time built from NaN compares false with everything, so the call never becomes due. It
    // must not upset the ordering of B and C either.
    Schedule(kA, kRunDynamicFrameRate, std::numeric_limits<float>::quiet_NaN());
    Schedule(kB, kRunDynamicFrameRate, 0.0f);
    Schedule(kC, kRunDynamicFrameRate, 1.0f);
    // Frame times 0, 0.02, 0.27, 0.52, 0.77 and 1.02.
    for (int frame = 0; frame < 6; ++frame)
        RunFrame(0.25);
    // C is due 1 second after time 0, so the frame at 0.77 leaves it alone and the one at 1.02
    // runs it.
    EXPECT_EQ(StepsAndCalls({}), Strings({"call B", "cleanup B", "call C", "cleanup C"}));
    Events().clear();
    // A was still queued all along; cancelling it is what finally releases its user data.
    calls().CancelAllCallDelayed(&object);
    EXPECT_EQ(Events(), Strings({"cleanup A"}));
}

// ---- Repeating calls -------------------------------------------------------------------------------
TEST_F(DelayedCallTest, RepeatingCallRunsAtMostOncePerPassAndWithBitEightOncePerFrame)
{
    // A's next due time rounds to its current one, so the copy lands behind B.
    Schedule(kA, kRunDynamicFrameRate, 0.0f, 1e-9f);
    // The wait bit holds the repeat back until the next frame. Both dynamic passes of a frame,
    // after steps 21 and 26, run A, but only the first one runs B.
    Schedule(kB, kRunDynamicFrameRate | kWaitForNextFrame, 0.0f, 0.0001f);
    RunFrame();
    RunFrame();
    EXPECT_EQ(StepsAndCalls({"step 21", "step 26"}),
              Strings({"step 21", "call A", "call B", "step 26", "call A", "step 21", "call A", "call B", "step 26",
                       "call A"}));

    Events().clear();
    // Both calls share the callback, so one cancel removes them. Their cleanups run only now,
    // because a repeating call keeps its user data for the next round.
    calls().CancelCallDelayed2(&object, &RecordCall, nullptr);
    EXPECT_EQ(Events(), Strings({"cleanup A", "cleanup B"}));
}

TEST_F(DelayedCallTest, RepeatingCallCanCancelItselfFromItsCallback)
{
    // Cancels the very call that is running. Its cleanup must happen exactly once, and no repeat
    // may stay queued.
    gCallbackAction = [this](Object* target) { calls().CancelAllCallDelayed(target); };
    CallDelayed(&RunAction, &object, 0.0f, Name(kA), 0.1f, &RecordCleanup, kRunDynamicFrameRate);
    RunPass(kRunDynamicFrameRate);
    EXPECT_EQ(Events(), Strings({"call A", "cleanup A"}));
    Events().clear();
    // Long enough for a repeat at a rate of 0.1 to be due if one had survived.
    RunFrame(1.0);
    EXPECT_EQ(StepsAndCalls({}), Strings());
}

// ---- Cancelling ---------------------------------------------------------------------------------
TEST_F(DelayedCallTest, CancellingTheNextCallFromACallbackIsSafe)
{
    // B is next in line while A's callback runs, so a stored position in the queue would go stale
    // here. B's cleanup comes first because it happens inside the callback, whereas A's follows
    // after it.
    gCallbackAction = [this](Object*) { calls().CancelAllCallDelayed(&other); };
    CallDelayed(&RunAction, &object, 0.0f, Name(kA), 0.0f, &RecordCleanup, kRunDynamicFrameRate);
    CallDelayed(&RecordCall, &other, 0.0f, Name(kB), 0.0f, &RecordCleanup, kRunDynamicFrameRate);
    Schedule(kC, kRunDynamicFrameRate);
    RunPass(kRunDynamicFrameRate);
    EXPECT_EQ(Events(), Strings({"call A", "cleanup B", "cleanup A", "call C", "cleanup C"}));
}

TEST_F(DelayedCallTest, CancelOperationsRemoveOnlyTheMatchingCalls)
{
    struct Case
    {
        const char* name;
        std::function<void(DelayedCallManager&, GameObject&)> cancel;
        // The expected cleanups in queue order: C comes last because of its delay of 2.
        Strings cleanups;
    };
    const Case cases[] = {
        {"all of the object", [](DelayedCallManager& m, GameObject& o) { m.CancelAllCallDelayed(&o); },
         {"cleanup A", "cleanup B", "cleanup C"}},
        {"either callback", [](DelayedCallManager& m, GameObject& o) { m.CancelCallDelayed2(&o, &RecordOtherCall, &RecordCall); },
         {"cleanup A", "cleanup B", "cleanup C"}},
        {"one callback", [](DelayedCallManager& m, GameObject& o) { m.CancelCallDelayed2(&o, &RecordOtherCall, nullptr); },
         {"cleanup B"}},
        {"callback, any data", [](DelayedCallManager& m, GameObject& o) { m.CancelCallDelayedMatching(&o, &RecordCall, nullptr, nullptr); },
         {"cleanup A", "cleanup C"}},
        {"callback and data",
         [](DelayedCallManager& m, GameObject& o) {
             // Compares addresses, not text. This works because scheduling and cancelling pass the
             // same kC pointer.
             m.CancelCallDelayedMatching(
                 &o, &RecordCall, [](void* data, void* wanted) { return data == wanted; }, Name(kC));
         },
         {"cleanup C"}},
    };
    for (const Case& c : cases)
    {
        Schedule(kA, kRunDynamicFrameRate);
        Schedule(kB, kRunDynamicFrameRate, 0.0f, 0.0f, &RecordOtherCall);
        Schedule(kC, kRunDynamicFrameRate, 2.0f);
        // Uses the same callback as A and C, so it would vanish too if a cancel looked at the
        // callback without looking at the object.
        CallDelayed(&RecordCall, &other, 0.0f, Name("other object"), 0.0f, &RecordCleanup, kRunDynamicFrameRate);
        Events().clear();
        c.cancel(calls(), object);
        EXPECT_EQ(Events(), c.cleanups) << c.name;
        Events().clear();
        calls().CancelAllCallDelayed(&other);
        EXPECT_EQ(Events(), Strings({"cleanup other object"})) << c.name;
        // Removes whatever the cancel left behind, so that each row starts with an empty queue.
        calls().ClearAll();
    }
}

TEST_F(DelayedCallTest, ClearAllAndDestructionRunEveryCleanup)
{
    Schedule(kA, kRunDynamicFrameRate);
    Schedule(kB, kEndOfFrame, 5.0f, 1.0f);
    // Has a cleanup function but no user data, so there is nothing to release and no "cleanup -"
    // is expected below.
    CallDelayed(&RecordCall, &object, 0.0f, nullptr, 0.0f, &RecordCleanup, kRunDynamicFrameRate);
    Events().clear();
    calls().ClearAll();
    EXPECT_EQ(Events(), Strings({"cleanup A", "cleanup B"}));
    RunPass(kRunDynamicFrameRate);
    EXPECT_TRUE(Events().empty());

    DelayedCallManager* second = static_cast<DelayedCallManager*>(
        CreateObjectFromClassID(DelayedCallManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    // Scheduling goes through the current manager, so this makes the next call land in the second
    // one.
    SetManagerPtrInContext(kDelayedCallManager, second);
    Schedule(kC, kEndOfFrame);
    Events().clear();
    DestroyEngineObject(second);
    EXPECT_EQ(Events(), Strings({"cleanup C"}));
    // A destroyed manager must also leave its slot in the context, or later lookups would return a
    // dead pointer.
    EXPECT_EQ(GetDelayedCallManagerPtr(), nullptr);
    // Makes the fixture's own manager current again after the slot was emptied.
    SetManagerPtrInContext(kDelayedCallManager, &calls());
}

TEST_F(DelayedCallTest, CallOfADestroyedObjectIsDroppedWithItsCleanup)
{
    GameObject* doomed = static_cast<GameObject*>(CreateObjectFromClassID(GameObject::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    CallDelayed(&RecordCall, doomed, 0.0f, Name(kA), 0.0f, &RecordCleanup, kRunDynamicFrameRate);
    CallDelayed(&RecordCall, doomed, 0.0f, nullptr, 0.0f, &RecordCleanup, kRunDynamicFrameRate);
    Schedule(kB, kRunDynamicFrameRate);
    // The calls stay queued at this point: RunPass clears the log before it starts, so the
    // "cleanup A" expected below comes from the pass that finds the object gone. The second call
    // has no user data and leaves no trace.
    DestroyEngineObject(doomed);
    RunPass(kRunDynamicFrameRate);
    EXPECT_EQ(Events(), Strings({"cleanup A", "call B", "cleanup B"}));
}

TEST_F(DelayedCallTest, WithoutAManagerTheCallIsGivenBackAtOnce)
{
    SetManagerPtrInContext(kDelayedCallManager, nullptr);
    Events().clear();
    // With no manager to keep the call, its cleanup runs before this returns, so the caller's data
    // is not leaked.
    Schedule(kA, kRunDynamicFrameRate);
    SetManagerPtrInContext(kDelayedCallManager, &calls());
    EXPECT_EQ(Events(), Strings({"cleanup A"}));
    RunPass(kRunDynamicFrameRate);
    EXPECT_TRUE(Events().empty());
}

// ---- Delayed destruction -------------------------------------------------------------------------
std::vector<Object*> gDestroyed;

// Only notes the pointer and destroys nothing, so the fixture can still destroy the objects
// itself.
void RecordDestroy(Object* object)
{
    gDestroyed.push_back(object);
}

TEST_F(DelayedCallTest, DelayedDestructionRunsInAFixedOrFramePassThroughTheRegisteredDestroy)
{
    gDestroyed.clear();
    SetDelayedDestroyFunction(&RecordDestroy);
    DestroyObjectDelayed(&object, 0.0f);
    // Neither of these two passes may destroy, even though the delay of 0 has already run out.
    RunPass(kRunStartupFrame);
    RunPass(kEndOfFrame);
    EXPECT_TRUE(gDestroyed.empty());
    RunPass(kRunFixedFrameRate);
    EXPECT_EQ(gDestroyed, std::vector<Object*>({&object}));

    // Frame times 0, 0.02, 0.27, 0.52 and 0.77, then 1.02.
    DestroyObjectDelayed(&other, 1.0f);
    for (int frame = 0; frame < 5; ++frame)
        RunFrame(0.25);
    // At 0.77 the second object is not due yet, so the list still holds just the first.
    EXPECT_EQ(gDestroyed.size(), 1u);
    RunFrame(0.25);
    EXPECT_EQ(gDestroyed, std::vector<Object*>({&object, &other}));

    // Without a registered function the request comes to nothing, and the count stays at 2.
    SetDelayedDestroyFunction(nullptr);
    DestroyObjectDelayed(&object, 0.0f);
    RunPass(kRunDynamicFrameRate);
    EXPECT_EQ(gDestroyed.size(), 2u);
}

// ---- Within the frame --------------------------------------------------------------------------------
TEST_F(DelayedCallTest, NextFrameCallMadeInUpdateResumesInTheFramePassOfTheNextFrame)
{
    RecordingBehaviour& behaviour = MakeBehaviour(MakeGameObject(true), "b");
    behaviour.onUpdate = [&] {
        behaviour.onUpdate = nullptr;
        // Without the wait bit the call would run right after step 21 of this frame. With it, the
        // call sits out both dynamic passes and runs after step 21 of the next one.
        Schedule(kA, kRunDynamicFrameRate | kWaitForNextFrame);
    };
    RunFrame();
    RunFrame();
    EXPECT_EQ(StepsAndCalls({"step 20", "step 21", "step 26"}),
              Strings({"b.FixedUpdate", "step 20", "b.Update", "step 21", "b.LateUpdate", "step 26",
                       "b.FixedUpdate", "step 20", "b.Update", "step 21", "call A", "cleanup A", "b.LateUpdate",
                       "step 26"}));
}

TEST_F(DelayedCallTest, EndOfFrameCallMadeInLateUpdateRunsAtTheEndOfTheSameFrame)
{
    RecordingBehaviour& behaviour = MakeBehaviour(MakeGameObject(true), "b");
    behaviour.onLateUpdate = [&] {
        behaviour.onLateUpdate = nullptr;
        // The end pass comes after the late update, so a call made there still catches it in the
        // same frame.
        Schedule(kA, kEndOfFrame);
    };
    RunFrame();
    EXPECT_EQ(StepsAndCalls({"step 25", "step 26", "step 35.2"}),
              Strings({"b.FixedUpdate", "b.Update", "step 25", "b.LateUpdate", "step 26", "step 35.2", "call A",
                       "cleanup A"}));
}

TEST_F(DelayedCallTest, BehaviourEnabledInUpdateStartsInTheFramePassOfTheSameFrame)
{
    GameObject& gameObject = MakeGameObject(true);
    RecordingBehaviour& enabler = MakeBehaviour(gameObject, "enabler");
    RecordingBehaviour& late = MakeBehaviour(gameObject, "late");
    late.SetEnabled(false);
    // Set after the behaviour joined and left once, so that first join scheduled no start.
    late.schedulesStart = true;
    enabler.onUpdate = [&] {
        enabler.onUpdate = nullptr;
        // Joining schedules the start, which the dynamic pass after step 21 picks up. The late
        // list has not run yet and includes the behaviour in this frame, but its first Update
        // comes a frame later, after its start.
        late.SetEnabled(true);
    };
    RunFrame();
    RunFrame();
    EXPECT_EQ(StepsAndCalls({"step 20", "step 21", "step 25"}),
              Strings({"enabler.FixedUpdate", "step 20", "enabler.Update", "step 21", "late.Start", "step 25",
                       "enabler.LateUpdate", "late.LateUpdate", "enabler.FixedUpdate", "late.FixedUpdate",
                       "step 20", "enabler.Update", "late.Update", "step 21", "step 25", "enabler.LateUpdate",
                       "late.LateUpdate"}));
}

TEST_F(DelayedCallTest, StartScheduledBeforeTheFirstFrameRunsInTheStartupPass)
{
    // Made on an inactive object because attaching to an active one would join the lists before
    // schedulesStart is set. Activating it later joins and schedules the start, which the startup
    // pass runs ahead of the first fixed update.
    RecordingBehaviour& behaviour = MakeBehaviour(MakeGameObject(false), "b");
    behaviour.schedulesStart = true;
    Activate(behaviour.GetGameObject());
    RunFrame();
    EXPECT_EQ(StepsAndCalls({"step 12", "step 20"}), Strings({"step 12", "b.Start", "b.FixedUpdate", "step 20", "b.Update", "b.LateUpdate"}));
}
}
