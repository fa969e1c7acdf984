/*
 * Holds the process-wide slot through which a single level load finds the generator states to
 * re-seed, with a null fallback that has none.
 */
#include "Runtime/Misc/LevelRandomGenerators.h"

#include "Runtime/Utilities/ServiceSlot.h"

namespace
{
ServiceSlot<LevelRandomGenerators, NullLevelRandomGenerators> gGenerators;
}

void SetLevelRandomGenerators(LevelRandomGenerators* generators) { gGenerators.Set(generators); }
LevelRandomGenerators& GetLevelRandomGenerators() { return gGenerators.Get(); }
bool IsLevelRandomGeneratorsInstalled() { return gGenerators.IsInstalled(); }
