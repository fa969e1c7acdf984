/*
 * Builds small scenes that each set up one situation around the giant's movement, aiming or level
 * segments. A scene starts with its root, mostly adds a camera, then the paths, the segments on
 * them, the spawn grid and the giant, and as a rule a probe behaviour. The parts refer to one
 * another by name, so a renamed path, segment or object must be renamed wherever it is mentioned.
 * The result is the camera's object, or null where there is none.
 */
#include "DataTools/DataBuilder/Game/GameGiantTestScenes.h"

#include "DataTools/DataBuilder/Game/GameGiant.h"
#include "DataTools/DataBuilder/Game/GameLevelUnits.h"
#include "DataTools/DataBuilder/Game/GameWaypointPaths.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
// ---- Common parts -----------------------------------------------------------------------------------
// The test scenes' giant: not "Giant", which the playable level built beside them holds.
const char kWalker[] = "Walker";

// The root takes the file's first level path ID. Its transform comes back through the out
// parameter and is not used further.
void AddRoot(GameBuildContext& context, const std::string& file, const char* name)
{
    Transform* root = nullptr;
    AddDemoGameObject(context.build, file, name, root, FirstLevelPathID(file));
}

// Null when the camera could not be made; the scenes hand that on to their caller unchanged.
GameObject* AddCamera(GameBuildContext& context, const std::string& file, const GamePlacement& placement)
{
    Camera* camera = AddGameCamera(context.build, file, "Main Camera", placement, context.Tag("Tags.Camera"),
                                   ColorRGBAf(0.45f, 0.65f, 0.9f, 1.0f));
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}

// A two-node path from the object's position along +z: straight, so a line.
void AddStraightPath(GameBuildContext& context, const std::string& file, const char* name, float startZ, float length)
{
    // The last two numbers of a node are its handles along this direction, the one arriving and
    // the one leaving. A path of length 40 thus has its Bezier points at 0, 4, 36 and 40, all on
    // one line.
    const Vector3f north(0.0f, 0.0f, 1.0f);
    AddWaypointPath(context, file, name, GameAt(Vector3f(0.0f, 0.0f, startZ)),
                    {{Vector3f(0.0f, 0.0f, 0.0f), north, -4.0f, 4.0f}, {Vector3f(0.0f, 0.0f, length), north, -4.0f, 4.0f}},
                    false);
}

// Aiming and the camera are switched off, so the giant does not bring a camera beside the scene's
// own; other parts keep their defaults.
GameGiantParts BareGiant(const GameSharedAssets& assets)
{
    GameGiantParts parts;
    parts.cube = assets.cube;
    parts.skin = assets.giantSkin;
    parts.aiming = false;
    parts.camera = false;
    return parts;
}

// The object is called "Probe" in each scene that has one; just the behaviour's class differs.
MonoBehaviour* AddProbe(GameBuildContext& context, const std::string& file, const char* className)
{
    return AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()), className);
}

} // namespace

