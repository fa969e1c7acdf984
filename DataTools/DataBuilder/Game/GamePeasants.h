#pragma once
// The peasants of the game's scenes: their cloth and skin materials, a
// peasant's object (a capsule body and a sphere head under a root that
// carries its unit type, mover, behaviour, attack target, collider and
// kinematic body in Layers.Units), the playable level's peasant prefabs,
// its three villages of scene peasants woken by the giant, its cart and the
// giant's steering view.
//
// Sections: assets; a peasant; the playable level.

#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameSceneKit.h"

class Shader;

// ---- Assets -----------------------------------------------------------------------------------
// The materials every peasant look names, stored in the file (found by name afterwards).
void AddPeasantAssets(GameBuildContext& context, const std::string& file, Shader* diffuse);

// ---- A peasant -----------------------------------------------------------------------------------
// One of the three looks: its unit type, what the giant does to it, its cloth and size.
struct PeasantLook
{
    const char* prefabName;
    int unitType;
    int attackKind;
    const char* cloth;
    float scale;
};
extern const PeasantLook kPeasantMan;
extern const PeasantLook kPeasantWoman;
extern const PeasantLook kPeasantChild;

struct GamePeasant
{
    GameObject* root = nullptr;
    MonoBehaviour* mover = nullptr;
    MonoBehaviour* behaviour = nullptr;
};

// A peasant of that object name (its parts named after it) with the
// behaviour of that class, its mover and behaviour knowing each other.
GamePeasant AddPeasant(GameBuildContext& context, const std::string& file, const std::string& name,
                       const PeasantLook& look, const std::string& behaviourClass, const GamePlacement& placement);

// ---- The playable level ----------------------------------------------------------------------------
// "Peasant Prefabs" (inactive): "Peasant Man", "Peasant Woman" and "Peasant
// Child" with PeasantBehaviour, and one variant of each of the eight
// behaviours; three villages of scene peasants with PeasantWaker on start
// cells of the level's grid, placed by them once it is laid; every one of
// them with a trigger forwarder and a ReplacingHitReceiver that leaves its
// remains ("Peasant Remains" under the inactive "Remains Prefabs": the body
// lying for 4 s); a cart kept on the ground; the steering view on the giant
// of that object name. When tossed is given, the prefabs (the peasants
// sent in ahead of the giant) leave it instead of their remains.
void AddLevelPeasants(GameBuildContext& context, const std::string& file, MonoBehaviour* grid,
                      const std::string& giantName, GameObject* tossed = nullptr);
