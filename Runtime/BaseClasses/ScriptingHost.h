#pragma once
// ScriptingHost: everything the engine asks of the managed runtime. Provided
// by the scripting host (the embedded runtime and its script bindings), which
// installs its implementation from its module's install; until then the
// NullScriptingHost answers: no handles, no scripts, no managed classes, an
// execution order of 0 for every script.
//
// The operations keep the names of the hooks they replaced; they are grouped
// by the engine part that calls them.
//
// Sections: descriptions; the interface; the installer.

#include <cstdint>
#include <string>
#include <vector>

class Component;
class Object;
class ScriptingObject;
class ScriptingClass;
using ScriptingObjectPtr = ScriptingObject*;
using ScriptingClassPtr = ScriptingClass*;

// ---- Descriptions ---------------------------------------------------------------------
// Class states of a script.
enum ScriptClassState : int
{
    kScriptClassValid = 0,
    kScriptClassNotCompiled = -1,
    kScriptClassNameMismatch = 4,
    kScriptClassAbstractOrInterface = 5,
};

struct ScriptDescription
{
    int classState = kScriptClassNotCompiled;
    bool isEditorScript = false;
    ScriptingClassPtr scriptClass = nullptr;
    // The class name alone, and namespace, a dot and class name (the class
    // name alone without a namespace).
    std::string className;
    std::string fullClassName;
};

struct ScriptingClassDescription
{
    std::string nameSpace;
    std::string name;
    // Type flag 0x20.
    bool isInterface = false;
    // A generic type definition or a generic instance.
    bool isGeneric = false;
};

// ---- The interface -------------------------------------------------------------------------
class ScriptingHost
{
public:
    virtual ~ScriptingHost() = default;

    // -- An engine object's managed wrapper (Object).
    virtual uint32_t NewPinnedHandle(ScriptingObjectPtr object) = 0;
    virtual uint32_t NewWeakHandle(ScriptingObjectPtr object, bool trackResurrection) = 0;
    virtual ScriptingObjectPtr GetHandleTarget(uint32_t handle) = 0;
    virtual void FreeHandle(uint32_t handle) = 0;
    // Writes 0 into the wrapper's pointer to its native object.
    virtual void ClearNativePointer(ScriptingObjectPtr object) = 0;

    // -- The loaded-object queue: the script component's script's execution order.
    virtual int GetScriptExecutionOrder(Object& scriptComponent) = 0;

    // -- Adding, removing, finding and naming components (script components).
    // The script component's MonoScript, or null.
    virtual Object* GetScript(Component& scriptComponent) = 0;
    // False when the host does not know the script; out is then left as it is.
    virtual bool DescribeScript(Object& script, ScriptDescription& out) = 0;
    virtual void DescribeClass(ScriptingClassPtr scriptingClass, ScriptingClassDescription& out) = 0;
    // The managed classes of the non-null type objects of the class's
    // required-types list, in array order.
    virtual void GetRequiredComponentClasses(ScriptingClassPtr scriptingClass,
                                             std::vector<ScriptingClassPtr>& out) = 0;
    virtual Object* GetScriptForClass(ScriptingClassPtr scriptingClass) = 0;
    virtual Object* GetScriptForClassName(const char* className) = 0;
    // The managed class registered for a native class, or null.
    virtual ScriptingClassPtr GetNativeClassScriptingClass(int classID) = 0;
    // True when derived derives from base (interfaces included); equal
    // classes are answered by the caller.
    virtual bool IsSubclassOf(ScriptingClassPtr derived, ScriptingClassPtr base) = 0;
    // Gives the component its script and builds its managed instance; the
    // script's code may destroy the component meanwhile.
    virtual void SetScript(Component& scriptComponent, Object* script) = 0;
    // Whether the component's OnDisable/OnDestroy callbacks have already run.
    virtual bool HaveDestructionCallbacksRun(Component& scriptComponent) = 0;
    // A script component whose script is the built-in script "Terrain" (level loads).
    virtual bool IsTerrainScriptComponent(Object& scriptComponent) = 0;

    // -- Unloading unused assets.
    // A full collection of every generation.
    virtual void CollectManagedHeap() = 0;
    virtual bool HasManagedInstance(Object& scriptComponent) = 0;
    virtual void RebuildScriptInstance(Object& scriptComponent) = 0;
    // Runs the behaviour's disable callbacks while it is enabled; false keeps it.
    virtual bool PrepareForUnload(Object& scriptComponent) = 0;

    // -- The preload manager's loading thread.
    // The managed domain the loading thread attaches to, captured on the main thread.
    virtual void* GetCurrentDomain() = 0;
    virtual void AttachThread(void* domain) = 0;
    virtual void DetachThread() = 0;

    // -- The immediate-mode GUI, before it dispatches an event: the script
    // class Event's master event becomes current (its record is the GUI's).
    virtual void MakeMasterGUIEventCurrent() = 0;

    // -- Fonts: a character request rebuilt the font's texture; the script
    // class Font's wrapper (made if needed) runs its rebuild callbacks.
    virtual void InvokeFontTextureRebuildCallback(Object& font) = 0;

    // -- The player's shutdown.
    virtual void ShutdownManagedRuntime() = 0;
};

// ---- The installer ----------------------------------------------------------------------------
// The caller keeps ownership; null puts the NullScriptingHost back.
void SetScriptingHost(ScriptingHost* host);
// The installed host, else the NullScriptingHost.
ScriptingHost& GetScriptingHost();
bool IsScriptingHostInstalled();
