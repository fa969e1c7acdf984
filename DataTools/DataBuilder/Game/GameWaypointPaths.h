#pragma once
// Waypoint paths in the game's scenes: a placed game object with a
// WaypointPath behaviour whose node list (positions relative to the object,
// tangent directions, handle lengths) and closed flag are stored with the
// scene through the field table.

#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

// One waypoint; the direction is normalised when it is stored.
struct GameWaypoint
{
    Vector3f position;
    Vector3f direction;
    float inLength = -1.0f;
    float outLength = 1.0f;
};

// The path's game object; null (with the reason kept) when it cannot be made.
GameObject* AddWaypointPath(GameBuildContext& context, const std::string& file, const char* name,
                            const GamePlacement& placement, const std::vector<GameWaypoint>& nodes, bool closed);
