// The animation manager's two lists and its passes through the real time
// manager on a fake clock: components that animate physics move only in fixed
// steps, once per step; culled components are not updated.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "AnimationTestEnvironment.h"
#include "AnimationManagerSlots.h"

namespace
{

class AnimationManagerTest : public AnimationFixture
{
protected:
    void SetUp() override
    {
        AnimationFixture::SetUp();
        gManualClockNow = 0.0;
        slots.Install(&ReadManualClock);
        time = slots.time;
        manager = slots.manager;
        root = &MakeTransform("Root");
        body = &MakeTransform("Body", root);
        holder = &AddComponent<FieldHolder>(*body);
    }
    void TearDown() override
    {
        AnimationFixture::TearDown();
        slots.Clear();
    }
    // A looping clip driving the body's field from 0 to 1 over a second.
    Animation& Looping()
    {
        AnimationClip& clip = MakeClip("Loop");
        FloatCurve record;
        record.path = "Body";
        record.classID = FieldHolder::kClassID;
        record.attribute = "m_Value";
        record.curve = FloatKeys({{0.0f, 0.0f}, {1.0f, 1.0f}});
        clip.GetFloatCurves().push_back(record);
        clip.SetWrapMode(kWrapLoop);
        clip.NotifyDidModify();
        Animation& animation = MakeAnimation(*root, {&clip});
        animation.Play("Loop", kStopSameLayer);
        return animation;
    }
    // One frame of the player loop's time and animation steps; the fixed steps taken.
    int RunFrame(double seconds)
    {
        gManualClockNow += seconds;
        time->Update();
        int steps = 0;
        while (time->StepFixedTime())
        {
            manager->Update();
            ++steps;
        }
        manager->Update();
        return steps;
    }

    AnimationManagerSlots slots;
    TimeManager* time = nullptr;
    AnimationManager* manager = nullptr;
    Transform* root = nullptr;
    Transform* body = nullptr;
    FieldHolder* holder = nullptr;
};

TEST_F(AnimationManagerTest, AComponentThatAnimatesPhysicsIsUpdatedOncePerFixedStep)
{
    Animation& animation = Looping();
    animation.SetAnimatePhysics(true);
    ASSERT_TRUE(animation.IsInManagerList());
    bool sawNoStep = false;
    bool sawThreeSteps = false;
    const double frames[] = {0.02, 0.005, 0.005, 0.06, 0.013, 0.002, 0.06, 0.001};
    for (double frame : frames)
    {
        const int before = holder->refreshes;
        const float value = holder->m_Value;
        const int steps = RunFrame(frame);
        EXPECT_EQ(holder->refreshes - before, steps) << frame;
        if (steps == 0)
        {
            sawNoStep = true;
            EXPECT_EQ(holder->m_Value, value) << frame;
        }
        sawThreeSteps = sawThreeSteps || steps == 3;
    }
    EXPECT_TRUE(sawNoStep);
    EXPECT_TRUE(sawThreeSteps);
}

TEST_F(AnimationManagerTest, AFrameComponentIsUpdatedOncePerFrameWhateverTheSteps)
{
    Animation& animation = Looping();
    animation.SetAnimatePhysics(true);
    animation.SetAnimatePhysics(false);
    const double frames[] = {0.02, 0.06, 0.005};
    for (double frame : frames)
    {
        const int before = holder->refreshes;
        RunFrame(frame);
        EXPECT_EQ(holder->refreshes - before, 1) << frame;
    }
    // The keys have flat tangents: the value eases, 3t^2 - 2t^3.
    const double t = std::fmod(time->GetCurTime(), 1.0);
    EXPECT_NEAR(holder->m_Value, 3 * t * t - 2 * t * t * t, 1e-5);
}

TEST_F(AnimationManagerTest, CullingByRenderersWithNoneBelowIsNeverUpdated)
{
    Animation& animation = Looping();
    animation.SetCullingType(kAnimationBasedOnRenderers);
    EXPECT_FALSE(animation.IsInManagerList());
    const int before = holder->refreshes;
    for (int i = 0; i < 5; ++i)
        RunFrame(0.02);
    EXPECT_EQ(holder->refreshes, before);
    // Back to always animating: in the list again and moving.
    animation.SetCullingType(kAnimationAlwaysAnimate);
    EXPECT_TRUE(animation.IsInManagerList());
    RunFrame(0.02);
    EXPECT_EQ(holder->refreshes, before + 1);
}

TEST_F(AnimationManagerTest, ADisabledComponentLeavesTheListsAndComesBack)
{
    Animation& animation = Looping();
    ASSERT_TRUE(animation.IsInManagerList());
    animation.SetEnabled(false);
    EXPECT_FALSE(animation.IsInManagerList());
    const int before = holder->refreshes;
    RunFrame(0.02);
    EXPECT_EQ(holder->refreshes, before);
    animation.SetEnabled(true);
    EXPECT_TRUE(animation.IsInManagerList());
}
} // namespace

// The list keeps its components packed: leaving leaves a hole that closes
// later, so every component's slot must follow the closing, or the next one
// to leave would clear another's slot.
TEST_F(AnimationManagerTest, ComponentsLeavingAndJoiningKeepTheListInOrder)
{
    AnimationClip& clip = MakeClip("Loop");
    clip.SetWrapMode(kWrapLoop);
    std::vector<Animation*> animations;
    for (int i = 0; i < 6; ++i)
    {
        Animation& animation = MakeAnimation(MakeTransform("Holder"), {&clip});
        animation.Play("Loop", kStopSameLayer);
        animations.push_back(&animation);
    }
    AnimationManager::AnimationList& list = manager->GetFrameAnimations();
    auto order = [&list, &animations] {
        std::vector<int> listed;
        for (size_t slot = 0; slot < list.GetSlotCount(); ++slot)
            for (size_t i = 0; i < animations.size(); ++i)
                if (list.GetSlot(slot) == animations[i])
                    listed.push_back(static_cast<int>(i));
        return listed;
    };
    ASSERT_EQ(order(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (int i : {1, 2, 3, 4})
        animations[static_cast<size_t>(i)]->SetEnabled(false);
    EXPECT_EQ(order(), (std::vector<int>{0, 5}));
    // Closed up by now: the last one leaves from its new slot, not its old one.
    animations[5]->SetEnabled(false);
    EXPECT_TRUE(animations[0]->IsInManagerList());
    EXPECT_FALSE(animations[5]->IsInManagerList());
    EXPECT_EQ(order(), (std::vector<int>{0}));
    animations[3]->SetEnabled(true);
    animations[1]->SetEnabled(true);
    RunFrame(0.02);
    EXPECT_EQ(order(), (std::vector<int>{0, 3, 1}));
    EXPECT_EQ(list.GetSlotCount(), list.size()) << "a pass starts with the holes closed";
    animations[3]->SetEnabled(false);
    animations[0]->SetEnabled(false);
    EXPECT_EQ(order(), (std::vector<int>{1}));
    EXPECT_EQ(list.size(), 1u);
}
