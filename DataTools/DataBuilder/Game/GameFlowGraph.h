#pragma once
// The playable level's flow graph: the giant spawner's start clip sends
// SequenceTriggerRelayB's message, whose manual node "Flow Start" activates
// "Flow Level Start" (the giant spawned, the peasants started, the screen
// uncovered), then the skippable intro "Flow Intro" (a dolly over the level,
// a look-at on the giant's way, its shots under "Intro Shots", destroyed at
// its end), the barrage "Flow Barrage" that the trigger box "Artillery
// Stop" on "Path 2" ends, "Flow Path End" on the path-completed event and
// the outro "Flow Outro". The diagnostics' keys get a delayed enabler.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// After the giant chain, the spawning and the presentation are in the file.
void AddLevelFlowGraph(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
