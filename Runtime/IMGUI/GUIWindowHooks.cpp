/*
 * Keeps the one process-wide GUI window record in a slot that callers set and read.
 */
#include "Runtime/IMGUI/GUIWindowHooks.h"

#include "Runtime/Utilities/HookRecordSlot.h"

namespace
{
HookRecordSlot<GUIWindowHooks> gWindowHooks;
}

void SetGUIWindowHooks(const GUIWindowHooks* hooks)
{
    gWindowHooks.Set(hooks);
}

const GUIWindowHooks& GetGUIWindowHooks()
{
    return gWindowHooks.Get();
}
