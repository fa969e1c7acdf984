/*
 * Creates the root object under the file's first level path ID, then the tagged main camera.
 * Scenes call this before adding their own objects, so the root comes first.
 */
#include "DataTools/DataBuilder/Game/GameTestSceneRoots.h"

#include "DataTools/DataBuilder/Game/GameLevels.h"
#include "Runtime/Camera/Camera.h"

Camera* AddTestSceneCamera(GameBuildContext& context, const std::string& file, const char* rootName,
                           const GamePlacement& placement, const ColorRGBAf& background)
{
    Transform* root = nullptr;
    AddDemoGameObject(context.build, file, rootName, root, FirstLevelPathID(file));
    return AddGameCamera(context.build, file, "Main Camera", placement, context.Tag("Tags.Camera"), background);
}
