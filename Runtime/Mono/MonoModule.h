#pragma once
// The scripting host's module: MonoManager, TextAsset, MonoScript and MonoBehaviour for the
// class registry, and the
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
    // A MonoScript's kind, class and names; other objects are not known.
    bool DescribeScript(Object& script, ScriptDescription& out) override;
    void DescribeClass(ScriptingClassPtr scriptingClass, ScriptingClassDescription& out) override;
    // AttributeHelperEngine.GetRequiredComponents of the class.
    void GetRequiredComponentClasses(ScriptingClassPtr scriptingClass,
                                     std::vector<ScriptingClassPtr>& out) override;
    Object* GetScriptForClass(ScriptingClassPtr scriptingClass) override;
    Object* GetScriptForClassName(const char* className) override;
    bool IsSubclassOf(ScriptingClassPtr derived, ScriptingClassPtr base) override;
    // The class map's entry; null outside it.
    ScriptingClassPtr GetNativeClassScriptingClass(int classID) override;
    // Script components (MonoBehaviour).
    int GetScriptExecutionOrder(Object& scriptComponent) override;
    Object* GetScript(Component& scriptComponent) override;
    void SetScript(Component& scriptComponent, Object* script) override;
    bool HaveDestructionCallbacksRun(Component& scriptComponent) override;
    bool HasManagedInstance(Object& scriptComponent) override;
    void RebuildScriptInstance(Object& scriptComponent) override;
    bool PrepareForUnload(Object& scriptComponent) override;
    // Also runs the coroutine releases the finaliser queued.
    void CollectManagedHeap() override;
    void* GetCurrentDomain() override;
    // Through the attached-thread table; a failed attach is logged.
    void AttachThread(void* domain) override;
    void DetachThread() override;
    // Event.Internal_MakeMasterEventCurrent, when the engine image has it.
    void MakeMasterGUIEventCurrent() override;
    // Font.InvokeFontTextureRebuildCallback_Internal on the font's wrapper (made if needed).
    void InvokeFontTextureRebuildCallback(Object& font) override;
    void ShutdownManagedRuntime() override;
};

// The host the module installs.
MonoScriptingHost& GetMonoScriptingHost();

extern const ClassEntryFunction kMonoEntries[];
extern const int kMonoEntryCount;
extern const EngineModule kMonoModule;
