/*
 * Holds the process-wide slot for the scripting host and forwards installing, fetching and testing
 * to it.
 */
#include "Runtime/BaseClasses/ScriptingHost.h"

#include "Runtime/BaseClasses/NullScriptingHost.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<ScriptingHost, NullScriptingHost> gHost;
}

bool NullScriptingHost::HasManagedInstance(Object& scriptComponent)
{
    // With no runtime to ask, the cached wrapper pointer alone decides.
    return scriptComponent.GetCachedScriptingObject() != nullptr;
}

void SetScriptingHost(ScriptingHost* host) { gHost.Set(host); }
ScriptingHost& GetScriptingHost() { return gHost.Get(); }
bool IsScriptingHostInstalled() { return gHost.IsInstalled(); }
