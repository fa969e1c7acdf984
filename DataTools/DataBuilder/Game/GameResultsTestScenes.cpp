#include "DataTools/DataBuilder/Game/GameResultsTestScenes.h"

#include "Runtime/Mono/MonoBehaviour.h"

namespace
{
GameObject* AddResultsScene(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                            const char* probeClass)
{
    GameObject* camera = AddTitleLevel(context, file, assets);
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, probeClass, GamePlacement()), probeClass);
    return camera;
}
} // namespace

GameObject* BuildResultsScreen(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return AddResultsScene(context, file, assets, "ResultsProbe");
}

GameObject* BuildResultsBenchmark(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    return AddResultsScene(context, file, assets, "ResultsBenchmarkHost");
}
