#pragma once
// The engine class of the loading tests: a stored asset that records its
// awake calls, can resolve its reference on the loading thread, and lets a
// test run code inside its threaded awake. Registered by
// LoadingTestEnvironment.cpp with the base classes and Transform.

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Serialize/SerializeTraits.h"

class LoadingAsset : public Object
{
    DECLARE_OBJECT_CLASS(LoadingAsset, kFirstTestClassID + 3, Object)
public:
    LoadingAsset(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}
    DECLARE_OBJECT_SERIALIZE()

    // Main thread only.
    void CheckConsistency() override { ++consistencyChecks; }
    void FinishLoad(int mode) override
    {
        if (consistencyChecks <= static_cast<int>(finishLoadModes.size()))
            ++finishLoadsWithoutCheck;
        finishLoadModes.push_back(mode);
    }
    // Resolves m_Reference as loading-thread code does, then runs the hook.
    void FinishLoadThreaded() override;

    int32_t m_Value = 0;
    PPtr<Object> m_Reference;

    std::vector<int> finishLoadModes;
    int consistencyChecks = 0;
    // FinishLoad calls that no CheckConsistency of their own came before.
    int finishLoadsWithoutCheck = 0;
    std::atomic<int> finishLoadThreadedCount{0};
    Object* resolvedOnLoadingThread = nullptr;

    // Runs inside every FinishLoadThreaded while set; tests clear it.
    static std::function<void(LoadingAsset&)>& ThreadedAwakeHook();
};

template <class TransferFunction>
void LoadingAsset::Transfer(TransferFunction& transfer)
{
    TRANSFER(m_Value);
    TRANSFER(m_Reference);
}

int RegisterClass_LoadingAsset();
