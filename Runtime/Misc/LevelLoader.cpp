#include "Runtime/Misc/LevelLoader.h"

namespace
{
NullLevelLoader gNullLoader;
LevelLoader* gLoader = nullptr;
} // namespace

void SetLevelLoader(LevelLoader* loader) { gLoader = loader; }
LevelLoader& GetLevelLoader() { return gLoader != nullptr ? *gLoader : gNullLoader; }
bool IsLevelLoaderInstalled() { return gLoader != nullptr; }
