#pragma once
// What adding, removing, finding and naming components ask of the scripting
// host (ScriptingHost.h) about script components (MonoBehaviour) and their
// managed classes. Without an installed host no script is known: a script
// component has no script and no managed class, and no script is found by
// class or name.

#include <vector>

#include "Runtime/BaseClasses/ScriptingHost.h"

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
