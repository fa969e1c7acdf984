#pragma once
// The native class IDs the scripting host names.

enum ScriptingClassID : int
{
    kMonoBehaviourClassID = 114,
    kMonoScriptClassID = 115,
    kMonoManagerClassID = 116,
};
