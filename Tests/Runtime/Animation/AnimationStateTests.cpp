/*
 * Drives AnimationState directly, without sampling a component, to pin down how it wraps time,
 * fades, stops and follows its clip. A typical test builds a clip over a known range, ties a state
 * to it with Init, enables it and gives it a weight at once, then steps it with UpdateTime.
 * UpdateTime takes an absolute time, not a delta, and returns true on the step that stops the
 * state. The states live on the stack and so are gone before the fixture removes clips and game
 * objects; one test destroys its clip first, to see the state let go of it.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "AnimationTestEnvironment.h"
#include "Runtime/Animation/AnimationState.h"

namespace
{
class AnimationStateTest : public AnimationFixture
{
protected:
    // A clip whose one float curve runs over [start, stop].
    AnimationClip& ClipOver(float start, float stop, const char* name = "Clip")
    {
        AnimationClip& clip = MakeClip(name);
        FloatCurve record;
        record.attribute = "m_Value";
        record.classID = FieldHolder::kClassID;
        // A stop that is not greater than the start gives a single key: ClipOver(0.25, 0.25) has
        // one key at 0.25 and a range of length 0.
        record.curve = stop > start ? FloatKeys({{start, 0.0f}, {stop, 1.0f}}) : FloatKeys({{start, 0.0f}});
        clip.GetFloatCurves().push_back(record);
        // The curve was added behind the clip's back, so the clip must be told before a state
        // reads its range.
        clip.NotifyDidModify();
        return clip;
    }
    // UpdateTime needs a component to be passed in; this one has no clips of its own.
    Animation& Owner() { return AddComponent<Animation>(MakeTransform("Owner")); }
};

// One call of WrapTime and its result. Looping 3.5 over 1..3 is 2.5 past the start; less one
// length of 2 that leaves 0.5, so 1.5. Looping -0.25 over 0..1 gives 0.75, which a plain remainder
// that keeps the sign would miss. Ping-pong turns 1.25 back to 0.75, and at 2.25 it runs forward
// again at 0.25. The default mode leaves 3.0 as it is, outside the range.
struct WrapCase
{
    float time;
    float start;
    float stop;
    int mode;
    float expected;
};

// At the stop a loop is back at its start and a clamp holds the stop; a range
// of length 0 (one key) rests at its start instead of dividing by 0.
const WrapCase kWrapCases[] = {
    {1.0f, 0.0f, 1.0f, kWrapLoop, 0.0f},
    {1.0f, 0.0f, 1.0f, kWrapOnce, 1.0f},
    {-0.5f, 0.0f, 1.0f, kWrapOnce, 0.0f},
    {7.0f, 0.0f, 1.0f, kWrapClampForever, 1.0f},
    {2.5f, 0.0f, 1.0f, kWrapLoop, 0.5f},
    {-0.25f, 0.0f, 1.0f, kWrapLoop, 0.75f},
    {3.5f, 1.0f, 3.0f, kWrapLoop, 1.5f},
    {1.25f, 0.0f, 1.0f, kWrapPingPong, 0.75f},
    {2.25f, 0.0f, 1.0f, kWrapPingPong, 0.25f},
    {-0.25f, 0.0f, 1.0f, kWrapPingPong, 0.25f},
    {3.0f, 0.0f, 1.0f, kWrapDefault, 3.0f},
    {0.5f, 0.0f, 1.0f, kWrapOnce, 0.5f},
    {5.0f, 0.5f, 0.5f, kWrapLoop, 0.5f},
    {5.0f, 0.5f, 0.5f, kWrapPingPong, 0.5f},
    {-2.0f, 0.5f, 0.5f, kWrapLoop, 0.5f},
};
} // namespace

TEST_F(AnimationStateTest, WrapTimeMapsTimeIntoTheRangeByMode)
{
    for (const WrapCase& c : kWrapCases)
        EXPECT_FLOAT_EQ(WrapTime(c.time, {c.start, c.stop}, c.mode), c.expected)
            << "time " << c.time << " range " << c.start << ".." << c.stop << " mode " << c.mode;
}

TEST_F(AnimationStateTest, InitLeavesAStoppedStateThatMustBindAndSearchItsEvents)
{
    AnimationClip& clip = ClipOver(0.5f, 2.0f, "Walk");
    AnimationEvent event;
    event.time = 1.0f;
    clip.AddEvent(event);
    AnimationState state;
    // The third argument is the current global time, which the state keeps as its last update, as
    // checked below.
    state.Init("Walk", &clip, 3.0, kWrapLoop, false);
    EXPECT_EQ(state.GetWeight(), 0.0f);
    EXPECT_EQ(state.GetEventIndex(), -1);
    EXPECT_EQ(state.GetDirtyMask(), 3u);
    EXPECT_EQ(state.GetCursorState(), AnimationState::kCursorSearch);
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_TRUE(state.HasFlag(AnimationState::kHasEvents));
    EXPECT_EQ(state.GetSpeed(), 1.0f);
    EXPECT_EQ(state.GetLastGlobalTime(), 3.0);
    // The range is 1.5 long and time 0 lies 0.5 before its start, so the loop counts back from the
    // stop: 2.0 - 0.5 = 1.5, as the next check expects.
    EXPECT_EQ(state.GetClipRange(), std::make_pair(0.5f, 2.0f));
    // Time 0 lies before the range: the loop wraps it in.
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 1.5f);
    // A loop never ends by itself, so played forward its stop time is infinite.
    EXPECT_EQ(state.GetStopTime(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(state.GetName(), "Walk");
}

TEST_F(AnimationStateTest, OnceStateWithoutFadeOutStopsAtItsEnd)
{
    Animation& owner = Owner();
    AnimationState state;
    state.Init("Clip", &ClipOver(0.0f, 1.0f), 0.0, kWrapOnce, false);
    state.SetEnabled(true);
    state.SetWeightTargetImmediate(1.0f, false);
    EXPECT_FALSE(state.UpdateTime(0.5, owner));
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.5f);
    // The comparison with the end is strict: exactly 1.0 still plays, and 1.25 stops.
    EXPECT_FALSE(state.UpdateTime(1.0, owner)) << "at the end, not past it";
    EXPECT_TRUE(state.UpdateTime(1.25, owner));
    EXPECT_EQ(state.GetTime(), 0.0);
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(state.GetWeight(), 0.0f);
    // Stopping resets time and weight, but the wrapped time is saved first, held at the end of the
    // clip: 1.0 and not 1.25. The final sample can then still show the last pose.
    EXPECT_FLOAT_EQ(state.GetSavedWrappedTime(), 1.0f);
}

TEST_F(AnimationStateTest, FadeOutBeforeTheEndOfAOnceClip)
{
    Animation& owner = Owner();
    AnimationState state;
    state.Init("Clip", &ClipOver(0.0f, 1.0f), 0.0, kWrapOnce, false);
    state.SetEnabled(true);
    state.SetWeightTargetImmediate(1.0f, false);
    // The clip is 1 long, so a fade-out of 0.5 has to begin at 0.5.
    state.SetFadeOutLength(0.5f);
    EXPECT_FALSE(state.UpdateTime(0.25, owner));
    EXPECT_EQ(state.GetWeight(), 1.0f);
    // Past 0.5 the fade runs at -2 a second: by the overshoot, then by the step.
    EXPECT_FALSE(state.UpdateTime(0.5625, owner));
    EXPECT_TRUE(state.HasFlag(AnimationState::kAutoFadeOutStarted));
    // The overshoot is 0.5625 - 0.5 = 0.0625 and the step 0.5625 - 0.25 = 0.3125. Together they
    // take 0.75 off the weight and leave 0.25.
    EXPECT_NEAR(state.GetWeight(), 1.0f - 2.0f * (0.0625f + 0.3125f), 1e-5f);
    // The next step of 0.3375 at -2 would take off 0.675, more than the 0.25 left. The state stops
    // at 0.9, before the clip's end.
    EXPECT_TRUE(state.UpdateTime(0.9, owner));
    EXPECT_FALSE(state.IsEnabled());
}

TEST_F(AnimationStateTest, ALongerReFadeToTheSameTargetKeepsTheFasterSpeed)
{
    AnimationState state;
    state.Init("Clip", &ClipOver(0.0f, 1.0f), 0.0, kWrapLoop, false);
    // No time passes in this test until the immediate set, so the weight stays 0 and each speed is
    // distance over length: here 1 / 0.5 = 2. The 4 second fade below would give 0.25 and is
    // ignored.
    state.SetWeightTarget(1.0f, 0.5f, false);
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), 2.0f);
    state.SetWeightTarget(1.0f, 4.0f, false);
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), 2.0f);
    // A shorter one is faster and is taken; another target takes its own speed.
    state.SetWeightTarget(1.0f, 0.25f, true);
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), 4.0f);
    EXPECT_TRUE(state.HasFlag(AnimationState::kStopWhenFaded));
    // The new target is 0.5 away, so 0.5 / 4 = 0.125, though that is slower than the 4 before. The
    // stop flag follows the latest call too.
    state.SetWeightTarget(0.5f, 4.0f, false);
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), 0.125f);
    EXPECT_FALSE(state.HasFlag(AnimationState::kStopWhenFaded));
    // Fades of 0.001 s or less are immediate; no change at all completes at once.
    state.SetWeightTarget(0.25f, 0.001f, false);
    // The distance of 0.25 is not divided by the given 0.001, which would give 250, but by a
    // length a hundred times shorter.
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), 25000.0f);
    state.SetWeightTargetImmediate(0.75f, false);
    // The weight already stands at the target. With no distance to divide, the speed is the fixed
    // immediate one.
    state.SetWeightTarget(0.75f, 1.0f, false);
    EXPECT_FLOAT_EQ(state.GetFadeSpeed(), AnimationState::kImmediateFadeSpeed);
}

TEST_F(AnimationStateTest, FinalSampleRunsAtAWeightJustAboveTheThreshold)
{
    Animation& owner = Owner();
    AnimationState state;
    state.Init("Clip", &ClipOver(0.0f, 1.0f), 0.0, kWrapOnce, false);
    state.SetEnabled(true);
    state.SetWeightTargetImmediate(0.5f, false);
    // A fade to 0 with the stop flag makes the next step disable the state at 0.75, well before
    // the clip ends.
    state.SetWeightTarget(0.0f, 0.0f, true);
    state.UpdateTime(0.75, owner);
    ASSERT_FALSE(state.IsEnabled());
    // Brings the stopped state back for one sample: a weight just large enough to contribute, and
    // the wrapped time saved at the stop. RestoreAfterFinalSample has to follow, or the state
    // would go on contributing.
    state.PrepareFinalSample();
    EXPECT_FLOAT_EQ(state.GetWeight(), 0.0001001f);
    EXPECT_TRUE(state.IsContributing());
    EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.75f);
    state.RestoreAfterFinalSample();
    EXPECT_EQ(state.GetWeight(), 0.0f);
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(state.GetWrappedTime(), 0.0f);
}

// A clip of one key has a range of length 0: looping and ping-pong would
// divide by it and leave a NaN time that poisons every later sample.
TEST_F(AnimationStateTest, OneKeyClipRestsAtItsStartInEveryMode)
{
    Animation& owner = Owner();
    for (int mode : {kWrapLoop, kWrapPingPong, kWrapOnce, kWrapClampForever})
    {
        AnimationState state;
        state.Init("Clip", &ClipOver(0.25f, 0.25f), 0.0, mode, false);
        state.SetEnabled(true);
        state.SetWeightTargetImmediate(1.0f, false);
        // Steps up to 1.5, far past the only key, so every mode has to handle a time outside its
        // range.
        for (int step = 1; step <= 5; ++step)
            state.UpdateTime(step * 0.3, owner);
        EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.25f) << "mode " << mode;
        EXPECT_TRUE(std::isfinite(state.GetWeight()));
        // Backwards is tried as well, since the end of play is then the start of the range.
        state.SetSpeed(-1.0f);
        state.UpdateTime(2.0, owner);
        EXPECT_FLOAT_EQ(state.GetWrappedTime(), 0.25f) << "mode " << mode;
    }
}

TEST_F(AnimationStateTest, SpeedSetsTheStopTimeAndASignChangeSearchesTheCursorAgain)
{
    AnimationState state;
    state.Init("Clip", &ClipOver(0.5f, 2.0f), 0.0, kWrapOnce, false);
    EXPECT_EQ(state.GetStopTime(), 2.0f);
    // Reversed, the state ends at the start of the range, 0.5. For a loop the infinity takes the
    // sign of the speed in the same way.
    state.SetSpeed(-1.0f);
    EXPECT_EQ(state.GetStopTime(), 0.5f);
    EXPECT_EQ(state.GetSyncedSpeed(), -1.0f);
    state.SetWrapMode(kWrapLoop);
    EXPECT_EQ(state.GetStopTime(), -std::numeric_limits<float>::infinity());
}

TEST_F(AnimationStateTest, MixingSetAdmitsItsTransformsAndTheSubtreesOfRecursiveEntries)
{
    Transform& root = MakeTransform("Root");
    Transform& spine = MakeTransform("Spine", &root);
    Transform& chest = MakeTransform("Chest", &spine);
    Transform& arm = MakeTransform("Arm", &chest);
    Transform& leg = MakeTransform("Leg", &root);
    AnimationState state;
    state.Init("Clip", &ClipOver(0.0f, 1.0f), 0.0, kWrapLoop, false);
    EXPECT_TRUE(state.ShouldMixTransform(leg)) << "an empty set admits everything";
    // Init leaves both bits set. Taking the mask clears it, so the 1 below can only come from the
    // added transforms.
    state.TakeDirtyMask();
    state.AddMixingTransform(spine, true);
    state.AddMixingTransform(leg, false);
    EXPECT_EQ(state.GetDirtyMask(), 1u);
    struct Case
    {
        Transform* transform;
        bool admitted;
    };
    // Root is refused although both entries lie under it: admission passes down the hierarchy and
    // never up. Arm is two levels below Spine, so the whole subtree counts and not just the
    // children.
    for (const Case& c : {Case{&root, false}, Case{&spine, true}, Case{&chest, true}, Case{&arm, true}, Case{&leg, true}})
        EXPECT_EQ(state.ShouldMixTransform(*c.transform), c.admitted) << c.transform->GetName();
    AnimationState single;
    single.Init("Clip", &ClipOver(0.0f, 1.0f), 0.0, kWrapLoop, false);
    single.AddMixingTransform(spine, false);
    EXPECT_TRUE(single.ShouldMixTransform(spine));
    // The same entry without the recursive flag admits Spine alone and refuses its child.
    EXPECT_FALSE(single.ShouldMixTransform(chest));
}

TEST_F(AnimationStateTest, ClipChangesReachTheStatesAndAGoneClipLeavesThem)
{
    AnimationClip& clip = ClipOver(0.0f, 1.0f);
    AnimationState state;
    state.Init("Clip", &clip, 0.0, kWrapLoop, false);
    state.TakeDirtyMask();
    // A copy and not a reference, because push_back may move the clip's records.
    FloatCurve longer = clip.GetFloatCurves()[0];
    longer.curve = FloatKeys({{0.0f, 0.0f}, {3.0f, 1.0f}});
    clip.GetFloatCurves().push_back(longer);
    AnimationEvent event;
    // No NotifyDidModify follows the new curve, so this call alone must bring the state both the
    // event and the longer range.
    clip.AddEvent(event);
    EXPECT_EQ(state.GetClipRange(), std::make_pair(0.0f, 3.0f));
    EXPECT_TRUE(state.HasFlag(AnimationState::kHasEvents));
    // Taking the mask clears it again, so the bit checked at the end must come from the clip's
    // destruction.
    EXPECT_EQ(state.TakeDirtyMask(), 1u);
    DestroyEngineObject(&clip);
    EXPECT_EQ(state.GetClip(), nullptr);
    EXPECT_FALSE(state.HasFlag(AnimationState::kHasEvents));
    EXPECT_EQ(state.GetDirtyMask(), 1u);
}
