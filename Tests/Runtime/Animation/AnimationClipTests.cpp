// The animation clip: its range, curves set by property, events, quaternion
// continuity and the announcements of every change.
#include "AnimationTestEnvironment.h"
#include "Runtime/Animation/AnimationState.h"

#include <cmath>
#include <functional>

#include "Runtime/Animation/AnimationCurveUtility.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
using AnimationClipModel = AnimationFixture;

// Hands all keys over in one call, in the order given; the callers list them by ascending time.
AnimationCurve FloatCurveOf(std::vector<Keyframe> keys)
{
    AnimationCurve curve;
    curve.SetKeys(keys.data(), static_cast<int>(keys.size()));
    return curve;
}

Keyframe Key(float time, float value, float slope)
{
    Keyframe key(time, value);
    key.inSlope = key.outSlope = slope;
    return key;
}

// A null script reference, shared so that the script part of a curve's identity is the same in
// every call.
const PPtr<MonoScript> kNoScript;
} // namespace

TEST_F(AnimationClipModel, AClipWithoutCurvesOrEventsRunsFromZeroToOne)
{
    AnimationClip& clip = MakeClip();
    // This first query matters beyond its own answer: it fills the cached range, so the later
    // queries can show that SetCurve and AddEvent each discard it.
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 1.0f));
    const AnimationCurve curve = FloatCurveOf({Keyframe(0.5f, 1), Keyframe(3, 2)});
    clip.SetCurve("", 23, kNoScript, "m_Intensity", &curve);
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.5f, 3.0f)) << "the cached range was forgotten";
    AnimationEvent late;
    late.time = 4.0f;
    clip.AddEvent(late);
    // The event at 4 lies past the last key at 3, so it moves the end of the range and leaves the
    // start at 0.5.
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.5f, 4.0f));
}

TEST_F(AnimationClipModel, ComponentCurvesMergeIntoOneCurveOnTheUnionOfTheirKeys)
{
    AnimationClip& clip = MakeClip();
    // The two key sets interleave without sharing a time, so the union is 0, 0.5, 1 and 2, and
    // each merged key has at least one component that had to be evaluated rather than copied.
    const AnimationCurve x = FloatCurveOf({Key(0, 0, 1), Key(1, 1, 1)});
    const AnimationCurve y = FloatCurveOf({Key(0.5f, 4, 0), Key(2, 6, 0)});
    clip.SetCurve("Arm", kTransformClassID, kNoScript, "localPosition.x", &x);
    clip.SetCurve("Arm", kTransformClassID, kNoScript, "localPosition.y", &y);
    ASSERT_EQ(clip.GetPositionCurves().size(), 1u);
    const AnimationCurveT<Vector3f>& merged = clip.GetPositionCurves()[0].curve;
    ASSERT_EQ(merged.GetKeyCount(), 4);
    const float times[] = {0.0f, 0.5f, 1.0f, 2.0f};
    for (int i = 0; i < 4; ++i)
    {
        const KeyframeT<Vector3f>& key = merged.GetKey(i);
        EXPECT_EQ(key.time, times[i]);
        // Outside its own keys a component holds its end value: x stays 1 at time 2, and y is
        // already 4 at time 0.
        EXPECT_NEAR(key.value.x, x.EvaluateClamp(times[i]), 1e-5f) << times[i];
        EXPECT_NEAR(key.value.y, y.EvaluateClamp(times[i]), 1e-5f) << times[i];
        EXPECT_EQ(key.value.z, 0.0f);
    }
    // Between keys each component follows its own curve.
    AnimationCurveT<Vector3f> sampled = merged;
    // The merged key at 1 falls in the middle of y's segment from 0.5 to 2. Agreement at 1.5,
    // where y is about 5.48, needs that key to carry y's slope as well as its value.
    EXPECT_NEAR(sampled.EvaluateClamp(1.5f).y, y.EvaluateClamp(1.5f), 1e-4f);
}

