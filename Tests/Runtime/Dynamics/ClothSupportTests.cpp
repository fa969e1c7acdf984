// The cloth pass's smoothed delta time and the controller manager's life.
#include <gtest/gtest.h>

#include "Runtime/Dynamics/ClothSupport.h"
#include "Runtime/Dynamics/PhysicsManager.h"

TEST(ClothSupport, TheFirstDeltaTimeIsTakenThenEachMovesOnePercentTowardsIt)
{
    float smoothed = SmoothClothDeltaTime(0.0f, 0.05f);
    EXPECT_EQ(smoothed, 0.05f);
    smoothed = SmoothClothDeltaTime(smoothed, 0.15f);
    EXPECT_FLOAT_EQ(smoothed, 0.01f * 0.15f + 0.99f * 0.05f);
}

TEST(ClothSupport, WithPhysicsRunningTheClothListHasAnEntryAndTheControllerManagerExists)
{
    ASSERT_NE(GetPhysicsKitSDK(), nullptr);
    EXPECT_GE(GetClothScenes().size(), 1u);
    EXPECT_LE(GetClothScenes().size(), 32u);
    for (KitScene* scene : GetClothScenes())
        EXPECT_EQ(scene, nullptr);
    EXPECT_TRUE(HasControllerManager());
}

TEST(ClothSupport, WithoutClothScenesThePassDoesNothing)
{
    std::vector<KitScene*> none;
    RunClothPass(none, nullptr);
    EXPECT_TRUE(none.empty());
}
