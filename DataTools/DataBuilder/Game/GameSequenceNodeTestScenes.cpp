/*
 * Builds four probe scenes that differ only in the root's name and the probe's class.
 * AddRootAndCamera makes the root and the level camera, and AddProbe adds the probe and returns
 * that camera, so each builder is a single nested call.
 */
#include "DataTools/DataBuilder/Game/GameSequenceNodeTestScenes.h"

#include "DataTools/DataBuilder/Game/GameCameraLevel.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"

namespace sequence_scenes
{
GameObject* AddRootAndCamera(GameBuildContext& context, const std::string& file, const char* rootName)
{
    Transform* root = nullptr;
    AddDemoGameObject(context.build, file, rootName, root, FirstLevelPathID(file));
    return AddGameLevelCamera(context, file, "Sequence Camera",
                              GameAt(Vector3f(0.0f, 0.0f, -5.0f)), "");
}

GameObject* AddProbe(GameBuildContext& context, const std::string& file, GameObject* camera, const char* probe)
{
    // The probe is added even when the camera is null; the null then becomes the builder's result.
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Probe", GamePlacement()), probe);
    return camera;
}
} // namespace sequence_scenes

namespace ss = sequence_scenes;

GameObject* BuildCameraSequences(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    // The inner call is an argument, so the root and camera are made before the probe.
    return ss::AddProbe(context, file, ss::AddRootAndCamera(context, file, "Camera Sequences Root"), "SequenceProbe");
}

GameObject* BuildSequenceNodes(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    return ss::AddProbe(context, file, ss::AddRootAndCamera(context, file, "Sequence Nodes Root"),
                        "SequenceNodeProbe");
}

GameObject* BuildLevelFlowGraph(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    // Only the root, camera and probe are asked for here; the playable level is no part of this
    // scene.
    return ss::AddProbe(context, file, ss::AddRootAndCamera(context, file, "Level Flow Root"), "LevelFlowGraphProbe");
}

GameObject* BuildIntroNode(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    return ss::AddProbe(context, file, ss::AddRootAndCamera(context, file, "Intro Node Root"), "IntroNodeProbe");
}
