// Animation events on the real managed runtime: which events a state's time
// update fires, in which order, what a handler's changes to the state do,
// and how one event calls the scripts of the animated game object.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnimationRuntimeFixture.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using AnimationEventTest = AnimationRuntimeTest;
} // namespace

TEST_F(AnimationEventTest, LoopPastItsEndFiresTheOldCyclesRestThenTheNewOnesFromTheStart)
{
    AnimationState& state = Actor({"AnimationEventHandlers"},
                                  {{0.2f, "Mark", nullptr, 1, 0}, {0.6f, "Mark", nullptr, 2, 0}, {0.9f, "Mark", nullptr, 3, 0}},
                                  kWrapLoop);
    // The last step skips two whole cycles: they fire nothing.
    EXPECT_EQ(Run(state, {0.5, 1.3, 3.5, 3.55}),
              std::vector<std::string>({"Mark 1", "Mark 2 Mark 3 Mark 1", "Mark 2 Mark 3 Mark 1", ""}));
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.55f);
}

// The second pass ends exactly on the events' time and fires them there. The third starts from
// that same 0.5 and must not fire them again.
TEST_F(AnimationEventTest, EventsOfOneTimeFireInListOrder)
{
    AnimationState& state = Actor({"AnimationEventHandlers"},
                                  {{0.5f, "Say", "first", 0, 0}, {0.5f, "Say", "second", 0, 0}, {0.5f, "Say", "third", 0, 0}},
                                  kWrapOnce);
    EXPECT_EQ(Run(state, {0.4, 0.5, 0.9}), std::vector<std::string>({"", "Say first Say second Say third", ""}));
}

// The time turns at the end at 1 and 3 and at the start at 2 and 4. The event therefore fires when
// play begins, in the pass to 2.5 and in the pass to 4.5; the passes that turn only at the end
// stay empty.
TEST_F(AnimationEventTest, APingPongStartEventFiresOnceAtEachTurnAtTheStart)
{
    AnimationState& state = Actor({"AnimationEventHandlers"}, {{0.0f, "Hit", nullptr, 0, 0}}, kWrapPingPong);
    EXPECT_EQ(Run(state, {0.5, 1.5, 2.5, 2.75, 3.5, 4.5}),
              std::vector<std::string>({"Hit", "", "Hit", "", "", "Hit"}));
}

// The passes to 1.5 and 3.5 each go over the end, at 1 and 3. Each touches the event's time going
// up and coming down, yet fires it once.
TEST_F(AnimationEventTest, APingPongEndEventFiresOnceAtTheTurnAtTheEnd)
{
    AnimationState& state = Actor({"AnimationEventHandlers"}, {{1.0f, "Hit", nullptr, 0, 0}}, kWrapPingPong);
    EXPECT_EQ(Run(state, {0.5, 1.5, 2.5, 3.5}), std::vector<std::string>({"", "Hit", "", "Hit"}));
}

TEST_F(AnimationEventTest, AHandlerThatSetsTheTimeEndsThePass)
{
    AnimationState& state = Actor({"AnimationEventHandlers"},
                                  {{0.2f, "Rewind", nullptr, 0, 0}, {0.4f, "Mark", nullptr, 2, 0}, {0.75f, "Mark", nullptr, 3, 0}},
                                  kWrapOnce);
    // The pass would have reached 0.5 and fired the event at 0.4, but the handler at 0.2 moves the
    // time to 0.7 and the rest of the pass is dropped.
    EXPECT_EQ(Run(state, {0.5}), std::vector<std::string>({"Rewind"}));
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.7f) << "the handler's time stands";
    // The next pass searches from the new time: 0.4 lies behind it.
    EXPECT_EQ(Run(state, {0.6}), std::vector<std::string>({"Mark 3"}));
}

