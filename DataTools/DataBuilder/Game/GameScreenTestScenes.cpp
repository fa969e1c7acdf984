#include "DataTools/DataBuilder/Game/GameScreenTestScenes.h"

#include <vector>

#include "DataTools/DataBuilder/Game/GameGUISkin.h"
#include "DataTools/DataBuilder/Game/GameTitleScreens.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Mono/MonoBehaviour.h"

// Sections: common parts; the scenes.
namespace
{
// ---- Common parts -----------------------------------------------------------------------------------
// The scene's root and a grey main camera.
GameObject* AddScreenSceneRoot(GameBuildContext& context, const std::string& file, const char* rootName)
{
    Transform* root = nullptr;
    AddDemoGameObject(context.build, file, rootName, root, FirstLevelPathID(file));
    Camera* camera = AddGameCamera(context.build, file, "Main Camera", GameAt(Vector3f(0.0f, 0.0f, -5.0f)),
                                   context.Tag("Tags.Camera"), ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}

MonoBehaviour* AddProbe(GameBuildContext& context, const std::string& file, const char* className)
{
    return AddGameBehaviour(context, file, AddPlacedObject(context.build, file, className, GamePlacement()), className);
}

struct RecordingScreenRow
{
    const char* name;
    int id;
    int transition;
    bool drawsField;
};

// In the controller's list in this order (the probe puts a null entry before them).
const RecordingScreenRow kRecordingScreens[] = {
    {"Screen 0", 0, 1, true},
    {"Screen 2", 2, 1, false},
    {"Screen 3", 3, 0, false},
    // Never shown: the first screen of an id wins.
    {"Screen 0 Again", 0, 1, false},
};
} // namespace

// ---- The scenes --------------------------------------------------------------------------------------
GameObject* BuildScreenController(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddScreenSceneRoot(context, file, "Screen Controller Root");
    AddTitleArt(context, file);
    GameObject* holder = AddPlacedObject(context.build, file, "Screens", GamePlacement());
    AddStartButtonStyle(context, file, holder);
    std::vector<GameObjectReference> screens;
    for (const RecordingScreenRow& row : kRecordingScreens)
    {
        MonoBehaviour* screen =
            AddGameBehaviour(context, file, AddPlacedObject(context.build, file, row.name, GamePlacement()), "RecordingScreen");
        for (GameFieldRow field : {FieldInt("screenId", row.id), FieldInt("transition", row.transition),
                                   FieldBool("drawsField", row.drawsField),
                                   FieldReference("buttonStyle", "Start Button Style", "StyleHolder")})
            context.fields.Add(screen, field);
        screens.push_back({row.name, "RecordingScreen"});
    }
    AddScreenController(context, file, holder, screens);
    MonoBehaviour* probe = AddProbe(context, file, "ScreenControllerProbe");
    for (GameFieldRow field : {FieldReference("first", "Screen 0", "RecordingScreen"),
                               FieldReference("second", "Screen 2", "RecordingScreen"),
                               FieldReference("direct", "Screen 3", "RecordingScreen")})
        context.fields.Add(probe, field);
    return camera;
}

GameObject* BuildScreenGui(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddScreenSceneRoot(context, file, "Screen Gui Root");
    AddTitleArt(context, file);
    GameObject* styles = AddPlacedObject(context.build, file, "Styles", GamePlacement());
    AddStartButtonStyle(context, file, styles);
    MonoBehaviour* label = AddGameBehaviour(context, file, AddPlacedObject(context.build, file, "Label Style", GamePlacement()),
                                            "StyleHolder");
    GameStyleLook look;
    look.name = "probe label";
    look.font = kGameFontName;
    look.fontSize = 20;
    look.alignment = 3; // middle left
    look.textColor = ColorRGBAf(1.0f, 0.8f, 0.2f, 1.0f);
    context.fields.Add(label, FieldStyle("style", look));
    MonoBehaviour* probe = AddProbe(context, file, "ScreenGuiProbe");
    context.fields.Add(probe, FieldReference("labelStyle", "Label Style", "StyleHolder"));
    context.fields.Add(probe, FieldReference("buttonStyle", "Start Button Style", "StyleHolder"));
    return camera;
}

GameObject* BuildTitleScreen(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    GameObject* camera = AddTitleLevel(context, file, assets);
    AddProbe(context, file, "TitleScreenProbe");
    return camera;
}
