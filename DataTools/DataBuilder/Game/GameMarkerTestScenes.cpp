/*
 * Builds small scenes that hold little more than a root, a camera and behaviours on objects of
 * their own. Each builder starts with AddRootAndCamera, then adds its probes by class name, and
 * answers the camera, which is null if it could not be made. The builders ignore their shared
 * assets. The scene without targets differs from the others in its untagged camera and in what it
 * leaves unset.
 */
#include "DataTools/DataBuilder/Game/GameMarkerTestScenes.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
const ColorRGBAf kBackground(0.0f, 0.0f, 0.0f, 1.0f);

// The scene's root and its camera, tagged as the game's camera or not.
GameObject* AddRootAndCamera(GameBuildContext& context, const std::string& file, const char* rootName, bool tagged)
{
    Transform* root = nullptr;
    AddDemoGameObject(context.build, file, rootName, root, FirstLevelPathID(file));
    Camera* view = AddGameCamera(context.build, file, "Main Camera", GameAt(Vector3f(0.0f, 0.0f, -5.0f)),
                                 tagged ? context.Tag("Tags.Camera") : 0u, kBackground);
    // The camera component can be null, so it is tested before its object is taken; a caller that
    // puts something on the camera must test the answer again.
    return view != nullptr ? &view->GetGameObject() : nullptr;
}

// The object's name is given apart from the class, so fields can refer to it by a readable name.
MonoBehaviour* AddBehaviour(GameBuildContext& context, const std::string& file, const char* objectName,
                            const char* className)
{
    return AddGameBehaviour(context, file, AddPlacedObject(context.build, file, objectName, GamePlacement()),
                            className);
}
} // namespace

GameObject* BuildSegmentMarkers(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddRootAndCamera(context, file, "Segment Markers Root", true);
    // The effect goes on the camera's own object, not on a placed one, hence the null test.
    if (camera != nullptr)
        AddGameBehaviour(context, file, camera, "ShakeEffect");
    AddBehaviour(context, file, "Segment Marker Probe", "SegmentMarkerProbe");
    AddBehaviour(context, file, "Point Spawner Probe", "PointSpawnerProbe");
    AddBehaviour(context, file, "Shake Trigger Probe", "ShakeTriggerProbe");
    return camera;
}

GameObject* BuildCroppedTexture(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddRootAndCamera(context, file, "Cropped Texture Root", true);
    AddBehaviour(context, file, "Cropped Texture Probe", "CroppedTextureProbe");
    AddBehaviour(context, file, "Toggle Probe", "ToggleProbe");
    return camera;
}

// An untagged camera with no shake effect, a shake trigger that starts
// without it and a point spawner with its points but no prefabs.
GameObject* BuildSceneTriggersWithoutTargets(GameBuildContext& context, const std::string& file,
                                             const GameSharedAssets&)
{
    GameObject* camera = AddRootAndCamera(context, file, "Scene Triggers Root", false);
    AddBehaviour(context, file, "Lonely Shake Trigger", "ShakeTrigger");
    // The spawner's pointer is kept because its two fields are added only after the point objects
    // exist. Both fields name those objects and ask for their Transform, so the strings must match
    // the names given to AddPlacedObject.
    MonoBehaviour* spawner = AddBehaviour(context, file, "Empty Point Spawner", "PointSpawner");
    AddPlacedObject(context.build, file, "Empty First Point", GamePlacement());
    AddPlacedObject(context.build, file, "Empty Second Point", GamePlacement());
    context.fields.Add(spawner, FieldReference("firstPoint", "Empty First Point", "Transform"));
    context.fields.Add(spawner, FieldReference("secondPoint", "Empty Second Point", "Transform"));
    AddBehaviour(context, file, "Probe", "SceneTriggerFailureProbe");
    return camera;
}

GameObject* BuildBellTower(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddRootAndCamera(context, file, "Bell Tower Root", true);
    AddBehaviour(context, file, "Probe", "BellTowerProbe");
    return camera;
}