// ---- The scenes --------------------------------------------------------------------------------------
GameObject* BuildSpeedBlending(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    AddRoot(context, file, "Speed Blending Root");
    GameObject* camera = AddCamera(context, file, GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Blender", GamePlacement()), "SpeedBlender");
    MonoBehaviour* probe = AddProbe(context, file, "SpeedBlendProbe");
    // The reference is by object name and class, so it must match the "Blender" object and the
    // SpeedBlender put on it above.
    context.fields.Add(probe, FieldReference("blender", "Blender", "SpeedBlender"));
    return camera;
}

GameObject* BuildGiantMover(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    AddRoot(context, file, "Giant Mover Root");
    GameObject* camera = AddCamera(context, file, GameAt(Vector3f(30.0f, 40.0f, 60.0f), Vector3f(50.0f, -90.0f, 0.0f)));
    // The three lines join end to end along z: 0 to 40, 40 to 140 and 140 to 180. A changed length
    // means moving the start of the lines after it.
    AddStraightPath(context, file, "Line 40", 0.0f, 40.0f);
    AddStraightPath(context, file, "Line 100", 40.0f, 100.0f);
    AddStraightPath(context, file, "Last Line 40", 140.0f, 40.0f);
    AddLevelSegments(context, file,
                     {{"Segment A", "Line 40"}, {"Segment B", "Line 100"}, {"Segment C", "Last Line 40"}});
    AddLevelSpawnGrid(context, file, {"Line 40", "Line 100", "Last Line 40"});
    AddGiant(context, file, kWalker, GamePlacement(), "Segment A", BareGiant(assets));
    AddProbe(context, file, "MoverProbe");
    return camera;
}

// The camera stands still 12 above the path's start looking along it 20
// degrees down, so the screen's lower corners meet the ground more than 10
// units either side of the path and its upper middle looks above the horizon.
GameObject* BuildGiantSteering(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    AddRoot(context, file, "Giant Steering Root");
    GameObject* camera = AddCamera(context, file, GameAt(Vector3f(0.0f, 12.0f, 0.0f), Vector3f(20.0f, 0.0f, 0.0f)));
    AddStraightPath(context, file, "Long Line", 0.0f, 100.0f);
    AddLevelSegments(context, file, {{"Only Segment", "Long Line"}});
    AddLevelSpawnGrid(context, file, {"Long Line"});
    AddGiant(context, file, kWalker, GamePlacement(), "Only Segment", BareGiant(assets));
    AddProbe(context, file, "SteeringProbe");
    return camera;
}

// A straight run, then a bend to the east with a short handle leaving the
// run and a long one arriving, so that the Bezier's speed varies a lot.
GameObject* BuildSamplePath(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    AddRoot(context, file, "Sample Path Root");
    GameObject* camera = AddCamera(context, file, GameAt(Vector3f(10.0f, 40.0f, 15.0f), Vector3f(90.0f, 0.0f, 0.0f)));
    // Node positions are relative to the object at (5, 0, -8), so the run goes from there to (5,
    // 0, 4) and the bend ends at (25, 0, 22). The bend's handles of 1 and 16 put its inner Bezier
    // points at (5, 0, 5) and (9, 0, 22).
    AddWaypointPath(context, file, "Bent Path", GameAt(Vector3f(5.0f, 0.0f, -8.0f)),
                    {{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 1.0f), -4.0f, 4.0f},
                     {Vector3f(0.0f, 0.0f, 12.0f), Vector3f(0.0f, 0.0f, 1.0f), -4.0f, 1.0f},
                     {Vector3f(20.0f, 0.0f, 30.0f), Vector3f(1.0f, 0.0f, 0.0f), -16.0f, 4.0f}},
                    false);
    AddLevelSegments(context, file, {{"Bent Segment", "Bent Path"}});
    AddLevelSpawnGrid(context, file, {"Bent Path"});
    AddGiant(context, file, kWalker, GamePlacement(), "Bent Segment", BareGiant(assets));
    // The marker stands off the path, on the inner side of the bend and a little under 4 units
    // from the curve.
    AddPlacedObject(context.build, file, "Marker", GameAt(Vector3f(19.0f, 0.0f, 17.0f)));
    AddProbe(context, file, "SamplePathProbe");
    return camera;
}

// The camera 10 up and 15 behind the body looks at the target's centre, 5
// ahead of the body and 1 up, so the screen's centre is on the target and
// straight ahead of the body.
GameObject* BuildAiming(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    DemoDataBuild& build = context.build;
    AddRoot(context, file, "Aiming Root");
    // The pitch follows from the positions: the target's centre is 9 below the camera and 20
    // ahead, and atan(9 / 20) is 24.2277 degrees. Moving the camera or the target means working it
    // out again.
    GameObject* camera = AddCamera(context, file, GameAt(Vector3f(0.0f, 10.0f, -15.0f), Vector3f(24.227745f, 0.0f, 0.0f)));
    AddGameGround(context, file, "Ground", assets.plane, assets.ground,
                  GameAt(Vector3f(0.0f, 0.0f, 10.0f), Vector3f(), Vector3f(6.0f, 1.0f, 6.0f)));
    GameObject* target = AddGameMeshObject(build, file, "Target", assets.cube, assets.giantSkin,
                                           GameAt(Vector3f(0.0f, 1.0f, 5.0f), Vector3f(), Vector3f(2.0f, 2.0f, 2.0f)));
    if (target != nullptr)
    {
        // This layer must be among those in the selector's mask below, or the target would be
        // filtered out.
        target->SetLayer(context.Layer("Layers.Units"));
        // Physics queries hit colliders, not meshes, so the mesh alone could not be found by one.
        AddGameComponent<BoxCollider>(build, file, target);
        MonoBehaviour* mark = AddGameBehaviour(context, file, target, "AttackTarget");
        context.fields.Add(mark, FieldReference("targetObject", "Target", "GameObject"));
    }
    // A plain object under the walker's name, not one made by AddGiant: it gets the player's tag
    // and just the behaviours added here.
    GameObject* body = AddPlacedObject(build, file, kWalker, GamePlacement());
    if (body != nullptr)
        body->SetTag(context.Tag("Tags.Player"));
    AddGameBehaviour(context, file, body, "SpeedBlender");
    MonoBehaviour* aim = AddGameBehaviour(context, file, body, "AimController");
    context.fields.Add(aim, FieldReference("body", kWalker, "Transform"));
    MonoBehaviour* selector = AddGameBehaviour(context, file, body, "TargetSelector");
    // One bit for each layer: if the two were layers 8 and 9, the mask would be 256 + 512 = 768.
    context.fields.Add(selector,
                       FieldInt("targetLayers", (1 << context.Layer("Layers.Units")) | (1 << context.Layer("Layers.Ground"))));
    AddProbe(context, file, "AimProbe");
    return camera;
}

