/*
 * Puts a probe into the game's title level so that the loading, in-game and pause screens can be
 * tested or timed there. AddTitleLevel makes the level and its camera, further objects are added
 * to the same file, and that camera is the answer in every case. The two loading scenes share one
 * helper and differ by a single flag on their probe.
 */
#include "DataTools/DataBuilder/Game/GameLoadingTestScenes.h"

#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
const char kResultsStandIn[] = "Results Stand-in";

// The class name also names the object, which stands at the default placement.
MonoBehaviour* AddScreenProbe(GameBuildContext& context, const std::string& file, const char* className)
{
    return AddGameBehaviour(context, file, AddPlacedObject(context.build, file, className, GamePlacement()), className);
}

GameObject* AddLoadingScene(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                            bool hideDuringLoad)
{
    GameObject* camera = AddTitleLevel(context, file, assets);
    MonoBehaviour* probe = AddScreenProbe(context, file, "LoadingProbe");
    context.fields.Add(probe, FieldBool("hideDuringLoad", hideDuringLoad));
    return camera;
}
} // namespace

GameObject* BuildLoadingScreen(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return AddLoadingScene(context, file, assets, false);
}

GameObject* BuildLoadingHidden(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return AddLoadingScene(context, file, assets, true);
}

GameObject* BuildPauseScreen(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    GameObject* camera = AddTitleLevel(context, file, assets, true, {{kResultsStandIn, "RecordingScreen"}});
    MonoBehaviour* results =
        AddGameBehaviour(context, file, AddPlacedObject(context.build, file, kResultsStandIn, GamePlacement()),
                         "RecordingScreen");
    // The style is referred to by object name and is not made here, so the level has to bring it.
    for (GameFieldRow row : {FieldInt("screenId", 4), FieldInt("transition", 0),
                             FieldReference("buttonStyle", "Start Button Style", "StyleHolder")})
        context.fields.Add(results, row);
    MonoBehaviour* probe = AddScreenProbe(context, file, "PauseProbe");
    context.fields.Add(probe, FieldReference("results", kResultsStandIn, "RecordingScreen"));
    return camera;
}

GameObject* BuildLoadingBenchmark(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    GameObject* camera = AddTitleLevel(context, file, assets);
    AddScreenProbe(context, file, "LoadingBenchmarkHost");
    return camera;
}
