/*
 * Holds the current collision converter in one service slot, which the three functions set, read
 * and query on behalf of their callers.
 */
#include "Runtime/Mono/ScriptCollisionConverter.h"

#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<ScriptCollisionConverter, NullScriptCollisionConverter> gConverter;
}

void SetScriptCollisionConverter(ScriptCollisionConverter* converter) { gConverter.Set(converter); }
ScriptCollisionConverter& GetScriptCollisionConverter() { return gConverter.Get(); }
bool IsScriptCollisionConverterInstalled() { return gConverter.IsInstalled(); }