// Holds no giant, path or segment of its own, just the root, a camera and the probe.
GameObject* BuildGiantLevel(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    AddRoot(context, file, "Giant Level Root");
    GameObject* camera = AddCamera(context, file, GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    AddProbe(context, file, "GiantWalkProbe");
    return camera;
}

// The same line, segment, camera and giant as BuildGiantSteering, but without the spawn grid and
// with another probe. A change to that layout should be made in both if they are to stay
// comparable.
GameObject* BuildGiantWithoutGrid(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    AddRoot(context, file, "Giant Without Grid Root");
    GameObject* camera = AddCamera(context, file, GameAt(Vector3f(0.0f, 12.0f, 0.0f), Vector3f(20.0f, 0.0f, 0.0f)));
    AddStraightPath(context, file, "Long Line", 0.0f, 100.0f);
    AddLevelSegments(context, file, {{"Only Segment", "Long Line"}});
    AddGiant(context, file, kWalker, GamePlacement(), "Only Segment", BareGiant(assets));
    AddProbe(context, file, "MissingReferenceProbe");
    return camera;
}

// Keeps the spawn grid and leaves out the camera, so null is the normal result here and not a sign
// of failure.
GameObject* BuildGiantWithoutCamera(GameBuildContext& context, const std::string& file,
                                    const GameSharedAssets& assets)
{
    AddRoot(context, file, "Giant Without Camera Root");
    AddStraightPath(context, file, "Long Line", 0.0f, 100.0f);
    AddLevelSegments(context, file, {{"Only Segment", "Long Line"}});
    AddLevelSpawnGrid(context, file, {"Long Line"});
    AddGiant(context, file, kWalker, GamePlacement(), "Only Segment", BareGiant(assets));
    AddProbe(context, file, "MissingReferenceProbe");
    return nullptr;
}

GameObject* BuildSegmentOnShortPath(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    AddRoot(context, file, "Short Path Root");
    GameObject* camera = AddCamera(context, file, GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    const Vector3f north(0.0f, 0.0f, 1.0f);
    // The path is 0.0005 long, with handles of 0.0001, a fifth of that. AddStraightPath cannot be
    // used, as its handles of 4 would reach far beyond both nodes.
    AddWaypointPath(context, file, "Short Path", GamePlacement(),
                    {{Vector3f(0.0f, 0.0f, 0.0f), north, -0.0001f, 0.0001f},
                     {Vector3f(0.0f, 0.0f, 0.0005f), north, -0.0001f, 0.0001f}},
                    false);
    AddLevelSegments(context, file, {{"Short Segment", "Short Path"}});
    return camera;
}

GameObject* BuildSegmentChainLoop(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    AddRoot(context, file, "Chain Loop Root");
    GameObject* camera = AddCamera(context, file, GameAt(Vector3f(0.0f, 0.0f, -5.0f)));
    AddStraightPath(context, file, "Loop Line", 0.0f, 20.0f);
    AddLevelSegments(context, file, {{"Loop Segment A", "Loop Line"}, {"Loop Segment B", "Loop Line"}});
    // The segment is looked up by name, so this has to follow AddLevelSegments. If it is not
    // found, the loop below does nothing and no link back is added.
    GameObject* last = static_cast<GameObject*>(FindDemoObjectNamed(GameObject::kClassID, "Loop Segment B"));
    // Every MonoBehaviour on the object gets the "next" field, which relies on the segment's
    // script being the sole one there. Pointing B back to A closes the chain into a ring.
    for (int i = 0; last != nullptr && i < last->GetComponentCount(); ++i)
        if (MonoBehaviour* segment = DynamicCast<MonoBehaviour>(&last->GetComponentAtIndex(i)))
            context.fields.Add(segment, FieldReference("next", "Loop Segment A", "LevelSegment"));
    return camera;
}
