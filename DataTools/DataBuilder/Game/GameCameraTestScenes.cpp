/*
 * Builds four small scenes, each with a root object, a rigged camera and a probe behaviour that
 * drives the test. Two of them use the level camera from AddGameLevelCamera, with its
 * path-following shot. The other two start from a bare rig, to which one scene adds a fixed-pose
 * shot. Each builder answers its camera's object. Objects refer to one another by name through
 * field rows, so an object can be named before it exists.
 */
#include "DataTools/DataBuilder/Game/GameCameraTestScenes.h"

#include "DataTools/DataBuilder/Game/GameCameraLevel.h"
#include "DataTools/DataBuilder/Game/GameGiant.h"
#include "DataTools/DataBuilder/Game/GameLevelUnits.h"
#include "DataTools/DataBuilder/Game/GameWaypointPaths.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/MonoBehaviour.h"

// A namespace of its own: the builder compiles its files together.
namespace camera_scenes
{
// ---- Common parts -----------------------------------------------------------------------------------
const char kFollowingCamera[] = "Following Camera";

// Called first in each scene, because this object takes the first level path ID of the file.
void AddRoot(GameBuildContext& context, const std::string& file, const char* name)
{
    Transform* root = nullptr;
    AddDemoGameObject(context.build, file, name, root, FirstLevelPathID(file));
}

// The scene's camera (Tags.Camera) of that name at its placement with a
// CameraRig, answered with the rig. Not "Main Camera": field rows find
// objects by name across all the build's levels.
GameObject* AddRiggedCamera(GameBuildContext& context, const std::string& file, const char* name,
                            const GamePlacement& placement, MonoBehaviour*& rig)
{
    // Unlike AddGameLevelCamera, this adds no listener, shot or effect: the rig comes back bare
    // and the caller decides what it shows. If the camera cannot be made, the answer is null.
    Camera* camera = AddGameCamera(context.build, file, name, placement, context.Tag("Tags.Camera"),
                                   ColorRGBAf(0.45f, 0.65f, 0.9f, 1.0f));
    GameObject* object = camera != nullptr ? &camera->GetGameObject() : nullptr;
    rig = AddGameBehaviour(context, file, object, "CameraRig");
    return object;
}

// The level's camera as "Following Camera" 15 up and 20 behind the origin,
// looking down, on the spawner of that object name (none when empty).
GameObject* AddFollowingCamera(GameBuildContext& context, const std::string& file, const std::string& spawner)
{
    // From a height of 15, a view 35 degrees down meets the ground about 21.4 ahead, at z = 1.4,
    // so the origin is near the middle of the picture before the shot takes over.
    return AddGameLevelCamera(context, file, kFollowingCamera,
                              GameAt(Vector3f(0.0f, 15.0f, -20.0f), Vector3f(35.0f, 0.0f, 0.0f)), spawner);
}

// A two-node path from the object's position along +z: straight, so a line.
void AddStraightPath(GameBuildContext& context, const std::string& file, const char* name, float startZ, float length)
{
    // The nodes are relative to the path's object: startZ 40 and length 100 give a line from z =
    // 40 to z = 140. Both nodes point along +z, which keeps the line from bending between them.
    const Vector3f north(0.0f, 0.0f, 1.0f);
    AddWaypointPath(context, file, name, GameAt(Vector3f(0.0f, 0.0f, startZ)),
                    {{Vector3f(0.0f, 0.0f, 0.0f), north, -4.0f, 4.0f}, {Vector3f(0.0f, 0.0f, length), north, -4.0f, 4.0f}},
                    false);
}
} // namespace camera_scenes

namespace cs = camera_scenes;

