#pragma once
// Turning a level read by the loading thread into the running scene, on the
// main thread, in the three load modes: single (replaces the scene, sparing
// the objects registered with DontDestroyOnLoad), additive (adds objects and
// merges lightmaps) and the first level ("mainData").
//
// Sections: services; the load modes and their steps; lightmaps; the random
// generators re-seeded by a single load.

#include <cstdint>
#include <string>

#include "Runtime/Misc/LevelRandomGenerators.h"

class LoadedObjectQueue;

// ---- Services -----------------------------------------------------------------------------------
// A load reaches the app shell (ApplicationShell.h), the render areas'
// services (TextureServices.h, SceneRegistryServices.h, LightmapServices.h,
// MovieTextureServices.h), the scripting host (ScriptingHost.h), the graphics
// device and the player loop's particle and renderer hooks.

// ---- The load modes and their steps -------------------------------------------------------------------
void PlayerLoadLevel(int levelIndex, const std::string& levelPath, LoadedObjectQueue& queue);
void LoadAdditiveLevel(const std::string& levelPath, LoadedObjectQueue& queue);
void LoadFirstLevelManagers(LoadedObjectQueue& queue);
void CompleteLevelLoad(const std::string& levelPath, LoadedObjectQueue& queue);
void DestroyPreviousScene();
void CloseLevelFileAndAwake(const std::string& path, LoadedObjectQueue& queue);

// ---- Lightmaps ------------------------------------------------------------------------------------------
enum : int { kLightmapIndexNotReal = 254 };
void MergeLightmapsOfAdditiveLevel(LoadedObjectQueue& queue);
// "Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps"; "Unknown" otherwise.
const char* GetLightmapsModeName(int mode);

// ---- Random generators -----------------------------------------------------------------------------------
// The generators the installed LevelRandomGenerators keeps (LevelRandomGenerators.h).
void SeedRandomState(uint32_t seed, uint32_t* state);
void ReseedLevelRandomGenerators();
