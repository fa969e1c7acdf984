// The animation classes as scripts see them, on the real managed runtime:
// state lookup and bounds, the one managed twin of a state, removed states,
// curves and their keys, the name hash, events made by scripts and events
// handed to handlers, a clip built by a script, every binding on receivers
// without a native half, and handlers that take clips away mid-update.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimationRuntimeFixture.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/TestSupport/FunctionClock.h"

namespace
{
using AnimationScriptTest = AnimationRuntimeTest;

// Runs one method of the managed class AnimationCases and returns its string as UTF-8. The managed
// parameters must stand in the same order as here: the objects first, then the text. A null text
// adds no argument at all, so the parameter count differs from a call with an empty string.
std::string Case(const char* method, std::vector<MonoObject*> objects = {}, const char* text = nullptr)
{
    ScriptingInvocation invocation("OvanaTests", "AnimationCases", method);
    EXPECT_NE(invocation.method, nullptr) << method;
    for (MonoObject* object : objects)
        invocation.arguments.AddObject(object);
    if (text != nullptr)
        invocation.arguments.AddString(text);
    // The cast holds only for managed methods that return a string, so every case must do so.
    return ScriptingStringToUTF8(reinterpret_cast<MonoString*>(invocation.Invoke()));
}

} // namespace

TEST_F(AnimationScriptTest, StateIndicesOutsideTheListRaise)
{
    Actor({}, {}, kWrapLoop);
    EXPECT_EQ(Case("StateIndexBounds", {GetManagedWrapper(animation)}),
              std::string("1; ") + kOutOfBounds + "; " + kOutOfBounds + "; ok");
}

TEST_F(AnimationScriptTest, LocalBoundsFromAScriptSwitchTheCullingType)
{
    Actor({}, {}, kWrapLoop);
    EXPECT_EQ(Case("LocalBounds", {GetManagedWrapper(animation)}),
              "0; BasedOnUserBounds 5 2; AlwaysAnimate 0; BasedOnRenderers True");
    // Read on the native side, so the script's value must have crossed over and not just been
    // remembered by the managed wrapper.
    EXPECT_EQ(animation->GetUserAABB().m_Center.y, 5.0f);
}

TEST_F(AnimationScriptTest, AnUnknownNameFromAScriptIsLoggedAndRaisesNothing)
{
    Actor({}, {}, kWrapLoop);
    // The capture has to exist before the script runs, or the messages it counts would be missed.
    LogCapture log;
    EXPECT_EQ(Case("UnknownName", {GetManagedWrapper(animation)}), "True False null");
    EXPECT_EQ(log.Count("The animation state Ghost could not be played because it couldn't be found!\nPlease attach an "
                        "animation clip with the name 'Ghost' or call this function only for existing animations."),
              4);
}

TEST_F(AnimationScriptTest, AStateHasOneManagedTwin)
{
    Actor({}, {}, kWrapLoop);
    // Events is the name of the state that Actor creates; GetState finds it by that name in a
    // later test.
    EXPECT_EQ(Case("StateTwins", {GetManagedWrapper(animation)}, "Events"), "same Events null");
}

TEST_F(AnimationScriptTest, ARemovedStateIsNullToScripts)
{
    Actor({}, {}, kWrapLoop);
    EXPECT_EQ(Case("RemovedState", {GetManagedWrapper(animation)}, "Events"),
              "null; NullReferenceException; NullReferenceException");
    // The native list must be empty as well: null on the managed side alone would not prove that
    // the state was removed.
    EXPECT_TRUE(animation->GetStates().empty());
}

TEST_F(AnimationScriptTest, CurvesHashesAndEventsMadeByScripts)
{
    // One row per managed method that needs neither a component nor an argument, with the exact
    // text it must return.
    struct Expected
    {
        const char* method;
        const char* line;
    };
    // SortedKeys wants numeric order: compared as text, 10 would come before 2.
    const Expected cases[] = {
        {"EnumerateNothing", "states 0"},
        {"EmptyCurveKeys", "length 0"},
        {"RemoveKeyBounds",
         "IndexOutOfRangeException; IndexOutOfRangeException; IndexOutOfRangeException; ok; 1"},
        {"SortedKeys", "0 1 2 10"},
        {"LinearCurve", "2: 0 0.5 0.5 0"},
        {"Hashes", "352441C2 0 00000000"},
        {"ScriptEvent", "NullReferenceException: (null)"},
    };
    for (const Expected& c : cases)
        EXPECT_EQ(Case(c.method), c.line) << c.method;
}

