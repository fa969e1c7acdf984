#include "Runtime/Misc/ScriptComponentHooks.h"

#include "Runtime/BaseClasses/GameObject.h"

namespace
{
enum : int
{
    kMonoBehaviourClassID = 114
};

ScriptComponentHooks gHooks = {};

bool IsScriptComponent(const Component& component)
{
    return Object::IsDerivedFromClassID(component.GetClassIDVirtual(), kMonoBehaviourClassID);
}
}

void SetScriptComponentHooks(const ScriptComponentHooks* hooks)
{
    gHooks = hooks ? *hooks : ScriptComponentHooks{};
}

Object* GetScriptOfComponent(Component& scriptComponent)
{
    return gHooks.getScript && IsScriptComponent(scriptComponent) ? gHooks.getScript(scriptComponent) : nullptr;
}

bool DescribeScript(Object* script, ScriptDescription& out)
{
    out = ScriptDescription();
    if (script == nullptr || gHooks.describeScript == nullptr)
        return false;
    gHooks.describeScript(*script, out);
    return true;
}

void DescribeScriptingClass(ScriptingClassPtr scriptingClass, ScriptingClassDescription& out)
{
    out = ScriptingClassDescription();
    if (scriptingClass != nullptr && gHooks.describeClass != nullptr)
        gHooks.describeClass(scriptingClass, out);
}

void GetScriptRequiredComponentClasses(ScriptingClassPtr scriptingClass, std::vector<ScriptingClassPtr>& out)
{
    out.clear();
    if (scriptingClass != nullptr && gHooks.getRequiredComponentClasses != nullptr)
        gHooks.getRequiredComponentClasses(scriptingClass, out);
}

Object* GetScriptForScriptingClass(ScriptingClassPtr scriptingClass)
{
    return scriptingClass && gHooks.getScriptForClass ? gHooks.getScriptForClass(scriptingClass) : nullptr;
}

Object* GetScriptForClassName(const char* className)
{
    return className && gHooks.getScriptForClassName ? gHooks.getScriptForClassName(className) : nullptr;
}

ScriptingClassPtr GetComponentScriptingClass(Component& component)
{
    if (IsScriptComponent(component))
    {
        ScriptDescription script;
        return DescribeScript(GetScriptOfComponent(component), script) ? script.scriptClass : nullptr;
    }
    return gHooks.getNativeClassScriptingClass ? gHooks.getNativeClassScriptingClass(component.GetClassIDVirtual())
                                               : nullptr;
}

bool IsScriptingSubclassOf(ScriptingClassPtr derived, ScriptingClassPtr base)
{
    if (derived == nullptr || base == nullptr)
        return false;
    if (derived == base)
        return true;
    return gHooks.isSubclassOf != nullptr && gHooks.isSubclassOf(derived, base);
}

void SetScriptOfComponent(Component& scriptComponent, Object* script)
{
    if (gHooks.setScript != nullptr)
        gHooks.setScript(scriptComponent, script);
}

bool HaveDestructionCallbacksRun(Component& scriptComponent)
{
    return gHooks.haveDestructionCallbacksRun != nullptr && IsScriptComponent(scriptComponent) &&
           gHooks.haveDestructionCallbacksRun(scriptComponent);
}