// ---- The scenes --------------------------------------------------------------------------------------
GameObject* BuildCameraRig(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    cs::AddRoot(context, file, "Camera Rig Root");
    MonoBehaviour* rig = nullptr;
    GameObject* camera = cs::AddRiggedCamera(context, file, "Rig Camera", GameAt(Vector3f(0.0f, 0.0f, -5.0f)), rig);
    // The shot's pose (7, 8, 9) is a field of the behaviour, not the place of its object. It
    // differs from the camera's own (0, 0, -5), so a camera moved by the shot can be told from one
    // left where it was.
    MonoBehaviour* shot =
        AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Start Shot", GamePlacement()),
                         "FixedPoseShot");
    context.fields.Add(shot, FieldVector("position", {7.0f, 8.0f, 9.0f}));
    context.fields.Add(rig, FieldReference("initialShot", "Start Shot", "FixedPoseShot"));
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()), "CameraRigProbe");
    return camera;
}

GameObject* BuildCameraPathFollow(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    cs::AddRoot(context, file, "Camera Path Follow Root");
    // Names a spawner that is made further down; the row holds the name until the references are
    // resolved.
    GameObject* camera = cs::AddFollowingCamera(context, file, "Follow Spawner");
    // The second line begins at z = 40, where the first ends, so segments A and B join into one
    // straight walk of 140 units.
    cs::AddStraightPath(context, file, "Follow Line 40", 0.0f, 40.0f);
    cs::AddStraightPath(context, file, "Follow Line 100", 40.0f, 100.0f);
    AddLevelSegments(context, file, {{"Follow Segment A", "Follow Line 40"}, {"Follow Segment B", "Follow Line 100"}});
    AddLevelSpawnGrid(context, file, {"Follow Line 40", "Follow Line 100"});
    // The giant: the template of a prefab, under an inactive holder.
    GameGiantParts parts;
    parts.cube = assets.cube;
    parts.skin = assets.giantSkin;
    // The giant brings no camera of its own, since this scene is viewed through the following
    // camera made above.
    parts.aiming = false;
    parts.camera = false;
    GameObject* giant = AddGiant(context, file, "Follower", GamePlacement(), "Follow Segment A", parts);
    GameObject* holder = AddPlacedObject(build, file, "Follower Prefab", GamePlacement());
    if (giant != nullptr && holder != nullptr)
    {
        // Switching off the holder keeps the template from running in the scene while its own
        // active flag stays on. A copy made outside the holder is therefore active at once.
        holder->SetSelfActiveInternal(false);
        MakeGameChild(*holder, *giant);
    }
    AddPlacedObject(build, file, "Follow Spawn Point", GamePlacement());
    MonoBehaviour* spawner =
        AddGameBehaviour(context, file, AddPlacedObject(build, file, "Follow Spawner", GamePlacement()), "PrefabSpawner");
    // The prefab is the giant itself, not its holder. The start segment is the one the template
    // was built on.
    context.fields.Add(spawner, FieldReference("prefab", "Follower", "GameObject"));
    context.fields.Add(spawner, FieldReference("spawnPoint", "Follow Spawn Point", "Transform"));
    context.fields.Add(spawner, FieldReference("startSegment", "Follow Segment A", "LevelSegment"));
    AddGameBehaviour(context, file, AddPlacedObject(build, file, "Probe", GamePlacement()), "PathFollowProbe");
    return camera;
}

GameObject* BuildCameraWithoutSpawner(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    cs::AddRoot(context, file, "Camera Without Spawner Root");
    // The empty name makes AddGameCameraRig leave out the spawner row, which is the case this
    // scene is about; the rest of the rig is the same as in a level.
    GameObject* camera = cs::AddFollowingCamera(context, file, "");
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()),
                     "CameraWithoutSpawnerProbe");
    return camera;
}

GameObject* BuildCameraLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    cs::AddRoot(context, file, "Camera Level Root");
    MonoBehaviour* rig = nullptr;
    // The rig gets no initial shot here. The camera's name also keeps it apart from the loaded
    // level's "Main Camera".
    GameObject* camera = cs::AddRiggedCamera(context, file, "Level Probe Camera", GameAt(Vector3f(0.0f, 0.0f, -5.0f)), rig);
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()), "CameraLevelProbe");
    return camera;
}
