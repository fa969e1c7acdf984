#pragma once
// The builder's table of test scenes: with --test-scene NAME, level 0 is the
// named scene instead of the title, and the test-only behaviours of
// GameProbes.dll (probes that log "probe NAME=VALUE", case runners that log
// "case NAME=RESULT") join the game's. Level 1 stays the playable level, so a
// scene can load it.

#include <string>

#include "DataTools/DataBuilder/Game/GameLevels.h"

struct GameTestScene
{
    const char* name;
    // Fills level 0 (file) and answers its main camera's game object.
    GameObject* (*build)(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);
    // The build's resources then hold no localised picture in any language.
    bool withoutPictures = false;
};

// The scene of that name, or null.
const GameTestScene* FindGameTestScene(const std::string& name);
// The names, space-separated, for messages.
std::string GameTestSceneNames();