TEST_F(AnimationClipModel, RemovingOneRotationComponentIsRefused)
{
    AnimationClip& clip = MakeClip();
    const AnimationCurve w = FloatCurveOf({Keyframe(0, 1), Keyframe(1, 1)});
    clip.SetCurve("", kTransformClassID, kNoScript, "localRotation.w", &w);
    LogCapture log;
    // A null curve asks for removal. Naming a single component is refused with a message, and the
    // rotation curve stays in place.
    clip.SetCurve("", kTransformClassID, kNoScript, "localRotation.x", nullptr);
    EXPECT_EQ(log.Count("Can't remove individual animation rotation curve localRotation.x you must remove the entire "
                        "animation curve with m_LocalRotation."),
              1);
    EXPECT_EQ(clip.GetRotationCurves().size(), 1u);
    // Without a component letter the name stands for the whole rotation, so this removal goes
    // through.
    clip.SetCurve("", kTransformClassID, kNoScript, "localRotation", nullptr);
    EXPECT_TRUE(clip.GetRotationCurves().empty());

    clip.SetCurve("", kTransformClassID, kNoScript, "m_LocalScale.y", &w);
    // Scale follows the same rule, even though z was never set here and only y was.
    clip.SetCurve("", kTransformClassID, kNoScript, "m_LocalScale.z", nullptr);
    EXPECT_EQ(log.Count("Can't remove individual scale animation curve m_LocalScale.z you must remove the entire "
                        "animation curve with m_LocalScale."),
              1);
    clip.SetCurve("", -1, kNoScript, "m_Whatever", &w);
    EXPECT_EQ(log.Count("Can't assign curve because the type does not inherit from Component."), 1);
}

// The record appended before the letter is checked stays behind, empty; it
// evaluates to zero and reads no key.
TEST_F(AnimationClipModel, ABadComponentLetterLeavesAnEmptyCurveThatEvaluatesToZero)
{
    AnimationClip& clip = MakeClip();
    const AnimationCurve curve = FloatCurveOf({Keyframe(0, 1), Keyframe(1, 1)});
    LogCapture log;
    clip.SetCurve("Leg", kTransformClassID, kNoScript, "localPosition.q", &curve);
    EXPECT_EQ(log.Count("Can't assign curve because localPosition.q is not a valid Transform property."), 1);
    ASSERT_EQ(clip.GetPositionCurves().size(), 1u);
    AnimationCurveT<Vector3f>& empty = clip.GetPositionCurves()[0].curve;
    EXPECT_EQ(empty.GetKeyCount(), 0);
    const Vector3f value = empty.EvaluateClamp(0.5f);
    EXPECT_EQ(value.x, 0.0f);
    EXPECT_EQ(value.y, 0.0f);
    // A record without keys adds nothing to the range, so the clip falls back to the 0 to 1 of a
    // clip without curves.
    EXPECT_EQ(clip.GetRange(), std::make_pair(0.0f, 1.0f));
}

// A float curve is identified by path, class ID, script and attribute together. This test varies
// the first two and holds the script and attribute fixed.
TEST_F(AnimationClipModel, FloatCurvesAreFoundByAllFourKeys)
{
    AnimationClip& clip = MakeClip();
    const AnimationCurve one = FloatCurveOf({Keyframe(0, 1)});
    const AnimationCurve two = FloatCurveOf({Keyframe(0, 2)});
    clip.SetCurve("A", 23, kNoScript, "m_Range", &one);
    clip.SetCurve("A", 23, kNoScript, "m_Range", &two);
    clip.SetCurve("B", 23, kNoScript, "m_Range", &one);
    clip.SetCurve("A", 108, kNoScript, "m_Range", &one);
    // Four calls leave three records, because the second call matches the first on all four keys
    // and replaces its curve in place. That is why index 0 now holds the value 2.
    ASSERT_EQ(clip.GetFloatCurves().size(), 3u);
    EXPECT_EQ(clip.GetFloatCurves()[0].curve.GetKey(0).value, 2.0f);
    clip.SetCurve("A", 23, kNoScript, "m_Range", nullptr);
    EXPECT_EQ(clip.GetFloatCurves().size(), 2u);
    // Only the exact match was removed. The record for "B" moves up to index 0, and the one for
    // "A" with class 108 stays.
    EXPECT_EQ(clip.GetFloatCurves()[0].path, "B");
}

// Events stay sorted by time, and a new one goes in front of those already at the same time.
// "second" is added after "first", both at 1.0, yet is listed before it.
TEST_F(AnimationClipModel, EventsAtOneTimeKeepTheNewestFirst)
{
    AnimationClip& clip = MakeClip();
    const struct
    {
        float time;
        const char* name;
    } added[] = {{1.0f, "first"}, {0.5f, "early"}, {1.0f, "second"}, {2.0f, "late"}};
    for (const auto& a : added)
    {
        AnimationEvent event;
        event.time = a.time;
        event.functionName = a.name;
        clip.AddEvent(event);
    }
    std::vector<std::string> order;
    for (const AnimationEvent& event : clip.GetEvents())
        order.push_back(event.functionName);
    EXPECT_EQ(order, std::vector<std::string>({"early", "second", "first", "late"}));
}

