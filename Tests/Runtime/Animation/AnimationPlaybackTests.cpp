// Playing, cross-fading, queueing, stopping and syncing the states of an
// Animation component, and its clip list; the updates run at times the test
// gives (no time manager).
#include <climits>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "AnimationTestEnvironment.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// The part of the message that follows the clip's name, so one constant can count the log lines
// for whatever name a test asks for.
const char kNotFound[] = "could not be played because it couldn't be found!";

// Each test builds its own clips and component on one root transform. The times passed to Update
// are absolute, not steps: Update(0.1) followed by Update(0.21) advances the component by 0.11 s.
class AnimationPlaybackTest : public AnimationFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, because MakeTransform comes from it.
        AnimationFixture::SetUp();
        root = &MakeTransform("Root");
    }
    // A clip of the given length moving the root's x from 0 to length.
    AnimationClip& TimedClip(const char* name, float length, int wrapMode)
    {
        AnimationClip& clip = MakeClip(name);
        Vector3Curve record;
        // Two keys, at 0 and at length, so the root's x at a key equals the time in seconds. A
        // test can read from the position how far the clip has been applied.
        record.curve = VectorKeys({{0.0f, Vector3f::zero}, {length, Vector3f(length, 0.0f, 0.0f)}});
        clip.GetPositionCurves().push_back(record);
        clip.SetWrapMode(wrapMode);
        // Told only after the curves and the wrap mode are in place, so that whatever the clip
        // derives from them sees the finished content.
        clip.NotifyDidModify();
        return clip;
    }
    // Time as a fraction of the clip, so states of different lengths can be compared: 1.0 s into a
    // 2 s clip gives 0.5. It divides by the end of the range, which equals the length only because
    // these clips start at 0. The name must belong to a state of the component, and the clip must
    // not have length zero.
    float NormalizedTime(Animation& animation, const char* name)
    {
        AnimationState& state = *animation.GetState(name);
        return static_cast<float>(state.GetTime()) / state.GetClipRange().second;
    }

    Transform* root = nullptr;
};

// Walk through a 0.2 s fade into a clip that plays once. Halfway, at 0.1, both weights are 0.1 /
// 0.2 = 0.5; at 0.21 the fade is over, so Walk is disabled and Jump has full weight.
TEST_F(AnimationPlaybackTest, CrossFadeFadesTheOtherOutThenTheTargetFadesItselfOutAtItsEnd)
{
    AnimationClip& walk = TimedClip("Walk", 1.0f, kWrapLoop);
    AnimationClip& jump = TimedClip("Jump", 1.0f, kWrapOnce);
    Animation& animation = MakeAnimation(*root, {&walk, &jump});
    animation.Play("Walk", kStopSameLayer);
    animation.CrossFade("Jump", 0.2f, kStopSameLayer);
    AnimationState& a = *animation.GetState("Walk");
    AnimationState& b = *animation.GetState("Jump");
    animation.Update(0.1);
    EXPECT_NEAR(a.GetWeight(), 0.5f, 1e-4f);
    EXPECT_NEAR(b.GetWeight(), 0.5f, 1e-4f);
    // Just past 0.2 rather than on it, so rounding cannot leave the fade a hair short of its end.
    animation.Update(0.21);
    EXPECT_FALSE(a.IsEnabled());
    EXPECT_TRUE(b.IsEnabled());
    EXPECT_FLOAT_EQ(b.GetWeight(), 1.0f);
    // Its own fade-out begins 0.2 s before its end.
    for (int step = 12; step <= 40; ++step)
        animation.Update(step * 0.02);
    EXPECT_FLOAT_EQ(b.GetWeight(), 1.0f);
    // These steps run from 0.82 to 0.90. A straight fade over the last 0.2 s would leave (1.0 -
    // 0.9) / 0.2 = 0.5 at the last of them, and the bounds below leave room around that value.
    for (int step = 41; step <= 45; ++step)
        animation.Update(step * 0.02);
    EXPECT_GT(b.GetWeight(), 0.0f);
    EXPECT_LT(b.GetWeight(), 0.75f);
    EXPECT_TRUE(b.IsEnabled());
    // Past the clip's length of 1 s, so the state has to be switched off and not merely faded to
    // nothing.
    animation.Update(1.05);
    EXPECT_FALSE(b.IsEnabled());
}

