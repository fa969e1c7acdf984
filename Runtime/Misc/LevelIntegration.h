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

class LoadedObjectQueue;
class Object;

// ---- Services -----------------------------------------------------------------------------------
// What the level load asks of the subsystems above this layer (app shell,
// textures, cameras, text, graphics device, scripting host, particles,
// renderers, lightmaps). Unset entries do nothing (queries answer "none").
struct LevelIntegrationServices
{
    void (*hideOnScreenKeyboard)();
    void (*stopPlayingTextures)();
    void (*releaseCullingResults)();
    // The app shell's level-loaded hook.
    void (*levelLoaded)();
    void (*deleteCachedTextMeshes)();
    void (*releaseRenderTextureSurfaces)();
    void (*forgetGraphicsDeviceState)();
    void (*updateParticleSystemsBegin)();
    void (*updateParticleSystemsEnd)();
    void (*updateLegacyParticleEmitters)();
    void (*updateRenderers)();

    // LightmapSettings (class 157).
    int (*getLightmapsMode)(Object& lightmapSettings);
    int (*getLightmapCount)(Object& lightmapSettings);
    // Appends the loaded lightmaps to the current ones (up to their limit).
    void (*appendLightmaps)(Object& current, Object& loaded);
    // False when the object is not a renderer.
    bool (*getRendererLightmapIndex)(Object& object, int& lightmapIndex);
    void (*setRendererLightmapIndex)(Object& object, int lightmapIndex);
    // A script component whose script is the built-in script "Terrain".
    bool (*isTerrainScriptComponent)(Object& scriptComponent);
};
// Copied; null clears.
void SetLevelIntegrationServices(const LevelIntegrationServices* services);
const LevelIntegrationServices& GetLevelIntegrationServices();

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
// The process-wide generators of the legacy particle emitters and the skinned
// cloth: four state words each. Their owners register the state; generator
// k (1 to 5) gets x0 = k, x(i+1) = 1812433253 x(i) + 1 after every single load.
enum : int
{
    kLevelRandomGeneratorCount = 5,
    kRandomStateWordCount = 4,
};
// index 0 to 4; null removes.
void SetLevelRandomGenerator(int index, uint32_t* state);
void SeedRandomState(uint32_t seed, uint32_t* state);
void ReseedLevelRandomGenerators();
