// The installers of the services the player reaches above itself: the app
// shell and the level loader.
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Misc/LevelLoader.h"

namespace
{
NullApplicationShell gNullShell;
ApplicationShell* gShell = nullptr;
NullLevelLoader gNullLoader;
LevelLoader* gLoader = nullptr;
} // namespace

void SetApplicationShell(ApplicationShell* shell) { gShell = shell; }
ApplicationShell& GetApplicationShell() { return gShell != nullptr ? *gShell : gNullShell; }
bool IsApplicationShellInstalled() { return gShell != nullptr; }

void SetLevelLoader(LevelLoader* loader) { gLoader = loader; }
LevelLoader& GetLevelLoader() { return gLoader != nullptr ? *gLoader : gNullLoader; }
bool IsLevelLoaderInstalled() { return gLoader != nullptr; }
