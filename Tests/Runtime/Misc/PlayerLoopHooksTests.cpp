// The loop's hook table on its own, linked without the player: a module's
// slots are filled, run and emptied, and a value outside the table is ignored.
#include <gtest/gtest.h>

#include "Runtime/Misc/PlayerLoopHooks.h"

namespace
{
int gRuns = 0;
void CountRun() { ++gRuns; }
}

TEST(PlayerLoopHooks, AFilledSlotRunsUntilItIsEmptiedOrTheTableCleared)
{
    gRuns = 0;
    RunPlayerLoopHook(kHookGUIRepaint); // empty: nothing
    SetPlayerLoopHook(kHookGUIRepaint, &CountRun);
    RunPlayerLoopHook(kHookGUIRepaint);
    RunPlayerLoopHook(kHookRenderCameras); // another slot
    EXPECT_EQ(gRuns, 1);
    SetPlayerLoopHook(kHookGUIRepaint, nullptr);
    RunPlayerLoopHook(kHookGUIRepaint);
    EXPECT_EQ(gRuns, 1);
    SetPlayerLoopHook(kHookRenderCameras, &CountRun);
    ClearPlayerLoopHooks();
    RunPlayerLoopHook(kHookRenderCameras);
    EXPECT_EQ(gRuns, 1);
}

TEST(PlayerLoopHooks, AValueOutsideTheTableIsIgnored)
{
    gRuns = 0;
    for (int outside : {-1, int(kPlayerLoopHookCount), int(kPlayerLoopHookCount) + 100})
    {
        SetPlayerLoopHook(static_cast<PlayerLoopHook>(outside), &CountRun);
        RunPlayerLoopHook(static_cast<PlayerLoopHook>(outside));
    }
    for (int hook = 0; hook < kPlayerLoopHookCount; ++hook)
        RunPlayerLoopHook(static_cast<PlayerLoopHook>(hook));
    EXPECT_EQ(gRuns, 0);
}
