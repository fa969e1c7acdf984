#pragma once
// The test scenes of the spawners, triggers, small scene behaviours, debug
// keys and the frame-rate counter (rows of the builder's test-scene table).
// Their objects are named apart from the playable level's, which the same
// build holds: field rows find objects by name across the build's files.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// A walker prefab spawned by a tagged spawner onto a start segment, a
// spawner whose prefab is a material, the speed and steering triggers, a
// periodic relay trigger finding the spawned relay, and a camera offset
// follower.
GameObject* BuildPrefabSpawner(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A guard that follows a spawned intruder, message groups, an anchor
// registry with an attacher, variant choosers, sinkers, a lifetime, a
// prefab placer and the decoration and destroyer components.
GameObject* BuildSceneBehaviours(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// Debug time keys linked to a behaviour that starts disabled.
GameObject* BuildDebugTimeKeys(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A running frame-rate counter.
GameObject* BuildFpsCounter(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// The benchmark loop: a short path and a giant walking it, with a counter
// that the debug keys turn on; level 0 reloads after each run.
GameObject* BuildBenchmarkLoop(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A probe of the playable level's giant spawner.
GameObject* BuildLevelSpawner(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// Triggers, a guard and a relay trigger in a scene with no giant and no spawner.
GameObject* BuildTriggersWithoutGiant(GameBuildContext& context, const std::string& file,
                                      const GameSharedAssets& assets);
