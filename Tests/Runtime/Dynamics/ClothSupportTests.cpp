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

// The skinned meshes rely on the pass: it runs every frame while physics
// runs, though no cloth exists and the cloth list stays empty, and not at
// all when physics never started (no cloth scenes were made).
TEST(ClothSupport, ThePassRunsEveryFrameWithoutClothAndNotWithoutPhysics)
{
    std::vector<KitScene*> scenes = GetClothScenes();
    ASSERT_FALSE(scenes.empty());
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(RunClothPass(scenes, GetPhysicsKitSDK())) << frame;
    EXPECT_EQ(scenes, GetClothScenes());

    std::vector<KitScene*> none;
    EXPECT_FALSE(RunClothPass(none, nullptr));
    EXPECT_TRUE(none.empty());
}