// Walk and Run share a layer while Wave is moved to layer 1. Playing Run therefore ends Walk, with
// its weight at zero before any Update, and Wave goes on. Only kStopAll reaches across layers.
TEST_F(AnimationPlaybackTest, PlayStopsItsOwnLayerAtOnceAndLeavesTheOthers)
{
    AnimationClip& walk = TimedClip("Walk", 1.0f, kWrapLoop);
    AnimationClip& wave = TimedClip("Wave", 1.0f, kWrapLoop);
    AnimationClip& run = TimedClip("Run", 1.0f, kWrapLoop);
    Animation& animation = MakeAnimation(*root, {&walk, &wave, &run});
    animation.GetState("Wave")->SetLayer(1);
    animation.Play("Walk", kStopSameLayer);
    animation.Play("Wave", kStopSameLayer);
    animation.Play("Run", kStopSameLayer);
    EXPECT_FALSE(animation.GetState("Walk")->IsEnabled());
    EXPECT_EQ(animation.GetState("Walk")->GetWeight(), 0.0f);
    EXPECT_TRUE(animation.GetState("Wave")->IsEnabled());
    EXPECT_TRUE(animation.GetState("Run")->IsEnabled());
    animation.Play("Walk", kStopAll);
    EXPECT_FALSE(animation.GetState("Wave")->IsEnabled());
    EXPECT_FALSE(animation.GetState("Run")->IsEnabled());
}

// An entry queued with kCompleteOthers waits for the playing states of its layer to end, and a
// loop has no end. Fifty updates up to 5.0 s cover five rounds of Walk, and the entry is still
// waiting.
TEST_F(AnimationPlaybackTest, AQueuedClipNeverStartsBehindALoop)
{
    AnimationClip& walk = TimedClip("Walk", 1.0f, kWrapLoop);
    AnimationClip& jump = TimedClip("Jump", 1.0f, kWrapOnce);
    Animation& animation = MakeAnimation(*root, {&walk, &jump});
    animation.Play("Walk", kStopSameLayer);
    // Queueing makes a separate state at once, under a derived name, and returns it. The Jump
    // state itself is left alone.
    AnimationState* clone = animation.QueueCrossFade("Jump", 0.0f, kCompleteOthers, kStopSameLayer);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetName(), "Jump - Queued Clone");
    for (int step = 1; step <= 50; ++step)
        animation.Update(step * 0.1);
    EXPECT_FALSE(clone->IsEnabled());
    // The waiting clone does not count as playing for its source's name until it is enabled.
    EXPECT_FALSE(animation.IsPlaying("Jump"));
    EXPECT_EQ(animation.GetQueue().size(), 1u);
}

// Jump ends at 1.0, and the clone must start in that same update; starting one update later would
// leave a frame with nothing playing.
TEST_F(AnimationPlaybackTest, AQueuedClipStartsInTheUpdateTheOnceBeforeItEnds)
{
    AnimationClip& jump = TimedClip("Jump", 1.0f, kWrapOnce);
    AnimationClip& land = TimedClip("Land", 1.0f, kWrapOnce);
    Animation& animation = MakeAnimation(*root, {&jump, &land});
    animation.Play("Jump", kStopSameLayer);
    AnimationState* clone = animation.QueueCrossFade("Land", 0.0f, kCompleteOthers, kStopSameLayer);
    animation.Update(0.5);
    EXPECT_FALSE(clone->IsEnabled());
    animation.Update(1.0);
    EXPECT_TRUE(clone->IsEnabled());
    EXPECT_TRUE(animation.GetQueue().empty());
    // Only the clone plays, and it counts for its source's name.
    EXPECT_FALSE(animation.GetState("Land")->IsEnabled());
    EXPECT_TRUE(animation.IsPlaying("Land"));
    // It is deleted in the update after it stops.
    const size_t count = animation.GetStates().size();
    // The clone started at 1.0 and lasts 1 s, so by 2.5 it has run out and this update stops it.
    // The next one deletes it, and from then on the clone pointer must not be used.
    animation.Update(2.5);
    animation.Update(2.6);
    EXPECT_EQ(animation.GetStates().size(), count - 1);
    EXPECT_FALSE(animation.IsPlaying("Land"));
}