TEST_F(AnimationScriptTest, AClipMadeByAScriptSamplesWhereItsStateIs)
{
    Actor({}, {}, kWrapLoop);
    EXPECT_EQ(Case("ScriptClip", {GetManagedWrapper(animation)}), "0.5 1 2");
    // The position comes from the native Transform and not from the returned text, so the sample
    // must have written to the object itself.
    EXPECT_FLOAT_EQ(GetTransform(animation->GetGameObject())->GetLocalPosition().x, 0.5f);
}

TEST_F(AnimationScriptTest, EveryBindingRefusesAReceiverWithoutItsNativeHalf)
{
    // The number is part of the expected text, so a managed case that makes more or fewer calls
    // needs a new figure here.
    EXPECT_EQ(Case("HollowReceivers"), "53 calls");
}

TEST_F(AnimationScriptTest, AnEventHandedToAHandlerCannotBeChanged)
{
    Actor({"AnimationClipHandlers"}, {{0.5f, "TouchEvent", nullptr, 0, 0}}, kWrapLoop);
    // The step from 0 to 0.6 crosses the event at 0.5, so the handler runs inside this call.
    animation->Update(0.6);
    EXPECT_EQ(Journal(), "OvanaException: AnimationEvents sent by an Animation Event callback may not modify the "
                         "AnimationEvent data");
    // The clip's own event still has its time, so the refused change did not reach the native data
    // either.
    EXPECT_FLOAT_EQ(clip->GetEvents()[0].time, 0.5f);
}

// The handlers delete the state the update is walking: it is only marked
// then, and goes once the walk is over.
TEST_F(AnimationScriptTest, AHandlerMayRemoveTheClipThatCalledIt)
{
    Actor({"AnimationClipHandlers"}, {{0.5f, "RemoveItself", nullptr, 0, 0}}, kWrapLoop);
    animation->Update(0.6);
    EXPECT_EQ(Journal(), "RemoveItself");
    // The clip list and the state list are separate, and the removal has to empty both.
    EXPECT_EQ(animation->GetClipCount(), 0);
    EXPECT_TRUE(animation->GetStates().empty());
    // A further update shows that nothing of the removed state is left to walk.
    animation->Update(0.7);
}

