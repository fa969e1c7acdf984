/*
 * Checks the values that sampling writes when several animation states drive the same targets.
 * Higher layers take their weight first and pass the rest down; states of one layer share what
 * they get, and additive states then add their difference from the first key. The tests play clips
 * with chosen weights and layers, call Sample(), and read the Body child's fields and transform.
 * They also cover the separate path for more than 32 states, the change messages sent to
 * transforms, and the case where nothing plays.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "AnimationTestEnvironment.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
// A root with a child "Body" that carries the animated fields; every clip
// holds constant curves, so the blend is plain arithmetic.
class AnimationBlendingTest : public AnimationFixture
{
protected:
    void SetUp() override
    {
        AnimationFixture::SetUp();
        root = &MakeTransform("Root");
        // The first child of the root, so it comes before siblings made later, which the order of
        // the change messages depends on.
        body = &MakeTransform("Body", root);
        holder = &AddComponent<FieldHolder>(*body);
    }
    AnimationClip& ValueClip(const std::string& name, float value, const char* attribute = "m_Value")
    {
        AnimationClip& clip = MakeClip(name.c_str());
        AddValue(clip, value, attribute);
        return clip;
    }
    // Separate from ValueClip so that one clip can drive several fields. Both keys hold the same
    // value, so the sample time does not matter.
    static void AddValue(AnimationClip& clip, float value, const char* attribute = "m_Value")
    {
        FloatCurve record;
        record.path = "Body";
        record.classID = FieldHolder::kClassID;
        record.attribute = attribute;
        record.curve = FloatKeys({{0.0f, value}, {1.0f, value}});
        clip.GetFloatCurves().push_back(record);
        clip.NotifyDidModify();
    }
    // Takes two values because the additive test needs a last key that differs from the first; the
    // others mostly pass the same one twice.
    static void AddPosition(AnimationClip& clip, const Vector3f& first, const Vector3f& last)
    {
        Vector3Curve record;
        record.path = "Body";
        record.curve = VectorKeys({{0.0f, first}, {1.0f, last}});
        clip.GetPositionCurves().push_back(record);
        clip.NotifyDidModify();
    }
    static void AddRotation(AnimationClip& clip, const Quaternionf& q)
    {
        QuaternionCurve record;
        record.path = "Body";
        record.curve = RotationKeys({{0.0f, q}, {1.0f, q}});
        clip.GetRotationCurves().push_back(record);
        clip.NotifyDidModify();
    }

    Transform* root = nullptr;
    Transform* body = nullptr;
    FieldHolder* holder = nullptr;
};
} // namespace

TEST_F(AnimationBlendingTest, OneStateAtHalfWeightDrivesItsCurvesFully)
{
    AnimationClip& clip = ValueClip("Only", 8.0f);
    Animation& animation = MakeAnimation(*root, {&clip});
    // Nothing else drives the curve, so its weight is scaled up to a full share: the field gets 8
    // and not 4.
    Play(animation, clip, 0.5f);
    animation.Sample();
    EXPECT_FLOAT_EQ(holder->m_Value, 8.0f);
    EXPECT_FALSE(animation.UsedGeneralPath());
    EXPECT_EQ(holder->refreshes, 1) << "the field's owner refreshes once a sample";
}

TEST_F(AnimationBlendingTest, AHigherLayerTakesItsWeightFirst)
{
    AnimationClip& upper = ValueClip("Upper", 10.0f);
    AnimationClip& lower = ValueClip("Lower", 20.0f);
    Animation& animation = MakeAnimation(*root, {&lower, &upper});
    Play(animation, upper, 0.4f, 1);
    Play(animation, lower, 1.0f, 0);
    animation.Sample();
    // Upper takes 0.4 and leaves 0.6 for the layer below: 4 + 12 = 16.
    EXPECT_FLOAT_EQ(holder->m_Value, 0.4f * 10.0f + 0.6f * 20.0f);
    // Sorted by layer, descending.
    ASSERT_EQ(animation.GetStates()[0]->GetName(), "Upper");
    float weights[2];
    // Slot 0 is the m_Value curve, the only one bound. The weights come in the order of the
    // states, so Upper is first although Lower was added first.
    animation.CalculateBlendWeights(animation.GetStates(), 0, weights);
    EXPECT_FLOAT_EQ(weights[0], 0.4f);
    EXPECT_FLOAT_EQ(weights[1], 0.6f);
}

TEST_F(AnimationBlendingTest, EqualStatesOfOneLayerShareACurveAndACurveOfOneIsItsAlone)
{
    AnimationClip& a = ValueClip("A", 10.0f);
    AnimationClip& b = ValueClip("B", 20.0f);
    AddPosition(a, Vector3f(3, 0, 0), Vector3f(3, 0, 0));
    Animation& animation = MakeAnimation(*root, {&a, &b});
    Play(animation, a, 1.0f);
    Play(animation, b, 1.0f);
    animation.Sample();
    EXPECT_FLOAT_EQ(holder->m_Value, 15.0f);
    // Only A has a position curve. Weights are worked out per curve, so A counts fully here and x
    // is 3, not the 1.5 an even split would give.
    EXPECT_EQ(body->GetLocalPosition(), Vector3f(3, 0, 0));
}

TEST_F(AnimationBlendingTest, OppositeQuaternionsOfOneRotationDoNotCancel)
{
    const Quaternionf q = Normalize(Quaternionf(0.0f, 0.38268343f, 0.0f, 0.9238795f));
    AnimationClip& a = MakeClip("A");
    AnimationClip& b = MakeClip("B");
    AddRotation(a, q);
    // q and -q are the same rotation, but a plain weighted sum of the two would be zero. The blend
    // has to bring them to one sign before adding.
    AddRotation(b, -q);
    Animation& animation = MakeAnimation(*root, {&a, &b});
    Play(animation, a, 1.0f);
    Play(animation, b, 1.0f);
    animation.Sample();
    const Quaternionf result = body->GetLocalRotation();
    // Either sign of the result is right, hence the absolute value.
    EXPECT_NEAR(std::fabs(Dot(result, q)), 1.0f, 1e-5f);
}

TEST_F(AnimationBlendingTest, ABoolIsSetWhenTheWeightedSumIsNotZero)
{
    AnimationClip& on = ValueClip("On", 1.0f, "m_Switch");
    AnimationClip& off = ValueClip("Off", 0.0f, "m_Switch");
    AddValue(on, 1.0f, "m_Byte");
    AddValue(off, 0.0f, "m_Byte");
    Animation& animation = MakeAnimation(*root, {&on, &off});
    Play(animation, on, 1.0f);
    Play(animation, off, 1.0f);
    animation.Sample();
    // The sum is 0.5 * 1 + 0.5 * 0 = 0.5, which is not zero and so sets the bool.
    EXPECT_TRUE(holder->m_Switch);
    EXPECT_EQ(holder->m_Byte, 1);
    Play(animation, on, 0.0f);
    // Set by hand, so that the false below has to come from the sample.
    holder->m_Switch = true;
    animation.Sample();
    EXPECT_FALSE(holder->m_Switch);
}

// Layer 2 at 0.25 takes a quarter, layer 1 at 1 the rest; the crowd of layer
// 0 gets nothing. With 33 playing states the blend leaves the 32-state path.
TEST_F(AnimationBlendingTest, ThirtyThreeStatesTakeTheGeneralPathWithTheSameResult)
{
    // With the two upper states this makes 32 and then 33, one on each side of the limit.
    for (int crowd : {30, 31})
    {
        std::vector<AnimationClip*> clips = {&ValueClip("Top", 100.0f), &ValueClip("Middle", 10.0f)};
        // Values from 1000 up make even a small share leaking to layer 0 visible in the result.
        for (int i = 0; i < crowd; ++i)
            clips.push_back(&ValueClip("Crowd" + std::to_string(i), 1000.0f + i));
        Animation& animation = AddComponent<Animation>(*root);
        for (AnimationClip* clip : clips)
            animation.GetAnimations().push_back(PPtr<AnimationClip>(clip));
        // States are made from the clip list, so the list has to be filled before this call.
        animation.BuildAnimationStates();
        Play(animation, *clips[0], 0.25f, 2);
        Play(animation, *clips[1], 1.0f, 1);
        for (int i = 0; i < crowd; ++i)
            Play(animation, *clips[2 + i], 1.0f, 0);
        // Clears the result of the first pass, which would otherwise satisfy the second.
        holder->m_Value = 0.0f;
        animation.Sample();
        // 25 + 7.5 = 32.5: Middle asks for 1 but gets just the 0.75 that Top left.
        EXPECT_FLOAT_EQ(holder->m_Value, 0.25f * 100.0f + 0.75f * 10.0f) << crowd + 2 << " states";
        EXPECT_EQ(animation.UsedGeneralPath(), crowd + 2 > 32);
        // Removes the component so that the second pass has the root to itself.
        DestroyObjectChecked(&animation);
    }
}

TEST_F(AnimationBlendingTest, AnAdditiveStateAddsItsOffsetOnceWhateverItsWeight)
{
    AnimationClip& base = MakeClip("Base");
    AddPosition(base, Vector3f(1, 0, 0), Vector3f(1, 0, 0));
    AnimationClip& lift = MakeClip("Lift");
    AddPosition(lift, Vector3f(0, 5, 0), Vector3f(0, 7, 0));
    Animation& animation = MakeAnimation(*root, {&base, &lift});
    Play(animation, base, 1.0f);
    AnimationState& additive = Play(animation, lift, 2.0f);
    additive.SetBlendMode(kBlendModeAdditive);
    additive.SetTime(1.0f);
    // Time 1 is the clip's end. If it wrapped to 0, the state would stand on its first key and add
    // nothing.
    ASSERT_FLOAT_EQ(additive.GetWrappedTime(), 1.0f);
    animation.Sample();
    // The offset is (0, 7, 0) - (0, 5, 0) = (0, 2, 0). A weight of 2 counts as 1, or y would be 4.
    EXPECT_EQ(body->GetLocalPosition(), Vector3f(1, 2, 0));
    additive.SetWeightTargetImmediate(0.5f, false);
    animation.Sample();
    // Below 1 the weight does scale the offset: 0.5 * 2 = 1.
    EXPECT_EQ(body->GetLocalPosition(), Vector3f(1, 1, 0));
}

TEST_F(AnimationBlendingTest, AnAdditiveRotationTurnsByItsDifferenceFromTheFirstKey)
{
    const Quaternionf quarter = Normalize(Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));
    AnimationClip& base = MakeClip("Base");
    AddRotation(base, quarter);
    AnimationClip& turn = MakeClip("Turn");
    QuaternionCurve record;
    record.path = "Body";
    // The first key is the identity, so the difference at time 1 is the whole quarter turn.
    record.curve = RotationKeys({{0.0f, Quaternionf::identity()}, {1.0f, quarter}});
    turn.GetRotationCurves().push_back(record);
    turn.NotifyDidModify();
    Animation& animation = MakeAnimation(*root, {&base, &turn});
    Play(animation, base, 1.0f);
    AnimationState& additive = Play(animation, turn, 1.0f);
    additive.SetBlendMode(kBlendModeAdditive);
    additive.SetTime(1.0f);
    animation.Sample();
    // A quarter turn and a quarter turn about y: half a turn.
    EXPECT_NEAR(std::fabs(body->GetLocalRotation().y), 1.0f, 1e-5f);
    EXPECT_NEAR(body->GetLocalRotation().w, 0.0f, 1e-5f);
}

TEST_F(AnimationBlendingTest, EachBoundTransformHearsOneChangeASample)
{
    Transform& arm = MakeTransform("Arm", root);
    AddComponent<TransformListener>(arm);
    AddComponent<TransformListener>(*body);
    AnimationClip& clip = MakeClip();
    AddPosition(clip, Vector3f(1, 0, 0), Vector3f(2, 0, 0));
    Vector3Curve scale;
    scale.path = "Arm";
    scale.curve = VectorKeys({{0.0f, Vector3f(2, 2, 2)}});
    clip.GetScaleCurves().push_back(scale);
    clip.NotifyDidModify();
    Animation& animation = MakeAnimation(*root, {&clip});
    Play(animation, clip, 1.0f);
    // The listeners write to one shared list, so anything heard during the setup is dropped first.
    HeardTransformChanges().clear();
    animation.Sample();
    const std::string mask = std::to_string(kPositionChanged | kScaleChanged);
    // Both get the same mask, the union of all bound channels, though Body has only a position
    // curve and Arm only a scale curve.
    EXPECT_EQ(HeardTransformChanges(), std::vector<std::string>({"Body " + mask, "Arm " + mask}));
    EXPECT_EQ(arm.GetScaleKind(), Transform::CalculateScaleKind(Vector3f(2, 2, 2)));
    animation.SetAnimatePhysicsFlag(true);
    HeardTransformChanges().clear();
    animation.Sample();
    // With the physics flag on, the same messages carry one more bit, of value 16.
    const std::string physics = std::to_string(kPositionChanged | kScaleChanged | 16);
    EXPECT_EQ(HeardTransformChanges(), std::vector<std::string>({"Body " + physics, "Arm " + physics}));
}

TEST_F(AnimationBlendingTest, NothingPlayingSamplesNothing)
{
    AnimationClip& clip = ValueClip("Idle", 4.0f);
    Animation& animation = MakeAnimation(*root, {&clip});
    // A value the clip does not hold, so any write by the sample would show.
    holder->m_Value = -1.0f;
    animation.Sample();
    EXPECT_EQ(holder->m_Value, -1.0f);
    EXPECT_TRUE(animation.GetBoundCurves().empty()) << "no sample was due, so nothing was bound";
    Play(animation, clip, 0.00005f);
    animation.Sample();
    EXPECT_EQ(holder->m_Value, -1.0f) << "a weight below the threshold is no contribution";
}
