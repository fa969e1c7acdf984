#include <gtest/gtest.h>

#include "Runtime/Misc/ColorSpaceAndNavigation.h"

namespace
{
TEST(ColorSpace, UndecidedUntilSetAndNeverLinearBefore)
{
    // Nothing in this test program decides the colour space before this test.
    EXPECT_EQ(GetActiveColorSpace(), kUninitializedColorSpace);
    EXPECT_NE(GetActiveColorSpace(), kLinearColorSpace);
    SetActiveColorSpace(kLinearColorSpace);
    EXPECT_EQ(GetActiveColorSpace(), kLinearColorSpace);
    SetActiveColorSpace(kGammaColorSpace);
    EXPECT_EQ(GetActiveColorSpace(), kGammaColorSpace);
    SetActiveColorSpace(kUninitializedColorSpace);
}

struct CountingNavMeshManager : INavMeshManager
{
    void Update() override { ++updates; }
    int updates = 0;
};

// What the player loop does with the hook each frame.
void UpdateNavigationIfPresent()
{
    if (INavMeshManager* manager = GetNavMeshManager())
        manager->Update();
}

TEST(NavigationHooks, ManagerIsReachableOnlyWhileRegistered)
{
    EXPECT_EQ(GetNavMeshManager(), nullptr);
    CountingNavMeshManager manager;
    SetNavMeshManager(&manager);
    UpdateNavigationIfPresent();
    EXPECT_EQ(manager.updates, 1);
    SetNavMeshManager(nullptr); // navigation shut down
    UpdateNavigationIfPresent();
    EXPECT_EQ(manager.updates, 1);
    EXPECT_EQ(GetNavMeshHeightQuery(), nullptr);
}
} // namespace
