#pragma once
// What adding, removing, finding and naming components ask of the scripting
// host about script components (MonoBehaviour) and their managed classes. The
// scripting host installs the hooks at start-up; without them no script is
// known: a script component has no script and no managed class, and no
// script is found by class or name.
//
// Sections: descriptions; the hooks; queries over the hooks.

#include <string>
#include <vector>

class Component;
class Object;
class ScriptingClass;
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

// ---- The hooks ------------------------------------------------------------------------------
struct ScriptComponentHooks
{
    // The script component's MonoScript, or null.
    Object* (*getScript)(Component& scriptComponent);
    void (*describeScript)(Object& script, ScriptDescription& out);
    void (*describeClass)(ScriptingClassPtr scriptingClass, ScriptingClassDescription& out);
    // The managed classes of the non-null type objects of the class's
    // required-types list, in array order.
    void (*getRequiredComponentClasses)(ScriptingClassPtr scriptingClass, std::vector<ScriptingClassPtr>& out);
    Object* (*getScriptForClass)(ScriptingClassPtr scriptingClass);
    Object* (*getScriptForClassName)(const char* className);
    // The managed class registered for a native class, or null.
    ScriptingClassPtr (*getNativeClassScriptingClass)(int classID);
    // True when derived equals base or derives from it (interfaces included).
    bool (*isSubclassOf)(ScriptingClassPtr derived, ScriptingClassPtr base);
    // Gives the component its script and builds its managed instance; the
    // script's code may destroy the component meanwhile.
    void (*setScript)(Component& scriptComponent, Object* script);
    // Whether the component's OnDisable/OnDestroy callbacks have already run.
    bool (*haveDestructionCallbacksRun)(Component& scriptComponent);
};

// The hooks are copied; null removes them.
void SetScriptComponentHooks(const ScriptComponentHooks* hooks);

// ---- Queries over the hooks -------------------------------------------------------------------
Object* GetScriptOfComponent(Component& scriptComponent);
// False without a script; out is then left at its defaults.
bool DescribeScript(Object* script, ScriptDescription& out);
void DescribeScriptingClass(ScriptingClassPtr scriptingClass, ScriptingClassDescription& out);
void GetScriptRequiredComponentClasses(ScriptingClassPtr scriptingClass, std::vector<ScriptingClassPtr>& out);
Object* GetScriptForScriptingClass(ScriptingClassPtr scriptingClass);
Object* GetScriptForClassName(const char* className);
// A script component's script class, else the class registered for its native class.
ScriptingClassPtr GetComponentScriptingClass(Component& component);
bool IsScriptingSubclassOf(ScriptingClassPtr derived, ScriptingClassPtr base);
void SetScriptOfComponent(Component& scriptComponent, Object* script);
bool HaveDestructionCallbacksRun(Component& scriptComponent);
