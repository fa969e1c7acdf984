#pragma once
// The scripting host's module: MonoManager for the class registry, and the
// scripting host over the managed runtime (wrapper handles, the managed
// heap's collection, the runtime's shutdown at quit) installed in the
// engine's scripting-host slot. The app shell starts the runtime itself
// (InitializeMono, MonoRuntime.h) after the modules are installed and before
// the engine starts; until the runtime runs, the host answers as the Null one.

#include "Runtime/BaseClasses/EngineModule.h"
#include "Runtime/BaseClasses/NullScriptingHost.h"

class MonoScriptingHost : public NullScriptingHost
{
public:
    uint32_t NewPinnedHandle(ScriptingObjectPtr object) override;
    uint32_t NewWeakHandle(ScriptingObjectPtr object, bool trackResurrection) override;
    ScriptingObjectPtr GetHandleTarget(uint32_t handle) override;
    void FreeHandle(uint32_t handle) override;
    // The wrapper's field for its native object, found by name ("m_CachedPtr");
    // a wrapper without one holds no pointer to clear.
    void ClearNativePointer(ScriptingObjectPtr object) override;
    void CollectManagedHeap() override;
    void* GetCurrentDomain() override;
    void ShutdownManagedRuntime() override;
};

// The host the module installs.
MonoScriptingHost& GetMonoScriptingHost();

extern const ClassEntryFunction kMonoEntries[];
extern const int kMonoEntryCount;
extern const EngineModule kMonoModule;
