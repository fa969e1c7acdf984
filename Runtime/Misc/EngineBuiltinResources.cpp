/*
 * Forwards the instance ID mapping to the built-in resource table's registration.
 */
#include "Runtime/Misc/EngineBuiltinResources.h"

#include "Runtime/Misc/BuiltinResourceManager.h"

void RegisterEngineBuiltinResources(EngineResourceInstanceIDFunction toInstanceID)
{
    RegisterBuiltinResources(toInstanceID);
}
