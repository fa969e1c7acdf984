/*
 * Builds a scene of just a root, a tagged camera five units back along z and an object whose probe
 * behaviour does the testing; the shared assets go unused.
 */
#include "DataTools/DataBuilder/Game/GamePropTestScenes.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/MonoBehaviour.h"

// ---- The playable level's props ---------------------------------------------------------------------
GameObject* BuildLevelProps(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    Transform* root = nullptr;
    AddDemoGameObject(context.build, file, "Level Props Root", root, FirstLevelPathID(file));
    Camera* camera = AddGameCamera(context.build, file, "Main Camera", GameAt(Vector3f(0.0f, 0.0f, -5.0f)),
                                   context.Tag("Tags.Camera"), ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Level Props Probe", GamePlacement()),
                     "LevelPropsProbe");
    // Without a camera the answer is null, though the probe is already in the scene.
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}
