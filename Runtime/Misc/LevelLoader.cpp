/*
 * Holds the one process-wide LevelLoader slot; callers reach the installed loader or the null one
 * through it.
 */
#include "Runtime/Misc/LevelLoader.h"

#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<LevelLoader, NullLevelLoader> gLoader;
}

void SetLevelLoader(LevelLoader* loader) { gLoader.Set(loader); }
LevelLoader& GetLevelLoader() { return gLoader.Get(); }
bool IsLevelLoaderInstalled() { return gLoader.IsInstalled(); }