// Searching from a new time finds nothing ahead: the cursor keeps its old
// index, which lies behind the time and must not fire.
TEST_F(AnimationEventTest, NoEventBehindANewTimeFires)
{
    AnimationState& state = Actor({"AnimationEventHandlers"},
                                  {{0.2f, "Mark", nullptr, 1, 0}, {0.8f, "Mark", nullptr, 2, 0}}, kWrapOnce);
    EXPECT_EQ(Run(state, {0.5}), std::vector<std::string>({"Mark 1"}));
    state.SetTime(0.9f);
    // This step runs from 0.9 to 0.95, past both events.
    EXPECT_EQ(Run(state, {0.55}), std::vector<std::string>({""}));
    EXPECT_EQ(state.GetCursorState(), AnimationState::kCursorNotFound);
}

// The handler at 0.2 sets the speed to zero. The state then stands at the event's time, not at the
// 0.5 the pass was heading for, and the cursor stays on the event that stopped it.
TEST_F(AnimationEventTest, SpeedZeroParksTheCursorAndANewSpeedResumesBesideIt)
{
    AnimationState& state = Actor({"AnimationEventHandlers"},
                                  {{0.2f, "Halt", nullptr, 0, 0}, {0.4f, "Mark", nullptr, 2, 0}}, kWrapOnce);
    EXPECT_EQ(Run(state, {0.5}), std::vector<std::string>({"Halt"}));
    EXPECT_EQ(state.GetCursorState(), AnimationState::kCursorParked);
    EXPECT_EQ(state.GetEventIndex(), 0);
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.2f);
    EXPECT_FLOAT_EQ(static_cast<float>(state.GetTime()), 0.2f);
    // Half a second passes on the clock, but at speed zero the state's time does not move.
    EXPECT_EQ(Run(state, {1.0}), std::vector<std::string>({""}));
    state.SetSpeed(1.0f);
    EXPECT_EQ(state.GetCursorState(), AnimationState::kCursorValid);
    // The cursor resumes on the event after the one that halted it; were it still at 0, the halt
    // would fire again at once.
    EXPECT_EQ(state.GetEventIndex(), 1);
    // The clock goes from 1.0 to 1.3, so the state goes from 0.2 to 0.5 and passes 0.4. The halted
    // half second is not made up.
    EXPECT_EQ(Run(state, {1.3}), std::vector<std::string>({"Mark 2"}));
}

TEST_F(AnimationEventTest, AReversingHandlerSendsTheStateBackWithoutFiringItsEventAgain)
{
    AnimationState& state = Actor({"AnimationEventHandlers"},
                                  {{0.1f, "Mark", nullptr, 1, 0}, {0.3f, "Reverse", nullptr, 0, 0}, {0.6f, "Mark", nullptr, 2, 0}},
                                  kWrapClampForever);
    EXPECT_EQ(Run(state, {0.5}), std::vector<std::string>({"Mark 1 Reverse"}));
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.3f);
    // Going backwards, the next event is the one before the reversing event, so the cursor points
    // at 0.1 and the event at 0.3 is not met again.
    EXPECT_EQ(state.GetEventIndex(), 0);
    // The step of 0.25 leads back from 0.3 past 0.1, which fires a second time, now in reverse.
    EXPECT_EQ(Run(state, {0.75}), std::vector<std::string>({"Mark 1"}));
}

TEST_F(AnimationEventTest, AnInactiveObjectGetsNoCallsButItsCursorMoves)
{
    AnimationState& state = Actor({"AnimationEventHandlers"},
                                  {{0.2f, "Mark", nullptr, 1, 0}, {0.6f, "Mark", nullptr, 2, 0}}, kWrapOnce);
    animation->GetGameObject().Deactivate(Component::kNormalDeactivate);
    EXPECT_EQ(Run(state, {0.5}), std::vector<std::string>({""}));
    // The event at 0.2 is passed without a call. It is not kept for later: after activation only
    // the event at 0.6 fires.
    EXPECT_EQ(state.GetEventIndex(), 1);
    animation->GetGameObject().Activate();
    EXPECT_EQ(Run(state, {0.9}), std::vector<std::string>({"Mark 2"}));
}