TEST_F(AnimationClipModel, OppositeQuaternionsBecomeEqualKeysWithZeroSlopes)
{
    AnimationClip& clip = MakeClip();
    clip.GetRotationCurves().push_back(QuaternionCurve());
    AnimationCurveT<Quaternionf>& curve = clip.GetRotationCurves()[0].curve;
    // All components are 0.5, so negation is exact and the results can be compared without a
    // tolerance.
    const Quaternionf q(0.5f, 0.5f, 0.5f, 0.5f);
    KeyframeT<Quaternionf> first(0, q);
    KeyframeT<Quaternionf> second(1, -q);
    // A non-zero slope is planted here so that the zeros checked below prove the slopes were
    // computed again.
    first.outSlope = Quaternionf(1, 1, 1, 1);
    curve.AddKey(first);
    curve.AddKey(second);
    // The dot product of q and -q is -1, so the first key is flipped to match the last. The second
    // key then already agrees with the first and keeps its sign. With both values equal, the
    // slopes come out as zero.
    clip.EnsureQuaternionContinuity();
    EXPECT_EQ(curve.GetKey(0).value, -q) << "the first key is compared with the last";
    EXPECT_EQ(curve.GetKey(1).value, -q);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(curve.GetKey(i).inSlope, Quaternionf(0, 0, 0, 0)) << i;
        EXPECT_EQ(curve.GetKey(i).outSlope, Quaternionf(0, 0, 0, 0)) << i;
    }
}

TEST_F(AnimationClipModel, EveryChangeIsAnnouncedToTheUsers)
{
    const AnimationCurve curve = FloatCurveOf({Keyframe(0, 1), Keyframe(1, 2)});
    // Each change runs on a clip of its own. The removal and the clear therefore find nothing to
    // take away, and they must still be announced.
    const std::pair<const char*, std::function<void(AnimationClip&)>> changes[] = {
        {"float curve", [&](AnimationClip& c) { c.SetCurve("", 23, kNoScript, "m_Range", &curve); }},
        {"position curve", [&](AnimationClip& c) { c.SetCurve("", 4, kNoScript, "m_LocalPosition.z", &curve); }},
        {"removed float curve", [&](AnimationClip& c) { c.SetCurve("", 23, kNoScript, "m_Range", nullptr); }},
        {"clear", [](AnimationClip& c) { c.ClearCurves(); }},
        {"event", [](AnimationClip& c) { c.AddEvent(AnimationEvent()); }},
        {"load", [](AnimationClip& c) { c.FinishLoad(0); }},
    };
    for (const auto& change : changes)
    {
        AnimationClip& clip = MakeClip();
        MakeUser(clip, "U");
        MakeUser(clip, "V");
        // The list of heard messages is shared, so anything left from earlier rounds or from
        // setting up the users has to go before the change is made.
        HeardMessages().clear();
        change.second(clip);
        // The exact list checks three things: each user hears the change, hears it once, and in
        // the order in which the users were added.
        EXPECT_EQ(HeardMessages(), std::vector<std::string>({"OnDidModifyMotion U", "OnDidModifyMotion V"}))
            << change.first;
    }
}

TEST_F(AnimationClipModel, DestructionTellsTheUsersAndTheStates)
{
    // Static because the callback lambda captures nothing and so could not reach an ordinary
    // local. The contents would survive a repeated run in one process, hence the clear.
    static std::vector<bool> calls;
    calls.clear();
    AnimationClip::SetDidModifyClipCallback([](AnimationClip* clip, List<AnimationState>&) { calls.push_back(clip != nullptr); });
    AnimationClip& clip = MakeClip();
    ClipUser& user = MakeUser(clip, "U");
    // This change calls the callback with the clip itself, which records true. Destruction calls
    // it with null and records false.
    clip.AddEvent(AnimationEvent());
    // Drops the announcement of the added event, so that only the deletion message remains to be
    // compared.
    HeardMessages().clear();
    DestroyEngineObject(&clip);
    // The class's own callback goes back for the states' tests.
    AnimationClip::SetDidModifyClipCallback(&AnimationState::OnClipChanged);
    EXPECT_EQ(HeardMessages(), std::vector<std::string>({"OnDidModifyAnimationClipDelete U"}));
    EXPECT_EQ(calls, std::vector<bool>({true, false}));
    // The user outlives the clip, so its list node must be unlinked by the destruction. The clip
    // reference may no longer be used at this point.
    EXPECT_FALSE(user.node.IsInList());
}
