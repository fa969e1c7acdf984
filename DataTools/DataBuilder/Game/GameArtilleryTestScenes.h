#pragma once
// The test scenes of the artillery and the tossed unit (rows of the
// builder's test-scene table).

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// Five launchers at one point 100 behind a spawner's target, a director of
// them against the spawned target, and one whose spawner never spawns.
GameObject* BuildArtilleryDirector(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A bombardment of two launchers and two targets with its salvo sound; an
// explosion push over three bodies with one beside it; a shell with its
// trail launched at a target-tagged box.
GameObject* BuildArtillerySalvo(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A stand-in giant (the giant's tag), a ground box, pits whose floors lie 29
// and 31 under the ground, a ledge on layer 22, a roof over the ground, and
// tossed units to copy: one that lies, one that runs.
GameObject* BuildTossedUnits(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A probe that loads the playable level and follows its artillery.
GameObject* BuildArtilleryLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// Fifty shells to keep in flight over empty ground, for the benchmark's host.
GameObject* BuildArtilleryBenchmark(GameBuildContext& context, const std::string& file,
                                    const GameSharedAssets& assets);
