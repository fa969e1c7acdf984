/*
 * Keeps one process-wide shell slot behind three free functions, so callers never touch the slot
 * itself.
 */
#include "Runtime/Misc/ApplicationShell.h"

#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<ApplicationShell, NullApplicationShell> gShell;
}

void SetApplicationShell(ApplicationShell* shell) { gShell.Set(shell); }
ApplicationShell& GetApplicationShell() { return gShell.Get(); }
bool IsApplicationShellInstalled() { return gShell.IsInstalled(); }
