/*
 * Builds the scenes in which probe behaviours exercise the screens. A builder makes the camera
 * first, then the art and styles, then any screens with the controller that lists them, and adds
 * the probe that watches them; it returns the camera's object. Objects are mostly tied together by
 * name and class through FieldReference rather than by pointer, so a name given to an object and
 * the name in a field must stay the same. The two column title builders share AddColumnTitle and
 * differ only in its two flags.
 */
#include "DataTools/DataBuilder/Game/GameScreenTestScenes.h"

#include <vector>

#include "DataTools/DataBuilder/Game/GameAudio.h"
#include "DataTools/DataBuilder/Game/GameGUISkin.h"
#include "DataTools/DataBuilder/Game/GameInterface.h"
#include "DataTools/DataBuilder/Game/GameLoadingScreens.h"
#include "DataTools/DataBuilder/Game/GameScreenElements.h"
#include "DataTools/DataBuilder/Game/GameTestSceneRoots.h"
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
    Camera* camera = AddTestSceneCamera(context, file, rootName, GameAt(Vector3f(0.0f, 0.0f, -5.0f)),
                                        ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f));
    // Null when no camera was made; the builders here pass that on as their own result and still
    // add the rest of the scene.
    return camera != nullptr ? &camera->GetGameObject() : nullptr;
}

MonoBehaviour* AddProbe(GameBuildContext& context, const std::string& file, const char* className)
{
    // The class name also names the object, so each probe sits on an object of its own that can be
    // told apart in the scene.
    return AddGameBehaviour(context, file, AddPlacedObject(context.build, file, className, GamePlacement()), className);
}

// One recording screen of the controller's scene. The name is also the key by which the
// controller's list and the probe's fields refer to the object, so renaming a row means changing
// the probe's references in BuildScreenController too.
struct RecordingScreenRow
{
    const char* name;
    int id;
    // 0 switches directly, 1 goes through black.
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
// The column design, laid out for 960 x 640: the background over the whole
// screen, the title picture (4 : 1, as the pictures are) on the left, and
// the column's button and footer waiting beyond the right edge.
const GameScreenElement kColumnElements[] = {
    {"Elements.FullScreen", Rectf(0.0f, 0.0f, 960.0f, 640.0f)},
    {"Elements.TitleImage", Rectf(40.0f, 120.0f, 480.0f, 120.0f)},
    {"Elements.StartButton", Rectf(960.0f, 400.0f, 240.0f, 72.0f)},
    {"Elements.Footer", Rectf(960.0f, 490.0f, 300.0f, 40.0f)},
};

const char kStandIn[] = "Loading Stand-in";
const char kGameplayStandIn[] = "Gameplay Stand-in";

// A recording screen of the id and transition on an object of its own.
void AddStandIn(GameBuildContext& context, const std::string& file, const char* name, int id, int transition)
{
    MonoBehaviour* standIn =
        AddGameBehaviour(context, file, AddPlacedObject(context.build, file, name, GamePlacement()), "RecordingScreen");
    // The style is referred to by name, so the scene needs a StyleHolder on an object called
    // exactly "Start Button Style"; AddColumnTitle calls AddStartButtonStyle before it comes here.
    for (GameFieldRow row : {FieldInt("screenId", id), FieldInt("transition", transition),
                             FieldReference("buttonStyle", "Start Button Style", "StyleHolder")})
        context.fields.Add(standIn, row);
}

// The menu root, the interface root with the column's elements, its style,
// a picture cache, the column title screen (id 0, direct), the screen of
// id 1 (the column loading screen, followed by a recording stand-in of the
// in-game screen, id 2 through black; or, without it, a recording
// stand-in), the controller holding them, and the probes.
GameObject* AddColumnTitle(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets,
                           bool showAgain, bool withLoading)
{
    // Needed only for the call below; nothing reads it afterwards.
    Transform* scene = nullptr;
    AddDemoGameObject(context.build, file, "Column Title Root", scene, FirstLevelPathID(file));
    AddTitleArt(context, file);
    // This object is the function's result, while the title screen reaches the menu through its
    // sceneRoot field, by the Objects.Menu name.
    GameObject* camera = AddMenuRoot(context, file, assets);
    GameObject* root = AddInterfaceRoot(context, file);
    AddScreenElements(context, file, root, kColumnElements);
    AddStartButtonStyle(context, file, root);
    AddGameBehaviour(context, file, root, "ResourceCache");
    MonoBehaviour* column = AddGameBehaviour(context, file, root, "ColumnTitleScreen");
    // The cache, the title screen and the column loading screen all sit on the interface root, so
    // references to them share this name and differ only in the class.
    const std::string rootName = context.Constant("Objects.Interface");
    for (GameFieldRow row : {FieldInt("screenId", 0), FieldInt("transition", 0),
                             FieldReference("imageCache", rootName, "ResourceCache"),
                             FieldReference("backgroundTexture", kTitleHillsTexture, "Texture2D"),
                             FieldReference("buttonStyleSource", "Start Button Style", "StyleHolder"),
                             FieldStyle("footerStyle", FooterStyleLook()),
                             FieldReference("music", kTitleMusicAsset, "AudioAsset"),
                             FieldReference("clickSound", kClickAsset, "AudioAsset"),
                             FieldReference("sceneRoot", context.Constant("Objects.Menu"), "GameObject")})
        context.fields.Add(column, row);
    GameObjectReference next = {kStandIn, "RecordingScreen"};
    std::vector<GameObjectReference> screens = {{rootName, "ColumnTitleScreen"}};
    if (withLoading)
    {
        AddLoadingArt(context, file);
        AddColumnLoadingScreen(context, file, root);
        AddStandIn(context, file, kGameplayStandIn, 2, 1);
        next = {rootName, "ColumnLoadingScreen"};
        screens.push_back(next);
        screens.push_back({kGameplayStandIn, "RecordingScreen"});
        // A second probe, beside the ColumnTitleProbe that is added in both cases.
        AddProbe(context, file, "ColumnLoadingProbe");
    }
    else
    {
        AddStandIn(context, file, kStandIn, 1, 0);
        screens.push_back(next);
    }
    // Added once the list is complete, since the controller's references are written from it in
    // this call.
    AddScreenController(context, file, root, screens);
    MonoBehaviour* probe = AddProbe(context, file, "ColumnTitleProbe");
    // The field is called standIn in both cases, but with loading it refers to the
    // ColumnLoadingScreen on the interface root.
    context.fields.Add(probe, FieldReference("standIn", next.objectName, next.className));
    context.fields.Add(probe, FieldBool("showAgain", showAgain));
    return camera;
}
} // namespace

