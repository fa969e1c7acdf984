#include "Runtime/BaseClasses/ScriptingHost.h"

#include "Runtime/BaseClasses/NullScriptingHost.h"
#include "Runtime/BaseClasses/Object.h"

namespace
{
NullScriptingHost gNullHost;
ScriptingHost* gHost = nullptr;
} // namespace

bool NullScriptingHost::HasManagedInstance(Object& scriptComponent)
{
    return scriptComponent.GetCachedScriptingObject() != nullptr;
}

void SetScriptingHost(ScriptingHost* host) { gHost = host; }
ScriptingHost& GetScriptingHost() { return gHost != nullptr ? *gHost : gNullHost; }
bool IsScriptingHostInstalled() { return gHost != nullptr; }