// Jump is queued first and stays blocked by the loop on its layer. Wave, behind it in the queue,
// has nothing to wait for on layer 1, so a blocked entry must not hold up the ones after it.
TEST_F(AnimationPlaybackTest, QueuedEntriesOnOtherLayersStartIndependently)
{
    AnimationClip& walk = TimedClip("Walk", 1.0f, kWrapLoop);
    AnimationClip& jump = TimedClip("Jump", 1.0f, kWrapOnce);
    AnimationClip& wave = TimedClip("Wave", 1.0f, kWrapOnce);
    Animation& animation = MakeAnimation(*root, {&walk, &jump, &wave});
    // Set before queueing, so that the clone made from this state waits on layer 1 and not behind
    // Walk.
    animation.GetState("Wave")->SetLayer(1);
    animation.Play("Walk", kStopSameLayer);
    AnimationState* blocked = animation.QueueCrossFade("Jump", 0.0f, kCompleteOthers, kStopSameLayer);
    AnimationState* free = animation.QueueCrossFade("Wave", 0.0f, kCompleteOthers, kStopSameLayer);
    animation.Update(0.1);
    EXPECT_FALSE(blocked->IsEnabled());
    EXPECT_TRUE(free->IsEnabled());
}

// Dropping a queue entry and deleting its clone are separate things. StopByName finds the entry by
// the source's name and leaves Walk playing, while Stop empties the queue and ends everything.
TEST_F(AnimationPlaybackTest, StopAndStopByNameDropQueuedClonesButKeepThem)
{
    AnimationClip& walk = TimedClip("Walk", 1.0f, kWrapLoop);
    AnimationClip& jump = TimedClip("Jump", 1.0f, kWrapOnce);
    Animation& animation = MakeAnimation(*root, {&walk, &jump});
    animation.Play("Walk", kStopSameLayer);
    animation.QueueCrossFade("Jump", 0.0f, kCompleteOthers, kStopSameLayer);
    animation.StopByName("Jump");
    EXPECT_TRUE(animation.GetQueue().empty());
    EXPECT_TRUE(animation.GetState("Walk")->IsEnabled());
    animation.QueueCrossFade("Jump", 0.0f, kCompleteOthers, kStopSameLayer);
    animation.Stop();
    EXPECT_TRUE(animation.GetQueue().empty());
    EXPECT_FALSE(animation.GetIsPlaying());
    animation.Update(0.5);
    // Walk, Jump and the two clones. Neither clone ever played, so the update above does not
    // delete them as it would one that had stopped.
    EXPECT_EQ(animation.GetStates().size(), 4u);
}

// Walk lasts 1 s and Run 2 s, so without syncing their normalised times would drift apart from the
// first update.
TEST_F(AnimationPlaybackTest, SyncedLayerKeepsClipsOfDifferentLengthsInStep)
{
    AnimationClip& walk = TimedClip("Walk", 1.0f, kWrapLoop);
    AnimationClip& run = TimedClip("Run", 2.0f, kWrapLoop);
    Animation& animation = MakeAnimation(*root, {&walk, &run});
    Play(animation, walk, 1.0f);
    Play(animation, run, 1.0f);
    animation.SyncLayer(0);
    // Syncing a layer a second time must not list it twice, as the next check shows.
    animation.SyncLayer(0);
    EXPECT_EQ(animation.GetSyncedLayers().size(), 1u);
    for (int step = 1; step <= 30; ++step)
    {
        animation.Update(step * 0.1);
        ASSERT_NEAR(NormalizedTime(animation, "Walk"), NormalizedTime(animation, "Run"), 1e-4f) << step;
    }
    // Both move at the mean normalised speed, 0.75 of a cycle per second.
    EXPECT_NEAR(animation.GetState("Walk")->GetSyncedSpeed(), 0.75f, 1e-5f);
    EXPECT_NEAR(animation.GetState("Run")->GetSyncedSpeed(), 1.5f, 1e-5f);
}