// ---- The scenes --------------------------------------------------------------------------------------
GameObject* BuildScreenController(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddScreenSceneRoot(context, file, "Screen Controller Root");
    AddTitleArt(context, file);
    // Carries the button style and the controller; the recording screens each get an object of
    // their own.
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
        // The list keeps the table's order, which puts "Screen 0" ahead of "Screen 0 Again", as
        // the rule that the first screen of an id wins needs.
        screens.push_back({row.name, "RecordingScreen"});
    }
    AddScreenController(context, file, holder, screens);
    MonoBehaviour* probe = AddProbe(context, file, "ScreenControllerProbe");
    // The duplicate of id 0 is not handed to the probe; it is present only through the
    // controller's list.
    for (GameFieldRow field : {FieldReference("first", "Screen 0", "RecordingScreen"),
                               FieldReference("second", "Screen 2", "RecordingScreen"),
                               FieldReference("direct", "Screen 3", "RecordingScreen")})
        context.fields.Add(probe, field);
    return camera;
}

// Has no controller and no screens: the probe gets just the two style holders to draw with.
GameObject* BuildScreenGui(GameBuildContext& context, const std::string& file, const GameSharedAssets&)
{
    GameObject* camera = AddScreenSceneRoot(context, file, "Screen Gui Root");
    AddTitleArt(context, file);
    GameObject* styles = AddPlacedObject(context.build, file, "Styles", GamePlacement());
    AddStartButtonStyle(context, file, styles);
    // Unlike the start button's style, which has a helper of its own, this holder is filled by
    // hand: the look below becomes its "style" field, and members not set here keep the defaults
    // of GameStyleLook.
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
    // The title alone: its start button's request for screen 1 finds no screen.
    GameObject* camera = AddTitleLevel(context, file, assets, false);
    // The level comes whole from AddTitleLevel, so the scene follows changes made there; the probe
    // is all that is added.
    AddProbe(context, file, "TitleScreenProbe");
    return camera;
}

GameObject* BuildColumnTitleScreen(GameBuildContext& context, const std::string& file, const GameSharedAssets& assets)
{
    // Not shown again, with loading: the scene has the loading art, the chain of ids 0, 1 and 2,
    // and both probes.
    return AddColumnTitle(context, file, assets, false, true);
}

GameObject* BuildColumnTitleWithoutPicture(GameBuildContext& context, const std::string& file,
                                           const GameSharedAssets& assets)
{
    return AddColumnTitle(context, file, assets, true, false);
}
