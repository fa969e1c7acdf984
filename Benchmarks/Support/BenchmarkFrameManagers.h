#pragma once
// The managers a benchmark's frames run on, made once per process over the
// benchmark's own clock (gManualClockNow, moved by hand): the time manager,
// reset, and the delayed-call manager, each a fresh one in its slot.
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Tests/TestSupport/FunctionClock.h"

template <class T>
T& MakeBenchmarkManager(int slot, int classID)
{
    T* manager = static_cast<T*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister));
    manager->Reset();
    SetManagerPtrInContext(slot, manager);
    return *manager;
}

inline void StartBenchmarkFrameManagers()
{
    static const bool started = [] {
        InstallFunctionClock(&ReadManualClock);
        MakeBenchmarkManager<TimeManager>(kTimeManager, kTimeManagerClassID).ResetTime();
        MakeBenchmarkManager<DelayedCallManager>(kDelayedCallManager, kDelayedCallManagerClassID);
        return true;
    }();
    (void)started;
}