// Syncing works with speeds divided by clip length, and a length of zero would turn them into
// infinity or NaN and spread to the other states of the layer and to the transform.
TEST_F(AnimationPlaybackTest, ASyncedClipOfLengthZeroLeavesTheOthersFinite)
{
    AnimationClip& pose = MakeClip("Pose");
    Vector3Curve record;
    // A single key at 0 gives the clip a range that starts and ends at the same time.
    record.curve = VectorKeys({{0.0f, Vector3f::zero}});
    pose.GetPositionCurves().push_back(record);
    pose.NotifyDidModify();
    AnimationClip& walk = TimedClip("Walk", 1.0f, kWrapLoop);
    Animation& animation = MakeAnimation(*root, {&pose, &walk});
    animation.Blend("Pose", 1.0f, 0.0f);
    animation.Blend("Walk", 1.0f, 0.0f);
    animation.SyncLayer(0);
    for (int step = 1; step <= 5; ++step)
        animation.Update(step * 0.1);
    EXPECT_TRUE(std::isfinite(animation.GetState("Walk")->GetTime()));
    EXPECT_TRUE(std::isfinite(root->GetLocalPosition().x));
    // Pose must not count towards the shared speed either: Walk keeps its own pace and reaches 0.5
    // s after five steps of 0.1.
    EXPECT_NEAR(animation.GetState("Walk")->GetTime(), 0.5, 1e-4);
}

// Every way of starting a clip by name must log exactly once and leave the component as it was.
TEST_F(AnimationPlaybackTest, AnUnknownNameLogsAndDoesNothing)
{
    AnimationClip& walk = TimedClip("Walk", 1.0f, kWrapLoop);
    Animation& animation = MakeAnimation(*root, {&walk});
    struct Case
    {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the component is
        // passed in.
        void (*call)(Animation&);
    };
    const Case cases[] = {
        {"Play", [](Animation& a) { EXPECT_TRUE(a.Play("Ghost", kStopSameLayer)); }},
        {"Play queued", [](Animation& a) { EXPECT_TRUE(a.Play("Ghost", kPlayQueued)); }},
        {"CrossFade", [](Animation& a) { a.CrossFade("Ghost", 0.3f, kStopAll); }},
        {"Blend", [](Animation& a) { a.Blend("Ghost", 1.0f, 0.3f); }},
        {"Queue", [](Animation& a) { EXPECT_EQ(a.QueueCrossFade("Ghost", 0.3f, kPlayNow, kStopAll), nullptr); }},
    };
    for (const Case& c : cases)
    {
        // A fresh capture for each case, so the count of one belongs to that call alone.
        LogCapture log;
        c.call(animation);
        EXPECT_EQ(log.Count(kNotFound), 1) << c.what;
        EXPECT_TRUE(log.Contains("Please attach an animation clip with the name 'Ghost'")) << c.what;
        EXPECT_FALSE(animation.GetIsPlaying()) << c.what;
        // Still only Walk, so the queueing calls made no clone for the unknown name.
        EXPECT_EQ(animation.GetStates().size(), 1u) << c.what;
    }
}

