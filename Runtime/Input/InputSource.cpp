/*
 * Holds the installed touch source in one slot, with NullInputSource as the slot's fallback type.
 */
#include "Runtime/Input/InputSource.h"

#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<InputSource, NullInputSource> gInputSource;
}

void SetInputSource(InputSource* source) { gInputSource.Set(source); }
InputSource& GetInputSource() { return gInputSource.Get(); }
bool IsInputSourceInstalled() { return gInputSource.IsInstalled(); }