// The handler's sample re-sorts the list while the update walks it: the
// removed state must leave the list from wherever it now stands.
TEST_F(AnimationScriptTest, AHandlerMayRemoveItsClipAndSortTheStates)
{
    Actor({"AnimationClipHandlers"}, {{0.5f, "RemoveItselfAndSort", nullptr, 0, 0}}, kWrapLoop);
    AnimationClip* plain =
        static_cast<AnimationClip*>(CreateObjectFromClassID(AnimationClip::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    plain->SetName("Other");
    // The second clip takes over the curves but not the events, so only the first state can call a
    // handler.
    plain->GetFloatCurves() = clip->GetFloatCurves();
    plain->NotifyDidModify();
    animation->AddClip(*plain, "Other", INT_MIN, INT_MAX, false);
    animation->Blend("Other", 1.0f, 0.0f);
    AnimationState* other = animation->GetState("Other");
    // Sorted by name, descending: the firing state walks second.
    animation->Update(0.1);
    // An ASSERT, because the next line reads the first entry.
    ASSERT_EQ(animation->GetStates().size(), 2u);
    // Fixes the starting point: Other stands at index 0 and the firing state at index 1 when the
    // handler sorts and removes.
    ASSERT_EQ(animation->GetStates()[0], other);
    animation->Update(0.6);
    EXPECT_EQ(Journal(), "RemoveItselfAndSort");
    // Compares pointers, so the survivor must be the same state object and not one built anew
    // under the same name.
    EXPECT_EQ(animation->GetStates(), std::vector<AnimationState*>({other}));
    animation->Update(0.7);
    EXPECT_EQ(animation->GetState("Other"), other);
    // This clip was created here and not by Actor, so the test destroys it itself.
    DestroyObjectChecked(plain);
}

TEST_F(AnimationScriptTest, AHandlerMayReplaceTheClipThatCalledIt)
{
    AnimationState& first = Actor({"AnimationClipHandlers"}, {{0.5f, "Replace", nullptr, 0, 0}}, kWrapLoop);
    animation->SetClip(clip);
    (void)first;
    animation->Update(0.6);
    EXPECT_EQ(Journal(), "Replace");
    // An ASSERT, because the next line reads entry 0. The replacement must take the old state's
    // place and not stand beside it.
    ASSERT_EQ(animation->GetStates().size(), 1u);
    // The state that fired was playing. One that is not enabled is therefore the new one, which
    // nobody has started.
    EXPECT_FALSE(animation->GetStates()[0]->IsEnabled());
    EXPECT_EQ(animation->GetState("Events")->GetClip(), clip);
    animation->Update(0.7);
}

// The manager's pass: the first component's event disables the second,
// which is then skipped for the rest of the pass and left out of the next.
TEST_F(AnimationScriptTest, AComponentDisabledEarlierInThePassIsSkipped)
{
    // The clock is set to 0 and installed before the time manager resets, so that the manager
    // starts from this clock.
    gManualClockNow = 0.0;
    InstallFunctionClock(&ReadManualClock);
    TimeManager* time =
        static_cast<TimeManager*>(CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    time->Reset();
    time->ResetTime();
    SetManagerPtrInContext(kTimeManager, time);
    AnimationManager* manager = static_cast<AnimationManager*>(
        CreateObjectFromClassID(AnimationManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    SetManagerPtrInContext(kAnimationManager, manager);

    AnimationState& first = Actor({"AnimationClipHandlers"}, {{0.5f, "DisableOther", nullptr, 0, 0}}, kWrapLoop);
    // Each call of Actor points the member animation at the component it made, so the first one
    // must be saved before the second call.
    Animation* firstAnimation = animation;
    AnimationState& second = Actor({}, {}, kWrapLoop);
    Animation* secondAnimation = animation;
    secondAnimation->GetGameObject().SetName("Other");
    // The order of joining matters: the first component has to be updated before the second, or
    // the second would already have had its turn when the event fires.
    firstAnimation->AddToManager();
    secondAnimation->AddToManager();
    ASSERT_TRUE(firstAnimation->IsInManagerList() && secondAnimation->IsInManagerList());
    std::string journal;
    int frame = 0;
    // At 0.02 a frame the event at 0.5 is due after about 25 frames. The limit of 100 frames, 2
    // seconds, turns an event that never fires into a failure instead of an endless loop.
    for (; frame < 100 && journal.empty(); ++frame)
    {
        gManualClockNow += 0.02;
        time->Update();
        manager->Update();
        journal = Journal();
    }
    EXPECT_EQ(journal, "DisableOther");
    EXPECT_FALSE(secondAnimation->IsInManagerList());
    // In the frame of the event the first state moved on and the second did not, so the second
    // lags behind.
    EXPECT_LT(second.GetLastGlobalTime(), first.GetLastGlobalTime());
    // One more pass must leave this time untouched. Exact equality is right here, since nothing
    // should write to it.
    const double stoodAt = second.GetLastGlobalTime();
    gManualClockNow += 0.02;
    time->Update();
    manager->Update();
    EXPECT_EQ(second.GetLastGlobalTime(), stoodAt);

    // The context lets go of both managers before they are destroyed, so it never holds a dangling
    // pointer. The clock goes back last, so that later tests do not run on the manual one.
    SetManagerPtrInContext(kAnimationManager, nullptr);
    SetManagerPtrInContext(kTimeManager, nullptr);
    DestroyEngineObject(manager);
    DestroyEngineObject(time);
    InstallFunctionClock(nullptr);
}
