#pragma once
// The defenders' artillery as scene data: the salvo's sound (a shared
// asset); a tower (a unit of type Tower) with a ProjectileLauncher on its
// top whose shell, a prefab of its own, counts its shots for the tower and
// trails smoke; the giant's shell box (the trigger a shell strikes); the
// tossed peasant that the giant's strikes knock away. The playable level
// gets five towers ahead of the giant's chain, the ArtilleryDirector
// against the spawned giant (the level's flow starts and stops it) and a
// Bombardment of three targets near the chain's end, fired when the giant
// completes its path.
//
// Sections: shared assets; parts; the playable level.

#include <string>
#include <vector>

#include "DataTools/DataBuilder/Game/GameLevels.h"

// ---- Shared assets -------------------------------------------------------------------------------
extern const char kArtillerySalvoAsset[];

void AddArtillerySounds(GameBuildContext& context, const std::string& file);

// ---- Parts ------------------------------------------------------------------------------------------
// The layers a shell's ray meets: the giant's root (the default layer), the
// ground and the units.
int ArtilleryShellLayers(GameBuildContext& context);

// A shell prefab of that name under an inactive holder "<name> Prefab": a
// small cube with a Projectile (ray-cast collisions on the layers), its
// smoke trail "<name> Trail" (a legacy emitter under it) and its impact
// "<name> Impact" (a puff that goes after 1.5 s, a prefab of its own); the
// shooter is the UnitDescriptor on the object of that name (empty: none).
GameObject* AddArtilleryShell(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                              const std::string& name, int layers, const std::string& shooterName);

// A tower of that name (a unit of type Tower, 8 high) with its launcher
// "<name> Launcher" on top, firing "<name> Shell"; answers the launcher.
MonoBehaviour* AddArtilleryTower(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                                 const std::string& name, const GamePlacement& placement);

// The trigger on the giant's root (which carries the target tag) that the
// shells strike: it covers the giant up to 7 above its feet, the aim point
// 6 above them included.
void AddGiantShellBox(GameBuildContext& context, const std::string& file, GameObject& giant);

// "Tossed Peasant" under the inactive "Tossed Prefabs": a peasant's body
// with a collider and a TossedUnit that lands on the ground layer and lies
// there; answers the prefab.
GameObject* AddTossedPeasant(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets);

// ---- The playable level ----------------------------------------------------------------------------
// The towers, the director, the bombardment and the giant's shell box (on
// the giant of that object name).
void AddLevelArtillery(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                       const std::string& giantName);
