/*
 * Checks the table that maps each manager slot to a class ID and a live manager: how class IDs are
 * assigned, how slots are cleared and what an index out of range gives. The table is shared by the
 * whole process, so pointers set here are removed again.
 */
#include <gtest/gtest.h>

#include "ClassDoubles.h"
#include "ObjectModelTestEnvironment.h"
#include "Runtime/BaseClasses/GameManager.h"

TEST(ManagerSlots, ClassIDsByName)
{
    const ManagerSlotTable& table = GetManagerContext();
    EXPECT_EQ(table.classIDs[kNetworkManager], -1);
    EXPECT_EQ(GetManagerFromSlot(kNetworkManager), nullptr);
    EXPECT_EQ(table.classIDs[kMasterServerInterface], 155);
    // Listed in slot order, so a change to the slot enum has to be repeated here. The -1 is the
    // network manager, which has no registered class.
    const int expected[kManagerSlotCount] = {129, 13, 78, 11, 94, 116, 30, 5, 71, 98, 55, 141,
                                             52, 47, 147, -1, 155, 126, 29, 104, 127, 157, 196};
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
        EXPECT_EQ(table.classIDs[slot], expected[slot]) << slot;
    EXPECT_TRUE(IsWorldPlaying());
}

TEST(ManagerSlots, DestroyingAManagerClearsEverySlotHoldingIt)
{
    Object* manager = CreateObjectFromClassID(kTimeManagerID, 0, kMemBaseObject, kCreateAndRegister);
    GameManager* timeManager = static_cast<GameManager*>(manager);
    SetManagerPtrInContext(kTimeManager, timeManager);
    SetManagerPtrInContext(kDelayedCallManager, timeManager);
    // Same class as the destroyed manager, so its slot survives only if clearing compares pointers
    // and not class IDs.
    ScopedObject other(kTimeManagerID);
    SetManagerPtrInContext(kAudioManager, &other.as<GameManager>());

    EXPECT_STREQ(timeManager->GetName(), "TimeManager");
    DestroyEngineObject(manager);
    EXPECT_EQ(GetManagerFromSlot(kTimeManager), nullptr);
    EXPECT_EQ(GetManagerFromSlot(kDelayedCallManager), nullptr);
    EXPECT_EQ(GetManagerFromSlot(kAudioManager), &other.as<GameManager>());
    // The slot must not keep pointing at other after this scope ends.
    SetManagerPtrInContext(kAudioManager, nullptr);
}

TEST(ManagerSlots, SlotsOutsideTheTableAreEmpty)
{
    EXPECT_EQ(GetManagerFromSlot(-1), nullptr);
    EXPECT_EQ(GetManagerFromSlot(kManagerSlotCount), nullptr);
}