TEST_F(AnimationEventTest, EveryScriptWithTheMethodIsCalledAndAThrowStopsOnlyItself)
{
    AnimationState& state = Actor({"AnimationEventHandlers", "LifeCycle", "AnimationEventEcho"},
                                  {{0.2f, "Hit", nullptr, 0, 0}, {0.4f, "Throw", nullptr, 0, 0}}, kWrapOnce);
    // Reading the journal also empties it, so lines the scripts wrote while being set up do not
    // end up in the first pass.
    Journal();
    LogCapture log;
    // Both scripts with the method answer each event, in component order. The first script's
    // exception reaches the log, and the second is still called for the same event.
    EXPECT_EQ(Run(state, {0.5}), std::vector<std::string>({"Hit Echo Hit Throw Echo Throw"}));
    EXPECT_TRUE(log.Contains("handler failed"));
}

// The events carry a string, an int and a float together, and the type of the handler's parameter
// picks which one it gets. The enum is made from the int, here 3, and the object is null because
// no reference was set.
TEST_F(AnimationEventTest, ParametersAreTakenByTheirType)
{
    AnimationState& state = Actor({"AnimationEventHandlers"},
                                  {{0.1f, "TakesFloat", "text", 7, 2.5f},
                                   {0.15f, "TakesInt", "text", 7, 2.5f},
                                   {0.2f, "TakesString", "text", 7, 2.5f},
                                   {0.25f, "TakesEvent", "text", 7, 2.5f},
                                   {0.3f, "TakesObject", "text", 7, 2.5f},
                                   {0.35f, "TakesMood", "text", 3, 2.5f},
                                   {0.4f, "CheckKept", "text", 7, 2.5f}},
                                  kWrapOnce);
    EXPECT_EQ(Run(state, {0.5}), std::vector<std::string>({"float 2.5 int 7 string text event 2.5 sender object null "
                                                            "mood Angry kept NaN"}));
    // A handler sees the state as the event's sender, but the clip's own records must not keep it.
    for (const AnimationEvent& event : clip->GetEvents())
        EXPECT_EQ(event.stateSender, nullptr) << event.functionName;
}

// The handler adds events to the clip that fires it, so the clip's list
// moves its records: the event it was handed still reads as the one that
// fired, and the copy it adds is that event, naming no state.
TEST_F(AnimationEventTest, AHandedEventOutlivesTheClipsRecordsMoving)
{
    AnimationState& state =
        Actor({"AnimationEventHandlers"}, {{0.5f, "TakesEventAfterMoving", "text", 7, 2.5f}}, kWrapOnce);
    // Searching backwards from position 0 can match only at the start, so this compares just the
    // beginning of the line.
    EXPECT_EQ(Run(state, {0.6}).front().rfind("moved 2.5 sender", 0), 0u);
    int copies = 0;
    for (const AnimationEvent& event : clip->GetEvents())
    {
        EXPECT_EQ(event.stateSender, nullptr) << event.functionName;
        if (event.functionName != "TakesEventAfterMoving")
            continue;
        ++copies;
        EXPECT_EQ(event.time, 0.5f);
        EXPECT_EQ(event.floatParameter, 2.5f);
        EXPECT_EQ(event.data, "text");
    }
    // One is the event that fired and the other is the copy the handler added.
    EXPECT_EQ(copies, 2);
    // With those two set aside, the handler must have added at least sixteen more events.
    EXPECT_GE(clip->GetEvents().size(), 18u);
}

TEST_F(AnimationEventTest, AnObjectParameterGetsTheWrapperOfTheReferencedObject)
{
    AnimationState& state = Actor({"AnimationEventHandlers"}, {}, kWrapOnce);
    // The short event lists used elsewhere have no place for an object, so this event is filled in
    // by hand and added to the clip.
    AnimationEvent event;
    event.time = 0.3f;
    event.functionName = "TakesObject";
    event.objectReferenceParameter = PPtr<Object>(clip);
    clip->AddEvent(event);
    EXPECT_EQ(Run(state, {0.5}), std::vector<std::string>({"object set"}));
}

