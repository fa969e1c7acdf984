#include "DataTools/DataBuilder/Game/GameCameraTestScenes.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/MonoBehaviour.h"

// A namespace of its own: the builder compiles its files together.
namespace camera_scenes
{
// ---- Common parts -----------------------------------------------------------------------------------
GamePlacement At(const Vector3f& position)
{
    GamePlacement placement;
    placement.position = position;
    return placement;
}

void AddRoot(GameBuildContext& context, const std::string& file, const char* name)
{
    Transform* root = nullptr;
    AddDemoGameObject(context.build, file, name, root, FirstLevelPathID(file));
}

// The main camera at its placement with a CameraRig, answered with the rig.
GameObject* AddRiggedCamera(GameBuildContext& context, const std::string& file, const GamePlacement& placement,
                            MonoBehaviour*& rig)
{
    Camera* camera = AddGameCamera(context.build, file, "Main Camera", placement, context.Tag("Tags.Camera"),
                                   ColorRGBAf(0.45f, 0.65f, 0.9f, 1.0f));
    GameObject* object = camera != nullptr ? &camera->GetGameObject() : nullptr;
    rig = AddGameBehaviour(context, file, object, "CameraRig");
    return object;
}
} // namespace camera_scenes

namespace cs = camera_scenes;

// ---- The scenes --------------------------------------------------------------------------------------
GameObject* BuildCameraRig(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    cs::AddRoot(context, file, "Camera Rig Root");
    MonoBehaviour* rig = nullptr;
    GameObject* camera = cs::AddRiggedCamera(context, file, cs::At(Vector3f(0.0f, 0.0f, -5.0f)), rig);
    MonoBehaviour* shot =
        AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Start Shot", GamePlacement()),
                         "FixedPoseShot");
    context.fields.Add(shot, FieldVector("position", {7.0f, 8.0f, 9.0f}));
    context.fields.Add(rig, FieldReference("initialShot", "Start Shot", "FixedPoseShot"));
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()), "CameraRigProbe");
    return camera;
}
