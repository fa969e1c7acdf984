/*
 * Makes a level's camera and hangs the rig, its shot and its shake effect on that one object.
 * AddGameLevelCamera creates the camera, takes the overlay layer out of its view, gives it the
 * listener and passes it to AddGameCameraRig. The links between the parts are field rows holding
 * object names, so the spawner may be made after the camera.
 */
#include "DataTools/DataBuilder/Game/GameCameraLevel.h"

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameLevelFlow.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/MonoBehaviour.h"

// ---- The rig's parts ---------------------------------------------------------------------------------
void AddGameCameraRig(GameBuildContext& context, const std::string& file, GameObject& camera,
                      const std::string& spawner)
{
    const std::string name = camera.GetName();
    MonoBehaviour* rig = AddGameBehaviour(context, file, &camera, "CameraRig");
    MonoBehaviour* shot = AddGameBehaviour(context, file, &camera, "PathFollowShot");
    AddGameBehaviour(context, file, &camera, "ShakeEffect");
    for (GameFieldRow row : {FieldFloat("settings.height", 12.0f), FieldFloat("settings.lookAheadDistance", 15.0f),
                             FieldFloat("settings.lookBackDistance", 8.0f), FieldFloat("settings.fieldOfView", 60.0f)})
        context.fields.Add(shot, row);
    // With an empty name the row is left out, and the shot's field keeps its default.
    if (!spawner.empty())
        context.fields.Add(shot, FieldReference("spawner", spawner, "PrefabSpawner"));
    // Rig, shot and effect share one object, so both rows give the camera's own name and the class
    // picks the behaviour on it.
    context.fields.Add(rig, FieldReference("initialShot", name, "PathFollowShot"));
    context.fields.Add(rig, FieldReference("initialEffect", name, "ShakeEffect"));
}

// ---- The camera --------------------------------------------------------------------------------------
GameObject* AddGameLevelCamera(GameBuildContext& context, const std::string& file, const char* name,
                               const GamePlacement& placement, const std::string& spawner)
{
    Camera* camera = AddGameCamera(context.build, file, name, placement, context.Tag("Tags.Camera"),
                                   ColorRGBAf(0.45f, 0.65f, 0.9f, 1.0f));
    if (camera == nullptr)
        return nullptr;
    GameObject& object = camera->GetGameObject();
    // The interface's 3-D pictures are the overlay camera's alone.
    HideOverlayLayer(context, *camera);
    AddGameListener(context.build, file, &object);
    AddGameCameraRig(context, file, object, spawner);
    return &object;
}
