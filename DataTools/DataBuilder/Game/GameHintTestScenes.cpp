#include "DataTools/DataBuilder/Game/GameHintTestScenes.h"

#include "DataTools/DataBuilder/Game/GameHints.h"
#include "DataTools/DataBuilder/Game/GamePictures.h"
#include "DataTools/DataBuilder/Game/GameTestSceneRoots.h"
#include "DataTools/DataBuilder/Game/GameTextTables.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
// The scene's root and a main camera over a dark backdrop.
GameObject* AddHintSceneCamera(GameBuildContext& context, const std::string& file, const char* rootName)
{
    Camera* view = AddTestSceneCamera(context, file, rootName, GameAt(Vector3f(0.0f, 0.0f, -5.0f)),
                                      ColorRGBAf(0.15f, 0.2f, 0.15f, 1.0f));
    return view != nullptr ? &view->GetGameObject() : nullptr;
}

MonoBehaviour* AddHintSceneBehaviour(GameBuildContext& context, const std::string& file, const char* objectName,
                                     const char* className)
{
    return AddGameBehaviour(context, file, AddPlacedObject(context.build, file, objectName, GamePlacement()),
                            className);
}
} // namespace

// The interface root, the queue, two lists (the first with a hint of
// duration 0) and the probe.
GameObject* BuildHintQueue(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddHintSceneCamera(context, file, "Hint Queue Root");
    AddInterfaceRoot(context, file);
    AddHintQueue(context, file, context.Constant("Objects.HintQueue"));
    AddHintList(context, file, "First Hints",
                {{"TextKeys.HintSteer", "TextKeys.HintSteerDetail", 0.4f}, {"TextKeys.HintGrab", "", 0.0f}}, true);
    AddHintList(context, file, "Second Hints", {{"TextKeys.HintTap", "TextKeys.HintTapDetail", 0.2f}}, true);
    AddHintSceneBehaviour(context, file, "Probe", "HintQueueProbe");
    return camera;
}

GameObject* BuildHintsWithoutQueue(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddHintSceneCamera(context, file, "Hints Without Queue Root");
    AddInterfaceRoot(context, file);
    AddHintList(context, file, "Orphan Hints", {{"TextKeys.HintSteer", "", 1.0f}}, true);
    AddHintSceneBehaviour(context, file, "Probe", "OrphanHintsProbe");
    return camera;
}

// The probe makes every case's objects itself.
GameObject* BuildSegmentListener(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddHintSceneCamera(context, file, "Segment Listener Root");
    AddHintSceneBehaviour(context, file, "Probe", "SegmentListenerProbe");
    return camera;
}

// The interface root (its text table and stored language), the cache, and
// a text asset where a picture of the key "notAPicture" would lie.
GameObject* BuildResourceCache(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddHintSceneCamera(context, file, "Resource Cache Root");
    AddInterfaceRoot(context, file);
    const std::string path = GamePicturePath(context, context.Constant("Resources.DefaultLanguage"), "notAPicture");
    if (!path.empty() && AddGameTextResource(context, file, path, "notAPicture", "no picture") == nullptr)
        context.Fail("the resource cache's text asset could not be made");
    AddHintSceneBehaviour(context, file, "Picture Cache", "ResourceCache");
    AddHintSceneBehaviour(context, file, "Probe", "ResourceCacheProbe");
    return camera;
}

GameObject* BuildLevelHints(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddHintSceneCamera(context, file, "Level Hints Root");
    // The text table, which the playable level keeps from level 0.
    AddInterfaceRoot(context, file);
    AddHintSceneBehaviour(context, file, "Probe", "LevelHintsProbe");
    return camera;
}
