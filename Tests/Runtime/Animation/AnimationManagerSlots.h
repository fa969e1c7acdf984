#pragma once
// The time manager on a test clock and the animation manager, each in its
// slot, for the tests that run the manager's frame pass.

#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/TestSupport/FunctionClock.h"

struct AnimationManagerSlots
{
    TimeManager* time = nullptr;
    AnimationManager* manager = nullptr;

    void Install(double (*clock)())
    {
        InstallFunctionClock(clock);
        time = static_cast<TimeManager*>(
            CreateObjectFromClassID(TimeManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        time->Reset();
        time->ResetTime();
        SetManagerPtrInContext(kTimeManager, time);
        manager = static_cast<AnimationManager*>(
            CreateObjectFromClassID(AnimationManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(kAnimationManager, manager);
    }

    // Empties both slots and puts the platform clock back; the managers
    // stay for whoever destroys the test's objects.
    void Clear()
    {
        SetManagerPtrInContext(kAnimationManager, nullptr);
        SetManagerPtrInContext(kTimeManager, nullptr);
        InstallFunctionClock(nullptr);
    }
};
