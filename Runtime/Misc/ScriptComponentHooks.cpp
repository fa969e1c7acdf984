/*
 * Passes questions about script components and their managed classes to the scripting host,
 * answering null or non-script input itself where a function checks for it. Output parameters are
 * reset before the host is asked, so results of an earlier call do not linger.
 * GetComponentScriptingClass joins two routes: a script component goes through its script's
 * description, another component through its native class ID.
 */
#include "Runtime/Misc/ScriptComponentHooks.h"

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/GameObject.h"

namespace
{
bool IsScriptComponent(const Component& component)
{
    // Tests descent rather than equality, so classes derived from MonoBehaviour count as well.
    return Object::IsDerivedFromClassID(component.GetClassIDVirtual(), kMonoBehaviourClassID);
}
}

Object* GetScriptOfComponent(Component& scriptComponent)
{
    return IsScriptComponent(scriptComponent) ? GetScriptingHost().GetScript(scriptComponent) : nullptr;
}

bool DescribeScript(Object* script, ScriptDescription& out)
{
    out = ScriptDescription();
    return script != nullptr && GetScriptingHost().DescribeScript(*script, out);
}

void DescribeScriptingClass(ScriptingClassPtr scriptingClass, ScriptingClassDescription& out)
{
    out = ScriptingClassDescription();
    if (scriptingClass != nullptr)
        GetScriptingHost().DescribeClass(scriptingClass, out);
}

void GetScriptRequiredComponentClasses(ScriptingClassPtr scriptingClass, std::vector<ScriptingClassPtr>& out)
{
    out.clear();
    if (scriptingClass != nullptr)
        GetScriptingHost().GetRequiredComponentClasses(scriptingClass, out);
}

Object* GetScriptForScriptingClass(ScriptingClassPtr scriptingClass)
{
    return scriptingClass ? GetScriptingHost().GetScriptForClass(scriptingClass) : nullptr;
}

Object* GetScriptForClassName(const char* className)
{
    return className ? GetScriptingHost().GetScriptForClassName(className) : nullptr;
}

ScriptingClassPtr GetComponentScriptingClass(Component& component)
{
    if (IsScriptComponent(component))
    {
        ScriptDescription script;
        // A script component whose script is missing or cannot be described gives null; it does
        // not fall back to the class registered for its native type.
        return DescribeScript(GetScriptOfComponent(component), script) ? script.scriptClass : nullptr;
    }
    return GetScriptingHost().GetNativeClassScriptingClass(component.GetClassIDVirtual());
}

bool IsScriptingSubclassOf(ScriptingClassPtr derived, ScriptingClassPtr base)
{
    if (derived == nullptr || base == nullptr)
        return false;
    // A class counts as its own subclass, which is settled without the host.
    if (derived == base)
        return true;
    return GetScriptingHost().IsSubclassOf(derived, base);
}

void SetScriptOfComponent(Component& scriptComponent, Object* script)
{
    GetScriptingHost().SetScript(scriptComponent, script);
}

bool HaveDestructionCallbacksRun(Component& scriptComponent)
{
    return IsScriptComponent(scriptComponent) && GetScriptingHost().HaveDestructionCallbacksRun(scriptComponent);
}
