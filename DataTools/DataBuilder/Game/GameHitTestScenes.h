#pragma once
// The test scenes of the hit receivers, the score keeper and listener, the
// game statistics and the results (rows of the builder's test-scene
// table).

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// The giant on its stand with the attack parts, hitter sticks of the three
// kinds of tag, and units of every receiver (a recording one, replacing
// ones, model swaps with their sound players, a fence), one struck by the
// giant's own sweep through its trigger forwarder; scoring parts beside.
GameObject* BuildHitReceivers(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// The same giant striking a unit without a UnitDescriptor.
GameObject* BuildHitWithoutDescriptor(GameBuildContext& context, const std::string& file,
                                      const GameSharedAssets& assets);
// A scoring object with its table, keeper (rage 2, weapon 3), listener and
// score sounds beside a stand-in giant (a rage meter and a disabled combat).
GameObject* BuildScoreKeeper(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// Units placed active and inactive, game statistics and a results
// behaviour of four objectives, and one of three.
GameObject* BuildGameStats(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// The same giant and scoring parts with a unit of a receiver that does not
// react and a first hitter's stick, for the hit road's benchmark host.
GameObject* BuildHitBenchmark(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
// A probe that loads the playable level and follows its hits and result.
GameObject* BuildHitLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
