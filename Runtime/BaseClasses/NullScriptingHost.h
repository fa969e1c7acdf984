/*
 * Answers each scripting request with a fixed neutral result, so that engine code can call the
 * host without first asking whether a runtime exists. It keeps no state, so calls may come in
 * whatever order. Queries report nothing found and actions do nothing, while unloading is always
 * allowed.
 */
#pragma once
// The scripting host of a player without a managed runtime: objects keep no
// handle, no script is known, a script component has a managed instance
// while it has a wrapper and may always be unloaded.

#include "Runtime/BaseClasses/ScriptingHost.h"

class NullScriptingHost : public ScriptingHost
{
public:
    // Object reads handle 0 as no handle, so its wrapper code then never frees, weakens or
    // restores one.
    uint32_t NewPinnedHandle(ScriptingObjectPtr) override { return 0; }
    uint32_t NewWeakHandle(ScriptingObjectPtr, bool) override { return 0; }
    ScriptingObjectPtr GetHandleTarget(uint32_t) override { return nullptr; }
    void FreeHandle(uint32_t) override {}
    void ClearNativePointer(ScriptingObjectPtr) override {}

    int GetScriptExecutionOrder(Object&) override { return 0; }

    Object* GetScript(Component&) override { return nullptr; }
    // False leaves the description untouched, so its contents mean nothing to the caller.
    bool DescribeScript(Object&, ScriptDescription&) override { return false; }
    void DescribeClass(ScriptingClassPtr, ScriptingClassDescription&) override {}
    // Appends nothing, so the caller's vector keeps what it held.
    void GetRequiredComponentClasses(ScriptingClassPtr, std::vector<ScriptingClassPtr>&) override {}
    Object* GetScriptForClass(ScriptingClassPtr) override { return nullptr; }
    Object* GetScriptForClassName(const char*) override { return nullptr; }
    ScriptingClassPtr GetNativeClassScriptingClass(int) override { return nullptr; }
    bool IsSubclassOf(ScriptingClassPtr, ScriptingClassPtr) override { return false; }
    void SetScript(Component&, Object*) override {}
    bool HaveDestructionCallbacksRun(Component&) override { return false; }
    bool IsTerrainScriptComponent(Object&) override { return false; }
    void InvokeFontTextureRebuildCallback(Object&) override {}

    void CollectManagedHeap() override {}
    // The one answer that depends on its argument, hence defined outside the class.
    bool HasManagedInstance(Object& scriptComponent) override;
    void RebuildScriptInstance(Object&) override {}
    bool PrepareForUnload(Object&) override { return true; }

    void* GetCurrentDomain() override { return nullptr; }
    void AttachThread(void*) override {}
    void DetachThread() override {}

    void MakeMasterGUIEventCurrent() override {}

    void ShutdownManagedRuntime() override {}
};