TEST_F(AnimationEventTest, AHandlerOfTwoParametersOrAnotherTypeIsReportedAndSkipped)
{
    AnimationState& state = Actor({"AnimationEventHandlers", "AnimationEventEcho"},
                                  {{0.2f, "TakesTwo", nullptr, 0, 0}, {0.3f, "TakesDouble", nullptr, 0, 0}, {0.4f, "Hit", nullptr, 0, 0}},
                                  kWrapOnce);
    Journal();
    LogCapture log;
    // The two refused events leave no line, and the pass goes on to 0.4, where both scripts
    // answer.
    EXPECT_EQ(Run(state, {0.5}), std::vector<std::string>({"Hit Echo Hit"}));
    for (const char* method : {"TakesTwo", "TakesDouble"})
        EXPECT_EQ(log.Count(std::string("Failed to call AnimationEvent ") + method +
                            " of class AnimationEventHandlers.\nThe function must have either 0 or 1 parameters and the "
                            "parameter can only be: string, float, int, enum, Object and AnimationEvent."),
                  1)
            << method;
}

TEST_F(AnimationEventTest, AReturnedEnumeratorRunsAsACoroutineOfTheBehaviour)
{
    AnimationState& state = Actor({"AnimationEventHandlers"}, {{0.2f, "Later", nullptr, 0, 0}}, kWrapOnce);
    // An iterator method's body runs only when its enumerator is moved: the
    // line proves the coroutine was started.
    EXPECT_EQ(Run(state, {0.5}), std::vector<std::string>({"Later"}));
}

// A clamped action clip played to its end, faded out to weight 0 (still
// enabled, its time running on past the end), then rewound and blended in
// again: its events fire again from the start, once each.
TEST_F(AnimationEventTest, AClampedClipRewoundAfterFadingOutFiresItsEventsAgain)
{
    AnimationState& state = Actor({"AnimationEventHandlers"},
                                  {{0.35f, "Mark", nullptr, 1, 0}, {0.8f, "Mark", nullptr, 2, 0}}, kWrapClampForever);
    state.SetWeightTargetImmediate(0.0f, false);
    // The clock is shared by all the plays and only moves forward; each play rewinds the state,
    // not the clock.
    double at = 0.0;
    // One play: idle for the given time, rewind, blend in, run to the end and fade out. It returns
    // the lines written after the rewind, joined by spaces, so it does not matter which update
    // fired them.
    auto play = [&](double idle) {
        std::vector<std::string> lines;
        for (double end = at + idle; at < end; at += 0.05)
            animation->Update(at);
        // Throws away what the idle updates wrote, so only the play itself is counted.
        Journal();
        state.SetTime(0.0f);
        animation->Blend("Events", 1.0f, 0.2f);
        for (; state.GetTime() < 1.0; at += 0.05)
        {
            animation->Update(at);
            lines.push_back(Journal());
        }
        animation->Blend("Events", 0.0f, 0.2f);
        // The 0.3 seconds outlast the fade of 0.2, so the weight has reached 0 when the play
        // returns.
        for (double end = at + 0.3; at < end; at += 0.05)
        {
            animation->Update(at);
            lines.push_back(Journal());
        }
        std::string fired;
        for (const std::string& line : lines)
            if (!line.empty())
                fired += (fired.empty() ? "" : " ") + line;
        return fired;
    };
    EXPECT_EQ(play(0.05), "Mark 1 Mark 2");
    EXPECT_FLOAT_EQ(state.GetWeight(), 0.0f);
    EXPECT_TRUE(state.IsEnabled());
    // A full second of idling lets the time run on past the end at weight 0 before the rewind.
    EXPECT_EQ(play(1.0), "Mark 1 Mark 2") << "the second play";
    // With no idle time, the rewind follows the last fading update directly.
    EXPECT_EQ(play(0.0), "Mark 1 Mark 2") << "the third play";
}
