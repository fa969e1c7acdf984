#pragma once
// The game-play camera of a level: a CameraRig on the camera (Tags.Camera,
// also the shake's tag) showing a PathFollowShot (height 12, look-ahead 15,
// look-back 8, field of view 60) on layer 0 from its start, with a
// ShakeEffect as its one effect. The shot takes the giant from the giant's
// spawner when it spawns it.
//
// Sections: the rig's parts; the camera.

#include <string>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

// ---- The rig's parts ---------------------------------------------------------------------------------
// The rig, the shot and the shake on the camera's object of that name; the
// shot's spawner is the PrefabSpawner on the object of that name (none
// when empty: the shot then stays inert and says so).
void AddGameCameraRig(GameBuildContext& context, const std::string& file, GameObject& camera,
                      const std::string& spawner);

// ---- The camera --------------------------------------------------------------------------------------
// The level's camera of that name ("Main Camera" in a level) with
// Tags.Camera at the placement, hearing for the level (its AudioListener),
// with the rig's parts on the spawner of that name; answers its game object.
GameObject* AddGameLevelCamera(GameBuildContext& context, const std::string& file, const char* name,
                               const GamePlacement& placement, const std::string& spawner);