// Setting the mode on the component overwrites the states present at that moment, even one whose
// clip asked for ping-pong. A clip added later keeps its own mode, and only kWrapDefault falls
// back to the component's.
TEST_F(AnimationPlaybackTest, WrapModeOfTheComponentReachesEveryStateButNotLaterOnes)
{
    AnimationClip& walk = TimedClip("Walk", 1.0f, kWrapPingPong);
    AnimationClip& jump = TimedClip("Jump", 1.0f, kWrapDefault);
    Animation& animation = MakeAnimation(*root, {&walk, &jump});
    animation.SetWrapMode(kWrapLoop);
    EXPECT_EQ(animation.GetState("Walk")->GetWrapMode(), kWrapLoop);
    EXPECT_EQ(animation.GetState("Jump")->GetWrapMode(), kWrapLoop);
    AnimationClip& wave = TimedClip("Wave", 1.0f, kWrapClampForever);
    animation.AddClip(wave, "Wave", INT_MIN, INT_MAX, false);
    EXPECT_EQ(animation.GetState("Wave")->GetWrapMode(), kWrapClampForever);
    AnimationClip& duck = TimedClip("Duck", 1.0f, kWrapDefault);
    animation.AddClip(duck, "Duck", INT_MIN, INT_MAX, false);
    EXPECT_EQ(animation.GetState("Duck")->GetWrapMode(), kWrapLoop);
}

// The 2 s clip is added under a name that is already in use. The list must still hold one entry,
// now a clip named Walk with a length of 2 s, and the single state must refer to that clip rather
// than to the old one.
TEST_F(AnimationPlaybackTest, AddClipOfATakenNameReplacesEntryAndState)
{
    AnimationClip& walk = TimedClip("Walk", 1.0f, kWrapLoop);
    AnimationClip& run = TimedClip("Run", 2.0f, kWrapLoop);
    Animation& animation = MakeAnimation(*root, {&walk});
    // The widest possible frame range takes the clip whole, which the length of 2 s checked below
    // confirms.
    animation.AddClip(run, "Walk", INT_MIN, INT_MAX, false);
    ASSERT_EQ(animation.GetClipCount(), 1);
    AnimationClip* listed = animation.GetAnimations()[0].Resolve();
    ASSERT_NE(listed, nullptr);
    EXPECT_NE(listed, &walk);
    EXPECT_STREQ(listed->GetName(), "Walk");
    EXPECT_NEAR(listed->GetRange().second, 2.0f, 1e-6f);
    AnimationState* second = animation.GetState("Walk");
    EXPECT_EQ(second->GetClip(), listed);
    EXPECT_EQ(animation.GetStates().size(), 1u);
}

// Frames are turned into seconds by the clip's sample rate: frames 0 to 10 at 10 per second make a
// clip of 1 s, half of the source.
TEST_F(AnimationPlaybackTest, AddClipCutsAFrameRangeIntoANewClip)
{
    AnimationClip& walk = TimedClip("Walk", 2.0f, kWrapLoop);
    // Must come before AddClip, since the cut is measured with the rate the clip has at that
    // moment.
    walk.SetSampleRate(10.0f);
    Animation& animation = MakeAnimation(*root, {&walk});
    animation.AddClip(walk, "Half", 0, 10, false);
    AnimationState* half = animation.GetState("Half");
    ASSERT_NE(half, nullptr);
    EXPECT_NEAR(half->GetClip()->GetRange().second, 1.0f, 1e-5f);
    EXPECT_EQ(animation.GetClipCount(), 2);
    animation.RemoveClipByName("Half");
    EXPECT_EQ(animation.GetClipCount(), 1);
    EXPECT_EQ(animation.GetState("Half"), nullptr);
    // Removal by clip instead of by name; the state has to go along with the list entry in both
    // cases.
    animation.RemoveClip(walk);
    EXPECT_EQ(animation.GetClipCount(), 0);
    EXPECT_TRUE(animation.GetStates().empty());
}

