#include "Runtime/Misc/ApplicationShell.h"

namespace
{
NullApplicationShell gNullShell;
ApplicationShell* gShell = nullptr;
} // namespace

void SetApplicationShell(ApplicationShell* shell) { gShell = shell; }
ApplicationShell& GetApplicationShell() { return gShell != nullptr ? *gShell : gNullShell; }
bool IsApplicationShellInstalled() { return gShell != nullptr; }
