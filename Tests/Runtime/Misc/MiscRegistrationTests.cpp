/*
 * Checks that four settings managers are registered under the right class IDs, names and slots,
 * and that each can be made with defaults, put in its slot and destroyed. One table drives the
 * first two tests; the last looks at the default build settings.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "SettingsTestEnvironment.h"

namespace
{
struct ManagerClass
{
    int classID;
    const char* name;
    int slot;
};

// Each row ties a class ID to its name and its slot, so a new manager needs only a new row to be
// covered by both loops.
const ManagerClass kManagers[] = {
    {129, "PlayerSettings", kPlayerSettings},
    {141, "BuildSettings", kBuildSettings},
    {47, "QualitySettings", kQualitySettings},
    {147, "ResourceManager", kResourceManager},
};

TEST(MiscRegistration, ManagersAreGlobalManagersInTheirSlots)
{
    for (const ManagerClass& manager : kManagers)
    {
        EXPECT_EQ(ClassIDToString(manager.classID), manager.name);
        EXPECT_EQ(Object::StringToClassID(manager.name), manager.classID);
        // The direct parent has to be GlobalGameManager; a deeper descendant would fail here.
        EXPECT_EQ(Object::GetSuperClassID(manager.classID), GlobalGameManager::kClassID) << manager.name;
        EXPECT_FALSE(ClassIDToRTTI(manager.classID)->isAbstract);
        EXPECT_EQ(GetManagerContext().classIDs[manager.slot], manager.classID) << manager.name;
    }
}

// What the global-manager load does for a slot that "mainData" does not fill.
TEST(MiscRegistration, DefaultManagersAreMadeResetAwokenAndNamed)
{
    for (const ManagerClass& manager : kManagers)
    {
        Object* object = CreateObjectFromClassID(manager.classID, 0, kMemBaseObject, kCreateAndRegister);
        ASSERT_NE(object, nullptr) << manager.name;
        EXPECT_EQ(object->GetClassIDVirtual(), manager.classID);
        // Defaults are set before FinishLoad, so the object wakes with valid values. The name
        // comes last.
        object->Reset();
        object->FinishLoad(0);
        object->SetName(manager.name);
        EXPECT_STREQ(object->GetName(), manager.name);
        SetManagerPtrInContext(manager.slot, static_cast<GameManager*>(object));
        DestroyEngineObject(object);
        // A destroyed manager never leaves its slot dangling.
        EXPECT_EQ(GetManagerFromSlot(manager.slot), nullptr);
    }
}

TEST(MiscRegistration, DefaultBuildSettingsHaveLevelZeroInMainData)
{
    // Reset alone yields one level, so index 0 is valid without any file being read.
    ScopedManager<BuildSettings> settings;
    settings->Reset();
    settings->FinishLoad(0);
    EXPECT_EQ(settings->GetLevelCount(), 1);
    EXPECT_EQ(settings->GetLevelFileName(0), "mainData");
    SetManagerPtrInContext(kBuildSettings, settings.get());
    EXPECT_EQ(GetBuildSettingsPtr(), settings.get());
    EXPECT_EQ(&GetBuildSettings(), settings.get());
    // Empties the slot again, so it does not keep pointing at settings that go out of scope here.
    SetManagerPtrInContext(kBuildSettings, nullptr);
}
} // namespace
