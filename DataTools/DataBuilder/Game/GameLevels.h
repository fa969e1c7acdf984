#pragma once
// The game's two levels and the assets they share. Level 0, in "mainData",
// is the title scene, which holds every screen of the game; its loading
// screen adds level 1 to it, so there is no loading scene (level 1's own
// "Interface" root gives way to level 0's when it wakes there). Level 1,
// "level0", is the playable level: ground, sun, main camera, a strip of water
// scrolled by the game's material animator on the game's scrolling shader,
// the waypoint path "Path 1" across the meadow, and the chain of level
// segments "Segment 1" to "Segment 3" on "Path 1" to "Path 3" that the
// giant walks, with its camera behind it; the giant is the prefab of
// "Giant Spawner", which spawns it 0.1 s into the level, with its attack
// parts (GameGiantAttack.h; its swing marker's ends "Swing End Ahead" and
// "Swing End Behind"), and whose segment listener removes each finished
// segment once the giant is 100 units past it; the world labels' spawner
// (GameWorldLabels.h); the props: houses, carts, fences and flags
// (GameLevelProps.h); the peasants sent in ahead of the giant, culled
// behind it and released by the houses, with the dogs that run after it
// (GameLevelSpawning.h); the level's own "Interface" root with the
// interface manager and the game's layout; and its hint queue with three
// hints (GameHints.h).
//
// Sections: shared assets; the title level; the playable level.

#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class Mesh;
class Material;
class Shader;
class GameObject;

// ---- Shared assets ---------------------------------------------------------------------------------
struct GameSharedAssets
{
    Mesh* plane = nullptr;
    Mesh* cube = nullptr;
    Material* ground = nullptr;
    Material* water = nullptr;
    Material* backdrop = nullptr;
    // The giant's body.
    Material* giantSkin = nullptr;
};

// Meshes, textures, the game's shaders and materials, stored in the file;
// diffuse is the built-in lit shader.
GameSharedAssets AddGameSharedAssets(GameBuildContext& context, const std::string& file, Shader* diffuse);

// ---- The title level ----------------------------------------------------------------------------------
// The scene's "Interface" root (GameConstants.Objects.Interface), whose
// Localization loads the text table of the device's language when it wakes,
// and whose interface manager registers the game's interface elements
// under it.
GameObject* AddInterfaceRoot(GameBuildContext& context, const std::string& file);

// The title scene: the "Menu" root (the title camera and its banner), the
// "Interface" root with the screen controller and the title screen
// (GameTitleScreens.h), and, unless the title is to stand alone, the
// loading, in-game and pause screens (GameLoadingScreens.h) and the results
// screen (GameResultsScreen.h); the extra screens come before them in the
// controller's list, so that an extra screen takes an id from the game's
// screen of that id. Returns its main camera's game object.
GameObject* AddTitleLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                          bool withLaterScreens = true, const std::vector<GameObjectReference>& extraScreens = {});

// ---- The playable level ----------------------------------------------------------------------------------
void AddPlayableLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);

// Where the levels' objects of one file start: the scene of "mainData" after
// the global managers, any other level's from 1.
int FirstLevelPathID(const std::string& file);
