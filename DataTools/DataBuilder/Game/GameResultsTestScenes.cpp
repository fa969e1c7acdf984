/*
 * Builds level 0 and adds the ResultsProbe behaviour on a separate object, handing back what
 * AddTitleLevel returned as the camera.
 */
#include "DataTools/DataBuilder/Game/GameResultsTestScenes.h"

#include "Runtime/Mono/MonoBehaviour.h"

GameObject* BuildResultsScreen(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    GameObject* camera = AddTitleLevel(context, file, assets);
    AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "ResultsProbe", GamePlacement()), "ResultsProbe");
    return camera;
}