// A clip of the wrong type given at creation stays in the list but gets no state. AddClip refuses
// one outright, so the count remains at the two original entries.
TEST_F(AnimationPlaybackTest, AClipThatIsNotLegacyIsWarnedAboutAndSkipped)
{
    AnimationClip& walk = TimedClip("Walk", 1.0f, kWrapLoop);
    AnimationClip& generic = TimedClip("Generic", 1.0f, kWrapLoop);
    generic.SetAnimationType(kAnimationGeneric);
    LogCapture log;
    Animation& animation = MakeAnimation(*root, {&walk, &generic});
    animation.SetName("Hero");
    EXPECT_EQ(animation.GetStates().size(), 1u);
    EXPECT_EQ(animation.GetState("Generic"), nullptr);
    // Drops what creation logged, so the check below can be met only by AddClip's own warning,
    // which carries the new name Hero.
    log.Clear();
    animation.AddClip(generic, "Other", INT_MIN, INT_MAX, false);
    EXPECT_TRUE(log.Contains("The AnimationClip 'Generic' used by the Animation component 'Hero' must be marked as Legacy."));
    EXPECT_EQ(animation.GetClipCount(), 2);
}

// Loading starts the default clip, but only if it is in the component's list.
TEST_F(AnimationPlaybackTest, ADefaultClipMissingFromTheListIsLoggedAndNothingPlays)
{
    AnimationClip& walk = TimedClip("Walk", 1.0f, kWrapLoop);
    AnimationClip& stray = TimedClip("Stray", 1.0f, kWrapLoop);
    Animation& animation = MakeAnimation(*root, {&walk});
    animation.SetClip(&stray);
    LogCapture log;
    animation.FinishLoad(0x1);
    EXPECT_TRUE(log.Contains("Default clip could not be found in attached animations list."));
    EXPECT_FALSE(animation.GetIsPlaying());
    // The same load with a listed clip does play, which shows that the missing entry alone held it
    // back before.
    animation.SetClip(&walk);
    animation.FinishLoad(0x1);
    EXPECT_TRUE(animation.IsPlaying("Walk"));
}

// The step from 0.5 to 1.5 jumps over the end at 1.0. The state stops in that update, yet its
// final pose must still be written, or the root would stay at x = 0.5.
TEST_F(AnimationPlaybackTest, AStateThatStopsIsAppliedOnceMoreAtItsEnd)
{
    AnimationClip& jump = TimedClip("Jump", 1.0f, kWrapOnce);
    Animation& animation = MakeAnimation(*root, {&jump});
    animation.Play("Jump", kStopSameLayer);
    animation.Update(0.5);
    EXPECT_NEAR(root->GetLocalPosition().x, 0.5f, 1e-4f);
    animation.Update(1.5);
    EXPECT_FALSE(animation.GetIsPlaying());
    EXPECT_NEAR(root->GetLocalPosition().x, 1.0f, 1e-4f);
}

// The bounds are zero unless the culling type uses them, and setting user bounds switches the type
// by itself.
TEST_F(AnimationPlaybackTest, BoundsFollowTheCullingType)
{
    AnimationClip& walk = TimedClip("Walk", 1.0f, kWrapLoop);
    walk.SetBounds(AABB(Vector3f(1, 0, 0), Vector3f(1, 1, 1)));
    AnimationClip& run = TimedClip("Run", 1.0f, kWrapLoop);
    run.SetBounds(AABB(Vector3f(-2, 0, 0), Vector3f(1, 1, 1)));
    Animation& animation = MakeAnimation(*root, {&walk, &run});
    EXPECT_EQ(animation.GetLocalAABB(), AABB::zero);
    animation.SetCullingType(kAnimationBasedOnClipBounds);
    // The box around both clips. Walk spans x from 0 to 2 and Run from -3 to -1, together -3 to 2:
    // centre -0.5, half-size 2.5.
    EXPECT_EQ(animation.GetLocalAABB(), AABB(Vector3f(-0.5f, 0, 0), Vector3f(2.5f, 1, 1)));
    const AABB user(Vector3f(0, 5, 0), Vector3f(2, 2, 2));
    animation.SetUserAABB(user);
    EXPECT_EQ(animation.GetCullingType(), kAnimationBasedOnUserBounds);
    EXPECT_EQ(animation.GetLocalAABB(), user);
    animation.SetCullingType(kAnimationAlwaysAnimate);
    EXPECT_EQ(animation.GetLocalAABB(), AABB::zero);
}
} // namespace
